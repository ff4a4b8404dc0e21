/*
 * Turns summon codes into monster types. getsummonmnr is the hub: numbers from 0 up pass through,
 * negative codes go to attribute draws, horror picks, the beast search or the raised dead, and the
 * outcome is then resized on the elemental ladders and swapped in a few special cases. summoncode
 * puts the ritual groups in front of it. Picks are random, so equal calls can differ. soullesstype
 * lowers a province's pools of dead when take is above 0; getsummonmnr passes 0, so asking for a
 * type uses up no bodies.
 */
#include "magic/summon.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <strings.h>

#include "world/units/moncost.h"
#include "units/horrors.h"
#include "world/magic/enchquery.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey k(int n) { return static_cast<ukey>(n); }

// The twenty groups of named summons a ritual's code picks from at even odds
// (group 15 is empty).
constexpr std::array<int, 6> g1{821, 822, 823, 824, 825, 306};
constexpr std::array<int, 5> g2{826, 827, 828, 829, 305};
constexpr std::array<int, 4> g3{818, 819, 820, 492};
constexpr std::array<int, 2> g4{906, 469};
constexpr std::array<int, 1> g5{470};
constexpr std::array<int, 3> g6{359, 907, 908};
constexpr std::array<int, 3> g7{563, 911, 912};
constexpr std::array<int, 2> g8{910, 631};
constexpr std::array<int, 1> g9{909};
constexpr std::array<int, 6> g10{446, 810, 900, 1405, 2277, 2278};
constexpr std::array<int, 3> g11{621, 980, 981};
constexpr std::array<int, 6> g12{1375, 1376, 1377, 1492, 1493, 1494};
constexpr std::array<int, 4> g13{1484, 1485, 1486, 1487};
constexpr std::array<int, 6> g14{2062, 2063, 2064, 2065, 2066, 2067};
constexpr std::array<int, 6> g16{2612, 2613, 2614, 2615, 2616, 2617};
constexpr std::array<int, 4> g17{2765, 2768, 2771, 2774};
constexpr std::array<int, 4> g18{2778, 2779, 2780, 2781};
constexpr std::array<int, 8> g19{1019, 1035, 3244, 3245, 3251, 3252, 3253, 3255};
constexpr std::array<int, 3> g20{1748, 3635, 3636};
// Indexed by the code itself, so code 4 draws 906 or 469. The empty spans at 0 and 15 keep the
// other groups in place and make summoncode answer -1.
constexpr std::array<std::span<const int>, 21> summongroups{
    std::span<const int>{}, g1, g2, g3, g4, g5, g6, g7, g8, g9, g10, g11, g12, g13, g14,
    std::span<const int>{}, g16, g17, g18, g19, g20};

// Foul spawn, and the monstrosities that come instead when the chance holds.
constexpr std::array<int, 10> foulspawn{453, 454, 455, 456, 457, 458, 459, 460, 461, 468};
// randfoul draws with the literal sizes 10 and 8, so a change in the length of either list has to
// be made there too.
constexpr std::array<int, 8> monstrosities{467, 466, 487, 488, 530, 636, 637, 659};

// Codes that pick any type carrying an attribute at value 1.
struct attrcode {
    int code;
    int key;
};
constexpr std::array<attrcode, 7> attrcodes{{{-13, 460}, {-14, 481}, {-16, 492}, {-17, 493}, {-20, 691},
                                             {-21, 696}, {-22, 1061}}};

// Elemental ladders, eight sizes each, smallest first.
constexpr int fire_lo = 3714, air_lo = 3722, water_lo = 3730, earth_lo = 3738, ladder = 8;
// Leads from a water type to the same step of the eight types just after the earth ladder: 3730
// becomes 3746.
constexpr int ice_offset = 16;

// The two pools of a province's dead: the common dead and fallen soldiers.
int16_t &commondead(int lnr) { return land[lnr].lval4; }
// Both pools are returned by reference, so soullesstype writes straight into the land row; the
// province has to pass validland first.
int16_t &deadsoldiers(int lnr) { return land[lnr].lval5; }
bool validland(int lnr) { return lnr >= 0 && lnr < MAXLAND; }

int pct(int p) { return rndn(100) < p; }

