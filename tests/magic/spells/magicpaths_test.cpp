// Spell range of battle spells, gems a commander carries, mirror images,
// the monster path table and its cache, and a god's favoured path.
#include <gtest/gtest.h>

#include "magic/spells/magicpaths.h"
#include "world/units/monpath.h"
#include "runtime/exit.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/armies/commagic.h"
#include "world/tables/reset.h"

namespace {

using namespace spellfx;

// Checks the lookups behind spells and gems: how far a battle spell reaches, how many gems a
// commander can take, how many mirror images a unit gets, and which paths a monster type or a god
// holds. The functions tested read global tables, so SetUp clears those and builds one Fire 3 mage
// and one bolt, and the tests then change single fields in place. Steps inside a test follow on
// from each other: a changed field keeps its value until the test sets it again.
constexpr int nat = 6;
constexpr int mon_mage = 50, mon_glam = 51;
constexpr int s_bolt = 100;

class MagicPaths : public testing::Test {
protected:
    // Clearing comes before building, or it would wipe the new rows. Commander 0 leads unit 1, and
    // the unit's owner decides which nation's gem count is touched.
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        fxcommon::clearfixturerows(10, 10);
        emptytable();
        fxcommon::basemon(mon_mage, "Fixture mage", monstats{}, 0);
        fxcommon::basemon(mon_glam, "Glamour born", monstats{}, mf_glamour);
        fxcommon::baseunit(1, mon_mage, 10, 3, nat);
        fxcommon::basecom(0, 1).path[0] = 3;
        mkspell(s_bolt, {"Fixture Bolt", 2, 1, 0, 1, 2});
    }
    void range(int r) { spell[s_bolt].range = int16_t(r); }
};

TEST_F(MagicPaths, BattleSpellRange)
{
    // Level -1 stands for the caster's own level, here 3. A range of 1000 or more loses 1000 and
    // gains the level until it is below 1000: 1005 gives 5 + 3 = 8, and 2005 takes two rounds, 5 +
    // 3 + 3 = 11. With 1999 the first round gives 999 + 3 = 1002, so a second one follows and
    // gives 2 + 3 = 5.
    struct row {
        const char *why;
        int range, level, expected;
    } rows[] = {
        {"none", 0, -1, 0},
        {"fixed long range", 250, -1, 250},
        {"plain", 20, -1, 20},
        {"grows with the caster's level", 1005, -1, 8},
        {"twice the level", 2005, -1, 11},
        {"a level given", 1005, 1, 6},
        {"climbs past 999 again", 1999, 3, 5},
    };
    for (const row &r : rows) {
        range(r.range);
        EXPECT_EQ(spellrange(0, s_bolt, r.level), r.expected) << r.why;
    }
    // Range bonuses: allrange 1 and firerange 1 on the mage's type.
    setmonattr(mon_mage, static_cast<ukey>(25), 1);
    setmonattr(mon_mage, static_cast<ukey>(40), 1);
    range(20);
    // 20 * 125 / 100 = 25; 25 * 125 / 100 = 31; 31 * 150 / 100 = 46.
    EXPECT_EQ(spellrange(0, s_bolt, -1), 46);
    range(500);
    EXPECT_EQ(spellrange(0, s_bolt, -1), 500) << "fixed ranges take no bonus";
}

TEST_F(MagicPaths, CarriedGemsStopAtForty)
{
    comrec &c = com[0];
    c.gems[3] = 38;
    // Only 2 of the 5 gems fit, since 38 + 2 = 40, yet the answer is 1 because some were taken.
    // The last argument, 1, books the gems as income, and only the 2 that fitted are booked.
    EXPECT_EQ(addcomgems(0, 9, 5, 1), 1);
    EXPECT_EQ(c.gems[9], 2) << "holy gems are capped by the others too";
    EXPECT_EQ(monthgems[nat][9], 2);
    c.gems[9] = 0;
    EXPECT_EQ(addcomgems(0, 0, 2, 0), 1);
    EXPECT_EQ(c.gems[0], 2);
    EXPECT_EQ(addcomgems(0, 0, 1, 0), 0) << "forty already";
    EXPECT_EQ(monthgems[nat][0], 0) << "not counted as income";
    EXPECT_EQ(addcomgems(0, 10, 1, 0), 0);
    EXPECT_EQ(addcomgems(0, 1, 0, 0), 0);
    EXPECT_EQ(addcomgems(-1, 1, 1, 0), 0);
    // Room is made first, so that the 0 below comes from the missing owner and not from the limit.
    c.gems[0] = c.gems[3] = 0;
    unit[1].owner = -1;
    EXPECT_EQ(addcomgems(0, 1, 1, 0), 0) << "no nation";
}

