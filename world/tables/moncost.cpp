/*
 * Works out what a monster type costs in gold, resources, recruitment and holy points, and the
 * design points of a pretender chassis. Gold starts in gmc, which takes the row's fixed gcost or
 * builds a price from talents, then applies province rebates. gmcavg blends two gmc results for a
 * commander; gmcround and gmcfull round that, the latter after adding co-riders and mount. The
 * code reads the world tables without writing to them, so they must be filled first.
 */
#include "world/tables/moncost.h"

#include <array>

#include "world/magic/enchquery.h"
#include "world/units/monpath.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "world/tables/chassis.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/units/monage.h"
#include "world/units/monshape.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/weapon.h"
#include "world/tables/armor.h"

namespace {

// Keys without a name of their own in the key table.
constexpr ukey k_rebate25p = static_cast<ukey>(677);
constexpr ukey k_rebate50p = static_cast<ukey>(678);
constexpr nkey k_cheapgod20 = static_cast<nkey>(314);
constexpr nkey k_cheapgod40 = static_cast<nkey>(315);

// Automatic price of magic and priestly power, by half path levels.
constexpr std::array<int, 12> bestpathprice = {0, 15, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300};
constexpr std::array<int, 12> otherpathprice = {0, 10, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200};
// Also indexed by half levels, so whole levels fall on even entries: level 2 costs 40, level 3
// costs 100.
constexpr std::array<int, 10> priestprice = {0, 10, 20, 30, 40, 60, 100, 100, 140, 160};

constexpr uint64_t terr_highlands = 1ull << 4;
constexpr uint64_t terr_mountains = 1ull << 23;

// A type without a leader flag starts from 30. A good leader with inspirational 1 gives 60 + 10 =
// 70, or 105 if he can also sail.
int leaderpart(int mnr)
{
    const uint32_t f2 = monster[mnr].flags2;
    if (f2 & m2_noleader) return 10;
    int t = 30;
    if (f2 & m2_poorleader) t = 15;
    else if (f2 & m2_goodleader) t = 60;
    else if (f2 & m2_expertleader) t = 100;
    else if (f2 & m2_superiorleader) t = 150;
    int ldr = t + 10 * imax(monattr(mnr, ukey::inspirational), -2);
    // A leader who can take his men to sea is worth half as much again.
    if (monattr(mnr, ukey::sailspace) > 0) ldr += ldr / 2;
    return ldr;
}

// Half path levels of the type; random picks go to the lowest (pickhigh 0)
// or the highest (1) candidate, and are skipped when pickhigh is -1.
void pathcounters(int mnr, int pickhigh, std::array<int, NPATHS> &p)
{
    p.fill(0);
    for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0; i++) {
        const monpathrow &r = monpathlist[i];
        // Levels count double, and several rows for one path add up.
        if (r.mnr == mnr && r.code >= 0 && r.code <= 9) p[r.code] += 2 * r.level;
    }
    if (pickhigh < 0) return;
    for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0; i++) {
        const monpathrow &r = monpathlist[i];
        if (r.mnr != mnr) continue;
        uint32_t mask;
        int d;
        if (r.code == 51) { mask = 0xFu << 7; d = 100 * r.level; }
        else if (r.code == 52) { mask = (1u << 11) | (1u << 12) | (1u << 13) | (1u << 15); d = 100 * r.level; }
        else if (r.code == 53) { mask = (0x7Fu << 7) | (1u << 15); d = 100 * r.level; }
        else if (r.code >= pathcode_mask) { mask = uint32_t(r.code); d = r.level; }
        else continue;
        if (d < 25) continue;
        int pick = -1;
        for (int k = 0; k < NPATHS; k++) {
            if (!(mask & (1u << (7 + k)))) continue;
            // Strict comparison leaves a tie with the lower path number. Earlier picks are already
            // in p, so row order matters: two picks over equal paths spread out when pickhigh is 0
            // and pile up when it is 1.
            if (pick < 0 || (pickhigh ? p[k] > p[pick] : p[k] < p[pick])) pick = k;
        }
        // Rounds to the nearest half level: 25 to 74 add 1, and 100 adds 2.
        if (pick >= 0) p[pick] += (d + 25) / 50;
    }
}

