#include "world/units/moncost.h"

#include "world/tables/moncost.h"
#include "world/tables/monster.h"

// Home of least behaviour until the computer players' cost of a test unit
// lands: the plain recruitment price of the type.
int moncost(int mnr)
{
    if (mnr < 1 || mnr >= monstercap) return 10;
    return gmc(mnr, 0, 0, -1);
}
