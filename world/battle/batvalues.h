// What the battle in progress adds to a unit's values: harassment from the
// attacks it has met, the terrain of its square, and battle-wide attribute
// totals. Everything answers 0 while no battle is fought.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// Whether a battle is being fought now (batland not negative).
int inbattle();
int harassment(int unr);
int unitsqterr(int unr);
// Over the living units in the battle's province (of the nation, or all for
// -1): the sum (sum set) or the largest of the attribute.
int64_t battleattrtotal(int nation, ukey key, int sum);
