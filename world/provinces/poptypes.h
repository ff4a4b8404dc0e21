// Population types' recruitment: per type the units, the marker -2, the
// commanders and the marker -1. Their defence pairs are poptypedef
// (world/provinces/sites.h).
#pragma once

#include <cstdint>

#include "world/provinces/sites.h"

constexpr int POPRECS = 42;
extern int32_t poptype[MAXPOPTYPES][POPRECS];

// Every type empty: -2, -1 and no defence (the state before the game data).
void resetpoptypes();
