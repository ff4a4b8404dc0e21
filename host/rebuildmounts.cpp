#include "host/rebuildmounts.h"

#include "world/units/unit.h"

void rebuildmounts()
{
    for (int u = 0; u <= highestunit; u++)
        unit[u].mount[0] = -1;
    for (int u = 0; u <= highestunit; u++) {
        int m = unit[u].master;
        // A master outside the table is the unit checks' business, not the
        // loader's; such a link is left out of every list.
        if (m < 0 || m > highestunit || m >= MAXUNITS)
            continue;
        int32_t *list = unit[m].mount;
        for (int i = 0; i < MOUNTSLOTS; i++) {
            if (list[i] >= 0)
                continue;
            list[i] = u;
            if (i + 1 < MOUNTSLOTS)
                list[i + 1] = -1;
            break;
        }
    }
}
