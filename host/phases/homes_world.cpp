// Homes of least behaviour: the world's month: faith, sites and horrors,
// commander works, dominion, the life of units, site and dominion effects,
// land and thrones, hordes, uncontrolled commanders. Each logs its name and
// changes nothing until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/world/works.h"


// The manikin picker of the province effects: no type suits a province
// until it lands (-1), so the manikin order raises none.
int manikintype(int) { return -1; }
