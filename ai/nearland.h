// Provinces near a commander that the computer players and the host's
// automatic searchers wander to.
#pragma once

// A random neighbour of the province that the commander's army may step
// into, and from there, with an even chance a step, further neighbours
// while steps remain; the province itself when no neighbour will do. A
// province below 1 or past the map, or a commander without a unit, answers
// the province unchanged.
int randnearland(int lnr, int steps, int cnr);