// Asks findench twice, with -1 and then with lnr as its second argument; either hit counts.
// Numbers of 0 or less are refused before the lookup.
int enchinforce(int e, int lnr)
{
    if (e <= 0) return 0;
    return findench(e, -1, -1) >= 0 || findench(e, lnr, -1) >= 0;
}

}  // namespace

int gmc(int mnr, int commander, int mode, int lnr)
{
    if (mnr < 0) return 0;
    // A shape changer costs what its lowest form reached this way costs.
    for (;;) {
        if (mnr >= monstercap) {
            fatal("gmc: %d", mnr);
            return 0;
        }
        // Only a smaller number is followed, so mnr falls on each pass and the loop ends even when
        // two forms point at each other.
        const int c = monattr(mnr, ukey::shapechange);
        if (c >= 1 && c < mnr) mnr = c;
        else break;
    }
    const monrec &m = monster[mnr];
    const int g = m.gcost;
    int price = 0;
    int base = g;
    int ldr = 0, magic = 0, priest = 0, spy = 0;
    // Below 5000 gcost is the price itself. From 5000 up it encodes a base for the built price:
    // 10020 means base 20, 9990 means base -10. Modes from 10 up ignore gcost and build from 10.
    if (g < 5000 && mode < 10) {
        price = g;
    } else {
        base = mode < 10 ? g - 10000 : 10;
        price = base;
        std::array<int, NPATHS> p{};
        if (commander) {
            ldr = leaderpart(mnr);
            const int pick = (mode == 0 || mode == 10) ? 0 : (mode == 1 || mode == 11) ? 1 : -1;
            pathcounters(mnr, pick, p);
            int w = 0;
            // Path 9 stays out of this search because it is priced as priestly power below.
            for (int k = 1; k < 9; k++)
                if (p[k] > p[w]) w = k;
            if (p[w] >= 1) {
                // Half levels 4 and 2 give 90 for the best path and 20 for the other, 110 in all.
                magic = bestpathprice[iclamp(p[w], 0, 11)];
                for (int k = 0; k < 9; k++)
                    if (k != w) magic += otherpathprice[iclamp(p[k], 0, 11)];
                const int f = monattr(mnr, ukey::forgebonus);
                if (f > 0) magic += magic * f / 100;
                // Added after the forge percentage so that it is not scaled by it; a research
                // penalty takes off 5 at most.
                if (magic > 0) magic += 5 * imax(monattr(mnr, ukey::researchbonus), -1);
            }
            if (p[9] >= 1) priest = priestprice[imin(p[9], 9)];
            if (monattr(mnr, ukey::assassin) > 0) spy += 40;
            if (monattr(mnr, ukey::spy) > 0) spy += 40;
            if (monattr(mnr, ukey::seduce) > 0) spy += 60;
            // The strongest talent is paid in full, the others at half; ties
            // go to the first of priest, magic, spy, leadership.
            const int parts[4] = {priest, magic, spy, ldr};
            int best = 0;
            for (int i = 1; i < 4; i++)
                if (parts[i] > parts[best]) best = i;
            // With priest 20, magic 110, spy 0 and leadership 30 this adds 10 + 110 + 0 + 15 =
            // 135.
            for (int i = 0; i < 4; i++) price += i == best ? parts[i] : parts[i] / 2;
            const int a = monattr(mnr, ukey::autohealer);
            if (a > 0) price += imin(10 * a + 20, 60);
            const int b = monattr(mnr, ukey::autodishealer);
            if (b > 0) price += imin(5 * b + 15, 30);
        }
        if ((m.flags & mf_stealthy) && commander) price += 5;
        if (m.flags & mf_mounted) price += 10;
        // The factors apply in turn to the whole price, base included, and each step drops the
        // fraction. A priest commander at 145 goes to 188, with slow recruitment to 169, and then
        // to 236.
        if ((m.flags & mf_holy) || (commander && p[9] > 0)) price = price * 130 / 100;
        if ((m.flags & mf_slowrec) || (m.rpcost >= 4 && m.rpcost <= 6)) price = price * 90 / 100;
        if (commander) price = price * 140 / 100;
    }
    if (lnr >= 0 && lnr < MAXLAND) {
        if (landmap[lnr].terrain & (terr_highlands | terr_mountains)) price -= monattr(mnr, ukey::cost676);
        // Only the turmoil and death sides of the scales count; the opposite sides add no
        // surcharge.
        price -= monattr(mnr, ukey::chaosrec) * imax(0, getscale(lnr, sc_turmoil)) +
                 monattr(mnr, ukey::deathrec) * imax(0, getscale(lnr, sc_death));
        constexpr struct { ukey key; int off; } flat[] = {
            {ukey::enchrebate10, 10}, {ukey::enchrebate20, 20}, {ukey::cost1002, 50},
            {ukey::enchrebate75, 75}, {ukey::enchrebate100, 100}};
        for (auto r : flat)
            if (enchinforce(monattr(mnr, r.key), lnr)) price -= r.off;
        // The percentage rebates work on what the flat ones leave, one after the other: with both,
        // 100 falls to 75 and then to 38, not to 25.
        if (enchinforce(monattr(mnr, k_rebate25p), lnr)) price -= price / 4;
        if (enchinforce(monattr(mnr, k_rebate50p), lnr)) price -= price / 2;
    }
    dbg2("autocost for %s: base%d  ldr%d magic%d priest%d spy%d = %d\n", m.name, base, ldr, magic,
         priest, spy, price);
    // Rebates can push the price below zero, which ends here as 0.
    return price < 1 ? 0 : price;
}

