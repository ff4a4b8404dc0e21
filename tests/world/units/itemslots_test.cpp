// Item slots: which slots a body has, what arms and heads change, and what
// a commander wears in them.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/fixture_attr.h"
#include "runtime/rng.h"
#include "world/units/itemslots.h"

using namespace afx;

namespace {

// Checks which item slots a body offers and what a commander has in them. Most tests build a unit,
// often hang a commander on it, write item numbers straight into the commander's slots and then
// query the slot functions. Questions about slots take a unit or a bare type, with -1 for the one
// not given; questions about worn items go through the commander. The world tables are shared
// state, so a test that tries several set-ups must reset or overwrite what the step before left.
class ItemSlots : public AttrFixture {
protected:
    // Collects the slots in ascending order, so expected lists must be ascending too. Any nonzero
    // answer from canuseslot counts, including the 2 given for a riding commander's feet.
    std::vector<int> usable(int unr, int mnr)
    {
        std::vector<int> s;
        for (int i = 0; i < ITEMSLOTS; i++)
            if (canuseslot(unr, mnr, i)) s.push_back(i);
        return s;
    }
};

using slots = std::vector<int>;

TEST_F(ItemSlots, ClassesOfSlots)
{
    // The table starts at slot -1, hence the s + 1 index. Slots 0-7 are class 1, 8-11 class 2,
    // 12-14 class 3, 15 class 4, 16 class 5, 17-22 class 6 and 23 class 7; numbers outside give 0.
    const int expected[] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3,
                            4, 5, 6, 6, 6, 6, 6, 6, 7, 0};
    for (int s = -1; s <= 24; s++) EXPECT_EQ(slotclass(s), expected[s + 1]) << "slot " << s;
}

TEST_F(ItemSlots, BodiesOfCommanders)
{
    const slots humanoid = {0, 1, 8, 12, 15, 16, 17, 18};
    // In a mask, bit n + 1 stands for slot n: 0xe000 sets bits 13 to 15, which are the head slots
    // 12 to 14, and 0x40000 is slot 17. The lost head then takes slot 14.
    struct row {
        const char *name;
        int mnr;
        int64_t mask;      // itemslots attribute, 0 none
        int64_t arms;      // extra arms from a worn item
        int64_t armslost;  // unit effect
        bool losthead;
        slots expected;
    } rows[] = {
        {"humanoid without the attribute", mon_man, 0, 0, 0, false, humanoid},
        {"mounted humanoid: no feet", mon_rider, 0, 0, 0, false, {0, 1, 8, 12, 15, 17, 18}},
        {"a type that takes no items keeps two misc slots", mon_beast, 0, 0, 0, false, {17, 18}},
        {"one lost arm: a hand and the missile slot", mon_man, 0, 0, 1, false,
         {0, 12, 15, 16, 17, 18}},
        {"two extra arms: two hands and a missile slot", mon_man, 0, 2, 0, false,
         {0, 1, 2, 3, 8, 9, 12, 15, 16, 17, 18}},
        {"three heads, one lost: the highest goes", mon_man, 0xe000 | 0x40000, 0, 0, true,
         {12, 13, 17}},
        {"every arm lost", mon_man, 0, 0, 2, false, {12, 15, 16, 17, 18}},
    };
    for (const row &r : rows) {
        // The rows share mon_man, so the set-up runs again for each one. Otherwise the mask of the
        // three-headed row would still hold in the last row, which expects the default body.
        SetUp();
        if (r.mask) setmonattr(r.mnr, ukey::itemslots, r.mask);
        int u = mkunit(1, r.mnr);
        int c = mkcom(0, u);
        if (r.arms) {
            // The extra arms come from an item that is itself worn, in the last misc slot. Two
            // arms more make four: hands 0 to 3, and one missile slot for each pair, 8 and 9.
            mkitem(60, it_misc, {{ukey::arms, r.arms}});
            com[c].itemslot[22] = 60;
        }
        if (r.armslost) seteffect(u, 0, ukey::armslost, r.armslost);
        if (r.losthead) unit[u].affl |= uint64_t{1} << 31;
        EXPECT_EQ(usable(u, -1), r.expected) << r.name;
    }
}

TEST_F(ItemSlots, TypesAskedWithoutAUnit)
{
    EXPECT_EQ(usable(-1, mon_man), (slots{0, 1, 8, 12, 15, 16, 17, 18}));
    EXPECT_EQ(usable(-1, -1), slots{});
    // Class 1 is the two hands; class -1 counts the slots of every class.
    EXPECT_EQ(nbrslots(-1, mon_man, 1), 2);
    EXPECT_EQ(nbrslots(-1, mon_man, -1), 8);
    EXPECT_EQ(canuseslot(-1, mon_man, 23), 0);
    EXPECT_EQ(canuseslot(-1, mon_man, 40), 0);
}

TEST_F(ItemSlots, RidersFeetAndBardings)
{
    int rider = mkunit(1, mon_man);
    int c = mkcom(0, rider);
    int horse = mkunit(2, mon_horse);
    // The mount points to its rider through master, and each of the two carries its own flags2
    // bit, 47 for the rider and 48 for the mount.
    unit[rider].master = -2;
    unit[rider].flags2 |= uint64_t{1} << 47;
    unit[horse].master = rider;
    unit[horse].flags2 |= uint64_t{1} << 48;
    EXPECT_EQ(canuseslot(rider, -1, 16), 2) << "a riding commander's feet";
    EXPECT_EQ(nbrslots(horse, -1, -1), 0) << "a plain unit wears nothing";
    // The barding slot is open although nbrslots has just counted none for the same horse.
    EXPECT_EQ(canuseslot(horse, -1, 23), 1);
    EXPECT_EQ(hasbardingslot(horse), 1);
    setmonattr(mon_horse, ukey(1122), 1);  // this beast takes no barding
    EXPECT_EQ(hasbardingslot(horse), 0);
    unit[horse].carrieditem = 61;
    EXPECT_EQ(hasbardingslot(horse), 1) << "one already carried";
    EXPECT_EQ(canuseslot(horse, -1, 23), 1);
    unit[horse].carrieditem = 0;
    delmonattr(mon_horse, ukey(1122));
    // The item and the attribute are cleared first, so the new master, who has no commander, is
    // the only reason left for the 0.
    unit[horse].master = mkunit(3, mon_man);  // its rider leads nobody
    EXPECT_EQ(hasbardingslot(horse), 0);
    EXPECT_EQ(hasbardingslot(-1), 0);
    (void)c;
}

