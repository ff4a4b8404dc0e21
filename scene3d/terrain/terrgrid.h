// The terrain tile grid: one terrain kind per cell of the height field, and
// the drawing of the objects that stand on the cells, in blocks of 8 x 8
// cells. The grid and its bookkeeping work without a window; only treeatlas
// and the draw functions need the GL context.
#pragma once

#include <cstdint>

struct terrrec {
    int tw, th;      // the height field's w and h when the grid was made
    float sealevel;  // sea level of the present ground; -9999 without sea
    int16_t *tile;   // tw x th kinds, row-major (x + y * tw); null = no grid
};
extern terrrec terr;

// Ignored outside the grid or for a negative kind.
void setterraintile(int x, int y, int kind);
// -1 outside the grid.
int getterraintile(int x, int y);
// A fresh grid of the height field's size, every cell Plains; flushes the
// block lists first.
void newterraingrid();

// Block display lists: 4 levels of detail per block of 8 x 8 cells; -1 not
// built, 0 nothing to draw.
extern int32_t *treelists;
extern int treebw, treebh;
// Deletes every built block list and forgets the array.
void flushtreelists();

// Per-kind drawing data that treeatlas fills.
extern int32_t terrpage[175];
extern float terrrect[175][8];
extern float terrsize[175][4];
// The six variation tables (cosmetic generator).
extern float treescale[256], treebright[256], treerot[256], treejit[256], treejitx[256], treejitz[256];
void filltreevariation();

// Start-up: packs every kind's pictures into the sprite atlas; nothing in
// text-only mode.
void treeatlas();
// Draw the objects of the blocks near the camera: display lists or immediate.
void drawtrees_dl(int camx, int camy, int camz, int minx, int minz, int maxx, int maxz);
void drawtrees_imm(int camx, int camy, int camz, int minx, int minz, int maxx, int maxz);
void drawtreesrect(int x0, int y0, int x1, int y1);
// The level of detail of a block at squared distance d2 for a graphics
// level; -1 beyond the far distance.
int treeblocklod(long long d2, int gfxlevel);
// Thinning mask of a kind at a level of detail; -1 = not drawn at all.
int treethinmask(int kind, int lod);
