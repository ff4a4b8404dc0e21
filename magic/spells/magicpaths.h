// Small rules about magic paths that battle spells, rituals and the host
// share: battle spell range, gems a commander carries, mirror images of
// glamour mages, raising a commander to a monster type's paths and the path
// a nation's god favours.
#pragma once

#include <cstdint>

#include "world/nations/kingdom.h"
#include "world/units/unit.h"

// Gems of each path that a nation's commanders took in this month outside
// the treasury; the host's income report adds them. Not saved.
extern int16_t monthgems[MAXNATIONS][NPATHS];

// Range of a battle spell for this caster in battlefield squares; level -1
// stands for the caster's level in the spell's first path.
int spellrange(int cnr, int snr, int level);
// Adds gems of the path to what the commander carries, never past 40 in
// paths 0..8 together; with countincome they count as the nation's gem
// income of the month too. 1 when something was added.
int addcomgems(int cnr, int path, int amount, int countincome);
// Mirror images the unit gets: twice its commander's Glamour level plus
// one for a glamour-born type.
int glamourpower2(int unr);
// Raises each of the commander's path levels to the monster type's; the
// number of paths raised.
int grantmonpaths(int cnr, int mnr);
// The path 0..8 in which the nation's god is strongest above level 3; -1
// when none, and for nations without a god of their own.
int godpath(int nation);
