// Moving an army into a province in the host's movement phase, with the
// losses that crippled and limping units suffer on a long march and the
// wounds of burning lands, dealt by the one hit rule.
#pragma once

// 1 when the army was moved, 0 when nothing was done.
int longmarch(int cnr, int to);
