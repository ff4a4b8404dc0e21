// The province defence a province had when the month began: defence bought
// this month may be sold back, defence the province started with may not.
// The host step writes it when it ends the month and game creation when it
// gives a province its first defence; a player's order file never moves it.
#pragma once

#include <cstdint>

#include "world/provinces/land.h"

inline int32_t &pdstart(landrec &l) { return l.lint[8]; }
inline int32_t pdstart(const landrec &l) { return l.lint[8]; }
inline int32_t &pdstart(int lnr) { return pdstart(land[lnr]); }
