// The small questions of the battle: room taken by corpses, the weakest of
// a square, leaders of the dead, what a blow did, trampling sounds, random
// picks and squad morale problems.
#include <gtest/gtest.h>

#include <string>

#include "battle/engine/batlookup.h"
#include "units/unitfx.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/world/fixture_common.h"

using namespace bffix;

namespace {

// Checks lookup functions against a small field of 10 by 8 squares that is laid out anew for each
// test. Most tests write the battlefield, unit and monster tables directly, ask one question and
// compare the answer, then change a single field to see which condition counts. The random picks
// are held to the game's generator: a test either replays the draws by hand or tries many seeds
// and checks the range. Where a choice must not disturb the game, the generator's state is
// compared before and after.
class BatLookup : public ::testing::Test {
protected:
    void SetUp() override { field(10, 8); }
};

TEST_F(BatLookup, CorpseRoomCountsUpToTheFirstSpentCorpse)
{
    struct row {
        int16_t timers[3];
        int room;
    } rows[] = {
        {{0, 0, 0}, 0}, {{5, 0, 0}, 3}, {{5, 9, 0}, 6}, {{5, 9, 1}, 9}, {{5, 0, 7}, 3}, {{0, 4, 4}, 0}, {{-3, 4, 4}, 0},
    };
    for (const row &r : rows) {
        // The three places are read in order, with 3 of room for each timer above 0, and the count
        // stops at the first that is not. Timers 5, 0, 7 therefore give 3, and a leading 0 or -3
        // gives 0 whatever follows.
        for (int k = 0; k < 3; k++) battlefield.corpse[2][3][k] = r.timers[k];
        EXPECT_EQ(corpseroom(2, 3), r.room) << r.timers[0] << " " << r.timers[1] << " " << r.timers[2];
    }
    EXPECT_EQ(corpseroom(-1, 3), 0);
    EXPECT_EQ(corpseroom(10, 3), 0) << "x = width is off the field";
    EXPECT_EQ(corpseroom(2, 8), 0);
}

TEST_F(BatLookup, SquareMinimumOfAnAttribute)
{
    EXPECT_EQ(sqminattr(1, 1, ukey::formationfighter), 0) << "an empty square is 0, not a large value";
    put(mkunit(1, fftype(3), 7), 1, 1);
    EXPECT_EQ(sqminattr(1, 1, ukey::formationfighter), 3);
    battlefield.unit[1][1][1] = -2;  // a freed place is passed over
    battlefield.unit[1][1][2] = -1;
    EXPECT_EQ(sqminattr(1, 1, ukey::formationfighter), 3);
    // Unit 2 is written straight into the freed middle place and unit 3 is put after it, so the
    // minimum runs over 3, -2 and 4.
    battlefield.unit[1][1][1] = mkunit(2, fftype(-2), 7);
    put(mkunit(3, fftype(4), 7), 1, 1);
    EXPECT_EQ(sqminattr(1, 1, ukey::formationfighter), -2);
    EXPECT_EQ(sqnbrunits(1, 1), 3);
}

TEST_F(BatLookup, UndeadLeaderMustHoldItsGround)
{
    const int lead = 40;
    sizemon(lead, 2);
    monster[lead].flags2 = m2_okundeadleader;
    const int u = mkunit(5, lead, 7);
    fxcommon::basecom(0, u);
    EXPECT_EQ(hasundeadleader(7), 1);
    EXPECT_EQ(hasundeadleader(8), 0) << "another nation's leader";
    EXPECT_EQ(hasmagicleader(7), 0);
    // Either order alone disqualifies the leader, though type, nation and land still fit.
    for (int order : {3, 5}) {
        unit[u].order = static_cast<uint8_t>(order);
        EXPECT_EQ(hasundeadleader(7), 0) << "order " << order;
    }
    // Back to an order that passed before, so that the land alone accounts for the next refusal.
    unit[u].order = 0;
    unit[u].lnr = BFLAND + 1;
    EXPECT_EQ(hasundeadleader(7), 0) << "not in the battle";
}

TEST_F(BatLookup, HitResultText)
{
    const int u = mkunit(1, MONSIZE + 2, 7);
    auto bit = [](int b) { return uint64_t{1} << b; };
    struct row {
        const char *name;
        uint64_t before, after;
        int hp;
        const char *text;
    } rows[] = {
        {"nothing happened", 0, 0, 5, ""},
        {"blinded and lamed", 0, bit(12) | bit(18), 5, "(target got a permanent limp)(target got blind)"},
        {"an old limp is not news", bit(18), bit(18) | bit(22), 5, "(target got mute)"},
        {"killed tells nothing else", 0, bit(12) | bit(18), 0, "(target was killed)"},
        {"a head lost", 0, bit(31) | bit(12), 5, "(target lost a head)"},
        {"chest and mind", 0, bit(23) | bit(25), 5, "(target got feebleminded)(target got a permanent chest wound)"},
    };
    // Only afflictions present after the blow and absent before it are told. Their order is not
    // that of the bits, since the limp in bit 18 comes before the blindness in bit 12. Death
    // silences the rest, and a lost head silences the blindness that came with it.
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        unit[u].affl = r.after;
        unit[u].hp = static_cast<int16_t>(r.hp);
        EXPECT_STREQ(hitresulttext(u, r.before, 0, 0), r.text);
    }
    unit[u].affl = 0;
    unit[u].hp = 5;
    setunitfx(u, ukey::armslost, 1);
    setunitfx(u, ukey::eyeslost, 2);
    // The last two arguments are the eyes and then the arms already lost before the blow. From 1
    // eye and 0 arms to 2 and 1, one of each is new; from 2 and 1 nothing is.
    EXPECT_STREQ(hitresulttext(u, 0, 1, 0), "(target lost an arm)(target lost an eye)");
    EXPECT_STREQ(hitresulttext(u, 0, 2, 1), "");
    EXPECT_STREQ(hitresulttext(-1, 0, 0, 0), "");
}

