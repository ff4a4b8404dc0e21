// The monthly effects of magic sites and of dominion on a province: unrest,
// plague, holy fire, curses and healing, the scales held in place, and the
// beings a strong dominion calls forth (the risen dead, carrion beasts,
// spirits, fort guardians, temple spirits and madmen).
#include "host/world/siteeffects.h"

#include <algorithm>
#include <cstdint>

#include "battle/magic/hitunit.h"
#include "units/create.h"
#include "host/provinces/provops.h"
#include "units/afflictions.h"
#include "host/world/hordes.h"
#include "host/world/works.h"
#include "units/unitfx.h"
#include "battle/units/monchange.h"
#include "newgame/gangs.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/sites.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/affliction.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// Applies one key and value to one province: dofeat switches on the key and either changes the
// province and its units on the spot or hands over to a helper. The helpers that call beings forth
// first test who holds the dominion, the province or the fort, then work out chances or a number
// of tries from dominion strength and scales, and roll for what appears. Results go straight into
// the shared land, unit and fort data, so feats on the same province affect each other: a body one
// feat takes from the corpse pools is gone for the next.
enum featkey : int {
    fk_unrest = 19,
    fk_disease = 21,
    fk_horrormark = 24,
    fk_popkill = 35,
    fk_deadrise = 36,
    fk_domunrest = 37,
    fk_domdisease = 59,
    fk_undeadkill = 67,
    fk_holyfire = 68,
    fk_carrion = 69,
    fk_heal = 70,
    fk_curse = 71,
    fk_madmen = 167,
    fk_madness = 168,
    fk_dominion = 277,
    fk_spirits = 287,
    fk_fortguard = 317,
    fk_templespirits = 357,
    fk_minscale = 401,
    fk_maxscale = 402,
    fk_madnessform = 658,
};

constexpr ukey K(int k) { return static_cast<ukey>(k); }
constexpr nkey N(int k) { return static_cast<nkey>(k); }

constexpr ukey uk_horrormark = K(261);
constexpr ukey uk_insanity = K(309);
constexpr ukey uk_insanity2 = K(310);
constexpr nkey nk_popguard = N(400);
constexpr nkey sk_mountainspirits = N(633);
constexpr int ENCH_TEMPLESPIRITS = 107;
constexpr int PATH_HOLY = 9;
constexpr int MAXUNREST = 500;

// The holy fire of keys 67 and 68: armour-negating, resisted by magic
// against base 11; 67 strikes only the undead, 68 demons as well.
constexpr uint64_t HOLYSPEC_DEMONS = wf_demonundead | wf_armornegating | wf_mrnegates;
constexpr uint64_t HOLYSPEC_UNDEAD = HOLYSPEC_DEMONS | wf_undeadonly;

bool alivein(int u, int lnr) { return unit[u].hp > 0 && unit[u].lnr == lnr; }

bool hasterr(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }
bool atsea(int lnr) { return hasterr(lnr, tb_sea); }

// A fort number outside the table counts as no fort and gives 0, so callers can use the result in
// a sum without testing for a fort first.
int sizeclass(int lnr)
{
    const int f = land[lnr].fortnr;
    return f > 0 && f < MAXFORTS ? fort[f].fval1 : 0;
}

// The clamp comes before the narrowing, so callers may pass any sum, negative or above the
// ceiling.
void setunrest(int lnr, int v) { land[lnr].unrest = static_cast<int16_t>(std::clamp(v, 0, MAXUNREST)); }

// count units of the type for the nation, leaderless.
void units(int mnr, int count, int nation, int lnr)
{
    // Callers pass counts straight from dice and sums, such as drn(5) - 1 + f, so a count of zero
    // or less has to mean that nothing is made.
    if (mnr < 1 || count < 1) return;
    newunits(mnr, nation, count, lnr, -1);
}
// The same, but a type that cannot live in the province is not made.
void landunits(int mnr, int count, int nation, int lnr)
{
    if (!monfitsland(mnr, lnr)) return;
    units(mnr, count, nation, lnr);
}
void commander(int mnr, int nation, int lnr) { popgang(0, mnr, 0, nation, lnr); }

