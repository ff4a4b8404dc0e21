#include "mods/modtables.h"

namespace {
int resets = 0;
}

// The constants themselves arrive with the mod commands that change them.
void resetmodtables() { resets++; }

int modtableresets() { return resets; }
