/*
 * Turns one strike at a battle square into its results. blastsquare settles province and nation,
 * then fills the shared blasts list through wholefield, provinceunits, singletarget or addblasts;
 * an entry names one unit, or holds -1 for the whole square. A lone named unit may still escape
 * through missileshield. The entries become a list of victims without duplicates, explosions,
 * fires and clouds are shown, and the effect then either puts something on the field or goes
 * through hitunit victim by victim. Some globals carry state from call to call, so blastsquare
 * reads them before it resets them.
 */
#include "battle/magic/blast.h"

#include <algorithm>

#include "battle/batsound.h"
#include "battle/combat/onhit.h"
#include "world/battle/battlefield.h"
#include "world/battle/batvalues.h"
#include "world/battle/bfquery.h"
#include "battle/field/clouds.h"
#include "battle/field/fire.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "units/remove.h"
#include "world/battle/batlog.h"
#include "battle/magic/blastlist.h"
#include "battle/magic/communion.h"
#include "battle/magic/hitunit.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

// Chance in thousandths that wholefield strikes a given square.
int fieldblastchance = 0;
// Percentage that thins out the empty squares in wholefield. At 100 or more no empty square is
// listed, and the flag filters there begin to apply.
int fieldblastskip = 0;
// This and forcedblastnation override the attacker's province and nation for one blastsquare call,
// which resets both to -1; set them anew before each call that needs them.
int forcedblastlnr = -1;
int forcedblastnation = -1;
// Set when a blast had exactly one victim, else -1. The next call with samevictim strikes that
// unit again.
int lastblastvictim = -1;
int castsquad = -1;

namespace {

constexpr uint64_t B(int n) { return 1ull << n; }

constexpr int MAXVICTIMS = 14999;
int victims[MAXVICTIMS];
int nvictims = 0;

void addvictim(int u)
{
    // A unit can be reached through several entries or through its group; this search keeps it
    // from being hit twice by one blast. A full list drops further units.
    for (int i = 0; i < nvictims; i++)
        if (victims[i] == u) return;
    if (nvictims < MAXVICTIMS) victims[nvictims++] = u;
}

void addvictimgroup(int u)
{
    // A master of 0 or more is the index of the group's leader, and -2 marks a leader with a mount
    // list, which ends at the first negative entry. Starting from the leader gives the same group
    // whichever member was struck.
    int lead = unit[u].master >= 0 ? unit[u].master : u;
    addvictim(lead);
    if (unit[lead].master == -2)
        for (int m : unit[lead].mount) {
            if (m < 0) break;
            addvictim(m);
        }
}

int64_t wattr(int w, int key)
{
    if (w <= 0 || w >= weaponcap) return 0;
    for (const auto &a : weapon[w].attr) {
        if (a.key == 0) break;
        if (a.key == key) return a.value;
    }
    return 0;
}

// Spell attribute first, else the weapon's.
int64_t srcattr(int spell, int w, int key)
{
    // A spell value of 0 counts as absent, so a spell cannot switch off a weapon's attribute by
    // setting it to 0.
    int64_t v = spell > 0 ? spellattr(spell, ukey(key)) : 0;
    return v != 0 ? v : wattr(w, key);
}

int firstunit(int x, int y)
{
    return onfield(x, y) ? battlefield.unit[x][y][0] : -1;
}

int sizetotal(int x, int y)
{
    int s = 0;
    if (!onfield(x, y)) return 0;
    for (int i = 0; i < BFSQUNITS; i++) {
        int u = battlefield.unit[x][y][i];
        // In a square's unit list -1 is the end; other negative entries are gaps to step over.
        if (u == -1) break;
        if (u >= 0) s += getsize(u);
    }
    return s;
}

bool isdamageeffect(int e)
{
    // The effects whose damage a shield can lower in missileshield.
    switch (e) {
    case 2: case 24: case 25: case 32: case 33: case 36: case 73: case 96: case 103: case 104: case 107:
    case 109: case 124:
        return true;
    default:
        return false;
    }
}

bool logsdamage(int e)
{
    // The effects that get a line in the battle log. Not the same set as above: 3 is only here, 24
    // only there.
    switch (e) {
    case 2: case 3: case 32: case 33: case 36: case 73: case 103: case 107:
        return true;
    default:
        return false;
    }
}

int unitnation(int u)
{
    return u >= 0 ? unit[u].owner : -1;
}

// Units of the province, for areas 662 to 666.
void provinceunits(int attacker, int lnr, int nation, int area, uint64_t flags, int spell)
{
    // Percentages by area, 662 first: area 663 takes each unit with 50% and uses 75 for the empty
    // squares. The caller must keep the area within 662 to 666, as it indexes both tables.
    static const int chance[5] = {5, 50, 10, 25, 100};
    static const int wempty[5] = {10, 75, 20, 50, 100};
    const int k = area - 662;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
        if (chance[k] < 100 && rndn(100) >= chance[k]) continue;
        // Bit 22 keeps only the striking nation's team, bit 18 spares that team, and bit 17 passes
        // over units of fixed morale.
        if ((flags & B(22)) && !sameteam(unit[u].owner, nation)) continue;
        if ((flags & B(18)) && sameteam(unit[u].owner, nation)) continue;
        if ((flags & B(17)) && isfixedmorale(u)) continue;
        int x, y;
        getbatpos(u, &x, &y);
        if (!onfield(x, y)) continue;
        // With attribute 770 the entry names the unit itself; without it the whole square is
        // struck, including units that the filters above passed over.
        addblast(x, y, spellattr(spell, ukey(770)) ? u : -1);
    }
    (void)attacker;
    // Blasts on empty squares find no victims but still bring explosions, fire and clouds. Bits 22
    // and 17 pick out units, so they leave these out.
    int w = (flags & (B(22) | B(17))) ? 0 : wempty[k];
    // A field 50 wide with area 663 gets 50 * 75 / 25 = 150 draws; a draw that lands on an
    // occupied square is lost.
    int draws = battlefield.width * w / 25;
    for (int i = 0; i < draws; i++) {
        int x = rndn(std::max<int>(1, battlefield.width)), y = rndn(std::max<int>(1, battlefield.height));
        if (firstunit(x, y) == -1) addblast(x, y, -1);
    }
}

