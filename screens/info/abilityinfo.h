// The explanation of one ability of a unit: its icon, a heading naming it
// and its strength for this unit, and what it does.
#pragma once

// Shows the box until the player leaves it; a negative unit does nothing.
// Ability 12 (blessed) shows the nation's blessings instead.
void abilityinfo(int unr, int nr);
// The heading and the description the box shows (empty when it has none),
// for the tests and the boxes that list explanations.
void abilityexplain(int unr, int nr, char *heading, int hsize, char *text, int tsize);
