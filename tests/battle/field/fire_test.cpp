// Fire under the battlefield: the list of burning cells, units catching
// fire, spreading in the rain, and the view's smoke.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/field/fire.h"
#include "world/battle/sqflags.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "tests/battle/bffix.h"

using namespace bffix;

namespace {

// Drives the burning-cell list through its global state: setcellflags marks a cell, BurnSquare or
// lightfires copies it into firelist, and burnunit and spreadfire then act on what is listed. Cell
// flags alone do not make a list entry, so tests that need a burning cell list it first. Entries
// up to firehi count, -1 means an empty list, and level 0 marks a free entry. Chance is checked by
// peeking at the next game roll, or by comparing the generator's state before and after a call.
constexpr uint64_t AFFL_BURNING = uint64_t{1} << 9;
constexpr uint64_t AFFL_SINGED = uint64_t{1} << 38;

// The list, rain, player and origin globals outlive a test, so each test starts by resetting them.
class Fire : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(20, 10);
        // The world is 64 by 64 cells, larger than the 20 by 10 field, so 63 is the last valid
        // coordinate and 64 is outside.
        hfdata.w = hfdata.h = 64;
        bforiginx = bforiginy = 0;
        battlefield.rain = 0;
        leftplayer = 7;
        rightplayer = 8;
        firehi = -1;
        for (fireentry &e : firelist) e = {0, 0, 0};
        // A fixed seed makes the counts of the random tests repeatable.
        setgamernd(21);
    }
    void TearDown() override { hfdata.w = hfdata.h = 0; }
};

TEST_F(Fire, LevelsOfACell)
{
    // Either 0x100 or 0x200 gives level 3, and both together (0x300) still give 3 rather than a
    // sum; 0x800 alone gives 1, and other bits such as 0x80 give none.
    const struct {
        int32_t flags;
        int level;
    } cases[] = {{0x100, 3}, {0x200, 3}, {0x800, 1}, {0x300, 3}, {0x80, 0}, {0, 0}};
    for (const auto &c : cases) {
        setcellflags(5, 5, c.flags);
        EXPECT_EQ(firelevel(5, 5), c.level) << std::hex << c.flags;
    }
    setcellflags(63, 63, 0x200);
    EXPECT_EQ(firelevel(63, 63), 3);
    EXPECT_EQ(firelevel(64, 3), 0) << "outside the world";
    EXPECT_EQ(firelevel(-1, 3), 0);
}

TEST_F(Fire, TheListTakesFreeEntriesFirstAndStopsWhenFull)
{
    setcellflags(1, 1, 0x200);
    setcellflags(2, 1, 0x800);
    setcellflags(3, 1, 0);
    BurnSquare(1, 1);
    BurnSquare(2, 1);
    BurnSquare(3, 1);  // no fire there
    // Two entries, at indexes 0 and 1: the third call found no fire flag and left the list alone.
    ASSERT_EQ(firehi, 1);
    EXPECT_EQ(firelist[0].level, 3);
    EXPECT_EQ(firelist[1].level, 1);
    EXPECT_EQ(firelist[1].x, 2);

    firelist[0].level = 0;  // a free entry below the top is used first
    BurnSquare(2, 1);
    EXPECT_EQ(firehi, 1);
    EXPECT_EQ(firelist[0].level, 1);

    // The same cell is listed over and over, since BurnSquare does not look for duplicates; the 20
    // calls beyond the room left change nothing.
    for (int i = 0; i < FIRELISTMAX + 20; i++) BurnSquare(1, 1);
    EXPECT_EQ(firehi, FIRELISTMAX - 1);
    for (int i = 0; i < FIRELISTMAX; i++) ASSERT_GT(firelist[i].level, 0);
    BurnSquare(70, 1);  // outside the world
    EXPECT_EQ(firehi, FIRELISTMAX - 1);
}

TEST_F(Fire, BattleStartListsEveryBurningCellInRowOrder)
{
    // A stale top index must not survive: lightfires rebuilds the list from the start.
    firehi = 5;  // from an earlier battle
    // Written out of order on purpose: the result goes by y first and then x, so (30, 0) comes
    // before (4, 2) and (9, 2).
    setcellflags(9, 2, 0x800);
    setcellflags(4, 2, 0x100);
    setcellflags(30, 0, 0x200);
    lightfires();
    ASSERT_EQ(firehi, 2);
    EXPECT_EQ(firelist[0].x, 30);
    EXPECT_EQ(firelist[0].level, 3);
    EXPECT_EQ(firelist[1].x, 4);
    EXPECT_EQ(firelist[1].level, 3);
    EXPECT_EQ(firelist[2].x, 9);
    EXPECT_EQ(firelist[2].y, 2);
    EXPECT_EQ(firelist[2].level, 1);
}