void wholefield(int nation, uint64_t flags)
{
    for (int y = 0; y < battlefield.height; y++)
        for (int x = 0; x < battlefield.width; x++) {
            if (rndn(1000) >= fieldblastchance) continue;
            int f = firstunit(x, y);
            if (f < 0) {
                if (rndn(100) > fieldblastskip) addblast(x, y, -1);
                continue;
            }
            // The first unit on the square decides for the whole square here.
            if (fieldblastskip >= 100) {
                if ((flags & B(22)) && unit[f].owner != nation) continue;
                if ((flags & B(17)) && unit[f].owner == OBJECTNATION && isfixedmorale(f)) continue;
            }
            addblast(x, y, -1);
        }
}

void singletarget(int attacker, int x, int y, int spell, uint64_t flags, int fliers, int keptvictim, int lnr)
{
    // A kept victim is struck where it stands now, whatever x and y say. If it has died, the
    // strike goes on to the normal choice.
    if (keptvictim >= 0 && unit[keptvictim].hp > 0) {
        int vx, vy;
        getbatpos(keptvictim, &vx, &vy);
        addblast(vx, vy, keptvictim);
        return;
    }
    int ax = -1, ay = -1;
    if (attacker >= 0) getbatpos(attacker, &ax, &ay);
    // A strike on the attacker's own square is meant for itself, with no draw among the others
    // there. If the attacker is a communion slave, the living masters and slaves of its communion
    // kind, of the same owner and province, are struck as well.
    if (attacker >= 0 && ax == x && ay == y) {
        int kind = commkind(attacker, 0);
        if (kind >= 0 && iscommunionslave(attacker, kind)) {
            dbg("blast communion, type %d\n", kind);
            for (int u = 0; u <= highestunit; u++) {
                if (unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner != unit[attacker].owner) continue;
                if (!iscommunionslave(u, kind) && !iscommunionmaster(u, kind)) continue;
                int ux, uy;
                getbatpos(u, &ux, &uy);
                dbg("communion member(?) %d\n", u);
                addblastgroup(ux, uy, u, 1);
            }
        } else {
            dbg("blast caster\n");
            addblastgroup(x, y, attacker, 1);
        }
        return;
    }
    if (!onfield(x, y)) return;
    // Only units the spell can take enter the draw, so a unit the spell
    // cannot touch never turns a single target into the whole square.
    int pool[BFSQUNITS * 12];
    int n = 0;
    for (int i = 0; i < BFSQUNITS; i++) {
        int u = battlefield.unit[x][y][i];
        if (u == -1) break;
        if (u < 0 || unit[u].hp <= 0) continue;
        if (!fliers && airborne(u) > 1) continue;
        // With attribute 405 only commanders with a level above 0 in path 4 can be drawn.
        if (spellattr(spell, ukey(405)) > 0) {
            int c = unit[u].cnr;
            if (c < 0 || gm(c, 4) <= 0) {
                dbg("skipping %s due to no astral\n", unitname(u));
                continue;
            }
        }
        if ((flags & B(17)) && isfixedmorale(u)) {
            dbg("skipping %s due to no mind\n", unitname(u));
            continue;
        }
        // One ticket per point of size, at least one each: beside a unit of size 2, one of size 6
        // is drawn in 6 of 8 cases. The bound keeps the tickets inside the pool.
        for (int k = std::max(1, getsize(u)); k > 0 && n < int(std::size(pool)); k--) pool[n++] = u;
    }
    int v = -1;
    if (n > 0) {
        v = pool[rndn(n)];
        // The blow may fall on a rider or his mount instead, but never on
        // one the spell cannot touch.
        if (unit[v].master == -2 || unit[v].master >= 0) {
            int m = randgroupmbr(v, 999);
            if (m >= 0 && !((flags & B(17)) && isfixedmorale(m))) v = m;
        }
    }
    addblast(x, y, v);
}

