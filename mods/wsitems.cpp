#include "mods/wsitems.h"

int workshopstarted = 0;

namespace {
int items = 0;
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