int gmcavg(int mnr, int commander, int lnr)
{
    const int p0 = gmc(mnr, commander, 0, lnr);
    if (!commander) return p0;
    // One part lowest to three parts highest: 100 and 140 give 520 / 4 = 130.
    return (p0 + 3 * gmc(mnr, commander, 1, lnr)) / 4;
}

// A troop price of 28 stays 28, but a commander's becomes 25; 34 becomes 30 for both.
static int roundprice(int p, int commander)
{
    return (commander || p > 30) ? p / 5 * 5 : p;
}

int gmcround(int mnr, int commander, int lnr)
{
    return roundprice(gmcavg(mnr, commander, lnr), commander);
}

int gmcfull(int mnr, int commander, int lnr)
{
    int p = gmcavg(mnr, commander, lnr);
    if (mnr < 0 || mnr >= monstercap) return p;
    const int n = monattr(mnr, ukey::nofriders);
    // The count includes the main rider, so only n - 1 more are paid for. Co-riders and mount are
    // priced as troops, and a co-rider number below 1 means the same type again.
    if (n > 1) {
        const int co = monattr(mnr, ukey::coridermnr);
        p += (n - 1) * gmc(co < 1 ? mnr : co, 0, 0, lnr);
    }
    const int mount = monattr(mnr, ukey::mountmnr);
    if (mount >= 1) p += gmc(mount, 0, 0, lnr) + monattr(mnr, ukey::cost1021);
    // Rounding comes last, so the parts go into the sum unrounded.
    return roundprice(p, commander);
}

int monrescost(int mnr)
{
    if (mnr < 0) return 0;
    fatalif(mnr >= monstercap, "monrescost: bad mnr");
    if (mnr >= monstercap) return 0;
    const monrec &m = monster[mnr];
    int e = 0;
    // The list ends at the first entry below 1, while a number past the weapon table is skipped
    // without ending the sum.
    for (int i = 0; i < monweaponcap && m.weapon[i] >= 1; i++)
        if (m.weapon[i] < weaponcap) e += weapon[m.weapon[i]].rcost;
    for (int i = 0; i < modmonarmors && m.armor[i] >= 1; i++)
        if (m.armor[i] < armorcap) e += armor[m.armor[i]].rcost;
    const int rs = monattr(mnr, ukey::ressize);
    const int s = rs >= 1 ? rs : m.size;
    // Gear counts at face value for size 3. At size 2, gear worth 10 gives 20 / 3 = 6 before the
    // type's own cost is added.
    return imax(s * e / 3 + m.rcost, 0);
}

int monrescostfull(int mnr)
{
    if (mnr < 0) return 0;
    int c = monrescost(mnr);
    const int mount = monattr(mnr, ukey::mountmnr);
    if (mount >= 1) c += monrescost(mount);
    const int n = monattr(mnr, ukey::nofriders);
    if (n >= 2) {
        const int co = monattr(mnr, ukey::coridermnr);
        c += (n - 1) * monrescost(co == 0 ? mnr : co);
    }
    return c;
}

