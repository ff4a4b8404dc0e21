// Battle enchantments laid by a cast: the record remembers the spell that
// made it, timed ones run out, and a few enchantments change the battle as
// they are laid. Every case casts the spell and lets it fly and land.
#include <gtest/gtest.h>

#include "battle/engine/periodic.h"
#include "battle/magic/castspell.h"
#include "battle/magic/chains.h"
#include "battle/magic/communion.h"
#include "magic/items/ench.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "tests/battle/magic/hitfix.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/magic/enchquery.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

using namespace hitfix;
using bffix::BFLAND;

constexpr int SPL = 710;
constexpr int CNR = 1;
constexpr int ENCH = 50;  // an enchantment number with no rule of its own

class CastEnch : public HitTest {
protected:
    void SetUp() override
    {
        HitTest::SetUp();
        resetbattlemagic();
        clearms();
        clearspell(SPL);
        clearcom(CNR);
        com[CNR].unr = ATT;
        com[CNR].path[1] = 1;
        unit[ATT].cnr = CNR;
        if (highestcom < CNR) highestcom = CNR;
        // A level-1 Air enchantment the caster lays on his own square.
        spellrec &s = spell[SPL];
        setspellname(SPL, "Fixture Ward");
        s.path[0] = 1;
        s.path[1] = -1;
        s.pathlevel[0] = 1;
        s.fatigue = 10;
        s.range = 0;
        s.aoe = 0;
        s.nbr = 1;
        s.prec = 100;
        s.effect = 81;
        s.damage = ENCH;
        s.flightspr[0] = -1;
        batticks = 1000;
        spawnsa = spawnsb = 0;
        battlefield.rain = battlefield.snow = 0;
        land[BFLAND].scalecache[2] = 0;
    }
    // Casts the spell on the caster's square and lets it land.
    static void cast()
    {
        unit[ATT].fatigue = 0;
        setbatdelay(unit[ATT], 0);
        ASSERT_EQ(castspell(CNR, SPL, 0, 3, 3, 0, 0), cs_done);
        for (int i = 0; i < 200 && inflight(); i++) tickallspr(1);
        ASSERT_FALSE(inflight());
    }
    static bool inflight()
    {
        for (int m = 0; m <= hms; m++)
            if (ms.tick[m] != ms_free && ms.spell[m] > 0) return true;
        return false;
    }
    static int laid(int enchnr)
    {
        for (int i = 0; i <= highestench; i++)
            if (ench[i].enchnr == enchnr && ench[i].target == BFLAND) return i;
        return -1;
    }
};

TEST_F(CastEnch, TheEnchantmentRemembersItsSpellAndOutlastsTwilight)
{
    setspellattr(SPL, ukey(1700), 7);
    cast();
    const int e = laid(ENCH);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].enchval, SPL);
    EXPECT_EQ(ench[e].caster, ATT);
    EXPECT_EQ(ench[e].power, 0) << "no turns: it lasts while its caster stands";
    // The sums over enchantments read the spell's values through it.
    EXPECT_EQ(sumench(ENCH, BFLAND, -1, ukey(1700), 0), 7);
    // Twilight dispels only what no spell laid.
    const int bare = newench(ENCH + 1, BFLAND, ATT, 0);
    ASSERT_GE(bare, 0);
    newbatround(100);
    EXPECT_EQ(ench[e].enchnr, ENCH);
    EXPECT_EQ(ench[bare].enchnr, 0);
}

TEST_F(CastEnch, ATimedEnchantmentRunsOutAfterItsTicks)
{
    spell[SPL].effect = 133;
    cast();
    const int e = laid(ENCH);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].escratch, 1000 + 7500);
    EXPECT_EQ(ench[e].eint[0], 0) << "the saved values stay the enchantment's own";
    batticks = 8500;
    expirebatench();
    EXPECT_EQ(ench[e].enchnr, ENCH);
    batticks = 8501;
    expirebatench();
    EXPECT_EQ(ench[e].enchnr, 0);
}

TEST_F(CastEnch, ACasterLeavingEndsWhatHasRunOut)
{
    spell[SPL].effect = 133;
    cast();
    const int e = laid(ENCH);
    ASSERT_GE(e, 0);
    // An enchantment given turns outlives its caster until its time is up.
    ench[e].power = 3;
    batticks = 2000;
    lostcommunion(ATT);
    EXPECT_EQ(ench[e].enchnr, ENCH);
    batticks = 9000;
    lostcommunion(ATT);
    EXPECT_EQ(ench[e].enchnr, 0);
}

TEST_F(CastEnch, AStormBringsRainOrSnowByTheCold)
{
    struct row {
        int cold, rain, snow;
    };
    const int8_t keptcold = land[BFLAND].scalecache[2];
    for (const row &r : {row{0, 1, 0}, row{-1, 1, 0}, row{1, 0, 1}, row{3, 0, 1}}) {
        SetUp();
        land[BFLAND].scalecache[2] = int8_t(r.cold);
        spell[SPL].damage = 1;
        cast();
        EXPECT_GE(laid(1), 0) << r.cold;
        EXPECT_EQ(battlefield.rain, r.rain) << r.cold;
        EXPECT_EQ(battlefield.snow, r.snow) << r.cold;
    }
    land[BFLAND].scalecache[2] = keptcold;
}

TEST_F(CastEnch, ScavengersLaidAnewSpawnFromTheStart)
{
    struct row {
        int value;
        int a, b;
    };
    for (const row &r : {row{78, 0, 5}, row{86, 5, 0}, row{ENCH, 5, 5}}) {
        SetUp();
        spawnsa = spawnsb = 5;
        spell[SPL].damage = r.value;
        cast();
        EXPECT_EQ(spawnsa, r.a) << r.value;
        EXPECT_EQ(spawnsb, r.b) << r.value;
    }
}

}  // namespace
