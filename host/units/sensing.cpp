/*
 * Values a nation's army by its upkeep and hands newly marked commanders their first order, in
 * plain walks over the shared unit and commander tables.
 */
#include "host/units/sensing.h"

#include <cstdio>

#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"
#include "world/units/unitstrat.h"

namespace {

constexpr uint64_t NEWCOMMANDER = uint64_t{1} << 35;  // flag word B: recruited this turn

// A commander slot may point at no unit; the -1 lets the caller skip it before indexing unit[].
int comunit(int c)
{
    const int u = com[c].unr;
    return u >= 0 && u < MAXUNITS ? u : -1;
}

}  // namespace

int nationarmystr(int nation)
{
    long long gold = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.owner == nation && r.lnr >= 0) gold += getupkeep(u);
    }
    // The division truncates: a total upkeep of 44 gives 2.
    return static_cast<int>(gold / 15);
}

void autoorder(int nation)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = comunit(c);
        if (u < 0 || unit[u].owner != nation || !(unit[u].flags2 & NEWCOMMANDER)) continue;
        // The mark goes before the settings are tested, so it is used up even with automatic
        // orders off.
        unit[u].flags2 &= ~NEWCOMMANDER;
        const int lnr = unit[u].lnr;
        if (settings.autoorder && lnr >= 0 && lnr < MAXLAND && land[lnr].fortowner == nation && land[lnr].lab > 0 &&
            comresearch(c, 0) > 0)
            com[c].hostorder = ho_research;
    }
}
