// Moving an army into a province in the host's movement phase, with the
// losses that crippled and limping units suffer on a long march.
#pragma once

// 1 when the army was moved, 0 when nothing was done.
int longmarch(int cnr, int to);
// Puts a unit and its mount group into a province.
void setulnr(int unr, int lnr);
