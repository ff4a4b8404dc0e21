/*
 * Stores an event across the parallel delay arrays, reusing the first slot whose delayevt is -1
 * and raising highestdelayed only when no gap is left.
 */
#include "events/delayed.h"

#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

int adddelayedevent(int evt, int value, int lnr, int delay)
{
    if (evt == -1 || lnr < 1)
        return -1;
    fatalif(lnr >= MAXLAND, "adddelayedevent: bad lnr");
    // Without a gap, slot stays one past the highest used.
    int slot = highestdelayed + 1;
    for (int i = 0; i <= highestdelayed && i < MAXDELAYED; i++)
        if (delayevt[i] == -1) {
            slot = i;
            break;
        }
    if (slot >= MAXDELAYED)
        return -1;
    delayevt[slot] = evt;
    delayval[slot] = value;
    delaylnr[slot] = int16_t(lnr);
    delayturn[slot] = int16_t(turn + delay);
    if (slot > highestdelayed)
        highestdelayed = slot;
    return slot;
}
