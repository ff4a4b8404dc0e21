// The province plane the host-step benchmarks share: provinces 1..n on plane
// 0, each a neighbour of the next and the last of the first, and with
// back links a ring both ways.
#pragma once

#include <cstdint>
#include <cstdio>

#include "world/provinces/land.h"
#include "world/provinces/plane.h"

inline void ringplane(int n, bool backlinks)
{
    highestplane = 0;
    plane[0].first = 1;
    plane[0].last = n;
    highestland = n;
    for (int l = 1; l <= n; l++) {
        landmap[l].nbr[0] = static_cast<int16_t>(l == n ? 1 : l + 1);
        if (backlinks) landmap[l].nbr[1] = static_cast<int16_t>(l == 1 ? n : l - 1);
    }
}

// Every province named "<word> <number>", with 2000 people.
inline void namedvales(int n, const char *word)
{
    for (int l = 1; l <= n; l++) {
        std::snprintf(land[l].name, sizeof land[l].name, "%s %d", word, l);
        land[l].population = 2000;
    }
}
