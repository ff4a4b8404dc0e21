// Units that change what they are or whom they serve: polymorph, charm and
// enslavement.
#pragma once

// Turns the unit into the monster type; force overrides polymorph immunity.
// 1 when it changed.
int setunitmonster(int unr, int mnr, int force);
// Hands the unit's whole mount group to the nation.
void charmentiregroup(int unr, int nation);
// Hands a unit (with its group) to the nation in battle; free also strips and
// releases its commander; force charms even a pretender. 1 when done.
int charmunit(int unr, int nation, int free, int force);
