// Decorations: which province gets what, the pool and its drawing order,
// the drawing across the seam of a wrapping map, and the lit edges.
#include "paintfx.h"

#include <algorithm>
#include <set>

#include "media/sprite/sprstore.h"

namespace {

using paintfx::painting;
using paintfx::rgbacol;

// A land grid of one province with its marker in the middle; the pool
// ready.
void landprovince(uint64_t terrain, int w = 400, int h = 300)
{
    genfx::smallgrid(w, h, 10, true);
    genfx::provinces(1);
    // The corners are inclusive, so at the default size the province owns columns 0 to 399 and
    // rows 0 to 299, with its marker at (200, 150).
    genfx::own(0, 0, w - 1, h - 1, 1);
    landmap[1].terrain = terrain;
    landmap[1].x = static_cast<int16_t>(w / 2);
    landmap[1].y = static_cast<int16_t>(h / 2);
    rm.mindist = 40;
    clearallscales();
    precalc(0);
    initrmtrees();
}

// Cleared entries stay in the pool with sprite -1 and are skipped here. The set drops repeats, so
// tests compare kinds of sprites and not their number.
std::set<int> sprites()
{
    std::set<int> s;
    for (int i = 0; i <= rmtree.highest; i++)
        if (rmtree.spr[i] >= 0) s.insert(rmtree.spr[i]);
    return s;
}

TEST_F(painting, PlainProvinceGetsGrassAndBushesOnly)
{
    // Placement is random, so several seeds are tried; a wrong sprite might turn up with only some
    // of them.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        seamfix(seed);
        landprovince(0);
        drawterrain(1);
        const std::set<int> s = sprites();
        ASSERT_FALSE(s.empty());
        for (int spr : s) EXPECT_TRUE((spr >= 22 && spr <= 27) || (spr >= 70 && spr <= 74)) << "sprite " << spr;
    }
}

TEST_F(painting, CaveProvinceGetsCaveGrowthsOnly)
{
    // The cave bit is joined with terrains that bring decorations of their own, to show that cave
    // overrides them all.
    const uint64_t busy = tmask(tb_cave) | tmask(tb_forest) | tmask(tb_farm) | tmask(tb_firesite) | tmask(tb_large);
    landprovince(busy);
    drawterrain(1);
    const std::set<int> s = sprites();
    ASSERT_FALSE(s.empty());
    for (int spr : s) EXPECT_TRUE(spr >= 85 && spr <= 88) << "sprite " << spr;
}

TEST_F(painting, HiddenProvinceGetsNothing)
{
    landprovince(tmask(TB_HIDDEN) | tmask(tb_forest));
    drawterrain(1);
    // The highest index is -1 only while the pool has no entry, so not even a cleared one was
    // added.
    EXPECT_EQ(rmtree.highest, -1);
}

TEST_F(painting, FarmlandGetsFieldsAndHouses)
{
    landprovince(tmask(tb_farm) | tmask(tb_large));
    drawterrain(1);
    const std::set<int> s = sprites();
    EXPECT_TRUE(s.count(48)) << "fields";
    EXPECT_TRUE(s.count(69)) << "a large farmland has its town";
    // In winter the fields are drawn from the generator but not kept.
    landprovince(tmask(tb_farm));
    // The cold is set after landprovince, which calls clearallscales, and before drawterrain,
    // which has to see it.
    land[1].scalecache[sc_cold] = 2;
    drawterrain(1);
    EXPECT_FALSE(sprites().count(48));
}

TEST_F(painting, TreeRefusedByStray)
{
    genfx::smallgrid(40, 40, 10);
    genfx::provinces(2);
    genfx::own(0, 0, 19, 39, 1);
    genfx::own(20, 0, 39, 39, 2);
    // Refusal can depend on a random draw, so these four are repeated to show that they hold on
    // every draw.
    for (int k = 0; k < 200; k++) {
        EXPECT_EQ(treerefused(5, 5, 1, 0), 0);
        EXPECT_EQ(treerefused(25, 5, 1, 0), 1) << "stray 0: only the province's own pixels";
        EXPECT_EQ(treerefused(39, 39, 1, 10000), 0) << "stray above 9999: anywhere";
        // Column 35 is 16 columns beyond the province's last column, 19, which is more than the
        // stray of 5.
        EXPECT_EQ(treerefused(35, 5, 1, 5), 1) << "farther out than the stray";
    }
    int taken = 0;
    // Column 21 is only 2 columns outside, within the stray of 8, so the draw decides. The bounds
    // are wide because only a mixture of both answers is expected.
    for (int k = 0; k < 400; k++) taken += treerefused(21, 5, 1, 8) == 0;
    EXPECT_GT(taken, 100) << "near the border a decoration may stray out";
    EXPECT_LT(taken, 300);
}

