// The battle tick on a small field: the winner test, the after-battle
// ticks, and the checksum table a replay is compared with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/engine/batrun.h"
#include "battle/setup/atmosphere.h"
#include "battle/field/clouds.h"
#include "battle/units/batops.h"
#include "battle/magic/blastlist.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/view/bvstate.h"
#include "tests/battle/bffix.h"
#include "world/units/batroster.h"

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
        // A battle left before its end keeps the roster its first tick took;
        // the battle is dropped here, as a world reset drops it.
        rosterstop();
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
std::string checkrun(Tick *t, int /*seed*/)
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

// Clouds thin on a 64th of the columns and every other row each call, a
// level at a time; in the rain they hold less often than in the dry. The
// squares a call does not visit keep their clouds.
TEST_F(Tick, CloudsThinColumnByColumnAndFasterInTheRain)
{
    auto levels = [](int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; x++)
            for (int y = 0; y < battlefield.height; y++) n += cloudlevelof(battlefield.cloud[x][y], CLOUD_HEAT);
        return n;
    };
    int left[2] = {0, 0};
    for (int rain = 0; rain < 2; rain++) {
        build(5);
        battlefield.rain = static_cast<int16_t>(rain);
        for (int x = 10; x <= 20; x++)
            for (int y = 0; y < battlefield.height; y++) battlefield.cloud[x][y] = 7 * CLOUD_HEAT;
        const int full = levels(10, 20);
        TickBattle(10);  // n = 1: column 1 only
        EXPECT_EQ(levels(10, 20), full);
        for (int i = 0; i < 9; i++) TickBattle(10);  // columns 2..10: only 10 has clouds
        EXPECT_EQ(levels(11, 20), full - 7 * battlefield.height);
        EXPECT_LT(levels(10, 10), 7 * battlefield.height);
        for (int i = 0; i < 128; i++) TickBattle(10);
        left[rain] = levels(10, 20);
        EXPECT_LT(left[rain], full);
    }
    battlefield.rain = 0;
    EXPECT_LT(left[1], left[0]) << "rain thins clouds faster";
}

// Clouds of every kind scattered over a few columns, some on the last row,
// thinned by a hundred and fifty calls: the hash of the field's clouds and
// of the next draw.
uint32_t thinscatteredclouds()
{
    const int32_t kinds[] = {7 * CLOUD_HEAT,  5 * CLOUD_POISON | 2 * CLOUD_FROST, 3 * CLOUD_DISEASE,
                             6 * CLOUD_SULPHUR | CLOUD_RUST, 4 * CLOUD_DEATH, 2 * CLOUD_SLEEP | 7 * CLOUD_LIGHTS,
                             5 * CLOUD_LEECH};
    int k = 0;
    for (int x : {1, 5, 6, 17, 29})
        for (int y : {0, 3, 4, 11, 19}) battlefield.cloud[x][y] = kinds[k++ % 7];
    for (int i = 0; i < 150; i++) TickBattle(10);
    uint32_t h = 2166136261u;
    for (int x = 0; x < battlefield.width; x++)
        for (int y = 0; y < battlefield.height; y++) {
            h ^= static_cast<uint32_t>(battlefield.cloud[x][y]);
            h *= 16777619u;
        }
    h ^= static_cast<uint32_t>(rndn(1 << 30));
    return h;
}

// Scattered clouds of every kind over a few columns, some on the last row,
// on an empty field: a hundred and fifty calls of thinning leave the field
// and the draws as recorded.
TEST_F(Tick, ScatteredCloudsThinAsRecorded)
{
    // An empty field: only the clouds draw.
    field(30, 20);
    setgamernd(7);
    leftplayer = A;
    rightplayer = B;
    batticks = 0;
    batfogon = 0;  // a fog left by an earlier battle thins clouds less often
    const uint32_t h = thinscatteredclouds();
    EXPECT_EQ(h, 2640743576u);
}

