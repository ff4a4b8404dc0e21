#include "world/nations/kingdom.h"

std::array<kingdomrec, MAXNATIONS> kingdom;
std::array<dominionrec, MAXNATIONS> dominion;
std::array<spellstuffrec, MAXNATIONS> spellstuff;
int16_t spellbook[MAXNATIONS][SPELLBOOKLEN];
