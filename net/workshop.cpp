#include "net/workshop.h"

#include "runtime/exit.h"

int workshopstarted = 0;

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
