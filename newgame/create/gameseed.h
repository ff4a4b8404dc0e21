// The seed of a new game's record, which the provinces' recruitment draws
// read all game long.
#pragma once

#include <cstdint>

// A fresh game seed: two draws of the cosmetic generator.
int32_t drawgameseed();
