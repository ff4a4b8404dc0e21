// Homes of least behaviour: armies: movement, the month's battles, income and
// pillage, covert operations, sieges and control, unit checks, gateways,
// forts and fallen nations. Each logs its name and changes nothing until its
// part of the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"

void throneblessings() { phasehome("throneblessings"); }
