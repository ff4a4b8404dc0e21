#include "world/orders/reaches.h"

#include <array>

#include "world/tables/attrkeys.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr nkey nk_seareach = static_cast<nkey>(264);  // territory carries over the sea

bool holdsbuilding(int nation, int lnr, int fortflag, int labflag, int attr)
{
    const landrec &l = land[lnr];
    if (l.fortowner == nation) {
        if (fortflag && l.fortnr > 0) return true;
        if (labflag && l.lab > 0) return true;
    }
    return attr > 0 && provattr(lnr, nation, static_cast<ukey>(attr), 0) > 0;
}

}  // namespace

int reachesbuilding(int nation, int lnr, int fortflag, int labflag, int attr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 1 || lnr >= MAXLAND) return 0;
    const bool oversea = nationdefattr(nation, nk_seareach) > 0;
    // A plain breadth-first search; the visited marks live in a static table
    // because a province record is far too large to copy.
    static std::array<uint8_t, MAXLAND> seen;
    static std::array<int16_t, MAXLAND> queue;
    seen.fill(0);
    int head = 0, tail = 0;
    queue[tail++] = int16_t(lnr);
    seen[lnr] = 1;
    while (head < tail) {
        const int p = queue[head++];
        if (holdsbuilding(nation, p, fortflag, labflag, attr)) return 1;
        for (int i = 0; i < MAXNBR; i++) {
            const int n = landmap[p].nbr[i];
            if (n <= 0) break;
            if (n >= MAXLAND || seen[n]) continue;
            seen[n] = 1;
            if (!sameteam(nation, land[n].owner)) continue;
            if ((landmap[n].terrain & tmask(tb_sea)) && !oversea) continue;
            queue[tail++] = int16_t(n);
        }
    }
    return 0;
}

// Every level costs its own number in gold.
int pdcost(int, int level)
{
    return level > 0 ? level : 0;
}

int empowercost(int cnr, int path)
{
    if (cnr < 0 || cnr >= MAXCOMS || path < 0 || path >= NPATHS) return 50;
    const int level = com[cnr].path[path];
    return level > 0 ? 15 * (level + 1) : 50;
}
