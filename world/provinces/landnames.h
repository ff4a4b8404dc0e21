// The word lists from which provinces without a name from the map get one,
// chosen by the province's terrain. Each list ends with the entry "end";
// mods may not change them, but the count is taken at every world reset so
// the draw never reaches the end marker.
#pragma once

#include <string_view>

constexpr int NLANDNAMELISTS = 10;

enum landnamelist {
    LN_PLAINS, LN_FOREST, LN_HILLS, LN_MOUNTAIN, LN_SWAMP,
    LN_WASTE, LN_FARM, LN_SEA, LN_DEEPSEA, LN_CAVE,
};

// The i-th word of list k (up to and including "end").
std::string_view landnameword(int k, int i);
// Index of the last word before "end" in every list, set by countlandnames.
extern int landnamelast[NLANDNAMELISTS];
void countlandnames();
