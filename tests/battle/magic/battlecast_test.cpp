// Casting in battle, the blast list, area effects on squares, chains and
// bouncing bolts, on the small hit battle of the hit tests.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "battle/batsound.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "battle/magic/blast.h"
#include "battle/magic/blastlist.h"
#include "battle/magic/castspell.h"
#include "battle/magic/chains.h"
#include "battle/magic/communion.h"
#include "battle/magic/spellscore.h"
#include "world/tables/armor.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "tests/battle/magic/hitfix.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/nations/nation.h"
#include "world/nations/kingdom.h"

namespace {

using namespace hitfix;

constexpr int SPL = 700;   // fixture spell rows
constexpr int CNR = 1;

class BattleCast : public HitTest {
protected:
    void SetUp() override
    {
        HitTest::SetUp();
        resetbattlemagic();
        clearms();
        for (int s = SPL; s < SPL + 4; s++) clearspell(s);
        clearcom(CNR);
        com[CNR].unr = ATT;
        unit[ATT].cnr = CNR;
        if (highestcom < CNR) highestcom = CNR;
        // A one-square Fire spell of level 1, fatigue cost 100, range 20.
        spellrec &s = spell[SPL];
        setspellname(SPL, "Fixture Bolt");
        s.path[0] = 0;
        s.path[1] = -1;
        s.pathlevel[0] = 1;
        s.fatigue = 100;
        s.range = 20;
        s.aoe = 1;
        s.nbr = 1;
        s.prec = 100;
        s.effect = 2;
        s.damage = 5;
    }
    static int spellsinflight()
    {
        int n = 0;
        for (int m = 0; m <= hms; m++) n += ms.tick[m] != ms_free && ms.spell[m] > 0;
        return n;
    }
};

TEST_F(BattleCast, LevelScalingOfValuesAndAreas)
{
    struct row {
        int64_t v;
        int level;
        int64_t spell, missile;
    };
    for (const row &r : {row{2005, 3, 11, 7}, row{999, 5, 999, 999}, row{1000, 2, 2, 1}, row{5, 9, 5, 5}})
        EXPECT_EQ(levelscaled(r.v, r.level), r.spell) << r.v;
    for (const row &r : {row{2005, 3, 11, 7}, row{999, 5, 999, 999}, row{1000, 2, 2, 1}})
        EXPECT_EQ(missilescaled(r.v), r.missile) << r.v;

    struct arow {
        int area, level, first, spell, missile;
    };
    for (const arow &a : {arow{5, 3, 1, 1, 1}, arow{5, 3, 0, 5, 5}, arow{1002, 3, 1, 1, 1}, arow{1002, 3, 0, 5, 3},
                          arow{660, 3, 1, 660, 660}, arow{10002, 4, 1, 2, 2}, arow{11003, 4, 0, 7, 4},
                          arow{0, 3, 0, 0, 0}})
    {
        EXPECT_EQ(spellchainarea(a.area, a.level, a.first), a.spell) << a.area << " " << a.first;
        EXPECT_EQ(missilechainarea(a.area, a.first), a.missile) << a.area << " " << a.first;
    }
    for (int e : {1, 31, 144, 150, 500, 699, 166}) EXPECT_TRUE(damageiscode(e)) << e;
    for (int e : {2, 3, 143, 151, 700}) EXPECT_FALSE(damageiscode(e)) << e;
}

TEST_F(BattleCast, EffectCountAndFatigueBase)
{
    EXPECT_EQ(spelleffects(1002, 3, 1), 5);
    EXPECT_EQ(spelleffects(505, 3, 1), 6);
    EXPECT_EQ(spelleffects(1, 9, 1), 1);
    // Level 2 with 3 gems for a cost of 100: two spare gems, level 3 and a
    // divisor of 3 - 1 + 1 + 1.
    EXPECT_EQ(spellfatiguebase(100, 3, 1, 2), 25);
    EXPECT_EQ(spellfatiguebase(100, 1, 1, 0), 100);
}

TEST_F(BattleCast, ResultCodes)
{
    struct row {
        const char *what;
        void (*set)();
        int gems, x, kind, code;
    };
    const row rows[] = {
        {"cast", [] {}, 1, 10, 0, cs_done},
        {"busy", [] { setbatdelay(unit[ATT], 5); }, 1, 10, 0, cs_delay},
        {"busy autospell", [] { setbatdelay(unit[ATT], 5); }, 0, 10, 2, cs_done},
        {"tired", [] { unit[ATT].fatigue = 100; }, 1, 10, 0, cs_fatigue},
        {"far", [] { spell[SPL].range = 2; }, 1, 10, 0, cs_range},
        {"low", [] { com[CNR].path[0] = 0; }, 1, 10, 0, cs_level},
        {"no gems", [] {}, 0, 10, 0, cs_gems},
        {"off field", [] { unit[ATT].batx = unit[ATT].baty = -1; }, 1, 10, 0, cs_nocaster},
        {"dead", [] { unit[ATT].hp = 0; }, 1, 10, 0, cs_nocaster},
        {"in no province", [] { unit[ATT].lnr = -1; }, 1, 10, 0, cs_nounit},
        {"no unit", [] { com[CNR].unr = -1; }, 1, 10, 0, cs_nounit},
    };
    for (const row &r : rows) {
        SetUp();
        com[CNR].path[0] = 2;
        com[CNR].gems[0] = 3;
        r.set();
        const int f0 = unit[ATT].fatigue;
        EXPECT_EQ(castspell(CNR, SPL, r.gems, r.x, 3, r.kind, 0), r.code) << r.what;
        if (r.code != cs_done) {
            // Nothing is charged on a refusal.
            EXPECT_EQ(com[CNR].gems[0], 3) << r.what;
            EXPECT_EQ(unit[ATT].fatigue, f0) << r.what;
            EXPECT_EQ(spellsinflight(), 0) << r.what;
        }
    }
}

TEST_F(BattleCast, GemsLowerTheFatigue)
{
    com[CNR].path[0] = 2;
    com[CNR].gems[0] = 5;
    com[CNR].battlegems[0] = 1;
    ASSERT_EQ(castspell(CNR, SPL, 3, 10, 3, 0, 0), cs_done);
    // The battle gem pays first, the carried gems the rest.
    EXPECT_EQ(com[CNR].battlegems[0], 0);
    EXPECT_EQ(com[CNR].gems[0], 3);
    const int enc = getenc(ATT, 1);
    EXPECT_EQ(unit[ATT].fatigue, enc + 25);
    EXPECT_EQ(com[CNR].castcount, 1);
    EXPECT_EQ(spellsinflight(), 1);
    // Fewer gems than asked: the cast spends what there is.
    unit[ATT].fatigue = 0;
    com[CNR].battlegems[0] = 0;
    com[CNR].gems[0] = 1;
    ASSERT_EQ(castspell(CNR, SPL, 3, 10, 3, 0, 0), cs_done);
    EXPECT_EQ(com[CNR].gems[0], 0);
    EXPECT_EQ(unit[ATT].fatigue, enc + 50);
}

TEST_F(BattleCast, ItemAndAutospellFatigue)
{
    ASSERT_EQ(castspell(CNR, SPL, 0, 10, 3, 2, 0), cs_done);
    EXPECT_EQ(unit[ATT].fatigue, 0);
    EXPECT_EQ(batdelay(unit[ATT]), 0);
    ASSERT_EQ(castspell(CNR, SPL, 0, 10, 3, 1, 0), cs_done);
    EXPECT_EQ(unit[ATT].fatigue, 5);
    EXPECT_GE(batdelay(unit[ATT]), 7000);
    EXPECT_LT(batdelay(unit[ATT]), 8000);
}

TEST_F(BattleCast, StrengthScalesTheEffectsAndArea)
{
    com[CNR].path[0] = 3;
    com[CNR].gems[0] = 9;
    spell[SPL].nbr = 1002;
    ASSERT_EQ(castspell(CNR, SPL, 1, 10, 10, 0, 0), cs_done);
    EXPECT_EQ(spellsinflight(), 5);
    clearms();
    spell[SPL].nbr = 505;
    ASSERT_EQ(castspell(CNR, SPL, 1, 10, 10, 0, 0), cs_done);
    EXPECT_EQ(spellsinflight(), 6);
    // Area 1002 at level 3: five squares per effect in the open.
    clearms();
    spell[SPL].nbr = 1;
    spell[SPL].aoe = 1002;
    ASSERT_EQ(castspell(CNR, SPL, 1, 10, 10, 0, 0), cs_done);
    EXPECT_EQ(spellsinflight(), 5);
}

TEST_F(BattleCast, NoBlastSquareInRowOrColumnZero)
{
    com[CNR].path[0] = 1;
    com[CNR].gems[0] = 50;
    spell[SPL].aoe = 30;
    for (int i = 0; i < 5; i++) {
        clearms();
        unit[ATT].fatigue = 0;
        ASSERT_EQ(castspell(CNR, SPL, 1, 1, 1, 0, 0), cs_done);
        const int n = spellsinflight();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 30);
        for (int m = 0; m <= hms; m++)
            if (ms.tick[m] != ms_free) {
                EXPECT_GT(ms.tox[m], 0);
                EXPECT_GT(ms.toy[m], 0);
            }
    }
}

