// Clouds on the battlefield: laying, spreading, thinning, what a unit
// standing in them is struck with, and the view's effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/clouds.h"
#include "battle/orders/sqlevels.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/battle/golden.h"

using namespace bffix;

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// Each test begins on a 20 by 12 field without clouds and at the same seed, so the draws and grids
// come out alike in every run.
class Clouds : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(20, 12);
        // Clears up to BFMAX and not only the 20 by 12 in use, so that no cloud of an earlier test
        // is left anywhere in the array.
        for (int x = 0; x < BFMAX; x++)
            for (int y = 0; y < BFMAX; y++) battlefield.cloud[x][y] = 0;
        setgamernd(77);
    }
    static int level(int x, int y, int32_t kind) { return sqflaglevel(x, y, kind); }
    // Writes one kind's level straight into the square's word, past the rules of setcloud, so a
    // test can set up any state; the other kinds in the word stay as they are.
    static void lay(int x, int y, int32_t kind, int l)
    {
        battlefield.cloud[x][y] = setcloudlevel(battlefield.cloud[x][y], kind, l);
    }
    static std::string grid(int32_t kind)
    {
        std::string s;
        for (int y = 0; y < battlefield.height; y++) {
            for (int x = 0; x < battlefield.width; x++) s += static_cast<char>('0' + level(x, y, kind));
            s += '\n';
        }
        return s;
    }
    static int total(int32_t kind)
    {
        int t = 0;
        for (int y = 0; y < battlefield.height; y++)
            for (int x = 0; x < battlefield.width; x++) t += level(x, y, kind);
        return t;
    }
};

// Each kind is merged on its own by taking the higher level, not the sum: frost 3 and 1 stay 3,
// while heat 1 comes from a alone and leech 7 from b alone.
TEST_F(Clouds, MergeKeepsTheStrongerLevelOfEachKind)
{
    const int32_t a = setcloudlevel(setcloudlevel(0, CLOUD_FROST, 3), CLOUD_HEAT, 1);
    const int32_t b = setcloudlevel(setcloudlevel(0, CLOUD_FROST, 1), CLOUD_LEECH, 7);
    const int32_t m = mergeclouds(a, b);
    EXPECT_EQ(cloudlevelof(m, CLOUD_FROST), 3);
    EXPECT_EQ(cloudlevelof(m, CLOUD_HEAT), 1);
    EXPECT_EQ(cloudlevelof(m, CLOUD_LEECH), 7);
    EXPECT_EQ(cloudlevelof(m, CLOUD_POISON), 0);
    EXPECT_EQ(mergeclouds(0, b), b);
    EXPECT_EQ(mergeclouds(a, 0), a);
}

struct setcase {
    const char *name;
    int32_t kind;
    int frost, heat, other;  // levels before: frost, heat, and of kind when it is neither
    int strength;
    int wantfrost, wantheat, wantother;
};

// Strength is the level to reach, not an amount to add: 3 on an empty square gives 3, and 3 on 5
// leaves 5. Frost and heat first cancel level for level: frost 3 on heat 2 leaves frost 1, and
// frost 3 on heat 5 leaves heat 2 and no frost.
TEST_F(Clouds, SetcloudRaisesTowardsTheStrength)
{
    // Apart from 0 on 0, no row may have a strength equal to the level already there, because that
    // case draws and may add a level; it has its own test below.
    const setcase cases[] = {
        {"empty square to strength 3", CLOUD_POISON, 0, 0, 0, 3, 0, 0, 3},
        {"a stronger cloud stays", CLOUD_POISON, 0, 0, 5, 3, 0, 0, 5},
        {"strength 0 lays nothing", CLOUD_POISON, 0, 0, 0, 0, 0, 0, 0},
        {"strength 9 stops at 7", CLOUD_DEATH, 0, 0, 2, 9, 0, 0, 7},
        {"frost on heat 2 at strength 3", CLOUD_FROST, 0, 2, 0, 3, 1, 0, 0},
        {"heat on frost 1 at strength 2", CLOUD_HEAT, 1, 0, 0, 2, 0, 1, 0},
        {"frost on heat 5 only thins the heat", CLOUD_FROST, 0, 5, 0, 3, 0, 2, 0},
    };
    for (const setcase &c : cases) {
        SCOPED_TRACE(c.name);
        battlefield.cloud[4][4] = 0;
        lay(4, 4, CLOUD_FROST, c.frost);
        lay(4, 4, CLOUD_HEAT, c.heat);
        if (c.kind != CLOUD_FROST && c.kind != CLOUD_HEAT) lay(4, 4, c.kind, c.other);
        const gamerndstate before = gamernd;
        setcloud(4, 4, c.kind, c.strength);
        EXPECT_EQ(level(4, 4, CLOUD_FROST), c.wantfrost);
        EXPECT_EQ(level(4, 4, CLOUD_HEAT), c.wantheat);
        // For frost and heat the wanted level sits in its own column and wantother is 0; without
        // this guard the row that ends with frost 1 would fail.
        if (c.kind != CLOUD_FROST && c.kind != CLOUD_HEAT) {
            EXPECT_EQ(level(4, 4, c.kind), c.wantother);
        }
        EXPECT_EQ(gamernd.i, before.i) << "only an equal strength draws";
    }
    setcloud(-1, 3, CLOUD_POISON, 3);
    setcloud(20, 3, CLOUD_POISON, 3);
    EXPECT_EQ(total(CLOUD_POISON), 0);
}

