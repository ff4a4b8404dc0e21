/*
 * Lookups the order menus share: comwhere makes sure a commander has a unit in a province before
 * it asks the order rules for his position, and gives an empty position otherwise.
 */
#include "screens/orders/orderparts.h"

#include <cstring>

#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"


compos comwhere(int cnr)
{
    compos w{};
    if (cnr < 0 || cnr >= MAXCOMS) return w;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].lnr < 0 || unit[u].lnr >= MAXLAND) return w;
    return orderposition(cnr, u, unit[u].owner, unit[u].lnr);
}

const char *reanimkind(int order)
{
    if (order == ho_reanimate) return "Manikins";
    const char *t = hostordername(order);
    // The name is cut after its first blank; one without a blank comes back whole.
    const char *blank = std::strchr(t, ' ');
    return blank ? blank + 1 : t;
}

int provishome(int lnr)
{
    if (lnr <= 0) return 0;
    for (int n = 0; n < MAXNATIONS; n++)
        if (kingdom[n].controller > 0 && kingdom[n].capital == lnr) return 1;
    return 0;
}
