// After a battle: the battlefield turns back into the strategic map. What
// existed only for the battle ends, survivors are settled, items dropped by
// the fallen go to commanders who held the field, and the view and battle
// thread are reset.
#pragma once

constexpr int BATFOUNDLEN = 2000;

// Sentences on the items found after the battle, for the battle report.
extern char batfoundtext[BATFOUNDLEN];
// Nation of the first commander who found an item; -1 none yet.
extern int batfinder;

void battleaftermath();
void cleanupbattle();
// Removes the temporary units of the kind from the province; with
// singlebattle also the units that live for one battle.
void ratu(int lnr, int singlebattle, int kind);
// The owner of every real unit on the field, -2 none, -1 several.
int fieldowner();
// The same from the squares the tick keeps in use only (fieldsquares): a
// square dropped from them holds no living unit. What the battle tick asks
// every few passes; fieldowner reads every square of the field.
int fieldownerinuse();
// The monster type the unit's body rises as when raised soulless, or -1.
int soult(int unr);
