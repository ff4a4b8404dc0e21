#include "media/sprlabels.h"

#include "media/sprite/sprstore.h"
#include "runtime/log.h"
#include "world/game/settings.h"

void unitsprlabels()
{
    if (sprlabels.done) return;
    // Without a window there are no pictures; the data keeps its labelled
    // values for a later run with graphics.
    if (settings.textonly) return;
    sprlabels.first.fill(0);
    for (int j = 0; j < maxsprlabels; j++) {
        int nr = sprlabel(unitsprfile, j);
        if (nr < 0) break;
        sprlabels.first[j] = nr;
        dbg2("Unit sprite label %d = %d\n", j, nr);
    }
    convertmonsprs();
    sprlabels.done = 1;
}
