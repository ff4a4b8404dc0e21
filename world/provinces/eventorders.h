// The event-order flags of a province: bit k offers order 100 + k (the
// answers to a random event) to the commanders there. Events set them; the
// host step clears them each month.
#pragma once

#include <cstdint>

#include "world/provinces/land.h"

inline int32_t &eventorderflags(int lnr)
{
    return land[lnr].lint3;
}
