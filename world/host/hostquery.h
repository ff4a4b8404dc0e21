// Questions the host step answers for the world rules: dominion strength,
// counts of living units, hidden movement.
#pragma once

// Signed dominion strength of the nation's team in the province.
int fd(int nation, int lnr);
// Living units of a type (-1 any) in a province (-1 everywhere, -2 on the
// map) of a nation (-1 any); hidden 0 leaves out sneaking and hidden units;
// base 1 or 2 compares base forms.
int mc(int mnr, int lnr, int nation, int hidden, int base);
// 1 when the unit moves hidden this turn.
int issneaking(int unr);
