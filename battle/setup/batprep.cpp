#include "battle/setup/batprep.h"

#include "battle/setup/batitems.h"
#include "battle/units/create.h"
#include "startup/exit.h"
#include "world/units/unit.h"

// The fresh battle state of a unit that joins: no action under way, its
// order to be given, ammunition full and the battle's temporary effects
// gone. Blessings, berserk starts and glamour powers come with the battle
// start.
void ibu1(int unr, int clearpos)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "ibu1: bad unr");
    unitrec &u = unit[unr];
    fatalif(u.mnr < 0, "ibu: bad m");
    u.prepparam = u.order = 0;
    u.actionstate = u.delay = u.firedelay = u.moralemod = 0;
    u.moraleproblems = u.fatigue = u.harassment = 0;
    u.preptarget = -1;
    u.falsedamage = u.batkills = 0;
    u.facing = 0;
    u.ordpar = u.ordpar2 = 0;
    if (clearpos) u.batx = u.baty = -1;
    fullammo(unr);
    u.poison = u.ordstage = u.anim = 0;
    u.animtime = 0;
    u.marchdx = u.marchdy = u.movedx = u.movedy = 0;
    u.prevx = u.prevy = -1;
    clearbateffects(unr);
}
