#include "world/nations/kingdom.h"

#include "world/tables/guards.h"

// A guard word follows the table: a write past its end changes it.
std::array<kingdomrec, MAXNATIONS> kingdom;
int32_t guardword5;
std::array<dominionrec, MAXNATIONS> dominion;
std::array<spellstuffrec, MAXNATIONS> spellstuff;
int16_t spellbook[MAXNATIONS][SPELLBOOKLEN];
