// The description block of one spell as the spell card shows it: the
// header lines for the spell the card is about, the effect lines for every
// spell that follows it.
#pragma once

#include <cstdint>

// Adds the block of spell snr to the open box; first is the spell whose
// card it is (snr itself for the header lines). Nothing for spells outside
// the table.
void spelldescr(int snr, int first);

// A value that grows with the caster's level (1000 and more) at the
// spell's own path level; per gets how much each level above adds.
int64_t spellatlevel(int64_t v, int pathlevel, int *per);