// The acting nation's dominion holds the province and its owner is on the
// nation's team.
bool dominionandrule(int nation, int lnr) { return fd(nation, lnr) > 0 && sameteam(land[lnr].owner, nation); }
bool owndominion(int nation, int lnr) { return land[lnr].domnation == nation && land[lnr].domstr > 0; }

// Holy fire on the living units of the province that the test picks; the
// owner of the last one hit hears of it.
void holyfire(int lnr, int value, uint64_t spec, uint64_t flagmask, const char *text)
{
    int told = -1;
    // The province's units as they stand at each step: one the fire kills
    // may leave others behind it.
    for (int u = placenext(lnr, -1); u >= 0; u = placenext(lnr, u)) {
        // The flag mask decides who is rolled for at all, while spec goes along with the hit
        // itself. The two are passed separately and must agree on which beings are meant.
        if (!alivein(u, lnr) || !(monster[unit[u].mnr].flags & flagmask)) continue;
        if (rndn(100) >= value) continue;
        hitunit_s(-1, u, 10, 2, spec, 1, PATH_HOLY, -1);
        told = unit[u].owner;
    }
    // One message goes out however many units were hit. The range test matters because told stays
    // -1 when nobody was struck and an owner need not be a nation number.
    if (told >= 0 && told < MAXNATIONS) t2msg(newmsg(-1, told, 1, lnr), text, land[lnr].name);
}

void madnesstakesform(int lnr)
{
    const int dn_ = land[lnr].domnation;
    for (int u = placenext(lnr, -1); u >= 0; u = placenext(lnr, u)) {
        if (!alivein(u, lnr) || unit[u].owner != dn_ || isfixedmorale(u)) continue;
        const int ins = static_cast<int>(getunitfx(u, uk_insanity));
        // Insanity up to 25 is harmless here, and each point above it adds one percent: at 40 the
        // unit changes on a roll below 15.
        if (ins <= 25 || rndn(100) >= ins - 25) continue;
        const int c = unit[u].cnr;
        // The commander number was read beforehand and picks the new shape: one type for
        // commanders, another for plain units. The insanity effects are cleared only for units
        // that did change.
        setunitmonster(u, c >= 0 ? 3853 : 3852, 1);
        clearunitfx(u, uk_insanity);
        clearunitfx(u, uk_insanity2);
        if (c < 0 || c >= MAXCOMS || gm(c, pg_arcane) <= 0) continue;
        // These seven paths lose one level each but stop at zero, while paths 4 and 7 below may
        // rise. A path that stands at zero there is sure to gain a level, one already held gains
        // it half the time.
        for (int p : {0, 1, 2, 3, 5, 6, 8})
            if (com[c].path[p] > 0) com[c].path[p]--;
        for (int p : {4, 7})
            if (com[c].path[p] == 0 || rndn(100) < 50) com[c].path[p]++;
    }
}

void popkill(int nation, int lnr, int value)
{
    // Only the nation whose own dominion stands here kills people, whoever owns the province.
    if (!owndominion(nation, lnr)) return;
    landrec &l = land[lnr];
    const int pop = l.population, d = l.domstr;
    // Value works in thousandths per point of dominion: 1000 population, strength 5 and value 4
    // give 1000 * 5 * 4 / 1000 = 20 lost.
    int k = std::min(pop, pop * d * value / 1000);
    if (l.fortnr > 0 && l.fortnr < MAXFORTS) {
        // A fort keeps a floor under the population, taken from the fort owner's attribute and the
        // fort's guard factor. With fewer people than that floor, pop - guard is negative, and the
        // clamp below turns it into no loss rather than a gain.
        const int guard = nationdefattr(l.fortowner, nk_popguard) * fort[l.fortnr].guardfactor / 10;
        k = std::min(k, pop - guard);
    }
    k = std::clamp(k, 0, std::max(pop, 0));
    l.population = static_cast<int16_t>(pop - k);
    // Half of the loss, rounded up, joins the first corpse pool: 7 lost leave 7 - 3 = 4 bodies.
    // The cap keeps the pool within its 16-bit field.
    corpses(lnr) = static_cast<int16_t>(std::min(32767, corpses(lnr) + k - k * 50 / 100));
}

