// Movement on the battlefield: one step at a time, a chosen step toward a
// target square (with a cached path finder around walls), a flight in one
// jump, and leaving the field with the whole mount group.
#pragma once

#include <cstdint>

// One step by (dx, dy): 1 moved; 2 attacked the square; -1 no step; -2 no
// room; -3 still has a delay; -4 too tired; -6 cannot act.
int move(int unr, int dx, int dy, int force);
// A step toward (tx, ty); 1 when the unit stepped or started an attack.
// Of the steps it tries one after another, one it already tried and could
// not take, with nothing changed since, is answered as before (see
// roommode for the roads).
int oneautomove(int unr, int tx, int ty, int force);
// Tries answered so, since the program started (for the tests).
extern int64_t marchrepeats;
// The first step of a shortest path to (tx, ty) into sx, sy; 0 when none.
int fbp(int unr, int tx, int ty, int *sx, int *sy);
// Forgets and frees the path cache.
void clearbatpathcache();
// Flies or leaps to near (x, y); 0 when x or y is negative.
int flyto(int unr, int x, int y);
// Takes the unit and its mount group off the field to place; the dropped-item
// list keeps what they dropped only with keepitems.
int retreatunit(int unr, int keepitems, int place);
