#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture_field.h"
#include "media/gl/glcaps.h"
#include "runtime/heap.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"

namespace {

using fieldfx::cell;
using fieldfx::field;

// Elevation x + 10 y: the bilinear reader answers the plane exactly.
float plane(int x, int y) { return static_cast<float>(x + 10 * y); }

TEST(HeightField, BilinearReaderClampsAtTheBorders)
{
    field(8, plane);
    struct row {
        float x, y, want;
    };
    const row rows[] = {
        {2.5f, 1.25f, 15},   // inside: the plane itself
        {0, 0, 0},
        {6, 6, 66},          // the last full square
        {7, 3, 36},          // x = w - 1 reads the square at w - 2 with fraction 0
        {99, 99, 66},
        {-3, -3, 0},         // below 0 clamps to 0
        {-0.5f, 2, 20},
    };
    for (const row &r : rows) EXPECT_FLOAT_EQ(getheight(r.x, r.y), r.want) << r.x << "," << r.y;
}

TEST(HeightField, CellReaderAndWriterAtTheBorders)
{
    field(8, plane);
    struct row {
        int x, y;
        float want;
    };
    const row rows[] = {{-5, 3, 30}, {8, 8, 77}, {7, 0, 7}, {0, 99, 70}, {3, 2, 23}};
    for (const row &r : rows) EXPECT_FLOAT_EQ(getheightint(r.x, r.y), r.want) << r.x << "," << r.y;

    setheight(8, 0, 500);   // just outside: nothing changes
    setheight(-1, 2, 500);
    setheight(0, 8, 500);
    float lo, hi;
    heightrange(&lo, &hi);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 77);
    setheight(7, 7, 500);
    EXPECT_FLOAT_EQ(getheightint(7, 7), 500);
}

// Every battle drops its colours and asks for a buffer again: one of the
// same size comes back without a new allocation, another size is a block
// of its own, and the given-up buffer is released once it can not serve.
TEST(HeightField, ColourBuffersAreTakenBackAtTheSameSize)
{
    field(8, plane);
    uint8_t *first = hfdata.rgba;
    freeworldcolors();
    EXPECT_EQ(hfdata.rgba, nullptr);
    const int allocs = heapallocs(), frees = heapfrees();
    allocworldcolors();
    EXPECT_EQ(hfdata.rgba, first) << "the same size takes the buffer back";
    EXPECT_EQ(heapallocs(), allocs);
    allocworldcolors();
    EXPECT_EQ(hfdata.rgba, first) << "asking again with one in hand keeps it";
    EXPECT_EQ(heapallocs(), allocs);

    hfdata.w = hfdata.h = 12;
    allocworldcolors();
    EXPECT_EQ(mymemcheck(hfdata.rgba), 12 * 12 * 4);
    EXPECT_EQ(heapallocs(), allocs + 1);
    EXPECT_EQ(heapfrees(), frees + 1) << "the buffer of the old size is released";
    const long long live = heapinuse();
    freeworldcolors();
    freeworldcolors();
    EXPECT_EQ(heapinuse(), live) << "a buffer given up is kept, once";
    hfdata.w = hfdata.h = 8;
    allocworldcolors();
    EXPECT_EQ(mymemcheck(hfdata.rgba), 8 * 8 * 4);
    EXPECT_EQ(heapinuse(), live - 12 * 12 * 4 + 8 * 8 * 4) << "the kept buffer of another size is released";
}

TEST(HeightField, NoWorldHasAnEmptyRange)
{
    field(8, plane);
    // Clearing the world gives the colour buffer back (a window that starts
    // again after a battle must not lose it): the next ground of the same
    // size takes it without a new block.
    uint8_t *colors = hfdata.rgba;
    clearworld3d();
    EXPECT_EQ(hfdata.rgba, nullptr);
    float lo, hi;
    heightrange(&lo, &hi);
    EXPECT_FLOAT_EQ(lo, 99999);
    EXPECT_FLOAT_EQ(hi, -99999);
    EXPECT_FLOAT_EQ(getheight(3, 3), hfat(0, 0));  // reads stay inside the buffer
    const int allocs = heapallocs();
    const long long live = heapinuse();
    hfdata.w = hfdata.h = 8;
    allocworldcolors();
    EXPECT_EQ(hfdata.rgba, colors);
    EXPECT_EQ(heapallocs(), allocs);
    EXPECT_EQ(heapinuse(), live);
}

