#include "host/nations/warlevel.h"

#include <algorithm>
#include <cstdint>

#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/tables/worldrecs.h"

// Waiting for the nations' month: the level itself is raised here; spreading
// the war to disciples and allies (spread mode 1) comes with the diplomacy
// of the nations' month.
int increasewarlevel(int a, int b, int step, int minimum, int spread)
{
    if (a < 0 || b < 0 || a >= MAXNATIONS || b >= MAXNATIONS) return 0;
    if (spread == 2) {
        b = teammember(b, 0);
        if (b < 0) return 0;
    }
    if (sameteam(a, b)) return 0;
    const int cur = static_cast<int8_t>(warmatrix[a][b]);
    if (cur < 0) return 0;
    const int lvl = std::min(100, std::max(minimum, cur + step));
    warmatrix[a][b] = static_cast<uint8_t>(lvl);
    dbg("increasewarlevel %s-%s -> %d (min %d)\n", nationname(a, 0), nationname(b, 0), lvl, minimum);
    if (spread == 2) {
        for (int n = 5; n < MAXNATIONS; n++) {
            if (n == b || teammember(n, 0) != b) continue;
            if (static_cast<int8_t>(warmatrix[a][n]) < 0) continue;
            warmatrix[a][n] = static_cast<uint8_t>(lvl);
        }
    }
    return lvl;
}
