// Workshop start and the subscribed items.
#pragma once

// Loads the workshop plug-in and starts it; on failure the workshop stays
// off (logged only).
void startsteam();
// Records which subscribed items are installed maps and mods; nothing when
// the plug-in is off.
void findworkshopitems();
// Subscribed items found by the last findworkshopitems.
int workshopitemcount();

// Flag word of a subscribed item (bit 0 a map, bit 1 a mod) and its install
// folder; 0 and "" for a number past the list.
constexpr int wsitem_map = 1;
constexpr int wsitem_mod = 2;
int wsitemflags(int i);
const char *wsitempath(int i);
