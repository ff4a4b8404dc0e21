// Gateways between the planes of a new world, the caves dug under the
// surface, and the terrain and exploration of the nations' homes.
#pragma once

#include <cstdint>

// Links every province of plane 1 and above that has a gate number to the
// provinces of other planes with the same number (sign aside); both get the
// gateway mark. Answers the links made; 0 with a single plane.
int connectgateways();
// Digs gateways from the provinces of the cave plane to the plane above, in
// two passes over a shuffled list; a cave reached from the sea floods.
// Answers the gateways made; 0 for a negative plane.
int gengates(int caveplane, int above);
// Changes the terrain of the cave and every cave connected to it on its
// plane: the set bits added, the clear bits removed. Answers the provinces
// changed; 0 when the province is not a cave.
int cavefill(int lnr, uint64_t set, uint64_t clear);
// Fits a home province's terrain to its nation: hated terrain goes, and the
// home gets one kind of terrain the nation likes.
void setcapterrain(int nation, int lnr);
// Marks explored every province the nation sees; answers how many were new.
int discover(int nation);
