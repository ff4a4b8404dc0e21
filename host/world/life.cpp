/*
 * Carries units through the month: they age, sicken, heal, lose their wits, feed on corpses, and
 * return from dormancy or death. Each phase walks the unit, commander or province table up to its
 * highest used slot and skips records that do not qualify. What has to last from one month to the
 * next is kept in unit effects, such as the order a mad commander had before his fit or the
 * corpses an eater has consumed. Units off the map have negative place numbers, so a unit's place
 * is tested before it is used to index the provinces. Harm can kill in the middle of a phase,
 * which is why hit points are tested again after it.
 */
#include "host/world/life.h"

#include "host/world/uncontrolled.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/combat/damage.h"
#include "units/remove.h"
#include "world/battle/shape.h"
#include "events/nbors.h"
#include "host/hostbattle.h"
#include "host/mercs/mercs.h"
#include "host/mounts/groups.h"
#include "units/seasonshape.h"
#include "units/afflictions.h"
#include "units/unitfx.h"
#include "battle/units/monchange.h"
#include "newgame/gangs.h"
#include "orders/orderok.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/magic/enchquery.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"
#include "world/units/typeattrs.h"

namespace {

// Unit effects of the month.
constexpr ukey fx_deadeaten = static_cast<ukey>(238);
constexpr ukey fx_homesick = static_cast<ukey>(254);
constexpr ukey fx_horrormark = static_cast<ukey>(261);
constexpr ukey fx_horrorseed = static_cast<ukey>(289);
constexpr ukey fx_insanenow = static_cast<ukey>(310);
constexpr ukey fx_savedorder = static_cast<ukey>(604);
constexpr ukey fx_shattered = static_cast<ukey>(329);
constexpr int MONTHLYFX[] = {186, 250, 255, 299, 578, 620, 621};
// Unit attributes.
constexpr ukey uk_corpseeater = static_cast<ukey>(236);
constexpr ukey uk_yearaging = static_cast<ukey>(303);
constexpr ukey uk_insane = static_cast<ukey>(309);
constexpr ukey uk_sickness = static_cast<ukey>(325);
constexpr ukey uk_shatteredsoul = static_cast<ukey>(328);
constexpr ukey uk_mummyshape = static_cast<ukey>(511);
constexpr ukey uk_bundlecom = static_cast<ukey>(512);
constexpr ukey uk_hpoverflow = static_cast<ukey>(522);
constexpr ukey uk_recuperation = static_cast<ukey>(568);
constexpr ukey uk_undeadrecovery = static_cast<ukey>(569);
constexpr ukey uk_doheal = static_cast<ukey>(614);
constexpr ukey uk_fixedhp = static_cast<ukey>(1070);
// Nation keys.
constexpr nkey nk_hybrids = static_cast<nkey>(157);
constexpr nkey nk_blesshealth = static_cast<nkey>(541);
constexpr nkey nk_cityofbrass = static_cast<nkey>(632);

constexpr int ENCH_GIFTOFHEALTH = 30;
constexpr int WINTERMONTH = 10;
constexpr int PLACE_DORMANT = -7;
constexpr int PLACE_MUMMY = -16;
constexpr int HOLY = 9;
constexpr int EATER1 = 994, EATER2 = 995, EATER3 = 996, EATERWILD = 997;
constexpr int INDEPMONSTERS = 2;
constexpr int BRASSFORT = 31;
constexpr int BRASSSITES[] = {216, 217, 211};
constexpr int VIRGIN = 2659, YOUNGPRIEST = 2658;
constexpr uint64_t HOSTHIT = ufbit(54);
constexpr uint64_t CORRODING = ufbit(41);
constexpr uint64_t MARKEDBYDISEASE = afflmask(1);

int lastunitslot() { return std::min(highestunit, MAXUNITS - 1); }
int lastlandslot() { return std::min(highestland, MAXLAND - 1); }

bool onmap(const unitrec &u) { return u.lnr > 0 && u.lnr < MAXLAND; }

// Takes the effect out of its slot altogether.
void dropfx(int unr, ukey key)
{
    unitrec &u = unit[unr];
    // The loop does not stop at the first match, so the effect is gone even if it sits in two
    // slots.
    for (int i = 0; i < UNITEFFECTS; i++)
        if (u.effkey[i] == keynr(key)) {
            u.effkey[i] = 0;
            u.effval[i] = 0;
        }
}

bool comof(int unr, int *cnr)
{
    const int c = unit[unr].cnr;
    *cnr = c;
    // The link must hold in both directions. *cnr is written even when the answer is false, and
    // may then be out of range, so callers test the answer before they use it.
    return c >= 0 && c < MAXCOMS && com[c].unr == unr;
}

// Damage of the month from the unit's own condition; 1 when any was dealt.
bool hostdamage(int unr, int amount, const char *cause)
{
    // Amounts come from integer division, so a small percentage of few hit points can be 0 and
    // then counts as no harm. The answer stays true when the blow kills, so callers look at hp
    // themselves.
    if (amount < 1 || unit[unr].hp <= 0) return false;
    damage(-1, unr, amount, HOSTHIT, 8, 0);
    if (unit[unr].hp <= 0) dbg("%s died from %s\n", unitname(unr), cause);
    return true;
}

bool undeadtype(int mnr) { return monster[mnr].flags & mf_undead; }

}  // namespace

