// The province values the event engine sets and tests: the event code that
// ties story events together, the story flag, the month's trouble flag and
// the two corpse counts.
#pragma once

#include <cstdint>

#include "world/provinces/land.h"

// The province's event code, 0 none. The twelve values of lint are the
// site slots' use counters.
inline int32_t &provcode(int lnr) { return land[lnr].lint1; }

// The province flag word: bit 7 marks dominion or unrest trouble caused
// this month, bit 8 the story flag.
constexpr int16_t lf_trouble = 1 << 7;
constexpr int16_t lf_story = 1 << 8;
inline int16_t &provflags(int lnr) { return land[lnr].lval3; }

// The common dead of the province (the pool takepop fills) and the second
// count of bodies.
inline int16_t &corpses(int lnr) { return land[lnr].lval4; }
inline int16_t &corpses2(int lnr) { return land[lnr].lval5; }
