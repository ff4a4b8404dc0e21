#include "world/provinces/sitesearch.h"

#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/game/gameconst.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr nkey nk_halfdeathpop = static_cast<nkey>(360);

}  // namespace

int cansearch(int cnr, int lnr)
{
    if (cnr < 0 || lnr < 1 || lnr >= MAXLAND) return 0;
    fatalif(cnr >= MAXCOMS, "cansearch: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int n = unit[u].owner;
    if (n < 0 || n >= LANDNATIONS) return 0;
    for (int p = 0; p < 10; p++) {
        int lvl = gm(cnr, p);
        if (lvl > 4) lvl = 4;
        if (lvl > land[lnr].searched[n][p]) return 1;
    }
    return 0;
}

int growthrate(int nation, int lnr, int type, int value)
{
    if (type == 3) {
        int g = -(value * deathdeath);
        if (nation >= 0 && nation < MAXNATIONS && nationdefattr(nation, nk_halfdeathpop) > 0) g /= 2;
        return g;
    }
    if (type == 2) {
        int d = value;
        if (nation >= 0 && nation < MAXNATIONS) d -= idealcold(nation, lnr);
        if (d < 0) d = -d;
        if (d == 4) return -40;
        if (d == 5) return -100;
    }
    return 0;
}
