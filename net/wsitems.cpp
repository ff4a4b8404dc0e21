#include "net/wsitems.h"

#include "net/workshop.h"
#include "runtime/log.h"

namespace {
int items = 0;
}

// The plug-in bridge arrives with network play; until then the workshop
// stays off and no item is known.
void startsteam()
{
    dbg("workshop plug-in not available, workshop off\n");
}

void findworkshopitems()
{
    items = 0;
    if (!workshopstarted) return;
}

int workshopitemcount() { return items; }

// No item is known until the plug-in bridge lists them.
int wsitemflags(int) { return 0; }

const char *wsitempath(int) { return ""; }
