// Whole battles without a view: the same seed repeats every checksum and
// the winner, in line and on the battle thread alike.
#include <gtest/gtest.h>

#include <utility>

#include "runtime/log.h"
#include "tests/battle/engine/runfix.h"

using namespace runfix;

namespace {

class BattleRun : public ::testing::Test {
protected:
    // A whole battle logs every step; the tests read results, not the log.
    void SetUp() override
    {
        savedlevel = debuglevel;
        debuglevel = 0;
    }
    void TearDown() override
    {
        seamunfix();
        settings.nothread = 0;
        debuglevel = savedlevel;
    }
    int savedlevel = 0;
};

TEST_F(BattleRun, SameSeedSameBattle)
{
    outcome first, second;
    for (outcome *o : {&first, &second}) {
        world(777);
        army(ATT, 2, 5);
        army(DEF, 2, 5);
        *o = fight(1);
    }
    // Nobody can strike yet, so the armies starve at round 200: no one is
    // left, and every one of the 1000 entries was written on the way.
    EXPECT_EQ(first.winner, -2);
    EXPECT_EQ(stored(first), BATCHECKSUMS);
    EXPECT_EQ(first.winner, second.winner);
    for (int k = 0; k < BATCHECKSUMS; k++) EXPECT_EQ(first.crc[k], second.crc[k]) << k;
}

TEST_F(BattleRun, BattleThreadAndInLineAgree)
{
    outcome inl, thr;
    for (auto [o, nothread] : {std::pair{&inl, 1}, std::pair{&thr, 0}}) {
        world(4321);
        army(ATT, 1, 8);
        army(DEF, 2, 3);
        *o = fight(nothread);
    }
    EXPECT_EQ(inl.winner, thr.winner);
    EXPECT_EQ(inl.crc, thr.crc);
    EXPECT_EQ(batsimbusy.load(), 0);
    EXPECT_EQ(batland, -1);
}

TEST_F(BattleRun, AnotherSeedAnotherBattle)
{
    outcome a, b;
    for (auto [o, seed] : {std::pair{&a, 1}, std::pair{&b, 2}}) {
        world(seed);
        army(ATT, 1, 4);
        army(DEF, 1, 4);
        *o = fight(1);
    }
    EXPECT_NE(a.crc, b.crc);
}

}  // namespace
