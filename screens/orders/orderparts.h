// What the order menus ask of where a commander stands, and the names of
// the kinds the dead rise as.
#pragma once

// Where the commander stands, seen from his nation, as the order rules
// judge it.
struct compos {
    bool home;        // his nation owns the province and holds its fort
    bool hostile;     // foreign ground, someone else's fort
    bool besieged;    // holds the fort of a province his nation does not own
    bool facingfort;  // a hostile fort that is not the owner's
    bool friendly;    // owner and fort holder are on his team
    bool reach;       // a covert order reaches its target
};
// The position of a commander with a unit in a province.
compos comwhere(int cnr);
// The plural name of what an order of raising or calling the dead brings:
// the order's own text without its lead word ("Manikins" for the plain
// Reanimate).
const char *reanimkind(int order);
// 1 when the province is some nation's home.
int provishome(int lnr);
