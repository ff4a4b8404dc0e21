// The battles of the month and what follows them: every province fought
// over in a shuffled order, units that cannot live where they stand, the
// routed retreating, lone units in hostile land, and the world's repairs
// after the battles.
#pragma once

constexpr int PLACE_FLED = -10;   // broke in a battle this month
constexpr int FLEDINTOFORT = -9;  // a retreat into the friendly fort

// The battle of one province as the month's battles fight it; host_battle
// unless a test counts the calls.
extern int (*provincebattle)(int lnr, int castlemode, int withmsgs, int homelnr);

void resolveallbattles();
void drownunits();
// The phase of blood slaves carried through the sea.
void drownbloodslaves();
void fleeunits();
void offloners();
void aftermath();