// Cells flagged for other things light nothing; a fire on the world's
// last cell or beyond the world's rows is found or not as the world's size
// says.
TEST_F(Fire, BattleStartLightsOnlyFireFlagsInsideTheWorld)
{
    const struct {
        const char *name;
        int x, y;
        int32_t flags;
        int hi;
    } cases[] = {
        {"blocked and raised cells", 5, 5, 0x1000 | 0x2, -1},
        {"an exit", 63, 0, 0x2000, -1},
        {"the world's last cell", 63, 63, 0x200, 0},
        {"the world's first cell", 0, 0, 0x800, 0},
        {"below the world's rows", 10, 64, 0x200, -1},
        {"right of the world", 64, 3, 0x100, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cleared area is larger than the world, so flags that an earlier case put at row 64
        // or column 64 go too.
        clearcellgrid(128, 128);
        setcellflags(c.x, c.y, c.flags);
        // Starts from a non-empty list, so a result of -1 can only come from lightfires itself.
        firehi = 3;
        lightfires();
        EXPECT_EQ(firehi, c.hi);
        if (c.hi == 0) {
            EXPECT_EQ(firelist[0].x, c.x);
            EXPECT_EQ(firelist[0].y, c.y);
        }
    }
    clearcellgrid(128, 128);
}

// The start of a battle looks for fire only in the box of the cells ever
// written: writing widens the box, clearing bits does not, and only a
// clearing that covers the whole box empties it. A fire at either corner
// of the box is found; after a clearing that leaves a written cell out,
// that cell's fire still is.
TEST_F(Fire, BattleStartLooksWhereCellsWereWritten)
{
    int x0, y0, x1, y1;
    clearcellgrid(WORLDCELLS, WORLDCELLS);
    EXPECT_FALSE(writtencells(x0, y0, x1, y1));
    firehi = 2;
    lightfires();
    EXPECT_EQ(firehi, -1);

    setcellflags(40, 7, 0x200);
    // The 0x2 bit is no fire, yet writing it stretches the box to column 3 and row 50.
    orsqflags(3, 50, 0x2);  // origin (0, 0): the cell (3, 50)
    // Had clearing bits widened the box, its far corner would be (60, 60) instead of (40, 50).
    clearcellflags(60, 60, 0x200);
    ASSERT_TRUE(writtencells(x0, y0, x1, y1));
    EXPECT_EQ(x0, 3);
    EXPECT_EQ(y0, 7);
    EXPECT_EQ(x1, 40);
    EXPECT_EQ(y1, 50);
    lightfires();
    ASSERT_EQ(firehi, 0);
    EXPECT_EQ(firelist[0].x, 40);
    EXPECT_EQ(firelist[0].y, 7);

    // Moves the only fire to the opposite corner of the box, so both ends of each range are
    // searched inclusively.
    setcellflags(40, 7, 0);
    setcellflags(3, 50, 0x800);
    lightfires();
    ASSERT_EQ(firehi, 0);
    EXPECT_EQ(firelist[0].x, 3);
    EXPECT_EQ(firelist[0].y, 50);

    // A clearing of the first 32 columns leaves column 40 as it was.
    setcellflags(40, 7, 0x100);
    clearcellgrid(32, 64);
    ASSERT_TRUE(writtencells(x0, y0, x1, y1));
    lightfires();
    ASSERT_EQ(firehi, 0);
    EXPECT_EQ(firelist[0].x, 40);
    EXPECT_EQ(getcellflags(3, 50), 0);

    // This clearing covers the box's far edges, column 40 and row 50, so the box is empty again.
    clearcellgrid(64, 64);
    EXPECT_FALSE(writtencells(x0, y0, x1, y1));
    lightfires();
    EXPECT_EQ(firehi, -1);
}

TEST_F(Fire, UnitsInBurningCellsCatchFire)
{
    // Owner 7 is the left player, the attacker, and 8 the right player, the defender; only the
    // 0x100 fire tells them apart.
    struct burncase {
        const char *name;
        int32_t cell;
        int owner;
        bool singed;
        bool burns;
    } cases[] = {
        {"a burning cell burns anyone", 0x200, 8, false, true},
        {"the defenders' fire wall spares them", 0x100, 8, false, false},
        {"the fire wall burns the attackers", 0x100, 7, false, true},
        {"no fire here", 0, 7, false, false},
        {"already burnt this round: burning again but no new hit", 0x200, 7, true, true},
    };
    for (const burncase &c : cases) {
        SCOPED_TRACE(c.name);
        field(20, 10);
        leftplayer = 7;
        rightplayer = 8;
        firehi = -1;
        setcellflags(5, 5, c.cell);
        // A second fire keeps the list non-empty, so the case without fire at (5, 5) tests the
        // unit's own cell and not an empty list.
        setcellflags(1, 1, 0x200);
        BurnSquare(1, 1);
        BurnSquare(5, 5);
        const int u = mkunit(1, MONSIZE + 2, c.owner);
        unit[u].hp = 40;
        if (c.singed) unit[u].affl |= AFFL_SINGED;
        put(u, 5, 5);
        burnunit(u);
        EXPECT_EQ((unit[u].affl & AFFL_BURNING) != 0, c.burns);
        EXPECT_EQ((unit[u].affl & AFFL_SINGED) != 0, c.burns || c.singed);
        // A unit already singed is set burning but keeps its 40 hit points.
        if (!c.burns || c.singed) {
            EXPECT_EQ(unit[u].hp, 40);
        }
        if (c.burns && !c.singed) {
            EXPECT_LT(unit[u].hp, 40);
        }
    }
}

TEST_F(Fire, SmoulderingCellsBurnOneTimeInFive)
{
    setcellflags(5, 5, 0x800);
    BurnSquare(5, 5);
    int burnt = 0;
    for (int t = 0; t < 500; t++) {
        const int u = mkunit(1, MONSIZE + 2, 7);
        unit[u].hp = 40;
        put(u, 5, 5);
        // Peeking shows the roll without using it up, so burnunit draws the same number; this must
        // come before the call.
        const bool expect = rndnpeek(100) < 20;
        burnunit(u);
        // Empties the slot the unit took, ready for the next round's put.
        battlefield.unit[5][5][0] = -1;
        ASSERT_EQ((unit[u].affl & AFFL_BURNING) != 0, expect);
        burnt += expect;
    }
    // One in five of 500 tries is about 100, with 40 allowed either way.
    EXPECT_GT(burnt, 60);
    EXPECT_LT(burnt, 140);
}

TEST_F(Fire, RainPutsOutHalfTheChecksFirst)
{
    battlefield.rain = 1;
    setcellflags(5, 5, 0x200);
    BurnSquare(5, 5);
    int burnt = 0;
    for (int t = 0; t < 400; t++) {
        const int u = mkunit(1, MONSIZE + 2, 7);
        put(u, 5, 5);
        // Rolls 0 to 49 let the rain save the unit; from 50 up the level 3 fire burns it without a
        // further chance.
        const bool expect = rndnpeek(100) >= 50;
        burnunit(u);
        battlefield.unit[5][5][0] = -1;
        ASSERT_EQ((unit[u].affl & AFFL_BURNING) != 0, expect);
        burnt += expect;
    }
    EXPECT_GT(burnt, 150);
    EXPECT_LT(burnt, 250);
}

TEST_F(Fire, NothingBurnsOffTheFieldOrWithoutFires)
{
    const int u = mkunit(1, MONSIZE + 2, 7);
    // An unchanged generator index shows that both early returns come before any roll, which keeps
    // later rolls in step.
    const gamerndstate before = gamernd;
    burnunit(u);  // off the field
    put(u, 5, 5);
    burnunit(u);  // no fires listed
    EXPECT_EQ(unit[u].affl, 0u);
    EXPECT_EQ(gamernd.i, before.i);
}

TEST_F(Fire, FireSpreadsOnlyInTheRain)
{
    // Every world cell carries a fire flag, so wherever the spread lands in the world there is
    // something to list; only (10, 10) is listed at first.
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) setcellflags(x, y, 0x800);
    setcellflags(10, 10, 0x200);
    BurnSquare(10, 10);
    const gamerndstate before = gamernd;
    spreadfire();
    EXPECT_EQ(firehi, 0);
    EXPECT_EQ(gamernd.i, before.i);

    battlefield.rain = 1;
    for (int k = 0; k < 20; k++) spreadfire();
    EXPECT_GT(firehi, 0);
    for (int i = 1; i <= firehi; i++) {
        // Each new entry must hold the level of its own cell, not that of the fire it spread from.
        EXPECT_EQ(firelist[i].level, firelevel(firelist[i].x, firelist[i].y)) << "a cell may be listed again";
        EXPECT_LE(std::abs(firelist[i].x - 10), 20);
    }
}

