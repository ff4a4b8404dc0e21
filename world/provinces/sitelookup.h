// Lookups of the magic sites that the nation rules use: a site's own
// attributes, which sites a province holds and who knows them, and world-wide
// site sums.
#pragma once

#include "world/tables/attrkeys.h"

// Slot where the last landhassite or landhasthrone found its site, -1 none.
extern int lastsiteslot;

// First value of the key in the site's list; 0 when absent or site < 1.
int siteattr(int site, nkey key);
// The n-th value (from 0), or def.
int siteattrnth(int site, nkey key, int def, int n);
// 1 when the site holds exactly the pair.
int sitehasattr(int site, nkey key, int value);
// 1 when the province has the site in a slot; for a nation (>= 0) a slot
// counts when the nation knows it and ifknown is set, or does not know it
// and ifhidden is set.
int landhassite(int nat, int lnr, int site, int ifknown, int ifhidden);
// The province's first throne (a site of rarity 11..14, or of search level
// above 10) and its slot in lastsiteslot; 0 when none.
int landhasthrone(int lnr);
// The province's sites marked in the first row (nation 0) of its
// site-knowledge table; 0 outside the map.
int sitesfound(int lnr);
// The nation's knowledge byte of a site slot; for -1, 1 when the slot's site
// needs no search or some playable nation knows it.
int getsiteknown(int nat, int lnr, int slot);
// Sum or largest value of the site sums over every province.
int worldsiteattr(nkey key, int sum, int flags);
// A random province whose site sum of the key equals the value; -1 none.
int randlandwithattr(nkey key, int value, int flags);
