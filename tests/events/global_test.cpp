/*
 * Checks how world events are planned and fired. globalevent picks a row and writes it into the
 * calendar, gecevt and geclnr, seven turns ahead; ege later fires what is due in the current turn,
 * along with delayed and immediate rows. Forced events and the foresight of planned ones are
 * tested beside them. The tests share the event table, the calendar and turn, so the fixture
 * rebuilds these before each test.
 */
#include <gtest/gtest.h>

#include "events/delayed.h"
#include "events/engine/global.h"
#include "events/engine/keys.h"
#include "events/engine/random.h"
#include "events/engine/valid.h"
#include "tests/events/evfix.h"
#include "world/game/settings.h"

using namespace evfix;

namespace {

struct Global : ::testing::Test {
    void SetUp() override
    {
        build();
        cleargec();
        // The last index of -1 leaves the forced list empty; the test of forced events sets it to
        // 0 to get one entry.
        settings.lastforcedevt = -1;
    }
    // Makes a row that may also strike provinces of the independents and leaves no message, so a
    // test sees only the planning and the counters.
    void anywhere(int e, int rarity)
    {
        row(e, rarity);
        addevtreq(e, rk::indepok, 1);
        addevteff(e, ef::notext, 1);
    }
};

// The classes are tried one after another, so each chance applies only to what the earlier ones
// left: 2% for 14, then 5% of the remaining 98%, then 25% of what is left, about 23%. The last
// check shows that no other value comes out.
TEST_F(Global, TurnZeroCommonSettingOddsOfEachClass)
{
    const int n = 40000;
    int c14 = 0, bad = 0, c15 = 0, none = 0;
    for (int i = 0; i < n; i++) {
        const int r = globalrarity(7);
        c14 += r == 14;
        bad += r == 11 || r == 12;
        c15 += r == 15;
        none += r == -1;
    }
    EXPECT_NEAR(double(c14) / n, 0.02, 0.004);
    EXPECT_NEAR(double(bad) / n, 0.98 * 0.05, 0.006);
    EXPECT_NEAR(double(c15) / n, 0.98 * 0.95 * 0.25, 0.012);
    EXPECT_EQ(c14 + bad + c15 + none, n);
}

TEST_F(Global, LingerFillsConsecutiveEmptyCalendarTurns)
{
    anywhere(1, 10);
    // From turn 0 the event lands on turn 7 and lingers over 7, 8 and 9. The slot already taken at
    // 8 is kept and not made up for at 10.
    addevteff(1, ef::linger, 3);
    turn = 0;
    gecevt[8] = 99;  // taken already
    geclnr[8] = 1;
    globalevent();
    EXPECT_EQ(gecevt[7], 1);
    EXPECT_EQ(gecevt[8], 99);
    EXPECT_EQ(gecevt[9], 1);
    EXPECT_EQ(gecevt[10], 0);
    EXPECT_EQ(turn, 0);
    EXPECT_EQ(evtuses(1), 1);
    // Near the end of the calendar nothing is written past it.
    cleargec();
    // 992 + 7 is 999, so the other two turns of the linger would fall past the end and are
    // dropped.
    turn = 992;
    globalevent();
    EXPECT_EQ(gecevt[999], 1);
    EXPECT_EQ(gecevt[998], 0);
}

TEST_F(Global, TheSchedulingSeesTheTurnItSchedulesFor)
{
    anywhere(1, 10);
    // The row asks for turn 12, which is 5 + 7. It is refused when checked at turn 5 but accepted
    // by the planner, which must put turn back afterwards.
    addevtreq(1, rk::turn, 12);  // valid only when seen from seven turns ahead
    turn = 5;
    EXPECT_LE(validevent(1, 1, em_choice), 0);
    globalevent();
    EXPECT_EQ(gecevt[12], 1);
    EXPECT_EQ(turn, 5);
}

TEST_F(Global, CalendarEventFiresInItsProvince)
{
    row(1, 14, "A comet.");
    addevteff(1, ef::exactgold, 25);
    gecevt[5] = 1;
    // Province 3 belongs to B, so the calendar's province decides who gets the 25 gold on top of
    // the starting 100.
    geclnr[5] = 3;
    ege();
    EXPECT_EQ(kingdom[B].gold, 125);
}

TEST_F(Global, ADelayedWorldRowNoLongerValidIsDropped)
{
    anywhere(1, 12);
    // The turn is already 5, past the limit of 2. The entry is taken off the list although the row
    // does not fire, and no use is counted.
    addevtreq(1, rk::maxturn, 2);
    adddelayedevent(1, 0, 2, 0);
    ege();
    EXPECT_EQ(delayevt[0], -1);
    EXPECT_EQ(evtuses(1), 0);
}

TEST_F(Global, ForcedChanceZeroFiresWhenTheDrawIsZero)
{
    row(1, 0);
    addevteff(1, ef::exactgold, 7);
    settings.lastforcedevt = 0;
    settings.forcedevtnr[0] = 1;
    settings.forcedevtprov[0] = 1;
    settings.forcedevtchance[0] = 0;
    settings.forcedevtcount[0] = 1000;
    int fired = 0, zero = 0;
    for (int i = 0; i < 2000; i++) {
        // Looks at the coming draw before forcedevent makes it, so each single call can be checked
        // and not just the average.
        const bool z = rndnpeek(100) == 0;
        zero += z;
        const int before = kingdom[A].gold;
        forcedevent();
        const bool f = kingdom[A].gold != before;
        fired += f;
        ASSERT_EQ(f, z);
    }
    EXPECT_GT(zero, 0);
    EXPECT_EQ(settings.forcedevtcount[0], 1000 - fired);
}

TEST_F(Global, ForesightSeesSixMonthsAheadRarelyAndThreeMoreOften)
{
    unitat(0, MON, 1, A);
    // The unit's value of 10 and the chance in the call multiply as percentages: 10% of 10% is 1%
    // at six turns, and 50% of 10% is 5% at three.
    unit[0].effkey[0] = 235;
    unit[0].effval[0] = 10;
    gecevt[turn + 6] = 1;
    gecevt[turn + 3] = 1;
    const int n = 40000;
    int six = 0, three = 0;
    for (int i = 0; i < n; i++) {
        six += calforeseer(A, turn + 6, 10) >= 0;
        three += calforeseer(A, turn + 3, 50) >= 0;
    }
    EXPECT_NEAR(double(six) / n, 0.01, 0.003);
    EXPECT_NEAR(double(three) / n, 0.05, 0.006);
    EXPECT_EQ(calforeseer(A, turn + 4, 50), -1);  // nothing planned then
    EXPECT_EQ(calforeseer(A, 1000, 50), -1);
}

TEST_F(Global, ImmediateRowsFireWhereValidAndSetTheirCodes)
{
    anywhere(1, 13);
    addevtreq(1, rk::land, 1);
    addevteff(1, ef::code, 4);
    ege();
    // One use for each of the six provinces, the independent ones included.
    EXPECT_EQ(evtuses(1), 6);
    for (int l = 1; l <= 6; l++) EXPECT_EQ(provcode(l), 4);
}

}  // namespace
