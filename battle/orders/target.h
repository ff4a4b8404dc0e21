// Target choice: the enemy unit a unit or squad goes for, by target class.
#pragma once

// The unit that nation's unit unr (-1: from the field's centre) should go
// for by target class ttype (0 any .. 11 closest ordinary unit); missile 1
// seeks a missile target. Squads smaller than minsquad are passed over.
// -1 when none.
int gettarget(int nation, int ttype, int unr, int missile, int minsquad);
