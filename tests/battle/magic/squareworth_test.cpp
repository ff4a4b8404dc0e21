// A caster weighing a spell weighs each square of the field once per spell
// it tries: the battles fought that way are the battles fought weighing
// every square again for every target square tried, checksum for checksum,
// over mixed armies casting from their books and over arena battles of
// random armies (summons, missiles, the dead rising); and every answer it
// gives again is the answer weighing anew would give.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/engine/batrun.h"
#include "battle/magic/spelleval.h"
#include "battle/setup/batstart.h"
#include "bench/battlefield_fix.h"
#include "host/hostbattle.h"
#include "startup/arena.h"
#include "startup/folders.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"

namespace {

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

// What a battle came to: its winner, rounds, every stored checksum and the
// closing unit checksum.
std::string outcome(int winner)
{
    std::string s = std::to_string(winner) + " " + std::to_string(batround) + " " +
                    std::to_string(unitchecksum()) + ":";
    for (uint32_t c : battlefield.crctab) s += std::to_string(c) + ",";
    return s;
}

std::string mixedbattle(int troops, int seed, int mode)
{
    squarememomode = mode;
    benchfield::mixed(troops, seed);
    const int w = benchfield::fight();
    squarememomode = 0;
    return outcome(w);
}

std::string arenabattle(int seed, int mode)
{
    squarememomode = mode;
    // The fight's own seed comes from the host's replay seeds: fixed too.
    for (int32_t &k : replayseeds) k = 0;
    seamfix(99);
    settings.vcrseed = seed;
    arenaresult r;
    arenabuild(&r);
    host_battle(0, 0, 0, 0);
    squarememomode = 0;
    std::remove((std::string(temppath) + "/5_0.vcr").c_str());
    return outcome(batwinner);
}

TEST_F(BattleSquareWorth, MixedBattlesAreThePlainOnes)
{
    const int64_t hits = squarememohits;
    for (int k = 0; k < 12; k++) {
        const int seed = 1000 + 7 * k;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::string plain = mixedbattle(40, seed, -1);
        ASSERT_EQ(mixedbattle(40, seed, 0), plain);
    }
    // The memo answered: the test compared something.
    EXPECT_GT(squarememohits - hits, 1000);
}

TEST_F(BattleSquareWorth, ArenaBattlesAreThePlainOnes)
{
    benchfield::gamedata();
    settings.nothread = 1;
    arenasettings();
    const int64_t hits = squarememohits;
    for (int seed : {4711, 31337, 8, 90210, 77, 2024, 123, 999, 5, 61, 1234, 4242}) {
        SCOPED_TRACE(testing::Message() << "arena seed " << seed);
        const std::string plain = arenabattle(seed, -1);
        ASSERT_EQ(arenabattle(seed, 0), plain);
    }
    EXPECT_GT(squarememohits - hits, 100);
}

// Every square the memo answers again is weighed anew too: not one answer
// differs, in mixed battles and with 100 a side.
TEST_F(BattleSquareWorth, AnswersGivenAgainAreTheWeighedOnes)
{
    const int64_t hits = squarememohits, misses = squarememomisses;
    const std::string checked = mixedbattle(100, 1014, 1);
    EXPECT_EQ(squarememomisses, misses);
    EXPECT_GT(squarememohits - hits, 1000);
    EXPECT_EQ(mixedbattle(100, 1014, -1), checked);
}

}  // namespace
