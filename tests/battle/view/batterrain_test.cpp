// The battle world: castles of every fort type as dumps of tiles, blocked
// cells and wall heights; the arena; the random ground's repeatability; the
// nearest flagged square and the placing of terrain objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/setup/bground.h"
#include "battle/view/batterrain.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrgrid.h"
#include "tests/battle/bffix.h"
#include "tests/battle/golden.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"

using namespace bffix;

namespace {

// Each test starts from the same small world: a 40 x 20 field inside 128 x 128 cells, with its
// first square at cell (10, 30). Field square (sx, sy) is therefore cell (10 + sx, 30 + sy), and
// the field's centre is cell (30, 40). The tests mix both kinds of coordinates, so moving the
// origin shifts nearly every expected number below.
class Terrain : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(40, 20);
        hfdata.w = hfdata.h = 128;
        newterraingrid();
        terr.sealevel = -9999;
        for (int x = 0; x < 128; x++)
            for (int y = 0; y < 128; y++) {
                // The heights run from 1.3 to 1.6 in steps of 0.05, so ground that a builder
                // levels or raises differs from ground it left alone.
                setheight(x, y, 1.3f + 0.05f * ((x * 3 + y) % 7));
                setterraintile(x, y, 1);
            }
        clearcellgrid(128, 128);
        bforiginx = 10;
        bforiginy = 30;
        landmap[BFLAND].terrain = 0;
    }
    void TearDown() override
    {
        land[BFLAND].fortnr = 0;
        hfdata.w = hfdata.h = 0;
    }
};

// Cells x0..x1, y0..y1: per cell the tile, '#' when blocked, and the wall
// elevation; a second block lists the heights in tenths.
std::string dumpcells(int x0, int y0, int x1, int y1)
{
    // The text is compared with stored files, so any change of format or cell order breaks all of
    // them. Heights are rounded to whole tenths, 1.3 giving 13, which keeps tiny float differences
    // from showing up in most cells.
    std::string s;
    char buf[32];
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            int32_t f = getcellflags(x, y);
            std::snprintf(buf, sizeof buf, "%4d%c%d", getterraintile(x, y), (f & SQF_BLOCKED) ? '#' : ' ',
                          f & SQF_ELEVATION);
            s += buf;
        }
        s += '\n';
    }
    s += '\n';
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            std::snprintf(buf, sizeof buf, "%4d", static_cast<int>(getheightint(x, y) * 10 + 0.5f));
            s += buf;
        }
        s += '\n';
    }
    return s;
}

TEST_F(Terrain, CastleOfEveryFortType)
{
    // None of these types is a citadel in the fort table but type 2, made
    // one below: only its towers differ.
    const int types[] = {0, 1, 2, 4, 5, 8, 9, 10, 20, 26, 28};
    // Type 2 stands in for the citadel only if no listed type has the value 3 already, so this is
    // checked before anything is changed.
    for (int ft : types) ASSERT_NE(fort[ft].fval1, 3) << ft;
    const int16_t keep = fort[2].fval1;
    for (int ft : types) {
        SCOPED_TRACE(ft);
        // The previous castle's tiles, flags and heights must go before the next is built. With
        // the fixed seed as well, two dumps differ only through the fort type.
        SetUp();
        land[BFLAND].fortnr = static_cast<uint8_t>(ft);
        if (ft == 2) fort[2].fval1 = 3;
        setgamernd(17);
        CreateCastleWalls(BFLAND, 12);
        // The fort table outlives the test and TearDown does not restore it, so the value goes
        // back before the comparison can fail.
        fort[2].fval1 = keep;
        // Field centre (30, 40); the castle spans x 30..44, y 34..45, the
        // towers stand 11 rows from the centre line.
        char name[64];
        std::snprintf(name, sizeof name, "castle_fort%d.txt", ft);
        golden::check(name, dumpcells(28, 28, 46, 52));
    }
}

TEST_F(Terrain, CastleGateAndStairs)
{
    land[BFLAND].fortnr = 2;
    setgamernd(3);
    CreateCastleWalls(BFLAND, 40);
    const int C = 30, M = 40;
    for (int d = -1; d <= 1; d++) EXPECT_EQ(getcellflags(C, M + d) & SQF_BLOCKED, 0) << "the gate is open";
    EXPECT_NE(getcellflags(C, M - 2) & SQF_BLOCKED, 0);
    EXPECT_NE(getcellflags(C, M + 2) & SQF_BLOCKED, 0);
    EXPECT_EQ(getterraintile(C, M - 2), 105);
    EXPECT_EQ(getterraintile(C, M + 2), 106);
    // Stairs come every seventh row: of d = 3 to 18 only 9 and 16 satisfy (d - 2) % 7 == 0. The
    // tiles are read on one side of the gate and the blocking on the other, so both halves of the
    // wall are covered.
    for (int d = 3; d <= 18; d++) {
        const bool stair = (d - 2) % 7 == 0;
        EXPECT_EQ(getterraintile(C + 1, M + d), stair ? 102 : 42) << d;
        EXPECT_EQ((getcellflags(C + 1, M - d) & SQF_BLOCKED) == 0, stair) << d;
    }
    EXPECT_EQ(getcellflags(C, M + 5) & SQF_ELEVATION, 2);
    // This is the cell of the line above, read as a field square: 30 - 10 = 20 and 45 - 30 = 15.
    // The flags must arrive in both grids.
    EXPECT_EQ(getsqflags(20, 15) & SQF_ELEVATION, 2) << "the wall is the field's middle column";
    // No province at all: the call only has to return, nothing is checked after it.
    CreateCastleWalls(-1, 40);
}

