#include "net/workshop.h"

#include "runtime/exit.h"
#include "runtime/log.h"

// The plug-in bridge arrives with network play; until then the workshop
// stays off and no item is known.
void startsteam()
{
    dbg("workshop plug-in not available, workshop off\n");
}

// Loading the plug-in comes with the workshop; until then there is never
// anything to shut down.
void workshop_deinit()
{
    if (!workshopstarted) return;
    workshopstarted = 0;
}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::workshop, workshop_deinit), true);
}
