#include "magic/items/ench.h"

#include <cstring>

#include "runtime/log.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

int newench(int enchnr, int caster, int target, int power)
{
    int slot = highestench + 1;
    for (int i = 0; i <= highestench && i < MAXENCH; i++)
        if (ench[i].enchnr <= 0) {
            slot = i;
            break;
        }
    if (slot >= MAXENCH) {
        mess("*** out of ench\n");
        return -1;
    }
    enchrec &e = ench[slot];
    memset(&e, 0, sizeof e);
    e.caster = caster;
    e.enchnr = int16_t(enchnr);
    e.castnation = int16_t(caster >= 0 && caster < MAXUNITS ? unit[caster].owner : -1);
    e.target = int16_t(target);
    e.power = int16_t(power);
    e.known = target == -1 ? 1 : 0;
    e.ench18 = -1;
    if (slot > highestench)
        highestench = slot;
    return slot;
}