// Returns 1 when the missile missed outright; *damage may drop by the shield.
int missileshield(int victim, int x, int y, int effect, uint64_t flags, int weapon, int64_t *damage)
{
    // A crowded square is easier to hit: a total size of 12 adds 6 to the roll. On the other side,
    // 100 fatigue takes 5 off the dodge.
    int att = sizetotal(x, y) / 2 + drnsum(6, 2);
    if ((flags & B(14)) || effect == 81 || effect == 133) att += 999;
    if (!(flags & B(21))) att += 2;
    int dodge = drnsum(6, 2) - unit[victim].fatigue / 20;
    // The air shield is a percentage chance of a dodge out of normal reach; the 999 above still
    // beats it.
    if (rndn(100) < getairshield(victim)) dodge += 100;
    int m = 0, l = 0;
    const bool pierce = wattr(weapon, 935) != 0;
    // m widens the band of rolls that strike the shield, l is what the shield takes off. Bit 7 or
    // weapon attribute 935 leaves both at 0, so only the dodge can save the victim.
    if (!(flags & B(7)) && !pierce) {
        m = 2 * getshlddef(victim);
        l = getshldprt2(victim);
        // The cuts add up when both bits are set: 20 becomes 17 and then 8.
        if (flags & B(38)) l = l * 85 / 100;
        if (flags & B(6)) l /= 2;
    }
    // Here the square itself serves as a shield, also for a unit without one; the better of the
    // two values counts each time.
    if (unitsqterr(victim) && !pierce && !(flags & B(7))) {
        m = std::max(m, 10);
        l = std::max(l, (flags & B(6)) ? 15 : 30);
    }
    if (att < dodge) return 1;
    // With a dodge of 12 and m of 6, a roll of 11 misses, 12 to 17 strikes the shield, and 18 or
    // more lands in full.
    if (att < dodge + m && isdamageeffect(effect)) {
        *damage -= l;
        dbg("missile shield hit dmg reduced by %d to %d\n", l, int(*damage));
        // Damage pushed below -9 counts as a miss; from -9 up the hit goes on with the lowered
        // damage.
        if (*damage < -9) return 1;
    }
    return 0;
}