TEST_F(painting, WinterClumpLeavesThePoolAsItFoundIt)
{
    landprovince(tmask(tb_farm));
    // Some entries are planted first, so that the comparison would also notice a winter clump that
    // changes older ones.
    drawforest(1, 200, 150, 40, 30, -1, 10, 0, 0, 0, 0, 0);
    const int hi = rmtree.highest;
    std::vector<int> before(rmtree.spr, rmtree.spr + hi + 1);
    // The last argument is 1 for winter here and 0 for summer in the second call; the rest are
    // equal, so only the season can make the difference.
    plantclump(1, 200, 150, 40, 10, 48, 12, 0, 1);
    EXPECT_EQ(rmtree.highest, hi);
    EXPECT_EQ(std::vector<int>(rmtree.spr, rmtree.spr + hi + 1), before);
    plantclump(1, 200, 150, 40, 10, 48, 12, 0, 0);
    EXPECT_GT(rmtree.highest, hi) << "in summer the clump stays";
}

TEST_F(painting, HousesClearTheTreesAroundThem)
{
    landprovince(0);
    // Trees placed before the call, near and far.
    for (int k = 0; k < 3; k++) {
        const int i = newrmtree();
        // The trees take entries 0 to 2 at x 200, 204 and 208, which is 0, 4 and 8 away from the
        // house.
        rmtree.x[i] = 200 + k * 4, rmtree.y[i] = 150, rmtree.spr[i] = 22;
    }
    drawforest(1, 200, 150, 0, 1, -10, 40, 0, 0, 0, 0, 0);
    // Size 40: cleared within 0.2 x 40 = 8 of the house.
    EXPECT_EQ(rmtree.spr[0], -1);
    EXPECT_EQ(rmtree.spr[1], -1);
    EXPECT_EQ(rmtree.spr[2], 22) << "8 away is not within 8";
    // The house takes the next free index, since cleared entries are not used again.
    EXPECT_EQ(rmtree.spr[3], 49);
    EXPECT_EQ(rmtree.size[3], 20);
}

TEST_F(painting, SideZeroPlacesAtThePoint)
{
    landprovince(0);
    drawforest(1, 123, 77, 0, 20, -8, 10, 0, 0, 0, 0, 0);
    // Without this check an empty pool would pass, because the loop below would not run at all.
    ASSERT_GE(rmtree.highest, 0);
    for (int i = 0; i <= rmtree.highest; i++) {
        EXPECT_EQ(rmtree.x[i], 123);
        EXPECT_EQ(rmtree.y[i], 77);
    }
}

TEST_F(painting, FullPoolIsReportedAndPaintingGoesOn)
{
    landprovince(tmask(tb_forest));
    // Raising the index fills the pool without planting anything. It must come after landprovince,
    // which sets the pool up anew.
    rmtree.highest = RMTREES - 1;
    debuglevel = 1;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(newrmtree(), -1);
    drawterrain(1);
    // Both painters now get -1 from newrmtree and must neither use it as an index nor move the
    // highest entry.
    plantclump(1, 200, 150, 40, 4, 48, 12, 0, 0);
    // Both streams are joined, so the test does not depend on which of them carries the message.
    const std::string err = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    debuglevel = 0;
    EXPECT_NE(err.find("*** out of RMTREES"), std::string::npos);
    EXPECT_EQ(rmtree.highest, RMTREES - 1);
}

TEST_F(painting, BubbledPoolDrawsUnflaggedFirstFromTheBottomUp)
{
    landprovince(0);
    struct entry {
        int y, flag, spr;
    };
    // Sprite 2 has the largest y but is flagged, so it comes after all the unflagged ones. Within
    // each flag y falls: 7, 7, 7, 5 and then 9, 2.
    const entry e[] = {{5, 0, 1}, {9, 1, 2}, {7, 0, 3}, {7, 0, 4}, {2, 1, 5}, {7, 0, 6}};
    for (const entry &x : e) {
        const int i = newrmtree();
        rmtree.y[i] = x.y, rmtree.flag[i] = static_cast<uint8_t>(x.flag), rmtree.spr[i] = static_cast<int16_t>(x.spr);
    }
    bubbletrees(0);
    std::vector<int> order;
    for (int i = 0; i <= rmtree.highest; i++) order.push_back(rmtree.spr[i]);
    // Equal flag and y (sprites 3, 4, 6) keep their order.
    EXPECT_EQ(order, (std::vector<int>{3, 4, 6, 1, 2, 5}));
}

// A bridge sprite (opaque across its middle rows) drawn at x = 5 on a map
// 1000 wide, size 40.
uint32_t seamdraw(int hwrap)
{
    genfx::smallgrid(1000, 100, 10, true);
    rm.hwrap = hwrap;
    initrmtrees();
    const int i = newrmtree();
    // The sprite is centred on x, so it spans 5 - 20 = -15 to 25, and the part left of the edge
    // belongs at 985 and beyond on a wrapping map.
    rmtree.x[i] = 5, rmtree.y[i] = 70, rmtree.size[i] = 40, rmtree.spr[i] = 75;
    ctrsf(1);
    drawforreal(0, 0, rm.h - 1);
    return 0;
}

