// What a unit does when its delay runs out: the countdown, a unit without
// an order, a finished spell preparation, a guard flight whose target is
// gone, and the units that never act.
#include <gtest/gtest.h>

#include "battle/engine/dispatch.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "world/battle/batdelay.h"

using namespace bffix;

namespace {

constexpr int A = 20;

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(20, 12);
        setgamernd(3);
        leftplayer = A;
        rightplayer = A + 1;
        mkunit(0, MONSIZE + 2, A);
        put(0, 5, 5);
    }
};

TEST_F(Dispatch, NoOrderWaitsATurnOfThousandTicks)
{
    unitrec &u = unit[0];
    EXPECT_EQ(executeorder(0), 1);
    EXPECT_EQ(batdelay(u), 1000);
    tickunit(0, 10);
    EXPECT_EQ(batdelay(u), 990);
    for (int i = 0; i < 99; i++) tickunit(0, 10);
    // At 0 the unit is dispatched again in the same step.
    EXPECT_EQ(batdelay(u), 1000);
}

TEST_F(Dispatch, CountdownStopsAtZeroForBothDelays)
{
    unitrec &u = unit[0];
    setbatdelay(u, 25);
    setfiredelay(u, 5);
    tickunit(0, 10);
    EXPECT_EQ(batdelay(u), 15);
    EXPECT_EQ(firedelay(u), 0);
}

// The countdown of one tick for every kind of unit the tick list holds: a
// waiting unit only counts down, a wait that ends dispatches the unit (no
// order: 1000 more ticks) in the same step, a fallen unit is left alone, and
// the leader of a mount group takes its mounts' delays down with its own.
TEST_F(Dispatch, OneTickForEachKindOfUnit)
{
    struct tickcase {
        const char *what;
        int hp, delay, firedelay, ticks;
        bool leader;
        int delay2, firedelay2;  // the unit after the tick
        int mountdelay2;         // the mount's delay after it (-1: no mount)
    } cases[] = {
        {"waiting", 10, 25, 0, 10, false, 15, 0, -1},
        {"waiting with a shot pending", 10, 25, 15, 10, false, 15, 5, -1},
        {"shot pending past its end", 10, 25, 5, 10, false, 15, 0, -1},
        {"wait ends exactly", 10, 10, 0, 10, false, 1000, 0, -1},
        {"wait ends early", 10, 4, 3, 10, false, 1000, 0, -1},
        {"no wait at all", 10, 0, 0, 10, false, 1000, 0, -1},
        {"no wait, no ticks", 10, 0, 0, 0, false, 1000, 0, -1},
        {"fallen", 0, 25, 15, 10, false, 25, 15, -1},
        {"group leader", 10, 25, 15, 10, true, 15, 5, 30},
        {"group leader, wait ends", 10, 10, 0, 10, true, 1000, 0, 30},
    };
    for (const tickcase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        unitrec &u = unit[0];
        u.hp = static_cast<int16_t>(c.hp);
        setbatdelay(u, c.delay);
        setfiredelay(u, c.firedelay);
        if (c.leader) {
            mkunit(1, MONSIZE + 2, A);
            unit[1].master = 0;
            setbatdelay(unit[1], 40);
            u.master = -2;
            u.mount[0] = 1;
        }
        tickunit(0, c.ticks);
        EXPECT_EQ(batdelay(u), c.delay2);
        EXPECT_EQ(firedelay(u), c.firedelay2);
        if (c.mountdelay2 >= 0) {
            EXPECT_EQ(batdelay(unit[1]), c.mountdelay2);
        }
    }
}

TEST_F(Dispatch, FinishedPreparationCastsAndWaits)
{
    unitrec &u = unit[0];
    u.actionstate = 5;
    u.prepparam = 1;
    EXPECT_EQ(executeorder(0), 1);
    EXPECT_EQ(u.actionstate, 0);
    EXPECT_EQ(u.prepparam, 0);
    EXPECT_GE(batdelay(u), 100);
}

TEST_F(Dispatch, GuardFlightWithoutATargetLandsWhereItIs)
{
    unitrec &u = unit[0];
    mkunit(1, MONSIZE + 2, A);  // the guarded unit, already fallen
    unit[1].hp = 0;
    for (int s : {-7, -8}) {
        SCOPED_TRACE(s);
        u.actionstate = static_cast<int16_t>(s);
        u.order = 15;
        u.ordtarget = 1;
        setbatdelay(u, 0);
        EXPECT_EQ(executeorder(0), 1);
        EXPECT_EQ(u.actionstate, s == -7 ? -3 : -5);
        EXPECT_EQ(u.order, 0);
        EXPECT_GE(batdelay(u), 100);
        EXPECT_LE(batdelay(u), 199);
        EXPECT_EQ(u.batx, 5);
    }
}

TEST_F(Dispatch, OnlyLivingRealUnitsOfTheBattleAct)
{
    mkunit(1, MONSIZE + 1, OBJECTNATION);
    put(1, 6, 6);
    EXPECT_EQ(executeorder(1), 0);
    unit[0].hp = 0;
    EXPECT_EQ(executeorder(0), 0);
    unit[0].hp = 10;
    unit[0].lnr = BFLAND + 1;
    EXPECT_EQ(executeorder(0), 0);
}

TEST_F(Dispatch, IdleHoldsOnlyAUnitWithoutDelay)
{
    EXPECT_EQ(idle(0), 1);
    EXPECT_EQ(batdelay(unit[0]), 10000);
    EXPECT_EQ(idle(0), 0);
    EXPECT_EQ(idle(-1), 0);
}

}  // namespace