TEST_F(Terrain, CastleDrawsOnlyForItsWallTiles)
{
    setgamernd(9);
    CreateCastleWalls(BFLAND, 12);
    const gamerndstate after = gamernd;
    setgamernd(9);
    // Left wall rows 3 or more from the centre, the right wall, and the top
    // and bottom walls.
    const int draws = (12 - 5) + 12 + 2 * (15 - 2);
    for (int i = 0; i < draws; i++) rndn(100);
    EXPECT_EQ(gamernd.i, after.i);
    EXPECT_EQ(gamernd.s, after.s);
}

TEST_F(Terrain, ArenaWalls)
{
    field(10, 10);
    bforiginx = 20;
    bforiginy = 20;
    setgamernd(2);
    CreateArena(BFLAND);
    // With the origin at 20 and ten squares a side, the field covers cells 20 to 29. The walls at
    // 19 thus stand just outside it, while those at 29 take its last column and row.
    for (int y = 19; y <= 29; y++) {
        EXPECT_EQ(getterraintile(19, y), 138);
        EXPECT_EQ(getterraintile(29, y), 138);
    }
    EXPECT_EQ(getterraintile(24, 24), 137);
    EXPECT_EQ(getheightint(24, 24), 0.0f);
    EXPECT_NE(getsqflags(4, 9) & SQF_BLOCKED, 0) << "the bottom wall is the field's last row";
    EXPECT_EQ(getsqflags(4, 8) & SQF_BLOCKED, 0);
    EXPECT_NE(getcellflags(24, 19) & SQF_BLOCKED, 0);
    EXPECT_EQ(getsqflags(9, 4) & SQF_BLOCKED, 0) << "the side walls do not block";
    int odd = 0;
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 128; y++) odd += getterraintile(x, y) == 139 || getterraintile(x, y) == 140;
    EXPECT_GT(odd, 0);
}

TEST_F(Terrain, BurningGround)
{
    setgamernd(6);
    scatterfire();
    int burning = 0;
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 128; y++) {
            int32_t f = getcellflags(x, y);
            // SetUp cleared the grid, so any flag found here was set by the fire. It may spread
            // past the field, but no further than 24 cells beyond x = 50 and 25 before y = 30.
            if (!f) continue;
            EXPECT_TRUE(f == 0x880 || f == 0x280) << f;
            EXPECT_LE(x, 10 + 40 + 24);
            EXPECT_GE(y, 30 - 25);
            burning++;
        }
    EXPECT_GT(burning, 0);
    EXPECT_EQ(getcellflags(10 + 40 + 25, 30), 0);
}

uint32_t groundhash()
{
    // An FNV-1a style hash taken over whole 32-bit words. It works on the bit patterns of the
    // heights, so even the smallest float difference changes it, and it covers only the hfdata.w x
    // hfdata.h corner in use.
    uint32_t h = 2166136261u;
    for (int x = 0; x < hfdata.w; x++)
        for (int y = 0; y < hfdata.h; y++) {
            float v = hfat(x, y);
            uint32_t b;
            std::memcpy(&b, &v, 4);
            h = (h ^ b) * 16777619u;
        }
    return h;
}

TEST_F(Terrain, RandomGroundRepeatsForASeed)
{
    field(100, 50);
    landmap[BFLAND].terrain = uint64_t{1} << 4;
    setgamernd(1234);
    randbatmap(BFLAND, 1, -1, nullptr);
    EXPECT_EQ(hfdata.w, 512);
    const uint32_t first = groundhash();
    const float x0 = bforiginx, y0 = bforiginy;
    // The seed is set again because the first build used up draws; without this the second ground
    // would differ.
    setgamernd(1234);
    randbatmap(BFLAND, 1, -1, nullptr);
    EXPECT_EQ(groundhash(), first);
    EXPECT_EQ(bforiginx, x0);
    EXPECT_EQ(bforiginy, y0);
    setgamernd(1235);
    randbatmap(BFLAND, 1, -1, nullptr);
    EXPECT_NE(groundhash(), first);
    EXPECT_GT(batgroundhigh, batgroundlow);
}

