/*
 * Works out two numbers for pretender designs: a scale's default from the nation's and chassis's
 * shifts, and a rising price whose steps stop growing at a cap.
 */
#include "world/nations/designvals.h"

#include <cstdlib>

#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

int defscale(int nation, int mnr, int s)
{
    if (s < 0 || s >= 6) return 0;
    const int n = (nation >= 1 && nation < MAXNATIONS) ? nationdefattr(nation, static_cast<nkey>(640 + s)) : 0;
    if (mnr < 1 || mnr >= monstercap) return -n;
    const int c = monattr(mnr, static_cast<ukey>(1005 + s));
    // Opposite shifts offset each other: n 2 and c -1 give -1. Like signs do not add up: 2 and 1
    // give -2.
    if ((n > 0 && c < 0) || (n < 0 && c > 0)) return -n - c;
    return std::abs(c) > std::abs(n) ? -c : -n;
}

int trianglesum(int count, int cap)
{
    const int steps = std::abs(count);
    int sum = 0;
    // Count 5 with cap 3 gives 1 + 2 + 3 + 3 + 3 = 12.
    for (int k = 1; k <= steps; k++) sum += k < cap ? k : cap;
    return count < 0 ? -sum : sum;
}
