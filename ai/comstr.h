// How strong a commander's army looks to the computer players and to the
// host step when two armies meet on the march.
#pragma once

// The commander's own strength with that of every unit he leads; 0 for a
// negative number, a free slot or a dead commander.
int comstr(int cnr);

// Strength of the nation's army in the province: every living unit of the
// nation there that is not sneaking.
int armystrength(int nation, int lnr);
