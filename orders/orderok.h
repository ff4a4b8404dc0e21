// Whether a commander may hold an order where he stands.
#pragma once

// 1 when the commander may hold order code k, else 0. k = -1 checks his
// current order with its arguments (the spell of a ritual must be known,
// the item of a forging must be one he may ever forge); Defend is always
// allowed to a commander with a unit.
int orderok(int cnr, int k);

// Where a commander stands, seen from his nation, as the order rules judge
// it.
struct compos {
    bool home;        // his nation owns the province and holds its fort
    bool hostile;     // foreign ground, someone else's fort
    bool besieged;    // holds the fort of a province his nation does not own
    bool facingfort;  // a hostile fort that is not the owner's
    bool friendly;    // owner and fort holder are on his team
    bool reach;       // a covert order reaches its target
};
// The position of commander cnr (unit u of nation n) in province p.
compos orderposition(int cnr, int u, int n, int p);
