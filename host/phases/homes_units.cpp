// Homes of least behaviour: units: mounts and riders, immortals (the units of
// the host step). Each logs its name and changes nothing until its part of
// the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"

void lonehorse() { phasehome("lonehorse"); }