TEST_F(BatLookup, TrampleSounds)
{
    struct row {
        int mnr, sound;
    } rows[] = {
        {-1, 45}, {452, 49}, {624, 49}, {463, 51}, {924, 51}, {490, 52}, {567, 52}, {572, 52}, {661, 52},
        {531, 86}, {927, 1},  {978, 1},  {1081, 1}, {1089, 1}, {1290, 1}, {1366, 1}, {1535, 1}, {2159, 18},
        {566, 45}, {573, 45}, {1077, 45}, {1082, 45}, {1536, 45},
    };
    for (const row &r : rows) {
        // There is no type -1, so type 1 is prepared in its place while the lookup is still asked
        // about -1.
        sizemon(r.mnr < 0 ? 1 : r.mnr, 2);
        EXPECT_EQ(tramplesound(r.mnr), r.sound) << r.mnr;
    }
    // Elephants by name or the one type: a cosmetic choice that leaves the
    // game's sequence alone.
    sizemon(77, 6);
    setmonname(77, "War Elephant");
    sizemon(78, 6);
    setmonname(78, "Elephant Rider");
    sizemon(419, 6);
    // Both the index and the state word are compared afterwards; thirty rounds of sounds must
    // leave them as they were.
    setgamernd(99);
    const gamerndstate before = gamernd;
    for (int i = 0; i < 30; i++) {
        const int a = tramplesound(77), b = tramplesound(419);
        EXPECT_GE(a, 120);
        EXPECT_LE(a, 122);
        EXPECT_GE(b, 120);
        EXPECT_LE(b, 122);
    }
    EXPECT_EQ(gamernd.i, before.i);
    EXPECT_EQ(gamernd.x, before.x);
    EXPECT_EQ(tramplesound(78), 45) << "the name must match exactly";
}

