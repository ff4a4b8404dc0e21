// Casting rituals: a planned ritual keeps other mages from spending the
// gems it saves, but not gems of other paths.
#include <gtest/gtest.h>

#include "ai/values/values.h"
#include "tests/ai/magic/ritfx.h"
#include "orders/rho.h"
#include "world/armies/hostorder.h"

namespace {

using namespace ritfx;

constexpr int SP3 = 7902;

class AiRitCast : public ::testing::Test {
protected:
    int cmdr = -1;
    void SetUp() override
    {
        setup();
        cmdr = mage(0, 3);
        com[cmdr].path[1] = 3;
        // The plan: a great ritual of path 0, its caster away from home.
        ritual(SP, 21, 0, 50);
        const int god = kingdom[N].god;
        unit[com[god].unr].lnr = 1;
        unit[com[god].unr].flags |= ded_ritualist;
        kingdom[N].aiset[ai_planspell] = SP;
        kingdom[N].aiset[ai_plancaster] = static_cast<int16_t>(god);
        // Two small rituals the mage may cast, one of each path.
        ritual(SP2, 21, 0, 10);
        ritual(SP3, 21, 1, 10);
        setspellname(SP3, "Third Test Ritual");
        spellbook[N][0] = SP2;
        spellbook[N][1] = SP3;
        spellbook[N][2] = -1;
    }
};

TEST_F(AiRitCast, APlanBlocksSpellsOfItsPathThatEatTheSavedGems)
{
    struct row {
        int gems0;        // treasury of the planned path
        bool path0ok;     // whether the small path-0 ritual may be cast
    };
    for (const row &r : {row{55, false}, row{60, true}}) {
        int cast0 = 0, cast1 = 0;
        for (int seed = 1; seed <= 30; seed++) {
            SetUp();
            kingdom[N].gems[0] = r.gems0;
            kingdom[N].gems[1] = 30;
            setgamernd(seed);
            airit(N);
            if (com[cmdr].hostorder != ho_ritual) continue;
            cast0 += com[cmdr].orderarg[0] == SP2;
            cast1 += com[cmdr].orderarg[0] == SP3;
        }
        EXPECT_EQ(cast0 > 0, r.path0ok) << r.gems0;
        EXPECT_GT(cast1, 0) << "other paths are free, " << r.gems0;
    }
}

TEST_F(AiRitCast, ACastTakesItsGemsAtOnce)
{
    kingdom[N].gems[0] = 0;
    kingdom[N].gems[1] = 30;
    for (int seed = 1; seed <= 30 && com[cmdr].hostorder != ho_ritual; seed++) {
        setgamernd(seed);
        airit(N);
    }
    ASSERT_EQ(com[cmdr].hostorder, ho_ritual);
    EXPECT_EQ(com[cmdr].orderarg[0], SP3);
    EXPECT_EQ(com[cmdr].orderarg[1], 10);
    EXPECT_EQ(kingdom[N].gems[1], 20);
    EXPECT_GT(aiscore[cmdr], 0);
}

TEST_F(AiRitCast, AMageAwayFromALaboratoryKeepsHisOrder)
{
    for (int seed = 1; seed <= 10; seed++) {
        SetUp();
        kingdom[N].gems[1] = 30;
        // His own province, but no laboratory there.
        unit[com[cmdr].unr].lnr = CAP + 1;
        ASSERT_EQ(land[CAP + 1].lab, 0);
        ASSERT_EQ(giveorder(cmdr, ho_patrol), go_given);
        setgamernd(seed);
        airit(N);
        EXPECT_EQ(com[cmdr].hostorder, ho_patrol) << seed;
        EXPECT_EQ(kingdom[N].gems[1], 30) << seed;
    }
}

}  // namespace
