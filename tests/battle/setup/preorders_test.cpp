// Pre-battle orders: the squad orders players give become engine orders,
// and the squad lookups name the unit that stands for a squad.
#include <gtest/gtest.h>

#include "battle/setup/deploy.h"
#include "battle/setup/preorders.h"
#include "tests/battle/bffix.h"
#include "tests/world/fixture_common.h"

using namespace bffix;

namespace {

// Checks how the order set for a squad reaches its units. The commander's record holds the squad
// key and its order, the troops carry the same key, and po goes through one nation's commanders
// and writes the translated order and target into the members. Commander and troops must therefore
// exist before po runs. The translation and the lookups that pick one unit of a squad are also
// tested on their own.
class PreOrders : public ::testing::Test {
protected:
    void SetUp() override { field(20, 10); }

    // A commander of nation 7 in slot 0 on unit 50, with one squad.
    int commander(int squad, int batorder)
    {
        const int cu = mkunit(50, MONSIZE + 2, 7);
        comrec &c = fxcommon::basecom(0, cu);
        // -1 marks a slot without a squad, which leaves slot 0 as the one po can act on.
        for (int j = 0; j < COMSQUADS; j++) c.squad[j] = -1;
        c.squad[0] = squad;
        c.batorder[0] = static_cast<uint8_t>(batorder);
        return cu;
    }
};

// The formation is varied for order 1, where it decides the result: block and checker give 12,
// line, loose and double give 15.
TEST_F(PreOrders, TranslationTable)
{
    struct row {
        int batorder, formation;
        int engine, missile, targeted;
    } rows[] = {
        {0, 0, 0, 0, 0},
        {1, form_block, 12, 0, 1},
        {1, form_line, 15, 0, 1},
        {1, form_loose, 15, 0, 1},
        {1, form_checker, 12, 0, 1},
        {1, form_double, 15, 0, 1},
        {2, form_line, 4, 1, 1},
        {3, form_line, 12, 0, 1},
        {4, 0, 8, 0, 0},
        {5, 0, 0, 0, 0},
        {6, 0, 13, 0, 1},
        {7, 0, 3, 0, 0},
        {8, 0, 0, 0, 0},
        {9, 0, 11, 1, 1},
        {10, 0, 0, 0, 0},
        {11, 0, 19, 0, 1},
        {12, 0, 20, 0, 1},
        {13, 0, 0, 0, 0},
        {14, 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        // Both start at -1, a value found in no row, so an output left unwritten fails the test.
        int missile = -1, targeted = -1;
        EXPECT_EQ(preordertranslate(r.batorder, r.formation, &missile, &targeted), r.engine)
            << r.batorder << "/" << r.formation;
        EXPECT_EQ(missile, r.missile) << r.batorder;
        EXPECT_EQ(targeted, r.targeted) << r.batorder;
    }
}

TEST_F(PreOrders, GuardAndRetreatTakeTheCommander)
{
    for (int bo : {4, 7}) {
        SCOPED_TRACE(bo);
        field(20, 10);
        const int cu = commander(33, bo);
        unit[mkunit(1, MONSIZE + 1, 7)].squad = 33;
        unit[mkunit(2, MONSIZE + 1, 7)].squad = 33;
        unit[2].order = 5;  // routing: keeps its order
        po(7);
        EXPECT_EQ(unit[1].order, bo == 4 ? 8 : 3);
        // The table calls neither order targeted, yet the target is set: it is the commander's own
        // unit, 50.
        EXPECT_EQ(unit[1].ordtarget, cu);
        EXPECT_EQ(unit[1].ordpar, -1);
        EXPECT_EQ(unit[1].ordpar2, -1);
        EXPECT_EQ(unit[2].order, 5);
    }
}

TEST_F(PreOrders, GuardIsIgnoredAtASpecialPlace)
{
    batland = 0;
    const int cu = commander(33, 4);
    unit[cu].lnr = 0;
    const int u = mkunit(1, MONSIZE + 1, 7);
    unit[u].squad = 33;
    unit[u].lnr = 0;
    // An arbitrary number other than 50, which a guard order taken up would have written here.
    unit[u].ordtarget = 17;
    po(7);
    EXPECT_EQ(unit[u].order, 0);
    EXPECT_EQ(unit[u].ordtarget, 17);
}

// Order 7 would turn into 3, so an order still at 0 shows that po passed the squad by.
TEST_F(PreOrders, OnlyTheNationsCommandersOnTheField)
{
    const int cu = commander(33, 7);
    unit[mkunit(1, MONSIZE + 1, 7)].squad = 33;
    po(8);
    EXPECT_EQ(unit[1].order, 0) << "another nation's turn";
    unit[cu].master = 60;  // a commander riding in another's group gives no orders
    po(7);
    EXPECT_EQ(unit[1].order, 0);
}

TEST_F(PreOrders, FireWithoutAnyTargetKeepsTheOrder)
{
    commander(33, 2);
    const int u = mkunit(1, MONSIZE + 1, 7);
    unit[u].squad = 33;
    put(u, 3, 3);
    // Order and target start away from zero, so that keeping them can be told from clearing them.
    unit[u].order = 6;
    unit[u].ordtarget = 9;
    po(7);
    EXPECT_EQ(unit[u].order, 6);
    EXPECT_EQ(unit[u].ordtarget, 9);
}

TEST_F(PreOrders, SquadLookups)
{
    for (int i : {2, 5, 9, 12}) unit[mkunit(i, MONSIZE + 1, 7)].squad = 70;
    unit[mkunit(3, MONSIZE + 1, 7)].squad = 71;
    unit[mkunit(1, MONSIZE + 1, 7)].squad = 70;
    unit[1].master = 3;  // a group member never stands for its squad
    EXPECT_EQ(squadfirst(70), 2);
    EXPECT_EQ(squadfirst4(70), 12) << "0, 4, 8, 12 are searched first";
    EXPECT_EQ(squadfirst(-1), -1);
    EXPECT_EQ(squadrep(70), -1) << "nobody on the field";
    // Unit 9 is placed before 5 to show that the lookup goes by number and not by arrival.
    put(9, 4, 4);
    put(5, 4, 5);
    EXPECT_EQ(squadrep(70), 5) << "1, 5, 9 before 2";
    squadrepmisses = 0;
    for (int mode : {-1, 1}) {
        squadrepmode = mode;
        EXPECT_EQ(squadrep(70), 5) << "mode " << mode;
        EXPECT_EQ(squadrep(71), -1) << "mode " << mode;
        // The mode is a global, so it returns to 0 before the checks that follow.
        squadrepmode = 0;
    }
    EXPECT_EQ(squadrepmisses, 0);
    put(12, 5, 5);
    EXPECT_EQ(squadrep(70), 12) << "0, 4, 8, 12 first";
    // squadnext goes round by number, 2, 5, 9, 12 and back to 2, passing over group member 1. It
    // does not ask for a place on the field, as 2 was never put there.
    EXPECT_EQ(squadnext(2), 5);
    EXPECT_EQ(squadnext(12), 2) << "the last wraps to the first";
    EXPECT_EQ(squadnext(3), -1) << "alone in its squad";
    EXPECT_EQ(squadnext(-4), -1);
    unit[mkunit(4, MONSIZE + 1, 7)].squad = -1;
    EXPECT_EQ(squadnext(4), -1);
    unit[9].hp = 0;
    EXPECT_EQ(squadnext(5), 12) << "the dead are passed over";
}

}  // namespace