// The caster's bonus to an elemental ladder; a commander counts his items.
int64_t casterattr(int caster, ukey key)
{
    if (caster < 0 || caster >= MAXUNITS) return 0;
    const int c = u2c(caster);
    return c >= 0 ? getitemfx(c, key, 1) : unitattr(caster, key, 1);
}

// Used as 1 or 0 in the ladder sums.
bool worldench(int nr) { return findench(nr, -1, -1) >= 0; }

// Holds a step inside its own ladder, so no bonus turns one element into another: for fire, 3712
// gives 3714 and 3725 gives 3721.
int ladderstep(int type, int lo, int64_t t)
{
    (void)type;
    return t >= lo ? int(std::min<int64_t>(t, lo + ladder - 1)) : lo;
}

// Enchantment 123 moves a type one step up and the caster's attribute moves it down by its value:
// fire type 3716 with both, the attribute at 2, ends at 3715. Types outside the four ladders come
// back unchanged.
int adjustladder(int type, int caster)
{
    const auto in = [&](int lo) { return type >= lo && type < lo + ladder; };
    if (in(fire_lo))
        return ladderstep(type, fire_lo, type + worldench(123) - casterattr(caster, k(1080)));
    if (in(air_lo))
        return ladderstep(type, air_lo, type + worldench(123) - worldench(49) - casterattr(caster, k(1081)));
    if (in(water_lo))
        return int(std::clamp<int64_t>(type + worldench(123) - casterattr(caster, k(1082)), water_lo,
                                       water_lo + ladder - 1));
    if (in(earth_lo))
        return ladderstep(type, earth_lo, type + worldench(123) - casterattr(caster, k(1083)));
    return type;
}

bool namedas(int mnr, const char *name) { return strcasecmp(monrow(mnr).name, name) == 0; }

}  // namespace

// Two kinds of failure come back: below 0 when a code finds nothing to bring, and 0 when the code
// or the montag is unknown. Callers have to test for both before using the type.
int getsummonmnr(int nation, int caster, int lnr, int code, int *work)
{
    if (work) *work = 0;
    int type;
    int horror = 0;
    if (code >= 0) {
        type = code;
    } else if (code <= -1000) {
        // Code -1234 asks for a monster with montag 1234.
        type = randmonster(0, ukey::montag, -code, -code);
        if (type < 0) {
            dbg("*** No montag %d\n", -code);
            return 0;
        }
    } else {
        switch (code) {
        case -1: type = -1; break;
        case -2: type = risendeadtype(nation); break;
        case -3:
            // A valid province with both pools empty yields nothing, while a call without a
            // province still gets a soulless.
            type = !validland(lnr) || commondead(lnr) > 0 || deadsoldiers(lnr) > 0
                       ? soullesstype(nation, validland(lnr) ? lnr : -1, 10, 100, 0)
                       : -1;
            break;
        case -4: type = ghoultype(nation, 10); break;
        case -5: type = randbeast(lnr, 250); break;
        case -6: type = randhorror(caster, lnr, -1, &horror); break;
        case -7: type = randhorror(caster, lnr, -2, &horror); break;
        case -8: type = randhorror(caster, lnr, -3, &horror); break;
        case -24: case -25: type = randhorror(caster, lnr, -1, &horror); break;
        // The attribute looked for depends on whether the province is sea; no valid province
        // counts as land.
        case -9: type = randmonster(0, k(validland(lnr) && issea(lnr) ? 428 : 427), 1, 1); break;
        case -10: type = randfoul(1000); break;
        case -11: type = randfoul(0); break;
        case -12: type = randfoul(30); break;
        case -15: type = soullesstype(nation, validland(lnr) ? lnr : -1, 25, 50, 0); break;
        case -18: type = 1539 + rndn(3); break;
        case -19: type = 3363 + rndn(4); break;
        case -23: type = rndn(4) < 3 ? 2232 : 2233; break;
        case -26: {
            // Value 1 comes three times in four, value 2 once.
            const int v = rndn(4) == 0 ? 2 : 1;
            type = randmonster(0, k(1125), v, v);
            break;
        }
        default: {
            type = 0;
            bool found = false;
            for (const attrcode &a : attrcodes)
                if (a.code == code) {
                    type = randmonster(0, k(a.key), 1, 1);
                    found = true;
                }
            // Codes from -27 to -999 end here, as neither the switch nor the table knows them.
            if (!found) {
                dbg("*** Bad summondmg %d\n", code);
                return 0;
            }
        }
        }
        if (code == -6 || code == -7 || code == -8 || code == -24 || code == -25)
            if (work) *work = horror;
    }
    // Leaves before the ladder sums, which would have no type to work on.
    if (type < 0) return type;
    type = adjustladder(type, caster);
    // Has to follow adjustladder, since the shifted types lie outside the ladders and would no
    // longer be resized: 3732 is sized first and then becomes 3748.
    if (type >= water_lo && type < water_lo + ladder && validland(lnr) && getscale(lnr, 2) > 1) type += ice_offset;
    if (type == 924 && nation == 12) type = 1808;
    if (type == 1948 && work) *work = -1;
    return type;
}

