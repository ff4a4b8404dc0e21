// Rituals that bring creatures and commanders into the world, and the count
// bonus a summoner's abilities give.
#include "host/rituals/summons.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "units/commander.h"
#include "units/create.h"
#include "host/provinces/provops.h"
#include "units/afflictions.h"
#include "magic/items/ench.h"
#include "host/rituals/ritual.h"
#include "magic/summon.h"
#include "newgame/gangs.h"
#include "newgame/population/population.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/names.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"
#include "world/armies/squad.h"

namespace {

// Summoning attributes of the spell.
constexpr int a_seavariant = 1700, a_coldvariant = 1701;
constexpr int a_enchbonus = 754;  // 754..758 add 1..5 creatures
constexpr int a_farsumcom = 790, a_groups = 791;
constexpr int k_crossbreeder = 431;
constexpr int k_lamp = 1430;
constexpr int mon_jinn = 490;
constexpr int scale_turmoil = 0, scale_cold = 2, scale_misfortune = 4, scale_magic = 5;
constexpr uint64_t affl_feebleminded = uint64_t{1} << 25;
constexpr int UNIQUETRIES = 1000;

// Keep this list in step with the switch in ritsummon; an effect that is only listed here would be
// accepted and then do nothing.
constexpr std::array summoneffects = {10001, 10021, 10035, 10037, 10038, 10068, 10076, 10089,
                                      10093, 10100, 10114, 10116, 10127, 10137, 10141};

bool terrain(int lnr, int bit) { return (landmap[lnr].terrain >> bit) & 1; }

// The summon code, or the spell's cold or sea variant where the caster's
// province calls for it (sea wins).
int variant(const ritualcast &r)
{
    // A variant attribute of 0 means that the spell has none. The sea test comes last and
    // overwrites a cold variant, which is what lets the sea win in a cold sea province.
    int code = static_cast<int32_t>(r.damage);
    if (const int64_t c = rattr(r, a_coldvariant); c != 0 && getscale(r.lnr, scale_cold) > 0)
        code = static_cast<int>(c);
    if (const int64_t s = rattr(r, a_seavariant); s != 0 && terrain(r.lnr, tb_sea)) code = static_cast<int>(s);
    return code;
}

// Creatures the enchantments in force on the caster's province add.
int enchbonus(const ritualcast &r)
{
    int n = 0;
    // The attribute's position is its worth: 754 adds 1 creature and 758 adds 5. Several can apply
    // together, so 754 and 756 both in force add 1 + 3 = 4.
    for (int i = 0; i < 5; i++) {
        const int64_t e = rattr(r, a_enchbonus + i);
        if (e > 0 && findench(static_cast<int>(e), r.lnr, -1) >= 0) n += i + 1;
    }
    return n;
}

// The count grown with the caster's level alone, not his ritual bonus.
int plaincount(const ritualcast &r)
{
    // The number packs its growth into thousands and five hundreds. Each 1000 is exchanged for the
    // caster's level, each 500 for half the levels above the spell's requirement. At level 3 a
    // number of 1005 gives 8 and 2005 gives 11; at level 5 with requirement 3, 503 gives 4.
    const spellrec &s = spell[r.snr];
    int v = s.nbr;
    while (v >= 1000) v += r.level - 1000;
    while (v >= 500) v += (r.level - s.pathlevel[0]) / 2 - 500;
    return v;
}

int crossbreeder(const ritualcast &r) { return static_cast<int>(getitemfx(r.cnr, static_cast<ukey>(k_crossbreeder), 1)); }

// One creature of the type, with its riders and mounts, in no squad. The
// type is already resolved: asking the summon codes again would grow an
// elemental twice.
int oneunit(int mnr, int nation, int lnr)
{
    // An unresolved or failed type yields -1 without creating anything, so callers can pass a draw
    // straight in.
    if (mnr <= 0 || mnr >= monstercap) return -1;
    const int u = newunit(mnr, nation, lnr, cm_normal);
    if (u >= 0) newunitgroup(u, cm_normal);
    return u;
}

// A further squad of n units of the type for the commander.
void addsquad(int c, int mnr, int n)
{
    // A failed newcom may be handed in directly, and a count of 0 or less adds nothing. The units
    // go to the first free of the four squad slots; if all are taken or no squad number is left,
    // none are made.
    if (c < 0 || n <= 0) return;
    const int u = com[c].unr;
    const int nation = unit[u].owner;
    for (int s = 0; s < 4; s++) {
        if (com[c].squad[s] >= 0) continue;
        const int sq = newsquadnr(nation);
        if (sq < 0) return;
        com[c].squad[s] = sq;
        // The slot has changed, so this has to be announced before the new units are put into the
        // squad.
        comsquadschanged();
        newunits(mnr, nation, n, unit[u].lnr, sq);
        return;
    }
}

// A gang where a leader type of -1 brings the units alone.
int gang(int unittype, int comtype, int count, int nation, int lnr)
{
    // The result is the leader's commander number, or -1 for a gang without one. A negative unit
    // type other than -1 is a summon code: popgang then makes the leader alone and the units
    // follow as a squad of his.
    if (comtype == -1) {
        if (count > 0 && unittype != -1) newunits(unittype, nation, count, lnr, -1);
        return -1;
    }
    // A summon code for the units is drawn anew for each of them.
    if (unittype >= 0) return popgang(unittype, comtype, count, nation, lnr);
    const int c = popgang(-1, comtype, 0, nation, lnr);
    if (unittype != -1) addsquad(c, unittype, count);
    return c;
}

void summoncreatures(ritualcast &r)
{
    int code = variant(r);
    // The bonus is asked for with the code as the spell gives it, before the cold shift below,
    // since summonbonus looks at exact codes.
    int n = summonbonus(r.cnr, code) + r.count + enchbonus(r);
    // In strong cold the six types from 408 to 413 are moved to the row starting at 831, so 410
    // becomes 833.
    if (code >= 408 && code <= 413 && getscale(r.lnr, scale_cold) >= 2) code += 831 - 408;
    for (int i = 0; i < n; i++) {
        int t;
        // The type is resolved inside the loop, so codes that stand for a group can give a
        // different creature each time.
        switch (code) {
        case -1: t = soullesstype(r.nation, r.lnr, 100, 90, 1); break;
        case -2: t = longdeadtype(r.nation, 100); break;
        case -4: t = ghoultype(r.nation, 100); break;
        default: t = getsummonmnr(r.nation, r.unr, r.lnr, code, nullptr); break;
        }
        const int u = oneunit(t, r.nation, r.lnr);
        if (u >= 0) unit[u].hp = static_cast<int16_t>(getmaxhp(u));
    }
}

void summoncommander(ritualcast &r)
{
    const int t = getsummonmnr(r.nation, r.unr, r.lnr, variant(r), nullptr);
    if (t <= 0) return;
    const int c = newcom(t, r.nation, r.lnr);
    if (c >= 0) clearcomorders(c);
    if (t != mon_jinn) return;
    dbg("Jinn made, remove lamp (%d)\n", r.cnr);
    // getitemfx has to run first: itemfxslot is read as the slot in which it found the lamp. The
    // slot is checked for range and then emptied, so the item is used up.
    if (getitemfx(r.cnr, static_cast<ukey>(k_lamp), 0) != 0 && itemfxslot >= 0 && itemfxslot < ITEMSLOTS)
        com[r.cnr].itemslot[itemfxslot] = 0;
}

// A unique commander of the code in the province; base forms tells the
// living-unit test to read a unit's attribute 404 as its type.
int uniquecom(ritualcast &r, int lnr, int base, const char *logtag)
{
    // The code is drawn again until it gives a type with no living unit, at most 1000 times,
    // because a group whose members are all alive would keep the loop going. Both failures send
    // their own message, so callers just stop on -1.
    int t = -1, tries = 0;
    for (; tries < UNIQUETRIES; tries++) {
        const int m = summoncode(r.nation, lnr, r.strength);
        if (m > 0 && mc(m, -3, -1, 1, base) == 0) {
            t = m;
            break;
        }
    }
    dbg("%s %d tries %d\n", logtag, t, tries);
    if (t < 0) {
        ritline(r, "No one answered the spell.");
        return -1;
    }
    const int c = newcom(t, r.nation, lnr);
    if (c < 0) {
        ritline(r, "No one answered the spell.");
        return -1;
    }
    return c;
}

void uniquesummon(ritualcast &r, bool elsewhere)
{
    if (!elsewhere) {
        const int c = uniquecom(r, r.lnr, 2, "uniquecom");
        if (c >= 0) ritline(r, "%s answered the spell.", com[c].name);
        return;
    }
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    // The far form passes base 0 to the living-unit test where the near one passes 2, and it also
    // clears the new commander's orders.
    const int c = uniquecom(r, lnr, 0, "uniquefarsum");
    if (c < 0) return;
    clearcomorders(c);
    ritline(r, "%s answered the spell.", com[c].name);
}

void uniquemonster(ritualcast &r, int effect)
{
    const int t = getsummonmnr(r.nation, r.unr, r.lnr, static_cast<int32_t>(r.damage), nullptr);
    // Effect 10093 asks mc with base forms, while 10137 looks for a unit of exactly this type. If
    // one exists, or creating the unit fails, the same message is sent.
    const bool none = t > 0 && (effect == 10093 ? mc(t, -1, -1, 1, 2) == 0 : findunitofmon(t) < 0);
    if (none && oneunit(t, r.nation, r.lnr) >= 0) return;
    ritline(r, "No one answered the spell.");
}

void twocommanders(ritualcast &r)
{
    const int code = static_cast<int32_t>(r.damage);
    // The pair consists of the type and its successor in the monster table. If either one already
    // lives, neither is summoned.
    if (code < 0 || mc(code, -1, -1, 1, 2) > 0 || mc(code + 1, -1, -1, 1, 2) > 0) {
        ritline(r, "No one answered the spell.");
        return;
    }
    const int a = newcom(code, r.nation, r.lnr);
    const int b = newcom(code + 1, r.nation, r.lnr);
    ritline(r, "%s and %s answered the spell.", a >= 0 ? com[a].name : "", b >= 0 ? com[b].name : "");
}

void crossbreed(ritualcast &r)
{
    const int cb = crossbreeder(r);
    const int n = plaincount(r) + cb;
    for (int i = 0; i < n; i++) {
        // The argument rises with the crossbreeding bonus and falls by 5 for each step of the
        // scale: a bonus of 10 at scale -2 gives 10 + 10 + 17 = 37. It is worked out for each
        // creature, with a fresh draw.
        const int t = randfoul(cb - 5 * getscale(r.lnr, scale_misfortune) + 17);
        oneunit(t, r.nation, r.lnr);
    }
}

void hellbreed(ritualcast &r)
{
    // The era shifts the whole table: in era 1 two dice give 2 to 12, later eras push the result
    // up and the lowest entries drop out.
    const int roll = dn(6) + dn(6) + gameinfo.era - 1;
    // At least one is counted however poor the roll, but the divisions below round down. On a roll
    // of 4 a count of 2 gives 2 / 3 = 0, and a gang without a leader then brings nothing.
    const int count = std::max(1, plaincount(r) + drn(4) - 2 + crossbreeder(r) / 2);
    const int nat = r.nation, l = r.lnr;
    if (roll <= 2) {
        gang(3062, 3062, count / 2, nat, l);
    } else if (roll == 3) {
        gang(3063, -1, count, nat, l);
    } else if (roll == 4) {
        gang(3062, -1, count / 3, nat, l);
    } else if (roll == 5) {
        gang(3061, 3061, count / 2, nat, l);
    } else if (roll == 6) {
        gang(2967, -1, count / 2, nat, l);
    } else if (roll <= 8) {
        // One of three neighbouring types is drawn once and used for both leader and troops, so
        // the gang is of one kind.
        const int k = rndn(3);
        gang(2968 + k, 2968 + k, count, nat, l);
    } else {
        gang(2971 + rndn(4), -1, count, nat, l);
    }
}

int animal(int lnr)
{
    const bool hi = terrain(lnr, tb_highlands);
    if (terrain(lnr, tb_forest) && hi) rndn(100);
    // The first terrain that matches decides, in the order swamp, sea, waste, highlands, forest. A
    // forest in the highlands therefore draws from the highland list.
    if (terrain(lnr, tb_swamp)) return rndn(3) < 2 ? 782 : 403;
    if (terrain(lnr, tb_sea)) {
        // Repeated entries act as weights: 1062 fills three of the twelve places and comes up one
        // time in four.
        constexpr int sea[12] = {1062, 1062, 1062, 1058, 1058, 1063, 1064, 1064, 816, 815, 815, 438};
        return sea[rndn(12)];
    }
    if (terrain(lnr, tb_waste)) {
        const int d = rndn(3);
        return d == 0 ? (hi ? 517 : 782) : d == 1 ? 782 : 2227;
    }
    if (hi) {
        constexpr int high[3] = {284, 517, 694};
        return high[rndn(3)];
    }
    if (terrain(lnr, tb_forest)) {
        constexpr int forest[6] = {549, 782, 694, 284, 1084, 2228};
        return forest[rndn(6)];
    }
    constexpr int other[7] = {628, 782, 517, 284, 2227, 2228, 410};
    return other[rndn(7)];
}

void animals(ritualcast &r)
{
    const int n = plaincount(r);
    for (int i = 0; i < n; i++) oneunit(animal(r.lnr), r.nation, r.lnr);
}

void tartarian(ritualcast &r)
{
    const int k = rndn(7);
    int u = -1;
    // Four in five arrive as plain units and one in five as a commander; either way u is the unit
    // that receives the afflictions.
    if (rndn(100) > 19) {
        u = oneunit(771 + k, r.nation, r.lnr);
    } else {
        const int c = newcom(771 + k, r.nation, r.lnr);
        u = c >= 0 ? com[c].unr : -1;
    }
    if (u < 0) return;
    if (rndn(100) < 50) unit[u].affl |= affl_feebleminded;
    if (rndn(100) < 50) return;
    // Half of those summoned leave before this. The others get one affliction at least, with an
    // even chance of a further one after each, and each is drawn from one of two functions at
    // random.
    do {
        if (rndn(100) < 50) randaffliction(u, -1);
        else randaffliction2(u, -1);
    } while (rndn(100) < 50);
}

void hiddenarmy(ritualcast &r)
{
    const int l = r.lnr, nat = r.nation;
    int lead, troop1, troop2, second;
    switch (r.strength) {
    case 1: lead = 1201; troop1 = 1202; troop2 = 1203; second = 1200; break;
    case 2: lead = 1979; troop1 = 1980; troop2 = 1981; second = 1978; break;
    case 3: lead = 2523; troop1 = 2524; troop2 = 2525; second = 2522; break;
    default: return;
    }
    // The leader comes in all three cases. For strength 2 outside waste and strength 3 outside a
    // cave, the ritual ends with him alone, without troops or second commander.
    const int c = newcom(lead, nat, l);
    if (r.strength == 2 && !terrain(l, tb_waste)) return;
    if (r.strength == 3 && !terrain(l, tb_cave)) return;
    const int magic = getscale(l, scale_magic);
    const int turmoil = getscale(l, scale_turmoil);
    // For strength 1 a positive turmoil scale adds troops, for the others it takes them away. The
    // second squad is limited to what is left of 50: with scales at 0 and a die of 6, m is 18 and
    // at most 32 others follow.
    const int m = r.strength == 1 ? 12 - magic + turmoil + dn(12) : 12 - magic - turmoil + dn(12);
    addsquad(c, troop1, m);
    addsquad(c, troop2, std::min(50 - m, dnsum(25, 3)));
    newcom(second, nat, l);
    // Despite its name, luck holds the misfortune scale, so high values lower the chance of
    // another second commander. At -3 it is 29 percent for strength 1 and 26 for the others.
    const int luck = getscale(l, scale_misfortune);
    const int chance = r.strength == 1 ? 20 - 3 * luck : (10 - luck) * 2;
    if (rndn(100) < chance) newcom(second, nat, l);
}

void farsummon(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    int code = static_cast<int32_t>(r.damage);
    int h = r.count;
    int lead = code;
    if (code == 284) {
        h = terrain(lnr, tb_forest) ? r.count : r.count / 2;
    } else if (code == -2) {
        lead = longdeadtype(r.nation, 50);
    } else if (code == -3) {
        // Corpses limit the number raised, and the common ones are used up first. A count of 20
        // with 12 and 5 corpses raises 17, taking all 12 and then the 5. The enchantment bonus is
        // added later and costs no corpses.
        h = std::min(r.count, corpses(lnr) + corpses2(lnr));
        const int fromcommon = std::min<int>(std::max(h, 0), corpses(lnr));
        corpses(lnr) = static_cast<int16_t>(corpses(lnr) - fromcommon);
        corpses2(lnr) = static_cast<int16_t>(std::max(0, corpses2(lnr) - (std::max(h, 0) - fromcommon)));
        lead = h > 0 ? soullesstype(r.nation, lnr, 50, 90, 0) : -1;
        code = -15;
    } else if (code == -4) {
        lead = ghoultype(r.nation, 50);
    } else if (code < 0) {
        code = lead = getsummonmnr(r.nation, r.unr, r.lnr, code, nullptr);
    }
    h += enchbonus(r);
    const int64_t v = rattr(r, a_groups);
    int g = 1;
    // A positive value is the number of gangs; a negative one is the size of a gang, and the
    // number is rounded up. With h = 23 and -10 that makes 3 gangs. Both stay within 1 to 100, so
    // the division below is valid.
    if (v > 0) g = static_cast<int>(std::min<int64_t>(v, 100));
    else if (v < 0) g = std::clamp(static_cast<int>((h + (-v) - 1) / (-v)), 1, 100);
    if (const int64_t f = rattr(r, a_farsumcom); f != 0) lead = static_cast<int>(f);
    dbg("farsummon u%d*%d c%d*%d\n", h, code, g, lead);
    if (lead == -1 && (h <= 0 || code == lead)) return;
    const int hh = code == -1 ? 0 : h;
    // One creature is taken off for a leader and the rest is shared out; adding i hands the
    // remainder to the later gangs. With hh = 23 and 3 gangs the sizes are 7, 7 and 8, together
    // 22.
    for (int i = 0; i < g; i++) gang(code, lead, (hh - 1 + i) / g, r.nation, lnr);
}

void farsummontemp(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    int size = 0;
    const int t = getsummonmnr(r.nation, r.unr, r.lnr, static_cast<int32_t>(r.damage), &size);
    const int64_t f = rattr(r, a_farsumcom);
    const int lead = f != 0 ? static_cast<int>(f) : t;
    // The leader takes one place, and the larger of the spell's count and the group size reported
    // by the summon code is used. A count of 1 with a size of 5 gives 4 units.
    const int units = std::max({r.count - 1, size - 1, 0});
    dbg("Farsummon24 %d %d %d %d\n", t, lead, units, lnr);
    poptempgang(t, lead, units, 2, lnr, 2);
}

void brokenseal(ritualcast &r)
{
    const int l = r.lnr;
    for (int16_t &s : land[l].sites)
        if (s == 112) s = 165;
    // Nine in ten of the dead join the common dead: a tenth is lost.
    const int p = takepop_pct(l, 90, 10);
    // The two kinds of unit stand at one to three, each rounded down on its own: p = 100 gives 2
    // and 7. Below 40 the first kind is left out.
    if (p / 40 > 0) newunits(1490, r.nation, p / 40, l, -1);
    if (3 * p / 40 > 0) newunits(2497, r.nation, 3 * p / 40, l, -1);
    for (int t : {2498, 2499, 2500}) {
        // Each of the three gets a random province of his own draw, so two may land in the same
        // one.
        const int where = highestland >= 1 ? 1 + rndn(highestland) : 1;
        newcom(t, 2, where);
    }
    rittell(-2, 0, 0,
            "%s has broken the Seal that must not be broken. Three gods of an earlier age, imprisoned by a previous "
            "Sovrath, are unleashed and the world is covered in darkness.",
            nationtitle(r.nation, 1, 0));
    newench(98, -1, -1, 3);
}

bool startswith(const char *s, const char *p) { return std::strncmp(s, p, std::strlen(p)) == 0; }

}  // namespace

