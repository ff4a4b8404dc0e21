// Counts every change of a unit's owner or group link (master): the battle
// tick keeps each side's units from pass to pass while it stays the same.
// Whatever writes either field, or a whole unit record, says so.
#pragma once

#include <cstdint>

extern uint32_t unitsidegen;
inline void sidechanged() { unitsidegen++; }
