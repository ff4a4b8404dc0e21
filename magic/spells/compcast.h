// The computer's choice of a battle spell for a commander.
#pragma once

// Chooses (spell -1 = the best) and casts a spell for the commander.
int comp_castspell(int cnr, int spell, int view, int round, int flag);
