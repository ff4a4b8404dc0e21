/*
 * Keeps each nation's research queue as a packed array whose first negative entry marks the end.
 */
#include "world/nations/resqueue.h"

#include "world/nations/kingdom.h"

void addresearch(int nation, int entry)
{
    if (nation < 0 || nation >= MAXNATIONS || entry < 0) return;
    int16_t *q = spellstuff[nation].resqueue;
    for (int i = 0; i < RESQUEUE; i++) {
        if (q[i] >= 0) continue;
        q[i] = static_cast<int16_t>(entry);
        // Slots behind the old end may hold anything, so the end is written anew.
        if (i + 1 < RESQUEUE) q[i + 1] = -1;
        return;
    }
}

int researchqueuepos(int nation, int snr)
{
    if (nation < 0 || nation >= MAXNATIONS || snr <= 0) return -1;
    const int16_t *q = spellstuff[nation].resqueue;
    for (int i = 0; i < RESQUEUE && q[i] >= 0; i++)
        if (q[i] == snr) return i;
    return -1;
}

void removeresearch(int nation, int pos)
{
    if (nation < 0 || nation >= MAXNATIONS || pos < 0 || pos >= RESQUEUE) return;
    int16_t *q = spellstuff[nation].resqueue;
    if (q[0] < 0) return;
    // Removing position 1 from 3, 12, 5, -1 leaves 3, 5, -1, as the end mark moves up too.
    for (int i = pos; i + 1 < RESQUEUE; i++) q[i] = q[i + 1];
    q[RESQUEUE - 1] = -1;
}
