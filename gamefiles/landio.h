// Province records in game files: the game state and the saved part of the
// geography of one province, written together.
#pragma once

#include <cstdio>

// nation -1: the full form; a nation: what that nation may know; shortform:
// a province the nation does not see now (changing values written as zeros).
void put_land(int nation, int lnr, int shortform, FILE *f);
// merge 1: an order file; the values only the host decides and the map's
// geography keep the world's. merge 2: read and checked, nothing taken (a
// province of another nation in an order file).
void get_land(int lnr, FILE *f, int merge);
