#include "world/orders/orderrules.h"

#include <array>

#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/provinces/land.h"
#include "world/armies/moveflags.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// Sea provinces a fleet crosses in one month before far-sailing bonuses.
constexpr int sailrange = 2;
constexpr ukey uk_farsail = static_cast<ukey>(649);

} // namespace

// Until the order screen's own checks come, an army may be sent where the
// path finder says it gets this month.
int mapmove(int cnr, int lnr, int)
{
    if (cnr < 0 || cnr >= MAXCOMS || lnr < 1 || lnr >= MAXLAND) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return 0;
    const int from = unit[u].lnr;
    if (from == lnr) return 1;
    int ok = 0;
    findpath(comnation(cnr), from, lnr, armymove(cnr), &ok, nullptr);
    return ok;
}

int boatmove(int cnr, int from, int to)
{
    fatalif(from >= MAXLAND, "boatmove: bad from");
    if (from < 1 || to < 1 || to >= MAXLAND || from == to) return 0;
    if (!iscoastal(from) || !iscoastal(to)) return 0;
    int range = sailrange;
    if (cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0)
        range += static_cast<int>(getitemfx(cnr, uk_farsail, 1));
    // Spread over the sea one province a round from the start's shore.
    static std::array<int8_t, MAXLAND> seen;
    seen.fill(0);
    std::array<int16_t, MAXLAND> front{}, next{};
    int nf = 0;
    const landmaprec &m = landmap[from];
    for (int i = 0; i < MAXNBR && m.nbr[i] >= 1; i++) {
        const int c = m.nbr[i];
        if (c < MAXLAND && issea(c) && !(m.nbrflag[i] & bf_impassable) && !seen[c]) {
            seen[c] = 1;
            front[nf++] = static_cast<int16_t>(c);
        }
    }
    for (int round = 1; round <= range && nf > 0; round++) {
        int nn = 0;
        for (int k = 0; k < nf; k++) {
            const landmaprec &s = landmap[front[k]];
            for (int i = 0; i < MAXNBR && s.nbr[i] >= 1; i++) {
                const int c = s.nbr[i];
                if (c >= MAXLAND || (s.nbrflag[i] & bf_impassable)) continue;
                if (c == to) return 1;
                if (issea(c) && !seen[c]) {
                    seen[c] = 1;
                    next[nn++] = static_cast<int16_t>(c);
                }
            }
        }
        front = next;
        nf = nn;
    }
    return 0;
}
