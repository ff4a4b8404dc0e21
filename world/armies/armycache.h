// How many troops a player knows to stand in each province, kept per
// province so the map can draw it every frame without counting.
#pragma once

#include <array>
#include <cstdint>

#include "world/provinces/land.h"

// The turn screen's map filters (bits of the viewing nation's kint1).
constexpr int32_t filter_mytroopsallied = 0x1000;  // my troops in allied provinces
constexpr int32_t filter_alliesinmine = 0x2000;    // allied troops in my provinces

// Refills the cache for the player (nation 0..499, or -1 for all nations).
void cachearmysizes(int player);
int cachedunits(int lnr);
int cachedcoms(int lnr);
void cachedtypes(int lnr, int *type1, int *count1, int *type2, int *count2);
