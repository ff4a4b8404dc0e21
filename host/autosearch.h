// Where an auto-searching commander goes next.
#pragma once

// The province the commander would search: his own while it can still
// yield sites, else -1. Searching further afield comes with the automatic
// search of the host step; tries and the mode are kept for it.
int autosearchtarget(int cnr, int tries, int mode);