// rndnpeek foretells the value setcloud is about to draw, so each trial is checked exactly. Values
// 0 to 4 of 100 add a level, about 100 times in 2000 trials; the bounds 60 and 140 lie some four
// standard deviations away.
TEST_F(Clouds, EqualStrengthAddsALevelOneTimeInTwenty)
{
    int added = 0;
    for (int t = 0; t < 2000; t++) {
        battlefield.cloud[2][2] = 0;
        lay(2, 2, CLOUD_SLEEP, 3);
        const bool expect = rndnpeek(100) <= 4;
        setcloud(2, 2, CLOUD_SLEEP, 3);
        ASSERT_EQ(level(2, 2, CLOUD_SLEEP), expect ? 4 : 3) << "trial " << t;
        added += expect;
    }
    EXPECT_GT(added, 60);
    EXPECT_LT(added, 140);
}

// The total of all levels may not pass (count + 1) * strength - 1: count 2 with strength 3 allows
// 8, and count 0 with strength 1 allows none, so the field must stay empty.
TEST_F(Clouds, SpreadingStaysWithinItsWalksAndStrength)
{
    struct spreadcase {
        int count, strength;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 6}, {0, 7}};
    for (const spreadcase &c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " strength " << c.strength);
        for (int x = 0; x < BFMAX; x++)
            for (int y = 0; y < BFMAX; y++) battlefield.cloud[x][y] = 0;
        spreadcloud(10, 6, CLOUD_POISON, c.count, c.strength);
        const int walks = (c.count + 1) * c.strength - 1;
        EXPECT_LE(total(CLOUD_POISON), walks);
        if (walks > 0) {
            EXPECT_GE(level(10, 6, CLOUD_POISON), 1) << "the first walk lays at the centre";
        }
        // A square may end one level above the strength, as laying at an equal strength can add
        // one, but not above 7: strength 3 allows 4, strength 7 allows 7.
        for (int y = 0; y < battlefield.height; y++)
            for (int x = 0; x < battlefield.width; x++)
                EXPECT_LE(level(x, y, CLOUD_POISON), std::min(7, c.strength + 1));
    }
}

// The strength has to be capped before the walks are counted. By the count used above, 2 and 7
// make 20 walks where 2 and 9 would make 26, and the generator would then stop at another place
// even if the grids agreed.
TEST_F(Clouds, SpreadingAtNineIsSpreadingAtSeven)
{
    setgamernd(5);
    spreadcloud(8, 5, CLOUD_DEATH, 2, 9);
    const std::string nine = grid(CLOUD_DEATH);
    const gamerndstate after9 = gamernd;
    for (int x = 0; x < BFMAX; x++)
        for (int y = 0; y < BFMAX; y++) battlefield.cloud[x][y] = 0;
    setgamernd(5);
    spreadcloud(8, 5, CLOUD_DEATH, 2, 7);
    EXPECT_EQ(grid(CLOUD_DEATH), nine);
    EXPECT_EQ(gamernd.i, after9.i);
    EXPECT_EQ(gamernd.s, after9.s);
}

// Heat 2 lies at the centre before the frost spreads, so the record also covers frost meeting
// heat. The next draw is recorded too, so a change in the number of draws shows even when the
// three grids stay the same.
TEST_F(Clouds, SpreadingIsTheSameAtTheSameSeed)
{
    setgamernd(3);
    lay(9, 5, CLOUD_HEAT, 2);
    spreadcloud(9, 5, CLOUD_FROST, 2, 3);
    spreadcloud(2, 1, CLOUD_POISON, 4, 5);
    golden::check("spreadcloud.txt", "frost\n" + grid(CLOUD_FROST) + "heat\n" + grid(CLOUD_HEAT) + "poison\n" +
                                         grid(CLOUD_POISON) + "next " + std::to_string(rndn(1000000)) + "\n");
}

