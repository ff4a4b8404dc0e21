// Connected areas of the map: how many provinces the sea (or land) a
// province belongs to holds.
#pragma once

// Provinces in the connected area of the same kind (sea or land) as the
// province, over links that the flags do not forbid; cached per province.
int contsize(int lnr, int samekind, int usecache);
// Forgets the cached sizes (after the map changes).
void clearcontsize();