int summoncode(int nation, int lnr, int code)
{
    // No caster is passed on, so elementals drawn this way feel the world enchantments but no
    // caster's bonus. Types of 100 and above skip the ladders altogether.
    if (code < 0) return getsummonmnr(nation, -1, lnr, code, nullptr);
    if (code >= 100) return code;
    if (code < 1 || code > 20 || summongroups[code].empty()) return -1;
    const std::span<const int> g = summongroups[code];
    return g[rndn(int(g.size()))];
}

// chance is in thousandths: 0 gives foul spawn only, 1000 monstrosities only, and the 30 of code
// -12 a monstrosity in 3 percent of calls.
int randfoul(int chance)
{
    if (rndn(1000) >= chance) return foulspawn[rndn(10)];
    return monstrosities[rndn(8)];
}

int randbeast(int lnr, int limit)
{
    // Static, so each call overwrites the list of the one before and two threads must not search
    // at once.
    static int found[500];
    int n = 0;
    const bool water = validland(lnr) && (landmap[lnr].terrain & (uint64_t{1} << 11));
    const int hi = std::min(lastmonster, monstercap - 1);
    // Gathers every match before drawing, which gives each the same odds. The list holds 500;
    // types after the 500th match are not considered.
    for (int m = 1; m <= hi && n < 500; m++) {
        const monrec &r = monrow(m);
        if (!(r.flags & mf_animal)) continue;
        if (water ? !monaquatic(m) : (r.flags & mf_amphibian) != 0) continue;
        if (monattr(m, k(335)) || monattr(m, k(275)) || monattr(m, k(193)) || monattr(m, k(195)) ||
            monattr(m, k(242)))
            continue;
        if (r.flags2 & (m2_magicbeing | m2_almostundead)) continue;
        if (monhaspaths(m) || namedas(m, "Crowned Ape") || namedas(m, "White One")) continue;
        if (moncost(m) > limit) continue;
        found[n++] = m;
    }
    return n > 0 ? found[rndn(n)] : -1;
}

int longdeadtype(int nation, int chance)
{
    // Drawn before the chance is tested, so a random number is used up even when a national type
    // is returned.
    const int def = 191 + rndn(6);
    if (rndn(100) >= chance) return def;
    switch (nation) {
    // The chances multiply: at chance 10, types 316 and 2484 come in 2.5 percent of calls each and
    // the rest get the default.
    case 80: case 117: return pct(50) ? (pct(50) ? 316 : 2484) : def;
    case 33: case 34: return pct(50) ? 316 : def;
    case 8: case 54: case 55: return rndn(4) <= 1 ? 186 + rndn(2) : 1657 + rndn(2);
    case 50: case 76: case 95: return 2120 + rndn(3);
    case 60: case 61: case 103: case 104: return 2123 + rndn(2);
    case 101: return pct(25) ? 2124 : def;
    case 13: return pct(15) ? 2123 : 3360 + rndn(2);
    case 30: case 78: case 115: return pct(25) ? 3361 : def;
    case 57:
        if (pct(15)) return 2124;
        return rndn(4) > 1 ? 2451 : 2120 + rndn(2);
    case 29: case 107: return rndn(4) > 1 ? 2451 : 2120 + rndn(2);
    case 27: case 75: case 113: return 615 + rndn(5);
    case 24: case 71: case 106: return 2703 + rndn(4);
    case 72: return 2701 + rndn(2);
    case 17: case 64: return pct(50) ? 2041 + rndn(4) : def;
    case 20: case 21: case 68: case 108: {
        // Seven even outcomes split 2, 3 and 2 between the three kinds.
        const int r = rndn(7);
        if (r <= 1) return 1720 + rndn(3);
        if (r <= 4) return 1727 + rndn(3);
        return 1732;
    }
    case 26: case 74: case 112: return pct(50) ? 3871 + rndn(2) : def;
    default: return def;
    }
}

