#include "world/armies/pillage.h"

#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/units/combatval.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

int unitpillstr(int unr)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "unitpillstr: bad unr");
    // Flyers swoop on the farms; others are as quick as their feet.
    int s = getstr(unr) + (canflymounted(unr, 0) ? 25 : getmaxap(unr));
    s += 10 * static_cast<int>(unitattr(unr, ukey::fear, 1));
    s += 10 * static_cast<int>(unitattr(unr, ukey::pillagebonus, 1));
    return s / 2;
}
