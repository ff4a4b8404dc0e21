/*
 * Moves a unit and then its mounts, calling rosternote before and unitplaced after each change of
 * lnr, and clears their battle positions to -1.
 */
#include "world/armies/longmarch.h"

#include "runtime/exit.h"
#include "world/units/batroster.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

void setulnr(int unr, int lnr)
{
    if (unr < 0 || lnr > 1989) return;
    fatalif(unr >= MAXUNITS, "setulnr: bad unr");
    unitrec &u = unit[unr];
    if (u.master >= 0) return;  // a mount goes where its master goes
    rosternote(unr);
    u.lnr = static_cast<int16_t>(lnr);
    unitplaced(unr);
    u.batx = u.baty = -1;
    // Only a master value of -2 goes on to the mounts, whose list ends at the first invalid
    // number.
    if (u.master != -2) return;
    for (int m : u.mount) {
        if (m < 0 || m >= MAXUNITS) break;
        rosternote(m);
        unit[m].lnr = static_cast<int16_t>(lnr);
        unitplaced(m);
        unit[m].batx = unit[m].baty = -1;
    }
}
