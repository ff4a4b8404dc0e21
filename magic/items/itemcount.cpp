/*
 * Counts how many commander slots hold a given item, walking the whole commander table and
 * filtering by the state and owner of each commander's unit.
 */
#include "magic/items/itemcount.h"

#include <cstdlib>

#include "runtime/exit.h"
#include "world/units/unit.h"

int countitemcopies(int inr, int nation, int *lastcom)
{
    if (lastcom)
        *lastcom = -1;
    if (inr < 1)
        return 0;
    int n = 0;
    for (int c = 0; c <= highestcom; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS)
            continue;
        const unitrec &r = unit[u];
        // Gods and heroes waiting to return still hold their items.
        if (r.hp <= 0 && r.lnr != -7)
            continue;
        if (nation >= 0 && r.owner != nation)
            continue;
        // Turned-off items are stored negated and still count here; a commander wearing two copies
        // adds 2.
        for (int s = 0; s < ITEMSLOTS; s++)
            if (std::abs(com[c].itemslot[s]) == inr) {
                n++;
                if (lastcom)
                    *lastcom = c;
            }
    }
    return n;
}

int countitemcopies_any(int inr, int *lastcom)
{
    return countitemcopies(inr, -1, lastcom);
}
