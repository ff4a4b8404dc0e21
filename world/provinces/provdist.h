// Distances between provinces counted in steps along their neighbours.
#pragma once

// Steps from one province to another, searched to depth 6; 999 beyond.
int provdist6(int from, int to);
