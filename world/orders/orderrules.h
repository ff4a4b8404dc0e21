// The order rules' answers that the movement rules ask for.
#pragma once

// Nonzero when the commander's army may be ordered to move to the province
// this month. interactive non-zero may ask the player to leave units behind.
int mapmove(int cnr, int lnr, int interactive);
// Nonzero when a sea route from from to to lies within the sailing range
// plus the commander's far-sailing bonus. A start past the map stops the
// program ("boatmove: bad from").
int boatmove(int cnr, int from, int to);
