#include "media/sprlabels.h"

#include "media/sprite/sprfile.h"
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
    // The labels are read from the file itself: no sprite texture is needed
    // for them.
    ctrsf(unitsprfile);
    const uint8_t *f = sprfiledata(unitsprfile);
    for (int j = 0; j < maxsprlabels && f; j++) {
        int nr = STBN(f, j);
        if (nr < 0) break;
        sprlabels.first[j] = nr;
        dbg2("Unit sprite label %d = %d\n", j, nr);
    }
    convertmonsprs();
    sprlabels.done = 1;
}
