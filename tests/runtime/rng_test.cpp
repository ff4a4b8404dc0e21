#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "runtime/rng.h"
#include "runtime/seam.h"

namespace {

std::vector<int> draws(int seed, int n, int count)
{
    setgamernd(seed);
    std::vector<int> out;
    for (int k = 0; k < count; k++)
        out.push_back(rndn(n));
    return out;
}

}  // namespace

// The table is the classic degree-31 additive feedback sequence from seed 1;
// rebuilt here step by step at run time and compared entry by entry.
TEST(Randtab, EveryEntryFollowsTheFeedbackRule)
{
    std::vector<int64_t> r(844);
    r[0] = 1;
    for (int i = 1; i < 31; i++)
        r[i] = (16807 * r[i - 1]) % 2147483647;
    for (int i = 31; i < 34; i++)
        r[i] = r[i - 31];
    for (int i = 34; i < 844; i++)
        r[i] = (r[i - 31] + r[i - 3]) % 4294967296LL;
    for (int k = 0; k < 500; k++) {
        ASSERT_EQ(randtab[k], (uint32_t)(r[k + 344] >> 1)) << "entry " << k;
        ASSERT_LE(randtab[k], 0x7fffffffu);
    }
    EXPECT_EQ(randtab[0], 1804289383u);
    EXPECT_EQ(randtab[1], 846930886u);
    EXPECT_EQ(randtab[2], 1681692777u);
}

TEST(GameRnd, GoldenSequences)
{
    EXPECT_EQ(draws(0, 100, 10), (std::vector<int>{31, 34, 77, 63, 93, 7, 34, 92, 73, 21}));
    EXPECT_EQ(draws(12345, 1000, 10), (std::vector<int>{232, 966, 857, 318, 530, 585, 158, 296, 524, 821}));
}

namespace {

bool samestate(const gamerndstate &a, const gamerndstate &b)
{
    return a.i == b.i && a.s == b.s && a.x == b.x;
}

}  // namespace

TEST(GameRnd, FirstStepFromSeedZero)
{
    setgamernd(0);
    EXPECT_EQ(rndn(1000000), 773031);  // v = 3951773031
    EXPECT_EQ(gamernd.i, 1);
}

TEST(GameRnd, SeedSetsIndexShiftAndXor)
{
    struct row { int seed; int i; int s; uint32_t x; };
    const row rows[] = {
        {0, 0, 0, 0u},
        {499, 499, 0, 499u},
        {500, 0, 0, 500u},
        {1023, 11, 0, 1023u},
        {1024, 0, 1, 1024u},
        {15 << 10, 0, 15, 15u << 10},
        {16 << 10, 0, 0, 16u << 10},
        {-1, 11, 15, 0xffffffffu},
    };
    for (const row &r : rows) {
        setgamernd(r.seed);
        EXPECT_TRUE(samestate(gamernd, {r.i, r.s, r.x})) << "seed " << r.seed;
    }
}

TEST(GameRnd, NoDrawBelowTwoFaces)
{
    setgamernd(55);
    const gamerndstate before = gamernd;
    EXPECT_EQ(rndn(1), 0);
    EXPECT_EQ(rndn(0), 0);
    EXPECT_EQ(rndn(-5), 0);
    EXPECT_EQ(rndnpeek(1), 0);
    EXPECT_EQ(dn(1), 1);
    EXPECT_EQ(dn(0), 1);
    EXPECT_EQ(drn(0), 0);
    EXPECT_EQ(drn(-3), 0);
    EXPECT_EQ(drn(1), 1);
    EXPECT_EQ(drnhalf(0), 0);
    EXPECT_EQ(drnhalf(1), 1);
    EXPECT_EQ(dnsum(6, 0), 0);
    EXPECT_EQ(drnsum(1, 3), 3);
    EXPECT_EQ(drnsum(0, 3), 0);
    EXPECT_TRUE(samestate(gamernd, before));
}

