/*
 * Checks how summon codes become monster numbers: group codes, national undead, tags, elementals
 * that shift in kind, and beasts picked from the monster table. The dice start from a fixed seed,
 * and where the exact result matters a test peeks at the next die before the call that uses it up.
 * Tests that need a place use province 7, whose dead, scales and terrain are set before each test.
 * Where a draw is not predicted, it is repeated and checked against the list of allowed types.
 */
#include <gtest/gtest.h>

#include <vector>

#include "magic/summon.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

class Summon : public ::testing::Test {
protected:
    void SetUp() override
    {
        fxcommon::clearfixturerows(50, 10);
        setgamernd(2024);
        gameinfo.era = 1;
        land[7].lval4 = 0;
        land[7].lval5 = 0;
        for (int8_t &s : land[7].scale) s = 0;
        // The value -99 makes the scales be worked out anew; otherwise a figure cached by an
        // earlier test would hide the zeros just set.
        for (int8_t &s : land[7].scalecache) s = -99;
        // Plain land under the open sky, whatever an earlier suite made of it.
        keptterrain = landmap[7].terrain;
        landmap[7].terrain = 0;
    }
    void TearDown() override { landmap[7].terrain = keptterrain; }
    uint64_t keptterrain = 0;
};

// Each group code draws its type from its list by the next die, in the
// order the list is written.
TEST_F(Summon, GroupCodesDrawFromTheirListInOrder)
{
    // The position in this list is the code itself, so the empty first entry fills the place of
    // code 0. Code 15 is empty too and must give -1.
    const std::vector<std::vector<int>> groups = {
        {},
        {821, 822, 823, 824, 825, 306},
        {826, 827, 828, 829, 305},
        {818, 819, 820, 492},
        {906, 469},
        {470},
        {359, 907, 908},
        {563, 911, 912},
        {910, 631},
        {909},
        {446, 810, 900, 1405, 2277, 2278},
        {621, 980, 981},
        {1375, 1376, 1377, 1492, 1493, 1494},
        {1484, 1485, 1486, 1487},
        {2062, 2063, 2064, 2065, 2066, 2067},
        {},
        {2612, 2613, 2614, 2615, 2616, 2617},
        {2765, 2768, 2771, 2774},
        {2778, 2779, 2780, 2781},
        {1019, 1035, 3244, 3245, 3251, 3252, 3253, 3255},
        {1748, 3635, 3636},
    };
    for (int code = 1; code <= 20; code++) {
        const std::vector<int> &g = groups[size_t(code)];
        for (int draw = 0; draw < 12; draw++) {
            if (g.empty()) {
                EXPECT_EQ(summoncode(1, -1, code), -1) << code;
                continue;
            }
            // Peeking leaves the die in place, so the call below rolls the same number. It has to
            // come first: after summoncode the die is gone and the peek would show the next one.
            const int expect = g[size_t(rndnpeek(int(g.size())))];
            EXPECT_EQ(summoncode(1, -1, code), expect) << code;
        }
    }
    EXPECT_EQ(summoncode(1, -1, 0), -1);
    // Codes 21 and 99 lie past the last group and give -1, whereas 150 is already taken as a
    // monster number and returned unchanged.
    EXPECT_EQ(summoncode(1, -1, 21), -1);
    EXPECT_EQ(summoncode(1, -1, 99), -1);
    EXPECT_EQ(summoncode(1, -1, 150), 150);
}

bool among(int v, std::initializer_list<int> l)
{
    for (int x : l)
        if (x == v) return true;
    return false;
}

// Chance 0 never reaches the monstrosities, chance 1000 always does.
TEST_F(Summon, FoulSpawnAndMonstrositiesByChance)
{
    for (int i = 0; i < 30; i++) {
        EXPECT_TRUE(among(randfoul(0), {453, 454, 455, 456, 457, 458, 459, 460, 461, 468}));
        EXPECT_TRUE(among(randfoul(1000), {467, 466, 487, 488, 530, 636, 637, 659}));
    }
}

struct variantrow {
    const char *name;
    // The functions under test take different arguments, so each row wraps its call in a lambda
    // without captures, which converts to this plain pointer.
    int (*pick)(int nation);
    int nation;
    std::initializer_list<int> types;
};

