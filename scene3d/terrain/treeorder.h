// The decisions of the object drawing that need no GL: which blocks and
// objects are drawn at which level of detail, and in which order.
#pragma once

#include <functional>

// Back to front for a camera heading (yaw in degrees, -180 .. 180).
struct treeorder {
    bool yup;     // blocks and cells along y ascending
    bool xdown;   // along x descending
    bool xouter;  // x is the outer loop
};
treeorder treeorderof(float yaw);
// Visits the cells (or blocks) of [x0, x1] x [y0, y1] in that order with
// their running number: 1 a cell and 1 more at the end of every line.
void walkorder(const treeorder &o, int x0, int x1, int y0, int y1, const std::function<void(int, int, int)> &visit);
// Whether a kind stands on its cell as a drawn object.
bool drawnobject(int kind);
// 1 when the block has an object drawn at that level of detail.
int blockhasobjects(int bx, int by, int lod);
// The blocks near the drawing window, inclusive.
void treeblockrange(int minx, int minz, int maxx, int maxz, int *bx0, int *bx1, int *by0, int *by1);
