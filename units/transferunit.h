// Moving a unit into a commander's squads: the one rule behind the army
// screen, the computer players and the creation of units under a
// commander, so that every squad keeps the same limits.
#pragma once

// Results of transferunit.
enum transferresult : int {
    tr_done = 1,
    tr_elsewhere = 0,   // the unit stands in another province
    tr_refused = -1,    // no squad, a mercenary, or its kind of leadership is full
    tr_full = -2,       // no leadership of any kind left
    tr_morale = -3,     // fixed morale and ordinary morale would share a squad
    tr_toosmall = -4,   // the unit needs a larger commander
};

// The battle set-up a squad opened by transferunit starts with: the
// set-up of the squad the units were last selected from on the army
// screen, all 0 for garrison units.
struct squadsetup {
    int order, target, x, y, formation;
};
extern squadsetup newsquadsetup;

// Moves the unit (with its mount group) into the commander's squad (squad
// -1: a new squad in a free slot, his first squad when all five are used).
// Commander -1 leaves it without a squad. A refused unit goes back to its
// squad with keep 0 and is left without one with keep 1. A negative unit
// stops the program ("tu1").
int transferunit(int unr, int cnr, int squad, int keep);
