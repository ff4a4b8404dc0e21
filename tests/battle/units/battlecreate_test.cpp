// Units and commanders made for the battle being fought, making room in a
// square for a mover, and the squads a battle forms before it starts.
#include <gtest/gtest.h>

#include "world/battle/bfquery.h"
#include "battle/orders/sqlevels.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "world/battle/sqflags.h"
#include "tests/battle/units/unitfix.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"

using namespace unitfix;

namespace {

constexpr int BATLAND = 6;
// Type number under which blood slaves are made and counted; SetUp gives it a record.
constexpr int SLAVE = 326;

// Fixture for a battle in BATLAND on a field of 20 by 10, with the sides lining up at x 4 and x
// 16. The tests create units there and read back their position, squad and battle state.
class BattleCreate : public UnitLife {
protected:
    void SetUp() override
    {
        UnitLife::SetUp();
        emptybattle(BATLAND, 20, 10);
        leftdepx = 4;
        rightdepx = 16;
        // The last two numbers are hit points and size. Size decides how many units share a
        // square, which the tests on making room depend on.
        mkmon(SLAVE, "Blood Slave", 5, 1);
        mkmon(60, "Bush", 10, 1);
    }
    // Marks that no battle is going on, so the next test does not inherit this one.
    void TearDown() override { batland = -1; }

    // The units of a square in slot order, -1 ended.
    std::vector<int> square(int x, int y)
    {
        std::vector<int> v;
        for (int i = 0; i < BFSQUNITS && battlefield.unit[x][y][i] != -1; i++) v.push_back(battlefield.unit[x][y][i]);
        return v;
    }
};

TEST_F(BattleCreate, TempUnitStandsWhereAsked)
{
    // Squad -1 asks for a new squad, whose number the second call below passes on to join it.
    const int u = newtempunit(mon_soldier, 3, 4, 7, -1, 3);
    ASSERT_GE(u, 0);
    EXPECT_EQ(unit[u].lnr, BATLAND);
    EXPECT_EQ(unit[u].batx, 3);
    EXPECT_EQ(unit[u].baty, 4);
    EXPECT_EQ(unit[u].batstate, 3);
    EXPECT_EQ(unit[u].homelnr, BATLAND) << "a province defender belongs here";
    EXPECT_NE(unit[u].squad, -1);
    EXPECT_EQ(square(3, 4), std::vector<int>{u});
    const int v = newtempunit(mon_soldier, -2, 0, 7, unit[u].squad, 1);
    ASSERT_GE(v, 0);
    EXPECT_EQ(unit[v].batx, -1) << "x -2 leaves it off the field";
    EXPECT_EQ(unit[v].squad, unit[u].squad);
}

TEST_F(BattleCreate, TempUnitWithNoRoomIsRemovedAndNotReturned)
{
    // With every square blocked there is nowhere to stand, neither where asked nor nearby.
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 10; y++) orsqflags(x, y, SQF_BLOCKED);
    const int before = highestunit;
    const int u = newtempunit(mon_knight, 3, 4, 7, -1, 1);
    EXPECT_EQ(u, -1);
    // A knight comes as a group of several units. All slots handed out since the call are checked,
    // so a mount or squire left alive would show up.
    for (int i = before + 1; i <= highestunit; i++) EXPECT_LE(unit[i].hp, 0) << "the whole group went";
}

TEST_F(BattleCreate, SquadUnitsShareOneSquad)
{
    // The last unit made is returned, and its squad number leads to the others.
    const int last = newsquadunits(mon_soldier, 7, 3, BATLAND, -1, 10, 5);
    ASSERT_GE(last, 0);
    const int s = unit[last].squad;
    int n = 0;
    for (int i = 0; i <= highestunit; i++)
        if (unit[i].hp > 0 && unit[i].squad == s) {
            n++;
            EXPECT_EQ(unit[i].batstate, 1);
            EXPECT_GE(unit[i].batx, 0);
        }
    EXPECT_EQ(n, 3);
    // Joins the existing squad s. The 40 becomes experience, and the position of -2 keeps the
    // units off the field, where batx reads -1.
    const int off = newsquadunits2(mon_soldier, 7, 2, BATLAND, s, 40, 3, -2, -2);
    EXPECT_EQ(unit[off].xp, 40);
    EXPECT_EQ(unit[off].batx, -1);
}

