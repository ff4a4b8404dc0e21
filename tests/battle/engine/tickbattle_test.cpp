// The battle tick on a small field: the winner test, the after-battle
// ticks, and the checksum table a replay is compared with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/engine/batrun.h"
#include "battle/units/batops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"

using namespace bffix;

namespace {

constexpr int A = 20, B = 21;

class Tick : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedlevel = debuglevel;
        build(1);
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        batstrict = 0;
    }
    int savedlevel = 0;
    // Two small armies facing each other, the clock at the battle's start.
    void build(int seed)
    {
        field(30, 20);
        setgamernd(seed);
        leftplayer = A;
        rightplayer = B;
        for (int i = 0; i < 4; i++) {
            mkunit(i, MONSIZE + 2, A);
            put(i, 2, 5 + i);
            mkunit(10 + i, MONSIZE + 2, B);
            put(10 + i, 27, 5 + i);
        }
        // Each side is led by a commander, so that neither army breaks
        // and walks off the field at the first morale check.
        for (int c = 0; c < 2; c++) {
            const int u = c == 0 ? 0 : 10;
            com[c].unr = u;
            unit[u].cnr = c;
        }
        highestcom = 1;
        batticks = 0;
    }
    // Ticks until the battle answers, at most limit calls; the answer.
    int run(int limit)
    {
        for (int i = 0; i < limit; i++) {
            const int w = TickBattle(10);
            if (w != -1) return w;
        }
        return -1;
    }
};

TEST_F(Tick, EarlyWinStillRunsTheAfterBattle)
{
    for (int i = 10; i < 14; i++) {
        unsquare(i);
        unit[i].hp = 0;
    }
    int calls = 0, w = -1;
    while (w == -1 && calls < 20000) {
        w = TickBattle(10);
        calls++;
    }
    EXPECT_EQ(w, A);
    // The first winner test once the 500 ticks kept for a remote ritual's
    // first step have run out is at tick 560; then 150000 ticks in which
    // nobody acts, and the call after them answers.
    EXPECT_EQ(batticks, 560 + 150000 + 10);
    EXPECT_LT(batround, 21);
    EXPECT_GE(batspeed.load(), 3000);
}

TEST_F(Tick, BothSidesDyingIsNobodysWin)
{
    for (int i = 0; i < 5; i++) EXPECT_EQ(TickBattle(10), -1);
    for (int i : {0, 1, 2, 3, 10, 11, 12, 13}) {
        unsquare(i);
        unit[i].hp = 0;
    }
    EXPECT_EQ(run(20000), -2);
}

TEST_F(Tick, MixedFieldHasNoWinner)
{
    EXPECT_EQ(run(200), -1);
    EXPECT_EQ(batwinner, -1);
    EXPECT_EQ(batover, 0);
}

// Runs the first 20000 ticks; every 1000 ticks an entry of the table.
std::string checkrun(Tick *t, int seed)
{
    (void)t;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2000; i++) TickBattle(10);
    return testing::internal::GetCapturedStderr();
}

TEST_F(Tick, ReplayTableMatchesAndOneAlteredEntryWarnsThere)
{
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    debuglevel = 1;
    const std::string first = checkrun(this, 1);
    EXPECT_EQ(first.find("inconsistency"), std::string::npos);
    uint32_t table[BATCHECKSUMS];
    std::memcpy(table, battlefield.crctab, sizeof table);
    for (int k = 1; k <= 20; k++) EXPECT_NE(table[k], 0u) << k;
    EXPECT_EQ(table[21], 0u);

    build(1);
    std::memcpy(battlefield.crctab, table, sizeof table);
    EXPECT_EQ(checkrun(this, 1).find("inconsistency"), std::string::npos);

    build(1);
    std::memcpy(battlefield.crctab, table, sizeof table);
    battlefield.crctab[7] ^= 1;
    const std::string out = checkrun(this, 1);
    EXPECT_NE(out.find("*** Warning: Battle inconsistency (round 7)"), std::string::npos) << out;
    EXPECT_EQ(out.find("inconsistency"), out.rfind("inconsistency")) << out;
}

TEST_F(Tick, StrictReplayStopsAtTheFirstMismatch)
{
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    for (int i = 0; i < 600; i++) TickBattle(10);
    uint32_t table[BATCHECKSUMS];
    std::memcpy(table, battlefield.crctab, sizeof table);
    EXPECT_EXIT(
        {
            build(1);
            std::memcpy(battlefield.crctab, table, sizeof table);
            battlefield.crctab[4] += 1;
            batstrict = 1;
            for (int i = 0; i < 600; i++) TickBattle(10);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "battle incon \\(round 4\\)");
}

TEST_F(Tick, AnotherSeedGivesAnotherTable)
{
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    for (int i = 0; i < 300; i++) TickBattle(10);
    const uint32_t one = battlefield.crctab[2];
    build(2);
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    for (int i = 0; i < 300; i++) TickBattle(10);
    EXPECT_NE(one, battlefield.crctab[2]);
}

}  // namespace
