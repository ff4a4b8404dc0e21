#include "battle/mounts.h"

#include "world/units/unit.h"

// Mounts and companions are made by the unit creators of the battle set-up;
// until they exist a placed unit simply gets none.
int createmounts(int unr, int flag)
{
    (void)flag;
    if (unr < 0 || unr >= MAXUNITS)
        return -1;
    return -1;
}

void killcomunit(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS)
        return;
    // The group's members go with their rider.
    for (int i = 0; i < MOUNTSLOTS && unit[u].master == -2; i++) {
        int m = unit[u].mount[i];
        if (m < 0)
            break;
        if (m < MAXUNITS)
            unit[m].hp = 0;
    }
    unit[u].hp = 0;
    unit[u].cnr = -1;
    com[cnr].unr = -1;
}
