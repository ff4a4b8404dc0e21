#include "host/seasonshape.h"

#include "runtime/exit.h"
#include "world/units/unit.h"

// The seasonal and home-province forms come with the host step's shape
// changes; until then every unit keeps the form it has.
void seasonshape(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "seasonshape: bad unr");
}