// Column -1 and row 12 each lie just past an edge, the rows being 0 to 11. Such a call may not
// draw either, or every later draw would shift.
TEST_F(Clouds, SpreadingFromOffTheFieldDoesNothing)
{
    const gamerndstate before = gamernd;
    spreadcloud(-1, 5, CLOUD_POISON, 3, 5);
    spreadcloud(5, 12, CLOUD_POISON, 3, 5);
    EXPECT_EQ(total(CLOUD_POISON), 0);
    EXPECT_EQ(gamernd.i, before.i);
}

// One even draw per call decides for all six lingering kinds together: they all go from 3 to 2 or
// all stay, while the other four lose a level every time.
TEST_F(Clouds, ThinningTakesTheLingeringKindsOnlyHalfTheTime)
{
    const int32_t always[] = {CLOUD_HEAT, CLOUD_POISON, CLOUD_DEATH, CLOUD_LEECH};
    const int32_t sometimes[] = {CLOUD_FROST, CLOUD_DISEASE, CLOUD_SULPHUR, CLOUD_RUST, CLOUD_SLEEP, CLOUD_LIGHTS};
    int thinned = 0;
    for (int t = 0; t < 200; t++) {
        battlefield.cloud[3][3] = 0;
        for (int32_t k : always) lay(3, 3, k, 3);
        for (int32_t k : sometimes) lay(3, 3, k, 3);
        const bool half = rndnpeek(100) < 50;
        thinclouds(3, 3);
        for (int32_t k : always) ASSERT_EQ(level(3, 3, k), 2);
        for (int32_t k : sometimes) ASSERT_EQ(level(3, 3, k), half ? 2 : 3);
        thinned += half;
    }
    EXPECT_GT(thinned, 70);
    EXPECT_LT(thinned, 130);
    lay(5, 5, CLOUD_HEAT, 0);
    thinclouds(5, 5);
    EXPECT_EQ(level(5, 5, CLOUD_HEAT), 0) << "never below 0";
}

struct hitcase {
    const char *name;
    int32_t word;
    int setup;  // 0 plain, 1 cold and fire resistant, 2 mindless, 3 mindless illusion, 4 already afflicted
    std::vector<cloudhit> want;
};

