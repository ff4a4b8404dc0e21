// Morale and magic-resistance checks at their margins, awe, and the
// strikes that answer a blow by the length of the weapon.
#include "tests/battle/combat/combatfix.h"

#include "world/battle/combatkeys.h"
#include "battle/combat/morale.h"
#include "world/battle/batdelay.h"
#include "world/provinces/terrain.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/unitstrat.h"

using namespace combatfix;

namespace {

// Checks battle rolls exactly where they turn from failure to success. A test seeds the game's
// generator, draws the dice by hand, works out the difficulty at which both sides are equal, then
// reseeds and calls the function under test, which must use the same draws in the same order.
// Where a set outcome is wanted instead, seedwhere looks for a seed whose coming draws fit a
// condition. Units are placed by the shared Combat fixture, and Retaliate adds a standing pair of
// attacker and defender with three weapons. Results are read from return values, unit fields,
// generator state and the battle log.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

class MoraleCheck : public Combat {};

// A tie goes to the difficulty; one point less and the unit passes.
TEST_F(MoraleCheck, MoraleCheckMargin)
{
    const int u = mk(1, mon_man, RIGHT, 3, 3);
    const int m = getmorale(u);
    for (int seed : {3, 17, 400}) {
        setgamernd(seed);
        // The unit's dice come first and the difficulty's second; separate statements fix that
        // order, which moralecheck must share.
        const int r1 = drnsum(6, 2);
        const int r2 = drnsum(6, 2);
        // The unit must beat the difficulty plus 11 plus its dice. With morale 10 and dice 8
        // against 6 the tie is 10 + 8 - 11 - 6 = 1: at difficulty 1 it is 18 against 18 and fails,
        // at 0 it is 18 against 17 and passes.
        const int tie = m + r1 - 11 - r2;
        setgamernd(seed);
        EXPECT_FALSE(moralecheck(u, tie)) << seed;
        setgamernd(seed);
        EXPECT_TRUE(moralecheck(u, tie - 1)) << seed;
    }
    char want[100];
    setgamernd(3);
    const int r1 = drnsum(6, 2);
    const int r2 = drnsum(6, 2);
    // The log prints the difficulty with the 11 already added, so the passing call at tie - 1
    // shows as m + r1 - r2 - 1.
    std::snprintf(want, sizeof want, "Morale check succeeded (morale %d+%d vs %d+%d)", m, r1, m + r1 - r2 - 1, r2);
    EXPECT_TRUE(logged(want)) << logtext();
}

TEST_F(MoraleCheck, ResistanceChecksByMargin)
{
    const int u = mk(1, mon_man, RIGHT, 3, 3);
    const int r = getmr(u);
    struct row {
        bool (*check)(int, int, int);
        int margin;
    };
    const row rows[] = {{mrcheck15, 15}, {mrcheck11, 11}, {mrcheck7, 7}};
    for (const row &c : rows) {
        SCOPED_TRACE(c.margin);
        setgamernd(5);
        const int ud = drnsum(6, 2);
        const int sd = drnsum(6, 2);
        // The same sum as for morale, with the check's own margin in place of 11. Resistance 10
        // with dice 7 against 6 at margin 15 ties at a penetration of 7 + 10 - 6 - 15 = -4.
        const int tie = ud + r - sd - c.margin;
        setgamernd(5);
        EXPECT_FALSE(c.check(u, -1, tie)) << "a tie does not resist";
        setgamernd(5);
        EXPECT_TRUE(c.check(u, -1, tie - 1));
    }
}

TEST_F(MoraleCheck, ACommandersPathAddsHalfItsLevel)
{
    const int u = mk(1, mon_man, RIGHT, 3, 3);
    basecom(0, u);
    // Level 4 in path 4 is worth 2 here, but only when the check is asked about path 4.
    com[0].path[4] = 4;
    const int r = getmr(u);
    setgamernd(5);
    const int ud = drnsum(6, 2);
    const int sd = drnsum(6, 2);
    const int tie = ud + r + 2 - sd - 15;
    setgamernd(5);
    EXPECT_FALSE(mrcheck15(u, 4, tie));
    setgamernd(5);
    EXPECT_TRUE(mrcheck15(u, 4, tie - 1));
    setgamernd(5);
    // Path -1 drops the bonus of 2 that is still counted in tie, so the true tie moves down to tie
    // - 2 and resisting starts at tie - 3.
    EXPECT_TRUE(mrcheck15(u, -1, tie - 3));
    setgamernd(5);
    EXPECT_FALSE(mrcheck15(u, -1, tie - 2)) << "without the path the bonus is gone";
}

TEST_F(MoraleCheck, AweValues)
{
    mkmon(mon_other, "Wolf", 10, 2, 10, mf_animal);
    const int a = mk(1, mon_man, LEFT, 3, 3);
    const int wolf = mk(2, mon_other, LEFT, 3, 4);
    const int d = mk(3, mon_giant, RIGHT, 4, 3);
    EXPECT_EQ(awevalue(a, d), 0);
    setunitfx(d, bk::awe, 2);
    setunitfx(d, bk::animalawe, 5);
    EXPECT_EQ(awevalue(a, d), 2);
    EXPECT_EQ(awevalue(wolf, d), 5) << "animal awe only against animals";
    setunitfx(d, bk::sunawe, 3);
    // The highest awe counts and they are not added up: awe 2 with sun awe 3 gives 3, not 5.
    EXPECT_EQ(awevalue(a, d), 3);
    worldench(41);
    // The enchantment lifts sun awe from 3 to 5, and at sea the plain awe of 2 is what remains.
    EXPECT_EQ(awevalue(a, d), 5);
    landmap[LAND].terrain |= uint64_t{1} << tb_sea;
    EXPECT_EQ(awevalue(a, d), 2) << "no sun awe at sea, whatever the enchantments";
    EXPECT_EQ(awevalue(-1, d), 0);
}

// Awe 1 against morale 10 stops the blow when the attacker's dice fall
// below the awe's dice plus one; awe 0 draws nothing.
TEST_F(MoraleCheck, AweAgainstAStrike)
{
    const int a = mk(1, mon_man, LEFT, 3, 3);
    const int d = mk(2, mon_man, RIGHT, 4, 3);
    // The dice conditions below leave morale out, which holds only while it is 10; another value
    // would shift the tie.
    ASSERT_EQ(getmorale(a), 10);
    setgamernd(9);
    const gamerndstate before = gamernd;
    EXPECT_TRUE(awestrike(a, d, 1));
    EXPECT_EQ(gamernd.i, before.i) << "no awe, no roll";
    setunitfx(d, bk::awe, 1);
    seedwhere([] {
        const int m = drnsum(6, 2);
        return m < drnsum(6, 2) + 1;
    });
    EXPECT_FALSE(awestrike(a, d, 1));
    EXPECT_EQ(unit[a].anim, 8) << "the attacker cowers";
    EXPECT_TRUE(logged("Awe negated attack on Man"));
    // Cleared so that the zero checked after the tie shows that this second strike did not make
    // the attacker cower.
    unit[a].anim = 0;
    seedwhere([] {
        const int m = drnsum(6, 2);
        return m == drnsum(6, 2) + 1;
    });
    EXPECT_TRUE(awestrike(a, d, 1));
    EXPECT_EQ(unit[a].anim, 0);
    EXPECT_FALSE(awestrike(a, d, 0)) << "no weapon, no use";
}

TEST_F(MoraleCheck, AweStopsATrampleAndHoldsTheTrampler)
{
    const int t = mk(1, mon_giant, LEFT, 3, 3);
    const int d = mk(2, mon_man, RIGHT, 4, 3);
    // No seed is chosen here, so the awe is made large enough to swamp the trampler's dice.
    setunitfx(d, bk::awe, 30);
    EXPECT_FALSE(awetrample(t, 4, 3));
    EXPECT_GE(batdelay(unit[t]), 7500);
    EXPECT_TRUE(awetrample(t, 5, 3)) << "an empty square holds no awe";
}

// Bewilderment turns a blow away when the attacker's resistance roll falls
// below the bewilderer's; a tie lets the blow through, and the mindless
// are never bewildered.
TEST_F(MoraleCheck, BewildermentTurnsBlowsAway)
{
    const int a = mk(1, mon_man, LEFT, 3, 3);
    const int d = mk(2, mon_man, RIGHT, 4, 3);
    unit[d].flags2 |= bit(24);
    const int mr = getmr(a);
    const int pen = spellpen(d, 7, 0);
    // The resistance roll is drawn before the penetration roll, and a blow is turned only when it
    // is strictly below penetration plus dice plus 11.
    seedwhere([&] {
        const int r = mr + drnsum(6, 2);
        return r < pen + drnsum(6, 2) + 11;
    });
    EXPECT_FALSE(prestrike(a, d, 1));
    EXPECT_EQ(unit[a].anim, 8);
    EXPECT_TRUE(unit[a].affl & bit(51));
    EXPECT_TRUE(logged("Bewilder negated attack on Man"));
    // The first blow left its mark in bit 51 and the animation; without this reset the tie could
    // not be seen to leave the mark off.
    unit[a].affl = 0;
    unit[a].anim = 0;
    seedwhere([&] {
        const int r = mr + drnsum(6, 2);
        return r == pen + drnsum(6, 2) + 11;
    });
    EXPECT_TRUE(prestrike(a, d, 1));
    EXPECT_FALSE(unit[a].affl & bit(51));
    const int husk = mk(3, mon_husk, LEFT, 3, 4);
    setgamernd(9);
    const gamerndstate before = gamernd;
    EXPECT_TRUE(prestrike(husk, d, 1));
    EXPECT_EQ(gamernd.i, before.i) << "no roll for the mindless";
}

// Keeps one attacker and one defender for the whole test, so that the weapon's length and the
// defender's power are what varies between blows.
class Retaliate : public Combat {
protected:
    int a = -1, d = -1;
    void SetUp() override
    {
        Combat::SetUp();
        for (int w : {50, 51, 52}) clearweapon(w);
        weapon[50].len = 2;  // spear
        weapon[51].len = 0;  // fist
        weapon[52].len = 3;  // pike
        a = mk(1, mon_giant, LEFT, 3, 3);
        monster[mon_giant].size = 2;
        d = mk(2, mon_man, RIGHT, 4, 3);
    }
    // Strikes once with a single power in force. The log is emptied first so that an earlier row's
    // line cannot match, and the power is set back to 0 so that it does not answer the next row's
    // blow.
    bool hitby(int wnr, ukey power, int value, const char *line)
    {
        batlog_reset();
        setunitfx(d, power, value);
        retaliate(a, d, wnr, 5, 2, 0);
        setunitfx(d, power, 0);
        return logged(line);
    }
};

TEST_F(Retaliate, ByWeaponLength)
{
    struct row {
        const char *what;
        int wnr;
        ukey power;
        int value;
        const char *line;
        bool hit;
    };
    // A pair of rows brackets a limit: fire shield 3 reaches a weapon of length 2 but not 3, and
    // against length 2 acid needs 7 where 6 falls short.
    const row rows[] = {
        {"barbs on a spear", 50, bk::poisonarmor, 5, "is hit by the poisonous barbs", false},
        {"barbs on a fist", 51, bk::poisonarmor, 5, "is hit by the poisonous barbs", true},
        {"spikes on a spear", 50, bk::spikebarbs, 5, "is hit by spike barbs", false},
        {"contact poison on a fist", 51, bk::poisonskin, 5, "is hit by contact poison", true},
        {"contact poison on a spear", 50, bk::poisonskin, 5, "is hit by contact poison", false},
        {"fire shield 3 on a pike", 52, bk::fireshield, 3, "is hit by fire shield", false},
        {"fire shield 3 on a spear", 50, bk::fireshield, 3, "is hit by fire shield", true},
        {"acid 6 on a spear", 50, bk::acidshield, 6, "is hit by acid splash", false},
        {"acid 7 on a spear", 50, bk::acidshield, 7, "is hit by acid splash", true},
        {"astral shield reaches far", 52, bk::astralshield, 1, "is hit by astral shield", true},
    };
    for (const row &r : rows) EXPECT_EQ(hitby(r.wnr, r.power, r.value, r.line), r.hit) << r.what;
}

TEST_F(Retaliate, DeathCurseOnlyFromTheDead)
{
    setmonattr(mon_man, bk::deathcurse, 5);
    retaliate(a, d, 50, 5, 2, 0);
    EXPECT_FALSE(logged("Death curse strikes"));
    // The same blow is repeated with only the hit points changed, so the curse can be laid to the
    // defender's death.
    unit[d].hp = -3;
    retaliate(a, d, 50, 5, 2, 0);
    EXPECT_TRUE(logged("Death curse strikes Giant"));
}

TEST_F(Retaliate, ChargedBodyIsSpentWhenItStrikes)
{
    unit[d].flags2 |= bit(14);
    // The charge bit is set on the unit and also handed over as the last argument; the discharge
    // hurts both sides and clears the bit on the unit.
    retaliate(a, d, 50, 5, 2, bit(14));
    EXPECT_TRUE(logged("Charge body strikes Giant and Man"));
    EXPECT_FALSE(unit[d].flags2 & bit(14));
}

}  // namespace
