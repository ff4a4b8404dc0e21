// What a province's wealth screens ask of the rules: the month's
// recruitment prediction, putting back the queues the month began with,
// buying and selling province defence, and the empowerment and forging
// orders with their refunds.
#include "ofx.h"

#include "orders/orderquery.h"
#include "orders/provdef.h"
#include "orders/recpredict.h"
#include "orders/recqueue.h"
#include "orders/rho.h"
#include "world/armies/hostorder.h"
#include "world/orders/reaches.h"
#include "world/provinces/pdstart.h"
#include "world/provinces/income.h"
#include "world/provinces/recvals.h"
#include "world/tables/moncost.h"

using namespace ofx;

namespace {

// Gives each test 5000 gold and a plentiful 500 of both resource values, so that a test meets just
// the limit it sets up itself. The start-of-month queues are emptied, so there is nothing to
// restore until a test writes a copy.
class WealthRules : public OrderWorld {
protected:
    void SetUp() override
    {
        OrderWorld::SetUp();
        kingdom[nat_a].gold = 5000;
        land[home].population = 5000;
        // Cleared before the three values are set, so that no other recruitment value left by the
        // base fixture plays a part.
        for (int16_t &v : land[home].recval) v = 0;
        land[home].recval[rv_comres] = 500;
        land[home].recval[rv_unitres] = 500;
        land[home].recval[rv_compoints] = 5;
        land[home].ncomq2 = land[home].nunitq2 = 0;
    }
};

}  // namespace

TEST_F(WealthRules, AMonthlyLimitOfTwoRecruitsTwoOfFive)
{
    setmonattr(mon_soldier, ukey::reclimit, 2);
    ASSERT_EQ(unitreclimit(mon_soldier, home), 2);
    // Queueing accepts all five although the limit is two; the limit shows up in the prediction,
    // which marks the first two entries and leaves the others dark.
    for (int i = 0; i < 5; i++) ASSERT_GE(queueunit(home, mon_soldier), 0);
    const recprediction p = predictrecruits(home, nat_a);
    const bool want[5] = {true, true, false, false, false};
    for (int i = 0; i < 5; i++) EXPECT_EQ(p.unit[i], want[i]) << i;
    EXPECT_GT(p.res, 0) << "resources to spare";
}

TEST_F(WealthRules, ResourcesRunOutInQueueOrder)
{
    // Drops the fixture's 500s, so that what gr reports for the province is all there is to share
    // out.
    land[home].recval[rv_comres] = 0;
    land[home].recval[rv_unitres] = 0;
    monster[mon_soldier].rcost = 1;
    const int per = monrescostfull(mon_soldier);
    ASSERT_GT(per, 0);
    const int have = gr(home, nat_a);
    ASSERT_GT(have, per) << "the province yields resources";
    // Together the two bounds keep have / per between 1 and 5, so the cut falls inside the queue
    // and both lit and dark entries occur.
    ASSERT_LT(have, 6 * per) << "but not enough for six";
    for (int i = 0; i < 6; i++) ASSERT_GE(queueunit(home, mon_soldier), 0);
    const recprediction p = predictrecruits(home, nat_a);
    int bright = 0;
    for (int i = 0; i < 6; i++) bright += p.unit[i];
    // Entries are paid whole: were have 14 and per 4, then 14 / 4 = 3 entries would be bright and
    // the remaining 2 would light no fourth.
    EXPECT_EQ(bright, std::min(6, have / per));
    // As the entries are bools, this fails as soon as a true follows a false.
    for (int i = 1; i < 6; i++) EXPECT_LE(p.unit[i], p.unit[i - 1]) << "a later entry never passes an earlier";
}

