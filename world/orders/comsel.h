// The turn screen's selection: the commanders and units the player has
// picked, each list ended by -1.
#pragma once

#include <cstdint>

constexpr int MAXCOMSEL = 1000;
extern int32_t comsel[MAXCOMSEL];
extern int32_t unitsel[MAXCOMSEL];

// Empties both lists. Anything that moves armies or drops provinces calls it
// so that the screen never acts on units that are no longer where it thinks.
void clearcomsel();