int risendeadtype(int nation) { return longdeadtype(nation, 10); }

int ghoultype(int nation, int chance)
{
    const bool roll = rndn(100) < chance;
    if (roll && (nation == 20 || nation == 21 || nation == 68 || nation == 108)) return 1715;
    return 198;
}

// Chooses the pool first, as kind 0 for the common dead or 1 to 3 for soldiers, then takes the
// bodies, and only then rolls for a national variant of that kind. Without a valid province the
// kind stays 0 and no pool is touched.
int soullesstype(int nation, int lnr, int chance, int soldierchance, int take)
{
    const bool here = validland(lnr) && lnr != -1;
    int kind = 0;
    if (here) {
        if (rndn(100) < soldierchance && deadsoldiers(lnr) > 0) {
            kind = 1;
        } else if (deadsoldiers(lnr) > commondead(lnr)) {
            // Reached only when soldiers outnumber the common dead. Era 2 gives kinds 1, 2 and 3
            // in 50, 37.5 and 12.5 percent of cases, later eras in 25, 37.5 and 37.5, and era 1
            // has no kind 3.
            switch (gameinfo.era) {
            case 1: kind = pct(25) ? 2 : 1; break;
            case 2: kind = pct(50) ? (pct(25) ? 3 : 2) : 1; break;
            default: kind = pct(75) ? (pct(50) ? 3 : 2) : 1; break;
            }
        }
    }
    int base;
    if (kind > 0) {
        // Taking 5 from a pool of 3 leaves 0, not -2.
        if (here) deadsoldiers(lnr) = static_cast<int16_t>(std::max(deadsoldiers(lnr) - take, 0));
        constexpr int soldierbase[3] = {914, 915, 2119};
        base = soldierbase[kind - 1];
    } else {
        if (here) commondead(lnr) = static_cast<int16_t>(std::max(commondead(lnr) - take, 0));
        base = 197;
    }
    if (rndn(100) >= chance) return base;
    switch (nation) {
    case 33: case 80: case 117:
        if (!pct(50)) return base;
        return kind == 0 ? 315 : kind <= 2 ? 916 : 917;
    case 24: case 71: case 106: return kind == 0 ? 317 : kind == 1 ? 2242 : 2243;
    case 19: case 66:
        if (!pct(75)) return base;
        return kind == 0 ? 2981 : kind == 1 ? 2982 : 2983;
    case 72: return kind == 0 ? 2707 : 2708 + rndn(4);
    case 43: case 88: case 126:
        if (pct(25)) return kind == 0 ? 2364 : kind == 1 ? 2365 : 2366 + rndn(2);
        return kind == 0 ? 318 : kind == 1 ? 919 : 920;
    case 44: case 89: case 127:
        if (pct(25)) return kind == 0 ? 2364 : kind == 1 ? 2365 : 2366;
        return kind <= 1 ? 919 : 318;
    case 27: case 75: case 113: return kind == 0 ? 319 : kind == 1 ? 921 : 922;
    case 20: case 21: case 68: case 108: {
        const int r = rndn(7);
        if (r <= 1) {
            // Indexed by kind directly, so the common dead come first, unlike soldierbase, which
            // starts at kind 1.
            constexpr int t[4] = {1716, 1717, 1718, 2274};
            return t[kind];
        }
        if (r <= 4) return kind == 0 ? 1724 : kind == 1 ? 1725 : 1726;
        return 1731;
    }
    case 74: {
        const bool half = pct(50);
        if (kind <= 1) return half ? 919 : 3873;
        return 318;
    }
    case 26: case 112: return pct(50) ? 3873 : base;
    default: return base;
    }
}
