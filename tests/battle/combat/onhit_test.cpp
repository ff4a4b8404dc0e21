// Fatigue and its excess, interrupted casting, weapon powers, follow-up
// spells and death gems.
#include "tests/battle/combat/combatfix.h"

#include "world/battle/combatkeys.h"
#include "battle/combat/onhit.h"
#include "world/battle/batdelay.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"

using namespace combatfix;

namespace {

// Follows what a hit brings after its damage: fatigue that spills into wounds, a caster losing the
// spell being prepared, weapon powers, chained spells and gems from the dead. Units are set just
// short of or just past a limit, one function is called, and the fields and the battle log are
// compared. Chances are pinned with seedwhere, whose condition has to make the same draws as the
// function under test. Interrupt keeps a commander in the middle of casting, while the OnHit tests
// build their own units.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

class OnHit : public Combat {};

TEST_F(OnHit, FatigueAtItsBoundaries)
{
    struct row {
        int start, amount, mindmg;
        int fatigue, hurt;
    };
    // Fatigue is held between 0 and 200: 50 - 80 ends at 0 and 190 + 15 at 200. The minimum damage
    // applies only to a unit that already stood at 200, so 200 + 1 with minimum 3 costs 3 hit
    // points, while 199 + 1 with minimum 4 costs none.
    const row rows[] = {
        {190, 15, 0, 200, 0}, {200, 1, 0, 200, 0}, {200, 1, 3, 200, 3},
        {50, -80, 0, 0, 0},   {10, 0, 0, 10, 0},   {199, 1, 4, 200, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.start * 1000 + r.amount);
        const int u = mk(1, mon_giant, RIGHT, 3, 3);
        unit[u].fatigue = static_cast<int16_t>(r.start);
        addfatigue(u, r.amount, r.mindmg);
        EXPECT_EQ(unit[u].fatigue, r.fatigue);
        // A fresh giant has 2000 hit points, so the difference is the damage taken.
        EXPECT_EQ(2000 - unit[u].hp, r.hurt);
    }
}

// Above 200 each further point of excess is a draw: from 260 the first
// point is certain, the second needs a draw below 9, a third cannot come.
TEST_F(OnHit, ExcessFatigueDrawsItsDamage)
{
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        const int u = mk(1, mon_giant, RIGHT, 3, 3);
        unit[u].fatigue = 200;
        seedwhere([&] {
            // The first draw belongs to the point that is certain; it is thrown away here so that
            // the next one is the draw that decides the second point.
            rndn(50);
            return (rndn(50) < 9) == second;
        });
        addfatigue(u, 60, 0);
        EXPECT_EQ(2000 - unit[u].hp, second ? 2 : 1);
        EXPECT_EQ(unit[u].fatigue, 200);
    }
    EXPECT_TRUE(logged("1 points of damage from excessive fatigue"));
    EXPECT_TRUE(logged("2 points of damage from excessive fatigue"));
}

TEST_F(OnHit, ExhaustionEndsRage)
{
    const int u = mk(1, mon_man, RIGHT, 3, 3);
    unit[u].flags2 |= bit(61) | bit(62);
    // 90 + 10 reaches exactly 100, which is already enough to end the rage.
    unit[u].fatigue = 90;
    // A short delay beforehand shows that the long one afterwards comes from the collapse.
    setbatdelay(unit[u], 100);
    addfatigue(u, 10, 0);
    EXPECT_FALSE(unit[u].flags2 & (bit(61) | bit(62)));
    EXPECT_GE(batdelay(unit[u]), 7500);
    EXPECT_LT(batdelay(unit[u]), 7700);
}

// Holds a commander at action state 40 with a delay of 3000; a broken spell shows as action state
// 0.
class Interrupt : public Combat {
protected:
    int u = -1;
    void SetUp() override
    {
        Combat::SetUp();
        u = mk(1, mon_man, RIGHT, 3, 3);
        basecom(0, u);
        unit[u].actionstate = 40;
        setbatdelay(unit[u], 3000);
    }
    bool interrupted() const { return unit[u].actionstate == 0; }
};

TEST_F(Interrupt, ImmobilisedCasterLosesHisSpell)
{
    unit[u].fatigue = 110;
    interruptcast(u, 0, 0);
    EXPECT_TRUE(interrupted());
    // The 3000 left on the spell is replaced by a shorter delay, not added to.
    EXPECT_GE(batdelay(unit[u]), 500);
    EXPECT_LT(batdelay(unit[u]), 1500);
    EXPECT_TRUE(logged("'s spellcasting was interrupted"));
}

