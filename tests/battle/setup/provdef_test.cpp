// Province and castle defence: what a province raises by its owner, fort,
// terrain, sites and enchantments, how much of it each defence level buys,
// and the garrison of a besieged fort's walls and gate.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "battle/setup/provdef.h"
#include "battle/setup/preorders.h"
#include "world/battle/sqflags.h"
#include "runtime/rng.h"
#include "tests/battle/units/unitfix.h"
#include "tests/world/fixture_nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/sites.h"

using namespace unitfix;

namespace {

// The province each test sets up, also the battle's province. No type number made by SetUp
// collides with it, since province and type numbers are separate ranges.
constexpr int BATLAND = 6;
constexpr int NAT = 7;
// Row of poptypedef that stands for the province's people. SetUp points popnr at it and pop()
// fills it, so independent defence comes from here alone.
constexpr int POP = 3;

// Bundles the three results that wallpd and guardpd hand back by pointer, so a single EXPECT_EQ
// compares commander, unit and multiplier together.
struct entry {
    int com, unit, mult;
    bool operator==(const entry &) const = default;
};

// Prints the used slots as "(com unit mult)", so a whole list can be compared as one string. A
// slot with neither commander nor unit is skipped even if it has a multiplier, and an empty list
// gives "". Negative codes such as -2 are printed, because only 0 means unused.
std::string show(const deflist &l)
{
    std::string s;
    for (int i = 0; i < DEFENTRIES; i++) {
        if (l.com[i] == 0 && l.unit[i] == 0) continue;
        s += "(" + std::to_string(l.com[i]) + " " + std::to_string(l.unit[i]) + " " + std::to_string(l.mult[i]) + ")";
    }
    return s;
}

// Fixture with one province owned by NAT. A test sets attributes with nat() and pop(), then either
// reads the lists through lists() or has units raised and counts them with count().
class ProvDef : public UnitLife {
protected:
    void SetUp() override
    {
        UnitLife::SetUp();
        nfx::playnation(NAT);
        batround = 0;
        emptybattle(BATLAND, 20, 10);
        leftdepx = 4;
        rightdepx = 16;
        landrec &l = land[BATLAND];
        // Owner and fort owner are the same nation, so fort defence is that of the province's
        // owner. With fortnr 0 a test must put up the fort itself.
        l.owner = l.fortowner = NAT;
        l.fortnr = 0;
        l.popnr = POP;
        // Well above the point where an undead nation's living troops stay away; the test for that
        // lowers it to 1 and 2.
        l.population = 500;
        l.domstr = 0;
        landmap[BATLAND].terrain = 0;
        // pop() appends after the last used pair, so pairs left by an earlier test would still
        // count as defence.
        std::memset(poptypedef[POP], 0, sizeof poptypedef[POP]);
        // Plain types for the numbers the tests expect. Those that need flags, such as mermen or
        // skeletons, are made in their own tests.
        for (int m : {34, 30, 31, 17, 291, 2223, 3065, 500, 501, 502, 503, 600, 601, 602, 610, 611, 700, 701, 901,
                      905, 532, 3232})
            mkmon(m, "Defender");
        // The garrison tests change guardfactor in this shared row, so TearDown puts the whole
        // record back.
        savedfort = fort[1];
    }
    void TearDown() override
    {
        fort[1] = savedfort;
        batland = -1;
    }

    // Setting the same key again adds a value rather than replacing it: 682 given twice in
    // CapitalDefence yields two entries.
    void nat(int key, int64_t value) { nfx::nationattr(NAT, static_cast<nkey>(key), value); }
    // Writes the key and value into the first pair whose key is 0, so pairs keep the order of the
    // calls. The row must still have a free pair.
    void pop(int key, int value)
    {
        int i = 0;
        while (poptypedef[POP][i][0] > 0) i++;
        poptypedef[POP][i][0] = key;
        poptypedef[POP][i][1] = value;
    }
    // Shows what whatPD finds as "first / second". The first list counts from level 1, the second
    // only from level 20.
    std::string lists()
    {
        deflist a, b;
        whatPD(BATLAND, a, b, nullptr);
        return show(a) + " / " + show(b);
    }
    // Counts living units of a type in the province with batstate 3, the state of province
    // defenders. Commanders are counted too when their type is asked for.
    int count(int mnr)
    {
        int n = 0;
        for (int i = 0; i <= highestunit; i++)
            if (unit[i].hp > 0 && unit[i].mnr == mnr && unit[i].lnr == BATLAND && unit[i].batstate == 3) n++;
        return n;
    }

