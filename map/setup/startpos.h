// Start positions of a new world: one home province for every playing
// nation. Fixed starts from the map, team starts and recommended starts,
// random provinces otherwise; the best of 2500 arrangements is then improved
// by single moves and swaps, and in clustered team games teammates are
// pulled together.
//
// Province and nation draws are the cosmetic generator's (through the seam,
// so a test can fix them); picks from candidate lists, the team shuffle and
// the acceptance of equal scores are the game generator's.
#pragma once

#include <cstdint>

constexpr int STARTNATIONS = 500;

// How a nation got its start.
enum startkinds : int {
    sk_random = 0,
    sk_recommended = 1,  // the map's good-start mark
    sk_team = 2,         // a team start of the nation's team
    sk_fixed = 3,        // the map's fixed start
};

extern int startland[STARTNATIONS];  // 0 none
extern int startkind[STARTNATIONS];
extern int8_t p2team[STARTNATIONS];  // team index, -1 in no team
extern int teams;

// Game flags read here.
constexpr int32_t gf_clustered = 1 << 8;
constexpr int32_t gf_edgestart = 1 << 13;

// Milliseconds the last findallstartpos spent in its steps, for the
// benchmark.
struct startpossteps {
    double arrangements;
    double tuning;
    double clustering;
};
extern startpossteps startpostimes;

// Chooses every playing nation's start into startland; answers 1. A nation
// that cannot be placed in 99999 tries ends the program ("Cannot find a
// legal start pos"). Owner marks are cleared again before it returns.
int findallstartpos();
// Team indexes of the nations that share a team leader, in order of first
// appearance, with up to three random swaps of neighbouring indexes.
void calcp2team();
// 1 when the nation (-1 any) may start in the province.
int legalstartpos(int nation, int lnr);
// 1 when the province is a good start for the nation.
int goodstartpos(int nation, int lnr);
// 1 when another nation's start (owner above 4) lies within the steps, over
// links that are not impassable; kind 0 walks land only, 1 sea only, -1
// both. reset starts a new search from the province.
int startnear(int lnr, int steps, int kind, int reset);
// Score of the whole arrangement, higher is better; the closest same-kind
// distance and the smallest distance between starts go to the out values.
int csps(int *closest, int *mindist);
// Distance between teammates, lower is better: 100000 times the largest
// path cost plus all costs. Stops once it reaches the limit.
int ctd(int *worst, int *a, int *b, int limit);
