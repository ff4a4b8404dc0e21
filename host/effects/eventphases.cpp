// The event phases of the host step: "Random events" and "Global events".
#include "events/engine/global.h"
#include "events/engine/random.h"
#include "host/phases/phases.h"
#include "runtime/log.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"

void host_luck()
{
    dbg2("host: luck\n");
    fixsquadkeys();
    const int gone = removeemptysquads();
    if (gone > 0) dbg("***** removed %d empty squads before host_luck\n", gone);
    rle();
    clearsquadcache();
}

void host_globalevents()
{
    dbg2("host: globalevents\n");
    globalevent();
    ege();
    foreseeglobal();
    forcedevent();
    clearsquadcache();
}
