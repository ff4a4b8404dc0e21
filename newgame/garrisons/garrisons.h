// The independent garrisons of a new world: popl stocks a province with its
// population type and its garrison by era and terrain, with throne guardians
// where a throne stands, through the garrison templates (G1..G73), the named
// leaders (N1..N43) and the guardian hosts.
#pragma once

// Stocks the province (1..1989) with its independents at the strength (the
// dice behind every squad size; 0 places only leaders the province must
// have).
void popl(int lnr, int a);

// The garrison template Gg (1..73, no 9) and the named leader Nn (1..43) for
// the independents in the province at the strength; an unknown label stops
// the program. The exists forms answer 1 for a label that has a list.
void gtemplate(int g, int lnr, int a);
int gtemplateexists(int g);
void gleader(int n, int lnr, int a);
int gleaderexists(int n);

// The throne guardian sets, each drawing one host of its own.
enum class guardset : int { sea, ordinary, evil, wild, great };
void throneguardians(guardset set, int lnr, int a);
// One host of a set by its number in the set (1-based), without the draw.
void guardianhost(guardset set, int host, int lnr, int a);
int guardianhosts(guardset set);

// The era choosers: the population type and garrison of a province.
enum class terrainclass : int { sea, deepsea, cave, farm, forest, highlands, swamp, waste, plains, coast };
void eragarrison(int era, terrainclass t, int lnr, int a);
