// The workshop's subscribed items that are installed maps and mods, as the
// map and mod lists read them. The plug-in behind them (net/workshop.h)
// fills the list once it has started.
#pragma once

// 1 once the plug-in has been loaded and its steam_init succeeded.
extern int workshopstarted;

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
