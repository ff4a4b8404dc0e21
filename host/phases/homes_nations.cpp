// Homes of least behaviour: the nations' month: start of turn, computer
// players, settings and passwords, research and recruiting, forging and
// pearls, upkeep, mercenaries, items in play, scores and order checks. Each
// logs its name and changes nothing until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/driver/hoststate.h"
#include "host/phases/home.h"

void expirestates() { phasehome("expirestates"); }
