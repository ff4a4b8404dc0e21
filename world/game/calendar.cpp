/*
 * Keeps one event and one province number per turn, and looks up an effect of the event recorded
 * for the turn before.
 */
#include "world/game/calendar.h"

#include <cstring>

#include "world/tables/event.h"
#include "runtime/log.h"
#include "world/tables/worldrecs.h"

int32_t gecevt[GECTURNS];
int32_t geclnr[GECTURNS];

void cleargec()
{
    memset(gecevt, 0, sizeof gecevt);
    memset(geclnr, 0, sizeof geclnr);
}

int ggea(int key, int def)
{
    int v = def;
    // Slots count from 0: on turn 1 slot 0 is read, and on turn 0 the default stands.
    const int t = turn - 1;
    if (t >= 0 && t < GECTURNS) {
        const int e = gecevt[t];
        if (e > 0 && e < MAXEVENTS)
            for (int i = 0; i < EVTEFFS && event[e].eff[i][0] != 0; i++)
                if (static_cast<int32_t>(event[e].eff[i][0]) == key) {
                    // The first effect with the key wins; later duplicates are ignored.
                    v = int(event[e].eff[i][1]);
                    break;
                }
    }
    dbg2("ggea: %d %d = %d\n", key, def, v);
    return v;
}
