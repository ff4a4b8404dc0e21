// The monthly effects of items and unit abilities.
#include <gtest/gtest.h>

#include <cstring>

#include "host/phases/phases.h"
#include "tests/events/evfix.h"
#include "world/tables/item.h"
#include "world/units/affliction.h"

using namespace evfix;

namespace {

constexpr int GEMITEM = 1990;
constexpr int FEVERITEM = 1991;

// Each test starts from a rebuilt world holding one unit of nation A in province 1, led by
// commander 0. A test adds its own items, effects and further units, then calls one host step
// directly and reads the globals.
struct MonthlyFx : ::testing::Test {
    void SetUp() override
    {
        build();
        for (int i : {GEMITEM, FEVERITEM}) {
            // Wiping the whole row leaves the attribute set below as the item's only one, so the
            // gem counts come from nothing else.
            std::memset(&item[i], 0, sizeof item[i]);
            std::snprintf(item[i].name, sizeof item[i].name, "Fixture Trinket %d", i);
        }
        item[GEMITEM].attr[0] = {30, 2};     // two fire gems a month
        item[FEVERITEM].attr[0] = {290, 3};  // fever gems
        unitat(0, MON, 1, A);
        comat(0, 0, "Wearer");
    }
    int gems(int c)
    {
        // Sums all nine gem kinds, so a gem of an unexpected kind is noticed too.
        int n = 0;
        for (int p = 0; p < 9; p++) n += com[c].gems[p];
        return n;
    }
    void fx(int u, int key, int value)
    {
        // Takes the first slot whose key is 0, so repeated calls stack effects on one unit. With
        // every slot taken, nothing is added and nothing is reported.
        for (int s = 0; s < UNITEFFECTS; s++)
            if (unit[u].effkey[s] == 0) {
                unit[u].effkey[s] = int16_t(key);
                unit[u].effval[s] = value;
                return;
            }
    }
};

TEST_F(MonthlyFx, AnItemFillingTwoSlotsGivesItsGemsOnce)
{
    com[0].itemslot[0] = GEMITEM;
    com[0].itemslot[1] = GEMITEM;
    host_magicitems();
    EXPECT_EQ(com[0].gems[0], 2);
    // A second copy four worn items further on acts on its own.
    for (int s = 2; s <= 4; s++) com[0].itemslot[s] = FEVERITEM;
    com[0].itemslot[17] = GEMITEM;
    host_magicitems();
    // 2 from the first month, then 2 for the pair in slots 0 and 1 and 2 for the copy in slot 17.
    // The fever items add nothing, as the wearer is not diseased.
    EXPECT_EQ(com[0].gems[0], 6);
}

TEST_F(MonthlyFx, NoGemsGrowInTheWaitingPlacesOfTheDead)
{
    com[0].itemslot[17] = GEMITEM;
    unit[0].lnr = -6;
    host_magicitems();
    EXPECT_EQ(gems(0), 0);
    unit[0].lnr = -11;  // lost in time: gems still grow
    host_magicitems();
    EXPECT_EQ(gems(0), 2);
}

TEST_F(MonthlyFx, FeverGemsStopAtThirtyCarried)
{
    com[0].itemslot[17] = FEVERITEM;
    unit[0].affl |= afflmask(af_diseased);
    unit[0].hp = 1;  // far below his maximum
    host_magicitems();
    EXPECT_EQ(com[0].gems[0], 3);
    com[0].gems[0] = 0;
    // The limit counts gems of other kinds: 30 of kind 5 stop the fever gems of kind 0.
    com[0].gems[5] = 30;
    host_magicitems();
    EXPECT_EQ(com[0].gems[0], 0);
}

TEST_F(MonthlyFx, AnOwnLeperRaisesUnrestAndKillsButSickensNoOne)
{
    land[1].population = 2000;
    land[1].unrest = 0;
    fx(0, 124, 10);
    // A healthy companion of the same nation in the same province, there to show that the disease
    // passes him by.
    unitat(1, MON, 1, A);
    host_landunitfx();
    EXPECT_GT(land[1].unrest, 0);
    EXPECT_LT(land[1].population, 2000);
    EXPECT_FALSE(unit[1].affl & afflmask(af_diseased));
    EXPECT_NE(messages(A).find("A very deadly disease is spreading in Vale 1."), std::string::npos);
}

TEST_F(MonthlyFx, HereticsEndAWeakDominion)
{
    land[1].domnation = A;
    land[1].domstr = 1;
    unitat(1, MON, 1, B);
    fx(1, 184, 10);  // 20 x 10: two steps, the first sure to land
    host_landunitfx();
    // Strength 1 needs just the sure step to reach 0, so the result does not hang on the second
    // step's chance. At 0 the province also loses its dominion owner.
    EXPECT_EQ(land[1].domstr, 0);
    EXPECT_EQ(land[1].domnation, -1);
    EXPECT_NE(messages(A).find("Religious misconceptions and falsehoods are spreading in Vale 1."), std::string::npos);
}

TEST_F(MonthlyFx, PopkillAndIncunrestActMonthly)
{
    land[1].population = 100;
    land[1].unrest = 0;
    fx(0, 288, 7);
    fx(0, 223, 20);
    host_unitfx();
    // 100 - 7 = 93 people, while the value 20 raises unrest by only 2.
    EXPECT_EQ(land[1].population, 93);
    EXPECT_EQ(land[1].unrest, 2);
}

TEST_F(MonthlyFx, ADeserterVanishesWithAMessage)
{
    unitat(1, MON, 1, A);
    fx(1, 264, 100);
    host_unitfx();
    EXPECT_EQ(unit[1].lnr, -1);
    EXPECT_NE(messages(A).find("was nowhere to be found."), std::string::npos);
    // The unit without the effect stays in province 1.
    EXPECT_EQ(unit[0].lnr, 1);
}

}  // namespace
