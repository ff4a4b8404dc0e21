// Small armies made on the spot: a commander with a squad of troops in a
// province, and the emptying of a province (the scratch province 0 before
// and after a small battle).
#pragma once

// A commander of the commander type (a summon code below -1 is resolved to
// a monster type) for the nation in the province, with a new squad of
// `count` units of the unit type when count is 1 or more and the unit type
// names a creature. The commander, or -1 when none was made.
int popgang(int unittype, int comtype, int count, int nation, int lnr);
// Removes every unit and commander standing in the province.
void killand(int lnr);

// A commander of the type (a negative summon code picks one) for the nation
// in the province; -1 when none could be made.
int popcom(int comtype, int nation, int lnr);
// Gems for a commander by his magic paths, at the level given.
int randcomboost(int cnr, int level);