// A sure chance of a national kind gives the nation's own kind; nations
// without one keep the common kind.
TEST_F(Summon, NationalKindsPickTheCastersVariant)
{
    const variantrow rows[] = {
        {"ghoul of a nation with its own", [](int n) { return ghoultype(n, 100); }, 20, {1715}},
        {"ghoul of any other nation", [](int n) { return ghoultype(n, 100); }, 5, {198}},
        {"ghoul without the chance", [](int n) { return ghoultype(n, 0); }, 20, {198}},
        {"longdead of the horse lords", [](int n) { return longdeadtype(n, 100); }, 27, {615, 616, 617, 618, 619}},
        {"longdead of the giants", [](int n) { return longdeadtype(n, 100); }, 72, {2701, 2702}},
        {"longdead of any other nation", [](int n) { return longdeadtype(n, 100); }, 5, {191, 192, 193, 194, 195, 196}},
        {"longdead without the chance", [](int n) { return longdeadtype(n, 0); }, 27, {191, 192, 193, 194, 195, 196}},
        {"soulless nowhere, national", [](int n) { return soullesstype(n, -1, 100, 100, 0); }, 24, {317}},
        {"soulless nowhere, other nation", [](int n) { return soullesstype(n, -1, 100, 100, 0); }, 5, {197}},
        {"soulless nowhere, tomb kings", [](int n) { return soullesstype(n, -1, 100, 100, 0); }, 27, {319}},
        {"soulless nowhere, giants", [](int n) { return soullesstype(n, -1, 100, 100, 0); }, 72, {2707}},
    };
    for (const variantrow &r : rows)
        for (int i = 0; i < 10; i++) EXPECT_TRUE(among(r.pick(r.nation), r.types)) << r.name;
}

TEST_F(Summon, CodesOfTheUndeadResolveForTheCastersNation)
{
    // -4 gives a national ghoul one time in ten.
    for (int i = 0; i < 40; i++) {
        // Relies on the chance being the first die rolled by the call; an extra roll ahead of it
        // would break this prediction.
        const bool national = rndnpeek(100) < 10;
        EXPECT_EQ(getsummonmnr(20, -1, -1, -4, nullptr), national ? 1715 : 198);
    }
    // -3 raises soulless only where there are dead; nowhere counts as dead.
    EXPECT_EQ(getsummonmnr(5, -1, 7, -3, nullptr), -1);
    land[7].lval4 = 3;
    EXPECT_EQ(getsummonmnr(5, -1, 7, -3, nullptr), 197);
    EXPECT_EQ(land[7].lval4, 3) << "resolving a code uses no dead up";
    EXPECT_EQ(getsummonmnr(5, -1, -1, -3, nullptr), 197);
}

TEST_F(Summon, SoullessUseUpTheirPoolOfDead)
{
    land[7].lval4 = 2;
    land[7].lval5 = 0;
    // Five are asked for but just two dead lie there: the pool stops at 0 instead of going
    // negative.
    EXPECT_EQ(soullesstype(5, 7, 0, 100, 5), 197);
    EXPECT_EQ(land[7].lval4, 0);
    land[7].lval5 = 4;
    // With lval4 used up the dead come from lval5, which gives type 914 instead of 197 and drops
    // from 4 to 1.
    EXPECT_EQ(soullesstype(5, 7, 0, 100, 3), 914) << "a fallen soldier rises as a soldier";
    EXPECT_EQ(land[7].lval5, 1);
}

// One call of getsummonmnr and its result. The caster is a unit number and lnr a province, with -1
// for none.
struct coderow {
    const char *name;
    int nation, caster, lnr, code;
    int expect;
};

