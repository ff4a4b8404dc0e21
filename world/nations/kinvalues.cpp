/*
 * Adds up totals for a nation from the unit, land and research tables, which are read afresh
 * instead of being cached. The unit totals share eachunit, which decides what counts as a living
 * unit on the map, while the land totals start at province 1, so province 0 is left out. The flag,
 * income and research-spent functions refuse a nation number outside 0..499.
 */
#include "world/nations/kinvalues.h"

#include <algorithm>

#include "world/host/hostquery.h"
#include "world/nations/rescost.h"
#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int topschool = 6;  // schools 0..6 are researched; 7 is divine

// The nation's living units on the map.
template <class F>
void eachunit(int nation, F f)
{
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const unitrec &u = unit[i];
        if (u.owner == nation && u.hp > 0 && u.lnr >= 0) f(i, u);
    }
}

} // namespace

uint64_t getkinben(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "getkinben: bad player");
    uint64_t r = 0;
    eachunit(nation, [&](int, const unitrec &u) { r |= u.flags; });
    return r;
}

int kinflagcount(int nation, uint64_t mask)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "getkinben: bad player");
    int n = 0;
    eachunit(nation, [&](int, const unitrec &u) {
        // The whole mask must be present: with mask 6, flags of 7 count and flags of 2 do not. A
        // mask of 0 counts every living unit on the map.
        if ((u.flags & mask) == mask) n++;
    });
    return n;
}

int getkinc(int nation, int *provinces, int *units)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "getkinc: bad player");
    const int top = std::min(highestland, MAXLAND - 1);
    int p = 0;
    // Every province's gold is raised by the world's income bonus, summed
    // over every unit: once for the whole sum, which changes no unit.
    const worldincomehold once;
    for (int l = 1; l <= top; l++)
        if (landcontrolled(nation, l)) p += gi(l, nation);
    int un = 0;
    // Units standing in the battle scratch province earn nothing.
    eachunit(nation, [&](int i, const unitrec &u) {
        if (u.lnr > 0) un += static_cast<int>(unitattr(i, ukey::gold, 1));
    });
    // This part goes into the returned total but into neither out value, so provinces plus units
    // can differ from the result.
    int d = nationdefattr(nation, nkey::directgold);
    for (int l = 1; l <= top; l++)
        if (land[l].fortowner == nation) d += gf2(l, nkey::directgold, 1, 0, 0, 0);
    if (provinces) *provinces = p;
    if (units) *units = un;
    return p + un + d;
}

int getkinc0(int nation)
{
    return getkinc(nation, nullptr, nullptr);
}

int grs(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "grs: bad p");
    const spellstuffrec &s = spellstuff[nation];
    int t = 0;
    for (int school = 0; school <= topschool; school++) {
        // Points in hand are added to the cost of the levels reached: level 2 with 30 points gives
        // 30 + researchcost(1) + researchcost(2).
        t += s.respoints[school];
        const int lvl = std::min<int>(s.reslevel[school], 9);
        for (int j = 1; j <= lvl; j++) t += researchcost(j);
    }
    return t;
}

int fullresearch()
{
    int t = 0;
    for (int j = 1; j <= 9; j++) t += researchcost(j);
    // The factor 7 stands for schools 0..topschool and must change along with it.
    return 7 * t;
}

int domsum(int nation)
{
    const int top = std::min(highestland, MAXLAND - 1);
    int t = 0;
    // A counted province adds a flat 10 besides its strength: domstr 3 adds 13.
    for (int l = 1; l <= top; l++)
        if (fd(nation, l) > 0) t += land[l].domstr + 10;
    return t;
}

int fortheldcount(int nation)
{
    const int top = std::min(highestland, MAXLAND - 1);
    int n = 0;
    for (int l = 1; l <= top; l++)
        if (land[l].fortowner == nation) n++;
    return n;
}
