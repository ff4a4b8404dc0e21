// The developer's dumps of the tables and the history, run over small
// tables built here and compared with golden texts under
// tests/fixtures/dumps/ (VRN_REGOLD set writes them instead).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/log.h"
#include "world/debug/devdumps.h"
#include "world/debug/tabledumps.h"
#include "world/game/endstats.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

namespace tabledumpstest {

void expectdump(const char *name, const std::string &got)
{
    const std::string p = std::string(VRN_SOURCE_DIR) + "/tests/fixtures/dumps/" + name;
    if (std::getenv("VRN_REGOLD")) {
        std::ofstream(p, std::ios::binary) << got;
        return;
    }
    std::ifstream f(p, std::ios::binary);
    ASSERT_TRUE(f.good()) << "no golden dump " << p;
    std::stringstream want;
    want << f.rdbuf();
    EXPECT_EQ(got, want.str()) << "the dump differs from " << p;
}

void monrow(int m, const char *name, int gcost)
{
    clearmon(m);
    setmonname(m, name);
    monster[m].gcost = static_cast<int16_t>(gcost);
}

void weaprow(int w, const char *name, int dmg, int att, int len, uint64_t flags)
{
    clearweapon(w);
    setweapname(w, name);
    weapon[w].dmg = dmg, weapon[w].att = static_cast<int16_t>(att), weapon[w].len = static_cast<int16_t>(len);
    weapon[w].flags |= flags;
}

void itemrow(int i, const char *name, int type, int wnr)
{
    clearitem(i);
    setitemname(i, name);
    setitemtype(i, type, 1);
    item[i].weapon = static_cast<int16_t>(wnr);
}

// Creatures, weapons and items around each dump's limits: resistances of
// 20 and 21, gold costs of 1, 4999 and 5000, a priced pretender form, item
// types 4 and 5, a marked row, and a row a mod added past the shipped end.
struct DumpTables : testing::Test {
    int keptlevel = debuglevel;
    void SetUp() override
    {
        empty();
        debuglevel = 1;
        monrow(1, "Ember Drake", 80);
        setmonattr(1, ukey::fireres, 25);
        monrow(2, "Frost Wight", 0);
        setmonattr(2, ukey::coldres, -25);
        monrow(3, "Marsh Toad", 5000);
        setmonattr(3, ukey::poisonres, 20);
        monrow(4, "Stone Idol", 120);
        setmonattr(4, ukey::pathcost, 40);
        monrow(5, "Hill Archer", 1);
        setmonattr(5, ukey::shockres, 21);
        setmonend(6);
        monrow(firstnewmonster, "Reef Serpent", 4999);
        setmonattr(firstnewmonster, ukey::fireres, -21);

        weaprow(1, "Flaming Sword", 7, 1, 1, wf_fire | wf_armorpiercing);
        weapon[1].secondary = 2;
        weaprow(2, "Long Spear", 5, 0, 3, wf_twohanded);
        setweapend(3);

        itemrow(1, "Flame Blade", it_onehand, 1);
        setitemattr(1, ukey::fireres, 30);
        itemrow(2, "Ash Spear", it_twohand, 2);
        itemrow(3, "Marked Axe", it_onehand, 1);
        item[3].ispare = 1;
        itemrow(4, "Spiked Cap", it_helmet, 1);
        itemrow(5, "Buckler", it_shield, 0);
        itemrow(6, "Storm Shield", it_shield, 2);
        item[6].armor = 3;
        setitemattr(6, ukey::shockres, 20);
        setitemattr(6, static_cast<ukey>(1400), 5);
        setitemend(7);
    }
    void TearDown() override
    {
        empty();
        debuglevel = keptlevel;
    }
    static void empty()
    {
        resetmonsters();
        resetitems();
        resetweapons();
    }
};

TEST_F(DumpTables, ItemScores)
{
    testing::internal::CaptureStdout();
    itemscores();
    expectdump("itemscores.txt", testing::internal::GetCapturedStdout());
}

TEST_F(DumpTables, ItemScoreParts)
{
    // 7 x 2 + 1 x 3 + 1 x 2, a chained hit 10, fire 5, armour piercing 10.
    EXPECT_EQ(weaponscore(1), 44);
    // 5 x 2 + 3 x 2, two-handed -10.
    EXPECT_EQ(weaponscore(2), 6);
    EXPECT_EQ(weaponscore(0), 0);
    EXPECT_EQ(itemattrscore(6), 15) << "armour 10, shock resistance 5, the forge cost raise nothing";
}

TEST_F(DumpTables, Resistances)
{
    testing::internal::CaptureStdout();
    resdump();
    expectdump("resdump.txt", testing::internal::GetCapturedStdout());
}

TEST_F(DumpTables, FixedCosts)
{
    testing::internal::CaptureStdout();
    fixedcosts();
    expectdump("fixedcosts.txt", testing::internal::GetCapturedStdout());
}

// Two recorded turns: a province held in both, one taken in the second,
// the highest province the history keeps, and a third turn's row that the
// turn count does not reach.
TEST(TurnDump, RecordedTurnsOnly)
{
    const int keptlevel = debuglevel;
    const landrec kept[3] = {land[3], land[7], land[STATLANDS - 1]};
    const auto keptstats = std::make_unique<endstatsrec>(endstats);
    clearendstats();
    std::snprintf(land[3].name, sizeof land[3].name, "Greywater");
    std::snprintf(land[7].name, sizeof land[7].name, "Thornmoor");
    std::snprintf(land[STATLANDS - 1].name, sizeof land[0].name, "Far Cape");
    endstats.turns = 1;
    endstats.landval[0][0][3] = 12;
    endstats.landval[0][1][3] = 12;
    endstats.landval[0][1][7] = 40;
    endstats.landval[0][1][STATLANDS - 1] = -1;
    endstats.landval[1][1][5] = 9;  // another history value: not dumped
    endstats.landval[0][2][3] = 99;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    turndump();
    const std::string got = testing::internal::GetCapturedStdout();
    clearendstats();
    testing::internal::CaptureStdout();
    turndump();
    const std::string none = testing::internal::GetCapturedStdout();
    endstats = *keptstats;
    debuglevel = keptlevel;
    land[3] = kept[0], land[7] = kept[1], land[STATLANDS - 1] = kept[2];
    expectdump("turndump.txt", got);
    EXPECT_EQ(none, "") << "no recorded turn, nothing";
}

// Walls of fire over the arena go, up to ten of them; other enchantments
// and walls elsewhere stay.
TEST(ArenaEnch, ClearsTheArenasWallsOfFire)
{
    const auto keptench = ench;
    const int kepthigh = highestench;
    for (enchrec &e : ench) e = enchrec{};
    auto put = [](int slot, int nr, int target) {
        ench[slot] = enchrec{};
        ench[slot].enchnr = static_cast<int16_t>(nr), ench[slot].target = static_cast<int16_t>(target);
        ench[slot].caster = -1, ench[slot].castnation = -1;
    };
    for (int s = 0; s < 12; s++) put(s, 73, 20);
    put(12, 73, 21);
    put(13, 40, 20);
    highestench = 13;
    arenaench(20, 5);
    int left = 0;
    for (int s = 0; s < 12; s++) left += ench[s].enchnr == 73;
    EXPECT_EQ(left, 2) << "ten at most";
    EXPECT_EQ(ench[12].enchnr, 73) << "a wall over another province";
    EXPECT_EQ(ench[13].enchnr, 40);
    arenaench(20, 5);
    left = 0;
    for (int s = 0; s < 12; s++) left += ench[s].enchnr == 73;
    EXPECT_EQ(left, 0);
    ench = keptench;
    highestench = kepthigh;
}

}  // namespace tabledumpstest
