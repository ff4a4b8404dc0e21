// Which global enchantments are in force, where, and by whom.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// The slot of the first enchantment in force that matches, -1 when none.
// enchnr -1 matches any enchantment, nation -1 any caster. target -1 asks
// for world-wide instances, -2 for those cast on the special target -2,
// anything else for the ones laid on that province.
int findench(int enchnr, int target, int nation);
// As findench, but the caster needs only be on the nation's team.
int findench_ally(int enchnr, int target, int nation);
// As findench when every match was cast by one nation; -1 when there is
// none or two nations have cast matching ones.
int enchcaster(int enchnr, int target, int nation);
// Over the matching enchantments, the value of key in each one's spell:
// summed, or the largest when maxflag is set; 0 when none.
int64_t sumench(int enchnr, int target, int nation, ukey key, int maxflag);