// A teleport cast on the enemy sends him to a random square away from the
// field's edge; the column is drawn before the row.
TEST_F(BattleCast, TeleportSendsTheVictimToARandomSquare)
{
    spellrec s = spell[SPL];
    s.effect = 20;
    s.aoe = 0;
    s.damage = 50;
    s.sflags = bit(14);
    s.flightspr[0] = -1;
    com[CNR].path[0] = 1;
    bool moved = false;
    for (int seed : {3, 4, 5}) {
        SetUp();
        spell[SPL] = s;
        com[CNR].path[0] = 1;
        com[CNR].gems[0] = 1;
        setgamernd(seed);
        ASSERT_EQ(castspell(CNR, SPL, 1, 4, 3, 0, 0), cs_done);
        for (int i = 0; i < 1000 && spellsinflight() > 0; i++) tickallspr(1);
        ASSERT_EQ(spellsinflight(), 0);
        const int x = unit[VIC].batx, y = unit[VIC].baty;
        ASSERT_GE(x, 1) << seed;
        ASSERT_GE(y, 1) << seed;
        EXPECT_LE(x, battlefield.width - 2) << seed;
        EXPECT_LE(y, battlefield.height - 2) << seed;
        bool there = false;
        for (int k = 0; k < BFSQUNITS; k++) there |= battlefield.unit[x][y][k] == VIC;
        EXPECT_TRUE(there) << seed;
        moved |= x != 4 || y != 3;
    }
    EXPECT_TRUE(moved);
    // On an empty field the unit lands on the drawn square itself.
    battlefield.width = 30;
    battlefield.height = 12;
    setgamernd(77);
    const int wantx = rndn(28) + 1;
    const int wanty = rndn(10) + 1;
    setgamernd(77);
    randomteleport(VIC);
    EXPECT_EQ(unit[VIC].batx, wantx);
    EXPECT_EQ(unit[VIC].baty, wanty);
}

