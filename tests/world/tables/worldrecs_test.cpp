// Filling the world tables: enchantment and delayed-event slots, and the
// neighbour lists of the map.
#include <gtest/gtest.h>

#include "runtime/log.h"

#include "events/delayed.h"
#include "magic/items/ench.h"
#include "world/provinces/plane.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace {

class WorldTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
    }
};

TEST_F(WorldTables, EnchantmentTakesFreedSlotsFirstAndRefusesWhenFull)
{
    unit[3].owner = 8;
    EXPECT_EQ(newench(50, -1, 3, 12), 0);
    EXPECT_EQ(ench[0].castnation, 8);
    EXPECT_EQ(ench[0].known, 1);
    EXPECT_EQ(ench[0].ench18, -1);
    EXPECT_EQ(newench(51, 20, -1, 5), 1);
    EXPECT_EQ(ench[1].castnation, -1);
    EXPECT_EQ(ench[1].known, 0);
    EXPECT_EQ(highestench, 1);
    // An ended enchantment frees its slot for the next one.
    ench[0].enchnr = 0;
    EXPECT_EQ(newench(52, 20, -1, 5), 0);
    EXPECT_EQ(highestench, 1);
    for (int i = 2; i < MAXENCH; i++)
        ASSERT_EQ(newench(60, -1, -1, 1), i);
    EXPECT_EQ(highestench, MAXENCH - 1);
    // The warning goes to the log, which speaks only from level 1 on.
    debuglevel = 1;
    logtofile = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(newench(61, -1, -1, 1), -1);
    std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("*** out of ench"), std::string::npos);
    EXPECT_EQ(highestench, MAXENCH - 1);
}

TEST_F(WorldTables, DelayedEventsRefuseBadRequests)
{
    turn = 10;
    struct {
        int evt, lnr, want;
    } rows[] = {
        {7, 0, -1},   // province 0 is no place for an event
        {7, -3, -1},
        {-1, 5, -1},  // -1 marks a free slot, never an event
        {7, 5, 0},
        {-5, 6, 1},   // other negative numbers are special kinds
    };
    for (auto r : rows)
        EXPECT_EQ(adddelayedevent(r.evt, 99, r.lnr, 3), r.want) << r.evt << " " << r.lnr;
    EXPECT_EQ(delayturn[0], 13);
    EXPECT_EQ(delaylnr[1], 6);
    EXPECT_EQ(highestdelayed, 1);
    delayevt[0] = -1;
    EXPECT_EQ(adddelayedevent(8, 0, 2, 1), 0);
    for (int i = 2; i < MAXDELAYED; i++)
        ASSERT_EQ(adddelayedevent(9, 0, 2, 1), i);
    EXPECT_EQ(adddelayedevent(9, 0, 2, 1), -1);
}

TEST_F(WorldTables, NeighbourListEndsAtFirstEntryBelowOne)
{
    landmaprec &m = landmap[4];
    const int16_t nbr[] = {5, 7, 0, 9};
    const int16_t flg[] = {1, 8, 2, 4};
    for (int i = 0; i < 4; i++) {
        m.nbr[i] = nbr[i];
        m.nbrflag[i] = flg[i];
    }
    struct {
        int a, b, want;
    } rows[] = {{4, 5, 1}, {4, 7, 8}, {4, 9, 0}, {4, 0, 0}, {4, 6, 0}, {-1, 5, 0}, {4, -1, 0}};
    for (auto r : rows)
        EXPECT_EQ(nbrflags(r.a, r.b), r.want) << r.a << "->" << r.b;
    // A full list of 20 has no end marker.
    for (int i = 0; i < MAXNBR; i++) {
        m.nbr[i] = int16_t(100 + i);
        m.nbrflag[i] = int16_t(i);
    }
    EXPECT_EQ(nbrflags(4, 119), 19);
    EXPECT_EXIT(nbrflags(MAXLAND, 1), testing::ExitedWithCode(1), "nbrflags: bad lnr");
}

}  // namespace
