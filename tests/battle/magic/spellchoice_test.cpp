// The computer's choice of battle spells: refusals of the spell value, the
// summon value, favourites and filters of the chooser, the gems a caster
// puts in, and autospell names a mod took away.
#include <gtest/gtest.h>

#include "battle/magic/autospells.h"
#include "battle/magic/blast.h"
#include "battle/magic/chains.h"
#include "world/tables/spell.h"
#include "battle/magic/bestspell.h"
#include "battle/magic/compcast.h"
#include "battle/magic/spelleval.h"
#include "battle/magic/spellscore.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "tests/battle/magic/hitfix.h"
#include "world/nations/kingdom.h"
#include "world/units/unit.h"

namespace {

using namespace hitfix;

constexpr int CNR = 1;
constexpr int S_BOLT = 300, S_SUMMON = 301, S_GEM = 302, S_SELF = 303, S_ORDERED = 304;

class SpellChoice : public HitTest {
protected:
    void SetUp() override
    {
        HitTest::SetUp();
        resetbattlemagic();
        clearms();
        clearcom(CNR);
        com[CNR].unr = ATT;
        unit[ATT].cnr = CNR;
        if (highestcom < CNR) highestcom = CNR;
        com[CNR].path[0] = 2;
        for (int s = S_BOLT; s <= S_ORDERED + 1; s++) clearspell(s);
        mk(S_BOLT, "Fixture Bolt", 0, 10, 2, 5);
        mk(S_SUMMON, "Fixture Summons", 0, 10, 1, 0);
        spell[S_SUMMON].nbr = 2;
        spell[S_SUMMON].damage = MON_MAN;
        mk(S_GEM, "Fixture Gem Bolt", 0, 200, 2, 5);
        mk(S_SELF, "Fixture Self", 0, 10, 2, 5);
        spell[S_SELF].range = 0;
        spell[S_SELF].aoe = 0;
        mk(S_ORDERED, "Fixture Ordered", 0, 10, 2, 5);
        spell[S_ORDERED].damage = 1;
        setspellend(S_ORDERED + 1);
        spellbook[NATION_A][0] = S_BOLT;
        spellbook[NATION_A][1] = S_GEM;
        spellbook[NATION_A][2] = S_ORDERED;
        spellbook[NATION_A][3] = -1;
        monster[MON_MAN].hp = 10;
        monster[MON_MAN].str = 10;
        monster[MON_MAN].att = 10;
        monster[MON_MAN].def = 10;
    }
    static void mk(int s, const char *name, int path, int fatigue, int effect, int64_t damage)
    {
        setspellname(s, name);
        spellrec &r = spell[s];
        r.school = 0;
        r.path[0] = int8_t(path);
        r.path[1] = -1;
        r.pathlevel[0] = 1;
        r.fatigue = int16_t(fatigue);
        r.range = 20;
        r.aoe = 1;
        r.nbr = 1;
        r.prec = 100;
        r.effect = effect;
        r.damage = damage;
        r.flightspr[0] = -1;
    }
};

TEST_F(SpellChoice, EvalRefusals)
{
    struct row {
        const char *what;
        void (*set)();
        int snr, item, gems, code;
    };
    const row rows[] = {
        {"no province", [] { unit[ATT].lnr = -1; }, S_BOLT, 0, 0, -9},
        {"ritual", [] { spell[S_BOLT].effect = 10002; }, S_BOLT, 0, 0, -4},
        {"under water", [] { battlefield.underwater = 1; }, S_BOLT, 0, 0, -5},
        {"needs water", [] { spell[S_BOLT].sflags = 1ull << 25 | 1ull << 23; }, S_BOLT, 0, 0, -6},
        {"second path", [] { spell[S_BOLT].path[1] = 3; spell[S_BOLT].pathlevel[1] = 1; }, S_BOLT, 0, 0, -2},
        {"first path", [] { com[CNR].path[0] = 0; }, S_BOLT, 0, 0, -1},
        {"gems not allowed", [] {}, S_GEM, 0, 0, -3},
        {"no gems left", [] {}, S_GEM, 0, 1, -3},
        {"item spell needs no level", [] { com[CNR].path[0] = 0; spell[S_SELF].effect = 20; }, S_SELF, 1, 0, 1},
    };
    for (const row &r : rows) {
        SetUp();
        r.set();
        int tx = -5, ty = -5;
        const int v = evalspell(CNR, r.snr, r.item, 1, r.gems, &tx, &ty);
        if (r.code > 0) EXPECT_GE(v, r.code) << r.what;
        else EXPECT_EQ(v, r.code) << r.what;
    }
}

TEST_F(SpellChoice, SummonValueBeforeTheRandomFactor)
{
    // 2 x 2 x (10 + 10 + 10 + 2 x 10) = 200.
    EXPECT_EQ(summonvalue(CNR, S_SUMMON, MON_MAN, 2), 200);
    spell[S_SUMMON].effect = 2001;
    EXPECT_EQ(summonvalue(CNR, S_SUMMON, MON_MAN, 2), 400);
    spell[S_SUMMON].effect = 4001;
    EXPECT_EQ(summonvalue(CNR, S_SUMMON, MON_MAN, 2), 600);
    spell[S_SUMMON].effect = 1;
    // The random factor keeps the value within 0.41 .. 1.60 of 200 (82 ..
    // 320); the fatigue of 10 / 2 per cast then divides it by 95 / 100.
    for (int seed = 1; seed <= 20; seed++) {
        setgamernd(seed);
        int tx, ty;
        const int v = evalspell(CNR, S_SUMMON, 0, 1, 0, &tx, &ty);
        EXPECT_GE(v, 82 * 100 / 95) << seed;
        EXPECT_LE(v, 320 * 100 / 95) << seed;
    }
}

TEST_F(SpellChoice, SelfSpellNeverMovesTheTarget)
{
    spell[S_SELF].effect = 8;
    unit[ATT].fatigue = 50;
    int tx = -1, ty = -1;
    evalspell(CNR, S_SELF, 0, 1, 0, &tx, &ty);
    EXPECT_EQ(tx, 3);
    EXPECT_EQ(ty, 3);
}

// The worth of a spell on the own side weighs four times in the first
// round, twice in the second and once after; the search hands the round of
// the choice down to every unit it values.
TEST_F(SpellChoice, BenefitsWeighLessAsTheBattleGoesOn)
{
    spell[S_SELF].effect = 10;
    spell[S_SELF].damage = int64_t(1) << 7;
    int byround[3] = {};
    for (int round : {0, 1, 2, 7}) {
        const int unitworth = spellunitmountscore(CNR, S_SELF, ATT, round);
        setgamernd(21);
        const int boost = drn(40);
        const int luck = drn(10);
        const int want = std::max(1, luck + unitworth * (boost + 80) / 100 - 5);
        setgamernd(21);
        int tx, ty;
        EXPECT_EQ(spellscore(CNR, S_SELF, 2, round, &tx, &ty), want) << round;
        setgamernd(21);
        const int v = evalspell(CNR, S_SELF, 0, round, 0, &tx, &ty);
        EXPECT_EQ(v, std::max(1, want * 100 / (spell[S_SELF].fatigue / 2 + 90))) << round;
        if (round <= 2) byround[round] = unitworth;
    }
    EXPECT_EQ(byround[0], 4 * byround[2]);
    EXPECT_EQ(byround[1], 2 * byround[2]);
    EXPECT_GT(byround[2], 0);
}

TEST_F(SpellChoice, TiredOrDeadCommanderChoosesNothing)
{
    unit[ATT].fatigue = 100;
    EXPECT_EQ(calcbestspell(CNR, 0, 1, 1), -9);
    EXPECT_EQ(comp_castspell(CNR, -1, 0, 1, 1), -9);
    unit[ATT].fatigue = 0;
    unit[ATT].hp = 0;
    EXPECT_EQ(calcbestspell(CNR, 0, 1, 1), -9);
    EXPECT_EQ(comp_castspell(-1, -1, 0, 1, 1), -1);
}

TEST_F(SpellChoice, OrderedFavouriteBeatsABetterSpell)
{
    setgamernd(5);
    EXPECT_EQ(calcbestspell(CNR, 0, 1, 1), S_BOLT);
    setgamernd(5);
    EXPECT_EQ(calcbestspell(CNR, S_ORDERED, 1, 1), S_ORDERED);
}

TEST_F(SpellChoice, ConservativeCasterLeavesGemSpellsAlone)
{
    spell[S_BOLT].aoe = 0;
    spell[S_BOLT].damage = 0;  // worth nothing: only the gem spell could win
    spell[S_ORDERED].damage = 0;
    com[CNR].gems[0] = 9;
    setgamernd(3);
    EXPECT_EQ(calcbestspell(CNR, 0, 1, 1), S_GEM);
    unit[ATT].flags2 |= 1ull << 31;
    setgamernd(3);
    EXPECT_EQ(calcbestspell(CNR, 0, 1, 1), -9);
    setgamernd(3);
    EXPECT_EQ(calcbestspell(CNR, 0, 1, 0), -9) << "no gems allowed";
}

TEST_F(SpellChoice, ComputerCastsTheBestSpellAtTheEnemy)
{
    setgamernd(8);
    EXPECT_EQ(comp_castspell(CNR, -1, 0, 1, 1), S_BOLT);
    EXPECT_EQ(com[CNR].castcount, 1);
    int aimed = 0;
    for (int m = 0; m <= hms; m++)
        if (ms.tick[m] != ms_free && ms.spell[m] == S_BOLT) aimed += ms.tox[m] == 4 && ms.toy[m] == 3;
    EXPECT_EQ(aimed, 1);
}

TEST_F(SpellChoice, SpellGemsNeverAboveTheLevel)
{
    struct row {
        int level, fatigue, gems, conservative;
    };
    for (const row &r : {row{1, 300, 9, 0}, row{2, 200, 9, 0}, row{3, 400, 9, 1}, row{2, 90, 9, 0}, row{1, 10, 0, 0}}) {
        com[CNR].path[0] = uint8_t(r.level);
        spell[S_GEM].fatigue = int16_t(r.fatigue);
        int lacks = -1;
        const int g = spellgems(CNR, S_GEM, r.gems, 0, 0, r.conservative, &lacks);
        EXPECT_LE(g, r.level) << r.fatigue;
        EXPECT_GE(g, 0) << r.fatigue;
        EXPECT_EQ(lacks, r.fatigue / 100 > r.level ? 1 : 0) << r.fatigue;
    }
}

// A master of the path puts an extra gem into a costly spell only while he
// keeps two to spare; the gems come off his purse when the spell is cast.
TEST_F(SpellChoice, ExtraGemsLeaveTwoToSpare)
{
    struct row {
        int gems, spent;
    };
    for (const row &r : {row{2, 1}, row{3, 1}, row{4, 2}, row{9, 2}}) {
        SetUp();
        // A spell singer: the spell tires him no more than the extra gem
        // takes off, so only the spare gems decide.
        setmonattr(MON_MAN, ukey(616), 1);
        com[CNR].path[0] = 3;
        com[CNR].gems[0] = uint8_t(r.gems);
        spell[S_GEM].pathlevel[0] = 3;
        spell[S_GEM].fatigue = 100;
        setgamernd(12);
        ASSERT_EQ(comp_castspell(CNR, S_GEM, 0, 1, 1), S_GEM) << r.gems;
        EXPECT_EQ(r.gems - com[CNR].gems[0], r.spent) << r.gems;
    }
}

TEST_F(SpellChoice, HostileClassesAndStupidCasts)
{
    EXPECT_EQ(hostileeffect(2), 1);
    EXPECT_EQ(hostileeffect(146), 1);
    EXPECT_EQ(hostileeffect(13), -1);
    EXPECT_EQ(hostileeffect(20), 0);
    // A whole-field harm against a lone enemy of a big army is foolish.
    spell[S_BOLT].aoe = 666;
    for (int u = 10; u < 40; u++) unit_(u, MON_MAN, NATION_A, 5 + u % 10, 5 + u / 10);
    EXPECT_EQ(stupidspell(CNR, S_BOLT), 1);
    spell[S_BOLT].aoe = 1;
    EXPECT_EQ(stupidspell(CNR, S_BOLT), 0);
}

TEST_F(SpellChoice, AutospellOfARemovedNameIsSkipped)
{
    EXPECT_EQ(autospellnr("No Such Spell At All"), -1);
    // The random list names spells the fixture lacks: skipped, not fatal.
    // The game's data, read by another suite, has them: their rows go.
    for (const char *n : {"Enslave Mind", "Horror Mark", "Blink", "Body Ethereal", "Soul Slay", "Paralyze", "Mind Burn"})
        for (spellrec &r : spell)
            if (std::strcmp(r.name, n) == 0) r.name[0] = 0;
    setgamernd(1);
    EXPECT_EQ(autospellnr("Nethgul"), -1);
}

// A flying spell is aimed where a moving victim will be when it lands; a
// spell without a flight look, a caster who needs no lead, or an empty
// square keep the aim.
TEST_F(SpellChoice, TargetAnticipation)
{
    struct row {
        const char *what;
        int16_t flight;
        int lead;      // attribute 302, the caster's lead skill for the spell
        int instant;   // attribute 739
        bool occupied;
        bool moves;
    };
    const row rows[] = {
        {"a flying spell leads its target", 0, 0, 0, true, true},
        {"no flight look: strikes at once", -1, 0, 0, true, false},
        {"a lead skill of 100 needs no lead", 0, 100, 0, true, false},
        {"an instant spell needs no lead", 0, 0, 1, true, false},
        {"a fast flight still leads", 0, 2, 0, true, true},
        {"nobody on the square", 0, 0, 0, false, false},
    };
    for (const row &r : rows) {
        SetUp();
        spell[S_BOLT].flightspr[0] = r.flight;
        if (r.lead) setspellattr(S_BOLT, ukey(302), r.lead);
        if (r.instant) setspellattr(S_BOLT, ukey(739), r.instant);
        int x = 10, y = 3;
        if (r.occupied) {
            unit_(OTHER, MON_MAN, NATION_B, 10, 3);
            unit[OTHER].movedx = 10;
            unit[OTHER].marchdx = 10;
        }
        const int moved = anticipatespell(CNR, S_BOLT, &x, &y);
        EXPECT_EQ(moved, r.moves ? 1 : 0) << r.what;
        if (r.moves) EXPECT_GT(x, 10) << r.what;
        else EXPECT_EQ(x, 10) << r.what;
        EXPECT_EQ(y, 3) << r.what;
    }
}

}  // namespace
