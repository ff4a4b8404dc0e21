// Whole battles without a view: the same seed repeats every checksum and
// the winner, in line and on the battle thread alike.
#include <gtest/gtest.h>

#include <utility>

#include "runtime/log.h"
#include "tests/battle/engine/runfix.h"

using namespace runfix;

namespace {

class BattleRun : public QuietBattle {};

TEST_F(BattleRun, SameSeedSameBattle)
{
    outcome first, second;
    for (outcome *o : {&first, &second}) {
        world(777);
        army(ATT, 2, 5);
        army(DEF, 2, 5);
        *o = fight(1);
    }
    // The fixture sword lands without hurting, so nobody falls: the
    // attackers rout at nightfall (round 150) and leave by their own edge,
    // and the defenders hold the field. Every one of the 1000 entries was
    // written on the way.
    EXPECT_EQ(first.winner, DEF);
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

// Two armies of swordsmen on the attack order close in and cut each other
// down: one side holds the field long before the late rounds, soldiers fell
// to blows rather than to starvation, and the same seed fights it alike.
TEST_F(BattleRun, SwordsmenDecideTheBattleByBlows)
{
    struct fought {
        outcome o;
        int round;
        int fell;
    };
    fought runs[2];
    for (fought &f : runs) {
        world(31);
        sharpsword();
        army(ATT, 3, 10);
        army(DEF, 3, 10);
        f.o = fight(1);
        f.round = batround;
        f.fell = 0;
        // Starvation slays with overwhelming damage; a blow leaves a small
        // overkill.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].mnr == mon_soldier && unit[u].hp <= 0 && unit[u].hp > -900) f.fell++;
    }
    EXPECT_TRUE(runs[0].o.winner == ATT || runs[0].o.winner == DEF) << runs[0].o.winner;
    // Twilight falls at round 100; the won battle ended well before it,
    // after-battle ticks included.
    EXPECT_LT(runs[0].round, 100);
    EXPECT_GT(runs[0].fell, 0);
    EXPECT_EQ(runs[0].o.winner, runs[1].o.winner);
    EXPECT_EQ(runs[0].round, runs[1].round);
    EXPECT_EQ(runs[0].fell, runs[1].fell);
    for (int k = 0; k < BATCHECKSUMS; k++) ASSERT_EQ(runs[0].o.crc[k], runs[1].o.crc[k]) << k;
}

// A squad too large for one column is placed as a growing block. The block
// of the last battle is forgotten when the next one is prepared, so the
// same large squad fought twice in one program deploys and fights alike,
// set-up checksum and all.
TEST_F(BattleRun, ALargeSquadFoughtTwiceDeploysAlike)
{
    outcome runs[2];
    for (outcome &o : runs) {
        world(19);
        sharpsword();
        army(ATT, 1, 300);
        army(DEF, 2, 20);
        o = fight(1);
    }
    EXPECT_EQ(runs[0].crc[0], runs[1].crc[0]) << "the set-up";
    EXPECT_EQ(runs[0].winner, runs[1].winner);
    for (int k = 0; k < BATCHECKSUMS; k++) ASSERT_EQ(runs[0].crc[k], runs[1].crc[k]) << k;
}

}  // namespace
