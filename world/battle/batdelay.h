// A unit's waits in battle: its delay, the ticks until it acts again, and
// its fire delay, what is left before a mounted archer's shot or a
// follow-up strike. Every reader and writer of the two goes through these,
// so the tick may keep them in whatever form it counts them down in.
// A value set is kept as the 16-bit field keeps it.
#pragma once

#include <cstdint>

#include "world/battle/battlefield.h"
#include "world/units/unit.h"

// Counts the waits given to field objects: every setbatdelay or
// setfiredelay that leaves an object's wait other than 0. The tick passes
// over objects with no wait to count down (their turn does nothing) and
// looks at them again once this moves.
extern uint32_t objectwaitgen;

inline int16_t batdelay(const unitrec &r) { return r.delay; }
inline void setbatdelay(unitrec &r, int ticks)
{
    r.delay = static_cast<int16_t>(ticks);
    if (r.owner == OBJECTNATION && r.delay != 0) objectwaitgen++;
}
inline int16_t firedelay(const unitrec &r) { return r.firedelay; }
inline void setfiredelay(unitrec &r, int ticks)
{
    r.firedelay = static_cast<int16_t>(ticks);
    if (r.owner == OBJECTNATION && r.firedelay != 0) objectwaitgen++;
}

// The tick's own countdown of a wait its pass holds: a wait lowered, never
// given, so not counted as one given to an object.
inline void lowerbatdelay(unitrec &r, int ticks) { r.delay = static_cast<int16_t>(ticks); }
inline void lowerfiredelay(unitrec &r, int ticks) { r.firedelay = static_cast<int16_t>(ticks); }
