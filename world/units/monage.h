// Ages of units: the longest a type lives, the age a new unit starts at,
// how far past its years a unit is, and whether an immortal reforms.
#pragma once

int getmaxage(int mnr);
// mode > 0 adds the years magic costs; mode 2 takes the mean of the random
// addition instead of rolling it.
int startage(int mnr, int mode);
int startagemagic(int unr);
int getoldage(int unr);        // 0..6
// -1 not immortal, 0 cannot reform now, 1 reforms; home and time get the
// province and the turns it takes (both -1 first).
int canreform(int unr, int *home, int *time);
