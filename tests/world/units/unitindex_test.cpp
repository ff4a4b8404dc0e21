// The units of a place read from the index are exactly those a walk of the
// unit table meets, in the same order, through random moves, deaths and
// births, inside a hold and outside one.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "world/armies/longmarch.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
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
    ASSERT_EQ(unitindexfaults(), 0) << when;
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
                if (g() % 2) unitplaced(u);
                else unitsmoved();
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

// The province totals read through the index are those of a walk of the
// whole table, through moves, deaths and births inside a hold.
int64_t walktotal(int lnr, int nation, bool team, ukey key, int mode)
{
    int64_t t = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &m = unit[u];
        if (m.lnr != lnr || m.hp <= 0) continue;
        if (nation != -1 && (team ? !sameteam(m.owner, nation) : m.owner != nation)) continue;
        const int64_t v = unitattr(u, key, 1);
        if (mode == 1) t += v;                      // sum
        else if (mode == 0 && v > t) t = v;         // largest
        else if (mode == 2 && v < t) t = v;         // smallest
        else if (mode == 3 && v < 0) t += v;        // negative sum
    }
    return t;
}

TEST_P(UnitIndex, ProvinceTotalsEqualAWalkOfTheTable)
{
    std::mt19937 g(static_cast<unsigned>(GetParam()) * 7919u);
    const ukey key = ukey::morale;
    auto mk = [&](int u) {
        mkunit(u, 1 + static_cast<int>(g() % 12));
        unit[u].owner = static_cast<int16_t>(5 + g() % 4);
        unit[u].effkey[0] = static_cast<int16_t>(keynr(key));
        unit[u].effval[0] = static_cast<int>(g() % 21) - 10;
    };
    for (int u = 0; u < 300; u++) mk(u);
    provattrcache(0);
    const unitindexhold hold;
    for (int step = 0; step < 300; step++) {
        const int u = static_cast<int>(g() % static_cast<unsigned>(highestunit + 1));
        switch (g() % 4) {
        case 0: setulnr(u, 1 + static_cast<int>(g() % 12)); break;
        case 1: unit[u].hp = static_cast<int16_t>(unit[u].hp > 0 ? 0 : 5); break;
        case 2: mk(highestunit + 1); break;
        default: clearunit(u);
        }
        const int l = 1 + static_cast<int>(g() % 12);
        const int n = g() % 3 == 0 ? -1 : 5 + static_cast<int>(g() % 4);
        ASSERT_EQ(provattr(l, n, key, 1), walktotal(l, n, false, key, 1)) << "step " << step;
        ASSERT_EQ(provattr(l, n, key, 0), walktotal(l, n, false, key, 0)) << "step " << step;
        ASSERT_EQ(provattrmin(l, n, key, 0), walktotal(l, n, false, key, 2)) << "step " << step;
        ASSERT_EQ(provattrmin(l, n, key, 1), walktotal(l, n, false, key, 3)) << "step " << step;
        ASSERT_EQ(teamprovattr(l, n, key, 1), walktotal(l, n, true, key, 1)) << "step " << step;
    }
    EXPECT_EQ(unitindexfaults(), 0);
}

// A walk over a province's units that moves, kills and makes units as it
// goes (a march, holy fire): by the index inside a hold it meets the units
// the walk of the table meets, in the same order.
std::vector<int> changingwalk(unsigned seed, int plain)
{
    clearworld(1);
    std::mt19937 g(seed);
    const int n = 100 + static_cast<int>(g() % 300);
    for (int u = 0; u < n; u++) mkunit(u, g() % 3 ? 1 + static_cast<int>(g() % 4) : randplace(g));
    unitswalkplain = plain;
    const unitindexhold hold;
    std::vector<int> met;
    for (int u = placenext(2, -1); u >= 0; u = placenext(2, u)) {
        if (unit[u].lnr != 2) continue;
        met.push_back(u);
        const int v = static_cast<int>(g() % static_cast<unsigned>(highestunit + 1));
        switch (g() % 6) {
        case 0: setulnr(v, 2); break;             // comes in, perhaps ahead
        case 1: setulnr(v, 1 + static_cast<int>(g() % 4)); break;
        case 2: mkunit(highestunit + 1, 2); break;  // born at the table's end
        case 3:                                      // born in an old record
            mkunit(v, 2);
            unitplaced(v);
            break;
        case 4: clearunit(v); break;
        default: setulnr(u, 3);                      // leaves
        }
    }
    unitswalkplain = 0;
    clearworld(1);
    return met;
}