TEST(HeightField, RoughnessCountsOnlyNeighboursInside)
{
    field(8, [](int x, int y) { return x == 3 && y == 3 ? 4.0f : 0.0f; });
    struct row {
        int x, y;
        float want;
    };
    const row rows[] = {{3, 3, 4}, {2, 3, 1}, {3, 4, 1}, {0, 0, 0}, {5, 5, 0}};
    for (const row &r : rows) EXPECT_FLOAT_EQ(roughness(r.x, r.y), r.want) << r.x << "," << r.y;
    field(4, [](int x, int y) { return x == 0 && y == 0 ? 6.0f : 0.0f; });
    EXPECT_FLOAT_EQ(roughness(0, 0), 6);     // two neighbours, both 6 lower
    EXPECT_FLOAT_EQ(roughness(1, 0), 2);     // three neighbours, one 6 higher
}

TEST(Shading, FlatFieldDarkensAllButTheOuterRows)
{
    field(8);
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++) setcellcolor(x, y, 100, 200, 50);
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++) {
            const bool edge = x <= 1 || y <= 1 || x == 7 || y == 7;
            const uint8_t *c = cell(x, y);
            EXPECT_EQ(c[0], edge ? 100 : 90) << x << "," << y;
            EXPECT_EQ(c[1], edge ? 200 : 180) << x << "," << y;
            EXPECT_EQ(c[2], edge ? 50 : 45) << x << "," << y;
            EXPECT_EQ(c[3], 255);
        }
}

TEST(Shading, SlopesFacingTheLightAreBrighter)
{
    struct row {
        const char *name;
        float dx, dy;  // elevation per cell along x and y
        int want;      // colour 100 at cell (4, 4)
    };
    const row rows[] = {
        {"rising along y", 0, 1, 57},     // 0.9 - 0.33
        {"falling along y", 0, -1, 123},  // 0.9 + 0.33
        {"rising along x", 1, 0, 75},     // 0.9 - 0.15
        {"falling along x", -1, 0, 105},
        {"cliff below", 0, -10, 200},     // factor capped at 2
        {"wall ahead", 0, 10, 0},         // factor floored at 0
    };
    for (const row &r : rows) {
        field(8, [&](int x, int y) { return r.dx * x + r.dy * y; });
        setcellcolor(4, 4, 100, 100, 200);
        EXPECT_EQ(cell(4, 4)[0], r.want) << r.name;
        EXPECT_EQ(cell(4, 4)[2], std::min(255, r.want * 2)) << r.name;
    }
    field(8);
    setcellcolor(8, 0, 10, 10, 10);  // outside: ignored
    setcellcolor(-1, 3, 10, 10, 10);
    EXPECT_EQ(fieldfx::colorhash(), fieldfx::fnv(std::vector<uint8_t>(8 * 8 * 4).data(), 8 * 8 * 4));
}

TEST(Shadows, FlatFieldHasNone)
{
    field(16, [](int, int) { return 2.0f; });
    for (int x = 0; x < 16; x++)
        for (int y = 0; y < 16; y++) ASSERT_EQ(getshadow(x, y), 0) << x << "," << y;
    EXPECT_EQ(hfdata.shadowok, 1);
}

TEST(Shadows, ABumpShadesSixCellsDownItsRay)
{
    field(16, [](int x, int y) { return x == 5 && y == 12 ? 3.0f : 0.0f; });
    const int want[16] = {0, 0, 0, 0, 0, 0, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0};
    for (int y = 0; y < 16; y++) EXPECT_EQ(getshadow(5, y), want[y]) << y;
    EXPECT_EQ(getshadow(4, 8), 0);
    // Clamped reads: beyond the field the nearest cell answers.
    EXPECT_EQ(getshadow(5, -4), 0);
    EXPECT_EQ(getshadow(-9, 8), getshadow(0, 8));

    // With the sun on the other side the rays run towards larger y.
    field(16, [](int x, int y) { return x == 5 && y == 3 ? 3.0f : 0.0f; });
    sundir = -1;
    const int wantback[16] = {0, 0, 0, 0, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0};
    for (int y = 0; y < 16; y++) EXPECT_EQ(getshadow(5, y), wantback[y]) << y;
}

TEST(Shadows, GroundJustAboveTheRayIsHalfShadowed)
{
    struct row {
        float next;  // elevation of the cell after a 3-high cell (ray at 2.5)
        int want;
    };
    const row rows[] = {{2.0f, 100}, {2.5f, 100}, {2.6f, 75}, {2.7f, 75}, {2.8f, 50}, {2.9f, 50}, {3.0f, 0}};
    for (const row &r : rows) {
        field(16, [&](int x, int y) {
            if (x != 5) return 0.0f;
            return y == 12 ? 3.0f : (y == 11 ? r.next : 0.0f);
        });
        EXPECT_EQ(getshadow(5, 11), r.want) << r.next;
    }
}

