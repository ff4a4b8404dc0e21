#include "battle/mounts.h"

#include "battle/units/create.h"
#include "battle/units/remove.h"
#include "world/units/unit.h"
#include "world/armies/squad.h"

int createmounts(int unr, int flag)
{
    (void)flag;
    if (unr < 0 || unr >= MAXUNITS)
        return -1;
    return newunitgroup(unr, cm_normal);
}

void killcomunit(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS)
        return;
    removegroup(u);
    // A half-made link (the record names the unit, the unit not the record)
    // still frees the record.
    if (com[cnr].unr == u) {
        com[cnr].unr = -1;
        comsquadschanged();
    }
}
