// Province income, resources, recruitment points and supply. Every figure
// is recomputed from the world state; only the supply eaten is cached per
// province, because it scans the whole unit table.
#pragma once

#include <cstdint>

#include "world/provinces/land.h"

extern int16_t supcachenation[MAXLAND];  // nation the figures are for, -1 none
extern int32_t supcacheown[MAXLAND];     // supply eaten by that nation, -1 not computed
extern int32_t supcacheteam[MAXLAND];    // by its whole team, -1 not computed

// Where the province record keeps what the siege and the monthly supply
// count store. The first six of the twelve saved values hold the visits to
// the site slots (host/world/land.h); the supply counts come after them.
inline int16_t &siegeturns(int lnr) { return land[lnr].lval4; }
inline int32_t &storedteamsupply(int lnr) { return land[lnr].lint[6]; }
inline int32_t &storedalliedsupply(int lnr) { return land[lnr].lint[7]; }
// What the owner's armies pillaged here this month, added to the supply.
inline int32_t &pillageyield(int lnr) { return land[lnr].lint2; }

// Forgets the cached figures of one province, or of every province for -1.
void clearlandcache(int lnr);

// Base income of a province, 0 or more.
int gbi(int lnr);
// Base resources of a province for the nation.
int gbr(int lnr, int nation);
// Gold the nation draws from the province this month.
int gi(int lnr, int nation);
// The world's income bonus in percent: what every living unit adds. While
// a hold is in force it is summed once and kept, for a phase that asks the
// income of every province of every nation with no unit changing between.
int worldincomepct();
// The nation's income bonus in percent from its sites and its own nature;
// while a hold is in force it is summed once for each nation and kept.
int nationincomepct(int nation);
struct worldincomehold {
    worldincomehold();
    ~worldincomehold();
    worldincomehold(const worldincomehold &) = delete;
    worldincomehold &operator=(const worldincomehold &) = delete;
};
// Resources available to the nation in the province.
int gr(int lnr, int nation);
// Percent of the province's resources that neighbouring own forts draw.
int gresdr(int lnr);
// Recruitment points, commander recruitment points and holy points.
int grp(int lnr);
int gcrp(int lnr);
int ghp(int lnr);
// Resources owed by the province's two recruitment queues.
int rq(int lnr);
// Recruitment points owed by the unit queue.
int queuerecpoints(int lnr);

// Supply the province offers the nation; with full the supply line and the
// fort rules apply.
int getsupply(int lnr, int nation, int full);
// Supply bonus from the nation's forts near the province.
int supline(int lnr, int nation, int from, int from2, int depth, int maxdepth);
// Supply a unit, or the whole mount group it leads, eats.
int unitsupplyuse(int unr);
// Supply eaten in the province by the nation's live units (team set: every
// nation of its team); cached.
int landsupplyused(int lnr, int nation, int team);
// Supply eaten by the owner's allies, when the game lets them share.
int alliedsupplyused(int lnr);
// Every province's storedteamsupply and storedalliedsupply from one walk
// over the units: the figures of landsupplyused(l, owner, 1) and
// alliedsupplyused(l), whose caches it leaves as they would, without a walk
// for each province.
void storeallsupply();
// The caches of landsupplyused(l, nation, 0) for every province whose
// figure landsupplyeaten(l, nation) reads, from one walk over the units:
// what those calls would leave, without a walk for each province.
void storeownsupply(int nation);
// Supply eaten in the province counted against the nation.
int landsupplyeaten(int lnr, int nation);
// Supply eaten by the nation's armies in, moving into, or aiming rituals at
// the province; *units and *siege (either may be null) get the unit count
// and the summed siege strength.
int armysiegesum(int nation, int lnr, int here, int moving, int ritual, int *units,
                 int *siege);
