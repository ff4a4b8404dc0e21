// Provinces to screen positions and back, the view's limits and the gate
// points, on plain and wrapping planes.
#include <gtest/gtest.h>

#include <cmath>

#include "viewfx.h"

namespace {

using viewfx::makeplane;
using viewfx::marker;

// Four vertical stripes of 25 pixels on a 100 x 50 picture: provinces 1..4.
class Coords : public viewfx::viewworld {
protected:
    void stripes(int wrap)
    {
        makeplane(0, 100, 50, wrap, 1, 4, [](int x, int) { return x / 25 + 1; });
        for (int i = 1; i <= 4; i++) marker(i, (i - 1) * 25 + 12, 25);
    }
};

TEST_F(Coords, LeftOfAWrappingPictureIsItsRightEdge)
{
    stripes(1);
    // Picture x -3 is screen 397 with the centre at 0 and zoom 1.
    EXPECT_EQ(S2L(397, 300 + 10, 1), 4);
    // Without wrap there is nothing left of the picture.
    EXPECT_EQ(S2L(397, 310, 0), -1);
    // Far beyond: wraps as often as needed.
    EXPECT_EQ(S2L(400 + 1000 + 30, 310, 1), 2);
}

TEST_F(Coords, ScreenAndPictureAreInverse)
{
    stripes(0);
    setmapview(0, 100, 800, 400, 800, 600);
    mapv.cx = 37, mapv.cy = 12, mapv.zoom = 2.5f;
    float sx, sy, px, py;
    M2S(50, 20, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, (50 - 37) * 2.5f + 400);
    EXPECT_FLOAT_EQ(sy, (20 - 12) * 2.5f + 300);
    S2M(sx, sy, &px, &py);
    EXPECT_NEAR(px, 50, 1e-4);
    EXPECT_NEAR(py, 20, 1e-4);
}

TEST_F(Coords, NearestCopyOfAMarker)
{
    stripes(1);
    mapv.zoom = 2;
    // Province 4's marker at picture 87 is screen 574; one copy left of it at
    // 574 - (200 - 1) = 375.
    EXPECT_FLOAT_EQ(L2Sx(4), 574);
    EXPECT_FLOAT_EQ(L2Snearx(4, 380, 350), 375);
    EXPECT_FLOAT_EQ(L2Snearx(4, 570, 350), 574);
    EXPECT_FLOAT_EQ(L2Snearx(4, 574 + 398, 350), 574 + 398);
    // Without wrap only the marker itself, and nothing when it lies farther
    // than the first best distance.
    plane[0].wrap = 0;
    EXPECT_FLOAT_EQ(L2Snearx(4, 380, 350), 574);
    EXPECT_FLOAT_EQ(L2Snearx(4, 574 + 20000, 350), 0);
}

TEST_F(Coords, NearestMarkerOnScreen)
{
    stripes(1);
    EXPECT_EQ(S2Lnear(400 + 30, 300, 0), 2);
    // Left of the picture, the copy of the rightmost marker is nearest.
    EXPECT_EQ(S2Lnear(400 - 10, 300, 1), 4);
    activeplane = -1;
    EXPECT_EQ(S2Lnear(400, 300, 0), -1);
    EXPECT_EQ(S2L(400, 300, 0), -1);
}

TEST_F(Coords, BadProvinceStopsThePlacing)
{
    EXPECT_EXIT(L2Sx(1989), testing::ExitedWithCode(1), "L2Sx: bad lnr");
}

// A 300 x 200 picture where province 5 is a ring: only its pixels 2 or
// more from the marker's column count.
TEST_F(Coords, GatePointScansFallsBackAndIsKept)
{
    struct row {
        const char *what;
        std::function<int(int, int)> prov;
        int mx, my;
        int gx, gy;
    };
    const row rows[] = {
        // The first pixel of 5 with 5 also d to either side (d = 300/120 = 2).
        {"scan", [](int x, int) { return x >= 100 && x < 200 ? 5 : 1; }, 150, 100, 102, 60},
        // A province one pixel wide: no point with neighbours, the first found.
        {"fallback", [](int x, int) { return x == 120 ? 5 : 1; }, 130, 100, 120, 60},
        // Nowhere: (0, 0) with x raised to 1.
        {"none", [](int, int) { return 1; }, 150, 100, 1, 0},
        // On the left edge: x 0 would read as not found.
        {"edge", [](int x, int) { return x < 3 ? 5 : 1; }, 1, 100, 1, 60},
    };
    for (const row &r : rows) {
        reset();
        makeplane(0, 300, 200, 0, 1, 5, r.prov);
        marker(5, r.mx, r.my);
        int x = -9, y = -9;
        gatepoint(5, &x, &y);
        EXPECT_EQ(x, r.gx) << r.what;
        EXPECT_EQ(y, r.gy) << r.what;
    }
    // Kept: a changed border image gives the same point until freed.
    reset();
    makeplane(0, 300, 200, 0, 1, 5, rows[0].prov);
    marker(5, 150, 100);
    int x, y;
    gatepoint(5, &x, &y);
    EXPECT_EQ(x, 102);
    for (int i = 0; i < 300 * 200; i++) bigmap[0].border[i] = 1;
    gatepoint(5, &x, &y);
    EXPECT_EQ(x, 102);
    freegatepoints();
    gatepoint(5, &x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
}

TEST_F(Coords, GatePointOfTheLastProvinceSlot)
{
    // A plane may hold province 1989 though the map's last province is lower.
    makeplane(0, 300, 200, 0, 1, 1989, [](int x, int) { return x < 150 ? 1989 : 1; });
    highestland = 3;
    marker(1989, 75, 100);
    int x, y;
    gatepoint(1989, &x, &y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 60);
    gatepoint(1990, &x, &y);
    EXPECT_EQ(x, 0);
    gatepoint(0, &x, &y);
    EXPECT_EQ(x, 0);
}

TEST_F(Coords, GatePointPlacedBelowItOnScreen)
{
    makeplane(0, 300, 200, 0, 1, 5, [](int x, int) { return x >= 100 && x < 200 ? 5 : 1; });
    marker(5, 150, 100);
    mapv.zoom = 2, mapv.planezoom = 0.5f;
    float sx, sy;
    L2S(-5, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 102 * 2 + 400);
    EXPECT_FLOAT_EQ(sy, 60 * 2 + 300 + 2 / 0.5f * 36 * 0.4f);
}

TEST_F(Coords, ZoomNeverBelowTheFittingMinimum)
{
    makeplane(0, 2000, 300, 0, 1, 1, [](int, int) { return 1; });
    mapv.zoom = 0.0001f;
    clampmapzoom();
    EXPECT_GE(mapv.zoom, 800.0f / 7000);
    EXPECT_GE(mapv.zoom, 600.0f / (300 * 3.5f));
    mapv.zoom = 9;
    clampmapzoom();
    EXPECT_FLOAT_EQ(mapv.zoom, 4);
}

TEST_F(Coords, CentreWrapsOrIsHeld)
{
    stripes(1);
    struct row {
        int wrap;
        float x, y, ex, ey;
    };
    const row rows[] = {
        {1, 105, 60, 5, 50}, {1, -5, -1, 95, 0}, {2, 105, 60, 100, 10}, {3, -5, -3, 95, 47}, {0, -5, 70, 0, 50},
    };
    for (const row &r : rows) {
        plane[0].wrap = static_cast<uint8_t>(r.wrap);
        mapv.cx = r.x, mapv.cy = r.y;
        clampmapcentre();
        EXPECT_FLOAT_EQ(mapv.cx, r.ex) << r.wrap;
        EXPECT_FLOAT_EQ(mapv.cy, r.ey) << r.wrap;
    }
}

TEST_F(Coords, CoveringTheScreen)
{
    makeplane(0, 1000, 1000, 0, 1, 1, [](int, int) { return 1; });
    EXPECT_EQ(mapcoversscreen(500, 500, 1), 1);
    EXPECT_EQ(mapcoversscreen(100, 500, 1), 0);   // the left edge shows
    EXPECT_EQ(mapcoversscreen(500, 500, 0.5f), 0);
    plane[0].wrap = 3;
    EXPECT_EQ(mapcoversscreen(500, 500, 0.1f), 1);
    // A see-through picture never counts as covering.
    bigmaptransparent = 1;
    EXPECT_EQ(mapcoversscreen(500, 500, 1), 0);
}

}  // namespace