TEST(Shadows, NewElevationsNeedTheFlagCleared)
{
    field(16);
    EXPECT_EQ(getshadow(5, 8), 0);
    hfat(5, 12) = 3;
    EXPECT_EQ(getshadow(5, 8), 0);  // still the old shadows
    hfdata.shadowok = 0;
    EXPECT_EQ(getshadow(5, 8), 100);
}

TEST(Tints, ClampedUnshadedAndRestoredNewestFirst)
{
    field(8, [](int x, int y) { return static_cast<float>(x * y); });
    setcellcolor(3, 3, 40, 80, 120);
    const uint8_t before[3] = {cell(3, 3)[0], cell(3, 3)[1], cell(3, 3)[2]};
    tintcell(3, 3, 1.5f, -2, 0.5f);
    EXPECT_EQ(cell(3, 3)[0], 255);
    EXPECT_EQ(cell(3, 3)[1], 0);
    EXPECT_EQ(cell(3, 3)[2], 127);
    tintcell(3, 3, 0.2f, 0.2f, 0.2f);
    EXPECT_EQ(lasttint, 1);
    tintcell(8, 3, 1, 1, 1);  // outside the field: not listed
    EXPECT_EQ(lasttint, 1);
    restoretints();
    EXPECT_EQ(lasttint, -1);
    for (int i = 0; i < 3; i++) EXPECT_EQ(cell(3, 3)[i], before[i]);
}

TEST(Tints, DropForgetsWithoutRestoring)
{
    field(8);
    tintcell(2, 2, 1, 0, 0);
    droptints();
    restoretints();
    EXPECT_EQ(cell(2, 2)[0], 255);
}

