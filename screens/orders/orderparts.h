// What the order menus ask of where a commander stands, and the names of
// the kinds the dead rise as.
#pragma once

#include "orders/orderok.h"

// The position of a commander with a unit in a province.
compos comwhere(int cnr);
// The plural name of what an order of raising or calling the dead brings:
// the order's own text without its lead word ("Manikins" for the plain
// Reanimate).
const char *reanimkind(int order);
// 1 when the province is some nation's home.
int provishome(int lnr);
