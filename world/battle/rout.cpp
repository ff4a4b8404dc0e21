#include "world/battle/rout.h"

#include "runtime/exit.h"
#include "world/units/unit.h"

constexpr uint8_t order_rout = 5;

// The routing move itself belongs to the battle's order handling; here a
// living unit takes the routing order, and one that was not yet routing
// starts its flight afresh with direct steps.
int rout(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "rout: bad unr");
    unitrec &u = unit[unr];
    if (u.hp <= 0)
        return 0;
    if (u.order != order_rout) {
        u.order = order_rout;
        u.ordstage = 0;
    }
    return 1;
}
