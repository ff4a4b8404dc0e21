// The ascension-point worth of thrones: what a province's throne sites are
// worth and what a nation's claimed thrones add up to. The score rows, the
// host step, the computer players and the thrones screen all read these.
#pragma once

// Sum of the throne values of the province's site slots (a site of rarity
// 11, 12 or 13 is worth rarity - 10); 0 for a province below 0 or past the
// table.
int thronevalue(int lnr);
// thronevalue over provinces 1..highestland.
int sumthrones();
// Throne value of the provinces whose throne was claimed by a nation of the
// given nation's team; -1 counts every claimant, -2 every throne. A disciple
// holds 0: its claims count for its team leader.
int nationthrones(int nation);
