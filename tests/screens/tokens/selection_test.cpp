// The turn screen's selection and army groups on the order rules' small
// world: who may be selected, armies selected together and kept in one
// province, the paging of a crowded province, the commanders that still
// await orders, and the routines that group commanders alike.
#include <gtest/gtest.h>

#include <functional>

#include "screens/tokens/selection.h"
#include "screens/turn/turnroutines.h"
#include "tests/orders/ofx.h"
#include "world/orders/comsel.h"

using namespace ofx;

namespace {

class Selection : public OrderWorld {
protected:
    int keepcols = 0, keeprows = 0;
    void SetUp() override
    {
        OrderWorld::SetUp();
        clearcomsel();
        keepcols = tokencols, keeprows = tokenrows;
        for (int c = 1; c <= 6; c++) mkmage(c, home);
        for (int c = 0; c <= 6; c++) com[c].armynr = 0;
    }
    void TearDown() override
    {
        clearcomsel();
        tokencols = keepcols, tokenrows = keeprows;
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        clearworld(1);
    }
    static int count() { return comsellast() + 1; }
};

TEST_F(Selection, WhoMayBeSelected)
{
    struct selcase {
        const char *what;
        std::function<void()> make;  // done to commander 1
        int added;
    } cases[] = {
        {"a plain commander", [] {}, 1},
        {"mad this month", [] { unit[101].effkey[0] = 310, unit[101].effval[0] = 1; }, 0},
        {"riding in another's mount group", [] { fxcommon::mkgroup(102, {101}); }, 0},
        {"dead", [] { unit[101].hp = 0; }, 0},
        {"without a unit", [] { com[1].unr = -1; }, 0},
    };
    for (const selcase &k : cases) {
        SCOPED_TRACE(k.what);
        mkmage(1, home);
        mkmage(2, home);
        clearcomsel();
        k.make();
        EXPECT_EQ(selectcom(1), -1);
        EXPECT_EQ(count(), k.added);
    }
    // Twice: the second answer is his index and nothing is added.
    mkmage(1, home);
    clearcomsel();
    selectcom(2);
    selectcom(1);
    EXPECT_EQ(selectcom(1), 1);
    EXPECT_EQ(count(), 2);
    deselectcom(2);
    EXPECT_EQ(selindex(1), 0);
    EXPECT_EQ(comsel[1], -1);
    deselectcom(-1);
    deselectcom(5);
    EXPECT_EQ(count(), 1);
}

TEST_F(Selection, AThousandSelectedAndTheNextIsLeftOut)
{
    for (int c = 7; c <= 1001; c++) mkmage(c, field);
    for (int c = 0; c <= 999; c++) selectcom(c);
    ASSERT_EQ(count(), 1000);
    EXPECT_TRUE(comselfull());
    EXPECT_EQ(selectcom(1001), -1);
    EXPECT_EQ(count(), 1000);
    EXPECT_EQ(selindex(1001), -1);
    EXPECT_EQ(selindex(999), 999);
    // Taking one out makes room again.
    deselectcom(0);
    EXPECT_EQ(count(), 999);
    selectcom(1001);
    EXPECT_EQ(selindex(1001), 999);
}

TEST_F(Selection, AnArmyIsSelectedTogetherOnlyWhereItStands)
{
    // Before: no army number, he is selected alone and given one.
    EXPECT_EQ(selectarmygroup(1), -1);
    EXPECT_EQ(count(), 1);
    const int army = com[1].armynr;
    EXPECT_GT(army, 0);
    // After: the same number in his province goes with him; elsewhere and of
    // another nation not.
    com[2].armynr = com[3].armynr = com[4].armynr = static_cast<int16_t>(army);
    unit[104].lnr = field;
    mkmage(5, home, nat_b);
    com[5].armynr = static_cast<int16_t>(army);
    selectcom(6);
    selectarmygroup(1);
    EXPECT_EQ(count(), 3);
    EXPECT_GE(selindex(1), 0);
    EXPECT_GE(selindex(2), 0);
    EXPECT_GE(selindex(3), 0);
    EXPECT_EQ(selindex(6), -1) << "the selection starts afresh";
    EXPECT_EQ(selectarmygroup(-1), -1);
    EXPECT_EQ(count(), 0);
    // The turn screen opening keeps each army where its first commander is.
    fixarmynrs();
    EXPECT_EQ(com[1].armynr, army);
    EXPECT_EQ(com[3].armynr, army);
    EXPECT_EQ(com[4].armynr, 0) << "stood apart from his army";
    EXPECT_EQ(com[5].armynr, army) << "another nation's numbers are its own";
}

TEST_F(Selection, ArmyNumbersAreRepairedByTheLowestCommander)
{
    struct fixcase {
        const char *what;
        int lnr1, lnr2, lnr3;  // provinces of commanders 1..3, one army
        int want1, want2, want3;
    } cases[] = {
        {"all together", home, home, home, 7, 7, 7},
        {"the second apart", home, field, home, 7, 0, 7},
        {"the first apart: the others lose it", field, home, home, 7, 0, 0},
        {"the first nowhere: he loses it, the others keep theirs", -1, home, home, 0, 7, 7},
    };
    for (const fixcase &k : cases) {
        SCOPED_TRACE(k.what);
        const int at[] = {k.lnr1, k.lnr2, k.lnr3};
        for (int c = 1; c <= 3; c++) {
            com[c].armynr = 7;
            unit[100 + c].lnr = static_cast<int16_t>(at[c - 1]);
        }
        fixarmynrs();
        EXPECT_EQ(com[1].armynr, k.want1);
        EXPECT_EQ(com[2].armynr, k.want2);
        EXPECT_EQ(com[3].armynr, k.want3);
    }
    // cleararmynr: the number stays only in the province named.
    for (int c = 1; c <= 3; c++) com[c].armynr = 9, unit[100 + c].lnr = c == 2 ? field : home;
    cleararmynr(nat_a, 9, field);
    EXPECT_EQ(com[1].armynr, 0);
    EXPECT_EQ(com[2].armynr, 9);
}

TEST_F(Selection, AThousandCommandersInOneProvincePageByPage)
{
    for (int c = 7; c < 1000; c++) mkmage(c, far);
    // 0..6 stand at home; 7..999 (993 of them) far away, with one of B
    // among them that is not counted.
    mkmage(500, far, nat_b);
    tokencols = 5, tokenrows = 2;
    struct pagecase {
        int cnr, first, want;
    } cases[] = {
        {7, 0, 1}, {16, 0, 1}, {17, 0, 0}, {17, 10, 1}, {499, 490, 1}, {501, 490, 1},
        {501, 493, 1}, {999, 982, 1}, {999, 981, 0}, {999, 0, 0}, {0, 0, 1}, {6, 0, 1},
    };
    for (const pagecase &k : cases)
        EXPECT_EQ(comonpage(k.cnr, k.first), k.want) << "commander " << k.cnr << " from " << k.first;
    // The lowest page start that shows the last commander.
    int first = 0;
    while (comonpage(999, first) == 0) first++;
    EXPECT_EQ(first, 982);
    unit[100].lnr = 0;
    EXPECT_EQ(comonpage(0, 0), -1);
    com[1].unr = -1;
    EXPECT_EQ(comonpage(1, 0), -1);
}

TEST_F(Selection, WhoAwaitsOrders)
{
    struct idlecase {
        const char *what;
        int lnr, order, arg1;
        int want;
    } cases[] = {
        {"defending at home", home, 0, -1, 1},
        {"defending in a rival's province", rival, 0, -1, 0},
        {"hiding without a destination", rival, 2, 0, 1},
        {"sneaking toward a destination", rival, 2, 4, 0},
        {"moving", home, 1, 4, 0},
        {"researching", home, 4, 0, 0},
    };
    for (const idlecase &k : cases) {
        SCOPED_TRACE(k.what);
        unit[101].lnr = static_cast<int16_t>(k.lnr);
        com[1].hostorder = static_cast<uint8_t>(k.order);
        com[1].orderarg[0] = k.arg1;
        EXPECT_EQ(comidle(1), k.want);
    }
    unit[101].lnr = rival;
    com[1].hostorder = 0;
    landmap[rival].terrain |= tmask(tb_vast);
    EXPECT_EQ(comidle(1), 1) << "defending in a Vast province";
    unit[101].hp = 0;
    EXPECT_EQ(comidle(1), 0);
    EXPECT_EQ(comidle(-1), 0);
}

TEST_F(Selection, GroupingAlikeAndTheSelectionsArmy)
{
    EXPECT_EQ(selarmynr(), 0) << "nothing selected";
    // A commander standing alone: a new army of one.
    mkmage(7, far);
    groupcomarmy(7, 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(comsel[0], 7);
    EXPECT_GT(com[7].armynr, 0);
    EXPECT_EQ(selarmynr(), com[7].armynr);
    // Alike by monster type or by magic paths.
    mkmage(2, home, nat_a, {2});
    mkmage(3, home, nat_a, {2});
    unit[104].mnr = mon_soldier;
    groupcomarmy(2, 2);
    EXPECT_EQ(count(), 2) << "the two with Fire 2";
    EXPECT_EQ(com[2].armynr, com[3].armynr);
    groupcomarmy(4, 1);
    EXPECT_EQ(count(), 1) << "the only one of his kind";
    groupcomarmy(1, 1);
    EXPECT_EQ(count(), 6) << "every mage at home";
}

TEST_F(Selection, StepsThroughTheNationsCommandersWithWrapping)
{
    mkmage(4, home, nat_b);
    unit[103].lnr = field;
    EXPECT_EQ(nextcom(nat_a, -1, 2), 3);
    EXPECT_EQ(nextcom(nat_a, home, 2), 5) << "3 stands elsewhere, 4 is another nation's";
    EXPECT_EQ(nextcom(nat_a, home, 6), 0) << "around the end";
    EXPECT_EQ(prevcom(nat_a, home, 0), 6);
    EXPECT_EQ(prevcom(nat_a, field, 3), 3) << "no one else: himself";
}

}  // namespace