TEST_F(ItemSlots, WhatACommanderWears)
{
    int c = mkcom(0, mkunit(1, mon_man));
    mkitem(60, it_twohand);
    mkitem(61, it_shield);
    mkitem(62, it_misc);
    mkitem(63, it_helmet);
    com[c].itemslot[0] = 60;
    com[c].itemslot[1] = 61;
    com[c].itemslot[17] = 62;
    com[c].itemslot[18] = 62;
    com[c].itemflag[18] = 9;
    EXPECT_EQ(comitemcount(c, 62), 2);
    EXPECT_EQ(comitemcount(c, 0), 0);
    // Counts items, not the slots they fill: the two-handed weapon is one here but costs two in
    // freeslots.
    EXPECT_EQ(nbritems2(c), 4);
    EXPECT_EQ(countitemtype(c, it_misc), 2);
    EXPECT_EQ(countitemtype(c, -1), 4);
    int flag = -1;
    // The third argument counts from 0 within the class, so 1 is the second misc item, in slot 18,
    // and the flag comes from that same slot.
    EXPECT_EQ(comclassitem(c, 6, 1, &flag), 62);
    EXPECT_EQ(flag, 9);
    EXPECT_EQ(comclassitem(c, 6, 2, &flag), 0);
    EXPECT_EQ(comclassitem(c, 1, 0, nullptr), 60);
    EXPECT_EQ(hasitem(c, 61), 1);
    EXPECT_EQ(hasitem(c, 63), 0);
    // Classes 1..5 give 2 + 1 + 1 + 1 + 1 slots; the two-handed weapon
    // takes two and the misc items count too.
    EXPECT_EQ(freeslots(c), 6 - 2 - 1 - 1 - 1);
    EXPECT_EQ(hasitem(-1, 61), 0);
    EXPECT_EQ(nbritems2(5), 0) << "a free commander";
}

TEST_F(ItemSlots, RandomShieldSlotIsFixedBySeed)
{
    int c = mkcom(0, mkunit(1, mon_man));
    mkitem(61, it_shield);
    // The shield exists but nobody wears it yet, so there is no slot to pick.
    EXPECT_EQ(randitemslot(c), -1);
    com[c].itemslot[1] = 61;
    com[c].itemslot[3] = 61;
    com[c].itemslot[6] = 61;
    setgamernd(7);
    int seq[6];
    for (int &s : seq) s = randitemslot(c);
    setgamernd(7);
    // The same seed must replay the same picks, and each pick is a slot number holding a shield,
    // not an item number.
    for (int s : seq) {
        EXPECT_EQ(randitemslot(c), s);
        EXPECT_TRUE(s == 1 || s == 3 || s == 6);
    }
    EXPECT_EQ(randitemslot(-1), -1);
}

TEST_F(ItemSlots, BreakResistanceAndSpellItems)
{
    struct row {
        int level, expected;
    } rows[] = {{0, 10}, {2, 14}, {4, 18}, {6, 18}};
    // Resistance is 10 plus twice the level, held at 18: level 4 gives 18, and level 6 would give
    // 22 but stays at 18.
    for (const row &r : rows) {
        mkitem(60, it_misc);
        item[60].constlevel = int8_t(r.level);
        EXPECT_EQ(itembreakres(60), r.expected) << "level " << r.level;
    }
    EXPECT_EQ(itembreakres(0), 0);

    int c = mkcom(0, mkunit(1, mon_man));
    clearspell(90);
    setspellname(90, "Flare");
    mkitem(62, it_misc);
    com[c].itemslot[17] = 62;
    EXPECT_EQ(hasmagicitem(c), 0);
    EXPECT_EQ(itemcastsspell(c, 90), 0);
    // The item holds the spell's name rather than its number, so spell 90 is found because it was
    // named with the same text.
    std::snprintf(item[62].spell, sizeof item[62].spell, "Flare");
    EXPECT_EQ(hasmagicitem(c), 1);
    EXPECT_EQ(itemcastsspell(c, 90), 1);
    EXPECT_EQ(itemcastsspell(c, 0), 0) << "the empty spell";
}

TEST_F(ItemSlots, CrownsAndBadType)
{
    int u = mkunit(1, mon_man);
    int c = mkcom(0, u);
    EXPECT_EQ(ocrowns(c), 0);
    setmonattr(mon_man, ukey::itemslots, 0xd2206 | (1 << 24));
    EXPECT_EQ(ocrowns(c), 1);
    EXPECT_EQ(ocrowns(-1), 0);
    unit[u].mnr = -1;
    // A missing commander gives 0, but a commander whose unit has a bad type ends the program.
    // EXPECT_EXIT runs the call in a child process, so the test itself goes on.
    EXPECT_EXIT(ocrowns(c), testing::ExitedWithCode(1), "ocrowns: bad mnr");
}

}  // namespace
