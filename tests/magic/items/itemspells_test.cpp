// What items give their bearer: spells and rituals, path boosts, and the
// counts of item copies the forging and yearning rules read.
#include <gtest/gtest.h>

#include <cstdio>

#include "world/tables/item.h"
#include "magic/items/ench.h"
#include "magic/items/itemspells.h"
#include "runtime/exit.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/tables/reset.h"

namespace {

using namespace spellfx;

// Items are put straight into slots, a lab or an attribute list, and the item queries are then
// called directly, with no turn being run. SetUp clears the world and builds commander 0 on unit 1
// of nation 6, three spells, and five items, four of which carry a spell name as text. Each test
// adds the units, enchantments or research it needs on top, so expected values depend on slot
// order, on the commander's paths and on who owns which unit.
constexpr int nat = 6, rival = 8;
constexpr int mon_mage = 50;
constexpr int s_bolt = 100, s_rite = 101, s_flare = 102;
constexpr int i_wand = 30, i_firewand = 31, i_staff = 32, i_ring = 33, i_nothing = 34;

class ItemSpells : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        fxcommon::clearfixturerows(10, 10);
        emptytable();
        fxcommon::basemon(mon_mage, "Fixture mage", monstats{}, 0);
        fxcommon::baseunit(1, mon_mage, 10, 3, nat);
        fxcommon::basecom(0, 1);
        mkspell(s_bolt, {"Bolt", 2, 1, 0, 1, 2});
        mkspell(s_rite, {"Rite", 0, 1, 4, 1, 10020});
        mkspell(s_flare, {"Flare", 2, 1, 0, 1, 2});
        mkitem(i_wand, "Bolt");
        mkitem(i_firewand, "Flare");
        additemattr(i_firewand, static_cast<ukey>(714), 0);  // fire mages only
        mkitem(i_staff, "Rite");
        mkitem(i_ring, "");
        mkitem(i_nothing, "No Such Spell");
    }
    static void mkitem(int inr, const char *spellname)
    {
        clearitem(inr);
        setitemname(inr, "Fixture item");
        std::snprintf(item[inr].spell, sizeof item[inr].spell, "%s", spellname);
    }
};

TEST_F(ItemSpells, SpellsAndRitualsFromItems)
{
    int16_t *slot = com[0].itemslot;
    // The slots mix usable items with duds: the ring has an empty spell name and item 34 names a
    // spell that does not exist. Neither may use up an index, so with no fire level the wand in
    // slot 5 is spell 0.
    slot[0] = i_ring;
    slot[1] = i_firewand;
    slot[2] = i_staff;
    slot[4] = i_nothing;
    slot[5] = i_wand;
    EXPECT_EQ(gispl(0, 0), s_bolt) << "the fire wand needs a fire mage";
    EXPECT_EQ(gispl(0, 1), 0);
    com[0].path[0] = 1;
    // One level of path 0 lets the fire wand in slot 1 count, which pushes Bolt from index 0 to
    // index 1: the order follows the slots.
    EXPECT_EQ(gispl(0, 0), s_flare);
    EXPECT_EQ(gispl(0, 1), s_bolt);
    // Rituals are numbered apart from battle spells, so the staff is ritual 0 although other spell
    // items share the slots.
    EXPECT_EQ(itemritual(0, 0), s_rite);
    EXPECT_EQ(itemritual(0, 1), 0);
    EXPECT_EQ(gispl(-1, 0), 0);
    EXPECT_EQ(gispl(0, -1), 0);
    EXPECT_EXIT(gispl(MAXCOMS, 0), testing::ExitedWithCode(1), "gispl: bad cnr");
}

TEST_F(ItemSpells, PathBoosts)
{
    additemattr(i_ring, ukey::boostfire, 1);
    additemattr(i_ring, ukey::boostastral, 2);
    additemattr(i_ring, ukey::boostelements, 1);
    additemattr(i_ring, ukey::boostsorcery, 3);
    additemattr(i_ring, ukey::boostall, 1);
    // Each path sums its own boost, its group's and the one for all: path 0 gets 1 + 1 + 1 = 3,
    // path 4 gets 2 + 3 + 1 = 6, and paths 8 and 9 only the last. Path -1 adds up the whole list,
    // 1 + 2 + 1 + 3 + 1 = 8.
    struct row {
        int path, expected;
    } rows[] = {{0, 3}, {1, 2}, {4, 6}, {7, 4}, {8, 1}, {9, 1}, {-1, 8}};
    for (const row &r : rows) EXPECT_EQ(itempathboost(i_ring, r.path), r.expected) << r.path;
    EXPECT_EQ(itempathboost(0, -1), 0);
}

TEST_F(ItemSpells, CopiesWornAndInTheLab)
{
    com[0].itemslot[0] = i_ring;
    com[0].itemslot[3] = i_ring;
    fxcommon::baseunit(2, mon_mage, 10, 3, rival);
    fxcommon::basecom(1, 2).itemslot[0] = i_ring;
    fxcommon::baseunit(3, mon_mage, 10, -7, nat);  // a god waiting off the map
    fxcommon::basecom(2, 3).itemslot[0] = i_ring;
    fxcommon::baseunit(4, mon_mage, 0, 3, nat);  // and a dead one
    fxcommon::basecom(3, 4).itemslot[0] = i_ring;
    kingdom[nat].labitem[4] = i_ring;
    int lab = -1;
    // The 3 is two worn rings plus the one in the lab, whose share also comes back through the
    // pointer. The rings off the map and on the dead unit are left out.
    EXPECT_EQ(countitemcopies2(nat, i_ring, &lab), 3);
    EXPECT_EQ(lab, 1);
    // Nation -1 covers both nations' bearers, 2 + 1, and the lab pointer may be null.
    EXPECT_EQ(countitemcopies2(-1, i_ring, nullptr), 3) << "no lab for any nation";
    EXPECT_EQ(countitemcopies2(rival, i_ring, &lab), 1);
    EXPECT_EQ(lab, 0);
}

TEST_F(ItemSpells, YearningSources)
{
    for (int n : {nat, rival}) kingdom[n].controller = 1;
    EXPECT_EQ(yearningsources(), 0);
    spellstuff[nat].reslevel[3] = 9;
    spellstuff[rival].reslevel[3] = 9;
    EXPECT_EQ(yearningsources(), 1) << "construction mastery counts once";
    newench(20, -1, -2, 1000);
    EXPECT_EQ(yearningsources(), 2);
    // The attribute's value is added, not just its presence: 1 for mastery, 1 for the enchantment
    // and 2 here make 4.
    setnationattrs(rival, {{657, 2}});
    EXPECT_EQ(yearningsources(), 4);
    kingdom[rival].controller = 0;
    EXPECT_EQ(yearningsources(), 2) << "only nations in the game";
    setnationattrs(rival, {});
}

}  // namespace
