// Operations on the generator's grids that its phases share: resolution and
// size, the seam of a wrapping map, the share below a level, picture pixels,
// soft discs, and per-province bookkeeping (bounding boxes, distances to the
// border, pixel counts and border lengths).
#pragma once

#include <cstdint>
#include <vector>

#include "world/provinces/land.h"

// Bounding box of the pixels of each owner value 0..1989; an empty box
// holds 32001, -1, 32001, -1.
struct rmboxrec {
    int16_t x0, x1, y0, y1;
};
extern rmboxrec rmbox[MAXLAND];
// The box of every owner 0..MAXLAND-1 of the owner map into box[] (an
// owner without a pixel gets x1 = -1), found band by band on the work
// threads; the smallest and largest rows and columns do not depend on the
// order they are met in.
void ownerboxes(rmboxrec *box);
// 1 when a province of the map has the unknown-terrain bit (precalc).
extern int rmhidden;

void halvemap();
void doublemap();
void padmap(int dx, int dy);
void padmapcentred(int dx, int dy);
// padmap(dx, dy) and then padmapcentred(dx / 2, dy / 2) in one copy.
void padmaparound(int dx, int dy);
// Blends the west columns (blendwrapx) or the top rows (blendwrapy) of the
// heights with the opposite edge over the given share of the grid.
void blendwrapx(float share);
void blendwrapy(float share);
// Share of the samples (every 2nd column of every 4th row) below the level.
float partbelow(float level);
// The samples of partbelow in rising order, for the many levels tried on one
// height field: partbelowin answers partbelow's share from them, as long as
// the heights have not changed since. They are sorted in parts (bands of
// rows, on the work threads): the count below a level is the parts' sum.
struct rmsamples {
    std::vector<std::vector<float>> parts;  // NaN, never below a level, left out
    long long n = 0;                        // every sample
};
rmsamples belowsamples();
float partbelowin(const rmsamples &s, float level);

void rmsetpixel(int x, int y, int r, int g, int b, int a);
void rmblendpixel(int x, int y, int r, int g, int b, int s);
void rmdisc(int x, int y, float radius, int r, int g, int b, int s);

void precalc(int progress);
// Frees the distance cache of borderdist.
void freebordercache();
int borderdist(int p, int x, int y);
int countlandsea(int p, int *land, int *sea);
// Narrows a scan for the pixels (x, y) of a border with province b (b and
// the other side at (x + 1, y) or (x, y + 1)) to the rows and columns next
// to b's box; an empty box empties the scan (y1 below y0). Owner 0 and
// numbers out of range leave the scan as it was: pixels outside the grid
// count as owner 0. The boxes must be those of the owner map (precalc).
void rmpairbox(int b, int *x0, int *x1, int *y0, int *y1);
int LB(int a, int b);
int SB(int a, int b);
int RB(int a, int b);
int landnear(int x, int y, int d);
