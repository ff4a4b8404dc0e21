// What a unit does when its delay runs out: the per-tick countdown and the
// dispatcher that finishes a pending action, lets afflictions act, or
// carries out the unit's battle order.
#pragma once

#include <cstdint>

#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/units/unit.h"

// The per-tick step of a living unit whose wait may end with these ticks,
// or that leads a mount group (its mounts count down with it).
void tickunit_wake(int unr, int ticks);

// The countdown of a living unit that goes on waiting through these ticks:
// its delay and a pending follow-up are counted down and nothing else of
// the battle changes. False, with nothing done, when its wait ends or it
// leads a mount group: then tickunit_wake takes the step.
inline bool tickwaits(unitrec &r, int ticks)
{
    if (ticks < 0 || batdelay(r) <= ticks || r.master == -2) return false;
    setbatdelay(r, batdelay(r) - ticks);
    if (firedelay(r) != 0) setfiredelay(r, firedelay(r) > ticks ? firedelay(r) - ticks : 0);
    return true;
}

// The per-tick step of one unit on the field. Nearly every call finds the
// unit still waiting on its own: that countdown is done here, and only the
// rest goes on to tickunit_wake.
inline void tickunit(int unr, int ticks)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &r = unit[unr];
    // A fallen unit does nothing.
    if (r.hp <= 0) return;
    if (tickwaits(r, ticks)) return;
    tickunit_wake(unr, ticks);
}
// 1 when the unit could act (alive, on the field, no object, valid type).
int executeorder(int unr);

// A living unit of the table for which executeorder does nothing: it
// stands in another province, is a field object or has no type. Its wake
// only counts its waits down (unless it leads a mount group).
inline bool actsnever(int unr, const unitrec &r)
{
    return (r.owner == OBJECTNATION || r.lnr != batland || r.mnr < 0) && unr >= 0 && unr <= highestunit &&
           unr < MAXUNITS;
}
// Holds the unit for 10000 ticks when it has no delay; 1 when it did.
int idle(int unr);
// Fires at a random enemy in range (or strikes a near one); 1 when it acted.
int randomfire(int unr);
// Flies at the target (or the target squad); 1 when it acted.
int flyattack(int unr, int target, int targetsquad);
