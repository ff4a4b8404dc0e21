// Counts and sums over a nation's provinces, commanders and units.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// Province filters of the counts: land provinces only, sea provinces only,
// or all.
enum landcountmode : int { lc_sea = 0, lc_land = 1, lc_all = 2 };

// Provinces whose fort holder is the nation (any with -1).
int countlandsbyowner(int nat, int mode);
// Provinces held by the nation or a nation of its team (holders above 4).
int teamlands(int nat, int mode);
// Provinces held by a playable nation off the nation's team whose weight in
// the computer player's eyes reaches the threshold.
int threatlands(int nat, int threshold, int mode);
// Nations in the game (human or computer) that live under the sea.
int countuwnations();
// Research points of the nation's living commanders ordered to research.
int nationresearchpts(int nat);
// Pretender gods of the nation in a province (-1 anywhere) by mode: 1 alive,
// 0 dead or in the two waiting places, -2 dead elsewhere, -3 riding; any
// other mode counts every god.
int countgods(int nat, int lnr, int mode);
// Units of the nation with the prophet flag, alive or waiting to return.
int countprophets(int nat);
// Gems of a path carried by the nation's living commanders on the map; with
// atlab set only where the nation holds a laboratory.
int comgemsum(int nat, int path, int atlab);
// Highest path level among the nation's living commanders in the province.
int maxcompath(int nat, int lnr, int path);
// First living commander with the host order (nation and province -1 =
// any); -1 when none.
int findcom(int nat, int lnr, int order);
// Living commanders whose host order lies in low..high.
int countcomsbyorder(int nat, int lnr, int low, int high);
// Commanders with a living unit in the province whose order is the code; with
// a key (not 0) only those whose unit has at least least of it.
int countcomsorder(int lnr, int order, ukey key, int least);
// The same, leaving out commander skip.
int countcomsbyorder2(int nat, int lnr, int low, int high, int skip);
// Sum of a unit attribute over living commanders with the host order.
int64_t sumcomorderattr(int nat, int lnr, int order, ukey key);
// Commanders forging an item whose first path is the path (-1 any).
int cfgrs(int nat, int lnr, int path);
// The nation's living units (alone or masters of their mount group) in the
// province (-1 any) and its two most common types with their counts.
int commonunits(int nat, int lnr, int *type1, int *count1, int *type2, int *count2);
// Sum of the computer player's unit strength of the nation's living units
// in the province; sneaking units only when asked.
int nationlandstr(int nat, int lnr, int sneaking);
