// The garrison a fort's holder fields from the province itself: the groups
// that man the walls and guard the gate when the fort is besieged, step by
// step as the province's sites and terrain name them. The battle raises
// them, the siege counts their castle defence and the fort box lists them.
#pragma once

// Step 0..3 of the wall garrison and of the gate guard: 1 with the
// commander code, unit code and multiplier of that step, 0 (with -1, -1, 0)
// when the steps end before it.
int wallpd(int lnr, int step, int *com, int *unit, int *mult);
int guardpd(int lnr, int step, int *com, int *unit, int *mult);
