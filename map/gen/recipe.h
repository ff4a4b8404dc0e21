// Map recipes (".zmp"): the pictures of generated maps, kept as heights,
// owners, markers and terrain rather than pixels.
#pragma once

#include <cstdint>

// The generator's owner map, a province number per pixel (0 nobody), and
// its size; null and 0 while no recipe's pixels are loaded.
extern int16_t *rmowner;
extern int rmownerw, rmownerh;

// Reads a recipe for the plane: flag 2 takes each province's marker and
// terrain, flag 1 loads the heights and the owner map. Recipes are not read
// yet: this logs the request and reads nothing (0).
int LPR(const char *path, int pnr, int flags);
