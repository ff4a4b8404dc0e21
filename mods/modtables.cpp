/*
 * Counts each reset of the constants and leaves the work to resetgeneral.
 */
#include "mods/modtables.h"

#include "mods/genconst.h"

namespace {
int resets = 0;
}

void resetmodtables()
{
    resets++;
    resetgeneral();
}

int modtableresets() { return resets; }