TEST(Tints, TheListHoldsTenThousand)
{
    field(128);
    for (int i = 0; i < MAXTINTS; i++) tintcell(i % 128, i / 128, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(lasttint, MAXTINTS - 1);
    tintcell(127, 127, 1, 1, 1);  // the 10001st changes nothing
    EXPECT_EQ(lasttint, MAXTINTS - 1);
    EXPECT_EQ(cell(127, 127)[0], 0);
    restoretints();
    EXPECT_EQ(cell(5, 5)[0], 0);
    EXPECT_EQ(cell(16, 78)[0], 0);
}

TEST(GroundPick, AVerticalRayFindsTheCellBelow)
{
    field(32, [](int x, int) { return x * 0.25f; });
    const double n[3] = {10.3, 60, 12.6}, f[3] = {10.3, -60, 12.6};
    float px, pz;
    ASSERT_EQ(pickgroundray(n, f, 10, 12, 0.2f, &px, &pz), 1);
    EXPECT_NEAR(px, 10.3f, 0.11f);
    EXPECT_NEAR(pz, 12.6f, 0.11f);
}

TEST(GroundPick, ARayBesideTheFieldFindsNothing)
{
    field(32);
    const double n[3] = {100, 60, 12}, f[3] = {100.2, -60, 12};
    float px = 0, pz = 0;
    EXPECT_EQ(pickgroundray(n, f, 10, 12, 0.2f, &px, &pz), 0);
    EXPECT_EQ(px, -1);
    EXPECT_EQ(pz, -1);
}

TEST(GroundPick, ARayLookingUpFindsNothingBehindTheEye)
{
    // Going back along this ray it would pass the flat ground near (10, 5),
    // inside the field; ahead it only climbs.
    field(32);
    const double n[3] = {10, 5, 10}, f[3] = {10, 65, 30};
    float px = 0, pz = 0;
    EXPECT_EQ(pickgroundray(n, f, 10, 10, 0.2f, &px, &pz), 0);
    EXPECT_EQ(px, -1);
    EXPECT_EQ(pz, -1);
    const double level[3] = {10, 5, 30};
    EXPECT_EQ(pickgroundray(n, level, 10, 10, 0.2f, &px, &pz), 0) << "a level ray";
}

TEST(TerrainDistances, GraphicsLevelRows)
{
    struct row {
        int level;
        float view, d0, d1, d2, d3;
    };
    const row rows[] = {
        {40, 600, 9999, 9999, 9999, 9999}, {28, 600, 9999, 9999, 9999, 9999}, {27, 600, 9999, 9999, 9999, 450},
        {14, 600, 9999, 9999, 500, 400},   {13, 550, 9999, 9999, 450, 350},   {11, 550, 9999, 450, 375, 300},
        {-1, 550, 9999, 450, 375, 300},    {9, 500, 9999, 400, 300, 200},     {6, 400, 9999, 300, 200, 100},
        {5, 400, 9999, 200, 150, 100},     {3, 200, 9999, 200, 100, 50},      {0, 200, 9999, 200, 100, 50},
    };
    for (const row &r : rows) {
        const terraindists d = terraindistsof(r.level);
        EXPECT_EQ(d.view, r.view) << r.level;
        EXPECT_EQ(d.d0, r.d0) << r.level;
        EXPECT_EQ(d.d1, r.d1) << r.level;
        EXPECT_EQ(d.d2, r.d2) << r.level;
        EXPECT_EQ(d.d3, r.d3) << r.level;
    }
}

TEST(TerrainDistances, LevelOfDetailByDistance)
{
    const terraindists d = terraindistsof(10);  // view 550: 450, 375, 300
    setterraindist(d.d3, d.d2, d.d1, d.d0, d.view);
    struct row {
        float dist;
        int lod;
    };
    const row rows[] = {{0, 4}, {300, 4}, {300.5f, 3}, {375, 3}, {376, 2}, {451, 1}, {549, 1}, {550, 99}};
    for (const row &r : rows) EXPECT_EQ(chunklodat(r.dist), r.lod) << r.dist;
    const terraindists top = terraindistsof(28);
    setterraindist(top.d3, top.d2, top.d1, top.d0, top.view);
    EXPECT_EQ(chunklodat(599), 4);
    EXPECT_EQ(chunklodat(600), 99);
}

TEST(Chunks, VertexColourIsTheMeanOfTheSquare)
{
    field(32);
    for (int x = 0; x < 32; x++)
        for (int y = 0; y < 32; y++) {
            uint8_t *c = hfdata.rgba + (x + y * 32) * 4;
            c[0] = static_cast<uint8_t>(x * 4);
            c[1] = static_cast<uint8_t>(y);
            c[2] = 7;
        }
    uint8_t rgb[3];
    chunkvertexcolor(8, 8, 1, rgb);   // step 1: the cell alone
    EXPECT_EQ(rgb[0], 32);
    EXPECT_EQ(rgb[1], 8);
    chunkvertexcolor(8, 8, 4, rgb);   // cells 6..10 in both axes
    EXPECT_EQ(rgb[0], 32);
    EXPECT_EQ(rgb[2], 7);
    chunkvertexcolor(0, 0, 16, rgb);  // clipped to cells 0..8
    EXPECT_EQ(rgb[0], 16);
    EXPECT_EQ(rgb[1], 4);
    chunkvertexcolor(40, 40, 2, rgb);  // nothing inside: black
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[2], 0);
}

// Every built chunk object is deleted when the world goes, wherever in
// the list it stands, the list's last corner too.
TEST(Chunks, FreeingTheWorldDeletesEveryBuiltObject)
{
    static std::vector<uint32_t> deleted;
    deleted.clear();
    const int kind = chunkkind;
    auto *const was = glbuf.deletebuffers;
    chunkkind = 1;
    glbuf.deletebuffers = [](int n, const uint32_t *names) { deleted.insert(deleted.end(), names, names + n); };
    chunklist[0][0][0] = 11;
    chunklist[100][5][2] = 12;
    chunklist[CHUNKCAP - 1][CHUNKCAP - 1][CHUNKLODS - 1] = 13;
    freeworldchunks();
    EXPECT_EQ(deleted, (std::vector<uint32_t>{11, 12, 13}));
    EXPECT_EQ(chunklist[100][5][2], 0u);
    EXPECT_EQ(chunklist[CHUNKCAP - 1][CHUNKCAP - 1][CHUNKLODS - 1], 0u);
    freeworldchunks();
    EXPECT_EQ(deleted.size(), 3u) << "nothing is deleted twice";
    glbuf.deletebuffers = was;
    chunkkind = kind;
}

TEST(Chunks, InvalidatingAFieldNeverDrawnTouchesNoGl)
{
    // No GL context exists here: with no chunk built there is nothing to
    // delete, so the bookkeeping runs headless.
    field(64);
    rebuildworldchunks();
    rebuildworldrect(0, 0, 64, 64);
    dirtychunks(5119, 5119);
    dirtychunks(-1, 0);
    freeworldchunks();
    EXPECT_EQ(chunklist[0][0][0], 0u);
    EXPECT_EQ(chunkib, 0u);
}

}  // namespace