bool issummoneffect(int effect)
{
    // Effects are matched exactly, so the list needs no particular order.
    return std::find(summoneffects.begin(), summoneffects.end(), effect) != summoneffects.end();
}

int ritsummon(ritualcast &r, int effect)
{
    switch (effect) {
    case 10001: summoncreatures(r); break;
    case 10021: summoncommander(r); break;
    case 10035: crossbreed(r); break;
    case 10037: farsummon(r); break;
    case 10038: farsummontemp(r); break;
    case 10068: animals(r); break;
    case 10076: tartarian(r); break;
    case 10089: uniquesummon(r, false); break;
    case 10093:
    case 10137: uniquemonster(r, effect); break;
    case 10100: hiddenarmy(r); break;
    case 10114: uniquesummon(r, true); break;
    case 10116: brokenseal(r); break;
    case 10127: hellbreed(r); break;
    case 10141: twocommanders(r); break;
    default: break;
    }
    return rit_go;
}

int summonbonus(int cnr, int code)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return 0;
    const int u = com[cnr].unr;
    int key = 0, site = 0;
    // Codes can be negative or lie beyond the monster table, so type guards the attribute lookup
    // and the reading of names below.
    const bool type = code > 0 && code < monstercap;
    // The first match decides which item attribute (key) counts, and for some also which site
    // attribute. Fixed codes stand before the tests on attribute and name, so they take
    // precedence; a code that fits nothing gets a bonus of 0.
    if (code == 259) {
        key = 102;
    } else if (code == 361 || code == 362) {
        key = 101;
        site = 397;
    } else if (code == 394) {
        key = 169;
    } else if (code == 532 || code == 982 || code == 2321) {
        key = 249;
    } else if (code == 534) {
        key = 154;
        site = 398;
    } else if (type && monattr(code, static_cast<ukey>(498)) > 0) {
        key = 270;
        site = 399;
    } else if (code == 2697 || code == 2700) {
        key = 521;
    } else if (code == -1 || code == -2 || code == -4 ||
               (type && (startswith(monster[code].name, "Longdead") || startswith(monster[code].name, "Soulless") ||
                         std::strcmp(monster[code].name, "Ghoul") == 0))) {
        key = 365;
    }
    int n = key ? static_cast<int>(getitemfx(cnr, static_cast<ukey>(key), 1)) : 0;
    // Sites count in the province where the caster stands, on top of what getitemfx gives for the
    // commander.
    if (site) n += landsiteattr(unit[u].lnr, static_cast<nkey>(site), 1, 0);
    dbg("summonbonus mnr %d = %d\n", code, n);
    return n;
}
