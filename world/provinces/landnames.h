// The ten lists from which a province without a name from its map gets one
// that suits its terrain, and their pickers. Each list ends with the entry
// "end"; mods may not change them, but the count is taken at every world
// reset so a draw never reaches the end marker.
#pragma once

#include <string_view>

constexpr int NLANDNAMELISTS = 10;

enum landnamelist {
    LN_GENERIC, LN_FARM, LN_COASTFARM, LN_FOREST, LN_HIGHLAND,
    LN_SWAMP, LN_WASTE, LN_SEA, LN_DEEPSEA, LN_CAVE,
};

// The i-th word of list k (up to and including "end").
std::string_view landnameword(int k, int i);
// Index of the last word before "end" in every list, set by countlandnames.
extern int landnamelast[NLANDNAMELISTS];
void countlandnames();

// The pickers: each draws one index of its list from the game generator
// (no draw when the list holds one name) and copies that name into dest, a
// province name field of 36 bytes (35 characters and the terminator).
void randgenericname(char *dest);
void randfarmname(char *dest);
void randcoastfarmname(char *dest);
void randforestname(char *dest);
void randhighlandname(char *dest);
void randswampname(char *dest);
void randwastename(char *dest);
void randseaname(char *dest);
void randdeepseaname(char *dest);
void randcavename(char *dest);

// Provinces 1..highestland whose name equals name over the whole 36-byte
// field; a province that holds the name counts itself.
int namecount(const char *name);
