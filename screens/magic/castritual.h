// Choosing a ritual for a commander and turning it into his order.
#pragma once

// The rituals the commander has the power to cast, one button each, and
// "Cancel": the chosen spell, 0 when cancelled.
int choosespell(int cnr, const char *title);
// Gives the commander the order to cast the spell (from a carried item
// when itemspell is set): 1 given; 0 cancelled or refused by the order
// rules; -9 no spell; a negative refusal of the ritual rules (ccls). A
// ritual cast at a distance asks for its target province within its range.
// The gems are the spell's base cost, set aside from the nation's store.
// A commander past the table ends the program ("castrit: bad cnr").
int castritual(int cnr, int snr, int itemspell);
