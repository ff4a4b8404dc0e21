// A caster weighing a spell weighs each square of the field once per spell
// it tries: the battles fought that way are the battles fought weighing
// every square again for every target square tried, checksum for checksum,
// over mixed armies casting from their books and over arena battles of
// random armies (summons, missiles, the dead rising); and every answer it
// gives again is the answer weighing anew would give.
#include <gtest/gtest.h>

#include "battle/magic/spelleval.h"
#include "tests/battle/magic/choicebattles.h"
#include "tests/runtime/scratchdir.h"

namespace {

using namespace choicebattles;

class BattleSquareWorth : public ::testing::Test {
protected:
    scratchdir tmp;
    int savedlevel = 0;
    void SetUp() override
    {
        savedlevel = debuglevel;
        std::snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
    }
    void TearDown() override
    {
        squarememomode = 0;
        debuglevel = savedlevel;
        settings.vcrseed = 0;
        settings.nothread = 0;
        batstrict = 0;
        testbatspeed = 0;
        seamunfix();
    }
};

TEST_F(BattleSquareWorth, MixedBattlesAreThePlainOnes)
{
    const int64_t hits = squarememohits;
    for (int k = 0; k < 12; k++) {
        const int seed = 1000 + 7 * k;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::string plain = mixed(40, seed, squarememomode, -1);
        ASSERT_EQ(mixed(40, seed, squarememomode, 0), plain);
    }
    // The memo answered: the test compared something.
    EXPECT_GT(squarememohits - hits, 1000);
}

TEST_F(BattleSquareWorth, ArenaBattlesAreThePlainOnes)
{
    const int64_t hits = squarememohits;
    for (int seed : arenaseeds) {
        SCOPED_TRACE(testing::Message() << "arena seed " << seed);
        const std::string plain = arena(seed, squarememomode, -1);
        ASSERT_EQ(arena(seed, squarememomode, 0), plain);
    }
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