TEST_F(BatLookup, RandomIllusionDrawsTwoOrThreeTimes)
{
    bool plain = false, knight = false;
    for (int seed = 1; seed < 200; seed++) {
        setgamernd(seed);
        // The first draw is taken even when its result goes unused. A second draw of 0 to 9, one
        // chance in ten, calls for a third: draws 1, 9, 0 give 695, while 1, 10 give 298.
        const int a = rndn(2), b = rndn(100);
        const int c = b <= 9 ? rndn(2) : -1;
        const int next = rndn(1000);
        const int expect = c >= 0 ? (c == 0 ? 695 : 696) : (a == 0 ? 297 : 298);
        setgamernd(seed);
        EXPECT_EQ(randomillusion(), expect) << seed;
        // A draw too many or too few inside the function would shift the sequence and change this
        // number.
        EXPECT_EQ(rndn(1000), next) << "the draws after it follow on, seed " << seed;
        (c >= 0 ? knight : plain) = true;
    }
    // Without these a run of seeds that missed one of the two branches would pass unnoticed.
    EXPECT_TRUE(plain);
    EXPECT_TRUE(knight);
}

TEST_F(BatLookup, RandomWalkStaysWithinItsSteps)
{
    EXPECT_EQ(randomwalk(0), 0);
    EXPECT_EQ(randomwalk(-3), 0);
    setgamernd(5);
    int lo = 0, hi = 0;
    // The bounds are checked on every walk, and 400 walks give both ends, -3 and 3, the chance to
    // turn up.
    for (int i = 0; i < 400; i++) {
        const int w = randomwalk(3);
        ASSERT_GE(w, -3);
        ASSERT_LE(w, 3);
        lo = std::min(lo, w), hi = std::max(hi, w);
    }
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 3);
}

TEST_F(BatLookup, RandomBattleUnitWithoutMasksTakesAnyLivingOne)
{
    mkunit(1, MONSIZE + 1, 7);
    mkunit(2, MONSIZE + 1, 8);
    // Unit 3 is dead and unit 4 is in another land, which leaves 1 and 2 to be drawn.
    unit[mkunit(3, MONSIZE + 1, 7)].hp = 0;
    mkunit(4, MONSIZE + 1, 7);
    unit[4].lnr = BFLAND + 1;
    bool seen[3] = {false, false, false};
    for (int s = 1; s < 60; s++) {
        setgamernd(s);
        const int u = randombfunit(0, 0);
        // Stopping here also protects the array below, which has room for indexes 0 to 2 only.
        ASSERT_TRUE(u == 1 || u == 2) << u;
        seen[u] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2]);
    unit[2].affl = uint64_t{1} << 9;
    // The second mask is matched against afflictions and the first against monster flags; with no
    // match the answer is -1.
    EXPECT_EQ(randombfunit(0, uint64_t{1} << 9), 2);
    EXPECT_EQ(randombfunit(mf_undead, 0), -1);
}

TEST_F(BatLookup, SquadMoraleProblemsStopAt25000)
{
    unit[mkunit(1, MONSIZE + 1, 7)].squad = 44;
    unit[mkunit(2, MONSIZE + 1, 7)].squad = 44;
    unit[mkunit(3, MONSIZE + 1, 7)].squad = 45;
    unit[2].moraleproblems = 24990;
    // Unit 2 would reach 24990 + 20 = 25010 and is held at 25000. The result is 1 for squad -1 as
    // well, so it does not tell whether a unit was changed.
    EXPECT_EQ(addsquadmrl(44, 20), 1);
    EXPECT_EQ(unit[1].moraleproblems, 20);
    EXPECT_EQ(unit[2].moraleproblems, 25000);
    EXPECT_EQ(unit[3].moraleproblems, 0);
    EXPECT_EQ(addsquadmrl(-1, 20), 1);
    EXPECT_EQ(unit[3].moraleproblems, 0);
}

}  // namespace
