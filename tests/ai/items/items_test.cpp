// A computer nation's items: what suits whom, what goes back into the
// laboratory and what comes out of it, and the fighter's kit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/items/items.h"
#include "ai/values/values.h"
#include "magic/items/itemuse.h"
#include "tests/ai/aifx.h"
#include "world/tables/item.h"
#include "world/armies/commagic.h"
#include "world/units/itemslots.h"
#include "world/units/mountgroup.h"

namespace {

using namespace aifx;

// Checks how items move between a nation's laboratory and its commanders: itemuseful judges
// whether an item suits a commander, returnitems puts items back, receiveitems hands out those of
// a kind, and ai_distribute does the handing out for the whole nation. The tests build their own
// item rows with plainitem and place them in slots by hand. An empty laboratory slot holds -1 but
// an empty item slot holds 0, and both are reset between the cases of a table because the calls
// under test really move the items.
constexpr int N = 5;
constexpr int CAP = CAPS[0];
// Rows past the built-in items, free for the tests.
constexpr int I0 = 1900;

// A plain item row of the type, with an optional attribute.
inline int plainitem(int n, int type, const char *name, int key = 0, int value = 0)
{
    // The row number is the item's identity: n 2 gives row 1902, and a second call with the same n
    // clears and rebuilds that row. Items that must be told apart within a test need different n.
    const int inr = I0 + n;
    clearitem(inr);
    setitemname(inr, name);
    setitemtype(inr, type, 1);
    item[inr].mainpath = 3;
    item[inr].mainlevel = 1;
    item[inr].path2 = -1;
    // Key 0 means no attribute, so the item is left with its type alone.
    if (key) setitemattr(inr, K(key), value);
    return inr;
}

class AiItems : public ::testing::Test {
protected:
    // The commander most tests work on; SetUp places him in CAP, where the laboratory stands.
    int cmdr = -1;
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        land[CAP].lab = 1;
        cmdr = firstcommander(N);
        unit[com[cmdr].unr].lnr = CAP;
        for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = -1;
        for (int c = 0; c <= highestcom; c++)
            for (int s = 0; s < ITEMSLOTS; s++) com[c].itemslot[s] = 0;
    }
    int labcount() const
    {
        int n = 0;
        // Counts numbers above 0, so a slot with 0 is taken as empty just like one with -1.
        for (int i = 0; i < LABITEMS; i++) n += kingdom[N].labitem[i] > 0;
        return n;
    }
    bool inlab(int inr) const
    {
        for (int i = 0; i < LABITEMS; i++)
            if (kingdom[N].labitem[i] == inr) return true;
        return false;
    }
};

TEST_F(AiItems, SomeItemsAreUselessToSomeCommanders)
{
    // The Eye and the ring are built alike except for row and name, so the different answers below
    // come from the name: itemuseful asks for paths when it meets the Eye.
    const int eye = plainitem(0, it_misc, "Eye of the Void");
    const int barding = plainitem(1, it_barding, "Test Barding");
    const int ring = plainitem(2, it_misc, "Test Ring");
    for (int p = 0; p < NPATHS; p++) com[cmdr].path[p] = 0;
    ASSERT_FALSE(haspaths(cmdr));
    EXPECT_EQ(itemuseful(cmdr, eye), 0) << "no paths to see with";
    EXPECT_EQ(itemuseful(cmdr, ring), 1);
    // A single level in one path is enough to make the Eye useful.
    com[cmdr].path[4] = 1;
    EXPECT_EQ(itemuseful(cmdr, eye), 1);
    ASSERT_FALSE(isrider(com[cmdr].unr));
    EXPECT_EQ(itemuseful(cmdr, barding), 0) << "he does not ride";
    // Zero, the content of an empty item slot, and negative numbers name no item and are answered
    // with 0.
    EXPECT_EQ(itemuseful(cmdr, 0), 0);
    EXPECT_EQ(itemuseful(cmdr, -3), 0);
}

TEST_F(AiItems, ABoosterOfAPathHeLacksIsUseless)
{
    // Attribute 10 makes the charm a booster of path 0. At level 0 there it is useless to him, at
    // level 1 it becomes useful.
    const int fire = plainitem(3, it_misc, "Test Fire Charm", 10, 1);
    for (int p = 0; p < NPATHS; p++) com[cmdr].path[p] = 0;
    EXPECT_EQ(itemuseful(cmdr, fire), 0);
    com[cmdr].path[0] = 1;
    EXPECT_EQ(itemuseful(cmdr, fire), 1);
    // A ritualist only keeps items that boost his paths.
    const int ring = plainitem(2, it_misc, "Test Ring");
    unit[com[cmdr].unr].flags |= ded_ritualist;
    EXPECT_EQ(itemuseful(cmdr, ring), 0);
    EXPECT_EQ(itemuseful(cmdr, fire), 1);
}

