// Questions the host step answers for the world rules: dominion strength,
// counts of living units, hidden movement.
#pragma once

// Signed dominion strength of the nation's team in the province.
int fd(int nation, int lnr);
// Living units of a type (-1 any) in a province; -1 counts every unit,
// special places too, -2 and -3 only units on the map. Of a nation (-1 any);
// hidden 0 leaves out sneaking and hidden units; base 1 or 2 compares base
// forms, 2 also a unit's true form under another shape. With the cache on,
// a type none lives of, or a province outside where its units stand, answers
// 0 without a scan.
int mc(int mnr, int lnr, int nation, int hidden, int base);
// The first unit mc would count (without the cache and the true form);
// base 1 compares base forms. -1 when none.
int mc1(int mnr, int lnr, int nation, int hidden, int base);
// 1 builds the cache of living units per base type with the lowest and
// highest province they stand in; any other value turns it off.
void setmccache(int state);
// Rebuilds the cache when it is on (after units changed).
void refreshmccache();
int mccachestate();
// 1 when the commander is among the hall of fame places in use.
int inhalloffame(int cnr);
// 1 when the unit moves hidden this turn.
int issneaking(int unr);
