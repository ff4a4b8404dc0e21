// The whole-world consistency check. The host step runs it after every
// phase with the phase's tag, the battles in provinces before and after each
// battle, the new-game pipeline once the world exists, and loading a turn in
// its short form, so a fault surfaces at the step that caused it and a game
// is never saved with a broken world.
//
// Depth below 1 tests only the guard words; 9 stops after the research and
// neighbour checks; any other depth runs every check. A few faults are
// repaired (with a log line) while the debug level is 0 and end the program
// from -d on; all others end it with a message that carries the tag.
#pragma once

// Set by the first call that finds the first guard word intact; until then
// no guard word is tested.
extern int bugtraparmed;

// Runs the checks; the result is 0 (no caller reads it).
int bugtrap(int depth, const char *tag);
// bugtrap with an empty tag.
void bugtrap0(int depth);

// 1: the unit checks ask each record every question, rather than pass
// over the records that read quiet in a few fields (the plain road, for
// the tests that hold both roads equal).
extern int checkallplain;


// The check's part for the units by place, for a caller that holds the index
// through a long stretch of its own (a computer player's turn): a unit filed
// out of place is a fault, repaired by a fresh pass at debug level 0.
void bt_unitindex(const char *tag);

// The same for the squad lists a computer player's turn holds: a unit
// holding a key its key's list lacks is a fault, repaired by taking the
// lists from the table again at debug level 0.
void bt_squadlists(const char *tag);
