// The ritualists of a computer nation: who is dedicated and when, the plan
// that needs a ritualist and a live caster, the gems it saves, and
// empowerment where gems pile up.
#include <gtest/gtest.h>

#include "ai/provinces/provquery.h"
#include "ai/values/values.h"
#include "tests/ai/magic/ritfx.h"
#include "world/armies/hostorder.h"
#include "world/nations/kinvalues.h"

namespace {

using namespace ritfx;

// Every test begins with the fixture world and one commander made a level 3 mage of path 0 at the
// capital's laboratory. Tests that loop over cases needing a clean world call setup() and mage()
// again themselves, since SetUp runs once per test.
class AiRitPlan : public ::testing::Test {
protected:
    int cmdr = -1;
    void SetUp() override
    {
        setup();
        cmdr = mage(0, 3);
    }
    bool ritualist(int c) const { return unit[com[c].unr].flags & ded_ritualist; }
};

TEST_F(AiRitPlan, NoDedicatedRitualistBeforeTurn30)
{
    struct row {
        int turn;
        bool marked;
    };
    for (const row &r : {row{29, false}, row{30, true}}) {
        // Cleared by hand, so each row shows what this one call did and not a mark left by the row
        // before.
        unit[com[cmdr].unr].flags &= ~ded_ritualist;
        turn = r.turn;
        ai_dedritualist(N);
        EXPECT_EQ(ritualist(cmdr), r.marked) << r.turn;
        EXPECT_EQ((getkinben(N) & ded_ritualist) != 0, r.marked) << r.turn;
    }
}

TEST_F(AiRitPlan, OneDedicatedRitualistIsEnough)
{
    turn = 40;
    ai_dedritualist(N);
    ASSERT_TRUE(ritualist(cmdr));
    const int other = nthritualist(N, 0);
    // The god now has level 9 against the mage's 3, which would tempt a second choice. The list
    // must still hold the same single commander, so index 1 gives -1.
    com[kingdom[N].god].path[0] = 9;
    ai_dedritualist(N);
    EXPECT_EQ(nthritualist(N, 0), other);
    EXPECT_EQ(nthritualist(N, 1), -1);
}

TEST_F(AiRitPlan, EmpowermentMarksARitualistBeforeTurn30)
{
    turn = 20;
    kingdom[N].gems[0] = 400;
    // At turn 20 this call marks nobody, so the mark seen further down can only come from
    // ai_empowerment.
    ai_dedritualist(N);
    EXPECT_FALSE(ritualist(cmdr));
    ai_empowerment(N);
    EXPECT_EQ(com[cmdr].hostorder, ho_empower);
    EXPECT_EQ(com[cmdr].orderarg[0], 0);
    EXPECT_TRUE(ritualist(cmdr));
    EXPECT_LT(kingdom[N].gems[0], 400) << "the empowerment is paid when ordered";
}

TEST_F(AiRitPlan, AtTurn300ItTakes200GemsToEmpower)
{
    struct row {
        int gems;
        bool empowered;
    };
    for (const row &r : {row{199, false}, row{200, true}}) {
        // The world is rebuilt for each row, because an empower order or spent gems would carry
        // over. With 199 gems the treasury must stay at 199, with 200 it must fall below 200.
        setup();
        cmdr = mage(0, 3);
        turn = 300;
        kingdom[N].gems[0] = r.gems;
        ai_empowerment(N);
        EXPECT_EQ(com[cmdr].hostorder == ho_empower, r.empowered) << r.gems;
        EXPECT_EQ(kingdom[N].gems[0] < r.gems, r.empowered) << r.gems;
    }
}

TEST_F(AiRitPlan, APlannedRitualSavesGemsOfItsPathOnly)
{
    ritual(SP, 21, 0, 50);
    kingdom[N].aiset[ai_planspell] = SP;
    kingdom[N].aiset[ai_plancaster] = static_cast<int16_t>(cmdr);
    EXPECT_EQ(ritualgems(N, 0), 50);
    EXPECT_EQ(ritualgems(N, 1), 0);
    // Gems of a saved path are not spent on empowerment.
    turn = 300;
    // 500 gems are well above the 200 that suffice at this turn without a plan, so only the plan
    // can hold the order back.
    kingdom[N].gems[0] = 500;
    ai_empowerment(N);
    EXPECT_NE(com[cmdr].hostorder, ho_empower);
    EXPECT_EQ(kingdom[N].gems[0], 500);
}

TEST_F(AiRitPlan, ANationWithoutARitualistHoldsNoPlan)
{
    ritual(SP, 21, 0, 50);
    kingdom[N].aiset[ai_planspell] = SP;
    kingdom[N].aiset[ai_plancaster] = static_cast<int16_t>(cmdr);
    // The caster is alive and at the laboratory but nobody carries the mark, so the missing
    // ritualist is what ends the plan.
    ASSERT_EQ(nthritualist(N, 0), -1);
    airit_plan(N);
    EXPECT_LE(kingdom[N].aiset[ai_planspell], 0);
    EXPECT_EQ(ritualgems(N, 0), 0);
}

TEST_F(AiRitPlan, ADeadOrLostPlanCasterOnlyDropsThePlan)
{
    enum fate { dead, lost, mine };
    for (fate f : {dead, lost, mine}) {
        setup();
        cmdr = mage(0, 3);
        // A second ritualist keeps the nation planning.
        const int other = kingdom[N].god;
        unit[com[other].unr].flags |= ded_ritualist;
        unit[com[cmdr].unr].flags |= ded_ritualist;
        ritual(SP, 21, 0, 50);
        kingdom[N].aiset[ai_planspell] = SP;
        kingdom[N].aiset[ai_plancaster] = static_cast<int16_t>(cmdr);
        kingdom[N].gems[0] = 30;
        // Each fate spoils the caster in one way only: no hit points, no province, or a foreign
        // owner. The plan still names his commander slot.
        if (f == dead) unit[com[cmdr].unr].hp = 0;
        if (f == lost) unit[com[cmdr].unr].lnr = -1;
        if (f == mine) {
            // Another nation's commander cannot cast for the plan.
            unit[com[cmdr].unr].owner = static_cast<int16_t>(NATS[1].nat);
        }
        airit_plan(N);
        EXPECT_LE(kingdom[N].aiset[ai_planspell], 0) << f;
        // The 30 gems lie below the cost of 50, and dropping the plan must neither spend them nor
        // give the second ritualist a new order.
        EXPECT_EQ(kingdom[N].gems[0], 30) << f;
        EXPECT_EQ(com[other].hostorder, ho_defend) << f;
    }
}

TEST_F(AiRitPlan, ALiveCasterKeepsThePlan)
{
    unit[com[cmdr].unr].flags |= ded_ritualist;
    ritual(SP, 21, 0, 50);
    kingdom[N].aiset[ai_planspell] = SP;
    kingdom[N].aiset[ai_plancaster] = static_cast<int16_t>(cmdr);
    // 10 gems cannot pay for a ritual of 50, so the plan has to wait and keep both its spell and
    // its caster.
    kingdom[N].gems[0] = 10;
    airit_plan(N);
    EXPECT_EQ(kingdom[N].aiset[ai_planspell], SP) << "only the gems are missing";
    EXPECT_EQ(kingdom[N].aiset[ai_plancaster], cmdr);
}

}  // namespace
