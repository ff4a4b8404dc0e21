#include "world/units/unit.h"

// Zero-initialised statics: the pages stay untouched until a game uses them.
std::array<unitrec, MAXUNITS> unit;
std::array<comrec, MAXCOMS> com;
int highestunit = -1;
int highestcom = -1;