TEST_F(AiItems, ACursedItemIsNeverReturned)
{
    const int eye = plainitem(0, it_misc, "Eye of the Void");
    // Without paths the Eye is useless to him, which gives returnitems a reason to take it off.
    // The curse is then the one difference between the two cases.
    for (int p = 0; p < NPATHS; p++) com[cmdr].path[p] = 0;
    struct row {
        bool cursed;
        bool returned;
    };
    for (const row &r : {row{false, true}, row{true, false}}) {
        for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = -1;
        // The curse is a bit in the item row, not something stored on the commander, so it has to
        // be set or cleared before each case.
        item[eye].affl = r.cursed ? 0x8000 : 0;
        for (int s = 0; s < ITEMSLOTS; s++) com[cmdr].itemslot[s] = 0;
        ASSERT_GE(getitem(cmdr, eye), 0);
        returnitems(N, cmdr);
        EXPECT_EQ(inlab(eye), r.returned) << r.cursed;
        // Checked together with the laboratory, this shows that the item is neither lost nor
        // doubled: it is in one place or the other.
        EXPECT_EQ(hasitem(cmdr, eye) != 0, !r.returned) << r.cursed;
    }
}

TEST_F(AiItems, AFullLaboratoryKeepsAReturnedItemOnItsCommander)
{
    const int eye = plainitem(0, it_misc, "Eye of the Void");
    const int ring = plainitem(2, it_misc, "Test Ring");
    for (int p = 0; p < NPATHS; p++) com[cmdr].path[p] = 0;
    ASSERT_GE(getitem(cmdr, eye), 0);
    // With the ring in every slot there is no room for the Eye. Taking it off anyway would lose
    // it, and writing over a slot would lose a ring, which the last loop would show.
    for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = static_cast<int16_t>(ring);
    returnitems(N, cmdr);
    EXPECT_TRUE(hasitem(cmdr, eye));
    EXPECT_EQ(labcount(), LABITEMS);
    for (int i = 0; i < LABITEMS; i++) EXPECT_EQ(kingdom[N].labitem[i], ring);
}

TEST_F(AiItems, OfTwoShieldsTheSecondIsReturnedAndNotHandedOutAgain)
{
    const int s1 = plainitem(4, it_shield, "Test Shield A");
    const int s2 = plainitem(5, it_shield, "Test Shield B");
    // Worn in slot order, the second shield is the one given back.
    com[cmdr].itemslot[0] = static_cast<int16_t>(s1);
    com[cmdr].itemslot[1] = static_cast<int16_t>(s2);
    returnitems(N, cmdr);
    EXPECT_TRUE(hasitem(cmdr, s1));
    EXPECT_FALSE(hasitem(cmdr, s2));
    EXPECT_TRUE(inlab(s2));
    // Two shields side by side in the laboratory: only the first is offered
    // to a commander with empty hands.
    for (int s = 0; s < ITEMSLOTS; s++) com[cmdr].itemslot[s] = 0;
    for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = -1;
    kingdom[N].labitem[0] = static_cast<int16_t>(s1);
    kingdom[N].labitem[1] = static_cast<int16_t>(s2);
    // Were the second shield handed out as well, the next returnitems would put it back, as the
    // first half of the test shows.
    receiveitems(N, cmdr, rk_any);
    EXPECT_TRUE(hasitem(cmdr, s1));
    EXPECT_FALSE(hasitem(cmdr, s2));
    EXPECT_TRUE(inlab(s2));
}

TEST_F(AiItems, ResearchAndBoostKindsTakeOnlyTheirItems)
{
    // Attribute 121 marks the research item and attribute 10 the booster of path 0, while the cap
    // has neither and is taken by rk_any alone. Being a helmet, it does not compete with the two
    // trinkets for a slot.
    const int book = plainitem(6, it_misc, "Test Lore Book", 121, 3);
    const int fire = plainitem(3, it_misc, "Test Fire Charm", 10, 1);
    const int ring = plainitem(7, it_helmet, "Test Cap");
    for (int p = 0; p < NPATHS; p++) com[cmdr].path[p] = 0;
    com[cmdr].path[0] = 2;
    struct row {
        int kind;
        bool book, fire, ring;
    };
    const row rows[] = {
        {rk_research, true, false, false},
        {rk_boost, false, true, false},
        {rk_any, true, true, true},
    };
    for (const row &r : rows) {
        for (int s = 0; s < ITEMSLOTS; s++) com[cmdr].itemslot[s] = 0;
        for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = -1;
        // The items lie in slots 3, 5 and 9 with empty ones before and between them, so
        // receiveitems must search past a -1 instead of stopping there.
        kingdom[N].labitem[3] = static_cast<int16_t>(book);
        kingdom[N].labitem[5] = static_cast<int16_t>(fire);
        kingdom[N].labitem[9] = static_cast<int16_t>(ring);
        receiveitems(N, cmdr, r.kind);
        EXPECT_EQ(hasitem(cmdr, book) != 0, r.book) << r.kind;
        EXPECT_EQ(hasitem(cmdr, fire) != 0, r.fire) << r.kind;
        EXPECT_EQ(hasitem(cmdr, ring) != 0, r.ring) << r.kind;
        EXPECT_EQ(inlab(book), !r.book) << r.kind;
    }
}

