// Homes of least behaviour: the world's month: faith, sites and horrors,
// commander works, dominion, the life of units, site and dominion effects,
// land and thrones, hordes, uncontrolled commanders. Each logs its name and
// changes nothing until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"
#include "host/world/works.h"

void host_lostintimeandspace() { phasehome("host_lostintimeandspace"); }
void host_lost() { phasehome("host_lost"); }
void host_se() { phasehome("host_se"); }
void host_horrors() { phasehome("host_horrors"); }
void host_eaterofgods() { phasehome("host_eaterofgods"); }
void host_hunterofheroes() { phasehome("host_hunterofheroes"); }

// The manikin picker of the province effects: no type suits a province
// until it lands (-1), so the manikin order raises none.
int manikintype(int) { return -1; }