TEST(GameRnd, ShiftAndXorGrowWithTheTable)
{
    setgamernd(0);
    for (int k = 0; k < 500; k++)
        rndn(7);
    EXPECT_TRUE(samestate(gamernd, {0, 1, 0u}));
    for (int k = 500; k < 15000; k++)
        rndn(7);
    EXPECT_TRUE(samestate(gamernd, {0, 0, 4129u}));
}

TEST(GameRnd, PeekShowsTheNextDraw)
{
    setgamernd(4242);
    for (int n : {2, 6, 100, 1000000}) {
        int peeked = rndnpeek(n);
        EXPECT_EQ(rndnpeek(n), peeked);
        EXPECT_EQ(rndn(n), peeked);
    }
}

TEST(GameRnd, PushAndPopRestoreUpToFourStates)
{
    gamerndstate saved[5];
    for (int k = 0; k < 5; k++) {
        setgamernd(100 + k);
        saved[k] = gamernd;
        pushgamernd();  // the fifth is ignored
    }
    setgamernd(999);
    for (int k = 3; k >= 0; k--) {
        popgamernd();
        EXPECT_TRUE(samestate(gamernd, saved[k])) << "pop " << k;
    }
    rndn(10);
    const gamerndstate moved = gamernd;
    popgamernd();  // nothing left: ignored
    EXPECT_TRUE(samestate(gamernd, moved));
}

TEST(GameRnd, PushPopLeavesTheMainSequenceUntouched)
{
    setgamernd(2024);
    const std::vector<int> plain = {rndn(50), rndn(50), rndn(50)};
    setgamernd(2024);
    std::vector<int> got = {rndn(50)};
    pushgamernd();
    setgamernd(1);
    rndn(50);
    popgamernd();
    got.push_back(rndn(50));
    got.push_back(rndn(50));
    EXPECT_EQ(got, plain);
}

// Reference sequences of the dice of the rules on fixed seeds.
TEST(Dice, SequencesOnFixedSeeds)
{
    struct row { const char *name; int seed; int (*draw)(); std::vector<int> want; };
    const row rows[] = {
        {"dn(6)", 7, [] { return dn(6); }, {6, 1, 5, 2, 5, 2, 5, 3, 2, 6}},
        {"drn(6)", 7, [] { return drn(6); },
         {6, 5, 2, 5, 2, 5, 3, 2, 14, 6, 4, 3, 1, 7, 8, 5, 1, 5, 9, 8}},
        {"drnhalf(6)", 7, [] { return drnhalf(6); },
         {6, 5, 2, 5, 2, 5, 3, 2, 10, 6, 4, 3, 1, 6, 7, 5, 1, 5, 7, 7}},
        {"dnsum(6,3)", 99, [] { return dnsum(6, 3); }, {10, 11, 10, 13, 11}},
        {"drnsum(6,4)", 99, [] { return drnsum(6, 4); }, {19, 15, 23, 20, 8}},
        {"drnhalfsum(6,4)", 99, [] { return drnhalfsum(6, 4); }, {16, 15, 22, 20, 8}},
        {"drn(6) chain", 8, [] { return drn(6); }, {13}},
        {"drnhalf(6) chain", 8, [] { return drnhalf(6); }, {9}},
    };
    for (const row &r : rows) {
        setgamernd(r.seed);
        std::vector<int> got;
        for (size_t k = 0; k < r.want.size(); k++)
            got.push_back(r.draw());
        EXPECT_EQ(got, r.want) << r.name;
    }
}

// Seed 8 starts with faces 5, 5, 2 of a six-sided die: a 6, a further 6 that
// adds 5, then a 3 that adds 2: 13; counted half, 6 + (5 + 2) / 2 = 9.
TEST(Dice, OpenEndedChainFollowsTheFaces)
{
    setgamernd(8);
    EXPECT_EQ(rndn(6), 5);
    EXPECT_EQ(rndn(6), 5);
    EXPECT_EQ(rndn(6), 2);
}

TEST(Dice, TwoFacedOpenDieIsOneHalfTheTime)
{
    setgamernd(31337);
    int ones = 0;
    for (int k = 0; k < 20000; k++) {
        int v = drn(2);
        ASSERT_GE(v, 1);
        ones += v == 1;
    }
    EXPECT_NEAR(ones, 10000, 300);
}