void domunrest(int nation, int lnr, int value)
{
    if (!owndominion(nation, lnr)) return;
    const int r = rndn(10), d = land[lnr].domstr;
    // The roll is added away from zero, so the tenths that division drops count as a chance in
    // both directions. Value 3 at strength 5 gives 15 plus 0 to 9, which is 1 or 2 more unrest;
    // value -3 gives 1 or 2 less.
    const int grow = value > 0 ? (value * d + r) / 10 : (value * d - r) / 10;
    setunrest(lnr, land[lnr].unrest + grow);
}

void domdisease(int nation, int lnr)
{
    if (!owndominion(nation, lnr) || atsea(lnr)) return;
    const int d = land[lnr].domstr;
    constexpr uint64_t immune = mf_swampsurvival | mf_coldblood | mf_inanimate;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!alivein(u, lnr) || (getmonflags2(u) & immune)) continue;
        // Only the gods and sacred units of the acting nation's team are spared; its ordinary
        // troops can fall ill like anyone else's. Unlike the plain disease feat, no disease
        // resistance is rolled.
        if (sameteam(unit[u].owner, nation) && isgodorsacred(u)) continue;
        if (rndn(75) < d) unit[u].affl |= afflmask(af_diseased);
    }
}

void carrion(int nation, int lnr)
{
    if (!dominionandrule(nation, lnr)) return;
    const landrec &l = land[lnr];
    const int o = l.owner, d = l.domstr, s3 = l.scale[sc_death], s5 = l.scale[sc_drain];
    const bool forest = hasterr(lnr, tb_forest), sea = atsea(lnr);
    // The chance for a commander rises as the death scale falls. Strength 6 and scale -2 give 6 +
    // 2 + 5 = 13 percent in a forest, and (13 + 1) / 2 = 7 elsewhere.
    int c = d - s3 + 5;
    if (!forest) c = (c + 1) / 2;
    if (rndn(100) < c && !sea) commander(l.temple > 0 && rndn(100) < 25 ? 714 : 3851, o, lnr);
    const int passes = l.temple > 0 ? 8 : 6;
    for (int i = 0; i < passes; i++) {
        // takebody must stay last in this test, because it removes a corpse as soon as it is
        // called. Earlier in the line it would use up bodies on failed rolls and at sea.
        if (rndn(10) < d - s3 && !sea && takebody(lnr))
            units(rndn(100) < 1 - s3 - s5 ? 314 : 313, 1, o, lnr);
        if (rndn(10) < d - s3 && forest && !sea) {
            int t = carriondraw(lnr, 2 - s3 - s5);
            // The branch above pays a body for types 313 and 314. No body is taken here, so a draw
            // of either is swapped for one of two other types.
            if (t == 313 || t == 314) t = rndn(2) ? 716 : 715;
            units(t, 1, o, lnr);
        }
    }
    if (rndn(100) < (d + 2) * 5 - 2 * s3 && forest && !sea && l.temple > 0) units(1093, dn(3), o, lnr);
}

