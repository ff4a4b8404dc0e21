// Steps on the battlefield: what a step costs, a step into enemies, the
// path finder around walls and its cache, and leaving the field.
#include <gtest/gtest.h>

#include "battle/engine/batmove.h"
#include "world/battle/bfquery.h"
#include "units/batitems.h"
#include "battle/units/batops.h"
#include "world/battle/batdelay.h"
#include "world/battle/sqflags.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"

using namespace bffix;

namespace {

constexpr int A = 20, B = 21;  // two nations
constexpr int FAST = 40;       // combat speed 1000: a step takes 10 ticks

class Move : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(30, 20);
        setgamernd(99);
        sizemon(FAST, 2);
        monstats s;
        s.size = 2;
        s.ap = 1000;
        setmonstats(FAST, s);
        clearpathgrid();
        clearbatpathcache();
    }
    void TearDown() override { clearbatpathcache(); }
    int fast(int unr, int nation, int x, int y)
    {
        mkunit(unr, FAST, nation);
        put(unr, x, y);
        return unr;
    }
    void wall(int x, int y0, int y1)
    {
        for (int y = y0; y <= y1; y++) orsqflags(x, y, SQF_BLOCKED);
    }
};

TEST_F(Move, StepCostsStraightAndDiagonal)
{
    struct row {
        int dx, dy, cost;
    } rows[] = {{1, 0, 10}, {0, -1, 10}, {1, 1, 15}, {-1, 1, 15}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << "," << r.dy);
        SetUp();
        const int u = fast(0, A, 10, 10);
        EXPECT_EQ(move(u, r.dx, r.dy, 0), 1);
        EXPECT_EQ(unit[u].batx, 10 + r.dx);
        EXPECT_EQ(unit[u].baty, 10 + r.dy);
        EXPECT_EQ(batdelay(unit[u]), r.cost);
        EXPECT_EQ(battlefield.unit[10][10][0], -1);
    }
}

TEST_F(Move, RefusalsByCode)
{
    const int u = fast(0, A, 0, 5);
    EXPECT_EQ(move(u, 0, 0, 0), -1);
    EXPECT_EQ(move(u, -1, 0, 0), -1);  // off the field
    setbatdelay(unit[u], 5);
    EXPECT_EQ(move(u, 1, 0, 0), -3);
    setbatdelay(unit[u], 0);
    unit[u].fatigue = 100;
    EXPECT_EQ(move(u, 1, 0, 0), -4);
    unit[u].fatigue = 0;
    wall(1, 5, 5);
    EXPECT_EQ(move(u, 1, 0, 0), -2);
    EXPECT_EQ(unit[u].batx, 0);
}

TEST_F(Move, StepIntoAnEnemyIsAnAttackEvenWithRoom)
{
    const int u = fast(0, A, 5, 5);
    fast(1, B, 6, 5);
    EXPECT_EQ(move(u, 1, 0, 0), 2);
    EXPECT_EQ(unit[u].batx, 5);
    // A friend's square with room is simply entered, once the blow's
    // delay has run out.
    setbatdelay(unit[u], 0);
    unit[u].actionstate = 0;
    fast(2, A, 5, 6);
    EXPECT_EQ(move(u, 0, 1, 0), 1);
}

TEST_F(Move, MarchSetFromTheFirstStepOnly)
{
    const int u = fast(0, A, 5, 5);
    ASSERT_EQ(move(u, 1, 0, 0), 1);
    // s = max(100, 10) = 100, h = 50: (50 + 3750) / 100 and so on.
    EXPECT_EQ(unit[u].marchdx, 38);
    EXPECT_EQ(unit[u].marchdy, 0);
    EXPECT_EQ(unit[u].movedx, 25);
    setbatdelay(unit[u], 0);
    ASSERT_EQ(move(u, 0, 1, 0), 1);
    EXPECT_EQ(unit[u].marchdy, 0);
}

