// Homes of least behaviour: the world's month: faith, sites and horrors,
// commander works, dominion, the life of units, site and dominion effects,
// land and thrones, hordes, uncontrolled commanders. Each logs its name and
// changes nothing until its part of the host step lands.
#include "host/phases/phases.h"

#include "host/phases/home.h"

void host_preach() { phasehome("host_preach"); }
void host_heresy() { phasehome("host_heresy"); }
void host_tartarianheresy() { phasehome("host_tartarianheresy"); }
void host_claim() { phasehome("host_claim"); }
void earlycomstuff() { phasehome("earlycomstuff"); }
void host_lostintimeandspace() { phasehome("host_lostintimeandspace"); }
void host_lost() { phasehome("host_lost"); }
void host_se() { phasehome("host_se"); }
void host_app() { phasehome("host_app"); }
void host_reb() { phasehome("host_reb"); }
void host_awake() { phasehome("host_awake"); }
void host_horrors() { phasehome("host_horrors"); }
void host_eaterofgods() { phasehome("host_eaterofgods"); }
void host_hunterofheroes() { phasehome("host_hunterofheroes"); }
void comstuff() { phasehome("comstuff"); }
void spreaddom() { phasehome("spreaddom"); }
void dominionscales() { phasehome("dominionscales"); }
void dominionfx() { phasehome("dominionfx"); }
void host_hybrids() { phasehome("host_hybrids"); }
void dofeat() { phasehome("dofeat"); }
void host_deadeater() { phasehome("host_deadeater"); }
void host_age() { phasehome("host_age"); }
void host_mummies() { phasehome("host_mummies"); }
void doheal() { phasehome("doheal"); }
void host_insanity() { phasehome("host_insanity"); }
void host_tartarian() { phasehome("host_tartarian"); }