void host_age()
{
    dbg2("host: age\n");
    // Paired with the call with 0 at the end of the phase; a return added in between has to make
    // that call too.
    provattrcache(1);
    for (int u = 0; u <= lastunitslot(); u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        int a = std::max<int>(0, int(unitattr(u, uk_yearaging, 1)));
        if (r.flags & ufbit(uf1_quickness)) a++;
        // a counts twelfths of a year. At 15 the first roll must be below 15, which ages the unit
        // a year and leaves 3; a second year then needs a roll below 3.
        while (a > 0) {
            if (rndn(12) >= a) break;
            ageunit(u, 1, 0);
            a -= 12;
        }
    }
    // Once a year everyone alive grows a year older, on top of the monthly rolls above, except
    // those in the dormant place.
    if (getmonthofyear() == WINTERMONTH) {
        const int gift = findench(ENCH_GIFTOFHEALTH, -1, -1);
        for (int u = 0; u <= lastunitslot(); u++) {
            const unitrec &r = unit[u];
            if (r.hp <= 0 || r.lnr == PLACE_DORMANT) continue;
            // The enchantment spares a unit of the caster's team only from this yearly step, and
            // only when the roll is below 50.
            if (gift >= 0 && sameteam(ench[gift].castnation, r.owner) && rndn(100) < 50) continue;
            ageunit(u, 1, 0);
        }
    }
    provattrcache(0);
    dbg2("  age done\n");
}

// At 0, healunit reuses a maximum it has already worked out. Above 0 it works it out again and
// counts in healmaxmisses each time the two differ; below 0 nothing is remembered. healmaxhits
// counts the units for which reuse was possible.
int healmaxplain = 0;
int64_t healmaxmisses = 0, healmaxhits = 0;