// The roll of the risen dead: a low roll raises the weaker dead; the
// capital and the great forts raise the ancient legions.
void deadrise(int nation, int lnr)
{
    if (!dominionandrule(nation, lnr)) return;
    const landrec &l = land[lnr];
    const int o = l.owner, d = l.domstr;
    const bool sea = atsea(lnr);
    int m = d + 2;
    if (l.temple > 0) m += gameinfo.resmult[0] * 14 / 100;
    // Strength 6 without a temple gives m = 8 and 12 rolls. A temple at a resource multiplier of
    // 100 adds 14 to m, making 22 and 33 rolls.
    const int rolls = m * 150 / 100;
    const bool capital = nation >= 0 && nation < MAXNATIONS && kingdom[nation].capital == lnr;
    for (int i = 0; i < rolls; i++) {
        // Dominion strength bounds the roll, so higher cases open only as it grows. The capital
        // and forts replace the result with 90 to 95, in nine cases of ten at the capital and by
        // 30 percent per fort size class elsewhere.
        int t = rndn(d);
        if (capital) {
            if (rndn(100) < 90) t = 90 + rndn(6);
        } else if (l.fortnr > 0 && rndn(100) < sizeclass(lnr) * 30) {
            t = 90 + rndn(6);
        }
        switch (t) {
        case 0:
            if (rndn(100) < 50 && !sea) landunits(198, 1, o, lnr);
            break;
        case 1:
        case 3: landunits(197, 1, o, lnr); break;
        case 2:
        case 4:
        case 6:
        case 7:
        case 9:
        case 10:
            units(191 + rndn(6), 1, o, lnr);
            if (rndn(100) < 3) commander(190, o, lnr);
            break;
        case 5:
        case 8:
            if (rndn(100) < 50 && !sea) landunits(189, 1, o, lnr);
            if (rndn(100) < 1) commander(188, o, lnr);
            break;
        case 90:
        case 91: landunits(186, 1, o, lnr); break;
        case 92:
        case 93:
        case 94:
            landunits(rndn(3) == 0 ? 187 : 1657 + rndn(2), 1, o, lnr);
            if (rndn(100) < 1) commander(260, o, lnr);
            break;
        // Takes roll 95 as well as the rolls above 10 that a strong dominion can reach.
        default:
            if (rndn(100) < 50 && !sea) landunits(184, 1, o, lnr);
            break;
        }
    }
}

void spirits(int nation, int lnr)
{
    if (!dominionandrule(nation, lnr)) return;
    landrec &l = land[lnr];
    const int o = l.owner, d = l.domstr, f = sizeclass(lnr);
    const bool temple = l.temple > 0, sea = atsea(lnr);
    const bool capital = nation >= 0 && nation < MAXNATIONS && kingdom[nation].capital == lnr;
    // Without a temple there are about twice as many tries, but t stays 0 and each try needs a
    // body. At strength 6 that is 4 tries against 2 with a temple, before the fort's bonus.
    int n = temple ? (rndn(3) + d) / 3 : (rndn(3) + 2 * d) / 3;
    if (l.fortnr > 0) n += dn(5);
    for (int i = 0; i < n; i++) {
        int t = 0;
        if (temple) {
            if (capital && rndn(100) < 85)
                t = 20 + rndn(3);
            else if (!capital && l.fortnr > 0 && rndn(100) < 85)
                t = 20 + rndn(3);
            else
                t = rndn(6);
            // Rolled last so that it overrides whatever was picked before, giving one try in
            // twenty a commander wherever there is a temple.
            if (rndn(100) < 5) t = 40;
        }
        switch (t) {
        case 0:
            if (takebody(lnr)) units(674, 1, o, lnr);
            break;
        case 1:
        case 2: units(sea ? (rndn(2) ? 2340 : 2339) : 675, 1, o, lnr); break;
        case 3: units(rndn(100) < 40 ? 442 : 676, 1, o, lnr); break;
        case 4: units(566, 1, o, lnr); break;
        case 5:
            if (l.population > 0) {
                units(677, 1, o, lnr);
                // This being costs ten people, and the floor at zero lets the last few be used up
                // without the population going negative.
                l.population = static_cast<int16_t>(std::max(0, l.population - 10));
            }
            break;
        case 20:
        case 21:
            if (rndn(100) < 8 + 2 * f) {
                // Strength 5 or less never passes this; each point above it adds two percent.
                if (rndn(50) < d - 5) {
                    units(3067, drnsum(3, 2), o, lnr);
                } else {
                    units(682, 1, nation, lnr);
                    const int k = drn(5) + f - 1;
                    // Each roll is made only when the one before failed, so the shares are 20,
                    // then 15 percent of the remaining 80 = 12, then 10 percent of the remaining
                    // 68 = 6.8, and 61.2 percent for the last type.
                    const int mnr = rndn(100) < 20   ? 2336
                                    : rndn(100) < 15 ? 2337
                                    : rndn(100) < 10 ? 2338
                                                     : 673;
                    units(mnr, k, o, lnr);
                }
            } else {
                units(673, drn(5) - 1 + f, o, lnr);
            }
            break;
        case 22: units(672, drn(6), o, lnr); break;
        case 40: commander(l.lab > 0 && rndn(100) < 50 ? 2333 : 681, o, lnr); break;
        default: break;
        }
    }
}