TEST_F(painting, DecorationAtTheEdgeOfAWrappingMapIsDrawnOnBothSides)
{
    initsprites(VRN_BUILD_DATA);
    seamdraw(1);
    // Rows count from the bottom while the pool is drawn: y 70, size 40 is
    // the band of rows 100 - 70 - 40 = -10 .. 29.
    const int row = 12;
    EXPECT_NE(paintfx::pixel(990, row)[3], 0) << "drawn again at 985";
    EXPECT_NE(paintfx::pixel(10, row)[3], 0) << "drawn at -15";
    EXPECT_EQ(paintfx::pixel(980, row)[3], 0);
    EXPECT_EQ(paintfx::pixel(30, row)[3], 0);
    seamdraw(0);
    EXPECT_EQ(paintfx::pixel(990, row)[3], 0) << "no copy without wrap";
    EXPECT_NE(paintfx::pixel(10, row)[3], 0);
}

TEST_F(painting, LitEdgesOfWidthOneDrawNothing)
{
    initsprites(VRN_BUILD_DATA);
    grid(60, 60);
    // The grid has 60 x 60 = 3600 pixels of four bytes each, and all of them get the same value so
    // that any change shows.
    for (long long i = 0; i < 3600 * 4; i++) rmimage[i] = 200;
    const uint32_t before = paintfx::picturesum();
    IlluminateMapEdges(1, 0, 1, 1);
    EXPECT_EQ(paintfx::picturesum(), before);
    IlluminateMapEdges(25, 0, 1, 0);
    EXPECT_EQ(paintfx::pixel(0, 30), (rgbacol{0, 0, 0, 0})) << "the outermost pixel is black and transparent";
    // Column 30 is more than 25 pixels from either side, so only lighting of the top edge could
    // have changed it.
    EXPECT_EQ(paintfx::pixel(30, 0), (rgbacol{200, 200, 200, 200})) << "top and bottom were not asked for";
    EXPECT_EQ(paintfx::pixel(30, 30)[3], 200);
}

}  // namespace

namespace {

using paintfx::painting;

// Provinces 1 (left) and 2 (right) across a river; their markers level or
// on a diagonal.
void bridgeplane(int y2)
{
    genfx::smallgrid(200, 200, 10, true);
    genfx::provinces(2);
    genfx::own(0, 0, 99, 199, 1);
    genfx::own(100, 0, 199, 199, 2);
    landmap[1].x = 50, landmap[1].y = 100;
    landmap[2].x = 150, landmap[2].y = static_cast<int16_t>(y2);
    // The link is entered on both sides with the same flag, which is why each province draws a
    // bridge of its own.
    landmap[1].nbr[0] = 2, landmap[1].nbrflag[0] = 16;
    landmap[2].nbr[0] = 1, landmap[2].nbrflag[0] = 16;
    rm.mindist = 50;
    rm.genplane = 0;
    initrmtrees();
}

TEST_F(painting, BridgesLieWhereTheLineBetweenMarkersCrosses)
{
    struct bridgecase {
        int y2, sprite, y;
    };
    // Size 0.6 x 50 = 30; the diagonal bridges move up by half of it.
    for (const bridgecase &c : {bridgecase{100, 75, 100}, bridgecase{190, 77, 145 - 15}, bridgecase{10, 76, 55 - 15}}) {
        // The crossing is at x 100, halfway between the markers. For y2 = 190 the line passes (100
        // + 190) / 2 = 145 there, and the diagonal bridge moves up by 15 to 130.
        bridgeplane(c.y2);
        // A tree on the crossing that the bridge clears.
        const int t = newrmtree();
        rmtree.x[t] = 100, rmtree.y[t] = c.y, rmtree.spr[t] = 22;
        drawbridges(0);
        // Entry 0 is the tree, entry 1 the first side's bridge and entry 2 the second's.
        ASSERT_EQ(rmtree.highest, 2) << "one bridge from each side";
        // The second side's bridge lies on the first and takes its place.
        EXPECT_EQ(rmtree.spr[1], -1);
        EXPECT_EQ(rmtree.spr[2], c.sprite) << c.y2;
        // One pixel of tolerance is allowed because the border runs between columns 99 and 100.
        EXPECT_NEAR(rmtree.x[2], 100, 1);
        EXPECT_NEAR(rmtree.y[2], c.y, 1);
        EXPECT_EQ(rmtree.size[2], 30);
        EXPECT_EQ(rmtree.spr[t], -1) << "no tree covers the bridge";
    }
}

}  // namespace
