#include "world/battle/sqflags.h"

#include <cstdlib>
#include <cstring>

#include "runtime/rowfill.h"
#include "world/battle/battlefield.h"

int32_t sqflaggrid[WORLDCELLS][WORLDCELLS];

namespace {
bool incell(int wx, int wy) { return wx >= 0 && wy >= 0 && wx < WORLDCELLS && wy < WORLDCELLS; }
}  // namespace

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
    if (sqcell(x, y, wx, wy)) sqflaggrid[wx][wy] = value;
}

void orsqflags(int x, int y, int32_t bits)
{
    int wx, wy;
    if (sqcell(x, y, wx, wy)) sqflaggrid[wx][wy] |= bits;
}

void clearsqflags(int x, int y, int32_t bits)
{
    int wx, wy;
    if (sqcell(x, y, wx, wy)) sqflaggrid[wx][wy] &= ~bits;
}

void togglesqflags(int x, int y, int32_t bits)
{
    int wx, wy;
    if (sqcell(x, y, wx, wy)) sqflaggrid[wx][wy] ^= bits;
}

int32_t getcellflags(int wx, int wy) { return incell(wx, wy) ? sqflaggrid[wx][wy] : 0; }

void setcellflags(int wx, int wy, int32_t value)
{
    if (incell(wx, wy)) sqflaggrid[wx][wy] = value;
}

void orcellflags(int wx, int wy, int32_t bits)
{
    if (incell(wx, wy)) sqflaggrid[wx][wy] |= bits;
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
