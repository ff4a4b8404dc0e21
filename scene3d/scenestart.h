// The 3D world's pictures that are built once at start: tree sprites and the
// nations' flags.
#pragma once

// Builds the tree sprites into the sprite atlas once.
void inittreesprites();
// Composes every nation's flag; nothing in text-only mode; with 0 it
// writes no image files.
void createflags(int writefiles);
