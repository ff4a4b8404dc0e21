// Melee: blows between units on neighbouring squares, and trampling.
#pragma once

#include <cstdint>

// The unit whose blow or trample is being resolved, -1 otherwise; the kill
// bookkeeping credits it.
extern int curattacker;

// An armed strike of the unit (or each member of its mount group) at the
// square (x, y), or (-1, -1) for a free choice.
int groupmelee(int unr, int x, int y);
// The readiness step of melee: 1 when busy or just trampled, else the
// number of weapons that found an enemy in reach.
int batmelee(int unr);
// batmelee's look for an enemy on the squares around reads what each
// square's units say from a keep per square, where the field's placing
// put them. 1: every look is made on the plain road too, and a difference
// counts in lookmisses; -1: the plain road only; 0: normal.
extern int lookmode;
extern int64_t lookmisses;
// Squares answered from the keep since the program started (for the tests).
extern int64_t lookhits;
// One melee round of one unit with all its weapons: the weapon uses that
// reached a target.
int realbatmelee(int unr, int x, int y);
// One blow with the weapon in the slot: 0 when the attacker cannot act or
// has no such weapon, else 1.
int ma(int attacker, int slot, int victim);
bool cantrample(int unr, int x, int y);
int trample(int unr, int x, int y);

// Small square queries.
// The unit in slot 0..9 of a square; -1 off the field, a slot above 9, or
// an earlier slot already holding -1.
int sqslot(int x, int y, int slot);
// The largest mount-group size in a square.
int sqmaxsize(int x, int y);
bool isrightplayer(int unr);
// Takes the unit off its square and places it on (x, y): -1 bad unit, -2
// off the field, else the placement's result.
int resquare(int unr, int x, int y);
// The two stand in one column or face each other.
bool facingeach(int a, int b);
// Not under water, or a weapon made for it.
bool weaponusable(int unr, int wnr);
