// Whether a commander may hold an order where he stands.
#pragma once

// 1 when the commander may hold order code k, else 0. k = -1 checks his
// current order with its arguments (the spell of a ritual must be known,
// the item of a forging must be one he may ever forge); Defend is always
// allowed to a commander with a unit.
int orderok(int cnr, int k);
