/*
 * Fixed answers for spell lookups, dome checks and death effects: the arguments are ignored and no
 * game state changes.
 */
#include "magic/spells/magicrules.h"

int spellname2nbr2(const char *, int) { return -1; }
int telearmy(int, int, int) { return 0; }
void queuespellevent(int, int, int) {}
int hostdomes(int, int, int) { return 1; }
void deathcurseeffect(int, int, int) {}
const char *damagekindword(int, uint64_t) { return ""; }
int randpathspell(int, int) { return -1; }
int nbrofspells(int, int) { return 0; }
int weaponneed(int, uint64_t) { return 0; }
