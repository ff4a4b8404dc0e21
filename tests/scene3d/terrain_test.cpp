/*
 * Checks terrain from the table of object kinds through grid, planting and colouring. The helpers
 * write a height field and one province's land data, seed the game generator, then run the terrain
 * generator and the colouring; that order matters, because the steps pass their results on through
 * globals such as terr, hfdata, landmap and land. Whole grids and pictures are compared by hash,
 * so a changed order of random draws fails as surely as a changed rule. Tests of single rules
 * instead ask randomterrain for an empty grid and write the kinds they need into it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "fixture_field.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

namespace {

using fieldfx::cell;
using fieldfx::colorhash;
using fieldfx::field;
using fieldfx::gridhash;

// The tests rewrite the land data of this one province and hand the same number to colorizeworld,
// which is how the mask and scales reach the colouring.
constexpr int prov = 7;

// Rolling ground around level 0 with a steep ridge along x = 40.
float rolling(int x, int y)
{
    // The ridge climbs from 1.5 at x = 40 to 6 at x = 43 and drops back to 0 at x = 44, so its far
    // side is a cliff one cell wide.
    const float ridge = x >= 40 && x < 44 ? (x - 39) * 1.5f : 0;
    // The two waves reach at most 4 either way, so the ground stays between -4 and 10; the sea
    // levels used below are chosen against that range.
    return 2.5f * std::sin(x / 9.0f) + 1.5f * std::cos(y / 13.0f) + ridge;
}

void province(uint64_t mask, int cold, int death = 0)
{
    landmap[prov].terrain = mask;
    land[prov].scale[sc_cold] = static_cast<int8_t>(cold);
    land[prov].scale[sc_death] = static_cast<int8_t>(death);
    // Dropped after the writes, so that scales cached for an earlier case are not used with the
    // new land data.
    clearscalecache(prov);
}

// Repeated kinds collapse in the set, so an empty grid gives exactly {0}.
std::set<int> kinds()
{
    std::set<int> s;
    for (int i = 0; i < terr.tw * terr.th; i++) s.insert(terr.tile[i]);
    return s;
}

int countkind(int k)
{
    int n = 0;
    for (int i = 0; i < terr.tw * terr.th; i++) n += terr.tile[i] == k;
    return n;
}

TEST(TerrainKinds, TableRows)
{
    // Row 156 closes the table and is no kind of its own; the last real kind is 155, and a row
    // added before the end moves this number.
    EXPECT_EQ(lastterrkind(), 156);
    EXPECT_STREQ(terrobj[156].name, "end");
    EXPECT_EQ(terrobj[156].source, -999);
    struct row {
        int kind;
        const char *name;
        int count, source, sprnr;
        const char *file1, *file2;
        float size;
        unsigned flags;
        int colclass;
    };
    // In these rows the source tells which columns matter: 4 goes with a sprite number and no
    // files, -2 and -4 with .tga pictures, -3 with an .obj model and its texture.
    const row rows[] = {
        {0, "Plains", 0, 0, 0, "", "", 0, 0, 1},
        {9, "Sea", 0, 0, 0, "", "", 0, 0, 13},
        {11, "Björk", 1, -2, 0, "nybjork1.tga", "nybjork2.tga", 2, 12, 2},
        {14, "Enbuske", 1, -2, 0, "enbuske1a.tga", "", 0.6f, 36, 21},
        {23, "Swamp Grass", 5, 4, 2, "", "", 1, 4, 10},
        {51, "Bushland Bush", 2, 4, 21, "", "", 0.8f, 4, 20},
        {71, "Korall 1", 10, -2, 0, "korall1.tga", "", 0.8f, 0, 13},
        {88, "Cave Flower 1", 1, 4, 46, "", "", 2, 36, 22},
        {97, "Stone Wall", 1, -3, 0, "wall.obj", "stone.tga", 2, 339, 15},
        {123, "Broken Palisade", 1, -3, 0, "brokenpal.obj", "wood.tga", 2, 1360, 15},
        {139, "Arena Die", 1, -3, 0, "arenadie.obj", "iron.tga", 2, 336, 0},
        {146, "Rock Wall", 1, -3, 0, "rockwall.obj", "woodrock.tga", 2, 339, 13},
        {149, "Astral Tower", 1, -3, 0, "asttow.obj", "purpice.tga", 2, 336, 23},
        {154, "Void", 0, 0, 0, "", "", 0, 0, 0},
        {155, "Summoning Circle", 1, -4, 0, "floor_sumcircle.tga", "", 2, 336, 0},
    };
    for (const row &r : rows) {
        const terrobjrec &t = terrobj[r.kind];
        EXPECT_STREQ(t.name, r.name) << r.kind;
        EXPECT_EQ(t.count, r.count) << r.kind;
        EXPECT_EQ(t.source, r.source) << r.kind;
        EXPECT_EQ(t.sprnr, r.sprnr) << r.kind;
        EXPECT_STREQ(t.file1, r.file1) << r.kind;
        EXPECT_STREQ(t.file2, r.file2) << r.kind;
        EXPECT_FLOAT_EQ(t.size, r.size) << r.kind;
        EXPECT_EQ(t.flags, r.flags) << r.kind;
        EXPECT_EQ(t.colclass, r.colclass) << r.kind;
    }
    // The field kinds are never drawn; the quarter-turn rows run 336 .. 339.
    for (int k = 0; k < FIRSTOBJKIND; k++) EXPECT_EQ(terrobj[k].count, 0) << k;
    // Kind 97 must have 336 + 3 = 339, which is also what the Stone Wall row above lists.
    for (int k = 94; k <= 97; k++) EXPECT_EQ(terrobj[k].flags, 336u + (k - 94)) << k;
    // An index below or beyond the table gives a row with the closing row's source, so a caller
    // can test the source instead of the range.
    EXPECT_EQ(terrkind(-1).source, -999);
    EXPECT_EQ(terrkind(400).source, -999);
}

TEST(TerrainGrid, AccessorsAtTheBorders)
{
    field(16);
    // The arguments are a rectangle as x, y, width and height, then cold, death, the terrain mask
    // and a switch; with the switch at 0 the grid comes out all kind 0.
    randomterrain(-1, -1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(terr.tw, 16);
    EXPECT_EQ(kinds(), std::set<int>{0});
    // Only this write counts: 15 is the last index of a 16-cell side. The next two lie outside the
    // grid and the last has a negative kind, and all three are ignored.
    setterraintile(15, 15, 42);
    setterraintile(16, 0, 42);
    setterraintile(0, -1, 42);
    setterraintile(3, 3, -5);
    EXPECT_EQ(getterraintile(15, 15), 42);
    EXPECT_EQ(getterraintile(3, 3), 0);
    // Outside the grid the answer is -1, which cannot be mistaken for a kind set through
    // setterraintile, since that refuses negative ones.
    EXPECT_EQ(getterraintile(-1, 0), -1);
    EXPECT_EQ(getterraintile(0, 16), -1);
    // An unchecked write outside could land in some other cell, which reading single cells might
    // miss; the count over the whole grid would show it.
    EXPECT_EQ(countkind(42), 1);
}

// A new grid of the size of the old one is the old block emptied; another
// size gets a block of its own.
TEST(TerrainGrid, ANewGridStartsEmptyInItsOwnSize)
{
    field(16);
    newterraingrid();
    const int16_t *first = terr.tile;
    setterraintile(3, 4, 42);
    setterraintile(15, 15, 7);
    // The address alone proves little, because a block freed and asked for again can come back at
    // the same place; the unchanged allocation count shows that the block was kept.
    const int allocs = heapallocs();
    newterraingrid();
    EXPECT_EQ(terr.tile, first);
    EXPECT_EQ(heapallocs(), allocs);
    EXPECT_EQ(kinds(), std::set<int>{0});
    field(20);
    newterraingrid();
    EXPECT_EQ(terr.tw, 20);
    // The block is measured in bytes: 400 cells of two bytes make 800.
    EXPECT_EQ(mymemcheck(terr.tile), 20 * 20 * 2);
    EXPECT_EQ(kinds(), std::set<int>{0});
    field(0);
    newterraingrid();
    EXPECT_EQ(mymemcheck(terr.tile), 2) << "an empty field still gets one cell";
}

// One input to the generator with the hashes it must give. They hold only for the rolling ground
// at 256 cells a side and the default seed of makeground.
struct terraincase {
    const char *name;
    uint64_t mask;
    int cold, death;
    float sealevel;
    uint32_t grid, colour;
};

// Land cases use a sea level of -0.5, which the ground crosses, so they have wet and dry cells;
// the sea cases use 99, above the highest ground. Sea and kelp forest share a colour hash but not
// a grid hash: their plants differ, their colours do not. Later tests pick cases by index (0, 2
// and 9), so new ones belong at the end.
const terraincase terraincases[] = {
    {"plain", 0, 0, 0, -0.5f, 0xb47238d9u, 0xb56c71c1u},
    {"plain, hot", 0, -3, 0, -0.5f, 0x3f12cccfu, 0x644cf630u},
    {"forest, cold", tm_forest, 3, 0, -0.5f, 0xb4e928a4u, 0x65414802u},
    {"forest, hot", tm_forest, -3, -2, -0.5f, 0xc0f05417u, 0xf9d5816fu},
    {"swamp", tm_swamp, 0, 1, -0.5f, 0x9b8480bbu, 0xfcf3c160u},
    {"waste, death", tm_waste, 0, 3, -0.5f, 0x2a7f1c6bu, 0x516f96beu},
    {"infernal waste", tm_waste | tm_infernal, -2, 0, -0.5f, 0x63ce26d7u, 0xce504b25u},
    {"cave", tm_cave, 0, 0, -0.5f, 0x36f4a843u, 0xb2aa5745u},
    {"cave forest", tm_cave | tm_forest, 0, 2, -0.5f, 0x7b67414au, 0x7f18d4fau},
    {"sea", tm_sea, 0, 0, 99, 0x5cb16647u, 0x1a862cdbu},
    {"kelp forest", tm_sea | tm_forest, 0, 0, 99, 0x1578dc32u, 0x1a862cdbu},
    {"deep sea", tm_sea | tm_deepsea, 0, 0, 99, 0x27dc2c9du, 0xe6e952f4u},
};

void makeground(const terraincase &c, int seed = 1234)
{
    field(256, rolling);
    terr.sealevel = c.sealevel;
    province(c.mask, c.cold, c.death);
    // Seeded right before the generator runs, so each case starts from the same random numbers
    // whatever ran earlier.
    setgamernd(seed);
    randomterrain(100, 110, 21, 16, c.cold, c.death, c.mask, 1);
    colorizeworld(prov);
}

TEST(RandomTerrain, StableGridAndColoursByMask)
{
    for (const terraincase &c : terraincases) {
        makeground(c);
        const uint32_t g = gridhash(), col = colorhash();
        EXPECT_EQ(g, c.grid) << c.name;
        EXPECT_EQ(col, c.colour) << c.name;
        // The second run writes over the same globals; equal hashes show that nothing left by the
        // first run leaks into it.
        makeground(c);
        EXPECT_EQ(gridhash(), g) << c.name;
        EXPECT_EQ(colorhash(), col) << c.name;
    }
}

TEST(RandomTerrain, SeaProvinceGetsNoBeachOrGrass)
{
    for (const terraincase &c : terraincases) {
        if (!(c.mask & tm_sea)) continue;
        makeground(c);
        const std::set<int> k = kinds();
        EXPECT_EQ(k.count(8), 0u) << c.name;
        for (int grass : {14, 16, 17, 18, 22, 25, 29, 30}) EXPECT_EQ(k.count(grass), 0u) << c.name << " " << grass;
        // Deep sea also has stone fields with boulders.
        const bool deep = c.mask & tm_deepsea;
        // The kinds present are checked against a full list of what the sea may hold, so a land
        // kind missing from the grass list above still fails.
        for (int kind : k)
            EXPECT_TRUE(kind == 9 || (kind >= 62 && kind <= 79) || (deep && (kind == 6 || (kind >= 42 && kind <= 44))))
                << c.name << " " << kind;
    }
}

TEST(RandomTerrain, WithoutSeaNoCellIsSeaOrBeachAndColdMeansSnow)
{
    terraincase c = terraincases[0];
    // Far below the lowest ground of -4, so no cell can count as sea or beach.
    c.sealevel = -9999;
    c.cold = 3;
    makeground(c);
    const std::set<int> k = kinds();
    EXPECT_EQ(k.count(8), 0u);
    EXPECT_EQ(k.count(9), 0u);
    for (int y = 0; y < hfdata.h; y++)
        for (int x = 0; x < hfdata.w; x++) {
            const uint8_t *p = cell(x, y);
            // Snow is grey, with three equal channels, and shading may not darken it below 60.
            // ASSERT stops at the first bad cell rather than reporting up to 65536 of them.
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
            ASSERT_GE(p[0], 60) << x << "," << y;
        }
    // The same ground in a mild province shows its colours.
    c.cold = -1;
    makeground(c);
    int coloured = 0;
    for (int y = 0; y < hfdata.h; y++)
        for (int x = 0; x < hfdata.w; x++) coloured += cell(x, y)[0] != cell(x, y)[2];
    EXPECT_GT(coloured, 256 * 200);
}

TEST(RandomTerrain, BattlefieldRectangleIsCleared)
{
    for (const terraincase &c : {terraincases[2], terraincases[9]}) {
        makeground(c);
        // Clearing puts back the province's base kind, which is 9 under the sea mask and not 0.
        const int base = c.mask & tm_sea ? 9 : 0;
        // These bounds repeat the rectangle given in makeground: 100 + 21 = 121 and 110 + 16 =
        // 126, both exclusive. The two places must be changed together.
        for (int y = 110; y < 126; y++)
            for (int x = 100; x < 121; x++) ASSERT_EQ(getterraintile(x, y), base) << c.name << " " << x << "," << y;
        // Shows that something was planted outside, so the rectangle is not clear merely because
        // the whole grid is.
        EXPECT_GT(kinds().size(), 2u) << c.name;
    }
    // An empty rectangle clears nothing: the grid is the same wherever it lies.
    field(64, rolling);
    setgamernd(3);
    randomterrain(-1, -1, 0, 0, 0, 0, 0, 1);
    const uint32_t a = gridhash();
    setgamernd(3);
    randomterrain(10, 10, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(gridhash(), a);
}

void grid(int n, int kind)
{
    field(n, rolling);
    // Called for its grid alone: it makes terr.tile fit the field, and the loop then overwrites
    // all n by n cells with one kind.
    randomterrain(-1, -1, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < n * n; i++) terr.tile[i] = static_cast<int16_t>(kind);
}

TEST(PlantTrees, HotPlainsNeverGrowNorthernTrees)
{
    grid(200, 0);
    setgamernd(11);
    // The first argument is the cold scale. Both halves use the same ground and seed, so the
    // change from kinds 36 to 38 to kinds 10 to 13 comes from the cold alone.
    planttrees(-1, 0);
    for (int k = 10; k <= 15; k++) EXPECT_EQ(countkind(k), 0) << k;
    EXPECT_GT(countkind(36) + countkind(37) + countkind(38), 0);
    grid(200, 0);
    setgamernd(11);
    planttrees(0, 0);
    EXPECT_GT(countkind(10) + countkind(11) + countkind(12) + countkind(13), 0);
    EXPECT_EQ(countkind(36) + countkind(37) + countkind(38), 0);
}

TEST(PlantTrees, SeaCellsTurnedToSeaGrassArePlantedAgain)
{
    struct row {
        const char *name;
        uint64_t mask;
        bool seaweed, deep;
    };
    const row rows[] = {{"land", 0, false, false}, {"sea", tm_sea, true, false}, {"deep sea", tm_sea | tm_deepsea, true, true}};
    for (const row &r : rows) {
        // The grid starts as nothing but sea cells, so whatever else is found was put there by
        // planttrees.
        grid(200, 9);
        setgamernd(12);
        planttrees(0, r.mask);
        const std::set<int> k = kinds();
        if (r.deep) {
            EXPECT_EQ(k.count(62), 0u) << r.name;
            EXPECT_GT(countkind(70), 0) << r.name;
            int pillars = 0;
            for (int p = 71; p <= 79; p++) pillars += countkind(p);
            EXPECT_GT(pillars, 0) << r.name;
            continue;
        }
        // 69 only ever comes from a 62 planted in the same pass.
        EXPECT_GT(countkind(69), 0) << r.name;
        EXPECT_GT(countkind(62), 0) << r.name;
        int seaweed = 0;
        for (int p = 63; p <= 68; p++) seaweed += countkind(p);
        // The land row has sea cells too and still gets 62 and 69; kinds 63 to 68 need the sea bit
        // in the mask.
        EXPECT_EQ(seaweed > 0, r.seaweed) << r.name;
    }
}

TEST(PlantTrees, CaveFloorGrowsFungiAndFlowers)
{
    grid(200, 80);
    setgamernd(13);
    planttrees(0, tm_cave);
    int fungi = 0, flowers = 0;
    for (int k = 81; k <= 86; k++) fungi += countkind(k);
    for (int k = 88; k <= 90; k++) flowers += countkind(k);
    EXPECT_GT(fungi, 0);
    // Flowers are rarer than fungi in what is asked here: kind 87 counts as well, so either it or
    // one of 88 to 90 will do.
    EXPECT_GT(flowers + countkind(87), 0);
}

TEST(PlantTreesDeath, NoGridIsFatal)
{
    nocrashbox = 1;
    // The block runs in a child process, so the null grid does not reach the tests that follow.
    EXPECT_EXIT(
        {
            terr.tile = nullptr;
            planttrees(0, 0);
        },
        testing::ExitedWithCode(1), "planttrees: no terr");
}

TEST(GroundColour, ClassColoursAndRock)
{
    struct row {
        int kind;
        uint64_t mask;
        int r, g, b;
        bool rocky;
    };
    // Kind 3000 lies beyond the table and falls back to the colour of kind 0. Under the infernal
    // mask kind 0 takes the colour of kind 6, while kind 150 gets the ordinary plains colour.
    const row rows[] = {
        {0, 0, 100, 125, 55, true},           {1, 0, 55, 60, 20, true},      {2, 0, 93, 102, 34, true},
        {3, 0, 200, 180, 130, false},         {8, 0, 200, 180, 130, false},  {4, 0, 100, 100, 45, true},
        {26, 0, 90, 90, 40, true},            {9, 0, 100, 125, 100, false},  {6, 0, 180, 170, 140, true},
        {5, 0, 103, 84, 63, true},            {53, 0, 93, 74, 58, true},     {7, 0, 200, 173, 111, false},
        {14, 0, 67, 80, 35, true},            {87, 0, 120, 140, 80, false},  {141, 0, 10, 10, 30, false},
        {0, tm_infernal, 180, 170, 140, true}, {150, tm_infernal, 100, 125, 55, true},
        {3000, 0, 100, 125, 55, true},
    };
    for (const row &r : rows) {
        for (int rough = 0; rough < 2; rough++) {
            // The rough pass lifts only cell (4, 4) by 2, which makes it steep on all sides. Rocky
            // kinds then turn to 190, 160, 125; the others keep their colour.
            field(8, [&](int x, int y) { return rough && x == 4 && y == 4 ? 2.0f : 0.0f; });
            randomterrain(-1, -1, 0, 0, 0, 0, 0, 0);
            terr.tile[4 + 4 * 8] = static_cast<int16_t>(r.kind);
            int cr, cg, cb;
            // Starts at a value the test does not accept, so the 0 expected below proves that
            // tilecolor wrote it.
            float dark = -1;
            const int shadow = tilecolor(4, 4, r.mask, &cr, &cg, &cb, &dark);
            EXPECT_EQ(shadow, 0);
            EXPECT_EQ(dark, 0);
            const bool rock = rough && r.rocky;
            EXPECT_EQ(cr, rock ? 190 : r.r) << r.kind << " rough " << rough;
            EXPECT_EQ(cg, rock ? 160 : r.g) << r.kind << " rough " << rough;
            EXPECT_EQ(cb, rock ? 125 : r.b) << r.kind << " rough " << rough;
        }
    }
}

TEST(GroundColour, ShadowHalvesTheColour)
{
    field(16, [](int x, int y) { return x == 5 && y == 12 ? 3.0f : 0.0f; });
    terr.sealevel = -9999;
    province(0, -2);
    randomterrain(-1, -1, 0, 0, 0, 0, 0, 0);
    colorizeworld(prov);
    // Cell (5, 9) lies in the bump's shadow (100: darkness 0.5) on flat ground.
    EXPECT_EQ(cell(5, 9)[0], static_cast<int>(50 * 0.9));
    // The halving drops its fraction before the 0.9 is applied: 125 becomes 62, and 55.8 becomes
    // 55. Cutting only once at the end would give 56.
    EXPECT_EQ(cell(5, 9)[1], static_cast<int>(62 * 0.9));
    // Outside the shadow only the factor 0.9 remains: 100 becomes 90, against 45 in the shadow.
    EXPECT_EQ(cell(8, 9)[0], 90);
    // A rectangle recoloured with snow: white down to the sea level.
    colorizerect(2, 2, 3, 3, 1, 0);
    EXPECT_EQ(cell(3, 3)[1], 216);
    // The snowy rectangle does not reach this cell, which keeps its green: 112.5, cut to 112.
    EXPECT_EQ(cell(5, 5)[1], static_cast<int>(125 * 0.9));
}

TEST(GroundColour, WetnessBySeaLevel)
{
    field(8, [](int x, int) {
        const float e[8] = {-3, -2.01f, -2, -0.21f, -0.2f, 0, 0.01f, 5};
        return e[x];
    });
    terr.sealevel = 0;
    // The heights stand on both sides of each limit: more than 2 below the sea gives 3, more than
    // 0.2 gives 2, down to and including 0.2 gives 1, and above the sea 0. A height exactly on a
    // limit takes the drier class.
    const int want[8] = {3, 3, 2, 2, 1, 1, 0, 0};
    for (int x = 0; x < 8; x++) EXPECT_EQ(wetness(x, 5), want[x]) << x;
    // Negative coordinates are not clamped: column 0 would have given 3.
    EXPECT_EQ(wetness(-1, 5), 0);
    EXPECT_EQ(wetness(0, -1), 0);
    EXPECT_EQ(wetness(99, 5), want[7]);  // clamped to the last column
}

}  // namespace