void fortguard(int nation, int lnr)
{
    const landrec &l = land[lnr];
    if (!dominionandrule(nation, lnr) || l.fortnr <= 0 || !sameteam(l.fortowner, nation)) return;
    // The guards belong to the fort's owner, who may be a different team member from the
    // province's owner.
    const int fo = l.fortowner;
    // The coin flip decides how an odd sum rounds: scale 2 and strength 5 give 7 or 8, so 3 or 4
    // tries. A sum below 2 makes none.
    const int n = (l.scale[sc_death] + l.domstr + rndn(2)) / 2;
    for (int i = 0; i < n; i++) {
        int t = rndn(9);
        // Roll 8 needs a temple and falls back to the commonest troop without one. The commander
        // roll comes after it, so commanders do not depend on the temple.
        if (t == 8 && l.temple <= 0) t = 0;
        if (rndn(100) < 5) t = 10 + rndn(4);
        switch (t) {
        case 0:
        case 1:
        case 2:
        case 3: units(2842, drn(4), fo, lnr); break;
        case 4:
        case 5: units(2840, drn(4), fo, lnr); break;
        case 6:
        case 7: units(2841, drn(4), fo, lnr); break;
        case 8: units(2843, 1, fo, lnr); break;
        case 10:
        case 11: commander(2844, fo, lnr); break;
        case 12: commander(2845, fo, lnr); break;
        case 13: commander(2846, fo, lnr); break;
        default: break;
        }
    }
}

void templespirits(int nation, int lnr)
{
    const landrec &l = land[lnr];
    // Stricter than the other feats: the nation itself must own both fort and province, and a
    // team-mate's ownership does not count.
    if (fd(nation, lnr) <= 0 || l.fortowner != nation || l.owner != nation || l.temple <= 0) return;
    const bool sitehills = gf2(lnr, sk_mountainspirits, 1, 1, 0, 0) != 0;
    const bool hills = hasterr(lnr, tb_highlands) || hasterr(lnr, tb_mountains) || sitehills;
    const bool deep = hills || hasterr(lnr, tb_cave);
    // A budget of points for the loop below: turmoil 1 gives 4, doubled to 8 under the nation's
    // enchantment, and turmoil -3 gives none.
    int e = l.scale[sc_turmoil] + 3;
    if (findench(ENCH_TEMPLESPIRITS, -1, nation) >= 0) e *= 2;
    const int s2 = l.scale[sc_cold];
    while (e > 0) {
        // Two points in three are spent on nothing. Every way through the loop lowers e, by one or
        // by two, which is what ends it; e can finish at -1, so the test must stay greater than
        // zero.
        if (rndn(100) < 66) {
            e--;
            continue;
        }
        if (deep) {
            if (rndn(100) < 3) {
                units(3084, 1, nation, lnr);
                e -= 2;
                continue;
            }
            if (rndn(100) < 20) {
                units(1274, 1, nation, lnr);
                e -= 2;
                continue;
            }
        }
        if (hills && rndn(100) < 30) {
            units(1272, 1, nation, lnr);
            e -= 2;
            continue;
        }
        e--;
        // The cold scale works both ways: 2 gives the first type 60 percent, -2 gives the second
        // 60 percent, and at 0 neither test can pass.
        if (rndn(100) < s2 * 30)
            units(1264, 1, nation, lnr);
        else if (rndn(100) < -30 * s2)
            units(1266, 1, nation, lnr);
        else
            units(1260, dn(4), nation, lnr);
    }
}

