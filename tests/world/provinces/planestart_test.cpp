// The province a nation's view of a plane starts at.
#include <gtest/gtest.h>

#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/planestart.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

// Checks which province planestartprov picks for a nation on a plane, one test for each step of
// its order of preference. The fixture lays out plane 0 as provinces 1 to 10 and plane 1 as 11 to
// 30, with nobody owning anything, and each test adds just enough to make one step win. What a
// nation sees is cached, so whatever changes ownership, knowledge or commanders clears the info
// cache before asking.
constexpr int N = 7;

class PlaneStart : public testing::Test {
protected:
    void SetUp() override
    {
        clearworld(1);
        highestland = 30;
        highestplane = 1;
        plane[0].first = 1, plane[0].last = 10;
        plane[1].first = 11, plane[1].last = 30;
        for (int i = 1; i <= 30; i++) land[i].owner = land[i].fortowner = 0;
        clearinfocache();
    }
    void TearDown() override
    {
        clearworld(1);
        clearinfocache();
    }
    // A live commander of the nation standing in the province.
    static void commanderat(int lnr)
    {
        // Unit 0 and commander 0 point at each other, through cnr and unr, and both highest
        // indexes are 0, so the pair is the whole population.
        unit[0].hp = 10, unit[0].lnr = static_cast<int16_t>(lnr), unit[0].owner = N, unit[0].master = -1;
        com[0].unr = 0;
        highestunit = 0, highestcom = 0;
        unit[0].cnr = 0;
        clearinfocache();
    }
    static void knows(int lnr)
    {
        land[lnr].knows[N] = 1;
        clearinfocache();
    }
};

TEST_F(PlaneStart, TheFortHeldComesFirst)
{
    land[14].owner = N;
    land[20].fortowner = N;
    clearinfocache();
    EXPECT_EQ(planestartprov(N, 1), 20);
}

TEST_F(PlaneStart, ThenTheFirstOwnedProvince)
{
    // Province 12 is seen and has the lower number, so the answer 16 shows that ownership outranks
    // knowledge.
    knows(12);
    land[16].owner = N;
    land[16].fortowner = 3;  // besieged: the land is still the nation's
    land[18].owner = N;
    land[18].fortowner = 3;
    clearinfocache();
    EXPECT_EQ(planestartprov(N, 1), 16);
}

TEST_F(PlaneStart, ThenASeenProvinceWithOwnCommander)
{
    knows(12);
    knows(25);
    commanderat(25);
    EXPECT_EQ(planestartprov(N, 1), 25);
}

TEST_F(PlaneStart, ThenTheFirstSeenProvince)
{
    knows(23);
    knows(27);
    EXPECT_EQ(planestartprov(N, 1), 23);
}

TEST_F(PlaneStart, ElseThePlanesFirstProvince)
{
    EXPECT_EQ(planestartprov(N, 1), 11);
    EXPECT_EQ(planestartprov(N, 0), 1);
}

TEST_F(PlaneStart, NoneForANegativeNationOrPlane)
{
    EXPECT_EQ(planestartprov(-1, 1), -1);
    EXPECT_EQ(planestartprov(N, -1), -1);
    EXPECT_EQ(planestartprov(N, 5), -1);  // past the planes in use
}

}  // namespace
