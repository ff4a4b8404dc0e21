// Homes of least behaviour left in the nations' month: the countdown of
// timed commander states at "Expire" belongs to the small host operations
// and logs its name and changes nothing until they land.
#include "host/phases/phases.h"

#include "host/driver/hoststate.h"
#include "host/phases/home.h"

void expirestates() { phasehome("expirestates"); }