TEST(Dice, FractionStepsAndTop)
{
    setgamernd(0);
    const int steps[] = {43998, 4647, 9144, 43323, 8639};
    for (int s : steps)
        EXPECT_EQ(frnd(), (float)(s * 0.00002));
    setgamernd(28685);  // the first value is 50000 mod 50001
    EXPECT_EQ(frnd(), 1.0f);
    setgamernd(5);
    for (int k = 0; k < 20000; k++) {
        float v = frnd();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Seam, FixedClockSeedsTheGameGeneratorRepeatably)
{
    seamfix(777);
    initgamernd();
    const gamerndstate a = gamernd;
    setgamernd(777);
    EXPECT_TRUE(samestate(gamernd, a));
    seamunfix();
}

TEST(Seam, FixedCosmeticDrawsRepeat)
{
    seamfix(4321);
    initrnd();
    std::vector<int> first;
    for (int k = 0; k < 8; k++)
        first.push_back(rnd(1000));
    seamfix(4321);
    initrnd();
    rand();  // a library drawing from the C generator cannot move ours
    std::vector<int> second;
    for (int k = 0; k < 8; k++)
        second.push_back(rnd(1000));
    EXPECT_EQ(first, second);
    setrnd(9);
    const int a = rnd(1 << 30);
    setrnd(9);
    EXPECT_EQ(rnd(1 << 30), a);
    seamunfix();
}

TEST(Seam, CosmeticRanges)
{
    EXPECT_EQ(rnd(0), 0);
    EXPECT_EQ(rnd(-4), 0);
    EXPECT_EQ(rnd(1), 0);
    for (int k = 0; k < 2000; k++) {
        float v = frand();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        int r = rnd(37);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 37);
    }
}

// A run of draws answers the numbers of seamrand one by one, singly and in
// pairs, over many seeds, and hands the generator on where seamrand leaves
// it.
TEST(Seam, RunDrawsAsSeamrandOverManySeeds)
{
    for (uint32_t seed = 0; seed < 3000; seed += 7) {
        seamfix(seed * 2654435761u & 0x7fffffffu);
        std::vector<int> plain;
        for (int k = 0; k < 50; k++) plain.push_back(seamrand());
        const int plainafter = seamrand();
        seamfix(seed * 2654435761u & 0x7fffffffu);
        seamrun r = seamrunbegin();
        std::vector<int> run;
        for (int k = 0; k < 50; k += 5) {
            int a, b;
            seamrunpair(r, &a, &b);
            run.push_back(a);
            run.push_back(b);
            run.push_back(seamrunnext(r));
            seamrunpair(r, &a, &b);
            run.push_back(a);
            run.push_back(b);
        }
        ASSERT_EQ(seamrunend(r), 1);
        ASSERT_EQ(run, plain) << "seed " << seed;
        ASSERT_EQ(seamrand(), plainafter) << "seed " << seed;
    }
    seamunfix();
}

// A draw by someone else while a run is out voids the run: it is refused and
// the generator stays where the other draw left it; a run that drew nothing
// is always handed on.
TEST(Seam, RunRefusedWhenTheGeneratorMovedMeanwhile)
{
    seamfix(31337);
    seamrun r = seamrunbegin();
    const int mine = seamrunnext(r);
    const int theirs = seamrand();
    EXPECT_EQ(theirs, mine) << "both took the same number";
    EXPECT_EQ(seamrunend(r), 0);
    const int next = seamrand();
    seamfix(31337);
    seamrand();
    EXPECT_EQ(seamrand(), next);
    seamrun none = seamrunbegin();
    seamrand();
    EXPECT_EQ(seamrunend(none), 1);
    seamunfix();
}

