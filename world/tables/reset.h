// Emptying the world. Every load of a game, new game, battle replay and
// joined network game starts here; nothing else resets the world as a whole.
#pragma once

#include <cstdint>

// Resets every world table. With flag 1 the map's geography, its planes and
// all turn and player messages go too; with flag 0 they stay. The first call
// in a process also prepares the compiled-in data once.
void clearworld(int16_t flag);
// Resets one unit record; a negative number does nothing.
void clearunit(int unr);
// Resets the commander fields a new leader must not inherit; a negative
// number does nothing.
void clearcom(int cnr);

// How many times the one-time preparation has run in this process (0 or 1).
int worldprepruns();
