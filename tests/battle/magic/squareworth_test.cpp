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

}  // namespace