TEST_F(WealthRules, RestoringPutsBackTheMonthsQueues)
{
    const int horse = 200;
    // The horse must be at home before the rider is queued, because queueunit settles the price
    // and claims the horse there and then.
    fxcommon::baseunit(horse, mon_horse, 10, -20, nat_a).homelnr = home;
    fxcommon::unlinkunit(unit[horse]);
    queuecommander(home, mon_mage);
    queueunit(home, mon_rider);  // half price: the horse waits at home
    queueunit(home, mon_soldier);
    land[home].recval[rv_unitholy] = 4;
    landrec &l = land[home];
    // The host's start-of-month copy, as its aftermath writes it.
    l.ncomq2 = l.ncomq, l.nunitq2 = l.nunitq;
    for (int i = 0; i < COMQLEN; i++) l.comq2[i] = l.comq[i], l.comq2val[i] = l.comqval[i];
    for (int i = 0; i < UNITQLEN; i++) l.unitq2[i] = l.unitq[i], l.unitq2val[i] = l.unitqval[i];
    for (int k = 0; k < 6; k++) l.recval2[k] = l.recval[k];
    // The gold left once the month's queues are paid for; the restore has to come back to exactly
    // this sum.
    const int goldafter = kingdom[nat_a].gold;
    // The player changes his mind, then takes it back.
    rfuq(home, 1);
    queueunit(home, mon_soldier);
    queueunit(home, mon_soldier);
    rfcq(home, 0);
    l.recval[rv_unitholy] = 0;
    // 0 means that the gold sufficed. The present queues are refunded and the copied ones paid
    // again, which nets out to the sum noted above.
    EXPECT_EQ(restorerecqueues(home), 0);
    EXPECT_EQ(kingdom[nat_a].gold, goldafter);
    ASSERT_EQ(l.ncomq, 1);
    ASSERT_EQ(l.nunitq, 2);
    EXPECT_EQ(l.unitq[0], mon_rider);
    // A half-price entry is stored with a negative value, and the restore keeps that sign.
    EXPECT_LT(l.unitqval[0], 0);
    EXPECT_NE(unit[horse].flags2 & (1ull << 51), 0u) << "the half-price entry holds its horse again";
    EXPECT_EQ(l.recval[rv_unitholy], 4);
    // Emptying then gives back exactly what the restore took.
    clearrecqueue(home, 0);
    releasebackhome(nat_a, home);
    // 5000 is the fixture's starting gold, so the refunds add up to the commander, the half-price
    // rider and the soldier together.
    EXPECT_EQ(kingdom[nat_a].gold, 5000);
}

TEST_F(WealthRules, RestoringWithoutTheGoldEmptiesTheQueues)
{
    // The copy is written by hand with values of 300 and 10, which are the prices the restore will
    // want to charge again.
    landrec &l = land[home];
    l.ncomq2 = 1;
    l.comq2[0] = mon_mage;
    l.comq2val[0] = 300;
    l.nunitq2 = 1;
    l.unitq2[0] = mon_soldier;
    l.unitq2val[0] = 10;
    kingdom[nat_a].gold = 100;
    queueunit(home, mon_soldier);
    // The soldier queued now comes back first: 310 wanted of 100.
    EXPECT_EQ(restorerecqueues(home), 300 + 10 - 100);
    EXPECT_EQ(l.ncomq, 0);
    EXPECT_EQ(l.nunitq, 0);
    EXPECT_EQ(kingdom[nat_a].gold, 100);
}

TEST_F(WealthRules, AQueueWithRoomForThreeTakesThreeOfTen)
{
    // A price this low keeps the gold from running out before the queue's places do.
    monster[mon_soldier].gcost = 1;
    for (int i = 0; i < UNITQLEN - 3; i++) ASSERT_GE(queueunit(home, mon_soldier), 0);
    const int gold = kingdom[nat_a].gold;
    int queued = 0;
    for (int k = 0; k < 10; k++)
        if (queueunit(home, mon_soldier) >= 0) queued++;
    EXPECT_EQ(queued, 3);
    // Charges just the three that got a place, so the seven refused calls must leave the gold
    // alone.
    EXPECT_EQ(kingdom[nat_a].gold, gold - 3 * gmcfull(mon_soldier, 0, home));
}

TEST_F(WealthRules, ANegativeQueueCountCountsAsEmpty)
{
    land[home].nunitq = -7;  // what a storm of removals might leave
    // The entry goes to place 0 and the count becomes 1. Using -7 as it stands would write in
    // front of the array.
    EXPECT_EQ(queueunit(home, mon_soldier), 0);
    EXPECT_EQ(land[home].nunitq, 1);
    const recprediction p = predictrecruits(home, nat_a);
    EXPECT_TRUE(p.unit[0]);
}

