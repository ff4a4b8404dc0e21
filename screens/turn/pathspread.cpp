/*
 * Fills provinput with the travel distance and a reachable mark for each province, seen from one
 * starting province. A distance spread comes first, then a path search or sailing test decides
 * each mark. rebuildpathspread skips this work while its remembered province and commander still
 * match.
 */
#include "screens/turn/pathspread.h"

#include <algorithm>

#include "runtime/log.h"
#include "screens/turn/turnstate.h"
#include "screens/worldmap/provdraw.h"
#include "world/armies/armyval.h"
#include "world/armies/moveflags.h"
#include "world/orders/infolevel.h"
#include "world/provinces/pathfind.h"
#include "world/units/unit.h"

namespace {
constexpr int32_t nobodymoves = 0x20E;  // 14 movement points over land
}

void makepathspread(int nation, int lnr, int cnr)
{
    clearmapmovecache();
    if (cnr >= 0 && cnr < MAXCOMS)
        dbg("spreadpath for %s\n", com[cnr].name);
    else
        dbg("spreadpath for no one\n");
    const bool someone = cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0;
    const int32_t flags = someone ? armymove(cnr) : nobodymoves;
    spreadpath(nation, lnr, flags, 10);
    provinput.reachable.fill(0);
    const bool sails = someone && (sailcapacity(cnr) || cansail(cnr));
    const int top = std::min(highestland, MAXLAND - 1);
    for (int p = 1; p <= top; p++) {
        // Written before the knowledge test, so provinces the nation does not know get a distance
        // but no mark.
        provinput.travelturns[p] = spreaddist[p];
        if (!(infolevel(p, nation) & il_known)) continue;
        // The cheap distance test comes first, so the path search runs only for provinces below
        // 500 and never for the start itself.
        const bool walk = spreaddist[p] < 500 && p != lnr && comfindpath(someone ? cnr : -1, lnr, p, flags) > 0;
        if (walk || (sails && maysail(cnr, p))) provinput.reachable[p] = 1;
    }
}

void rebuildpathspread()
{
    const int first = firstsel();
    if (!tscreen.spreadasked && tscreen.spreadlnr == tscreen.lnr && tscreen.spreadcom == first) return;
    tscreen.spreadasked = 0;
    makepathspread(tscreen.nation, tscreen.lnr, first);
    tscreen.spreadlnr = tscreen.lnr;
    tscreen.spreadcom = first;
}
