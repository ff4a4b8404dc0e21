#include "screens/transferunit.h"

#include "runtime/exit.h"
#include "world/armies/squad.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"

// Leadership limits and opening new squads belong to the army screen's
// rules; until they come a unit joins a squad that the commander already
// leads in his own province.
int transferunit(int unr, int cnr, int squad, int)
{
    if (unr < 0 || cnr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "transferunit: bad unr");
    fatalif(cnr >= MAXCOMS, "transferunit: bad cnr");
    const int cu = com[cnr].unr;
    if (cu < 0 || squad < 0 || unit[unr].lnr != unit[cu].lnr)
        return 0;
    if (comsquadslot(cnr, squad) < 0)
        return 0;
    setgroupsquad(unr, squad);
    dropsquadcache(squad);
    return 1;
}
