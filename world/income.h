// Province income, resources and supply. The supply figures scan the whole
// unit table, so they are cached per province until cleared.
#pragma once

#include <cstdint>

#include "world/land.h"

extern int16_t supcachenation[MAXLAND];  // nation the figures are for, -1 none
extern int32_t supcacheown[MAXLAND];     // supply eaten by that nation, -1 not computed
extern int32_t supcacheteam[MAXLAND];    // by its whole team, -1 not computed

// Forgets the cached figures of one province, or of every province for -1.
void clearlandcache(int lnr);
