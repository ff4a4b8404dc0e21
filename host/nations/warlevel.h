// War levels raised by what nations do to each other in the host step.
#pragma once

// Raises nation a's war level towards b to at least minimum and by step, at
// most 100, and answers the new level; 0 and no change when either nation
// is negative, both share a team, or the level is frozen (a pact). Spread
// mode 2 takes b's team leader and gives b's whole team the same level.
int increasewarlevel(int a, int b, int step, int minimum, int spread);
