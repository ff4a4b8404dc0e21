// Homes of least behaviour: the nations' month: start of turn, computer
// players, settings and passwords, research and recruiting, forging and
// pearls, upkeep, mercenaries, items in play, scores and order checks. Each
// logs its name and changes nothing until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/driver/hoststate.h"
#include "host/phases/home.h"

void horrorseeds() { phasehome("horrorseeds"); }
void randomheroes() { phasehome("randomheroes"); }
void updatescorelist() { phasehome("updatescorelist"); }
void host_heroes() { phasehome("host_heroes"); }
void updknowby() { phasehome("updknowby"); }
void finalscores() { phasehome("finalscores"); }
void expirestates() { phasehome("expirestates"); }
void host_statistics() { phasehome("host_statistics"); }
void indepmoves() { phasehome("indepmoves"); }
