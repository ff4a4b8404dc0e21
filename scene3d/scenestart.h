// The 3D world's pictures that are built once at start: the tree sprites
// (the nations' flags are scene3d/flags/flags.h).
#pragma once

// Builds the tree sprites into the sprite atlas once.
void inittreesprites();
