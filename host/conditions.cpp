#include "host/conditions.h"

#include "magic/items/unitfx.h"
#include "runtime/exit.h"
#include "world/units/unitweapons.h"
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

// Recovery from afflictions comes with the host's healing phase; until then
// nothing heals.
void healafflictions_n(int unr, int)
{
    fatalif(unr >= MAXUNITS, "healafflictions_n: bad unr");
}

void loseonearm(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "loseonearm: bad unr");
    if (armcount(unr, nullptr) > 0) addunitfx(unr, ukey::armslost, 1, fx_add);
}