TEST_P(UnitIndex, PlaceWalksMeetTheUnitsTheWalkOfTheTableMeets)
{
    const auto plain = changingwalk(static_cast<unsigned>(GetParam()), 1);
    EXPECT_GT(plain.size(), 20u);
    EXPECT_EQ(changingwalk(static_cast<unsigned>(GetParam()), 0), plain);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UnitIndex, ::testing::Values(1, 2, 3, 17, 4242));

TEST(UnitIndexHold, PassesOverTheTableOnceAndFollowsMovesUnitByUnit)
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
        EXPECT_EQ(unitindexbuilds(), before + 1) << "a move is filed without a pass";
        mkunit(30, 1);  // born at the table's end: followed through highestunit
        EXPECT_EQ(indexed(1), walk(1));
        EXPECT_EQ(unitindexbuilds(), before + 1);
        {
            const unitindexhold inner;  // a nested hold keeps the outer one's trust
            EXPECT_EQ(provunits(1).size(), 10);
            EXPECT_EQ(unitindexbuilds(), before + 1);
        }
        unitsmoved();
        EXPECT_EQ(indexed(1), walk(1));
        EXPECT_EQ(unitindexbuilds(), before + 2) << "many moved: one pass again";
    }
    // A fresh outermost hold trusts nothing from before.
    unit[0].lnr = 3;
    const unitindexhold hold;
    EXPECT_EQ(indexed(3), walk(3));
    clearworld(1);
}

// A writer inside a hold that changes a place without saying so is what
// the whole-world check is for; saying so mends it.
TEST(UnitIndexHold, TheWholeWorldCheckFindsAnUnsaidMove)
{
    clearworld(1);
    for (int u = 0; u < 20; u++) mkunit(u, 1 + u % 4);
    const unitindexhold hold;
    EXPECT_EQ(indexed(1), walk(1));
    EXPECT_EQ(unitindexfaults(), 0);
    unit[5].lnr = 3;
    EXPECT_GT(unitindexfaults(), 0);
    unitplaced(5);
    EXPECT_EQ(unitindexfaults(), 0);
    EXPECT_EQ(indexed(3), walk(3));
    unit[6].lnr = 9;
    unitsmoved();  // a pass is due: nothing to find until it is made
    EXPECT_EQ(unitindexfaults(), 0);
    EXPECT_EQ(indexed(9), walk(9));
    clearworld(1);
}

// Outside a hold nothing need be said: every question finds the table's
// present state, whatever wrote it.
TEST(UnitIndexHold, OutsideAHoldUnsaidWritesAreSeen)
{
    clearworld(1);
    for (int u = 0; u < 20; u++) mkunit(u, 1 + u % 4);
    EXPECT_EQ(indexed(2), walk(2));
    unit[1].lnr = 2;
    unit[7].lnr = -5;
    highestunit = 12;
    EXPECT_EQ(indexed(2), walk(2));
    EXPECT_EQ(indexed(-5), walk(-5));
    EXPECT_EQ(indexed(4), walk(4));
    clearworld(1);
}

TEST(UnitIndexHold, RefusesAPlaceOutsideTheIndex)
{
    EXPECT_DEATH(provunits(MAXLAND), "provunits");
    EXPECT_DEATH(provunits(IDXLOWPLACE - 1), "provunits");
}

}  // namespace
