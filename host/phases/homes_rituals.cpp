// Homes of least behaviour: rituals at host time. Each logs its name and
// changes nothing until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"

void host_c() { phasehome("host_c"); }
void host_farkill() { phasehome("host_farkill"); }
