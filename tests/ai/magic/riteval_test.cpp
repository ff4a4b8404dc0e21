// What a ritual is worth to a computer nation: kinds it does not know score
// nothing, a dispel needs gems to outbid the enchantment, a remote ritual
// with no hostile province in sight may start a war, and one global
// enchantment is never cast.
#include <gtest/gtest.h>

#include "events/diplomacy/warlevel.h"
#include "tests/ai/magic/ritfx.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"

namespace {

using namespace ritfx;

class AiRitEval : public ::testing::Test {
protected:
    int cmdr = -1;
    void SetUp() override
    {
        setup();
        cmdr = mage(0, 2);
    }
    int eval(int snr, int *gems = nullptr, int *t1 = nullptr)
    {
        int g = -1, a = -1, b = -1;
        const int v = evallabspell(cmdr, snr, &g, &a, &b, 0);
        if (gems) *gems = g;
        if (t1) *t1 = a;
        return v;
    }
};

TEST_F(AiRitEval, KindsOutsideTheTableScoreNothing)
{
    struct row {
        int effect;
        int range;
        bool worth;
    };
    const row rows[] = {
        {10021, 0, true},   // a kind it values, as a check of the fixture
        {10002, 0, false},  {10005, 0, false}, {10099, 0, false}, {10150, 0, false},
        {10085, 3, false},  // a province enchantment only counts without range
        {10042, 0, false},  // a remote province ritual only counts with range
        {21, 0, false},     // no ritual at all
    };
    for (const row &r : rows) {
        ritual(SP, r.effect - 10000, 0, 5);
        spell[SP].effect = r.effect;
        if (r.range) setspellattr(SP, K(700), r.range);
        kingdom[N].gems[0] = 50;
        int g = -1;
        const int v = eval(SP, &g);
        if (r.worth) {
            EXPECT_GT(v, 0) << r.effect;
            EXPECT_EQ(g, 5) << r.effect;
        } else {
            EXPECT_EQ(v, 0) << r.effect;
        }
    }
}

TEST_F(AiRitEval, NoCastMarkScoresNothing)
{
    ritual(SP, 21, 0, 5);
    EXPECT_GT(eval(SP), 0);
    setspellattr(SP, K(742), 1);
    EXPECT_EQ(eval(SP), 0);
}

TEST_F(AiRitEval, DispelOnlyWhenTheTreasuryOutbidsTheEnchantment)
{
    // An enemy's world enchantment of might 50 in slot 3.
    const int enemy = NATS[1].nat;
    highestench = 3;
    for (int i = 0; i <= 3; i++) ench[i] = enchrec{};
    ench[3].enchnr = 5;
    ench[3].castnation = static_cast<int16_t>(enemy);
    ench[3].target = -1;
    ench[3].known = 50;
    setwarlevel(N, enemy, 20);
    setwarlevel(enemy, N, 20);
    ritual(SP, 30, 4, 10);
    struct row {
        int treasury;
        bool cast;
    };
    for (const row &r : {row{59, false}, row{60, true}, row{90, true}}) {
        kingdom[N].gems[4] = r.treasury;
        int g = 0, t = -1;
        const int v = eval(SP, &g, &t);
        if (r.cast) {
            EXPECT_GT(v, 0) << r.treasury;
            EXPECT_EQ(t, 3) << r.treasury;
            EXPECT_GE(g, 10 + 16) << "the cost and at least 16 gems of power";
        } else {
            EXPECT_EQ(v, 0) << r.treasury;
        }
    }
    // At peace there is nothing to dispel.
    setwarlevel(N, enemy, 0);
    setwarlevel(enemy, N, 0);
    kingdom[N].gems[4] = 90;
    EXPECT_EQ(eval(SP), 0);
    highestench = -1;
    ench[3] = enchrec{};
}

TEST_F(AiRitEval, RemoteAttackWithoutHostileProvincesMayStartAWar)
{
    // The neighbour's province borders the nation's second province; every
    // other province is the independents', which no remote ritual aims at.
    const int enemy = NATS[1].nat;
    land[10].owner = land[10].fortowner = static_cast<int16_t>(enemy);
    kingdom[N].aiset[ai_personality] = 3;
    turn = 50;
    ritual(SP, 40, 0, 5);
    setspellattr(SP, K(700), 3);
    ASSERT_EQ(getwarlevel(N, enemy), 0);
    eval(SP);
    EXPECT_GT(getwarlevel(N, enemy), 0);
}

TEST_F(AiRitEval, GlobalEnchantment28IsNeverCast)
{
    gameinfo.globslots = 5;
    highestench = -1;
    struct row {
        int enchnr;
        bool cast;
    };
    for (const row &r : {row{27, true}, row{28, false}}) {
        ritual(SP, 81, 0, 20, r.enchnr);
        kingdom[N].gems[0] = 60;
        int g = 0;
        const int v = eval(SP, &g);
        if (r.cast) {
            EXPECT_GE(v, 1001) << r.enchnr;
            EXPECT_GT(g, 20) << r.enchnr;
            EXPECT_LE(g, 60) << r.enchnr;
        } else {
            EXPECT_EQ(v, 0) << r.enchnr;
        }
    }
}

TEST_F(AiRitEval, ABadCasterOrSpellStopsTheProgram)
{
    EXPECT_DEATH(evallabspell(-1, SP, nullptr, nullptr, nullptr, 0), "evallabspell: bad cnr");
    EXPECT_DEATH(evallabspell(cmdr, -1, nullptr, nullptr, nullptr, 0), "evallabspell: bad spellnr");
}

}  // namespace
