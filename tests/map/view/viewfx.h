// Fixtures of the map view's tests: planes with a border image painted by a
// rule, province markers, and the view state put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "map/picture/bigmap.h"
#include "map/view/arrows.h"
#include "map/view/labels.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "runtime/heap.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"

namespace viewfx {

// Plane p of w x h pixels holding provinces first..last, each pixel's
// province given by the rule (0 none), the picture's size the image's.
inline void makeplane(int p, int w, int h, int wrap, int first, int last, const std::function<int(int, int)> &prov)
{
    bigmaprec &b = bigmap[p];
    FlushBigMap(p);
    b.width = b.borderw = w;
    b.height = b.borderh = h;
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) b.border[static_cast<size_t>(y) * w + x] = static_cast<int16_t>(prov(x, y));
    plane[p].first = first, plane[p].last = last;
    plane[p].wrap = static_cast<uint8_t>(wrap);
    highestplane = std::max(highestplane, p);
    highestland = std::max(highestland, last);
}

inline void marker(int lnr, int x, int y)
{
    landmap[lnr].x = static_cast<int16_t>(x);
    landmap[lnr].y = static_cast<int16_t>(y);
}

// The world emptied, the view at a known place on an 800 x 600 screen, the
// tables of arrows and labels empty; all of it put back afterwards.
class viewworld : public testing::Test {
protected:
    mapviewrec keep{};
    void SetUp() override
    {
        keep = mapv;
        reset();
        setmapview(0, 0, 800, 600, 800, 600);
        mapv.cx = 0, mapv.cy = 0, mapv.zoom = 1, mapv.planezoom = 1;
    }
    void TearDown() override
    {
        reset();
        mapv = keep;
    }
    static void reset()
    {
        FlushBigMapCache();
        for (int p = 0; p < MAXPLANES; p++) FlushBigMap(p);
        for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
        clearworld(1);
        freegatepoints();
        clearmaplabels();
        arrows.highest = -1, arrows.dirty = 0, arrows.viewer = -1;
        bigmaptransparent = 0;
        activeplane = 0;
        clearinfocache();
    }
};

}  // namespace viewfx