TEST_F(BattleCreate, UnitsForACommanderFillHisFreeSquadSlot)
{
    const int c = newcom(mon_mage, 7, BATLAND);
    ASSERT_GE(c, 0);
    // A count of zero or a missing commander gives -1, so -1 must not be taken for a squad number.
    EXPECT_EQ(ntu2c(c, mon_soldier, 0, 1), -1);
    EXPECT_EQ(ntu2c(-1, mon_soldier, 2, 1), -1);
    const int s = ntu2c(c, mon_soldier, 2, 1);
    ASSERT_NE(s, -1);
    EXPECT_EQ(com[c].squad[0], s);
    int n = 0;
    for (int i = 0; i <= highestunit; i++)
        if (unit[i].hp > 0 && unit[i].squad == s) {
            n++;
            EXPECT_EQ(unit[i].hp, getmaxhp(i));
            EXPECT_EQ(unit[i].batx, -1);
        }
    EXPECT_EQ(n, 2);
    // Slot 0 already holds s, and invented numbers fill the rest, leaving no free slot for a new
    // squad.
    for (int k = 1; k < COMSQUADS; k++) com[c].squad[k] = 1000 + k;
    const int t = ntu2c(c, mon_soldier, 1, 1);
    EXPECT_EQ(t, s) << "with every slot taken the units join the first squad";
}

TEST_F(BattleCreate, TempCommanderAtTheDefendersLine)
{
    const int named = newcom(mon_mage, 8, BATLAND);
    std::strcpy(com[named].name, "Borrowed Name");
    // Position -1, -1 leaves the choice to the function: x is the defenders' line at 16 and y the
    // middle of the field, 10 / 2 = 5. The name comes from the commander passed in.
    const int c = newtempcom(mon_knight, -1, -1, 8, named, 3);
    ASSERT_GE(c, 0);
    const int u = com[c].unr;
    EXPECT_STREQ(com[c].name, "Borrowed Name");
    EXPECT_EQ(unit[u].batx, 16);
    EXPECT_EQ(unit[u].baty, 5);
    EXPECT_EQ(unit[u].batstate, 3);
    for (int n = 1; n < 5; n++) {
        int m = mountgroupmbr(u, n);
        // Not every place in the group is taken, and the master himself needs no check here.
        if (m < 0 || m == u) continue;
        EXPECT_EQ(unit[m].batstate, 3);
        // Members carry -3 instead of a square of their own, so they are not mistaken for units
        // that stand on the field by themselves.
        EXPECT_EQ(unit[m].batx, -3) << "the group rides on its master's square";
    }
}

TEST_F(BattleCreate, BrokenGroupKeepsItsSquare)
{
    const int u = newtempunit(mon_knight, 6, 6, 7, -1, 1);
    ASSERT_GE(u, 0);
    // As long as the group holds together, only its master is listed in the square.
    EXPECT_EQ(square(6, 6), std::vector<int>{u});
    separated(u, 0);
    std::vector<int> sq = square(6, 6);
    EXPECT_GE(sq.size(), 2u) << "rider and mount now stand apart in the square";
    // After the break each listed unit must have real coordinates that agree with the square,
    // since -3 is only valid for a member of a group.
    for (int m : sq) {
        EXPECT_EQ(unit[m].batx, 6);
        EXPECT_EQ(unit[m].baty, 6);
    }
    bbc();
}

TEST_F(BattleCreate, MakingRoomPushesSmallerUnitsBack)
{
    mkmon(70, "Giant", 30, 6);
    mkmon(71, "Ogre", 20, 4);
    const int a = newtempunit(71, 5, 5, 7, -1, 1);
    battlefield.corpse[5][5][0] = 500;
    EXPECT_EQ(makespaceinsquare(6, 4, 5, 5, 5, -1, 0), 0) << "a four is not small enough to push for a six";
    EXPECT_EQ(unit[a].batx, 5);
    battlefield.corpse[5][5][0] = 0;
    mkmon(72, "Imp", 5, 1);
    const int s1 = newtempunit(72, 5, 5, 7, -1, 1);
    const int s2 = newtempunit(72, 5, 5, 7, unit[s1].squad, 1);
    // 6 + 4 + 1 + 1 is two too many: both imps go back, the ogre stays.
    EXPECT_EQ(makespaceinsquare(6, 4, 5, 5, 5, -1, 0), 2);
    EXPECT_EQ(unit[s1].batx, 4);
    EXPECT_EQ(unit[s2].batx, 4);
    EXPECT_EQ(unit[a].batx, 5);
    const int s3 = newtempunit(72, 5, 5, 7, unit[s1].squad, 1);
    // 5 + 4 + 1 is exactly 10, so a full square is allowed and nobody has to move.
    EXPECT_EQ(makespaceinsquare(5, 4, 5, 5, 5, -1, 0), 0) << "five more fit beside the ogre and an imp";
    EXPECT_EQ(unit[s3].batx, 5);
    // A square off the field gives -1, whether it is the one to clear (x 99) or the one to push
    // back to (x -1). That differs from 0, where nobody moved.
    EXPECT_EQ(makespaceinsquare(6, 4, 5, 99, 5, -1, 0), -1);
    EXPECT_EQ(makespaceinsquare(9, -1, 5, 5, 5, -1, 0), -1);
}

