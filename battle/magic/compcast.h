// The computer's choice of a battle spell for a commander.
#pragma once

// Chooses (spell -1 = the best) and casts a spell for the commander.
int comp_castspell(int cnr, int spell, int view, int round, int flag);
// Moves the aim (x, y) of a flying spell to where the unit standing there
// will be when the spell lands, unless the caster's lead skill for the spell
// is 100 or more. Spells without a flight look strike at once and keep
// their aim. 1 when the aim moved.
int anticipatespell(int cnr, int spell, int *x, int *y);
