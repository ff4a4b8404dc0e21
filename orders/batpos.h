// Battle positions that the army set-up allows: a commander stands within
// 12 squares of the middle of his half of the field in either direction,
// and a squad further in the larger it is, so that all of it fits.
#pragma once

// Fits a position: slot -1 the commander's own, 0..4 that squad's (whose
// formation also becomes Skirmish when the squad is undisciplined). A
// commander below 0 or past the table, or a slot outside -1..4, stops the
// program ("enfpos").
void enfpos(int cnr, int slot);
// Half the width a squad of that many units takes on the field: 1..4.
int squadhalfwidth(int size);
