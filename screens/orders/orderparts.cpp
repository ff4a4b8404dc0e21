#include "screens/orders/orderparts.h"

#include <cstring>

#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {
constexpr ukey uk_scalewalls = static_cast<ukey>(483);
}

compos comwhere(int cnr)
{
    compos w{};
    if (cnr < 0 || cnr >= MAXCOMS) return w;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].lnr < 0 || unit[u].lnr >= MAXLAND) return w;
    const int n = unit[u].owner, p = unit[u].lnr;
    const int o = land[p].owner, f = land[p].fortowner;
    w.home = n == o && n == f;
    w.hostile = !sameteam(n, o) && f != n;
    w.besieged = o != n && f == n;
    w.facingfort = !sameteam(n, f) && f != o;
    w.friendly = sameteam(n, o) && sameteam(n, f);
    if (w.besieged || w.facingfort)
        w.reach = getitemfx(cnr, uk_scalewalls, 1) > 0 || canflymounted(u, 0);
    else
        w.reach = w.hostile;
    return w;
}

const char *reanimkind(int order)
{
    if (order == ho_reanimate) return "Manikins";
    const char *t = hostordername(order);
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
