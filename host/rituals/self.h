// Rituals on the caster himself, the nation's own units, its provinces,
// its treasury and its knowledge.
#pragma once

#include "host/rituals/ritual.h"

bool isselfeffect(int effect);
int ritself(ritualcast &r, int effect);

// The magic paths of the new shape come to the commander: every path rises
// to at least the shape's own level.
void shapemagic(int cnr, int mnr);
// Removes the commander's levels in the path or group that are at most the
// limit; the levels removed.
int clearlowpaths(int cnr, int path, int limit);
