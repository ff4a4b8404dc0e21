// The order rules' answers that the movement rules ask for.
#pragma once

// 1 when the commander's army can reach the province this month. An army
// that cannot move sheds its immobile units first; one that cannot enter
// the sea (or leave it) sheds the units that cannot. interactive may ask the
// player instead; without a screen it acts as the plain call. A commander
// or unit number past the tables stops the program ("mapmove: bad cnr",
// "mapmove: bad unr").
int mapmove(int cnr, int lnr, int interactive);
// 1 when a fleet from province from reaches province to: the game's sailing
// distance plus the commander's far-sailing bonus, counted in sea provinces
// between two coasts. A start past the map stops the program ("boatmove:
// bad from").
int boatmove(int cnr, int from, int to);
// 1 when target is a neighbour of from, or is reached from one of its sea
// neighbours with one step less (steps above 0).
int seareach(int from, int steps, int target);
