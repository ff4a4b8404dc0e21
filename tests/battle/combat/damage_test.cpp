// Damage: what still cancels or lessens a blow, the area caps and lost
// limbs, false damage, and the guards of the routine.
#include "tests/battle/combat/combatfix.h"

#include "world/battle/combatkeys.h"
#include "world/tables/attrkeys.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"

using namespace combatfix;

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr uint64_t SLASH = bit(40);
constexpr uint64_t PIERCE = bit(38);
constexpr uint64_t BLUNT = bit(39);
constexpr uint64_t ILLUSORY = bit(34);
constexpr uint64_t NONMAGIC = bit(21);

class Damage : public Combat {};

TEST_F(Damage, NoneAndTheDeadTakeNothing)
{
    const int u = mk(1, mon_man, RIGHT);
    unit[u].hp = 0;
    EXPECT_EQ(damage(-1, u, 50, 0, 0, 2), 0);
    EXPECT_EQ(unit[u].hp, 0);
    EXPECT_EQ(damage(-1, -1, 50, 0, 0, 2), 0);
    EXPECT_EQ(rightdead, 0);
}

TEST_F(Damage, PlainBlowComesOffTheHitPoints)
{
    const int u = mk(1, mon_giant, RIGHT, 3, 3);
    EXPECT_EQ(damage(-1, u, 120, BLUNT, 0, 2), 120);
    EXPECT_EQ(unit[u].hp, 1880);
    EXPECT_EQ(dmgreclevel, 0) << "every way out lowers the nesting";
}

