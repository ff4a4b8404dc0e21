// Small questions about the squares of the battlefield that every battle
// step asks: who stands there, whether one more unit fits, how high a
// flying unit is, how long a step takes; and the check that the field and
// the units' positions agree.
#pragma once

// The first unit of the square: kind 1 any, kind 2 only battlefield objects,
// any other kind only real units. -1 when none or off the field.
int squnit(int x, int y, int kind);
// The first unit of the square other than unr, -1 none.
int sqother(int x, int y, int unr);
// The commander number of the first real unit of the square that is one.
int sqcom(int x, int y);
// Room the unit lacks to enter the square: 0 fits, 25 an enemy stands
// there, 50 blocked, 100 off the field, else the excess in size points.
// With strict, friends much smaller than the unit are not counted.
int sqexcess(int unr, int x, int y, int strict);
// Corpses lying on the square.
int sqcorpses(int x, int y);
// Height 0..2 of a unit in flight (action states -2, -6 and -7).
int airborne(int unr);
// Ticks one step of the unit's mount group takes, at least 10.
int stepdelay(int unr);
// Lowers every corpse timer by ticks; spent corpses leave their square.
void agecorpses(int ticks);
// Stops the program when a square and its units disagree.
void bbc();
