// Where an auto-searching commander goes next.
#pragma once

// The province the commander would search (findsearchland): with mode set
// his own while it can still yield sites, else one within two steps he can
// search and reach this month, tried tries + 1 times; -1 when none.
int autosearchtarget(int cnr, int tries, int mode);
