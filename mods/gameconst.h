// Game-wide constants that the general mod commands set and the province
// rules read.
#pragma once

#include <cstdint>

// Weight of a province's drain or magic scale on research (0..99).
extern int32_t researchscale;
// Population lost per step of the death scale.
extern int32_t deathdeath;
