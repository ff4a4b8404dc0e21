// Screens the battle view opens that have their own homes to come: the
// unit statistics box, a unit's battle log, the spell card and the help
// pages. Until each is built it is a box with its title, the thing's name
// and "Exit", so the view's roads to them work and can be tested.
#pragma once

// The statistics of a unit; list holds the units of its square (n of them)
// that the box may step through.
void unitstatsbox(int unr, const int *list, int n);
// The statistics of a monster type.
void monstatsbox(int mnr);
// The lines of the battle log that name the unit.
void unitbatlogbox(int unr);
// The card of a spell.
void spellcardbox(int snr);
// A page of the help (page 21 the unit overview; 0 the battle view).
void helppagebox(int page);
