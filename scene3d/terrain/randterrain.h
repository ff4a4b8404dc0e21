// Filling the terrain tile grid of a battle ground or province view from the
// province's terrain mask and climate: large fields grown as random blobs,
// then single plants and objects cell by cell, then sea and beach below and
// near the sea level. Every draw comes from the game generator in a fixed
// order, so the same seed and province give the same ground.
#pragma once

#include <cstdint>

// Terrain-mask bits the ground reads.
constexpr uint64_t tm_sea = 4;
constexpr uint64_t tm_swamp = 0x20;
constexpr uint64_t tm_waste = 0x40;
constexpr uint64_t tm_forest = 0x80;
constexpr uint64_t tm_deepsea = 0x800;
constexpr uint64_t tm_cave = 0x1000;
constexpr uint64_t tm_infernal = uint64_t{1} << 34;

// A fresh grid of the height field's size; with plant, the random fields,
// the plants and then no object on [x0, x0 + dx) x [y0, y0 + dy) (the
// battlefield, which gets the base kind).
void randomterrain(float x0, float y0, float dx, float dy, int cold, int death, uint64_t mask, int plant);
// Fills the grid with the random fields; returns the base kind.
int createrandomterrain(int cold, int death, uint64_t mask);
// Single plants and objects on the grid's cells.
void planttrees(int cold, uint64_t mask);
// Grows a blob of n cells of a kind from (x, y).
void growterr(int kind, int n, int x, int y);
// Cells of the kind rougher than the limit become Plains.
void pruneterr(int kind, float limit);
// A forest seed: in mode 1 one with dry ground 5 and 10 cells around.
void forestsite(int mode, int *x, int *y);
