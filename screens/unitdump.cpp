/*
 * Writes a unit's record to the log, followed by the living units that have it as master, and puts
 * a broken unit on the screen. The log comes first in brokenunitviews, so it is written before any
 * box opens.
 */
#include "screens/unitdump.h"

#include <algorithm>

#include "gui/dialogs/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/comlinks.h"
#include "world/game/settings.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

const char *typename_(int mnr)
{
    // The unit may be a broken one, so a type number outside the table gives "?" instead of a read
    // past its end.
    return (mnr >= 0 && mnr < monstercap) ? monster[mnr].name : "?";
}

void dumpone(int unr)
{
    const unitrec &u = unit[unr];
    mess("----- %s (unr %d) -----\n", typename_(u.mnr), unr);
    mess("mnr %d hp %d lnr %d home %d owner %d xp %d age %d\n", u.mnr, u.hp, u.lnr, u.homelnr,
         u.owner, u.xp, u.age);
    mess("squad %d master %d cnr %d affl %llx flags %llx flags2 %llx\n", u.squad, u.master, u.cnr,
         static_cast<unsigned long long>(u.affl), static_cast<unsigned long long>(u.flags),
         static_cast<unsigned long long>(u.flags2));
    for (int i = 0; i < UNITEFFECTS; i++)
        if (u.effkey[i] != 0) mess("  effect %d = %lld\n", u.effkey[i], static_cast<long long>(u.effval[i]));
}

}  // namespace

void dumpunit(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    dumpone(unr);
    // Every unit that rides with this one as master of its group: mounts
    // and riders alike, not only commanders.
    const int last = std::min(highestunit, MAXUNITS - 1);
    // highestunit is itself included, and capped in case it lies beyond the table.
    for (int v = 0; v <= last; v++) {
        if (v == unr || unit[v].hp <= 0 || unit[v].master != unr) continue;
        mess("--- %s (unr %d) has master %d \n", typename_(unit[v].mnr), v, unr);
        dumpone(v);
    }
}

void brokenunitviews(int unr, const char *msg)
{
    // With a number outside the table only the message box is left, as the other views read the
    // record.
    bool isunit = unr >= 0 && unr < MAXUNITS;
    if (isunit) dumpunit(unr);
    if (!nocrashbox) boxmsg("Något gick fel\n\n unit %d\n\n%s", unr, msg);
    if (isunit && !settings.textonly && !nocrashbox) ustatbox(unr, nullptr, 0, stat_inplay);
}
