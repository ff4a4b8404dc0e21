// The information screens the turn screen opens: messages, scores, the
// nation's overviews and the boxes of forts, sites and enchantments.
#pragma once

#include "screens/info/objects/objectboxes.h"
// The score graphs have a folder of their own; their screen is reached from here too.
#include "screens/scores/scores.h"

// The Nation Overview: 0, a province clicked, or ~commander clicked.
int viewnations(int nation);
// The gold overview.
void viewgold(int nation);
// The Magic Item Overview: 0 or ~commander clicked.
int viewmagicitems(int nation);
// The income overview.
void viewincome(int nation);
// The box of the global enchantment in force in the slot.
void enchbox(int slot);