TEST_F(WealthRules, DefencePricesAndTheMonthsFloor)
{
    // One purchase and its outcome. A step costs the level it reaches, so 4 to 5 costs 5; friendly
    // natives halve that, rounded up, to 3. Five steps with 4 gold buy levels 1 and 2 for 1 + 2 =
    // 3, and the 1 gold left can't pay for level 3.
    struct row {
        const char *what;
        bool friendly;
        int from, steps, gold;  // gold before
        int pd, spent;          // after
    } rows[] = {
        {"4 to 5", false, 4, 1, 100, 5, 5},
        {"4 to 5 with friendly natives", true, 4, 1, 100, 5, 3},
        {"1 to 2 with friendly natives costs 1", true, 1, 1, 100, 2, 1},
        {"Shift on plus with 4 gold", false, 0, 5, 4, 2, 3},
        {"no gold", false, 4, 1, 0, 4, 0},
        {"at the population's cap", false, 50, 1, 100, 50, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The population caps the defence: 50 people allow a level of 50, which the last row
        // already has.
        land[home].population = 50;
        land[home].popnr = 3;
        nation[nat_a].attrkey[0] = 0;
        if (r.friendly) {
            nation[nat_a].attrkey[0] = 270;
            // The value 3 equals the province's popnr, and this match is what makes
            // friendlynatives answer 1.
            nation[nat_a].attrval[0] = 3;
            nation[nat_a].attrkey[1] = 0;
        }
        land[home].pd = static_cast<uint8_t>(r.from);
        // The month's start is set to the same level, so what raisepd adds can be sold again but
        // nothing below it.
        pdstart(home) = r.from;
        kingdom[nat_a].gold = r.gold;
        EXPECT_EQ(friendlynatives(nat_a, home), r.friendly ? 1 : 0);
        raisepd(nat_a, home, r.steps);
        EXPECT_EQ(land[home].pd, r.pd);
        EXPECT_EQ(r.gold - kingdom[nat_a].gold, r.spent);
        // Selling back gives what was paid and stops at the month's start.
        lowerpd(nat_a, home, 100);
        EXPECT_EQ(land[home].pd, r.from);
        EXPECT_EQ(kingdom[nat_a].gold, r.gold);
    }
    nation[nat_a].attrkey[0] = 0;
}

TEST_F(WealthRules, DefenceOnlyWhereTheNationRulesAndHoldsTheFort)
{
    land[home].population = 100;
    // The nation still rules home but no longer holds its fort, which is enough to refuse; rival
    // fails because another nation rules it.
    land[home].fortowner = nat_b;  // besieged
    EXPECT_EQ(raisepd(nat_a, home, 1), 0);
    EXPECT_EQ(raisepd(nat_a, rival, 1), 0);
    EXPECT_EQ(kingdom[nat_a].gold, 5000);
}

TEST_F(WealthRules, EmpowermentCostsAndIsGivenBack)
{
    struct row {
        // Gems for the step up from this level. The first step costs 50, more than the two after
        // it: 15 x 2 = 30 and 15 x 3 = 45.
        int level, cost;
    } rows[] = {{0, 50}, {1, 30}, {2, 45}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.level);
        com[mage].path[2] = static_cast<uint8_t>(r.level);
        kingdom[nat_a].gems[2] = 100;
        EXPECT_EQ(giveorder(mage, ho_empower, 2), go_given);
        EXPECT_EQ(kingdom[nat_a].gems[2], 100 - r.cost);
        // rho answers 1 and gives the gems back, so the next row starts with no order pending.
        EXPECT_EQ(rho(mage), 1);
        EXPECT_EQ(kingdom[nat_a].gems[2], 100);
    }
    // One gem short of the 45 that level 2 asks for: the order is refused and nothing is taken.
    kingdom[nat_a].gems[2] = 44;
    com[mage].path[2] = 2;
    EXPECT_EQ(giveorder(mage, ho_empower, 2), go_notafford);
    EXPECT_EQ(kingdom[nat_a].gems[2], 44);
}

TEST_F(WealthRules, ForgingWithABonusTakesAndGivesBackTheReducedGems)
{
    const stores before = stores::of(nat_a);
    ASSERT_EQ(canforge(mage, item_blade), 1);
    // canforge leaves its cost in the global forgecost1, so it must be copied before the next call
    // overwrites it.
    const int base = forgecost1;
    // A smith whose staff saves half the gems.
    additemattr(item_staff, ukey::forgebonus, 50);
    // Put straight into the slot rather than taken from the nation's stores, so the snapshot taken
    // above stays valid.
    com[mage].itemslot[0] = item_staff;
    ASSERT_EQ(canforge(mage, item_blade), 1);
    const int c1 = forgecost1;
    EXPECT_LT(c1, base);
    EXPECT_EQ(giveorder(mage, ho_forge, item_blade), go_given);
    // The order keeps the reduced amount in its second argument, so what was really paid is known
    // when the order is taken back.
    EXPECT_EQ(com[mage].orderarg[1], c1);
    EXPECT_EQ(kingdom[nat_a].gems[0], before.gems[0] - c1);
    EXPECT_EQ(rho(mage), 1);
    // Compares the whole snapshot, which would also catch a refund of the full price or of the
    // wrong gem.
    EXPECT_TRUE(stores::of(nat_a) == before);
    com[mage].itemslot[0] = 0;
}
