// Thrones of ascension: the throne sites of a new world, the victory-point
// levels they give, and the throne values of provinces and nations that the
// host step, the computer players and the score pages read.
//
// A throne is a site of rarity 11, 12 or 13, worth rarity - 10 ascension
// points. A province's victory-point level is the low three bits of its
// flag word (lval3 & thronemask).
#pragma once

// Puts a throne of the province's level into every province that has a
// victory-point level, preferring thrones whose cluster already stands on
// the map. A level without a fitting throne keeps its points, without a site.
void createthrones();
// Raises every province's victory-point level to its throne value (at most
// 7); never lowers one.
void thrones2vp();
// Sum of the throne values of the province's site slots; 0 for a province
// below 0 or past the table.
int thronevalue(int lnr);
// thronevalue over provinces 1..highestland.
int sumthrones();
// Throne value of the provinces whose throne was claimed by a nation of the
// given nation's team; -1 counts every claimant, -2 every throne. A disciple
// holds 0: its claims count for its team leader.
int nationthrones(int nation);