// A single-target mind spell landing on a square of a man and a mindless
// husk draws the man every time; it never falls on the whole square.
TEST_F(BattleCast, ASingleMindTargetIsDrawnFromWhatItCanTouch)
{
    spellrec &s = spell[SPL];
    s.effect = 4;
    s.aoe = 0;
    s.damage = 1;
    s.sflags = bit(17) | bit(14);
    unit_(OTHER, MON_MINDLESS, NATION_B, 4, 3);
    for (int seed = 1; seed <= 60; seed++) {
        setgamernd(seed);
        unit[VIC].hp = unit[OTHER].hp = 30;
        spellblastsquare(CNR, SPL, 1, 4, 3);
        ASSERT_EQ(hblast, 0) << seed;
        EXPECT_EQ(blasts.unr[0], VIC) << seed;
        EXPECT_EQ(lastblastvictim, VIC) << seed;
    }
    // With nothing it could touch, the square itself is struck.
    unit_(VIC, MON_MINDLESS, NATION_B, 4, 3);
    spellblastsquare(CNR, SPL, 1, 4, 3);
    ASSERT_EQ(hblast, 0);
    EXPECT_EQ(blasts.unr[0], -1);
}

// A blessing that makes a prophet of its victim lends him the god's hit
// points; a diseased living body gains only what undying gives it.
TEST_F(BattleCast, ABenefitHealsTheDiseasedOnlyByItsUndying)
{
    kingdom[NATION_B].nationnr = NATION_B;
    dominion[NATION_B].attrkey[0] = 1004;  // undying points of the blessed
    dominion[NATION_B].attrval[0] = 3;
    dominion[NATION_B].attrkey[1] = 1005;  // hit points of the blessed
    dominion[NATION_B].attrval[1] = 5;
    dominion[NATION_B].attrkey[2] = 0;
    spell[SPL].effect = 10;
    spell[SPL].aoe = 0;
    spell[SPL].damage = int64_t(1) << 25;
    spell[SPL].sflags = bit(14);
    struct row {
        bool diseased;
        int gain;
    };
    for (const row &r : {row{false, 8}, row{true, 3}}) {
        victim(MON_MAN, NATION_B);
        unit[VIC].hp = 20;
        if (r.diseased) unit[VIC].affl |= 1;
        spellblastsquare(CNR, SPL, 1, 4, 3);
        EXPECT_TRUE(unit[VIC].flags & (uint64_t(1) << 25)) << r.diseased;
        EXPECT_EQ(unit[VIC].hp, 20 + r.gain) << r.diseased;
    }
    dominion[NATION_B].attrkey[0] = 0;
}

