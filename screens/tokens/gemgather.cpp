/*
 * Moves gems of one path from companions to one commander in 40 rounds. In round load, companions
 * holding at most that many may give, so small holdings are emptied before large ones, and among
 * equals the lower commander number goes first. What one gems field loses the other gains, so the
 * total stays the same.
 */
#include "screens/tokens/gemgather.h"

#include <algorithm>

#include "runtime/log.h"
#include "world/armies/armyval.h"
#include "world/units/unit.h"

namespace {

constexpr int maxcarried = 40;    // gems of every path a commander may carry
constexpr int gempaths = 9;       // the eight gem kinds and blood slaves
constexpr int mercenaryhome = -2; // a hired unit's home field

int carried(int cnr)
{
    int sum = 0;
    for (int p = 0; p < gempaths; p++) sum += com[cnr].gems[p];
    return sum;
}

}  // namespace

int gathergems(int cnr, int path)
{
    if (cnr < 0 || cnr >= MAXCOMS || path < 0 || path >= gempaths) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int n = comnation(cnr), lnr = unit[u].lnr;
    int moved = 0;
    for (int load = 1; load <= maxcarried; load++) {
        for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
            if (k == cnr) continue;
            const int v = com[k].unr;
            if (v < 0 || v >= MAXUNITS || unit[v].owner != n || unit[v].lnr != lnr) continue;
            if (unit[v].homelnr == mercenaryhome || com[k].gems[path] > load) continue;
            // Room is worked out afresh for each giver. With companions holding 3, 10 and 35 and
            // an empty receiver, 3, 10 and 27 move and 8 stay behind.
            const int give = std::min<int>(com[k].gems[path], maxcarried - carried(cnr));
            if (give <= 0) continue;
            com[k].gems[path] = static_cast<uint8_t>(com[k].gems[path] - give);
            com[cnr].gems[path] = static_cast<uint8_t>(com[cnr].gems[path] + give);
            moved += give;
        }
    }
    if (moved > 0) dbg("gathergems %s path %d: %d\n", com[cnr].name, path, moved);
    return moved;
}