TEST_F(Fire, SmokeNeverTouchesTheGameGenerator)
{
    setcellflags(5, 5, 0x200);
    BurnSquare(5, 5);
    // Smoke belongs to the view alone; if it drew from the game generator, showing a battle would
    // change its later rolls.
    const gamerndstate before = gamernd;
    for (int k = 0; k < 10; k++) firesmoke(50);
    EXPECT_EQ(gamernd.i, before.i);
    EXPECT_EQ(gamernd.x, before.x);
}

TEST_F(Fire, DirectionInDegrees)
{
    // The angle is measured from the y axis as the arctangent of dx / dy, without telling opposite
    // directions apart: (3, 1) to (5, -1) gives 2 / -2 and so -45, not 135. Equal points give 0,
    // and a dy of 0 gives just under 90.
    const struct {
        float x1, y1, x2, y2, deg;
    } cases[] = {
        {0, 0, 1, 1, 45},
        {0, 0, -1, 1, -45},
        {2, 2, 2, 2, 0},
        {0, 0, 0, 5, 0},
        {0, 0, 1, 0, 89.99943f},
        {3, 1, 5, -1, -45},
    };
    for (const auto &c : cases) EXPECT_NEAR(angledeg(c.x1, c.y1, c.x2, c.y2), c.deg, 1e-3) << c.x1 << "," << c.y1;
}

}  // namespace
