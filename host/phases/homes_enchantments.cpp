// Homes of least behaviour: global enchantments of the month. Each logs its
// name and changes nothing until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"

void host_ench() { phasehome("host_ench"); }
