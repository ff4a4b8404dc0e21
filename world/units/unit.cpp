#include "world/units/unit.h"

#include "world/tables/guards.h"
#include "world/units/sidegen.h"

// Zero-initialised statics: the pages stay untouched until a game uses them.
// A guard word follows each table: a write past its end changes it.
std::array<unitrec, MAXUNITS> unit;
int32_t guardword1;
std::array<comrec, MAXCOMS> com;
int32_t guardword2;
int highestunit = -1;
int highestcom = -1;
uint32_t unitsidegen = 0;
