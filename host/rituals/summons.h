// Summoning rituals: what the summoner's own abilities add to a summons.
#pragma once

// Extra creatures the commander's abilities (and, for a few kinds, the
// known sites of his province) add when he summons the type or code; 0 for
// a commander without a unit.
int summonbonus(int cnr, int code);
