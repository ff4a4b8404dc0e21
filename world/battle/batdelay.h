// A unit's waits in battle: its delay, the ticks until it acts again, and
// its fire delay, what is left before a mounted archer's shot or a
// follow-up strike. Every reader and writer of the two goes through these,
// so the tick may keep them in whatever form it counts them down in.
// A value set is kept as the 16-bit field keeps it.
#pragma once

#include <cstdint>

#include "world/units/unit.h"

inline int16_t batdelay(const unitrec &r) { return r.delay; }
inline void setbatdelay(unitrec &r, int ticks) { r.delay = static_cast<int16_t>(ticks); }
inline int16_t firedelay(const unitrec &r) { return r.firedelay; }
inline void setfiredelay(unitrec &r, int ticks) { r.firedelay = static_cast<int16_t>(ticks); }