TEST_F(MagicPaths, MirrorImages)
{
    EXPECT_EQ(glamourpower2(1), 0);
    // Glamour counts twice, 2 * 2 = 4, and a type with the glamour flag adds 2, with or without a
    // commander.
    com[0].path[7] = 2;
    EXPECT_EQ(glamourpower2(1), 4);
    unit[1].mnr = mon_glam;
    EXPECT_EQ(glamourpower2(1), 6);
    fxcommon::baseunit(2, mon_glam, 10, 3, nat);
    EXPECT_EQ(glamourpower2(2), 2) << "no commander";
}

TEST_F(MagicPaths, MonsterPathTable)
{
    resetmonpaths();
    addmonpath(10, 0, 2);               // first row of the table
    addmonpath(10, 9, 1);
    addmonpath(10, 51, 1);
    addmonpath(10, 128 + 16 + 32, 100);
    addmonpath(11, 4, 3);
    addmonpath(12, 8, 5);               // last row of the table
    struct row {
        int mnr, code, expected;
    } rows[] = {
        {10, 0, 2}, {10, 9, 1}, {10, 51, 1}, {10, 3, 0}, {10, 53, 4}, {10, 55, 5}, {10, 57, 100},
        {11, 4, 3}, {11, 0, 0}, {12, 8, 5}, {12, 53, 5}, {13, 0, 0}, {-1, 0, 0},
    };
    for (const row &r : rows) EXPECT_EQ(monpath(r.mnr, r.code), r.expected) << r.mnr << "/" << r.code;
    // Asked twice in a row, the answer stays; a type without rows stays 0.
    EXPECT_EQ(monpath(12, 8), 5);
    EXPECT_EQ(monpath(13, 0), 0);
    // Asked before type 13 has a row, so a cache that held on to this 0 would fail after the
    // append.
    EXPECT_EQ(monpath(13, 0), 0);
    // The cache follows the list when rows are appended.
    addmonpath(13, 2, 2);
    EXPECT_EQ(monpath(13, 2), 2);
    EXPECT_EQ(grantmonpaths(0, 10), 1) << "Fire 3 stays, Holy is raised";
    EXPECT_EQ(com[0].path[9], 1);
    EXPECT_EQ(com[0].path[0], 3);
    EXPECT_EQ(grantmonpaths(0, 0), 0);
    EXPECT_EQ(grantmonpaths(-1, 10), 0);
    resetmonpaths();
}

TEST_F(MagicPaths, FavouredPathOfTheGod)
{
    kingdom[nat].nationnr = nat;
    // Three 3s name no path while a single 4 does, and of two equal 5s the lower path number wins.
    struct row {
        std::initializer_list<int> levels;
        int expected;
    } rows[] = {{{3, 3, 3}, -1}, {{0, 4}, 1}, {{5, 0, 0, 5}, 0}, {{0, 0, 0, 0, 0, 0, 0, 0, 9}, 8}};
    for (const row &r : rows) {
        // Rows list fewer than ten levels, so those of the row before must go first.
        for (int p = 0; p < 10; p++) kingdom[nat].pathbyte[p] = 0;
        int p = 0;
        for (int l : r.levels) kingdom[nat].pathbyte[p++] = uint8_t(l);
        EXPECT_EQ(godpath(nat), r.expected);
    }
    kingdom[nat].pathbyte[9] = 9;
    EXPECT_EQ(godpath(nat), 8) << "holy is not a god's path";
    kingdom[7].nationnr = nat;
    EXPECT_EQ(godpath(7), 8) << "a disciple follows its leader";
    EXPECT_EQ(godpath(135), -1);
    EXPECT_EQ(godpath(3), -1);
}

}  // namespace
