// The battle's memo of what sizing up a unit reads of its type: a type's
// size and the first formation value of its list, kept per type from the
// battle's start (everything kept before is forgotten) until it stops, as
// the types do not change while a battle is fought.
#pragma once

#include <cstdint>

void roomtypestart();
void roomtypestop();
// 1: every kept answer is read from the type too, and a difference counts
// in roomtypemisses; -1: nothing is kept (the plain road); 0: normal.
extern int roomtypemode;
extern int64_t roomtypemisses;
// Answers given from the memo on the road that compares, since the program
// started (for the tests).
extern int64_t roomtypehits;
