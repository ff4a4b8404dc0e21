// The decorations of a map picture by terrain, their drawing order and
// drawing, and the dark, fading edges of a map that does not wrap.
#pragma once

// The decorations of one province by its terrain.
void drawterrain(int lnr);
// drawterrain for every province.
void DrawAllTerrains(int progress);
// Puts the decoration pool in drawing order: unflagged first, then the
// others, each group from the bottom of the map up.
void bubbletrees(int progress);
// Draws the pool into the (flipped) picture in bands of rows.
void DrawForReal();
void drawforreal(int progress, int first, int last);
// Darkens the outermost a pixels of the edges given and fades their alpha.
void IlluminateMapEdges(int a, int progress, int lr, int tb);