// A battlefield object that knows what it becomes turns into that, whatever
// the spell's own code says.
TEST_F(BattleCast, AnObjectTurnsIntoItsOwnKind)
{
    mon(MON_STATUE, "Statue", mf_inanimate);
    setmonattr(MON_STATUE, ukey(1138), MON_BEAST);
    unit_(OTHER, MON_STATUE, OBJECTNATION, 9, 9);
    spell[SPL].effect = 166;
    spell[SPL].aoe = 0;
    spell[SPL].damage = -1;
    spell[SPL].sflags = bit(14);
    spellblastsquare(CNR, SPL, 1, 9, 9);
    EXPECT_EQ(unit[OTHER].mnr, MON_BEAST);
    EXPECT_EQ(unit[OTHER].owner, NATION_A);
}

// A field-wide blast strikes every unit on a crowded field, well past two
// thousand.
TEST_F(BattleCast, AFieldWideBlastStrikesACrowdedField)
{
    bffix::field(50, 50);
    mon(MON_MAN, "Man");
    int n = 0;
    for (int x = 0; x < 50; x++)
        for (int y = 0; y < 50; y++) {
            const int u = 10 + n++;
            unit_(u, MON_MAN, NATION_B, x, y);
        }
    forcedblastlnr = bffix::BFLAND;
    forcedblastnation = NATION_A;
    fieldblastchance = 1000;
    fieldblastskip = 0;
    blastsquare(-1, 1, 1, 0, 99, 660, 2, bit(7), 0, -1, 0, 0, -1, 0, 0, 0, 0, 1);
    int struck = 0;
    for (int i = 0; i < n; i++) struck += unit[10 + i].hp < 30;
    EXPECT_EQ(struck, n);
    for (int i = 0; i < n; i++) clearunit(10 + i);
}

// A spell flies from its caster's square: one square away it lands after 32
// ticks of flight and strikes on the next.
TEST_F(BattleCast, ASpellFliesFromItsCastersSquare)
{
    resetbattlemagic();
    spell[SPL].flightspr[0] = 7;
    spell[SPL].flightspr[1] = 1;
    spell[SPL].sflags = bit(14) | bit(7);
    spell[SPL].damage = 20;
    com[CNR].path[0] = 1;
    com[CNR].gems[0] = 1;
    ASSERT_EQ(castspell(CNR, SPL, 1, 4, 3, 0, 0), cs_done);
    ASSERT_EQ(spellsinflight(), 1);
    int m = -1;
    for (int i = 0; i <= hms; i++)
        if (ms.tick[i] != ms_free && ms.spell[i] == SPL) m = i;
    ASSERT_GE(m, 0);
    EXPECT_EQ(ms.fromx[m], 3);
    EXPECT_EQ(ms.fromy[m], 3);
    EXPECT_EQ(ms.tox[m], 4);
    EXPECT_EQ(ms.toy[m], 3);
    for (int t = 0; t < 32; t++) tickallspr(1);
    EXPECT_EQ(spellsinflight(), 1);
    EXPECT_EQ(unit[VIC].hp, 30);
    tickallspr(1);
    EXPECT_EQ(spellsinflight(), 0);
    EXPECT_LT(unit[VIC].hp, 30);
}

