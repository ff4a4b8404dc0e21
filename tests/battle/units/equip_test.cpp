// Starting gear of commanders: the fixed lists of the great beings, items
// by tag, start items, and the random items with their filters.
#include "tests/battle/units/unitfix.h"

#include "units/commander.h"
#include "units/transferunit.h"
#include "world/host/hostquery.h"
#include "world/armies/squad.h"

using namespace unitfix;

namespace {

class Equip : public UnitLife {
protected:
    // The rows the tests name lie below a moved end mark.
    void SetUp() override
    {
        UnitLife::SetUp();
        clearitem(1);
        item[1].constlevel = itemlevel_free;
        setitemend(100);
    }

    void named(int inr, const char *name, int type = it_misc, int level = 1)
    {
        attritem(inr, type, {});
        setitemname(inr, name);
        setitemtype(inr, type, level);
    }
};

// Each entry is one d100 against its chance, in list order, then the
// crowns and trinkets; a name no row carries is only logged.
TEST_F(Equip, FixedListsRollEachEntryInOrder)
{
    named(60, "Flail of Misfortune", it_onehand);
    named(61, "Pendant of Luck");
    named(62, "Crown of Bones", it_helmet);
    mkmon(900, "Fate Weaver");
    for (int seed : {1, 2, 3, 4}) {
        setgamernd(seed);
        int expected[EQUIPLISTLEN];
        int n = 0;
        const int chances[] = {100, 75, 40, 40, 40, 75, 50, 50, 50, 50, 50, 50, 75};
        const int items[] = {60, 61, 0, 0, 0, 62, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 13; i++)
            if (rndn(100) < chances[i] && items[i] > 0)
                expected[n++] = items[i];
        setgamernd(seed);
        ASSERT_EQ(getequiplist(900), n - 1) << seed;
        for (int i = 0; i < n; i++)
            EXPECT_EQ(equiplist[i], expected[i]) << seed;
    }
}

TEST_F(Equip, TagAndStartItems)
{
    named(70, "Tagged Blade", it_onehand);
    setitemattr(70, lk::itemtagged, 33);
    named(71, "First Ring");
    named(72, "Second Ring");
    setmonattr(mon_mage, lk::itemtag, 33);
    addmonattr(mon_mage, lk::startitem, 71);
    addmonattr(mon_mage, lk::startitem, 72);
    EXPECT_EQ(getequiplist(mon_mage), 2);
    EXPECT_EQ(equiplist[0], 70);
    EXPECT_EQ(equiplist[1], 71);
    EXPECT_EQ(equiplist[2], 72);
    EXPECT_EQ(getequiplist(0), -1);
}

// Above a chance of 50 the random items are filtered: nothing that makes
// the bearer a communion slave or feeble-minded, no lone power the type
// cannot use.
TEST_F(Equip, RandomItemsAreFilteredAboveFifty)
{
    named(80, "Slave Torc");
    item[80].flags2 = uint64_t{1} << 58;
    named(81, "Fire Gem");
    setitemattr(81, ukey::boostfire, 1);
    setmonattr(mon_soldier, lk::randitemchance, 400);
    for (int seed = 1; seed < 8; seed++) {
        setgamernd(seed);
        const int last = getequiplist(mon_soldier);
        for (int i = 0; i <= last; i++) {
            EXPECT_NE(equiplist[i], 80) << seed;
            EXPECT_NE(equiplist[i], 81) << seed << " no Fire to boost";
        }
    }
    // At 50 or less nothing is filtered.
    setmonattr(mon_soldier, lk::randitemchance, 50);
    bool torc = false;
    for (int seed = 1; seed < 40 && !torc; seed++) {
        setgamernd(seed);
        const int last = getequiplist(mon_soldier);
        for (int i = 0; i <= last; i++)
            torc |= equiplist[i] == 80;
    }
    EXPECT_TRUE(torc);
}

TEST_F(Equip, EquipNewComWithoutUnit)
{
    EXPECT_EQ(equipnewcom(3, 0), 0);
}

TEST_F(Equip, NewUnitsIntoASquad)
{
    const int last = newunits(mon_knight, 2, 2, 5, 38000);
    ASSERT_GE(last, 0);
    int inside = 0;
    for (int u = 0; u <= highestunit; u++)
        inside += unit[u].squad == 38000;
    EXPECT_EQ(inside, 8) << "two knights with their squires and horses";
    EXPECT_EQ(newunits(-5, 2, 2, 5, -1), -1) << "a code without a type makes nothing";
}

TEST_F(Equip, RecruitsJoinTheCommandersSquad)
{
    const int c = newcom(mon_mage, 2, 5);
    com[c].squad[0] = 38000;
    EXPECT_GE(newunits_comlimit(mon_soldier, 2, 3, 5, 38000), 0);
    EXPECT_EQ(squadsize(38000), 3);
    EXPECT_EQ(newunits_comlimit(mon_soldier, 2, 0, 5, 38000), -1);
}

// A sneaking commander takes only recruits that can hide, and a recruit
// that cannot join him is killed rather than left to give him away.
TEST_F(Equip, SneakingCommanderTakesOnlyStealthyRecruits)
{
    const int c = newcom(mon_mage, 2, 5);
    com[c].squad[0] = 38000;
    com[c].hostorder = 2;  // a hidden move
    ASSERT_EQ(issneaking(com[c].unr), 1);
    const int before = highestunit;
    EXPECT_EQ(newunits_comlimit(mon_soldier, 2, 2, 5, 38000), -1);
    EXPECT_EQ(highestunit, before);
    monster[mon_soldier].flags |= mf_stealthy;
    unit[com[c].unr].lnr = 6;  // away: the recruits cannot join him
    const int u = newunits_comlimit(mon_soldier, 2, 1, 5, 38000);
    ASSERT_GE(u, 0);
    EXPECT_LE(unit[u].hp, 0) << "killed: a slaying blow leaves the hit points at 0 or below";
}

}  // namespace
