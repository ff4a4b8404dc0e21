// Units and items around a battle: the temporary battle effects a unit
// drops, the flags an item takes with it when it leaves its wearer, and the
// items that fall from their bearers as loot, go to a laboratory or are lost.
#pragma once

#include <cstdint>

#include "world/battle/battlefield.h"

// The items dropped during the battle, the nation that may take each back
// (-1 anyone) and the highest entry in use (-1 empty): the battlefield's
// lists, by their short names.
inline auto &lostitem = battlefield.lostitem;
inline auto &lostitemnation = battlefield.lostitemnation;
inline auto &lostitemhi = battlefield.lostitemhi;

// Drops the unit's temporary battle effects.
void clearbateffects(int unr);
// Takes the item's first and second flag words off the commander's unit.
void removeitemflags(int cnr, int inr);
// The item leaves the unit: mode 1 battle loot, mode 2 the laboratory,
// other modes lose it; mode 0 does nothing.
void dropitem(int unr, int inr, int nation, int mode);