// A spell scattered onto the field's first column has no centre square; the
// second square's walk may step back onto that centre, where it ends with
// nothing. On a field three columns wide, a third of the casts land in
// column 0 and two thirds of those launch no spell at all.
TEST_F(BattleCast, AWalkMayEndOnTheCentreItDidNotKeep)
{
    battlefield.width = 3;
    battlefield.height = 20;
    bffix::put(ATT, 2, 10);
    spell[SPL].aoe = 2;
    setspellattr(SPL, ukey(579), 1);
    spell[SPL].fatigue = 0;
    com[CNR].path[0] = 1;
    constexpr int casts = 20000;
    int none = 0;
    setgamernd(2718);
    for (int i = 0; i < casts; i++) {
        clearms();
        unit[ATT].fatigue = 0;
        setbatdelay(unit[ATT], 0);
        ASSERT_EQ(castspell(CNR, SPL, 0, 1, 10, 2, 0), cs_done);
        none += spellsinflight() == 0;
    }
    // Two in nine; were the centre skipped, five in twenty-four.
    EXPECT_GT(none * 1000 / casts, 214);
    EXPECT_LT(none * 1000 / casts, 230);
}

// A spell that shatters armour breaks a plain helmet however thick it is:
// the roll of 10 + 2d6 meets the helmet's craft, not its protection.
TEST_F(BattleCast, ShatteringBreaksPlainGearHoweverThick)
{
    struct row {
        int level;
        bool broken;
    };
    for (const row &r : {row{0, true}, row{6, false}}) {
        SetUp();
        armrec &a = armrow(31);
        a = armrec{};
        std::strcpy(a.name, "Fixture helm");
        a.type = armtype_helmet;
        a.prot[0] = armprot{loc_head, 100};
        fxcommon::baseitem(42);
        setitemtype(42, it_helmet, r.level);
        item[42].armor = 31;
        constexpr int VCNR = 2;
        fxcommon::basecom(VCNR, VIC);
        com[VCNR].itemslot[12] = 42;
        spell[SPL].effect = 159;
        spell[SPL].aoe = 1;
        spell[SPL].damage = 30;
        spell[SPL].sflags = bit(7) | bit(14);
        setgamernd(8);
        spellblastsquare(CNR, SPL, 1, 4, 3);
        EXPECT_EQ(com[VCNR].itemslot[12] == 0, r.broken) << r.level;
    }
}

TEST_F(BattleCast, BlastListAddersAndBeam)
{
    clearblasts();
    addblastbeam(3, 3, 6, 3);
    ASSERT_EQ(hblast, 2);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(blasts.x[i], 3 + i);
        EXPECT_EQ(blasts.y[i], 3);
    }
    clearblasts();
    EXPECT_EQ(addblast(-1, 3, -1), -1);
    EXPECT_EQ(addblast(20, 3, -1), -1);
    EXPECT_EQ(addblast(5, 5, -1), 0);
    EXPECT_EQ(addblast(5, 5, -1), -1);  // a bare square only once
    EXPECT_EQ(addblast(5, 5, VIC), 1);  // a named unit may share it
}

TEST_F(BattleCast, AreaIsCappedAndCutByTheEdge)
{
    EXPECT_EQ(addblasts(-1, 10, 10, 120, 0, 0), 100);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i <= hblast; i++) seen.insert({blasts.x[i], blasts.y[i]});
    EXPECT_EQ(seen.size(), 100u);
    const int corner = addblasts(-1, 0, 0, 40, 0, 0);
    EXPECT_GE(corner, 1);
    EXPECT_LT(corner, 40);
    // The same seed walks the same squares.
    setgamernd(99);
    addblasts(-1, 10, 10, 25, 0, 0);
    std::vector<int> a;
    for (int i = 0; i <= hblast; i++) a.push_back(blasts.x[i] * 100 + blasts.y[i]);
    setgamernd(99);
    addblasts(-1, 10, 10, 25, 0, 0);
    std::vector<int> b;
    for (int i = 0; i <= hblast; i++) b.push_back(blasts.x[i] * 100 + blasts.y[i]);
    EXPECT_EQ(a, b);
}

TEST_F(BattleCast, WholeProvinceWithTheMindBitSparesTheMindless)
{
    unit_(OTHER, MON_MINDLESS, NATION_B, 8, 8);
    unit_(4, MON_MAN, NATION_B, 12, 12);
    blastsquare(ATT, 4, 3, 0, 0, 666, 0, bit(17), 0, -1, 0, 0, -1, 0, 0, 0, 0, 0);
    std::set<int> named;
    for (int i = 0; i <= hblast; i++) {
        EXPECT_TRUE(battlefield.unit[blasts.x[i]][blasts.y[i]][0] >= 0) << "no empty squares";
        named.insert(blasts.x[i] * 100 + blasts.y[i]);
    }
    EXPECT_EQ(named, (std::set<int>{303, 403, 1212}));
}

