// A caster weighing a spell weighs each square of the field once per spell
// it tries: the battles fought that way are the battles fought weighing
// every square again for every target square tried, checksum for checksum,
// over mixed armies casting from their books and over arena battles of
// random armies (summons, missiles, the dead rising); and every answer it
// gives again is the answer weighing anew would give.
#include <gtest/gtest.h>

#include "battle/magic/spelleval.h"
#include "tests/battle/magic/choicebattles.h"

namespace {

using namespace choicebattles;

class BattleSquareWorth : public roadtest {
protected:
    BattleSquareWorth() : roadtest(squarememomode) {}
};

TEST_F(BattleSquareWorth, MixedBattlesAreThePlainOnes)
{
    const int64_t hits = squarememohits;
    mixedareplain(squarememomode);
    // The memo answered: the test compared something.
    EXPECT_GT(squarememohits - hits, 1000);
}

TEST_F(BattleSquareWorth, ArenaBattlesAreThePlainOnes)
{
    const int64_t hits = squarememohits;
    arenaisplain(squarememomode);
    EXPECT_GT(squarememohits - hits, 100);
}

// Every square the memo answers again is weighed anew too: not one answer
// differs, in a mixed battle of 100 a side.
TEST_F(BattleSquareWorth, AnswersGivenAgainAreTheWeighedOnes)
{
    const int64_t hits = squarememohits, misses = squarememomisses;
    const std::string checked = mixed(100, 1014, squarememomode, 1);
    EXPECT_EQ(squarememomisses, misses);
    EXPECT_GT(squarememohits - hits, 1000);
    EXPECT_EQ(mixed(100, 1014, squarememomode, -1), checked);
}

// A caster finds the squares it may aim at among the squares the battle
// keeps in use: the battles are those of reading every square in range,
// and every list it finds is the list the whole box gives, square for
// square in the same order.
class BattleAimWalk : public roadtest {
protected:
    BattleAimWalk() : roadtest(aimwalkmode) {}
};

TEST_F(BattleAimWalk, MixedBattlesAreThePlainOnes)
{
    mixedareplain(aimwalkmode);
}

TEST_F(BattleAimWalk, ArenaBattlesAreThePlainOnes)
{
    arenaisplain(aimwalkmode);
}

TEST_F(BattleAimWalk, ListsFoundAreTheBoxs)
{
    const int64_t checks = aimwalkchecks, misses = aimwalkmisses;
    const std::string checked = mixed(100, 1014, aimwalkmode, 1);
    EXPECT_EQ(aimwalkmisses, misses);
    EXPECT_GT(aimwalkchecks - checks, 200);
    EXPECT_EQ(mixed(100, 1014, aimwalkmode, -1), checked);
    const int64_t arenachecks = aimwalkchecks;
    const std::string arenachecked = arena(4711, aimwalkmode, 1);
    EXPECT_EQ(aimwalkmisses, misses);
    EXPECT_GT(aimwalkchecks - arenachecks, 100);
    EXPECT_EQ(arena(4711, aimwalkmode, -1), arenachecked);
}

}  // namespace
