/*
 * Tests a set of integer lists of equal, fixed capacity, addressed by number and used as stacks.
 * initlists replaces the whole set and must come before any other call; a count of 0 releases it.
 * The expected values follow from the pushes before them, so the order of statements within a test
 * matters.
 */
#include <gtest/gtest.h>

#include "runtime/heap.h"
#include "runtime/intlists.h"
#include "runtime/exit.h"

class IntLists : public testing::Test {
protected:
    // Three lists, numbered 0 to 2, with room for four values each.
    void SetUp() override { initlists(3, 4); }
    void TearDown() override { initlists(0, 0); }
};

TEST_F(IntLists, PushReturnsPositionsAndStopsAtCapacity)
{
    for (int i = 0; i < 4; i++) EXPECT_EQ(pushlist(1, 100 + i), i);
    EXPECT_EQ(pushlist(1, 999), -1);
    EXPECT_EQ(listcount(1), 4);
    EXPECT_EQ(poplist(1), 103);
    EXPECT_EQ(poplist(1), 102);
    EXPECT_EQ(listcount(1), 2);
    EXPECT_EQ(pushlist(1, 7), 2);
    EXPECT_EQ(poplist(1), 7);
}

TEST_F(IntLists, EmptyAndOutsideListsChangeNothing)
{
    EXPECT_EQ(poplist(0), -1);
    EXPECT_EQ(listcount(0), 0);
    // -1 and 3 lie just outside the three lists, 128 just past the highest number a full set can
    // have.
    for (int bad : {-1, 3, 128, 1000}) {
        EXPECT_EQ(pushlist(bad, 5), -1) << bad;
        EXPECT_EQ(poplist(bad), -1) << bad;
        EXPECT_EQ(listcount(bad), -1) << bad;
        EXPECT_EQ(appendlist(bad, 0), 0) << bad;
        EXPECT_EQ(appendlist(0, bad), 0) << bad;
        clearlist(bad);
    }
    EXPECT_EQ(nonemptylists(), 0);
}

TEST_F(IntLists, AppendKeepsOrderAndStopsWhenFull)
{
    EXPECT_EQ(appendlist(0, 1), 1);  // empty source
    pushlist(0, 1);
    pushlist(0, 2);
    pushlist(0, 3);
    pushlist(1, 9);
    pushlist(1, 8);
    // List 1 holds 9, 8 and takes 1, 2 before it is full. The 0 reports the partial copy, and the
    // source keeps its three values.
    EXPECT_EQ(appendlist(0, 1), 0);  // room for two of three
    EXPECT_EQ(listcount(0), 3);
    EXPECT_EQ(listcount(1), 4);
    EXPECT_EQ(poplist(1), 2);
    EXPECT_EQ(poplist(1), 1);
    EXPECT_EQ(poplist(1), 8);

    // Merging as the squad splitting does: append, then clear the source.
    EXPECT_EQ(appendlist(0, 2), 1);
    clearlist(0);
    EXPECT_EQ(listcount(2), 3);
    // List 1 still holds the 9, and list 2 the three merged values.
    EXPECT_EQ(nonemptylists(), 2);
    EXPECT_EQ(poplist(2), 3);

    // A list appended to itself doubles once, not forever.
    initlists(1, 8);
    pushlist(0, 1);
    pushlist(0, 2);
    EXPECT_EQ(appendlist(0, 0), 1);
    EXPECT_EQ(listcount(0), 4);
}

TEST_F(IntLists, ReleaseFreesEveryBlock)
{
    int frees = heapfrees();
    pushlist(2, 1);
    initlists(0, 0);
    // One block for each of the three lists, whether or not anything was pushed to it.
    EXPECT_EQ(heapfrees() - frees, 3);
    EXPECT_EQ(nonemptylists(), 0);
    EXPECT_EQ(pushlist(0, 1), -1);
    // A new set starts empty.
    initlists(128, 2);
    EXPECT_EQ(listcount(127), 0);
    EXPECT_EQ(pushlist(127, 5), 0);
}

TEST(IntListsDeath, TooManyListsIsRefused)
{
    nocrashbox = 1;
    // 128 lists are accepted above, so 129 is the first count refused.
    EXPECT_EXIT(initlists(129, 4), testing::ExitedWithCode(1), "initlists: bad list count");
    EXPECT_EXIT(initlists(2, -1), testing::ExitedWithCode(1), "initlists: bad capacity");
}