// The automatic recruitment-point rule of units: the thousands digit names
// a reference price and the rest is an offset.
static int autorecpoints(int mnr, int r)
{
    const monrec &m = monster[mnr];
    // Adding 500 lets the offset be negative: 10003 is reference 10 with offset 3, and 9998 is
    // reference 10 with offset -2. The floor of 1 keeps the division below from dividing by zero.
    const int x = imax((r + 500) / 1000, 1);
    int g = m.gcost;
    if (g > 5000) g -= 10000;
    // Percentage above the reference, at most 100; a cheaper type gets a negative value that
    // lowers the result. Gold 15 against 10 gives 50, which adds 10 points.
    int over = imin((g - x) * 100 / x, 100);
    if (monattr(mnr, ukey::standard) > 0 && over >= 50) over = 50;
    int v = (r + 500) % 1000 + isqrt(4 * startage(mnr, 2)) + over * 20 / 100 - 499;
    if (monattr(mnr, ukey::undisciplined) > 0) v /= 2;
    else if (monattr(mnr, ukey::slave) > 0) v -= v / 4;
    // The mount's 15 comes after the discounts and so is not reduced, but slow recruitment doubles
    // it too.
    if (m.flags & mf_mounted) v += 15;
    if (m.flags & mf_slowrec) v *= 2;
    return v < 3 ? 2 : v;
}

int monrpcost(int mnr, int commander)
{
    if (mnr < 0) return 0;
    fatalif(mnr >= monstercap, "monrpcost: bad mnr");
    if (mnr >= monstercap) return 0;
    const monrec &m = monster[mnr];
    const int r = m.rpcost;
    // For a commander only 0 to 6 is taken as a stored cost; other values are replaced by a rule
    // on paths and leadership.
    if (commander && (r > 6 || r < 0)) {
        const int total = monpath(mnr, 55);
        int k = (total < 1 || (total == 1 && monpath(mnr, 9) == 1)) ? 1 : 2;
        if (m.flags & mf_slowrec) k *= 2;
        // Raises a 1 to 2 for top leaders, while a doubled cost of 4 passes through.
        if (k < 3 && (m.flags2 & (m2_expertleader | m2_superiorleader))) return 2;
        return k;
    }
    if (r >= 0 && r <= 499) return r;
    return autorecpoints(mnr, r);
}

int monrpcostfull(int mnr, int commander)
{
    int c = monrpcost(mnr, commander);
    // A commander's mount adds no recruitment points.
    if (mnr < 0 || commander) return c;
    const int mount = monattr(mnr, ukey::mountmnr);
    if (mount > 0) c += monrpcost(mount, 0);
    return c;
}

int mrs(int mnr)
{
    fatalif(mnr >= monstercap, "mrs: bad m");
    if (mnr < 0 || mnr >= monstercap) return 0;
    const int rs = monattr(mnr, ukey::ressize);
    // Unlike in monrescost, a negative ressize also replaces the size, and then ends as 1.
    const int v = rs != 0 ? rs : monster[mnr].size;
    return v > 0 ? imin(v, 10) : 1;
}

int monholycost(int mnr)
{
    if (mnr < 1 || mnr >= monstercap) return 0;
    const int h = monattr(mnr, ukey::holycost);
    // A holy type costs at least 1 even with no holycost set; a type that is not holy still pays a
    // positive holycost.
    if ((monster[mnr].flags & mf_holy) && h < 2) return 1;
    return imax(h, 0);
}

int godchassiscost(int nation, int mnr, int kind)
{
    const int c = basemonster(mnr);
    if (c < 0 || c >= monstercap) return 0;
    const int mc = monster[c].gcost;
    int d;
    // From 5001 up, pac supplies the points and gcost minus 10000 is added, so 10020 adds 20.
    if (mc >= 5001) d = pac(c, kind, nullptr) + mc - 10000;
    else if (kind == 2) d = mc - 40 * (imax(monattr(c, ukey::startdom), 1) - 1);
    else d = mc;
    dbg2("godchassiscost mnr %d, type %d, mc %d, cost %d\n", mnr, kind, mc, d);
    if (nation >= 0 && nation < MAXNATIONS) {
        // The two rebates are independent, so a chassis matching both gets 60 off before the
        // clamp.
        if (nationdefhasattr(nation, k_cheapgod20, c)) d -= 20;
        if (nationdefhasattr(nation, k_cheapgod40, c)) d -= 40;
    }
    return iclamp(d, 0, 1000);
}
