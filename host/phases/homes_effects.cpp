// Homes of least behaviour: events and effects: the event phase wrappers and
// the monthly item and unit effects. Each logs its name and changes nothing
// until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"

void host_luck() { phasehome("host_luck"); }
void host_globalevents() { phasehome("host_globalevents"); }
void host_magicitems() { phasehome("host_magicitems"); }
void host_unitfx() { phasehome("host_unitfx"); }
void host_landunitfx() { phasehome("host_landunitfx"); }