void madmen(int nation, int lnr)
{
    const landrec &l = land[lnr];
    const int d = l.domstr;
    if (!sameteam(l.owner, nation) || l.domnation != nation || d <= 0) return;
    const int o = l.owner, pop = l.population;
    const bool sea = atsea(lnr), coast = iscoastal(lnr) != 0;
    // Strength 6 with a drain scale of -1 gives (12 + 1) * 5 = 65 chances in 350. voidcreature
    // returns the type and fills in count, and nothing is made for a type of zero or less.
    if (rndn(350) < (2 * d - l.scale[sc_drain]) * 5) {
        int count = 0;
        const int mnr = voidcreature(dnsum(d / 3 + 4, 2), &count);
        if (mnr > 0) units(mnr, count, o, lnr);
    }
    // Population caps the first share, and the second temple bonus needs people too. With a
    // temple, strength 6 and plenty of people this is 6 + 6 + 6 = 18 chances in 65.
    int c = std::min(d, pop);
    if (l.temple > 0) {
        c += d;
        if (pop > 0) c += d;
    }
    if (rndn(65) < c) {
        int mnr;
        if (sea)
            mnr = 1639;
        else if (coast && rndn(100) < 50)
            mnr = 1575;
        else
            mnr = rndn(2) ? 1640 : 1564;
        commander(mnr, o, lnr);
    }
    static constexpr int seacult[3] = {1565, 1566, 1568};
    static constexpr int seamad[3] = {1571, 1572, 1574};
    // Half the population caps the chance, so an emptied province yields none. At strength 8 with
    // 150 people it is min(80, 75) = 75, which always passes the roll.
    const int e = std::min(10 * d, pop / 2);
    if (rndn(75) < e) {
        const int n = drnsum(8, 2);
        units(sea ? seacult[rndn(3)] : coast ? 1576 : 962, n, o, lnr);
    }
    const int f = std::min((l.scale[sc_sloth] + d) * 5, pop / 2);
    if (rndn(75) < f) {
        const int n = drnsum(8, 2);
        units(sea ? seamad[rndn(3)] : 1570, n, o, lnr);
    }
}

}  // namespace

int takebody(int lnr)
{
    int16_t &first = corpses(lnr), &second = corpses2(lnr);
    // The roll is made only when the second pool holds something. That pool is asked again at the
    // end because this roll may have failed while the first pool is empty.
    if (second > 0 && rndn(100) < 25) {
        second--;
        return 1;
    }
    if (first > 0) {
        first--;
        return 1;
    }
    if (second > 0) {
        second--;
        return 1;
    }
    return 0;
}

int carriondraw(int lnr, int p)
{
    static constexpr int rare[5] = {314, 718, 1005, 1006, 1093};
    static constexpr int common[6] = {313, 712, 713, 715, 716, 717};
    // Bodies are only looked for, not taken; a caller that should pay for one has to call takebody
    // itself.
    const bool bodies = land[lnr].population > 10 || corpses(lnr) > 0;
    // Draws again when a type needs bodies that are not there. Both tables hold other types, so a
    // usable one turns up whatever p is; p of zero or less never draws from the rare table.
    for (;;) {
        const int t = rndn(100) < p ? rare[rndn(5)] : common[rndn(6)];
        if ((t == 313 || t == 314) && !bodies) continue;
        return t;
    }
}

