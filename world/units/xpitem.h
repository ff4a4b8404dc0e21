// Small shared operations: experience, which nations know a magic site,
// the gem cost of forging an item, damage-kind texts and item pictures.
#pragma once

#include <cstdint>

constexpr int XPMAX = 9999;
constexpr int8_t yearningitem = -98;  // itemsinplay mark of a yearning item

// Adds experience and answers the new xp; 0 for a negative unit.
int addxp(int unr, int amount);
// nation -1 all, -2 the province's fort holder.
void setsiteknown(int nation, int lnr, int slot);
// nation negative: all.
void clearsiteknown(int nation, int lnr, int slot);
// Gems to forge the item; *main and *second get the two parts.
int itemgemcost(int inr, int *main, int *second);
// "ap, an, pierce, blunt, slash, " for the bits set; a static text.
const char *dmgflagtext(uint64_t flags);
