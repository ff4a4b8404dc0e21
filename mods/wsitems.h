// The workshop's subscribed items that are installed, as the map and mod
// lists read them: up to 200 records of kind flags and install folder. The
// workshop glue (net/workshop/) fills the list at start-up, from the plug-in
// or from the list it saved last time.
#pragma once

#include <cstdint>

constexpr int maxwsitems = 200;
constexpr int wsitemfolderlen = 1500;

struct workshopitem {
    int16_t flags;  // wsitem_map, wsitem_mod
    char folder[wsitemfolderlen];
};

// Flag word of an item (bit 1 a map, bit 2 a mod; 3 both).
constexpr int wsitem_map = 1;
constexpr int wsitem_mod = 2;

// Items in the list (the last index plus one).
int workshopitemcount();
// Flags and install folder of item i; a number past the list is fatal.
int wsitemflags(int i);
const char *wsitempath(int i);

// Filling the list: emptied, then records appended in order. wsitemadd
// answers the new index, -1 when the list is full; the folder is cut to
// 1499 characters.
void wsitemsclear();
int wsitemadd(int flags, const char *folder);
void wsitemsetflags(int i, int flags);
