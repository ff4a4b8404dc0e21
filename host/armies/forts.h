// Forts pulverised, mercenaries without a leader, what a conquest changes
// in a province, beaten armies dispersing, and nations leaving the game.
#pragma once

// Units that pulverise fortresses do so.
void fortkill();
// Mercenaries whose commander is gone leave.
void mercdesertion();

// The nation takes the fort: both queues, the commander report switch and
// the construction are cleared; the temple stays only for a nation that
// converts temples and has a priest there. Answers the priest, -1 none.
int conquerfort(int lnr, int nation);
// The nation's commander in the province with the highest Holy level
// above 0, -1 none.
int fortpriest(int lnr, int nation);
// 1 when a temple in the province stays with its conqueror: a nation that
// converts temples, with a priest there.
int templestays(int lnr, int nation);
// Appends the temple sentence of a conquest to the battle report text,
// asked while the temple still stands.
void templemsg(char *text, int size, int winner, int lnr, int loser);
// The sentence on the state of the province's walls; the next call
// overwrites it.
const char *walltext(int lnr);
// Pillage strength of the commander's army in his province.
int armypillstr(int cnr);
// The nation's leaderless units in the province break: some die, the rest
// flee. Answers dispersed + killed; the outputs may be null. With
// squadslater the empty squads they leave are the caller's to drop (a
// clean-up of every squad follows), else they are dropped here.
int disperseunits(int lnr, int nation, int *dispersed, int *killed, bool squadslater = false);
void killnationunits(int nation);
// The nation leaves the game: its provinces go to the independents, its
// dominion fades when no team mate plays on, and its units die.
void removenation(int nation);
