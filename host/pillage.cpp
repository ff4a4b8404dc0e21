#include "host/pillage.h"

#include "startup/exit.h"
#include "world/attrkeys.h"
#include "world/combatval.h"
#include "world/speed.h"
#include "world/unit.h"
#include "world/unitattr.h"
#include "world/unitpred.h"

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