// cloudhits writes the strikes into an array and returns their number; a kind can give two, and
// the second has no log name. For sleep, rust and disease the value is an affliction bit, 10, 41
// and 0 in turn, and a unit that already has that bit is spared.
TEST_F(Clouds, WhatEachKindStrikesAUnitWith)
{
    auto w = [](int32_t kind, int l) { return setcloudlevel(0, kind, l); };
    // The two words differ in a single bit, 24 at level 1 and 12 from level 2. The same swap
    // recurs below in plain numbers: 0x1000080 is bits 24 and 7, 4224 is bits 12 and 7.
    const uint64_t lights1 = bit(7) | bit(24) | bit(34), lights2 = bit(7) | bit(12) | bit(34);
    const hitcase cases[] = {
        {"weak frost", w(CLOUD_FROST, 2), 0, {{"frost", true, false, 3, 3, 0x200280}}},
        {"strong frost", w(CLOUD_FROST, 3), 0,
         {{"frost", true, false, 1, 151, 0x200280}, {nullptr, false, false, 4, 3, 0x200280}}},
        {"frost on the cold resistant goes unlogged", w(CLOUD_FROST, 2), 1, {{nullptr, true, false, 3, 3, 0x200280}}},
        {"strong heat", w(CLOUD_HEAT, 4), 0,
         {{"heat", true, false, 2, 2, 0x2000a0}, {nullptr, false, false, 5, 3, 0x2000a0}}},
        {"heat on the fire resistant", w(CLOUD_HEAT, 1), 1, {{nullptr, true, false, 2, 3, 0x2000a0}}},
        {"poison", w(CLOUD_POISON, 5), 0, {{"poison", true, false, 5, 7, 8320}}},
        {"lights 1", w(CLOUD_LIGHTS, 1), 0, {{"shimmering lights", true, false, 1, 109, lights1}}},
        {"lights 2", w(CLOUD_LIGHTS, 2), 0, {{"shimmering lights", true, false, 1, 109, lights2}}},
        {"lights 5", w(CLOUD_LIGHTS, 5), 0, {{"shimmering lights", true, false, 4, 2, lights2}}},
        {"lights spare the mindless", w(CLOUD_LIGHTS, 5), 2, {}},
        {"lights still strike a mindless illusion", w(CLOUD_LIGHTS, 1), 3,
         {{"shimmering lights", true, false, 1, 109, lights1}}},
        {"weak disease", w(CLOUD_DISEASE, 2), 0,
         {{"disease", true, false, 1, 11, bit(7) | bit(21) | bit(24) | bit(29)}}},
        {"strong disease", w(CLOUD_DISEASE, 3), 0,
         {{"disease", true, false, 1, 11, bit(7) | bit(12) | bit(21) | bit(29)}}},
        {"disease spares the diseased", w(CLOUD_DISEASE, 3), 4, {}},
        {"sulphur", w(CLOUD_SULPHUR, 3), 0, {{"sulphur", true, false, 1, 139, 8320}, {nullptr, false, false, 2, 3, 160}}},
        {"rust", w(CLOUD_RUST, 1), 0, {{"rust", true, false, int64_t(bit(41)), 11, 128}}},
        {"rust spares the corroded", w(CLOUD_RUST, 1), 4, {}},
        {"death", w(CLOUD_DEATH, 6), 0, {{"death", true, true, 6, 2, 4224}}},
        {"leeching 1", w(CLOUD_LEECH, 1), 0, {{"leeching", true, true, 1, 67, 0x1000080}}},
        {"leeching 2", w(CLOUD_LEECH, 2), 0,
         {{"leeching", true, true, 1, 109, 0x1000080}, {nullptr, false, true, 1, 67, 0x1000080}}},
        {"leeching 3", w(CLOUD_LEECH, 3), 0,
         {{"leeching", true, true, 1, 109, 0x1000080}, {nullptr, false, true, 1, 67, 4224}}},
        {"leeching 4", w(CLOUD_LEECH, 4), 0,
         {{"leeching", true, true, 1, 109, 4224}, {nullptr, false, true, 1, 67, 4224}}},
        {"sleep 1", w(CLOUD_SLEEP, 1), 0, {{"sleep", true, false, int64_t(bit(10)), 11, 0x1000080}}},
        {"sleep 2", w(CLOUD_SLEEP, 2), 0, {{"sleep", true, false, int64_t(bit(10)), 11, 4224}}},
        {"sleep spares the sleeping", w(CLOUD_SLEEP, 2), 4, {}},
        {"several kinds strike in their order",
         setcloudlevel(setcloudlevel(w(CLOUD_SLEEP, 1), CLOUD_LEECH, 1), CLOUD_POISON, 1), 0,
         {{"poison", true, false, 1, 7, 8320},
          {"leeching", true, true, 1, 67, 0x1000080},
          {"sleep", true, false, int64_t(bit(10)), 11, 0x1000080}}},
    };
    for (const hitcase &c : cases) {
        SCOPED_TRACE(c.name);
        // Monster 30 is set up afresh for each row: the strong heat row follows a resistant one
        // and wants its strike logged, so no resistance may be left over.
        sizemon(30, 2);
        monstats s;
        if (c.setup == 2 || c.setup == 3) s.mor = 50;
        setmonstats(30, s);
        if (c.setup == 1) {
            setmonattr(30, ukey::coldres, 15);
            setmonattr(30, ukey::fireres, 15);
        }
        if (c.setup == 3) monrow(30).flags |= mf_illusion;
        const int u = mkunit(1, 30, 7);
        if (c.setup == 4) unit[u].affl |= bit(0) | bit(10) | bit(41);
        cloudhit got[CLOUDHITS];
        const int n = cloudhits(u, c.word, got);
        // A wrong count has to stop the test here, because the loop below indexes want by n as
        // well.
        ASSERT_EQ(n, static_cast<int>(c.want.size()));
        for (int i = 0; i < n; i++) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(got[i].log, c.want[i].log);
            EXPECT_EQ(got[i].first, c.want[i].first);
            EXPECT_EQ(got[i].value, c.want[i].value);
            EXPECT_EQ(got[i].effect, c.want[i].effect);
            EXPECT_EQ(got[i].flags, c.want[i].flags);
            // ifalive is compared on first strikes only, so the value the table gives for a second
            // strike has no bearing.
            if (got[i].first) {
                EXPECT_EQ(got[i].ifalive, c.want[i].ifalive);
            }
        }
    }
}

// The unit carries its exposure in its own cloud word; applyclouds strikes from it and leaves it
// empty, so that one exposure does not strike twice.
TEST_F(Clouds, ExposureIsSpentOnceApplied)
{
    const int u = mkunit(1, MONSIZE + 2, 7);
    unit[u].hp = 50;
    unit[u].clouds = setcloudlevel(0, CLOUD_POISON, 2);
    applyclouds(u);
    EXPECT_EQ(unit[u].clouds, 0);
    unit[u].clouds = 0;
    const int hp = unit[u].hp;
    applyclouds(u);
    EXPECT_EQ(unit[u].hp, hp) << "no clouds, no strike";
}

}  // namespace
