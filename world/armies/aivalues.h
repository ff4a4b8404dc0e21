// What the computer players think of units and provinces, as far as the
// world rules ask it.
#pragma once

// Combat strength of one unit for army comparisons: at least 5 for a unit,
// 0 for a negative unit number.
int unitstr(int unr);
// 0, 1 or 2: how much the province's holders threaten the nation.
int landthreat(int nat, int lnr);
