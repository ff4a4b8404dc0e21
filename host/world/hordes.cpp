// Things from beyond the world: the creatures of the void.
#include "host/world/hordes.h"

#include "runtime/rng.h"

int voidcreature(int roll, int *count)
{
    struct row {
        int mnr, die;  // die 0: one of them
    };
    // Rolls 5 or less .. 20, in order.
    static constexpr row table[16] = {{756, 6}, {757, 4}, {758, 3}, {753, 3}, {752, 5}, {966, 4},
                                      {755, 4}, {750, 3}, {759, 2}, {754, 4}, {751, 0}, {762, 0},
                                      {754, 0}, {754, 0}, {754, 0}, {762, 0}};
    row r{754, 2};
    if (roll <= 20) r = table[roll <= 5 ? 0 : roll - 5];
    const int n = r.die > 0 ? dn(r.die) : 1;
    if (count) *count = n;
    return r.mnr;
}
