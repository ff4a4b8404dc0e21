// Geography questions about a province.
#pragma once

#include <cstdint>

// 1 for a land province that touches the sea (its coastal mark, or a sea
// neighbour across a passable border); 0 at sea and outside the table.
int iscoastal(int lnr);
// 1 for a land province with no land neighbour across a passable border;
// province 0 (the battle scratch province) always counts as one.
int isisland(int lnr);
// 1 when b is in a's neighbour list; both must be 1..1989.
int isneighbour(int a, int b);
// The first neighbour on the plane (-1 any plane), 0 when none.
int nbronplane(int lnr, int plane);
// The first neighbour whose terrain holds every bit of mask, -1 when none.
int nbrwithterrain(int lnr, uint64_t mask);
// The terrain mask a nation may see of a province: the whole mask for
// nations 0..4, with the hidden map off, or when the nation has explored the
// province; otherwise only the water and cave bits (sea, cave, cave wall,
// cave look, water look) with the unexplored bit 32 added. 0 for a negative
// province.
uint64_t knownterrain(int nation, int lnr);
