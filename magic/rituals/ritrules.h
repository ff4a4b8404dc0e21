// Rules the ritual effects share: the might of a new enchantment, the
// Arcane Decree's weight on dispels, magic paths that attune or are
// stripped, where a carried traveller comes down, and the names of thrones.
#pragma once

// 1 when the word occurs in the text, case ignored; 0 otherwise (and for a
// null text or word).
int textcontains(const char *text, const char *word);

// The name of the nation's throne.
const char *thronename(int nation);

// The might the commander gives an enchantment of the spell with the extra
// gems: the gems (halved for a Blood spell, at least 0) and 5 for every
// level above the spell's need in its first path.
int enchmight(int cnr, int snr, int gems);
// What the Arcane Decree takes from the nation's dispels and enchantments:
// half its might outside its owner's team, 0 within it or without a decree.
int decreepenalty(int nation);
// The commander's attuned paths may each rise by one (up to 10), more
// readily where magic is strong; how many rose.
int attunepaths(int cnr);
// Takes away every level 1..limit of the commander's paths in the class (a
// path 0..9, or 51, 52, 53, 55); the sum of the levels taken.
int strippaths(int cnr, int cls, int limit);
// Where a traveller carried from start towards dest comes down, stopping
// on each step with the chance in percent.
int driftlanding(int start, int dest, int chance, int flags);