// An overwhelming blow (900 and up) passes every luck and protection that a
// lesser blow would meet; the protection stays for the next blow.
TEST_F(Damage, OverwhelmingBlowIgnoresLuckAndFate)
{
    struct row {
        const char *what;
        int flag2bit;
        int64_t points;
        int dealt;
        bool keepsbit;
    };
    const row rows[] = {
        {"twist fate, lesser", uf2_twistfate, 899, 0, false},
        {"twist fate, overwhelming", uf2_twistfate, 900, 900, true},
        {"fool's luck, lesser", uf2_foolsluck1, 899, 0, false},
        {"fool's luck, overwhelming", uf2_foolsluck1, 900, 900, true},
        {"mist form, lesser", uf2_mistform, 899, 874, false},
        {"mist form, overwhelming", uf2_mistform, 900, 900, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const int u = mk(1, mon_giant, RIGHT, 3, 3);
        unit[u].flags2 |= bit(r.flag2bit);
        EXPECT_EQ(damage(-1, u, r.points, NONMAGIC | BLUNT, 0, 2), r.dealt);
        EXPECT_EQ(unit[u].hp, 2000 - r.dealt);
        EXPECT_EQ((unit[u].flags2 >> r.flag2bit) & 1, r.keepsbit ? 1u : 0u);
    }
}

TEST_F(Damage, TwistFateSparesOnePointOnlyWhenNearDeath)
{
    const int u = mk(1, mon_man, RIGHT);
    unit[u].flags2 |= bit(uf2_twistfate);
    EXPECT_EQ(damage(-1, u, 1, BLUNT, 0, 2), 1) << "3 or more hit points: a 1-point blow lands";
    EXPECT_TRUE(unit[u].flags2 & bit(uf2_twistfate));
    unit[u].hp = 2;
    EXPECT_EQ(damage(-1, u, 1, BLUNT, 0, 2), 0);
    EXPECT_EQ(unit[u].hp, 2);
    EXPECT_FALSE(unit[u].flags2 & bit(uf2_twistfate));
    EXPECT_TRUE(logged("Twist Fate negated the damage"));
}

TEST_F(Damage, FoolsLuckNegatesOneBlowThenDoublesTheNext)
{
    const int u = mk(1, mon_man, RIGHT);
    unit[u].flags2 |= bit(uf2_foolsluck1);
    EXPECT_EQ(damage(-1, u, 5, BLUNT, 0, 2), 0);
    EXPECT_EQ(unit[u].hp, 20);
    EXPECT_EQ(damage(-1, u, 1, BLUNT, 0, 2), 1) << "a 1-point blow is not doubled";
    EXPECT_EQ(damage(-1, u, 5, BLUNT, 0, 2), 10);
    EXPECT_EQ(unit[u].hp, 9);
    EXPECT_EQ(damage(-1, u, 4, BLUNT, 0, 2), 4) << "the bad luck is spent";
    EXPECT_TRUE(logged("Fool's Luck negated the damage"));
    EXPECT_TRUE(logged("Fool's Luck doubled the damage"));
}

TEST_F(Damage, MossbodyOnAFivePointBlowNegatesItAll)
{
    const int u = mk(1, mon_man, RIGHT, 4, 4);
    unit[u].flags2 |= bit(uf2_mossbody);
    // The moss draw below 75 (a solid body draws nothing for shrugging a
    // blow off), then the moss's own draw decides whether it is spent.
    seedwhere([] { return rndn(100) < 75 && rndn(30) >= 5; });
    EXPECT_EQ(damage(-1, u, 5, BLUNT, 0, 2), 0);
    EXPECT_EQ(unit[u].hp, 20);
    EXPECT_TRUE(logged("Mossbody negated 5 points of damage"));
    EXPECT_TRUE(unit[u].flags2 & bit(uf2_mossbody)) << "a draw of 5 or more keeps the moss";
    seedwhere([] { return rndn(100) < 75 && rndn(30) < 5; });
    EXPECT_EQ(damage(-1, u, 5, BLUNT, 0, 2), 0);
    EXPECT_FALSE(unit[u].flags2 & bit(uf2_mossbody)) << "a draw below the points negated spends it";
}

TEST_F(Damage, LuckNegatesOnlyAFatalBlowAndOnlyThreeTimesInFour)
{
    struct row {
        int64_t points;
        bool luckydraw;
        int dealt;
    };
    const row rows[] = {{25, true, 0}, {25, false, 25}, {19, true, 19}, {20, true, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.points);
        const int u = mk(1, mon_man, RIGHT, 2, 2);
        unit[u].flags |= bit(uf1_lucky);
        seedwhere([&] { return (rndn(100) < 75) == r.luckydraw; });
        EXPECT_EQ(damage(-1, u, r.points, BLUNT, 0, 2), r.dealt);
    }
}

// A blow to an arm, a leg or a head that counts is capped at half the
// larger of hit points and maximum; a slash that reaches the cap cuts.
TEST_F(Damage, AreaCapAndLostLimbs)
{
    struct row {
        const char *what;
        int mnr;
        int loc;
        uint64_t flags;
        int extra;
        int dealt;
        int falsedmg;
        int armslost;
        uint64_t affl;
    };
    const row rows[] = {
        {"slashed arm", mon_man, 3, SLASH, 0, 10, 0, 1, 0},
        {"illusory slash", mon_man, 3, SLASH | ILLUSORY, 0, 10, 10, 0, 0},
        {"pierced arm", mon_man, 3, PIERCE, 0, 10, 0, 0, 0},
        {"slashed arm, no afflictions", mon_man, 3, SLASH, 0x80, 10, 0, 0, 0},
        {"slashed leg", mon_man, 4, SLASH, 0, 10, 0, 0, afflmask(af_crippled)},
        {"body", mon_man, 2, SLASH, 0, 15, 0, 0, 0},
        {"head of a one-headed man", mon_man, 1, SLASH, 0, 15, 0, 0, 0},
        {"a head of two", mon_twohead, 1, SLASH, 0, 10, 0, 0, afflmask(af_losthead)},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const int u = mk(1, r.mnr, RIGHT, 5, 5);
        EXPECT_EQ(damage(-1, u, 15, r.flags, r.extra, r.loc), r.dealt);
        EXPECT_EQ(unit[u].falsedamage, r.falsedmg);
        EXPECT_EQ(unit[u].hp, 20 - (r.falsedmg ? 0 : r.dealt));
        EXPECT_EQ(getunitfx(u, ukey::armslost), r.armslost);
        EXPECT_EQ(unit[u].affl & (afflmask(af_crippled) | afflmask(af_losthead) | afflmask(af_mute)), r.affl);
    }
    EXPECT_TRUE(logged("Damage exceeded maximum possible in hit area, reduced to 10 points of damage"));
}

TEST_F(Damage, ACrippledLegIsNotLostTwice)
{
    const int u = mk(1, mon_giant, RIGHT, 5, 5);
    unit[u].affl |= afflmask(af_crippled);
    EXPECT_EQ(damage(-1, u, 1500, SLASH, 0, 4), 1000);
    EXPECT_EQ(unit[u].affl & afflmask(af_crippled), afflmask(af_crippled));
}

TEST_F(Damage, FalseDamageAddsUpAndOverloadKillsOnce)
{
    const int u = mk(1, mon_man, RIGHT, 6, 6);
    EXPECT_EQ(damage(-1, u, 5, ILLUSORY, 0, 2), 5);
    EXPECT_EQ(unit[u].falsedamage, 5);
    EXPECT_EQ(unit[u].hp, 20);
    damage(-1, u, 15, ILLUSORY, 0, 2);
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_EQ(unit[u].falsedamage, 0);
    EXPECT_EQ(rightdead, 1) << "the overload is the unit's one death";
    EXPECT_EQ(battlefield.corpse[6][6][0], 3750);
    EXPECT_TRUE(logged("takes 20 points of damage from false damage overload"));
}

TEST_F(Damage, FalseDamageLeftAfterAnOverloadIsBelowTheMaximum)
{
    const int u = mk(1, mon_man, RIGHT, 6, 6);
    setunitfx(u, bk::soulscars, 1);  // brings it back from the overload
    damage(-1, u, 45, ILLUSORY, 0, 2);
    // The blow's wounds may have lowered the maximum it comes back to.
    EXPECT_EQ(unit[u].hp, getmaxhp(u));
    EXPECT_LE(unit[u].hp, 20);
    EXPECT_EQ(unit[u].falsedamage, getmaxhp(u) - 1);
    EXPECT_EQ(rightdead, 0);
}

TEST_F(Damage, WoundsBreedMoraleProblemsBelowFourFifths)
{
    const int u = mk(1, mon_man, RIGHT, 6, 6);
    damage(-1, u, 4, BLUNT, 0, 2);
    EXPECT_EQ(unit[u].moraleproblems, 0) << "16 of 20 is not below four fifths";
    damage(-1, u, 1, BLUNT, 0, 2);
    EXPECT_EQ(unit[u].moraleproblems, 1);
}

TEST_F(Damage, HolyAvengerCountsForTheSide)
{
    const int u = mk(1, mon_giant, LEFT, 6, 6);
    unit[u].flags |= bit(22);
    damage(-1, u, 3, BLUNT, 0, 2);
    damage(-1, u, 3, ILLUSORY, 0, 2);
    EXPECT_EQ(leftavenger, 1) << "illusory damage calls no avenger";
    EXPECT_EQ(rightavenger, 0);
}

TEST_F(Damage, NestingLimit)
{
    const int u = mk(1, mon_giant, RIGHT);
    dmgreclevel = DMGMAXLEVEL;
    EXPECT_EQ(damage(-1, u, 1, BLUNT, 0, 2), 1);
    EXPECT_EQ(dmgreclevel, DMGMAXLEVEL);
    EXPECT_EXIT(
        {
            dmgreclevel = DMGMAXLEVEL + 1;
            damage(-1, u, 1, BLUNT, 0, 2);
        },
        ::testing::ExitedWithCode(1), "bad reclevel");
}

TEST_F(Damage, BadVictimStops)
{
    EXPECT_EXIT(damage(-1, MAXUNITS, 1, 0, 0, 2), ::testing::ExitedWithCode(1), "damage: bad vic");
}

// The chance to shrug a blow off (attribute 260) belongs to the ethereal:
// a solid unit with it takes the blow, and only an ethereal body draws for
// it, even when a magic blow leaves its ethereal nature no say.
TEST_F(Damage, ShruggingOffBelongsToTheEthereal)
{
    struct row {
        const char *what;
        bool ethereal;
        int chance;
        uint64_t flags;
        int dealt;
        int draws;
    };
    const row rows[] = {
        {"solid, no chance", false, 0, BLUNT, 5, 0},
        {"solid with the chance", false, 100, BLUNT, 5, 0},
        {"ethereal, magic blow, no chance", true, 0, BLUNT, 5, 1},
        {"ethereal, magic blow, sure chance", true, 100, BLUNT, 0, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const int u = mk(1, mon_giant, RIGHT, 3, 3);
        if (r.ethereal) unit[u].flags |= bit(27);
        setunitfx(u, bk::negatechance, r.chance);
        setgamernd(5);
        const gamerndstate before = gamernd;
        EXPECT_EQ(damage(-1, u, 5, r.flags, 0x80, 2), r.dealt);
        EXPECT_EQ(unit[u].hp, 2000 - r.dealt);
        // No affliction roll (extra flag 7): the ethereal draw is the only
        // one.
        int n = 0;
        const gamerndstate after = gamernd;
        gamernd = before;
        while (n < 50 && !(gamernd.i == after.i && gamernd.s == after.s && gamernd.x == after.x)) {
            rndn(2);
            n++;
        }
        EXPECT_EQ(n, r.draws);
    }
}

// A false-damage overload is the unit's one death, and the blow that caused
// it still makes its own affliction roll after it: the draws of the blow are
// those of the overload's death alone and one more.
TEST_F(Damage, OverloadKillStillRollsTheBlowsAffliction)
{
    int draws[2] = {0, 0};
    for (int overload = 0; overload < 2; overload++) {
        SCOPED_TRACE(overload);
        batlog_reset();
        for (int i = 0; i < BFCORPSES; i++) battlefield.corpse[6][6][i] = 0;
        rightdead = 0;
        const int u = mk(1, mon_man, RIGHT, 6, 6);
        unit[u].falsedamage = static_cast<int16_t>(overload ? 5 : 0);
        setgamernd(8);
        const gamerndstate before = gamernd;
        if (overload)
            damage(-1, u, 15, ILLUSORY, 0, 2);
        else
            damage(-1, u, 20, bit(55), 0, 2);  // the overload's death alone
        EXPECT_LE(unit[u].hp, 0);
        EXPECT_EQ(rightdead, 1);
        const gamerndstate after = gamernd;
        gamernd = before;
        int n = 0;
        while (n < 200 && !(gamernd.i == after.i && gamernd.s == after.s && gamernd.x == after.x)) {
            rndn(2);
            n++;
        }
        draws[overload] = n;
    }
    EXPECT_EQ(draws[1], draws[0] + 1);
}

}  // namespace
