// What a unit wears and how well it is protected: its armour pieces as items
// replace the monster type's own, protection by hit location with natural
// protection folded in, shields, and lookups on armour rows.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// The n-th armour piece (from 0), 0 when none. *cond (may be null): 0 intact,
// 1 damaged, 2 badly damaged; *item (may be null): the item it comes from, 0
// for the monster type's own armour.
int getarmor(int unr, int n, int *cond, int *item);
// The armour rows getarmor answers for n = 0, 1, ... in one look, at most
// cap of them; the count written.
int armorset(int unr, int *out, int cap);
// Sum of the armours' encumbrance; unless raw, lowered by the unit's
// armour-encumbrance percentage.
int armorencsum(int unr, int raw);

// Armour protection at a hit location (loc_head .. loc_shield).
int locprot(int unr, int loc);
// Natural protection against a weapon with the given flag word.
int getnatprot(int unr, uint64_t wflags);
// Overall protection 0..40.
int getprot(int unr, uint64_t wflags);
// getprot, and the armour rows armorset answers (at most cap, *n of them
// written), from one look at what the unit wears.
int getprotset(int unr, uint64_t wflags, int *out, int cap, int *n);
// Armour protection without natural protection; *head and *body (may be null).
int getprot2(int unr, int unused, int *head, int *body);
int getprothead(int unr, uint64_t wflags);
int getprotavg(int unr, uint64_t wflags);

int hasshld(int unr);
int getshlddef(int unr);
// Shield protection; *magic (may be null) gets the "magicarmor" value of the
// unit's last armour piece.
int getshldprt(int unr, int *magic);
int getshldprt2(int unr);

// Armour row lookups; an armour number below 1 gives 0.
int armorheadprot(int anr);
int armorbodyprot(int anr);
int armorshieldprot(int anr);
const char *armorlocname(int loc);
int armorattr(int anr, ukey key);
int armorattrdef(int anr, ukey key, int def);
int monarmorattr(int mnr, ukey key);
void setarmorattr(int anr, ukey key, int value);
// Map-move penalty of wearing the armour.
int armormovepen(int anr);
