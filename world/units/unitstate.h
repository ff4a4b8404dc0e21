// A unit's state in battle and on the map: whether it can act, how fast it
// acts, what its surroundings give it, its afflictions and battle orders.
#pragma once

#include <cstdint>

// Battle target choice and battle order of the unit's squad (or of the
// commander himself); 0 without squad or commander.
int ubp(int unr);
int unitbattleorder(int unr);
// 0 when the unit can act, 1 or 2 when something keeps it from acting.
int actstate(int unr);
int actstatemounted(int unr);
int speedpct(int unr);         // 100 for a negative unit
// speedpct of a unit whose first and third flag words (getunitflags,
// getunitflags3) are f1 and f3, already read.
int speedpctof(uint64_t f1, uint64_t f3);
int actiondelay(int unr);      // 7500 for a negative unit
int powerbonus(int unr);
// As powerbonus, with the unit's dominion and darkness powers (what
// unitattr_nofx answers for them) already read along with other keys.
int powerbonuswith(int unr, int dompower, int darkpower);
// True when powerbonuswith(unr, dompower, darkpower) answers 0 wherever the
// unit stands, whatever the province's scales, weather, dominion and
// darkness: the unit is no commander and every power it reads is 0. Holds
// while the unit's own attributes do.
bool nopowers(int unr, int dompower, int darkpower);
int nbrafflictions(int unr);
// The list of the unit's (and its mount group's) afflictions.
void afflictiontext(int unr, char *buf, int size);
// Whether the unit's type can lose a natural weapon: 1 with the weapon lost,
// its replacement (0 none), the affliction flag and the text (100 chars).
int uas(int unr, int *weapon, int *replacement, int *flag, char *text);