TEST_F(Summon, CodesTagsAndLadders)
{
    clearmon(4000);
    setmonname(4000, "Tagged");
    setmonattr(4000, ukey::montag, 1012);
    // The search for a tag must reach row 4000, so the table's upper bound is raised to it.
    lastmonster = 4000;
    fxcommon::basemon(60, "Summoner", monstats{}, 0);
    fxcommon::baseunit(3, 60, 10, 7, 5);
    fxcommon::unlinkunit(unit[3]);
    // These attributes are subtracted from the elemental's number within its ladder. With 5, 3716
    // would become 3711 and is held at 3714; with -2, 3740 becomes 3742, while 3745 would become
    // 3747 and is held at 3745.
    setmonattr(60, static_cast<ukey>(1080), 5);
    setmonattr(60, static_cast<ukey>(1083), -2);
    const coderow rows[] = {
        {"a monster number is itself", 1, -1, -1, 150, 150},
        {"code -1 is nothing", 1, -1, -1, -1, -1},
        {"a tag names its monster", 1, -1, -1, -1012, 4000},
        {"a tag no monster carries", 1, -1, -1, -1013, 0},
        {"an unknown code", 1, -1, -1, -27, 0},
        {"fire elemental shrunk by the caster stays the smallest", 1, 3, -1, 3716, 3714},
        {"earth elemental grown by the caster", 1, 3, -1, 3740, 3742},
        {"earth elemental grown past the largest", 1, 3, -1, 3745, 3745},
        {"the Wild Hunter's hound of one nation", 12, -1, -1, 924, 1808},
        {"the hound elsewhere", 11, -1, -1, 924, 924},
    };
    for (const coderow &r : rows) EXPECT_EQ(getsummonmnr(r.nation, r.caster, r.lnr, r.code, nullptr), r.expect) << r.name;
    int work = 5;
    // The last argument is also written to: this code replaces the caller's 5 with -1. The table
    // rows above pass nullptr, so it may be left out.
    getsummonmnr(1, -1, -1, 1948, &work);
    EXPECT_EQ(work, -1);
}

// Of the animals only a plain, cheap, land-dwelling one may answer.
TEST_F(Summon, PlainBeastsOfTheProvince)
{
    lastmonster = 105;
    // Rows left by other suites could hold animals of their own, so all flags up to the new bound
    // are cleared and the six below are the whole choice.
    for (int m = 0; m <= 105; m++) monster[m].flags = 0;
    // Each row but the wolf breaks one condition: price, amphibian, magic being or not an animal.
    // The ape matches the wolf in all figures, so its name alone must rule it out.
    const struct {
        int mnr;
        const char *name;
        uint64_t flags;
        uint32_t flags2;
        int gold;
    } beasts[] = {
        {100, "Wolf", mf_animal, 0, 10},
        {101, "Mammoth", mf_animal, 0, 400},
        {102, "Crocodile", mf_animal | mf_amphibian, 0, 10},
        {103, "Spirit Wolf", mf_animal, m2_magicbeing, 10},
        {104, "Crowned Ape", mf_animal, 0, 10},
        {105, "Soldier", 0, 0, 10},
    };
    for (const auto &b : beasts) {
        monstats st;
        fxcommon::basemon(b.mnr, b.name, st, b.flags);
        // basemon takes just the first set of flags, so the second set and the price are filled in
        // afterwards.
        monster[b.mnr].flags2 = b.flags2;
        monster[b.mnr].gcost = int16_t(b.gold);
    }
    for (int i = 0; i < 20; i++) EXPECT_EQ(randbeast(7, 250), 100);
    EXPECT_EQ(randbeast(7, 5), -1) << "nothing that cheap";
}

TEST_F(Summon, WaterElementalsFreezeInTheCold)
{
    // No season warms or chills the province, whatever month an earlier
    // test left the game in.
    const int keptturn = turn;
    turn = -1;
    land[7].scale[2] = 2;
    // Cold of 2 moves the number up by 16, from 3733 to 3749; cold of 1 is not enough and leaves
    // it alone.
    EXPECT_EQ(getsummonmnr(1, -1, 7, 3733, nullptr), 3733 + 16);
    land[7].scale[2] = 1;
    // The call above may have cached the scale of 2, which would make the province still look
    // frozen.
    for (int8_t &s : land[7].scalecache) s = -99;
    EXPECT_EQ(getsummonmnr(1, -1, 7, 3733, nullptr), 3733);
    // Reached even if a check fails, as EXPECT_EQ does not leave the test.
    turn = keptturn;
}

}  // namespace
