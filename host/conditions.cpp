#include "host/conditions.h"

#include "startup/exit.h"
#include "world/units/unit.h"

int itemstolab = 0;

// The tables of afflictions, their decay and the heroic abilities come with
// the host's healing and hero phases; until then nothing changes and no
// number is drawn.
void decayconditions(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return;
}

void randaffliction(int unr, int)
{
    fatalif(unr >= MAXUNITS, "randaffliction: bad unr");
}

void randaffliction2(int unr, int)
{
    fatalif(unr >= MAXUNITS, "randaffliction2: bad unr");
}

void randheroability(int cnr)
{
    fatalif(cnr >= MAXCOMS, "randheroability: bad cnr");
}