// The order matters: harm comes first, and a unit hurt this month regains no hit points. Recovery
// follows, then the changes of shape, and last the hit points are cut to the maximum of the shape
// the unit ends in.
void healunit(int unr)
{
    unitrec &u = unit[unr];
    if (u.hp <= 0) return;
    const int mnr = u.mnr;
    const monrec &m = monster[mnr];
    const int res = int(unitattr(unr, ukey::diseaseres, 1));
    const int old = getoldage(unr);
    // Full resistance cures the disease before it can do harm this month.
    if ((u.affl & afflmask(af_diseased)) && res >= 100) u.affl &= ~afflmask(af_diseased);
    if (isfixedmorale(unr)) {
        dropfx(unr, fx_horrormark);
        dropfx(unr, fx_horrorseed);
    }
    bool hurt = false;
    // With a resistance of 30 the disease bites on a roll below 70. The undead keep the disease
    // but take no harm from it here.
    if ((u.affl & afflmask(af_diseased)) && !undeadtype(mnr) && rndn(100) < 100 - res) {
        // About a tenth of the maximum, with the roll deciding the rounding: a maximum of 23 costs
        // 2, or 3 when the roll is 7 or more.
        hurt |= hostdamage(unr, (getmaxhp(unr) + rndn(10)) / 10, "disease");
        if (u.hp > 0) {
            const bool regen = unitattr(unr, ukey::regeneration, 1) > 0;
            int chance = regen ? 10 : 15;
            if (u.affl & MARKEDBYDISEASE) chance += 50;
            if (rndn(100) < chance) {
                // The same chance, held to 50, also picks which kind of affliction is drawn. At 15
                // the second roll must be below 15 for randaffliction; at 65 it must be below 50.
                if (rndn(100) < std::min(chance, 50)) randaffliction(unr, -1);
                else randaffliction2(unr, -1);
            }
        }
    }
    const int homesick = int(unitattr(unr, ukey::homesick, 1));
    if (homesick > 0 && u.hp > 0) {
        if (u.lnr == u.homelnr) {
            dropfx(unr, fx_homesick);
        } else {
            // A percentage of the type's hit points, not of the unit's own maximum: 10 percent of
            // 30 costs 3. The effect grows by the same percentage for each month away and is
            // dropped on the first month at home.
            hurt |= hostdamage(unr, m.hp * homesick / 100, "homesickness");
            if (u.hp > 0) addunitfx(unr, fx_homesick, homesick, fx_add);
        }
    }
    if (onmap(u) && u.hp > 0) {
        if (issea(u.lnr)) {
            hurt |= hostdamage(unr, m.hp * int(unitattr(unr, ukey::uwdamage, 1)) / 100, "underwater exposure");
            // Iron worn or wielded under water can start to corrode, even if the water itself did
            // the unit no harm.
            if (u.hp > 0 && (hasironweapon(unr) || hasironarmor(unr)) && rndn(100) < 50) u.flags2 |= CORRODING;
        } else {
            hurt |= hostdamage(unr, m.hp * int(unitattr(unr, ukey::landdamage, 1)) / 100, "land exposure");
        }
    }
    if (u.hp > 0) hurt |= hostdamage(unr, m.hp * int(unitattr(unr, uk_sickness, 1)) / 100, "sickness");
    if (u.hp <= 0) return;
    if (!old) {
        // Recuperation does nothing for undead, inanimate or spirit beings; the undead have their
        // own attribute below. None of the three ways heals a unit in old age.
        const bool recup = unitattr(unr, uk_recuperation, 1) > 0 &&
                           !(m.flags & (mf_undead | mf_inanimate | mf_spiritform));
        if ((m.flags & mf_heal) || recup) healafflictions(unr);
        else if (undeadtype(mnr) && unitattr(unr, uk_undeadrecovery, 1) > 0) healafflictions(unr);
    }
    // Overrides mf_noheal for magic beings that stand where their own side holds the fort and has
    // a laboratory.
    const bool labbeing = (m.flags2 & m2_magicbeing) && onmap(u) && land[u.lnr].lab > 0 &&
                          land[u.lnr].fortowner == u.owner;
    // The healed unit's maximum, and its record as it read then: a troop
    // that holds no effect and comes out of the shape steps below reading
    // the same (its hit points aside, which the maximum does not read) has
    // the same maximum, and is not asked again.
    int healmax = -1;
    unitrec healed;
    if (!hurt && (!(m.flags & mf_noheal) || unitattr(unr, uk_doheal, 1) > 0 || labbeing)) {
        // Disease or old age keeps the lost hit points on record, even though the unit is healed
        // below.
        if (!(u.affl & afflmask(af_diseased)) && !old) u.hploss = 0;
        const int fixed = monattr(mnr, uk_fixedhp);
        if (fixed <= 0) healmax = getmaxhp(unr);
        // A fixed value takes the place of the computed maximum. healmax then stays -1, so nothing
        // is remembered for the end.
        u.hp = int16_t(std::clamp(fixed > 0 ? fixed : healmax, 1, 10000));
        // Copied as raw bytes, after hp is set, because the comparison below is bytewise and takes
        // in any padding.
        if (healmax >= 0 && healmaxplain >= 0 && typeonly(u) && noeffects(u))
            std::memcpy(static_cast<void *>(&healed), &u, sizeof u);
        else
            healmax = -1;
    }
    if (isblessed(unr) && u.owner >= 0 && kingdomattr(u.owner, nk_blesshealth) > 0) u.flags2 |= ufbit(0);
    // These effects last through the harm and healing above and end before the shape is looked at.
    for (int k : MONTHLYFX) dropfx(unr, static_cast<ukey>(k));
    hpshapechange(unr);
    if (u.hp <= 0) return;
    revertshape(unr);
    bool same = false;
    if (healmax >= 0 && typeonly(u) && noeffects(u)) {
        // Hit points are evened out first, so that a change in them alone does not count as a
        // difference.
        healed.hp = u.hp;
        same = std::memcmp(&healed, &u, sizeof u) == 0;
    }
    const int maxhp = same && healmaxplain == 0 ? healmax : getmaxhp(unr);
    if (same) healmaxhits++;
    if (same && maxhp != healmax) healmaxmisses++;
    // Becoming a weaker shape can leave more hit points than it may hold. Only units with the
    // overflow attribute keep the surplus, and the next line still holds them to 10000.
    if (u.hp > maxhp && unitattr(unr, uk_hpoverflow, 1) <= 0) u.hp = int16_t(std::max(1, maxhp));
    if (u.hp > 10000) u.hp = 10000;
}

