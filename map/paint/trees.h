// The decoration pool of a map picture: trees, shrubs, fields, houses, rocks
// and bridges collected before they are drawn, and the operations that
// scatter them (forests of one category, regular clumps, rocks along
// mountain borders). Most placements also paint a soft ground disc under
// the decoration.
#pragma once

#include <cstdint>

constexpr int RMTREES = 500000;
constexpr int16_t NOWINTERLOOK = -999;  // a decoration that has no winter look

// Five parallel arrays of RMTREES entries; highest is -1 when empty.
struct rmtreepool {
    int32_t *x = nullptr, *y = nullptr;
    int16_t *spr = nullptr;   // sprite of file 1; -1 removed or never filled
    int16_t *size = nullptr;  // drawn size in pixels
    uint8_t *flag = nullptr;  // placed without the placement tests
    int highest = -1;
};
extern rmtreepool rmtree;

void initrmtrees();
void freermtrees();
// A new entry (sprite -1, flag 0), or -1 with "*** out of RMTREES" when the
// pool is full.
int newrmtree();
// Removes the decorations 0..last within radius r of (x, y).
void clearrmtrees(int x, int y, float r, int last);
// 0 when a decoration of province p may stand at (x, y), 1 when refused:
// always on the province's own pixels, with stray above 9999 anywhere,
// otherwise less often the farther it strays out.
int treerefused(int x, int y, int p, int stray);
// 1 when (x - 2, y), (x, y) and (x + 2, y) all lie at or above sea level.
int rmdry(int x, int y);
// Scatters count decorations of the category around (x, y) within a square
// of the side; cluster > 0 makes groups of dnsum(cluster, 2) around each
// placement, spread times the size apart.
void drawforest(int p, int x, int y, int side, int count, int category, float size, int stray, int flag,
                int winter, int cluster, float spread);
// A regular clump of rows of the sprite somewhere within side of (x, y); in
// winter the clump is drawn from the generator but not kept.
void plantclump(int p, int x, int y, int side, int rows, int sprite, float size, int stray, int winter);
// Rocks along the borders between mountain provinces.
void DrawMountains(int progress);
// 1 when (x, y) lies in a mountain province near its mountain border (a
// pass or a mountain border) with another mountain province.
int nearmountborder(int x, int y, int d);
