// The 3D world's pictures that are built once at start: tree sprites, the
// menu background's nebula and the nations' flags.
#pragma once

// Builds the tree sprites into the sprite atlas once.
void inittreesprites();
// Creates the menu background's nebula layers (at most 8).
void initnebula(int layers);
// Composes every nation's flag; nothing in text-only mode; with 0 it
// writes no image files.
void createflags(int writefiles);
// Layers made by initnebula (0 before).
int nebulalayers();
