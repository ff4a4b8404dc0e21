// Counts of the copies of an item in play, for uniqueness rules.
#pragma once

// Copies worn by commanders of the nation (-1 any) whose unit is alive or
// waits off the map to return; *lastcom (when given) gets the last such
// commander, -1 none.
int countitemcopies(int inr, int nation, int *lastcom);
int countitemcopies_any(int inr, int *lastcom);
