// Horrors the host step lets loose.
#pragma once

// The horror's monster type for the unit's province (lnr -1: the unit's):
// kind -1 lesser or better by chance, -2 greater or better, -3 doom, or a
// given type; *attacks (may be null) gets the horror value.
int randhorror(int unr, int lnr, int kind, int *attacks);