void summonat(int attacker, int x, int y, int64_t code, int lnr, int nation, int spell)
{
    if (lnr >= 0) {
        // The spell may name another summon for a province whose scale 2 is above 0, and one for
        // battles under water. The water is asked last and wins when both apply.
        if (getscale(lnr, 2) > 0 && spellattr(spell, ukey(1701))) code = spellattr(spell, ukey(1701));
        if (battlefield.underwater && spellattr(spell, ukey(1700))) code = spellattr(spell, ukey(1700));
    }
    if (nation < 0) {
        dbg("*** Warning: summon without owner!!!\n");
        return;
    }
    if (!onfield(x, y)) {
        dbg("*** Warning: summon bad coord %d,%d\n", x, y);
        return;
    }
    int mnr;
    int nat = nation;
    if (code == -3) {
        mnr = soullesstype(nation, lnr, 0, 0, 1);
        if (mnr < 0) return;
    } else {
        mnr = getsummonmnr(nation, attacker, lnr, int(code), nullptr);
        // One summon in ten with code -5 arrives under nation 3 instead of the summoner's.
        if (code == -5 && rndn(10) == 0) nat = 3;
    }
    if (mnr < 0) return;
    int u = newtempunit(mnr, x, y, nat, castsquad, TEMP_SUMMONED);
    // A unit that cannot live in water is still created on an underwater field, then killed at
    // once.
    if (u >= 0 && lnr >= 0 && battlefield.underwater && !unitaquatic(u)) killunit(u);
}

}  // namespace