TEST_F(BattleCast, AMissileWithoutShieldPassThroughMissesOftenAgainstAnAirShield)
{
    unit[VIC].effkey[0] = int16_t(ukey::airshield);
    unit[VIC].effval[0] = 90;
    struct row {
        uint64_t flags;
        int lo, hi;
    };
    for (const row &r : {row{0, 0, 30}, row{bit(14), 100, 100}}) {
        int struck = 0;
        for (int i = 0; i < 100; i++) {
            unit[VIC].hp = 30;
            unit[VIC].fatigue = 0;
            if (blastsquare(ATT, 4, 3, 0, 1, 0, 2, r.flags | bit(7), 0, -1, 0, 0, -1, 0, 0, 0, 0, 0) >= 0) struck++;
        }
        EXPECT_GE(struck, r.lo) << r.flags;
        EXPECT_LE(struck, r.hi) << r.flags;
    }
}

TEST_F(BattleCast, SelfTargetStrikesTheCasterAndTheWholeCommunion)
{
    blastsquare(ATT, 3, 3, 0, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0);
    ASSERT_EQ(hblast, 0);
    EXPECT_EQ(blasts.unr[0], ATT);
}

TEST_F(BattleCast, SameVictimIsStruckAgain)
{
    blastsquare(ATT, 4, 3, 0, 1, 0, 2, bit(14), 0, -1, 0, 0, -1, 0, 0, 0, 0, 0);
    ASSERT_EQ(lastblastvictim, VIC);
    bffix::put(OTHER, 9, 9);
    blastsquare(ATT, 9, 9, 0, 1, 0, 2, bit(14), 0, -1, 0, 0, -1, 1, 0, 0, 0, 0);
    EXPECT_EQ(blasts.unr[0], VIC);
}

TEST_F(BattleCast, AChainIntoItselfStopsWithALogLine)
{
    spell[SPL].nextspell = SPL;
    spell[SPL].nbr = 1;
    const int level = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    spellblastsquare(CNR, SPL, 1, 15, 15);
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    debuglevel = level;
    EXPECT_NE(out.find("infinite nextspell loop 'Fixture Bolt'"), std::string::npos) << out;
    weapon[90].dmg = 1;
    weapon[90].effect = 2;
    weapon[90].aoe = 1;
    weapon[90].secondary = -90;
    std::strcpy(weapon[90].name, "Looping Shot");
    debuglevel = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    missileblastsquare(ATT, 90, 15, 15, 0, 0);
    const std::string out2 = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    debuglevel = level;
    EXPECT_NE(out2.find("infinite nextmissile loop 'Looping Shot'"), std::string::npos) << out2;
}

TEST_F(BattleCast, ChainStrikesEveryMemberOnTheSquare)
{
    spell[SPL + 1] = spell[SPL];
    spell[SPL + 1].damage = 7;
    spell[SPL].nextspell = SPL + 1;
    spell[SPL].aoe = 1;
    const int hp0 = unit[VIC].hp;
    spellblastsquare(CNR, SPL, 1, 4, 3);
    EXPECT_LT(unit[VIC].hp, hp0);
}

TEST_F(BattleCast, BounceEndsWithNobodyInRange)
{
    const int b = newbounce();
    ASSERT_EQ(b, 0);
    bounce[b].caster = ATT;
    bounce[b].x = 19;
    bounce[b].y = 19;
    bounce[b].range = 2;
    bounce[b].bounces = 5;
    bounce[b].effect = 2;
    bounce[b].damage = 1;
    bounceblast(b, 1);
    EXPECT_EQ(bounce[b].caster, -2);
    // In range, the bolt jumps and strikes.
    const int c = newbounce();
    bounce[c].caster = ATT;
    bounce[c].x = 5;
    bounce[c].y = 3;
    bounce[c].range = 2;
    bounce[c].bounces = 2;
    bounce[c].effect = 2;
    bounce[c].damage = 1;
    bounce[c].interval = 3;
    bounceblast(c, 1);
    EXPECT_EQ(bounce[c].nstruck, 1);
    EXPECT_EQ(bounce[c].bounces, 1);
    EXPECT_EQ(bounce[c].countdown, 3);
    bounceblast(c, 1);
    EXPECT_EQ(bounce[c].nstruck, 1) << "still counting down";
}

