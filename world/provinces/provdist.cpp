/*
 * Searches breadth first, ring by ring along the neighbour lists, so the ring in which the target
 * first turns up is the shortest distance.
 */
#include "world/provinces/provdist.h"

#include <array>

#include "world/provinces/land.h"

namespace {
constexpr int maxdepth = 6;
constexpr int far = 999;
}  // namespace

int provdist6(int from, int to)
{
    if (from < 1 || to < 1 || from >= MAXLAND || to >= MAXLAND) return far;
    if (from == to) return 0;
    static std::array<int8_t, MAXLAND> seen;
    static std::array<int16_t, MAXLAND> ring, next;
    // The static work arrays still hold the last search, so its marks must go first.
    seen.fill(0);
    int nring = 1;
    ring[0] = int16_t(from);
    seen[from] = 1;
    for (int d = 1; d <= maxdepth && nring > 0; d++) {
        int nnext = 0;
        for (int i = 0; i < nring; i++) {
            const landmaprec &m = landmap[ring[i]];
            for (int k = 0; k < MAXNBR && m.nbr[k] > 0; k++) {
                const int n = m.nbr[k];
                if (n >= MAXLAND || seen[n]) continue;
                if (n == to) return d;
                // Marked when queued, not when expanded, so no province enters a ring twice.
                seen[n] = 1;
                next[nnext++] = int16_t(n);
            }
        }
        ring = next;
        nring = nnext;
    }
    return far;
}
