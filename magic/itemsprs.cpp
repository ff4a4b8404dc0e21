#include "magic/itemsprs.h"

#include "startup/settings.h"

namespace {
int done = 0;
}

// The item sprite file and its labels come with the sprite store; until it
// is there no item value carries a label to convert, so only the once-guard
// and the text-only rule are kept.
void itemsprlabels()
{
    if (settings.textonly || done) return;
    done = 1;
}

int itemsprsdone() { return done; }