// A flash on the view lights the drawn fog for a moment; the battle's own
// fog is not the view's, so the same clouds thin as recorded under it.
TEST_F(Tick, AFlashOnTheViewLeavesTheCloudsAsRecorded)
{
    field(30, 20);
    setgamernd(7);
    leftplayer = A;
    rightplayer = B;
    batticks = 0;
    batfogon = 0;
    const batatmosrec keptlook = batatmos;
    const flashrec keptflash = flashstate;
    flashstate = flashrec{1, 0, 2, 1, 1, 1};
    advanceflash(0.1f);
    ASSERT_EQ(batatmos.fogon, 1) << "the flash lights the view's fog";
    const uint32_t h = thinscatteredclouds();
    flashstate = keptflash;
    batatmos = keptlook;
    EXPECT_EQ(h, 2640743576u) << "the hash of the clouds thinned without a flash";
}

// Bouncing bolts move on every fourth call, a quarter of the list at a time
// and 40 ticks each: a bolt in slot 0 is only seen on calls 4, 8, ..., one in
// slot 1 on calls 1, 5, ...; a bolt with nobody in reach is freed and the
// list's highest slot comes down past it.
TEST_F(Tick, BouncingBoltsLeapOnTheirQuarterOfTheCalls)
{
    struct row {
        int slot, countdown, calls, struck;
    };
    const row rows[] = {
        {0, 41, 7, 0},  // seen at call 4 only: 1 tick left
        {0, 41, 8, 1},  // call 8 leaps
        {1, 41, 4, 0},  // calls 1: 1 left, not again until 5
        {1, 41, 5, 1},
        {1, 40, 1, 1},  // runs out at its first visit
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.slot * 1000 + c.countdown * 10 + c.calls);
        build(3);
        clearbounces();
        for (int s = 0; s <= c.slot; s++) ASSERT_EQ(newbounce(), s);
        bounce[c.slot].x = 2;
        bounce[c.slot].y = 5;
        bounce[c.slot].range = 100;
        bounce[c.slot].bounces = 3;
        bounce[c.slot].countdown = int16_t(c.countdown);
        bounce[c.slot].interval = 100;
        for (int i = 0; i < c.calls; i++) TickBattle(10);
        EXPECT_EQ(bounce[c.slot].nstruck, c.struck);
    }

    // Far from everybody: the bolt fizzles at its first leap, and the list
    // is empty again once both slots are free.
    build(3);
    clearbounces();
    ASSERT_EQ(newbounce(), 0);
    ASSERT_EQ(newbounce(), 1);
    bounce[0].caster = -2;
    bounce[1].x = 15;
    bounce[1].y = 15;
    bounce[1].range = 0;
    bounce[1].bounces = 3;
    bounce[1].countdown = 30;
    TickBattle(10);
    EXPECT_EQ(bounce[1].caster, -2);
    EXPECT_EQ(hbounce, -1);
}

// A cloud that does not hold loses a level of its lasting kinds, and of its
// fleeting kinds only one time in two: the same even chance, drawn the same
// way, as when a square's clouds are thinned on their own.
TEST_F(Tick, CloudDecayThinsAsASquaresThinning)
{
    int thinned = 0, kept = 0;
    for (int seed = 1; seed <= 60; seed++) {
        SCOPED_TRACE(seed);
        field(30, 20);
        leftplayer = A;
        rightplayer = B;
        batticks = 0;
        batfogon = 0;
        battlefield.rain = battlefield.snow = 0;
        battlefield.cloud[1][0] = 3 * CLOUD_FROST | 3 * CLOUD_HEAT;  // visited by call 1
        setgamernd(seed);
        // What the call will draw for the square: whether the cloud holds,
        // then the even chance of a square's thinning.
        const gamerndstate keep = gamernd;
        const bool holds = rndn(100) < 70;
        const bool frost = rndn(100) < 50;
        gamernd = keep;
        TickBattle(10);
        EXPECT_EQ(cloudlevelof(battlefield.cloud[1][0], CLOUD_HEAT), holds ? 3 : 2);
        EXPECT_EQ(cloudlevelof(battlefield.cloud[1][0], CLOUD_FROST), !holds && frost ? 2 : 3);
        if (!holds) (frost ? thinned : kept)++;
    }
    EXPECT_GT(thinned, 0);
    EXPECT_GT(kept, 0);
}

}  // namespace