int blastsquare(int attacker, int x, int y, int, int64_t damage, int area, int effect, uint64_t flags,
                uint64_t flags2, int sprite, int count, int pen, int value, int samevictim, int weapon, int spell,
                int secondary, int fliers)
{
    dbg2("blastsqr: unr%d x%d y%d aoe%d dmg%d eff%d spc%x as%d al%d oldvic %d(%d), wnr %d, spnr %d, apsec %d\n",
         attacker, x, y, area, int(damage), effect, unsigned(flags), sprite, count, lastblastvictim, samevictim,
         weapon, spell, secondary);
    fatalif(attacker >= MAXUNITS, "blastsquare: bad unr");
    // Must be read before the reset on the next line.
    int kept = samevictim ? lastblastvictim : -1;
    lastblastvictim = -1;

    int lnr = forcedblastlnr >= 0 ? forcedblastlnr : (attacker >= 0 ? unit[attacker].lnr : -1);
    int nation = forcedblastnation >= 0 ? forcedblastnation : unitnation(attacker);
    forcedblastlnr = forcedblastnation = -1;
    clearblasts();
    // Any blast with an area carries bit 35 on to hitunit.
    if (area >= 1) flags |= B(35);

    // Without a province, area 660 and areas 662 to 666 end up in addblasts like an ordinary area.
    if (area == 660 && lnr >= 0) {
        wholefield(nation, flags);
    } else if (area >= 662 && area <= 666 && lnr >= 0) {
        provinceunits(attacker, lnr, nation, area, flags, spell);
    } else if (area == 0) {
        singletarget(attacker, x, y, spell, flags, fliers, kept, lnr);
    } else if (area > 0) {
        addblasts(attacker, x, y, area, weapon, spell);
    }

    bool missed = false;
    // hblast is the index of the last entry, so 0 means exactly one. Only such a lone strike at a
    // named unit can be dodged or caught by a shield, and the call may lower damage for all that
    // follows.
    if (area == 0 && hblast == 0 && blasts.unr[0] >= 0)
        missed = missileshield(blasts.unr[0], blasts.x[0], blasts.y[0], effect, flags, weapon, &damage) != 0;

    nvictims = 0;
    if (!missed) {
        int agroup = attacker >= 0 && unit[attacker].master >= 0 ? unit[attacker].master : attacker;
        for (int i = 0; i <= hblast; i++) {
            int v = blasts.unr[i];
            if (v >= 0) {
                // A named unit is struck alone unless bit 33 spreads the hit to its rider and
                // mounts; entries for a whole square always take the group.
                if (flags & B(33)) addvictimgroup(v);
                else addvictim(v);
                continue;
            }
            int bx = blasts.x[i], by = blasts.y[i];
            for (int k = 0; k < BFSQUNITS; k++) {
                int u = battlefield.unit[bx][by][k];
                if (u == -1) break;
                if (u < 0 || unit[u].hp <= 0) continue;
                if (!fliers && airborne(u) > 1) continue;
                int ug = unit[u].master >= 0 ? unit[u].master : u;
                // Bit 47 spares the attacker's own group. Leaders are compared, so a rider's blast
                // passes over his mount too. Units named in an entry never reach this test.
                if ((flags & B(47)) && agroup >= 0 && ug == agroup) continue;
                nodbg("blastsq: adding victim %d\n", u);
                addvictimgroup(u);
            }
        }
        if (nvictims == 1) lastblastvictim = victims[0];
    }

    // Show: explosions, fires and clouds.
    for (int i = 0; i <= hblast; i++) {
        if (sprite >= 0 && count > 0) {
            if (blasts.unr[i] >= 0) addmissileunit(blasts.unr[i], sprite, count);
            else squareexpl(blasts.x[i], blasts.y[i], sprite, count);
        }
        if (flags & B(5)) {
            // Percentage chance of fire: damage 10 gives 70, or 35 for effect 3, and from 15 on
            // the usual case is certain. Damage already lowered by a shield counts here.
            int64_t c = effect == 3 ? damage * 7 / 2 : damage * 7;
            if (rndn(100) < c) BurnSquare(blasts.x[i], blasts.y[i]);
        }
    }
    // Attributes 916 to 922 hold the cloud value for each of the seven values of k, and 923 how
    // far the clouds spread; 1 or less keeps them on the struck squares.
    const int spread = int(srcattr(spell, weapon, 923));
    for (int k = 1; k <= 7; k++) {
        int32_t kind = int32_t(srcattr(spell, weapon, 915 + k));
        if (kind == 0) continue;
        for (int i = 0; i <= hblast; i++) {
            if (spread > 1) spreadcloud(blasts.x[i], blasts.y[i], kind, spread, k);
            else setcloud(blasts.x[i], blasts.y[i], kind, k);
        }
    }
    if (sprite < -1) battleflash(-sprite);

    // Placed after the show, so a missed missile still explodes, burns and leaves clouds but does
    // nothing more.
    if (missed) return -1;

    // The cases below put something on the field instead of hurting the gathered victims, and
    // return -1 because no hit was scored.
    switch (effect) {
    case 1:
        summonat(attacker, x, y, damage, lnr, nation, spell);
        return -1;
    case 21:
        if (nation >= 0) newtempcom(getsummonmnr(nation, attacker, lnr, int(damage), nullptr), x, y, nation, -1,
                                    TEMP_SUMMONED);
        return -1;
    case 31: {
        // The summon code tells how many come: a horror brings its band, a
        // lone lord comes as one commander (-1).
        int n = 0;
        int mnr = getsummonmnr(3, attacker, lnr, int(damage), &n);
        dbg("sum24 %d = %s(%d) amount%d\n", int(damage), mnr >= 0 ? monrow(mnr).name : "none", mnr, n);
        if (mnr < 0) return -1;
        if (n == -1) {
            newtempcom(mnr, x, y, 3, -1, TEMP_SUMMONED);
        } else {
            for (int i = 0; i < std::max(1, n); i++) newtempunit(mnr, x, y, 3, castsquad, TEMP_SUMMONED);
        }
        return -1;
    }
    case 43:
    case 126: {
        int nat = effect == 43 ? nation : 3;
        if (nat < 0) {
            dbg("*** Warning bordsummon without owner!!!\n");
            return -1;
        }
        // The unit enters on the second row from the top or bottom edge. With a castle it stays in
        // the left half: at width 60 the columns are 2 to 27, otherwise 2 to 57. The lower bound
        // of 1 keeps the draw valid on a narrow field.
        int ey = rndn(2) ? 1 : battlefield.height - 2;
        int ex = batcastle > 0 ? 2 + rndn(std::max(1, battlefield.width / 2 - 4))
                               : 2 + rndn(std::max(1, battlefield.width - 4));
        int mnr = getsummonmnr(nat, attacker, lnr, int(damage), nullptr);
        if (mnr < 0) return -1;
        int u = newtempunit(mnr, ex, ey, nat, castsquad, TEMP_SUMMONED);
        if (u >= 0 && lnr >= 0 && battlefield.underwater && !unitaquatic(u)) killunit(u);
        return -1;
    }
    case 134: {
        // Nothing is struck now: the record keeps caster, damage and flags for later leaps.
        // Without a positive attribute 617 it gets 5 bounces.
        int b = newbounce();
        if (b < 0) return -1;
        bounce[b].caster = attacker;
        bounce[b].x = int16_t(x);
        bounce[b].y = int16_t(y);
        bounce[b].px = float(x);
        bounce[b].py = float(y);
        int64_t mb = srcattr(spell, weapon, 617);
        bounce[b].bounces = int16_t(mb > 0 ? mb : 5);
        bounce[b].range = 2;
        bounce[b].countdown = 25;  // the first leap comes quickly, then one every 100 ticks
        bounce[b].interval = 100;
        bounce[b].sprite = 285;
        bounce[b].sound = 24;
        bounce[b].effect = 2;
        bounce[b].damage = damage;
        bounce[b].spec = flags;
        dbg("added bounceblast %d at %d,%d\n", b, x, y);
        return -1;
    }
    default:
        break;
    }
    // The effect number picks the k used for clouds above, so 146 gives 3; damage is passed as the
    // cloud value and area as its spread.
    if (effect >= 144 && effect <= 150) {
        dbg("spell-addcloud: %d,%d  str %d, aoe %d\n", x, y, effect - 143, area);
        spreadcloud(x, y, int32_t(damage), area, effect - 143);
        return -1;
    }

    int best = -1;
    // A log line needs an attacker and a weapon or spell to name; this also keeps the name lookup
    // below on a real entry.
    const bool named = attacker >= 0 && (weapon > 0 || spell > 0);
    for (int i = 0; i < nvictims; i++) {
        int v = victims[i];
        fatalif(v < 0, "neg vic");
        // Taken before the hit, as the log works out what was lost by comparing afterwards.
        const int hp0 = unit[v].hp, fd0 = unit[v].falsedamage, fa0 = unit[v].fatigue;
        const bool mark = named && logsdamage(effect);
        if (mark) batlog_mark(3);
        // The spell rides along to the hit, so that a battle enchantment it
        // lays remembers which spell made it.
        curspellvalue = spell;
        int r = hitunit(attacker, v, damage, effect, flags, flags2, pen, value, area >= 1 ? -1 : 0, 0);
        best = std::max(best, r);
        if (secondary) {
            // A result below 0 is passed on as 0, and -1 stands for a missing weapon or spell.
            applyifhiteffects(attacker, v, weapon > 0 ? weapon : -1, spell > 0 ? spell : -1, std::max(r, 0),
                              hitlocation, 0, 0);
        }
        if (mark) {
            // Only the first kind that changed is reported: a hit costing 4 hit points and 10
            // fatigue is logged as 4 points of damage.
            int amt = hp0 - unit[v].hp;
            const char *kind = "damage";
            if (amt == 0 && unit[v].falsedamage != fd0) {
                amt = unit[v].falsedamage - fd0;
                kind = "false damage";
            } else if (amt == 0 && unit[v].fatigue != fa0) {
                amt = unit[v].fatigue - fa0;
                kind = "fatigue damage";
            }
            const char *src = weapon > 0 ? ::weapon[weapon].name : ::spell[spell].name;
            const char *how = weapon > 0 && ::weapon[weapon].range == 0 ? "melee" : "ranged";
            if (hitlocation > 0)
                batlog(attacker, v, 3, "%s hit %s with a %s attack (%s) in the %s for %d points of %s", unitname(attacker), unitname(v),
                       how, src, armorlocname(hitlocation), amt, kind);
            else
                batlog(attacker, v, 3, "%s hit %s with a %s attack (%s) for %d points of %s", unitname(attacker), unitname(v), how, src,
                       amt, kind);
            batlog_flush();
        }
    }
    // The highest result among the victims, or -1 when there were none.
    return best;
}
