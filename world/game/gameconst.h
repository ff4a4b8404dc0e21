// Game-wide constants that the general mod commands set and the province
// rules read.
#pragma once

#include <cstdint>

// Weight of a province's drain or magic scale on research (0..99).
extern int32_t researchscale;
// Population growth lost per step of the death scale, in hundredths of a
// percent.
extern int32_t deathdeath;
// Research points a new nation starts with per step of its magic scale
// (0..100000).
extern int32_t startresearch;
