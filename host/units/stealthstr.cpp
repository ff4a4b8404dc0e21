/*
 * Scores a commander's stealth in tenths of a point: it starts from his own unit, adjusts for his
 * order and charges for each living follower in his squads, so that half points survive until the
 * final division.
 */
#include "host/units/stealthstr.h"

#include <algorithm>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"
#include "world/units/unitstrat.h"

int stealthstr(int cnr, int *invisible)
{
    fatalif(cnr >= MAXCOMS, "stealthstr: bad cnr");
    if (invisible) *invisible = 0;
    if (cnr < 0) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    int value = 10 * getstealth(u);
    int invis = unitattr(u, ukey::invisible, 1) > 0 ? 1 : 0;
    const int lnr = unit[u].lnr;
    const int o = com[cnr].hostorder;
    if (o == ho_uprising && getitemfx(cnr, static_cast<ukey>(214), 1) > 0) value -= 250;
    // A quarter of the population, counted in tenths and capped at 50 points: 1200 people add 300,
    // which is 30 points.
    if (o == ho_preach2 && lnr >= 0 && lnr < MAXLAND) value += std::min(land[lnr].population / 4, 500);
    if (o == ho_makeplague) value -= 100;
    for (const int v : unitswalk(lnr)) {
        const unitrec &r = unit[v];
        if (v == u || r.hp <= 0 || r.lnr != lnr || r.owner != unit[u].owner || r.squad < 0) continue;
        if (squad2com(r.squad) != cnr) continue;
        const int s = getstealth(v);
        // A follower costs half a point, one point or a hundred. Stealth 40 with two followers at
        // 20 gives 400 - 20 = 380, so 38; a single follower without stealth gives -600, so -60.
        value -= s >= 50 ? 5 : s >= 1 ? 10 : 1000;
        if (unitattr(v, ukey::invisible, 1) <= 0) invis = 0;
    }
    if (invisible) *invisible = invis;
    dbg2("  stealth str for %s = %d (invis %d)\n", com[cnr].name, value / 10, invis);
    return value / 10;
}
