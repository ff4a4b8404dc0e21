// Global enchantments acting on a battle: which ones reach it, the heat and
// cold pair that cancel each other, scavengers that stop coming, disease and
// rage among the visited units, and the squares a field-wide storm visits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "battle/field/enchbattle.h"
#include "battle/units/battlecreate.h"
#include "world/battle/sqflags.h"
#include "battle/magic/blast.h"
#include "runtime/rng.h"
#include "tests/battle/units/unitfix.h"
#include "world/provinces/scales.h"
#include "world/units/combatval.h"
#include "world/units/unitflags.h"

using namespace unitfix;

namespace {

constexpr int BATLAND = 6;
constexpr int OTHERLAND = 9;
constexpr int NAT = 7;
constexpr int FOE = 8;
constexpr int mon_scav = 815;
constexpr int mon_scav2 = 816;
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// Adds an empty 24 by 12 battle to the UnitLife fixture. The visiting step and the spawn counts
// are globals that enchbattle moves on, so each test has to start them at 0.
class EnchBattle : public UnitLife {
protected:
    void SetUp() override
    {
        UnitLife::SetUp();
        lastmonster = 2000;
        emptybattle(BATLAND, 24, 12);
        enchstep = 0;
        spawnsa = spawnsb = 0;
        mkmon(mon_scav, "Carrion Beast");
        mkmon(mon_scav2, "Carrion Lord");
        // No test expects a chance of -7, so finding it afterwards shows that no field-wide strike
        // was handed over.
        fieldblastchance = fieldblastskip = -7;
        setgamernd(99);
    }
    void TearDown() override { batland = -1; }

