// Mount groups as units are placed and removed: a rider with its mounts and
// companion units.
#pragma once

// Gives a unit just placed or loaded the mounts and companions its monster
// type calls for and links them as its mount group; the last unit created,
// or -1 when the type calls for none.
int createmounts(int unr, int flag);
// Removes the commander's unit with its mount group from the world; a
// commander number outside 0..49999 is ignored.
void killcomunit(int cnr);
// Takes the commander and unit just past the highest in use, to load a
// stored design and look at it (killcomunit gives them back); the
// commander, -1 when either table is full.
int scratchcom();
// Gives a rider of a mounted type its mounts again (at least one).
void regainmount(int unr);
// The monster type a rider of the type rides (0 none, and for a number
// outside the monster table).
int mountmnrof(int mnr);
