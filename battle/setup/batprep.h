// Getting units ready for a battle: every unit record gets fresh battle
// state before the set-up, and the summoned, the reinforcements and the new
// province defenders that join a battle already set up get the same.
#pragma once

#include <cstdint>

// Prepares every unit and commander record for a new battle.
void ibu();
// 0: a free or fallen record that reads as the one before it (and reads
// nothing but itself) is given what that one was given; -1: every record is
// prepared anew (the plain road, for the tests that hold both equal); 1:
// both, a difference counted in freeslotprepmisses. freeslotprephits counts
// the records given what the one before them was (for the tests).
extern int freeslotprepmode;
extern int64_t freeslotprepmisses, freeslotprephits;
// Prepares one unit joining the battle; clearpos also takes it off the
// field.
void ibu1(int unr, int clearpos);
