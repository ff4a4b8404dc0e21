// The information screens the turn screen opens: messages, scores and the
// boxes of forts, sites and enchantments.
#pragma once

#include "screens/info/objects/objectboxes.h"
// The score graphs have a folder of their own; their screen is reached from here too.
#include "screens/scores/scores.h"

// The box of the global enchantment in force in the slot.
void enchbox(int slot);
