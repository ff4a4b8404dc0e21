#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixture_field.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "scene3d/terrain/treeorder.h"

namespace {

TEST(TreeDrawing, BlockLevelOfDetailByGraphicsLevel)
{
    struct row {
        int level;
        long long dist;  // distance, squared by the test
        int lod;
    };
    const row rows[] = {
        {6, 29, 0},   {6, 30, 1},   {6, 69, 1},   {6, 70, -1},  {1, 10, 0},
        {8, 39, 0},   {8, 79, 1},   {8, 139, 2},  {8, 199, 3},  {8, 200, -1},
        {10, 60, 1},  {10, 239, 3}, {12, 319, 3}, {14, 100, 1}, {14, 399, 3},
        {15, 119, 0}, {20, 359, 2}, {20, 479, 3}, {20, 480, -1},
    };
    for (const row &r : rows) EXPECT_EQ(treeblocklod(r.dist * r.dist, r.level), r.lod) << r.level << " " << r.dist;
}

TEST(TreeDrawing, ThinningByLevelOfDetail)
{
    struct row {
        int kind, lod, mask;
    };
    // 13 is a tall tree (4.5), 24 green grass (0.35), 73 coral of 1.5.
    const row rows[] = {
        {13, 0, 0}, {13, 1, 0}, {13, 2, 1}, {13, 3, 3}, {73, 3, 3},
        {24, 0, 0}, {24, 1, 1}, {24, 2, -1}, {24, 3, -1},
    };
    for (const row &r : rows) EXPECT_EQ(treethinmask(r.kind, r.lod), r.mask) << r.kind << " " << r.lod;
    // A single tree at level 3 is drawn on one cell in four.
    int drawn = 0;
    for (int c = 0; c < 36; c++) drawn += ((0 + c) & treethinmask(13, 3)) == 0;
    EXPECT_EQ(drawn, 9);
}

TEST(TreeDrawing, FieldKindsAreNeverObjects)
{
    for (int k = 0; k < FIRSTOBJKIND; k++) EXPECT_FALSE(drawnobject(k)) << k;
    EXPECT_FALSE(drawnobject(62));   // empty sea-grass field
    EXPECT_FALSE(drawnobject(154));  // void
    EXPECT_FALSE(drawnobject(156));  // the end row
    EXPECT_FALSE(drawnobject(-1));
    EXPECT_TRUE(drawnobject(10));
    EXPECT_TRUE(drawnobject(155));
}

TEST(TreeDrawing, BackToFrontOrderByHeading)
{
    struct row {
        float yaw;
        std::vector<std::pair<int, int>> first3;
    };
    const row rows[] = {
        {0, {{1, 0}, {0, 0}, {1, 1}}},      // y ascending outer, x descending
        {-30, {{0, 0}, {1, 0}, {0, 1}}},    // x ascending
        {90, {{1, 1}, {1, 0}, {0, 1}}},     // x outer descending, y descending
        {180, {{0, 1}, {1, 1}, {0, 0}}},    // y descending, x ascending
        {-135, {{0, 1}, {1, 1}, {0, 0}}},
        {-100, {{0, 1}, {0, 0}, {1, 1}}},   // x outer ascending, y descending
    };
    for (const row &r : rows) {
        std::vector<std::pair<int, int>> seen;
        std::vector<int> numbers;
        walkorder(treeorderof(r.yaw), 0, 1, 0, 1, [&](int x, int y, int c) {
            seen.emplace_back(x, y);
            numbers.push_back(c);
        });
        ASSERT_EQ(seen.size(), 4u);
        for (int i = 0; i < 3; i++) EXPECT_EQ(seen[i], r.first3[i]) << r.yaw << " " << i;
        EXPECT_EQ(numbers, (std::vector<int>{0, 1, 3, 4})) << r.yaw;
    }
    // Eight cells a line: the running number grows by 9 a line.
    std::vector<int> numbers;
    walkorder(treeorderof(0), 0, 7, 0, 7, [&](int, int, int c) { numbers.push_back(c); });
    EXPECT_EQ(numbers[8], 9);
    EXPECT_EQ(numbers[63], 70);
}

TEST(TreeDrawing, GrassOnlyBlockHasNothingFarAway)
{
    fieldfx::field(16);
    randomterrain(-1, -1, 0, 0, 0, 0, 0, 0);
    setterraintile(3, 3, 24);   // grass in block (0, 0)
    setterraintile(12, 2, 13);  // a tree in block (1, 0)
    EXPECT_EQ(blockhasobjects(0, 0, 1), 1);
    EXPECT_EQ(blockhasobjects(0, 0, 2), 0);
    EXPECT_EQ(blockhasobjects(1, 0, 3), 1);
    EXPECT_EQ(blockhasobjects(1, 1, 0), 0);
}

TEST(TreeDrawing, VariationTablesStayInRange)
{
    filltreevariation();
    for (int i = 0; i < 256; i++) {
        EXPECT_GE(treescale[i], 0.5f);
        EXPECT_LE(treescale[i], 1.5f);
        EXPECT_GE(treebright[i], 0.4f);
        EXPECT_LE(treebright[i], 1.0f);
        EXPECT_GE(treerot[i], -180.0f);
        EXPECT_LE(treerot[i], 180.0f);
        EXPECT_LE(std::abs(treejit[i]), 0.25f);
        EXPECT_LE(std::abs(treejitx[i]), 0.5f);
    }
}

}  // namespace