// 10 damage of 20 hit points: 50 + 25 = 75 percent, halved for a combat
// caster.
TEST_F(Interrupt, ChanceByTheShareOfLifeLost)
{
    struct row {
        bool combatcaster;
        int draw;
        bool broken;
    };
    // The spell breaks when the draw is below the chance. Of 75, draw 74 breaks and 75 does not;
    // halved, 75 / 2 rounds down to 37, so 36 breaks and 37 does not.
    const row rows[] = {{false, 74, true}, {false, 75, false}, {true, 36, true}, {true, 37, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.draw);
        // An earlier row may have broken the spell, so the casting state is restored before the
        // next try.
        unit[u].actionstate = 40;
        setunitfx(u, bk::combatcaster, r.combatcaster ? 1 : 0);
        seedwhere([&] { return rndn(100) == r.draw; });
        interruptcast(u, 10, 0);
        EXPECT_EQ(interrupted(), r.broken);
    }
    unit[u].actionstate = 40;
    interruptcast(u, 0, 0);
    EXPECT_FALSE(interrupted()) << "no damage, no interruption";
    basecom(0, u);
    // The link is cut on both sides, unit to commander and back. Fatigue 110, which broke the
    // commander's spell above, then leaves the action state alone.
    unit[u].cnr = -1;
    com[0].unr = -1;
    unit[u].fatigue = 110;
    interruptcast(u, 100, 100);
    EXPECT_FALSE(interrupted()) << "only commanders prepare spells";
}

TEST_F(OnHit, WeaponPowersPassOverNaturalWeapons)
{
    for (int w : {60, 61}) clearweapon(w);
    // Weapon 60 differs from the cleared weapon 61 only by this flag, so the flag alone explains
    // the missing fire effect.
    weapon[60].flags = wf_natural;
    const int a = mk(1, mon_man, LEFT, 3, 3);
    const int v = mk(2, mon_giant, RIGHT, 4, 3);
    setunitfx(a, bk::fireweapons, 5);
    weaponfx(a, v, 60, 3, 2, 0);
    EXPECT_FALSE(logged("Fire Weapons effect"));
    EXPECT_EQ(unit[v].hp, 2000);
    // The 0x20 in the last argument is what brings the stun line; the call above passed 0.
    weaponfx(a, v, 61, 3, 2, 0x20);
    EXPECT_TRUE(logged("Fire Weapons effect"));
    EXPECT_TRUE(logged("Stun Hammer effect"));
}

TEST_F(OnHit, FollowUpSpellsStopAtALoop)
{
    clearspell(3000);
    // The spell names itself as its follow-up, the shortest loop there can be; the chain must end
    // with a message on stderr instead of running on.
    spell[3000].nextspell = 3000;
    spell[3000].nbr = 1;
    spell[3000].effect = 2;
    spell[3000].damage = 1;
    const int a = mk(1, mon_man, LEFT, 3, 3);
    const int v = mk(2, mon_giant, RIGHT, 4, 3);
    setspellname(3000, "Echo");
    // Capture has to begin before the call, or the message would be missed.
    testing::internal::CaptureStderr();
    nextspellhits(a, v, 3000, 1, 2, 1, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("*** infinite nextspell loop 'Echo'"), std::string::npos) << err;
    EXPECT_GT(unit[v].hp, 0);
    EXPECT_LT(unit[v].hp, 2000) << "the links before the stop struck";
}

TEST_F(OnHit, MindlessVictimsYieldNoGem)
{
    setmonattr(mon_man, bk::harvest, 1);
    const int a = mk(1, mon_man, LEFT, 3, 3);
    basecom(0, a);
    const int husk = mk(2, mon_husk, RIGHT, 4, 3);
    // The second victim is of another type than the harvester, since the harvest attribute was set
    // on the whole type mon_man.
    const int man = mk(3, mon_other, RIGHT, 4, 4);
    unit[husk].hp = 0;
    unit[man].hp = 0;
    harvestgem(a, husk, 5);
    EXPECT_EQ(com[0].gems[5], 0);
    harvestgem(a, man, 5);
    EXPECT_EQ(com[0].gems[5], 1);
    EXPECT_TRUE(logged("harvested a death gem"));
}

}  // namespace
