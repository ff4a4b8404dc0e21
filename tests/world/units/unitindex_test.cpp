// The units of a place read from the index are exactly those a walk of the
// unit table meets, in the same order, through random moves, deaths and
// births, inside a hold and outside one.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "world/armies/longmarch.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace {

std::vector<int> walk(int lnr)
{
    std::vector<int> v;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].lnr == lnr) v.push_back(u);
    return v;
}

std::vector<int> indexed(int lnr)
{
    std::vector<int> v;
    for (int u : provunits(lnr)) v.push_back(u);
    return v;
}

// Places a random world uses: a few provinces, province 0, the special
// places below it, and places the index does not keep.
int randplace(std::mt19937 &g)
{
    switch (g() % 6) {
    case 0: return IDXLOWPLACE + static_cast<int>(g() % -IDXLOWPLACE);
    case 1: return static_cast<int>(g() % 3);  // 0..2, with province 0
    case 2: return MAXLAND - 1;
    case 3: return -100 - static_cast<int>(g() % 5);
    default: return 1 + static_cast<int>(g() % 40);
    }
}

void mkunit(int u, int lnr)
{
    unit[u].hp = 5;
    unit[u].mnr = 1;
    unit[u].master = -1;
    unit[u].lnr = static_cast<int16_t>(lnr);
    if (u > highestunit) highestunit = u;
}

void expectsame(const char *when)
{
    for (int l = IDXLOWPLACE; l < 45; l++) ASSERT_EQ(indexed(l), walk(l)) << when << ", place " << l;
    ASSERT_EQ(indexed(MAXLAND - 1), walk(MAXLAND - 1)) << when;
}

class UnitIndex : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { clearworld(1); }
    void TearDown() override { clearworld(1); }
};

TEST_P(UnitIndex, GivesTheWalksUnitsInTableOrderThroughMovesDeathsAndBirths)
{
    std::mt19937 g(static_cast<unsigned>(GetParam()));
    const int n = 200 + static_cast<int>(g() % 800);
    for (int u = 0; u < n; u++) mkunit(u, randplace(g));
    expectsame("fresh world");
    for (int step = 0; step < 400; step++) {
        const bool held = (step / 50) % 2 == 1;
        const unitindexhold hold;
        if (!held) unitsmoved();  // outside a hold nothing need be said
        for (int k = 0; k < 8; k++) {
            const int u = static_cast<int>(g() % static_cast<unsigned>(highestunit + 1));
            switch (g() % 5) {
            case 0: setulnr(u, randplace(g)); break;
            case 1: clearunit(u); break;
            case 2: mkunit(highestunit + 1, randplace(g)); break;  // born at the table's end
            case 3:
                unit[u].lnr = static_cast<int16_t>(randplace(g));  // a writer that says so itself
                unitsmoved();
                break;
            default:
                if (highestunit > 0) {
                    clearunit(highestunit);
                    highestunit--;
                }
            }
            expectsame(held ? "inside a hold" : "outside a hold");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, UnitIndex, ::testing::Values(1, 2, 3, 17, 4242));

TEST(UnitIndexHold, BuildsOnceForManyQuestionsAndAgainAfterAMove)
{
    clearworld(1);
    for (int u = 0; u < 30; u++) mkunit(u, 1 + u % 3);
    {
        const unitindexhold hold;
        const int before = unitindexbuilds();
        for (int k = 0; k < 10; k++)
            for (int l = 1; l <= 3; l++) EXPECT_EQ(provunits(l).size(), 10);
        EXPECT_EQ(unitindexbuilds(), before + 1);
        setulnr(3, 2);
        EXPECT_EQ(indexed(2), walk(2));
        EXPECT_EQ(provunits(2).size(), 11);
        EXPECT_EQ(unitindexbuilds(), before + 2);
        {
            const unitindexhold inner;  // a nested hold keeps the outer build
            EXPECT_EQ(provunits(1).size(), 9);
            EXPECT_EQ(unitindexbuilds(), before + 2);
        }
    }
    // A fresh outermost hold trusts nothing from before.
    unit[0].lnr = 3;
    const unitindexhold hold;
    EXPECT_EQ(indexed(3), walk(3));
    clearworld(1);
}

TEST(UnitIndexHold, RefusesAPlaceOutsideTheIndex)
{
    EXPECT_DEATH(provunits(MAXLAND), "provunits");
    EXPECT_DEATH(provunits(IDXLOWPLACE - 1), "provunits");
}

}  // namespace