void doheal()
{
    dbg2("host: heal\n");
    for (int u = 0; u <= lastunitslot(); u++) {
        unitrec &r = unit[u];
        if (r.hp > 0 || r.mnr <= 0) continue;
        const int64_t mark = getunitfx(u, fx_horrormark);
        // For the dead, a mark above 1 is lowered by a tenth, at least 1: 35 gives 3 and 6 gives
        // 1.
        if (mark > 1) lowerfx(u, fx_horrormark, std::max<int64_t>(1, mark / 10));
    }
    for (int u = 0; u <= lastunitslot(); u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        // Checked before healunit uses the number to index the monster table.
        fatalif(r.mnr > 19999 || r.mnr < 0, "hallelujah: bad m");
        switch (r.lnr) {
        // Units in these places off the map gain no experience but are healed like the others.
        case -1: case -23: case -22: case -21: case -18: case -17: case -16: case -7: case -6: break;
        default: r.xp = int16_t(std::min(9999, r.xp + 1));
        }
        healunit(u);
    }
    mercbossdeath();
    fixsquadkeys();
}

// Two passes whose order counts: the first ends last month's fits and clears their marks, the
// second rolls for new ones. The other way round, the new marks would be wiped at once.
void host_insanity()
{
    dbg2("host: insanity\n");
    for (int u = 0; u <= lastunitslot(); u++) {
        if (unit[u].hp <= 0 || getunitfx(u, fx_insanenow) <= 0) continue;
        // Must be read before the effect is dropped.
        const int saved = int(getunitfx(u, fx_savedorder));
        dropfx(u, fx_insanenow);
        dropfx(u, fx_savedorder);
        int c;
        if (!comof(u, &c)) continue;
        rho(c);
        // Defend is the fallback. Only the orders listed below are given back, so a commander who
        // was doing anything else before his fit stays on Defend.
        com[c].hostorder = ho_defend;
        switch (saved) {
        case ho_research: case ho_preach: case ho_search: case ho_callgod: case ho_wait:
            com[c].hostorder = uint8_t(saved);
            // Where he stands now may no longer allow it (his laboratory
            // lost, hostile land around him): then he stays on Defend.
            if (!orderok(c, -1)) com[c].hostorder = ho_defend;
            break;
        default: break;
        }
    }
    for (int c = 0; c <= std::min(highestcom, MAXCOMS - 1); c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        const int a = int(unitattr(u, uk_insane, 1));
        if (a <= 0 || rndn(100) >= a) continue;
        // Saved before insaneorder gives him another. As the first pass has already restored an
        // order such as research, it survives several mad months in a row.
        setunitfx(u, fx_savedorder, com[c].hostorder);
        insaneorder(c);
        setunitfx(u, fx_insanenow, 1);
    }
}