// Independents summoned by a spell come as many as the summon code says:
// one of a plain type, and a lone lord as a single commander.
TEST_F(BattleCast, IndependentSummonsByTheirCode)
{
    constexpr int LONELORD = 1948;
    struct row {
        int code, units, commanders;
    };
    for (const row &r : {row{MON_MAN, 1, 0}, row{LONELORD, 0, 1}}) {
        SetUp();
        mon(LONELORD, "Lone Lord");
        spell[SPL].effect = 31;
        spell[SPL].damage = r.code;
        spellblastsquare(CNR, SPL, 1, 10, 10);
        int made = 0, lords = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == 3 && unit[u].mnr == r.code) {
                made++;
                lords += unit[u].cnr >= 0 && com[unit[u].cnr].unr == u;
            }
        EXPECT_EQ(made - lords, r.units) << r.code;
        EXPECT_EQ(lords, r.commanders) << r.code;
    }
}

TEST_F(BattleCast, BounceBlastEntersTheTable)
{
    spell[SPL].effect = 134;
    setspellattr(SPL, ukey(617), 3);
    blastsquare(ATT, 6, 6, 0, 4, 0, 134, 0, 0, -1, 0, 0, -1, 0, 0, SPL, 0, 0);
    ASSERT_EQ(hbounce, 0);
    EXPECT_EQ(bounce[0].caster, ATT);
    EXPECT_EQ(bounce[0].bounces, 3);
    EXPECT_EQ(bounce[0].damage, 4);
    // A bolt of effect 2 with range 2, drawn as look 285 with sound 24, that
    // first leaps after 25 ticks and then every 100.
    EXPECT_EQ(bounce[0].effect, 2);
    EXPECT_EQ(bounce[0].range, 2);
    EXPECT_EQ(bounce[0].sprite, 285);
    EXPECT_EQ(bounce[0].sound, 24);
    EXPECT_EQ(bounce[0].countdown, 25);
    EXPECT_EQ(bounce[0].interval, 100);
    EXPECT_EQ(bounce[0].px, 6.0f);
    EXPECT_EQ(bounce[0].py, 6.0f);
    blastsquare(ATT, 6, 6, 0, 4, 0, 134, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0);
    EXPECT_EQ(bounce[1].bounces, 5) << "five bounces by default";
}

// Each leap moves the bolt's drawn position to its victim and sounds there;
// the sound waits for a shown battle.
TEST_F(BattleCast, BounceLeapsWithItsLookAndSound)
{
    initbatsoundlock();
    clearbatsounds();
    batview_open = 1;
    blastsquare(ATT, 5, 3, 0, 1, 0, 134, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0);
    ASSERT_EQ(hbounce, 0);
    bounceblast(0, 24);
    EXPECT_EQ(bounce[0].nstruck, 0) << "still counting down";
    EXPECT_EQ(batsoundswaiting(), 0);
    bounceblast(0, 1);
    ASSERT_EQ(bounce[0].nstruck, 1);
    const int t = bounce[0].struck[0];
    EXPECT_EQ(bounce[0].px, float(unit[t].batx));
    EXPECT_EQ(bounce[0].py, float(unit[t].baty));
    EXPECT_EQ(bounce[0].countdown, 100);
    ASSERT_EQ(batsoundswaiting(), 1);
    int vol = 0, pan = 0, due = 0;
    EXPECT_EQ(batsoundat(batsoundhighest(), &vol, &pan, &due), 24);
    EXPECT_EQ(pan, soundpan(unit[t].batx));
    batview_open = 0;
    bounceblast(0, 100);
    EXPECT_EQ(bounce[0].nstruck, 2);
    EXPECT_EQ(batsoundswaiting(), 1) << "no sound while no battle is shown";
    clearbatsounds();
}

TEST_F(BattleCast, BounceTableFull)
{
    for (int i = 0; i < MAXBOUNCES; i++) {
        const int b = newbounce();
        ASSERT_EQ(b, i);
        bounce[b].caster = ATT;
    }
    EXPECT_EQ(newbounce(), -1);
}

}  // namespace
