// Lines between provinces on the world map: dotted paths, arrows across the
// edge of a wrapping plane, and a path to another plane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../map/view/viewfx.h"
#include "gui/areas/areas.h"
#include "media/sprite/sprstore.h"
#include "runtime/seam.h"
#include "screens/worldmap/maplines.h"

namespace {

const float white[4] = {1, 1, 1, 1};
const float red[4] = {1, 0, 0, 1};

// A 400 x 200 plane of four provinces, 100 pixels each, wrapping east-west.
class Lines : public viewfx::viewworld {
protected:
    void SetUp() override
    {
        viewworld::SetUp();
        initsprites(VRN_BUILD_DATA);
        viewfx::makeplane(0, 400, 200, 1, 1, 4, [](int x, int) { return x / 100 + 1; });
        mapv.cx = 200, mapv.cy = 100, mapv.zoom = 1, mapv.planezoom = 1;
        clearareas();
    }
    void TearDown() override
    {
        clearareas();
        viewworld::TearDown();
    }
    // Screen x of every area of the sheet-27 sprite, in slot order.
    static std::vector<float> marks(int nr)
    {
        std::vector<float> xs;
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].file == 27 && guiareas[i].nr == nr)
                xs.push_back(guiareas[i].x + guiareas[i].w / 2);
        return xs;
    }
};

// An order given in the last ten seconds grows out from its province over
// at most 2.5 s (sooner on a short, wide arrow); older ones, unstamped ones
// and ones stamped in the clock's future stand whole.
TEST_F(Lines, ARecentOrderGrows)
{
    struct row {
        int age;         // milliseconds since the order, or the stamp itself when below 2
        float fraction;  // of the whole length drawn
    };
    // 400 pixels long and 20 wide: grown in 400 * 1000 * 0.1 / 20 = 2000 ms.
    const row rows[] = {{1000, 0.5f}, {1500, 0.75f}, {2000, 1},  {9000, 1},
                        {10001, 1},   {-500, 1},     {-10000, 1}};
    const int now = 50000;
    testclockstart(now);
    auto drawn = [](int stamp, float *whole) {
        clearareas();
        drawarrow(1, stamp, 100, 100, 500, 100, 20, 0, 1, 1, 1, 1);
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].file == 28) {
                *whole = guiareas[i].param2;
                return guiareas[i].h;
            }
        return -1.0f;
    };
    float whole = 0;
    const float unstamped = drawn(0, &whole);
    ASSERT_GT(whole, 300);
    EXPECT_FLOAT_EQ(unstamped, whole);
    // Just given: a stub of a tenth of the width.
    float w = 0;
    EXPECT_FLOAT_EQ(drawn(now, &w), 2);
    for (const row &r : rows) EXPECT_NEAR(drawn(now - r.age, &w), r.fraction * whole, 1e-3) << r.age;
    testclockstop();
}

TEST_F(Lines, SevenMarksOfWhichTheMiddleFourAreDrawn)
{
    plane[0].wrap = 0;
    viewfx::marker(1, 100, 100);
    viewfx::marker(2, 120, 100);
    mapv.planezoom = 0.5f;
    drawpathline(1, 2, 271, 1, white, red);
    const std::vector<float> xs = marks(271);
    ASSERT_EQ(xs.size(), 4u);
    // Marks 1..4 of 7 along the 20 pixels from picture x 100 (screen 300).
    for (int i = 0; i < 4; i++) EXPECT_NEAR(xs[i], 300 + 20.0f * (i + 1) / 7, 1e-3) << i;
}

TEST_F(Lines, NeighboursAcrossTheEdgeJoinOverIt)
{
    viewfx::marker(1, 10, 100);
    viewfx::marker(4, 390, 100);
    drawpathline(1, 4, 271, 1, white, red);
    const std::vector<float> xs = marks(271);
    ASSERT_FALSE(xs.empty());
    // Each copy of the line runs left from province 1 over the edge, never
    // through the whole picture: every mark lies within 20 pixels of a copy
    // of province 1's marker (screen 210, or 210 +- 400).
    for (float x : xs) {
        float d = 1e9f;
        for (int k = -1; k <= 1; k++) d = std::min(d, std::fabs(x - (210 + k * 400.0f)));
        EXPECT_LE(d, 20) << x;
    }
    // An arrow is as short as the way over the edge.
    clearareas();
    drawlandline(1, 4, 27, 0, white, 10, 0);
    int arrows = 0;
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].h != 0 && guiareas[i].file == 28 && guiareas[i].nr == 27) {
            arrows++;
            EXPECT_LT(guiareas[i].param2, 20) << "an arrow across the whole map";
        }
    EXPECT_GT(arrows, 0);
}

TEST_F(Lines, APathToAnotherPlaneEndsAtTheGatePoint)
{
    plane[0].wrap = 0;
    viewfx::makeplane(1, 100, 100, 0, 5, 5, [](int, int) { return 5; });
    viewfx::marker(2, 150, 100);
    viewfx::marker(5, 50, 50);
    int gx, gy;
    gatepoint(2, &gx, &gy);
    ASSERT_GT(gx, 100);
    drawpathline(2, 5, 271, 1, white, red);
    const std::vector<float> xs = marks(271);
    ASSERT_FALSE(xs.empty());
    // Every mark lies between the marker and the gate point (screen x is
    // picture x + 200 here).
    for (float x : xs) {
        EXPECT_GE(x, std::min(150, gx) + 200 - 0.5f);
        EXPECT_LE(x, std::max(150, gx) + 200 + 0.5f);
    }
}

TEST_F(Lines, NothingForProvincesOffTheTable)
{
    drawpathline(0, 2, 271, 1, white, red);
    drawpathline(2, -1, 271, 1, white, red);
    drawprovdots(1, 1990, 271, 1, white, red);
    drawlandline(1990, 2, 27, 0, white, 10, 0);
    EXPECT_EQ(areahigh, -1);
}

}  // namespace