// A unit boxed in by friends, every square around it full: its march tries
// step after step, some of them twice. A step tried again is answered as it
// was the first time without looking (roommode 0), looked at afresh (-1),
// or both and compared (1): the same answer, the unit where it stood and
// the same draws taken on every road.
TEST_F(Move, MarchAnswersAStepTriedAgainAsBefore)
{
    struct row {
        int tx, ty;  // the target: straight ahead, or far off the row
    } rows[] = {{15, 10}, {15, 15}, {5, 4}, {10, 15}};
    for (const row &c : rows) {
        SCOPED_TRACE(testing::Message() << "to " << c.tx << "," << c.ty);
        std::string roads[3];
        int64_t repeats[3] = {};
        for (int road = 0; road < 3; road++) {
            roommode = road - 1;
            SetUp();
            const int u = fast(0, A, 10, 10);
            int next = 1;
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++)
                    if (dx != 0 || dy != 0)
                        for (int k = 0; k < 5; k++) fast(next++, A, 10 + dx, 10 + dy);
            setgamernd(7);
            const int64_t before = marchrepeats, missed = roommisses;
            const int got = oneautomove(u, c.tx, c.ty, 0);
            repeats[road] = marchrepeats - before;
            EXPECT_EQ(roommisses, missed);
            roads[road] = std::to_string(got) + " " + std::to_string(unit[u].batx) + "," +
                          std::to_string(unit[u].baty) + " " + std::to_string(rndn(1000000));
        }
        roommode = 0;
        EXPECT_EQ(roads[0].substr(0, 8), "0 10,10 ");
        EXPECT_EQ(roads[1], roads[0]);
        EXPECT_EQ(roads[2], roads[0]);
        EXPECT_EQ(repeats[0], 0);
        EXPECT_GE(repeats[1], 1);
        EXPECT_EQ(repeats[2], repeats[1]);
    }
}

TEST_F(Move, PathToOwnSquareIsNoStep)
{
    const int u = fast(0, A, 7, 7);
    int sx = 9, sy = 9;
    EXPECT_EQ(fbp(u, 7, 7, &sx, &sy), 1);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
}

TEST_F(Move, PathGoesAroundAWallAndIsCached)
{
    // A wall across column 6 with a gap at the bottom row.
    wall(6, 0, 18);
    const int u = fast(0, A, 5, 2);
    int sx = 0, sy = 0;
    ASSERT_EQ(fbp(u, 8, 2, &sx, &sy), 1);
    EXPECT_EQ(sy, 1);  // heads down towards the gap
    // The cache answers without the grid: a second wall plugging the gap
    // would make a fresh search fail.
    wall(6, 19, 19);
    int cx = 0, cy = 0;
    EXPECT_EQ(fbp(u, 8, 2, &cx, &cy), 1);
    EXPECT_EQ(cx, sx);
    EXPECT_EQ(cy, sy);
    clearbatpathcache();
    EXPECT_EQ(fbp(u, 8, 2, &cx, &cy), 0);
}

TEST_F(Move, AutoMoveFollowsThePathFinderOnceBlocked)
{
    wall(6, 0, 18);
    const int u = fast(0, A, 5, 2);
    int steps = 0;
    while ((unit[u].batx != 8 || unit[u].baty != 2) && steps < 60) {
        setbatdelay(unit[u], 0);
        ASSERT_EQ(oneautomove(u, 8, 2, 0), 1) << steps;
        steps++;
    }
    EXPECT_EQ(unit[u].batx, 8);
    EXPECT_EQ(unit[u].baty, 2);
    EXPECT_EQ(unit[u].ordstage, 1);
    EXPECT_GT(steps, 30);
}

TEST_F(Move, RetreatTakesTheUnitOffAndForgetsItsDrops)
{
    const int u = fast(0, A, 3, 3);
    lostitemhi = -1;
    const int hi = retreatunit(u, 0, -9);
    EXPECT_EQ(hi, -1);
    EXPECT_EQ(unit[u].lnr, -9);
    EXPECT_EQ(battlefield.unit[3][3][0], -1);
}

}  // namespace
