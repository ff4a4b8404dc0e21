// Two small helpers of game creation: a consistency check of the unit table
// run between the steps that set up the nations, and the battle order of the
// population context's current commander.
#pragma once

#include <cstdint>

// Stops the program when the unit table overflowed ("unit overflow"); with a
// level of 1 or more also when a unit's commander belongs to another unit
// ("damn inconsistency!") or a unit has a type outside the monster table
// ("bad unit type").
void checkunits(int level);
// The current commander's own battle order and target; nothing without one.
void setcurbatorder(uint8_t order, uint8_t target);
