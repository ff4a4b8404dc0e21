#include "world/battle/sqflags.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/rowfill.h"
#include "world/battle/battlefield.h"

int32_t sqflaggrid[WORLDCELLS][WORLDCELLS];

namespace {
bool incell(int wx, int wy) { return wx >= 0 && wy >= 0 && wx < WORLDCELLS && wy < WORLDCELLS; }

// The box of the cells that may be other than zero: every cell that can set
// a bit widens it, and a clearing that covers it empties it.
int boxx0 = WORLDCELLS, boxy0 = WORLDCELLS, boxx1 = -1, boxy1 = -1;

void widen(int wx, int wy)
{
    boxx0 = std::min(boxx0, wx);
    boxy0 = std::min(boxy0, wy);
    boxx1 = std::max(boxx1, wx);
    boxy1 = std::max(boxy1, wy);
}

// The cell when it lies on the grid, the box widened to it.
int32_t *writecell(int wx, int wy)
{
    if (!incell(wx, wy)) return nullptr;
    widen(wx, wy);
    return &sqflaggrid[wx][wy];
}
}  // namespace

bool writtencells(int &x0, int &y0, int &x1, int &y1)
{
    x0 = boxx0;
    y0 = boxy0;
    x1 = boxx1;
    y1 = boxy1;
    return boxx1 >= 0;
}

bool sqcell(int x, int y, int &wx, int &wy)
{
    wx = static_cast<int>(bforiginx + x);
    wy = static_cast<int>(bforiginy + y);
    return incell(wx, wy);
}

int32_t getsqflags(int x, int y)
{
    int wx, wy;
    return sqcell(x, y, wx, wy) ? sqflaggrid[wx][wy] : 0;
}

void setsqflags(int x, int y, int32_t value)
{
    int wx, wy;
    if (sqcell(x, y, wx, wy)) *writecell(wx, wy) = value;
}

void orsqflags(int x, int y, int32_t bits)
{
    int wx, wy;
    if (sqcell(x, y, wx, wy)) *writecell(wx, wy) |= bits;
}

void clearsqflags(int x, int y, int32_t bits)
{
    int wx, wy;
    if (sqcell(x, y, wx, wy)) sqflaggrid[wx][wy] &= ~bits;
}

void togglesqflags(int x, int y, int32_t bits)
{
    int wx, wy;
    if (sqcell(x, y, wx, wy)) *writecell(wx, wy) ^= bits;
}

int32_t getcellflags(int wx, int wy) { return incell(wx, wy) ? sqflaggrid[wx][wy] : 0; }

void setcellflags(int wx, int wy, int32_t value)
{
    if (int32_t *c = writecell(wx, wy)) *c = value;
}

void orcellflags(int wx, int wy, int32_t bits)
{
    if (int32_t *c = writecell(wx, wy)) *c |= bits;
}

void clearcellflags(int wx, int wy, int32_t bits)
{
    if (incell(wx, wy)) sqflaggrid[wx][wy] &= ~bits;
}

void setcellblocked(int wx, int wy, int on)
{
    clearcellflags(wx, wy, SQF_BLOCKED);
    if (on > 0) orcellflags(wx, wy, SQF_BLOCKED);
}

void clearcellgrid(int w, int h)
{
    if (w > WORLDCELLS) w = WORLDCELLS;
    if (h > WORLDCELLS) h = WORLDCELLS;
    // Most of the grid was never written in most runs (a battle world is a
    // corner of it): only the pages written are cleared, the rest still
    // read zero and stay out of memory.
    if (w > 0 && h > 0) zerowrittenrows(sqflaggrid, w, sizeof sqflaggrid[0], sizeof(int32_t) * h);
    if (boxx1 < w && boxy1 < h) {
        boxx0 = boxy0 = WORLDCELLS;
        boxx1 = boxy1 = -1;
    }
}

int nearestsqflag(int x, int y, int32_t bits, int *sx, int *sy)
{
    int best = 999999, bx = -1, by = -1;
    for (int j = 0; j < battlefield.height && j < BFMAX; j++)
        for (int i = 0; i < battlefield.width && i < BFMAX; i++) {
            if ((getsqflags(i, j) & bits) == 0) continue;
            int d = std::abs(x - i) + std::abs(y - j);
            if (d < best) {
                best = d;
                bx = i;
                by = j;
            }
        }
    if (sx) *sx = bx;
    if (sy) *sy = by;
    return best;
}