    // A unit of the nation standing at (x, y).
    static int stand(int unr, int nation, int x, int y, int hp = 10)
    {
        return standat(unr, mon_soldier, hp, BATLAND, nation, x, y);
    }
    // Puts a fresh record in the slot and raises highestench to cover it, but does not lower it,
    // so a test that reuses slots has to reset it. A target of -1 means world-wide.
    static void putench(int slot, int enchnr, int target, int caster, int nation)
    {
        ench[slot] = enchrec{};
        ench[slot].enchnr = static_cast<int16_t>(enchnr);
        ench[slot].target = static_cast<int16_t>(target);
        ench[slot].caster = caster;
        ench[slot].castnation = static_cast<int16_t>(nation);
        ench[slot].known = target == -1 ? 1 : 0;
        if (slot > highestench) highestench = slot;
    }
};

// The chance is in thousandths, emptyskip in hundredths of the empty squares: 1000 takes all 288
// squares, 100 about 29 of them, and emptyskip 100 leaves just the two where units stand.
TEST_F(EnchBattle, StormSquareChoice)
{
    stand(1, NAT, 3, 2);
    stand(2, FOE, 10, 7);
    struct choosecase {
        const char *name;
        int chance, emptyskip;
        int minsquares, maxsquares;
        bool unitsonly;
    } cases[] = {
        {"chance 0 strikes nothing", 0, 0, 0, 0, false},
        {"every square", 1000, 0, 24 * 12, 24 * 12, false},
        {"emptyskip 100 keeps only squares with units", 1000, 100, 2, 2, true},
        {"a tenth of the squares", 100, 0, 10, 50, false},
    };
    for (const choosecase &c : cases) {
        SCOPED_TRACE(c.name);
        int n = 0;
        bool onlyunits = true;
        int lastrow = -1, lastcol = -1;
        bool inorder = true;
        bfchoose(c.chance, c.emptyskip, [&](int x, int y) {
            n++;
            if (battlefield.unit[x][y][0] < 0) onlyunits = false;
            // The row may not go back and within a row the column must rise, so a square visited
            // twice fails as well.
            if (y < lastrow || (y == lastrow && x <= lastcol)) inorder = false;
            lastrow = y;
            lastcol = x;
        });
        EXPECT_GE(n, c.minsquares);
        EXPECT_LE(n, c.maxsquares);
        if (c.unitsonly) {
            EXPECT_TRUE(onlyunits);
        }
        EXPECT_TRUE(inorder) << "row by row";
    }
}

// Effect 144 leaves its 45 and 12 in the two globals for one strike over the whole field. Effect
// 151 chooses its squares during the call instead, which shows in the generator moving while the
// -7 stays.
TEST_F(EnchBattle, FieldWideEffectsHandTheirChancesToOneStrike)
{
    bfblast(-1, 8, 45, 12, 144, 160, 10227, 5, 1, 0);
    EXPECT_EQ(fieldblastchance, 45);
    EXPECT_EQ(fieldblastskip, 12);
    fieldblastchance = -7;
    const gamerndstate before = gamernd;
    bfblast(-1, 8, 45, 12, 151, 160, 10227, 5, 1, 0);
    EXPECT_EQ(fieldblastchance, -7) << "effect 151 is struck square by square";
    EXPECT_NE(gamernd.i, before.i);
}

// Slots 0 and 32 both belong to the call with start 0, so one call sees the pair. The chance
// follows the province's scale 2: at a scale of 1, heat hands over 55 and cold without snow 70 + 5
// - 10 = 65. Two enchantments on the battle itself cancel, but world-wide cold leaves such heat
// acting.
TEST_F(EnchBattle, HeatAndColdCancelEachOther)
{
    const int cold = getscale(BATLAND, 2);
    struct paircase {
        const char *name;
        int heattarget, coldtarget;  // -2: not there
        int chance;                  // -7: neither acted
    } cases[] = {
        {"heat alone", BATLAND, -2, 60 - 5 * cold},
        {"cold alone, no snow", -2, BATLAND, 70 + 5 * cold - 10},
        {"both on the battle", BATLAND, BATLAND, -7},
        {"heat elsewhere does nothing", OTHERLAND, -2, -7},
        {"world-wide heat reaches every battle", -1, -2, 60 - 5 * cold},
        {"world-wide cold gives way to heat on the battle", BATLAND, -1, 60 - 5 * cold},
    };
    for (const paircase &c : cases) {
        SCOPED_TRACE(c.name);
        // putench does not lower highestench, so the slots of the row before are wiped and the
        // mark is put back by hand.
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        if (c.heattarget != -2) putench(0, 6, c.heattarget, -1, FOE);
        if (c.coldtarget != -2) putench(32, 9, c.coldtarget, -1, FOE);
        fieldblastchance = -7;
        enchbattle(0);
        EXPECT_EQ(fieldblastchance, c.chance);
    }
}

// The first call must also leave enchstep at 0. If it moved on without a slot of its own to act,
// the second call would be at step 2 and pass over unit 1.
TEST_F(EnchBattle, OnlyEveryThirtySecondSlotPerCall)
{
    putench(5, 10, BATLAND, -1, FOE);  // disease among the wounded
    stand(1, NAT, 3, 3, 5);            // wounded, visited at step 1
    enchbattle(0);
    EXPECT_EQ(unit[1].affl & 1, 0u) << "slot 5 waits for the call with start 5";
    enchbattle(5);
    EXPECT_EQ(unit[1].affl & 1, 1u);
}

// A call visits the units whose number modulo 16 equals the new enchstep. Units 1, 17, 33 and 49
// all fall in step 1, so 33 and 49 are spared for what they are and not for want of a visit; unit
// 2 waits for the second call.
TEST_F(EnchBattle, DiseaseReachesTheVisitedWounded)
{
    putench(0, 10, BATLAND, -1, FOE);
    stand(1, NAT, 3, 3, 5);   // wounded, visited at step 1
    stand(17, NAT, 4, 3, 5);  // wounded, visited at step 1
    stand(2, NAT, 5, 3, 5);   // wounded, visited at step 2
    stand(33, NAT, 6, 3);     // unhurt
    monrow(mon_mage).flags |= mf_inanimate;
    stand(49, NAT, 7, 3, 5);
    unit[49].mnr = mon_mage;  // a wounded statue never sickens
    enchbattle(0);
    EXPECT_EQ(enchstep, 1);
    EXPECT_TRUE(unit[1].affl & 1);
    EXPECT_TRUE(unit[17].affl & 1);
    EXPECT_FALSE(unit[2].affl & 1);
    EXPECT_FALSE(unit[33].affl & 1);
    EXPECT_FALSE(unit[49].affl & 1);
    enchbattle(0);
    EXPECT_TRUE(unit[2].affl & 1);

    enchstep = 15;
    enchbattle(0);
    EXPECT_EQ(enchstep, 0) << "after 15 the visits start over";
}

TEST_F(EnchBattle, RageTakesTheEnchantersOwnWounded)
{
    putench(0, 13, BATLAND, -1, NAT);
    stand(1, NAT, 3, 3, 5);
    stand(17, FOE, 4, 3, 5);
    batround = 10;
    enchbattle(0);
    EXPECT_TRUE(unit[1].flags & ufbit(uf1_berserk));
    EXPECT_FALSE(unit[17].flags & ufbit(uf1_berserk)) << "only the enchanter's nation";
    batround = 120;
    // The old rage is cleared and the step set back so that unit 1 is visited again; only the
    // round differs from the first half.
    unit[1].flags = 0;
    enchstep = 0;
    enchbattle(0);
    EXPECT_FALSE(unit[1].flags & ufbit(uf1_berserk)) << "no rage after round 100";
}

// The chance falls by 2 with each counted coming: 25 - 2 x 12 = 1 still allows one more, 25 - 2 x
// 13 = -1 none, so the count can reach 13 but not pass it.
TEST_F(EnchBattle, ScavengersStopComingAfterTheirCount)
{
    const int caster = stand(40, FOE, 20, 5);
    putench(0, 78, BATLAND, caster, FOE);
    for (int i = 0; i < 8; i++) stand(1 + i, NAT, 2 + 2 * i, 4 + (i % 3), 3);

    spawnsa = 13;
    const int before = highestunit;
    for (int k = 0; k < 1500; k++) enchbattle(0);
    EXPECT_EQ(highestunit, before) << "25 - 2 x 13 is below nothing";
    EXPECT_EQ(spawnsa, 13);

    spawnsa = 0;
    int last = 0;
    for (int k = 0; k < 3000; k++) {
        enchbattle(0);
        ASSERT_GE(spawnsa, last);
        last = spawnsa;
    }
    EXPECT_GT(spawnsa, 0);
    EXPECT_LE(spawnsa, 13);
    std::set<int> columns;
    for (int i = 1; i <= 8; i++) columns.insert(unit[i].batx);
    int made = 0;
    for (int u = before + 1; u <= highestunit; u++) {
        if (unit[u].hp <= 0) continue;
        made++;
        EXPECT_TRUE(unit[u].mnr == mon_scav || unit[u].mnr == mon_scav2);
        EXPECT_EQ(unit[u].owner, FOE) << "they serve the caster's nation";
        EXPECT_EQ(unit[u].batstate, TEMP_SUMMONED);
    }
    EXPECT_GE(made, spawnsa);
}

TEST_F(EnchBattle, VisualsWithoutACasterShowNothing)
{
    putench(0, 102, -1, -1, FOE);
    const gamerndstate before = gamernd;
    enchbattle(0);
    EXPECT_NE(gamernd.i, before.i) << "the squares are drawn all the same";
}

// Here the count ends at 10, where 20 - 2 x 10 is 0. The wounded all stand on row 6, so a
// newcomer's row is enough to tell that it did not appear far from them.
TEST_F(EnchBattle, FlockSpawnsOnTheWoundedsOwnSquare)
{
    mkmon(1821, "Carrion Flock", 4, 1);
    const int caster = stand(40, FOE, 20, 5);
    putench(0, 86, BATLAND, caster, FOE);
    for (int i = 0; i < 6; i++) stand(1 + i, NAT, 3 + 3 * i, 6, 3);
    spawnsb = 10;
    const int before = highestunit;
    for (int k = 0; k < 1000; k++) enchbattle(0);
    EXPECT_EQ(highestunit, before) << "20 - 2 x 10 leaves no chance";

    spawnsb = 0;
    for (int k = 0; k < 600 && spawnsb == 0; k++) enchbattle(0);
    ASSERT_GT(spawnsb, 0);
    for (int u = before + 1; u <= highestunit; u++) {
        if (unit[u].hp <= 0) continue;
        EXPECT_EQ(unit[u].mnr, 1821);
        EXPECT_EQ(unit[u].owner, FOE);
        EXPECT_LE(std::abs(unit[u].baty - 6), 1) << "beside the wounded it came for";
    }
}

TEST_F(EnchBattle, FieldWideEnchantmentsHandOverTheirChances)
{
    putench(0, 45, BATLAND, -1, FOE);
    enchbattle(0);
    EXPECT_EQ(fieldblastchance, 10);
    EXPECT_EQ(fieldblastskip, 50);
}

TEST_F(EnchBattle, SlumberFallsOnTheEnchantersEnemies)
{
    putench(0, 127, BATLAND, -1, NAT);
    monstats strongwill;
    strongwill.mr = 18;
    setmonstats(mon_soldier, strongwill);
    // Unit 17 shares step 1 with unit 1 and is visited in every trial, so it stays awake because
    // of its nation and not for want of a visit.
    const int friendunit = stand(17, NAT, 6, 6);
    int slept = 0;
    for (int t = 0; t < 600; t++) {
        emptysquare(3, 3);
        const int u = stand(1, FOE, 3, 3);
        enchstep = 0;  // this call visits units 1, 17, 33 ...
        // The test takes the draws enchbattle will take, in the same order, then puts the
        // generator back. The two sums are drawn only when the first draw passes, and in separate
        // statements, since C++ does not fix the order of calls within one sum.
        const gamerndstate start = gamernd;
        bool expect = false;
        if (rndn(100) < 5) {
            const int x = drnsum(6, 2);
            const int y = drnsum(6, 2);
            expect = getmr(u) + x > 18 + y;
        }
        gamernd = start;
        enchbattle(0);
        ASSERT_EQ((unit[u].affl & bit(10)) != 0, expect) << t;
        slept += expect;
    }
    EXPECT_GT(slept, 0);
    EXPECT_EQ(unit[friendunit].affl & bit(10), 0u) << "the enchanter's own side sleeps on";
}

// The same unit and enchantment act in the disease test; with batland at -1 not even the visiting
// step may move on.
TEST_F(EnchBattle, NothingWithoutABattle)
{
    putench(0, 10, BATLAND, -1, FOE);
    stand(1, NAT, 3, 3, 5);
    batland = -1;
    enchbattle(0);
    EXPECT_EQ(enchstep, 0);
    EXPECT_FALSE(unit[1].affl & 1);
}

}  // namespace