TEST_F(BattleCreate, MakingRoomBreaksFurniture)
{
    // The bush belongs to OBJECTNATION, which makes it furniture and not a soldier of either side.
    const int b = newunitd(60, OBJECTNATION, BATLAND);
    ASSERT_EQ(deploy(b, 2, 2, 0), 1);
    for (int i = 0; i < 4; i++) deploy(newunitd(mon_soldier, 7, BATLAND), 2, 2, 0);
    // The object is destroyed and not pushed back: its hit points end at 0 or below, and it counts
    // as the one unit cleared away.
    EXPECT_EQ(makespaceinsquare(6, 1, 2, 2, 2, -1, 1), 1);
    EXPECT_LE(unit[b].hp, 0);
}

TEST_F(BattleCreate, BattleSquadsBeforeTheStart)
{
    const int c = newcom(mon_mage, 7, BATLAND);
    // Slot 8 holds the blood slaves a mage carries. The three of them become three units, and the
    // slot falls to 0 so that they do not exist twice.
    com[c].gems[8] = 3;
    const int loose1 = newunitd(mon_soldier, 7, BATLAND);
    const int loose2 = newunitd(mon_soldier, 7, BATLAND);
    // Squad -1 means no squad. Both units must end up in the same new one, while the mage, who has
    // none either, is left alone.
    unit[loose1].squad = unit[loose2].squad = -1;
    gathersquadless(7);
    EXPECT_NE(unit[loose1].squad, -1);
    EXPECT_EQ(unit[loose1].squad, unit[loose2].squad);
    EXPECT_EQ(unit[com[c].unr].squad, -1) << "commanders stay out of it";
    bloodslavesquads(7);
    EXPECT_EQ(com[c].gems[8], 0);
    int slaves = 0;
    for (int i = 0; i <= highestunit; i++)
        if (unit[i].hp > 0 && unit[i].mnr == SLAVE) {
            slaves++;
            EXPECT_EQ(unit[i].order, 8);
            // The order's target is the mage's unit number, not his commander number, which ties
            // each slave to the one who brought it.
            EXPECT_EQ(unit[i].ordtarget, com[c].unr);
            EXPECT_EQ(unit[i].batx, -1);
        }
    EXPECT_EQ(slaves, 3);
}

TEST_F(BattleCreate, SlavesAreTaggedToTheirMage)
{
    const int a = newcom(mon_mage, 7, BATLAND);
    const int b = newcom(mon_mage, 7, BATLAND);
    ASSERT_EQ(deploy(com[a].unr, 5, 5, 0), 1);
    ASSERT_EQ(deploy(com[b].unr, 6, 5, 0), 1);
    int slaves[4];
    for (int i = 0; i < 4; i++) {
        slaves[i] = newunitd(SLAVE, 7, BATLAND);
        // Three slaves stand at x 7, within reach of both mages. The fourth at x 19 is 14 squares
        // from the first mage and 13 from the second.
        ASSERT_EQ(deploy(slaves[i], i < 3 ? 7 : 19, 5, 0), 1);
    }
    EXPECT_EQ(nofslaves(a, 1), 3) << "the fourth stands more than 8 squares away";
    // Returns how many were tagged. Of the three in reach two now belong to a, so b finds 3 - 2 =
    // 1 free.
    EXPECT_EQ(tagslaves(a, 2), 2);
    EXPECT_EQ(tagslaves(a, 0), 0);
    EXPECT_EQ(nofslaves(a, 1), 3) << "his own still count as free for him";
    EXPECT_EQ(nofslaves(b, 1), 1);
    // With 0 as the second argument tags are ignored, and all three in reach are counted.
    EXPECT_EQ(nofslaves(b, 0), 3);
    // The tags are still on the slaves, but a tag only holds while its mage lives, so b gets 3
    // again.
    unit[com[a].unr].hp = 0;
    EXPECT_EQ(nofslaves(b, 1), 3) << "slaves of a dead mage are free again";
}

TEST_F(BattleCreate, UndyingSettlesItsWounds)
{
    const int u = newunitd(mon_soldier, 7, BATLAND);
    // The soldier's maximum is 10, so 14 is four too many.
    unit[u].hp = 14;
    // Bit 0 must be set beforehand, so that the last check shows settleundying cleared it.
    unit[u].flags |= 1;
    settleundying(u);
    EXPECT_EQ(unit[u].hp, 10) << "above the maximum it is cut back";
    EXPECT_EQ(unit[u].flags & 1, 0u);
}

using BattleCreateDeath = BattleCreate;

// Each call must end the program with code 1 and its own message. The calls run in child
// processes, so the test run itself goes on.
TEST_F(BattleCreateDeath, BadTypesStop)
{
    EXPECT_EXIT(newtempunit(25000, 1, 1, 7, -1, 1), ::testing::ExitedWithCode(1), "newtempunit: bad mnr");
    EXPECT_EXIT(bloodslavesquads(500), ::testing::ExitedWithCode(1), "css: bad player");
}

}  // namespace