void host_tartarian()
{
    dbg2("host: tartarian\n");
    for (int u = 0; u <= lastunitslot(); u++)
        if (unit[u].hp > 0) dropfx(u, fx_shattered);
    for (int c = 1; c <= std::min(highestcom, MAXCOMS - 1); c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        const int a = int(unitattr(u, uk_shatteredsoul, 1));
        if (a <= 0 || rndn(100) >= a || (unit[u].affl & afflmask(af_feebleminded))) continue;
        tartarianorder(c);
        // Shares the mark with host_insanity, whose next run clears it and resets the commander's
        // order.
        setunitfx(u, fx_insanenow, 1);
    }
    fixsquadkeys();
}

void host_hybrids()
{
    dbg2("host: hybrids\n");
    for (int l = 1; l <= lastlandslot(); l++) {
        const landrec &r = land[l];
        const int fo = r.fortowner;
        if (fo < 0 || fo >= MAXNATIONS || nationdefattr(fo, nk_hybrids) <= 0) continue;
        // The fort's owner needs his own dominion here as well as a standing fort, and the
        // province must lie on the coast.
        if (r.domnation != fo || r.domstr <= 0 || r.fortnr == 0 || !iscoastal(l)) continue;
        // One hybrid is certain when the fort's owner also holds the province. Four rolls follow
        // in either case: at dominion strength 3 each must be below 3, so at most five come.
        if (r.owner == fo) popgang(randhybrid(), -1, 1, fo, l);
        for (int i = 0; i < 4; i++)
            if (rndn(10) < land[l].domstr) popgang(randhybrid(), -1, 1, fo, l);
    }
}

namespace {

// Hands the unit to the independents. Its commander record, if it has one, is renamed to match.
void wildeater(int unr)
{
    unitrec &u = unit[unr];
    u.owner = INDEPMONSTERS;
    sidechanged();
    int c;
    if (comof(unr, &c)) std::snprintf(com[c].name, sizeof com[c].name, "The Eater of the Dead");
}

void eatertold(int owner, const char *text)
{
    if (owner >= 0 && owner < MAXNATIONS) t2msg(newmsg(-1, owner, 0, 0), "%s", text);
}

}  // namespace

