#include "world/units/itemresist.h"

#include <algorithm>

#include "world/tables/item.h"
#include "world/units/unitarmor.h"

// Home of least behaviour until item resistances land: an item stands as
// firm as the best protection its armour gives.
int itemresistance(int inr)
{
    if (inr < 1 || inr >= MAXITEMS) return 0;
    const int a = item[inr].armor;
    if (a <= 0) return 0;
    return std::max({armorbodyprot(a), armorheadprot(a), armorshieldprot(a)});
}
