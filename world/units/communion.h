// Who is bound in a communion: mages who pool their power under one master.
// Three kinds (0 communion, 1 sabbath, 2 a third kind; -1 any), each with a
// master and a slave mark in the unit's second flag word and a master and a
// slave attribute.
#pragma once

#include <cstdint>

// 1 when the unit is a communion master of the kind; 0 for units outside
// the table. A slave must be alive.
int iscommunionmaster(int unr, int kind);
int iscommunionslave(int unr, int kind);
// which 1: the kind the unit is master of; 0: the kind it is slave of;
// other: master kind, else slave kind; -2 none.
int commkind(int unr, int which);

// ---- the battle's memo of the kinds a type binds its troops to ----
// Kept per type from the battle's start (everything kept before is
// forgotten) until it stops.
void slavetypestart();
void slavetypestop();
// 1: every kept answer is read from the type's list too, and a difference
// counts in slavetypemisses; -1: nothing is kept (the plain road); 0: normal.
extern int slavetypemode;
extern int64_t slavetypemisses;
// Answers given from the memo on the road that compares, since the program
// started (for the tests).
extern int64_t slavetypehits;
