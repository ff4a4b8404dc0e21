// A unit's total of one attribute over everything that gives it.
#pragma once

#include <cstdint>

#include "world/attrkeys.h"

// The unit's value of the key: the sum of its sources when sum is set, else
// the largest. 0 for a negative unit or a free slot.
int64_t unitattr(int unr, ukey key, int sum);