// Level ground after a random one: every height and cell flag of the battle
// world reads zero, and what lies beyond its corner of the tables is kept.
TEST_F(Terrain, LevelGroundAfterARandomOne)
{
    field(100, 50);
    landmap[BFLAND].terrain = uint64_t{1} << 4;
    setgamernd(99);
    randbatmap(BFLAND, 1, -1, nullptr);
    ASSERT_EQ(hfdata.w, 512);
    int raised = 0;
    for (int x = 0; x < 512; x++)
        for (int y = 0; y < 512; y++) raised += hfat(x, y) != 0;
    ASSERT_GT(raised, 1000) << "the random ground must leave heights to level";
    // Four cells on the diagonal from (0, 511) to (511, 0), so a loop that stops one short at
    // either edge leaves a flag behind.
    for (int c : {0, 77, 300, 511}) orcellflags(c, 511 - c, SQF_BLOCKED);
    // Each of these two cells lies past 512 on one axis only, so clearing too far in either
    // direction is noticed.
    hfat(3, 600) = hfat(600, 3) = 7.5f;
    orcellflags(3, 600, SQF_BLOCKED);
    orcellflags(600, 3, SQF_BLOCKED);
    levelbatmap();
    EXPECT_EQ(hfdata.w, 512);
    int high = 0, flagged = 0;
    for (int x = 0; x < 512; x++)
        for (int y = 0; y < 512; y++) {
            high += hfat(x, y) != 0;
            flagged += getcellflags(x, y) != 0;
        }
    EXPECT_EQ(high, 0);
    EXPECT_EQ(flagged, 0);
    EXPECT_EQ(hfat(3, 600), 7.5f);
    EXPECT_EQ(hfat(600, 3), 7.5f);
    EXPECT_EQ(getcellflags(3, 600), SQF_BLOCKED);
    EXPECT_EQ(getcellflags(600, 3), SQF_BLOCKED);
    // The tables outlive the test and TearDown leaves them alone, so the planted values are taken
    // out by hand.
    hfat(3, 600) = hfat(600, 3) = 0;
    clearcellflags(3, 600, SQF_BLOCKED);
    clearcellflags(600, 3, SQF_BLOCKED);
}

TEST_F(Terrain, NearestFlaggedSquare)
{
    int x, y;
    EXPECT_EQ(nearestsqflag(0, 0, SQF_ESCAPE, &x, &y), 999999);
    EXPECT_EQ(x, -1);
    orsqflags(3, 0, SQF_ESCAPE);
    orsqflags(0, 3, SQF_ESCAPE);
    // Both squares are 3 away; the tie must go to (3, 0), not (0, 3).
    EXPECT_EQ(nearestsqflag(0, 0, SQF_ESCAPE, &x, &y), 3);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 0);
    // The squares were given only the escape flag, so one matching bit of the mask has to be
    // enough.
    EXPECT_EQ(nearestsqflag(1, 3, SQF_ESCAPE | SQF_BLOCKED, &x, &y), 1);
    // Packs the pair into one number: 3 can only mean x = 0, y = 3.
    EXPECT_EQ(x * 10 + y, 3);
    // A field without rows has nothing to find, even though the flags set above are still there.
    battlefield.height = 0;
    EXPECT_EQ(nearestsqflag(0, 0, SQF_ESCAPE, &x, &y), 999999);
}

TEST_F(Terrain, ObjectsStayClearOfUnitSlots)
{
    // Counts of 0 and 11 lie outside the layouts of one to ten units and clash with nothing.
    EXPECT_FALSE(objspotclash(0, 0, 0, 0, 0.1f));
    EXPECT_FALSE(objspotclash(11, 0, 0, 0, 0.1f));
    // Turns a slot at 22, 21 in 32nds of a square into offsets from the square's middle: 0.1875
    // and 0.15625. A spot 0.05 in front of it is within the 0.1 asked for, one 0.2 to the side is
    // not.
    const float sx = 22 / 32.0f - 0.5f, sy = 21 / 32.0f - 0.5f;
    EXPECT_TRUE(objspotclash(3, 1, sx, sy + 0.05f, 0.1f));
    EXPECT_FALSE(objspotclash(3, 1, sx, sy - 0.05f, 0.1f)) << "behind the slot is fine";
    EXPECT_FALSE(objspotclash(3, 1, sx + 0.2f, sy + 0.05f, 0.1f));
    EXPECT_FALSE(objspotclash(3, 2, sx, sy + 0.05f, 0.1f));
    // Column 250 is past the end of even the widest field; the call only has to return.
    randterrlocsquare(250, 0);
    put(mkunit(1, MONSIZE + 1, OBJECTNATION), 5, 5);
    randterrlocsquare(5, 5);
    // Every object slot is checked, not just one for the single object placed. The first table
    // stays within an eighth of 1, the last two within 0.3 of zero.
    for (int k = 0; k < BFOBJSLOTS; k++) {
        EXPECT_GE(battlefield.light[0][5][5][k], 0.875f);
        EXPECT_LE(battlefield.light[0][5][5][k], 1.125f);
        EXPECT_GE(battlefield.light[1][5][5][k], 0.6f);
        EXPECT_LE(std::fabs(battlefield.light[2][5][5][k]), 0.3f);
        EXPECT_LE(std::fabs(battlefield.light[3][5][5][k]), 0.3f);
    }
}

}  // namespace
