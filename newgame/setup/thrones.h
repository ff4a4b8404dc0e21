// Thrones of ascension: the throne sites of a new world and the
// victory-point levels they give.
//
// A throne is a site of rarity 11, 12 or 13, worth rarity - 10 ascension
// points. A province's victory-point level is the low three bits of its
// flag word (lval3 & thronemask).
#pragma once

// The throne values themselves are world queries, kept beside the provinces.
#include "world/provinces/thronevals.h"

// Puts a throne of the province's level into every province that has a
// victory-point level, preferring thrones whose cluster already stands on
// the map. A level without a fitting throne keeps its points, without a site.
void createthrones();
// Raises every province's victory-point level to its throne value (at most
// 7); never lowers one.
void thrones2vp();