void host_deadeater()
{
    dbg2("host: deadeater\n");
    for (int u = 0; u <= lastunitslot(); u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || !onmap(r)) continue;
        int c = int(unitattr(u, uk_corpseeater, 1));
        if (c <= 0) continue;
        const int l = r.lnr;
        if (rndn(100) < 50) lowerfx(u, fx_deadeaten, 1);
        // It eats no more than lies in the province, counting both heaps.
        c = std::min(c, corpses(l) + corpses2(l));
        c = std::max(c, 0);
        addunitfx(u, fx_deadeaten, c, fx_add);
        // The first heap is emptied before the second is touched: an appetite of 5 with 3 and 4
        // corpses leaves 0 and 2.
        const int first = std::min<int>(c, corpses(l));
        corpses(l) = int16_t(corpses(l) - first);
        corpses2(l) = int16_t(std::max(0, corpses2(l) - (c - first)));
        const int maxhp = getmaxhp(u);
        // Each corpse eaten restores deadhp hit points, up to the maximum; a unit already above it
        // is left alone.
        if (r.hp < maxhp) r.hp = int16_t(std::min<int64_t>(maxhp, r.hp + c * unitattr(u, ukey::deadhp, 1)));
        const int e = int(getunitfx(u, fx_deadeaten));
        dbg("Deadeater %d eaten %d\n", u, e);
        // One stage at most in a month, since the branches exclude each other. The count of
        // corpses eaten must be over 50 for the second type and over 100 for the third; from 151
        // on, each month brings a roll to break free.
        if (r.mnr == EATER1 && e > 50) {
            setunitmonster(u, EATER2, 1);
            eatertold(r.owner, "The eater of the dead is growing in power and it is starting to look really promising.");
        } else if (r.mnr == EATER2 && e > 100) {
            setunitmonster(u, EATER3, 1);
            eatertold(r.owner, "The eater of the dead is growing in power and if it continues to grow at this rate it "
                               "will soon become impossible to control.");
        } else if ((r.mnr == EATER3 && e >= 151 && rndn(100) < 20) ||
                   (r.mnr == EATERWILD && r.owner != INDEPMONSTERS && rndn(100) < 20)) {
            setunitmonster(u, EATERWILD, 1);
            // Told before wildeater changes the owner, because r reads the live record and the
            // message is meant for the side that loses the unit.
            eatertold(r.owner, "The eater of the dead has grown too powerful and it is now impossible to control.");
            wildeater(u);
            host_battle(l, 2, 1, l);
        } else if (r.mnr == EATERWILD && r.owner == INDEPMONSTERS && e >= 251) {
            lowerfx(u, fx_deadeaten, 100);
            // With no neighbour to go to, the new eater appears in the same province.
            int to = randpassnbor(l);
            if (to <= 0) to = l;
            const int nc = popgang(0, EATERWILD, 0, INDEPMONSTERS, to);
            if (nc >= 0) {
                std::snprintf(com[nc].name, sizeof com[nc].name, "The Eater of the Dead");
                setunitfx(com[nc].unr, fx_deadeaten, 100);
            }
            host_battle(l, 2, 1, l);
        }
    }
}

