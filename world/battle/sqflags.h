// The square-flag grid: one flag word per world cell of the battle world,
// telling movement, deployment and the view which squares are raised,
// blocked, burning, exits or the places of a scene's actors. Battlefield
// square (x, y) is world cell (origin x + x, origin y + y).
#pragma once

#include <cstdint>

constexpr int WORLDCELLS = 5120;

// Flag bits of a cell.
constexpr int32_t SQF_ELEVATION = 0x7;      // units stand this much higher
constexpr int32_t SQF_INFERNO = 0x80;
constexpr int32_t SQF_BURNING = 0x100 | 0x200;
constexpr int32_t SQF_SMOULDER = 0x800;
constexpr int32_t SQF_FIREWALL = 0x100;
constexpr int32_t SQF_BLOCKED = 0x1000;
constexpr int32_t SQF_ESCAPE = 0x2000;
constexpr int32_t SQF_ROLE = 0xF00000;     // scene role 0..15
constexpr int SQF_ROLESHIFT = 20;

extern int32_t sqflaggrid[WORLDCELLS][WORLDCELLS];

// World cell of a battlefield square, or false when it lies off the grid.
bool sqcell(int x, int y, int &wx, int &wy);

// Battlefield coordinates; cells off the grid read 0 and are not written.
int32_t getsqflags(int x, int y);
void setsqflags(int x, int y, int32_t value);
void orsqflags(int x, int y, int32_t bits);
void clearsqflags(int x, int y, int32_t bits);
void togglesqflags(int x, int y, int32_t bits);

// World coordinates 0..5119.
int32_t getcellflags(int wx, int wy);
void setcellflags(int wx, int wy, int32_t value);
void orcellflags(int wx, int wy, int32_t bits);
void clearcellflags(int wx, int wy, int32_t bits);
// Clears the blocked bit and sets it again when on > 0.
void setcellblocked(int wx, int wy, int on);
// Zeroes the cells x < w, y < h.
void clearcellgrid(int w, int h);
// The smallest box of cells x0..x1, y0..y1 holding every cell that may be
// other than zero: every cell written since a clearing last covered the
// box lies in it. False, and no box, while every cell reads zero.
bool writtencells(int &x0, int &y0, int &x1, int &y1);

// The square closest to (x, y) by |dx| + |dy| that has any of the bits;
// ties go to the first in row order. Answers the distance, or 999999 with
// (-1, -1) when there is none.
int nearestsqflag(int x, int y, int32_t bits, int *sx, int *sy);