    fortrec savedfort{};
};

TEST_F(ProvDef, NothingAnywhereGivesCommanderAndMilitia)
{
    // Commander 0 in the second list means its units have no leader of their own and join the one
    // already raised.
    EXPECT_EQ(lists(), "(34 30 20) / (0 31 20)");
    land[BATLAND].fortnr = 1;
    EXPECT_EQ(lists(), "(34 30 20) / (0 31 20)") << "a fort without the owner's defence";
}

TEST_F(ProvDef, OwnersFortDefence)
{
    land[BATLAND].fortnr = 1;
    // Key 74 leads the first list, where 76 pairs with 80 and 77 with 81. The second list takes
    // its commander from 75 and its units from 78 with 82.
    nat(74, 500), nat(76, 501), nat(80, 12), nat(77, 503), nat(81, 4), nat(75, 502), nat(78, 503), nat(82, 7);
    EXPECT_EQ(lists(), "(500 501 12)(0 503 4) / (502 503 7)");
}

TEST_F(ProvDef, CapitalDefence)
{
    land[BATLAND].fortnr = 1;
    kingdom[NAT].capital = BATLAND;
    // Units under 682 pair with multipliers under 684 in the order given: 601 with 10, 602 with 5.
    // Only the first entry gets the commander.
    nat(680, 600), nat(682, 601), nat(682, 602), nat(684, 10), nat(684, 5);
    nat(681, 610), nat(683, 611), nat(685, 3);
    // Fort defence is set as well, to show that the capital's lists replace it instead of adding
    // to it.
    nat(74, 500), nat(76, 501), nat(80, 12);
    EXPECT_EQ(lists(), "(600 601 10)(0 602 5) / (610 611 3)");
    kingdom[NAT].capital = -1;
    EXPECT_EQ(lists(), "(500 501 12) / ") << "elsewhere the fort defence";
}

TEST_F(ProvDef, TerrainSpecificFortDefence)
{
    land[BATLAND].fortnr = 1;
    landmap[BATLAND].terrain = uint64_t{1} << 7;  // forest: kind 3
    // Each terrain kind has twelve keys of its own, so kind 3 begins at 416 + 36 = 452. Here b is
    // the commander, b + 2 and b + 3 are units, and b + 4 and b + 5 their multipliers.
    const int b = 416 + 12 * 3;
    nat(b, 700), nat(b + 2, 701), nat(b + 4, 9), nat(b + 3, 701), nat(b + 5, 30);
    nat(74, 500), nat(76, 501), nat(80, 12);
    EXPECT_EQ(lists(), "(700 701 9) / (0 701 30)");
}

TEST_F(ProvDef, UnderWaterFortDropsLandTypes)
{
    land[BATLAND].fortnr = 1;
    landmap[BATLAND].terrain = uint64_t{1} << 2;
    mkmon(800, "Merman", 10, 2, mf_aquatic);
    mkmon(801, "Crab", 10, 2, mf_amphibian);
    // Type 30 has neither water flag, so the entry from 174 and 178 loses its only content and
    // vanishes, multiplier 6 included.
    nat(171, 800), nat(173, 801), nat(177, 15), nat(174, 30), nat(178, 6);
    EXPECT_EQ(lists(), "(800 801 15) / ") << "an entry of nothing but a land type is dropped";
    // Starts the nation's attributes afresh; otherwise the 801 set above would still be found
    // under key 173.
    nfx::playnation(NAT);
    nat(171, 800), nat(173, 30), nat(177, 15);
    EXPECT_EQ(lists(), "(800 0 15) / ") << "the land-only type goes, its multiplier stays";
}

TEST_F(ProvDef, IndependentDefenceOfTheProvince)
{
    // Here 215 and 216 make the first entry and 218 and 219 the second, while 217 names the
    // commander, who leads both lists. The second list has no troops until the nation supplies
    // some.
    pop(215, 900), pop(216, 30), pop(217, 901), pop(218, 501), pop(219, 5);
    mkmon(900, "Spearman");
    EXPECT_EQ(lists(), "(901 900 30)(0 501 5) / (901 0 0)");
    nat(76, 503), nat(80, 10);
    EXPECT_EQ(lists(), "(901 900 30)(0 501 5) / (901 503 10)");
}

TEST_F(ProvDef, BadIndependentDefenceKeepsOnlyTheProvincesCommander)
{
    pop(215, 501), pop(216, 30), pop(235, 905);
    // With 370 set, neither the owner's commander 500 nor his troops 503 appear, and 905 from the
    // province leads both lists.
    nat(370, 1), nat(74, 500), nat(76, 503), nat(80, 10);
    EXPECT_EQ(lists(), "(905 501 30) / (905 0 0)");
    nfx::playnation(NAT);
    nat(74, 500), nat(76, 503), nat(80, 10);
    EXPECT_EQ(lists(), "(905 501 30) / (500 503 10)") << "without it the owner's commander leads";
}

TEST_F(ProvDef, UndeadNationsRaiseOnlyTheDeadInEmptyProvinces)
{
    mkmon(40, "Skeleton", 10, 2, mf_undead);
    land[BATLAND].fortnr = 1;
    nat(74, 500), nat(76, 40), nat(80, 12), nat(77, 501), nat(81, 8), nat(290, 1);
    land[BATLAND].population = 1;
    // At population 1 the living are replaced by -2: commander 500 goes while the skeletons keep
    // their 12, and the entry of 501 also loses its multiplier of 8.
    EXPECT_EQ(lists(), "(-2 40 12)(0 -2 0) / ");
    land[BATLAND].population = 2;
    EXPECT_EQ(lists(), "(500 40 12)(0 501 8) / ");
}

TEST_F(ProvDef, TeamEnchantmentsAddGuardians)
{
    land[BATLAND].fortnr = 1;
    nat(74, 500), nat(76, 501), nat(80, 12);
    nfx::putench(0, 51, -1, 1, NAT);
    EXPECT_EQ(lists(), "(500 501 12)(532 532 20) / (3232 3232 10)");
    // Written to the same enchantment slot 0, this replaces 51, so the guardians of the line above
    // are gone as well.
    nfx::putench(0, 53, -1, 1, NAT);
    EXPECT_EQ(lists(), "(500 501 12) / ") << "illusions only in the owner's dominion";
    land[BATLAND].domnation = NAT;
    land[BATLAND].domstr = 2;
    EXPECT_EQ(lists(), "(500 501 12)(2320 297 20)(-1 3233 10) / (696 696 10)");
}

TEST_F(ProvDef, LevelTwentyOpensTheSecondList)
{
    // Troops are level x multiplier / 10, with 20 as the default multiplier: level 19 gives 38.
    // The second list counts from 19, so level 29 gives (29 - 19) x 20 / 10 = 20.
    struct row {
        int level, militia, second;
    } rows[] = {{0, 0, 0}, {1, 2, 0}, {19, 38, 0}, {20, 40, 2}, {29, 58, 20}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.level);
        // Sets the battle up again for each row, or defenders raised for the previous level would
        // be counted too.
        SetUp();
        land[BATLAND].pd = static_cast<uint8_t>(r.level);
        autodef(BATLAND, -1);
        EXPECT_EQ(count(34), r.level > 0 ? 1 : 0);
        EXPECT_EQ(count(30), r.militia);
        EXPECT_EQ(count(31), r.second);
        if (r.second) {
            int commanders = 0;
            for (int c = 0; c <= highestcom; c++)
                if (com[c].unr >= 0 && unit[com[c].unr].hp > 0) commanders++;
            EXPECT_EQ(commanders, 1) << "the second militia joins the same commander";
        }
    }
}