namespace {

// The first awakening of a dormant god is told to the world once a game.
// Its turn is kept in the game record's spare word, which the world file
// carries from month to month; 0 until it has happened.
int32_t &firstawakening() { return gameinfo.gint2; }

// Each text must hold exactly one %s, because awaken uses it as a format with a single argument.
const char *awaketext(int kind)
{
    switch (kind) {
    case 2: case 12: return "The entire nation rejoices. %s has broken free.";
    case 10: return "The entire nation rejoices. %s has arrived.";
    default: return "The entire nation rejoices. %s has awakened.";
    }
}

// The god wakes once the turn is greater than this number. It is rolled anew at each call and not
// stored, so the month of waking is not fixed in advance.
int awaketurn(int kind)
{
    switch (kind) {
    case 1: return 9 + drn(4);
    case 2: return 27 + dn(20);
    case 10: return 1;
    case 11: return 4 + dn(4);
    case 12: return 13 + dn(20);
    default: return 0;
    }
}

void awaken(int nat, int kind)
{
    const int cap = kingdom[nat].capital;
    if (kind == 1 && firstawakening() <= 0) {
        // Storing the turn keeps the world from being told again when a second god of this kind
        // wakes.
        firstawakening() = turn;
        for (int n = 0; n < MAXNATIONS; n++)
            if (kingdom[n].controller > 0)
                t2msg(newmsg(-1, n, 0, 0), "The dormant Pretender Gods are awakening.");
    }
    char text[2000];
    int len = std::snprintf(text, sizeof text, awaketext(kind), nationtitle(nat, 1, 0));
    if (nationdefattr(nat, nk_cityofbrass) > 0) {
        if (kind == 1 || kind == 11)
            std::snprintf(text + len, sizeof text - len,
                          "\n\nAs %s awakened in the City of Brass, the %s was able to free the city from the "
                          "remnants of the old Dovuradudor's seal and the Gates of Brass have been opened. The "
                          "Afarit and their Sultans have returned in all their might and the City of Brass and the "
                          "paradise within is now accessible to the nation of Ubar.",
                          nationtitle(nat, 0, 0), nationtitle(nat, 1, 0));
        else
            std::snprintf(text + len, sizeof text - len,
                          "\n\nAn old seal made by the old Dovuradudor kept %s imprisoned in the City of Brass "
                          "along with the Afarit and their Sultans. But now the seal has been broken, the Gates of "
                          "Brass are open, and the paradise within is now accessible to the nation of Ubar.",
                          nationtitle(nat, 0, 0));
        for (int s : BRASSSITES) addfeatnr(cap, s, 0);
        // Replaces whatever fort the capital had.
        land[cap].fortnr = BRASSFORT;
    }
    for (int n = 0; n < MAXNATIONS; n++)
        if (kingdom[n].controller > 0 && sameteam(n, nat)) t2msg(newmsg(-1, n, 0, 0), "%s", text);
    // A nation may have several god commanders; the list ends at the first negative answer, or
    // after ten.
    for (int i = 0; i < 10; i++) {
        const int g = nationgodcom(nat, i);
        if (g < 0) break;
        const int gu = com[g].unr;
        if (gu < 0 || gu >= MAXUNITS) continue;
        unitrec &r = unit[gu];
        r.lnr = int16_t(cap);
        unitplaced(gu);
        // Set to 1 so that getmaxhp reads a living unit, whatever hit points the god had while
        // dormant.
        r.hp = 1;
        r.hp = int16_t(std::max(1, getmaxhp(gu)));
        seasonshape(gu);
        dbg("awakening: %s to lnr %d\n", com[g].name, cap);
    }
    dominion[nat].prison = 0;
}

}  // namespace

void host_awake()
{
    dbg2("host: awakening\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!ishumanorai(n)) continue;
        const int g = kingdom[n].god;
        if (g < 0 || g >= MAXCOMS) continue;
        const int gu = com[g].unr;
        fatalif(gu >= MAXUNITS, "host_awa: bad god unr");
        // This test also keeps a nation from being woken twice: awaken sets the kind to 0, for
        // which awaketurn answers 0, and that is below every later turn.
        if (gu < 0 || unit[gu].lnr != PLACE_DORMANT) continue;
        const int cap = kingdom[n].capital;
        // awaken writes to the capital's record without checking the number again.
        fatalif(cap <= 0 || cap >= MAXLAND, "awa: bad home");
        const int kind = dominion[n].prison;
        if (awaketurn(kind) < turn) awaken(n, kind);
    }
}

