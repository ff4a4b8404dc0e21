/*
 * Finds one province by up to four passes over the plane's range, each trying a weaker tie than
 * the last, so a fort late in the range beats owned land early in it.
 */
#include "world/provinces/planestart.h"

#include <algorithm>

#include "world/nations/kingdom.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/units/unitcount.h"

int planestartprov(int n, int p)
{
    if (n < 0 || n >= MAXNATIONS || p < 0 || p > highestplane || p >= MAXPLANES) return -1;
    const int first = std::max(plane[p].first, 1), last = std::min(plane[p].last, MAXLAND - 1);
    for (int i = first; i <= last; i++)
        if (land[i].fortowner == n) return i;
    for (int i = first; i <= last; i++)
        if (land[i].owner == n) return i;
    for (int i = first; i <= last; i++)
        if ((infolevel(i, n) & il_known) && countcomsin(i, n) > 0) return i;
    for (int i = first; i <= last; i++)
        if (infolevel(i, n) & il_known) return i;
    // An empty plane, with last below first, skips all the passes and lands here.
    return plane[p].first;
}