TEST_F(ProvDef, SecondListBelowTenGivesNothingAtTwenty)
{
    nat(74, 500), nat(76, 501), nat(80, 10), nat(78, 503), nat(82, 9);
    land[BATLAND].fortnr = 1;
    land[BATLAND].pd = 20;
    autodef(BATLAND, -1);
    // The first list gives 20 x 10 / 10 = 20, which shows that the level was applied and only the
    // second list came out empty.
    EXPECT_EQ(count(501), 20);
    EXPECT_EQ(count(503), 0) << "(20 - 19) x 9 / 10 is 0";
}

TEST_F(ProvDef, DefenceCommanderIsReadyAndOnTheLine)
{
    land[BATLAND].pd = 10;
    autodef(BATLAND, -1);
    int cu = -1;
    // Level 10 keeps the second list closed, so the one commander found is that of the first list.
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0) cu = com[c].unr;
    ASSERT_GE(cu, 0);
    EXPECT_EQ(unit[cu].batstate, 3);
    EXPECT_EQ(unit[cu].homelnr, BATLAND);
    EXPECT_GE(unit[cu].batx, 12) << "deployed on the defenders' side";
}

TEST_F(ProvDef, WallAndGateSteps)
{
    int c, u, m;
    EXPECT_EQ(wallpd(BATLAND, 0, &c, &u, &m), 1);
    EXPECT_EQ((entry{c, u, m}), (entry{291, 17, 20})) << "a Captain with Archers by default";
    EXPECT_EQ(wallpd(BATLAND, 1, &c, &u, &m), 0);
    // Without a further step the outputs are still written, as -1, -1 and 0, so a caller never
    // reads old values.
    EXPECT_EQ((entry{c, u, m}), (entry{-1, -1, 0}));
    EXPECT_EQ(guardpd(BATLAND, 0, &c, &u, &m), 1);
    EXPECT_EQ((entry{c, u, m}), (entry{291, 17, 20}));
    // The first 345 pairs with the first 346 and the second with the second, giving steps 0 and 1.
    // Key 347 names a commander for step 0 only.
    nat(345, 501), nat(345, 503), nat(346, 3), nat(346, 4), nat(347, 500);
    EXPECT_EQ(wallpd(BATLAND, 0, &c, &u, &m), 1);
    EXPECT_EQ((entry{c, u, m}), (entry{500, 501, 3}));
    EXPECT_EQ(wallpd(BATLAND, 1, &c, &u, &m), 1);
    EXPECT_EQ((entry{c, u, m}), (entry{-2, 503, 4})) << "no commander of its own in the second step";
    landmap[BATLAND].terrain = uint64_t{1} << 2;
    // Keys 345 to 347 serve the wall alone, so the gate still depends on the default Captain and
    // Archers, which water rules out.
    EXPECT_EQ(guardpd(BATLAND, 0, &c, &u, &m), 0) << "no defaults under water";
}

