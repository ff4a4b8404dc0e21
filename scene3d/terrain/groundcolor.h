// The ground colour of every cell of the height field from the kind of its
// tile, its slope, snow and its shadow.
#pragma once

#include <cstdint>

// Colours the whole field for a province (its cold scale and terrain mask).
// Draws one number from the game generator for its log line.
void colorizeworld(int province);
// Recolours a rectangle; snow when snow is above 0.
void colorizerect(int x0, int y0, int dx, int dy, int snow, uint64_t mask);
// The colour of a cell by its tile and roughness, and its darkening by
// shadow; answers the shadow strength.
int tilecolor(int x, int y, uint64_t mask, int *r, int *g, int *b, float *dark);
// 3 deep under the sea level, 2 under it, 1 at it, 0 dry (and outside).
int wetness(int x, int y);
