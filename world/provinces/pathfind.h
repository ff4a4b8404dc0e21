// Prices of steps between provinces, the table of cheapest costs to one
// destination, and the routes read off it. The search tables are shared by
// every search on the main thread: read them before the next search starts.
#pragma once

#include <array>
#include <cstdint>

#include "world/provinces/land.h"

constexpr int PATHLEN = 100;      // entries of the stored route
constexpr int NOPATH = 9999;      // cost of an impossible step or unreachable province

// Cheapest known cost from each province to the last search's destination.
extern std::array<int16_t, MAXLAND> move_pathdist;
// 0 not reached, 1 still relaxing, -1 finished for this search.
extern std::array<int8_t, MAXLAND> move_pathdone;
// The last route: start, steps, destination; a 0 where it broke off, -1 unused.
extern std::array<int16_t, PATHLEN> move_path;

// Cost of one step between neighbours, NOPATH when impossible.
int osmc(int nation, int from, int to, int32_t flags);
// The half of a step's cost that belongs to province a.
int halfcost(int nation, int a, int b, int32_t flags);
// Fills move_pathdist and the done markers for destination dest.
void calcdist(int nation, int dest, int32_t flags, int passes);
// 1: a search prices every step anew through setdist (the plain road, for
// the tests that hold it equal to the search that keeps its prices).
extern int pathsplain;
// One relaxation of province lnr; answers how many neighbours it lowered.
int setdist(int nation, int lnr, int32_t flags);
// The next province to step to (0 when none). *ok 1 when dest can be reached
// this month; *cost (may be null) the remaining cost from that province.
int findpath(int nation, int from, int dest, int32_t flags, int *ok, int *cost);
// findpath for a commander's nation; flags -1 takes armymove. The next step
// only when it is reachable this month, else 0.
int comfindpath(int cnr, int from, int dest, int32_t flags);
// 1 when a chain of possible steps through provinces the nation knows leads
// from from to dest.
int pathisknown(int nation, int from, int dest, int32_t flags);
int pathisknowncom(int cnr, int from, int dest, int32_t flags);
// 1 when an army with flags may enter to from from in one cheap step.
int canstep(int from, int to, int32_t flags);
int unitcanstep(int unr, int from, int to);
int32_t unitmovemask(int unr);
// Steps of the cheapest route with fixed flags; 0 when from is dest,
// NOPATH when either is below 1 or no route exists.
int pathsteps(int from, int dest);
int pathstepsland(int from, int dest);
int pathstepsnovoid(int from, int dest);
// The farthest province on the route to dest the commander reaches this
// month, 0 when none. ownlands keeps the route inside the team's provinces.
int multimove(int cnr, int from, int dest, int ownlands);
// Sets a move order towards dest with this month's stop; 1 when set.
int setmultimove(int cnr, int dest, int order, int ownlands);
// Where a route leaves from's plane (*gate) and first reaches dest's plane
// (*arrival); 1 when a route exists.
int findgatesonpath(int nation, int from, int dest, int *gate, int *arrival);
int gatevisible(int nation, int lnr);
int gatenbrs(int lnr, int *first, int *second);

// What an army could reach from one province: the cost of the cheapest
// route out of it to every province (0 there, NOPATH where it does not
// get), spread at most steps + 1 rounds. Filled by spreadpath; the turn
// screen reads it after every change of the selected army.
extern std::array<int16_t, MAXLAND> spreaddist;
void spreadpath(int nation, int lnr, int32_t flags, int steps);
