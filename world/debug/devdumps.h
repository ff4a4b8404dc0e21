// The developer's small readers of the world: the names of a monster's flag
// bits, the terrain words of a magic site, and two changes to a commander
// that test battles use.
#pragma once

#include <cstdint>

// The set bits of the low half of a monster flag word as "res_..." names
// joined by '+', "res_nil" for none. The text lives in a buffer of the
// function, valid until the next call.
const char *resflagnames(uint32_t flags);

// The words of a site's terrain word, in the order the site box shows them:
// "any" for every land and water bit at once, else "anyland" for every land
// bit, then the remaining bits' words. Answers how many were put in words
// (at most max).
int siteterrainwords(int32_t loc, const char **words, int max);

// ORs the bits into the item flags of every occupied item slot of the
// commander; nothing for a negative number or a commander without a unit.
void markitems(int cnr, int bits);
// Raises the commander's first magic path above 0 by one; a commander
// without magic stays as it is.
void raisepath(int cnr);
// Clears the arena province for a test battle: removes up to 10 walls of
// fire (enchantment 73) aimed at the target province, whoever cast them.
// The commander is the arena test's own and changes nothing here.
void arenaench(int target, int cnr);