namespace {

// The commander of the type that the nation gives to the mummy bundle, -1
// when it has none.
int bundlecom(int nat, int mnr, int except)
{
    for (int c = 0; c <= std::min(highestcom, MAXCOMS - 1); c++) {
        const int u = com[c].unr;
        if (c == except || u < 0 || u >= MAXUNITS) continue;
        // Any province will do, not only the one where the mummy rises. With several candidates
        // the lowest commander number is taken, and except keeps the mummy from being his own
        // sacrifice.
        if (unit[u].hp > 0 && unit[u].owner == nat && unit[u].mnr == mnr && unit[u].lnr > 0) return c;
    }
    return -1;
}

void mummify(int unr)
{
    unitrec &u = unit[unr];
    int c;
    const bool iscom = comof(unr, &c);
    if (iscom) com[c].hostorder = ho_defend;
    const int nat = u.owner;
    // Home comes first; the capital serves only a unit without a home province.
    int target = u.homelnr > 0 ? u.homelnr : -1;
    if (target < 0 && nat >= 0 && nat < MAXNATIONS) target = kingdom[nat].capital;
    dbg("host_mummify: '%s' to %s\n", unitname(unr), target > 0 && target < MAXLAND ? land[target].name : "nowhere");
    // He died to get here: his powers are read as those of the dying.
    int shape = 0, bundle = 0;
    {
        // The inner braces end the scope here, before the unit is placed and given life again.
        const dyingscope dying(unr);
        shape = int(unitattr(unr, uk_mummyshape, 0));
        bundle = int(unitattr(unr, uk_bundlecom, 0));
    }
    // Without a valid owner, place, shape or commander record nothing can rise, and the whole
    // group vanishes. The code below relies on c being valid.
    if (nat < 0 || nat >= MAXNATIONS || target <= 0 || target >= MAXLAND || shape <= 0 || !iscom) {
        vanishgroup(unr);
        return;
    }
    // The province itself may be in other hands; what counts is that his nation owns a fort there.
    if (land[target].fortowner != nat || land[target].fortnr == 0) {
        dbg("No mummy could be created\n");
        vanishgroup(unr);
        return;
    }
    // Keeps monster[bundle] within the table in the messages below; the mummy then simply gets no
    // bundle.
    if (bundle >= monstercap) bundle = 0;
    const char *was = comname(c);
    char text[2000];
    char name[COMNAMELEN + 1];
    // The name is copied out before the unit changes shape, since the message is built afterwards.
    std::snprintf(name, sizeof name, "%s", was);
    u.lnr = int16_t(target);
    unitplaced(unr);
    setunitmonster(unr, shape, 1);
    // He lives again, whole in his new shape.
    u.hp = 1;
    u.hp = int16_t(std::clamp(getmaxhp(unr), 1, 32000));
    bulkrecovery(unr);
    u.affl &= ~(afflmask(af_limp) | afflmask(af_crippled));
    regainmount(unr);
    int len = std::snprintf(text, sizeof text, "%s has died and now lives again as %s. ", name, monster[u.mnr].name);
    if (bundle > 0) {
        const int s = bundlecom(nat, bundle, c);
        if (s >= 0) {
            len += std::snprintf(text + len, sizeof text - len, "%s was sacrificed and added to the mummy bundle. ",
                                 comname(s));
            // Paths 0 to 8 add up, while the holy path takes the higher of the two: 3 and 2 make 5
            // in the former but stay 3 in the latter.
            for (int p = 0; p <= 8; p++) com[c].path[p] = uint8_t(std::min(255, com[c].path[p] + com[s].path[p]));
            com[c].path[HOLY] = std::max(com[c].path[HOLY], com[s].path[HOLY]);
            const int su = com[s].unr;
            u.xp = int16_t(std::min(9999, u.xp + unit[su].xp));
            // The title moves to the mummy, in his flags and in the kingdom's record, so that the
            // record does not point at the commander who vanishes next.
            if (unit[su].flags & ufbit(uf1_prophet)) {
                u.flags |= ufbit(uf1_prophet);
                kingdom[nat].prophet = int16_t(c);
            }
            // Last of all, because his paths, experience and flags are read above.
            vanishgroup(su);
        } else if (bundle == VIRGIN) {
            std::snprintf(text + len, sizeof text - len,
                          "No suitable %s was found, so a virgin of the sun was added to the bundle instead. ",
                          monster[bundle].name);
        } else if (bundle == YOUNGPRIEST) {
            std::snprintf(text + len, sizeof text - len,
                          "No suitable %s was found, so a young priest was added to the bundle instead. ",
                          monster[bundle].name);
        } else {
            std::snprintf(text + len, sizeof text - len,
                          "No suitable %s was found, so a lucky slave was added to the bundle instead. ",
                          monster[bundle].name);
        }
    }
    t2msg(newmsg(-1, nat, 2, c), "%s", text);
}

}  // namespace

void host_mummies()
{
    dbg2("host: mummify\n");
    // Hit points are not tested, as those waiting in this place have died.
    for (int u = 0; u <= lastunitslot(); u++)
        if (unit[u].lnr == PLACE_MUMMY && unit[u].mnr > 0) mummify(u);
}