// Skipping k numbers of a run lands where k draws do, with the door fixed
// (a jump) and open (the library's draws): none, one, a pixel's pair, a
// row's worth and many rows.
TEST(Seam, RunSkipLandsWhereDrawingOneByOneDoes)
{
    for (const bool fixed : {true, false})
        for (const long long k : {0LL, 1LL, 2LL, 7LL, 2700LL, 123457LL}) {
            SCOPED_TRACE(testing::Message() << (fixed ? "fixed" : "open") << " k " << k);
            auto begin = [fixed] {
                if (fixed) seamfix(4242);
                else {
                    seamunfix();
                    seamsrand(4242);
                }
                return seamrunbegin();
            };
            seamrun plain = begin();
            for (long long n = 0; n < k; n++) seamrunnext(plain);
            const int plainnext = seamrunnext(plain);
            seamrun skipped = begin();
            seamrunskip(skipped, seamjumpafter(k), k);
            EXPECT_EQ(seamrunnext(skipped), plainnext);
            EXPECT_EQ(seamrunend(skipped), 1);
        }
    // Jumps made of jumps are the jumps of the sum.
    seamfix(99);
    seamrun a = seamrunbegin(), b = seamrunbegin();
    for (int n = 0; n < 1000; n++) seamrunnext(a);
    seamrunskip(b, seamjumpthen(seamjumpafter(400), seamjumpafter(600)), 1000);
    EXPECT_EQ(seamrunnext(a), seamrunnext(b));
    seamunfix();
}

// With the door open a run takes the C library's numbers as seamrand does.
TEST(Seam, RunWithTheDoorOpenDrawsFromTheLibrary)
{
    seamunfix();
    seamsrand(77);
    std::vector<int> plain;
    for (int k = 0; k < 20; k++) plain.push_back(seamrand());
    seamsrand(77);
    seamrun r = seamrunbegin();
    std::vector<int> run;
    for (int k = 0; k < 10; k++) {
        int a, b;
        seamrunpair(r, &a, &b);
        run.push_back(a);
        run.push_back(b);
    }
    EXPECT_EQ(seamrunend(r), 1);
    EXPECT_EQ(run, plain);
}

// Jumping ahead lands where drawing one by one does: within a shift, across
// shifts, across a step of the seed and many steps of it, from states in
// the middle of each.
TEST(GameRnd, JumpAheadMatchesDrawingOneByOne)
{
    struct jumpcase {
        int seed;
        long long k;
    };
    const jumpcase cases[] = {{0, 0}, {0, 1}, {7, 499}, {7, 500}, {12345, 14999}, {12345, 15000},
                              {99999, 15001}, {4242, 123457}, {2024, 1000003}};
    for (const jumpcase &c : cases) {
        setgamernd(c.seed);
        rndn(1000);  // not from a fresh seed's place
        const gamerndstate from = gamernd;
        for (long long n = 0; n < c.k; n++) frnd();
        const gamerndstate jumped = gamerndafter(from, c.k);
        EXPECT_TRUE(samestate(jumped, gamernd)) << "seed " << c.seed << " k " << c.k << ": " << jumped.i << "/"
                                                << jumped.s << "/" << jumped.x << " against " << gamernd.i << "/"
                                                << gamernd.s << "/" << gamernd.x;
        // A private state gives the numbers frnd would and leaves the game's alone.
        gamerndstate g = jumped;
        for (int n = 0; n < 40; n++) {
            const gamerndstate game = gamernd;
            const float mine = frndfrom(g);
            EXPECT_TRUE(samestate(gamernd, game)) << "frndfrom drew from the game's state";
            EXPECT_EQ(mine, frnd()) << "draw " << n;
            EXPECT_TRUE(samestate(g, gamernd));
        }
        // And the dice rndn would roll, a side of one or none drawing nothing.
        for (int n : {1000, 2, 1, 0, -5, 5400, 3600, 0x7fffffff}) {
            const gamerndstate game = gamernd;
            const int mine = rndnfrom(g, n);
            EXPECT_TRUE(samestate(gamernd, game)) << "rndnfrom drew from the game's state";
            EXPECT_EQ(mine, rndn(n)) << "side " << n;
            EXPECT_TRUE(samestate(g, gamernd)) << "side " << n;
        }
    }
}