TEST_F(AiItems, EveryFourthMonthTheFighterKitNeedsNoHelmetOrBoots)
{
    // A sword and shield, armour and two trinkets, no helmet, no boots.
    const int kit[] = {plainitem(10, it_onehand, "Test Sword"), plainitem(11, it_shield, "Test Buckler"),
                       plainitem(12, it_armor, "Test Hauberk"), plainitem(13, it_misc, "Test Amulet"),
                       plainitem(14, it_misc, "Test Bracelet")};
    struct row {
        int turn;
        bool kitted;
    };
    // 8 and 12 divide by four and 9 does not, so the same incomplete kit goes out in the first and
    // last case and stays in the laboratory in the middle one.
    for (const row &r : {row{8, true}, row{9, false}, row{12, true}}) {
        for (int c = 0; c <= highestcom; c++)
            for (int s = 0; s < ITEMSLOTS; s++) com[c].itemslot[s] = 0;
        for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = -1;
        for (int i = 0; i < 5; i++) kingdom[N].labitem[i] = static_cast<int16_t>(kit[i]);
        // The god stands away from the laboratory and takes nothing.
        unit[com[kingdom[N].god].unr].lnr = CAP + 1;
        turn = r.turn;
        ai_distribute(N);
        int worn = 0;
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].owner == N) worn += nbritems2(c);
        EXPECT_EQ(worn > 0, r.kitted) << r.turn;
        // Five pieces went in, so fewer than five means something was handed out, and in month 9
        // all five must still be there.
        EXPECT_EQ(labcount() < 5, r.kitted) << r.turn;
    }
}

// A single weapon in the laboratory goes out only to the god or the
// prophet, to a commander already wearing more than one item, as part of a
// fighter's whole kit, or once more than 30 items pile up: a commander with
// a free hand and nothing worn does not take it, so forged items wait there.
TEST_F(AiItems, ALoneSwordWaitsForTheGodOrAnEquippedCommander)
{
    const int sword = plainitem(20, it_onehand, "Test Falchion");
    const int ring = plainitem(21, it_misc, "Test Ring"), charm = plainitem(22, it_misc, "Test Charm");
    const int god = kingdom[N].god;
    // The god and the commander must be two people, or takers 1 and 2 could not be told apart.
    ASSERT_NE(cmdr, god);
    // Rules out that the sword stays behind merely because it does not suit him.
    ASSERT_GT(itemuseful(cmdr, sword), 0) << "the sword suits the commander";
    struct row {
        const char *what;
        bool godthere, worn2;
        int taker;  // 0 none, 1 the god, 2 the commander
    };
    const row rows[] = {
        {"a free hand and nothing worn", false, false, 0},
        {"the god at the laboratory", true, false, 1},
        {"a commander wearing two items", false, true, 2},
    };
    for (const row &r : rows) {
        for (int c = 0; c <= highestcom; c++)
            for (int s2 = 0; s2 < ITEMSLOTS; s2++) com[c].itemslot[s2] = 0;
        for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = -1;
        kingdom[N].labitem[0] = static_cast<int16_t>(sword);
        unit[com[god].unr].lnr = r.godthere ? CAP : CAP + 1;
        if (r.worn2) {
            // Two trinkets are the smallest number that counts as more than one item, and they
            // leave his hands free for the sword.
            ASSERT_GE(getitem(cmdr, ring), 0);
            ASSERT_GE(getitem(cmdr, charm), 0);
        }
        // Month 7 is not a fourth month, so the relaxed rule for the fighter's kit does not apply.
        turn = 7;
        ai_distribute(N);
        // The three checks together pin the sword to one place: the laboratory, the god or the
        // commander.
        EXPECT_EQ(inlab(sword), r.taker == 0) << r.what;
        EXPECT_EQ(comitemcount(god, sword) > 0, r.taker == 1) << r.what;
        EXPECT_EQ(comitemcount(cmdr, sword) > 0, r.taker == 2) << r.what;
    }
}

}  // namespace