// The feats that strike the units standing in the province walk them by
// place: none of them moves, makes or removes a unit.
void dofeat(int nation, int lnr, int key, int value)
{
    // Checked before the reference below is formed, as lnr indexes the land table here and in
    // every helper.
    fatalif(lnr < 0 || lnr >= MAXLAND, "dofeat: bad lnr");
    landrec &l = land[lnr];
    switch (key) {
    case fk_unrest:
        dbg("  changing morale in lnr %d\n", lnr);
        // A positive value calms the province: unrest 30 and value 10 leave 20. The dominion key
        // has the opposite sign and adds its value.
        setunrest(lnr, l.unrest - value);
        break;
    case fk_disease:
        dbg("  disease in lnr %d\n", lnr);
        for (int u : unitswalk(lnr))
            if (alivein(u, lnr) && rndn(100) < value && rndn(100) >= getdiseaseres(u))
                unit[u].affl |= afflmask(af_diseased);
        break;
    case fk_dominion:
        dbg("  dominion %d in lnr %d\n", value, lnr);
        for (int i = 0; i < value; i++) plopp(nation, lnr, PLOPP_OWNCHANCE);
        break;
    case fk_undeadkill:
        dbg("  undead kill in lnr %d\n", lnr);
        holyfire(lnr, value, HOLYSPEC_UNDEAD, mf_undead,
                 "Your undead troops in %s are being killed by a holy force native to this province.");
        break;
    case fk_holyfire:
        dbg("  demon/undead kill in lnr %d\n", lnr);
        holyfire(lnr, value, HOLYSPEC_DEMONS, mf_undead | mf_demon,
                 "Your undead and demonic troops in %s are being struck by holy fire.");
        break;
    case fk_horrormark:
        dbg("  horror marking in lnr %d\n", lnr);
        for (int u : unitswalk(lnr))
            if (alivein(u, lnr) && !isfixedmorale(u) && rndn(100) < value) addunitfx(u, uk_horrormark, 1, fx_add);
        break;
    case fk_curse:
        dbg("  cursing in lnr %d\n", lnr);
        for (int u : unitswalk(lnr))
            if (alivein(u, lnr) && rndn(100) < value) unit[u].affl |= afflmask(1);
        break;
    case fk_heal: {
        dbg("  healing in lnr %d\n", lnr);
        constexpr uint64_t unhealable = mf_undead | mf_shockres | mf_spiritform;
        for (int u : unitswalk(lnr)) {
            // The flag tests come before the roll, so units that cannot be healed use no random
            // number.
            if (!alivein(u, lnr) || (unit[u].affl & afflmask(2)) || (monster[unit[u].mnr].flags & unhealable))
                continue;
            if (rndn(100) < value) healafflictions(u);
        }
        break;
    }
    case fk_maxscale:
        fatalif(value < 0 || value >= NSCALES, "maxscale: bad scale");
        // Here value is the number of the scale, not an amount. The scale is raised to at least 3
        // and a higher one stands; the cached scales must then be cleared, or later readers could
        // still get the old figure.
        l.scale[value] = static_cast<int8_t>(std::max<int>(l.scale[value], 3));
        clearscalecache(lnr);
        break;
    case fk_minscale:
        fatalif(value < 0 || value >= NSCALES, "minscale: bad scale");
        l.scale[value] = static_cast<int8_t>(std::min<int>(l.scale[value], -3));
        clearscalecache(lnr);
        break;
    case fk_madness:
        for (int u : unitswalk(lnr))
            if (alivein(u, lnr) && !isfixedmorale(u) && rndn(100) < value)
                addinsanity(u, drn(6) + l.domstr, -1);
        break;
    case fk_madnessform: madnesstakesform(lnr); break;
    case fk_popkill: popkill(nation, lnr, value); break;
    case fk_domunrest: domunrest(nation, lnr, value); break;
    case fk_domdisease: domdisease(nation, lnr); break;
    case fk_carrion: carrion(nation, lnr); break;
    case fk_deadrise: deadrise(nation, lnr); break;
    case fk_spirits: spirits(nation, lnr); break;
    case fk_fortguard: fortguard(nation, lnr); break;
    case fk_templespirits: templespirits(nation, lnr); break;
    case fk_madmen: madmen(nation, lnr); break;
    default: break;
    }
}

int manikintype(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "manikintype: bad lnr");
    const landrec &l = land[lnr];
    // The same rare chance as in the carrion feat: a death scale of -3 and a drain scale of 0 give
    // 5 percent. Types 313 and 314 are returned as drawn, and no corpse is used up.
    return carriondraw(lnr, 2 - l.scale[sc_death] - l.scale[sc_drain]);
}
