// What a province's fort is worth: administration, stores and walls with
// the climate's toll, siege and defender strengths, who controls the
// province, and how its population grows.
#pragma once

#include <cstdint>

// Fort values of the province, 0 without a fort.
int fortadmin(int lnr);
int fortstores(int lnr);
int gfdef(int lnr);
uint32_t fortflags(int lnr);
// The enchantments' part of the wall defence.
int walldefbonus(int lnr);
// 50 when the walls are enchanted to strike back, else 0.
int enchwallbonus(int lnr);
// 1 when the fort gives its battle bonus.
int fortbonus(int lnr);
// Fort type an illusion shows on a province without a fort, else 0.
int illusoryfort(int lnr);

// 1 when the fort's holder is not on the owner's team.
int isbesieged(int lnr);
// Summed siege strength of the nation's units in the province; with
// orderfilter only those whose commander defends, breaks the siege or
// waits. Cached per province for one nation.
int siegestrength(int nation, int lnr, int orderfilter);
int ownersiege(int lnr);
// Forgets the siege figures of one province, or of all for -1.
void clearlandcache2(int lnr);
// Defence strength of the fort's defenders; *castle (may be null) gets the
// part the province defence troops give.
int countdefenders(int lnr, int *castle);

// 1 when the province's sites deliver gems to the nation.
int landownedfor(int nation, int lnr);
// 1 when the nation controls the province's taxes.
int landcontrolled(int nation, int lnr);
// The playable nation whose capital the province is, -1 none.
int capitalnation(int lnr);
// Bonus to the recruitment limit of the province.
int reclimitbonus(int nation, int lnr);
// Commander points owed by the commander queue.
int queuecompoints(int lnr);

// Population growth parts in percent.
int terrainmodifier(uint64_t mask);
int densitymodifier(int lnr);
int landpopgrowth(int lnr);

// Places off the map whose units stay out of battle counts.
int offmapplace(int place);
int offmapplacenarrow(int place);