TEST_F(ProvDef, CastleGarrison)
{
    land[BATLAND].fortnr = 1;
    fort[1].guardfactor = 10;
    ccd(BATLAND);
    int wall = -1, gate = -1;
    for (int k = 0; k <= highestcom; k++) {
        if (com[k].unr < 0) continue;
        // The two garrisons are told apart by the commander's comx: -101 on the wall, 24 at the
        // gate.
        if (com[k].comx == -101) wall = k;
        if (com[k].comx == 24) gate = k;
    }
    ASSERT_GE(wall, 0);
    ASSERT_GE(gate, 0);
    EXPECT_EQ(com[wall].comorder, 12);
    EXPECT_EQ(com[wall].squadx[0], -101);
    EXPECT_EQ(com[wall].batorder[0], preord_holdattack) << "archers without a bow hold and attack";
    EXPECT_EQ(com[gate].comorder, 2);
    EXPECT_EQ(com[gate].squadval[0], -3);
    EXPECT_EQ(com[gate].squadval[1], -3);
    EXPECT_EQ(com[gate].squadval[2], -1);
    EXPECT_EQ(com[gate].squadx[0], 24);
    EXPECT_EQ(com[gate].batorder[0], preord_holdattack);
    EXPECT_EQ(count(17), 40) << "(10 x 20 + 5) / 10 on the wall and at the gate";
}

TEST_F(ProvDef, SmallFortStillManned)
{
    land[BATLAND].fortnr = 1;
    fort[1].guardfactor = 1;
    nat(345, 17), nat(346, 3), nat(345, 17), nat(346, 3), nat(348, 17), nat(349, 3);
    ccd(BATLAND);
    EXPECT_EQ(count(17), 3) << "one unit per step: (1 x 3 + 5) / 10 is raised to 1";
    fort[1].guardfactor = 0;
    // The units of the first call are still alive, so count(17) would stay at 3; an unchanged
    // highestunit shows that none were made.
    const int before = highestunit;
    ccd(BATLAND);
    EXPECT_EQ(highestunit, before) << "a fort without defence raises nobody";
}

TEST_F(ProvDef, WardAgainstSneakingAttackers)
{
    antisneakdef(BATLAND, -1);
    EXPECT_EQ(count(2223), 0);
    nfx::putench(0, 119, BATLAND, 1, NAT);
    setgamernd(8);
    antisneakdef(BATLAND, -1);
    // One spider plus 3d6 is at least 1 + 3 = 4 and at most 1 + 18 = 19, so the bounds hold for
    // whatever the seed rolls.
    EXPECT_GE(count(2223), 4) << "a Large Spider with 3d6 more";
    EXPECT_LE(count(2223), 19);
}

using ProvDefDeath = ProvDef;

// EXPECT_EXIT runs each call in a child process, so the exit does not end the test run, and it
// matches the text against what the child wrote to stderr.
TEST_F(ProvDefDeath, NoProvinceStops)
{
    EXPECT_EXIT(autodef(-1, -1), ::testing::ExitedWithCode(1), "cad");
    EXPECT_EXIT(antisneakdef(-1, -1), ::testing::ExitedWithCode(1), "cad");
    EXPECT_EXIT(ccd(-1), ::testing::ExitedWithCode(1), "ccd");
}

}  // namespace
