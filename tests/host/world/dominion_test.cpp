// The month of the dominions: candles from sacrifices, gods and capitals,
// the drift and spill of the scales, and the dead and people of a province.
#include "host/world/dominion.h"

#include "tests/host/world/monthfix.h"
#include "world/armies/hostorder.h"
#include "world/provinces/evtfields.h"

using namespace mfix;

namespace {

class Dominion : public Month {
protected:
    // The scales of every province at 0 and no dominion anywhere.
    void flat()
    {
        for (int l = 1; l <= LANDS; l++) {
            for (int j = 0; j < NSCALES; j++) land[l].scale[j] = 0;
            land[l].domnation = -1;
            land[l].domstr = 0;
        }
    }
    // A dominion whose god wants the value on the first scale, so the
    // province's own drift leaves a scale at that value alone.
    void holdat(int lnr, int nat, int value)
    {
        dominion[nat].scale[0] = int8_t(value);
        land[lnr].domnation = int16_t(nat);
        land[lnr].domstr = 1;
        land[lnr].scale[0] = int8_t(value);
    }
};

TEST_F(Dominion, DriftChanceWithoutDominion)
{
    const struct {
        int v, want;
    } rows[] = {{0, 3}, {1, 5}, {-1, 5}, {2, 7}, {-3, 9}, {5, 13}, {-5, 13}};
    for (const auto &r : rows) EXPECT_EQ(scaledriftchance(0, 3, r.v, 0), r.want) << r.v;
    // Under a dominion of strength 4 wanting 2, a scale at -1 moves 11 in 20.
    EXPECT_EQ(scaledriftchance(4, 1, -1, 2), 11);
}

TEST_F(Dominion, AScaleWithoutDominionDriftsTowardZeroByItsChance)
{
    const int values[] = {-5, -2, -1, 1, 3, 5};
    for (int v : values) {
        int moved = 0, stayed = 0;
        for (int seed = 1; seed <= 60; seed++) {
            flat();
            land[1].scale[0] = int8_t(v);
            setgamernd(seed);
            // The province's first draw is the first scale's drift.
            const bool expect = rndnpeek(20) < 3 + 2 * std::abs(v);
            dominionscales();
            const int want = expect ? v + (v > 0 ? -1 : 1) : v;
            ASSERT_EQ(land[1].scale[0], want) << "v " << v << " seed " << seed;
            (expect ? moved : stayed)++;
        }
        EXPECT_GT(moved, 0) << v;
        if (std::abs(v) < 5) {
            EXPECT_GT(stayed, 0) << v;
        }
    }
}

TEST_F(Dominion, AStrongScaleSpillsIntoAMilderNeighbour)
{
    const struct {
        const char *name;
        int strong, neighbour, lowpct, highpct, want;
    } rows[] = {
        {"5 beside 2 raises it half the time", 5, 2, 38, 62, 3},
        {"-5 beside -2 lowers it half the time", -5, -2, 38, 62, -2 - 1},
        {"5 beside 3 raises it one time in ten", 5, 3, 4, 17, 4},
        {"5 beside 4 leaves it", 5, 4, 0, 0, 4},
        {"4 beside 2 raises it one time in ten", 4, 2, 4, 17, 3},
        {"3 spills nothing", 3, 0, 0, 0, 1},
    };
    for (const auto &r : rows) {
        int changed = 0;
        const int trials = 300;
        for (int t = 0; t < trials; t++) {
            flat();
            holdat(1, RIVAL, r.strong);
            holdat(2, NAT, r.neighbour);
            setgamernd(100 + t);
            dominionscales();
            ASSERT_EQ(land[1].scale[0], r.strong) << r.name;
            if (land[2].scale[0] != r.neighbour) {
                ASSERT_EQ(land[2].scale[0], r.want) << r.name;
                changed++;
            }
        }
        EXPECT_GE(changed * 100, r.lowpct * trials) << r.name;
        EXPECT_LE(changed * 100, r.highpct * trials) << r.name;
    }
}

TEST_F(Dominion, ScalesAndUnrestEndInTheirBounds)
{
    flat();
    land[3].scale[2] = 9;
    land[4].scale[1] = -8;
    land[5].unrest = 900;
    dominionscales();
    EXPECT_LE(land[3].scale[2], 5);
    EXPECT_GE(land[4].scale[1], -5);
    EXPECT_EQ(land[5].unrest, 500);
}

TEST_F(Dominion, TheSacrificeTakesTheCarriedSlavesAndTheLaboratoryRefills)
{
    const struct {
        const char *name;
        int lab, stored, wantcarried, wantorder, wantstored;
    } rows[] = {
        {"no laboratory: sacrificed once, order ends", 0, 20, 0, 0, 20},
        {"laboratory: next month's slaves, order stays", 1, 20, 5, ho_sacrifice, 15},
        {"laboratory short of slaves: what is there", 1, 2, 2, ho_sacrifice, 0},
        {"laboratory without slaves: order ends", 1, 0, 0, 0, 0},
    };
    for (const auto &r : rows) {
        SetUp();
        natattr(NAT, 704, 1);
        land[3].temple = 1;
        land[3].lab = uint8_t(r.lab);
        land[3].owner = land[3].fortowner = NAT;
        const int c = mkcom(0, 0, MAN, 3, NAT, ho_sacrifice);
        com[c].path[9] = 5;
        com[c].gems[8] = 3;
        kingdom[NAT].gems[8] = r.stored;
        spreaddom();
        EXPECT_EQ(com[c].gems[8], r.wantcarried) << r.name;
        EXPECT_EQ(com[c].hostorder, r.wantorder) << r.name;
        EXPECT_EQ(kingdom[NAT].gems[8], r.wantstored) << r.name;
    }
    // A nation without the blood dominion sacrifices nothing.
    SetUp();
    natattr(NAT, 704, 0);
    land[3].temple = 1;
    const int c = mkcom(0, 0, MAN, 3, NAT, ho_sacrifice);
    com[c].path[9] = 5;
    com[c].gems[8] = 3;
    spreaddom();
    EXPECT_EQ(com[c].gems[8], 3);
    EXPECT_EQ(com[c].hostorder, 0);
}

TEST_F(Dominion, AGodOfSeveralPartsSpreadsOnlyWhenTheyStandTogether)
{
    setmonattr(GODTYPE, static_cast<ukey>(622), 1);
    const struct {
        const char *name;
        int second;  // province of the second part
        bool spreads;
    } rows[] = {{"together", 2, true}, {"split", 3, false}};
    for (const auto &r : rows) {
        int spread = 0;
        for (int seed = 1; seed <= 10; seed++) {
            SetUp();
            setmonattr(GODTYPE, static_cast<ukey>(622), 1);
            mkcom(0, 0, GODTYPE, 2, NAT);
            mkcom(1, 1, GODTYPE, r.second, NAT);
            unit[0].flags2 |= ufbit(uf2_god);
            unit[1].flags2 |= ufbit(uf2_god);
            kingdom[NAT].god = 0;
            setgamernd(seed);
            spreaddom();
            spread += land[2].domstr > 0 && land[2].domnation == NAT;
        }
        // A team leader's god places his candle for certain.
        EXPECT_EQ(spread, r.spreads ? 10 : 0) << r.name;
    }
}

TEST_F(Dominion, TheFirstThreeTurnsKeepTheCapitalsDominion)
{
    const struct {
        int turn, domnation, domstr, wantnation, wantstr;
    } rows[] = {
        {1, -1, 0, NAT, 1}, {3, RIVAL, 4, NAT, 4}, {3, NAT, 2, NAT, 2}, {4, RIVAL, 4, RIVAL, 4}, {4, -1, 0, -1, 0},
    };
    for (const auto &r : rows) {
        SetUp();
        // The ally plays under NAT: its capital takes NAT's dominion.
        kingdom[ALLY].capital = 6;
        land[6].owner = land[6].fortowner = RIVAL;  // no capital candle
        land[6].domnation = int16_t(r.domnation);
        land[6].domstr = int8_t(r.domstr);
        turn = r.turn;
        spreaddom();
        EXPECT_EQ(land[6].domnation, r.wantnation) << r.turn;
        EXPECT_EQ(land[6].domstr, r.wantstr) << r.turn;
    }
}

TEST_F(Dominion, TheDeadRotAndThePeopleGrow)
{
    corpses(2) = 10;
    corpses2(2) = 4;
    land[3].population = -5;
    dominionfx();
    EXPECT_EQ(corpses(2), 8);
    EXPECT_EQ(corpses2(2), 3);
    EXPECT_EQ(land[3].population >= 0, true);
    for (int l = 1; l <= LANDS; l++) {
        EXPECT_GE(land[l].population, 0);
        EXPECT_LE(land[l].population, 30000);
    }
}

TEST_F(Dominion, AFortRaisesUnrestByItsHoldersDie)
{
    natattr(NAT, 378, 1);
    land[4].fortnr = 1;
    land[4].owner = land[4].fortowner = NAT;
    land[4].unrest = 499;
    dominionfx();
    EXPECT_EQ(land[4].unrest, 500);
    land[4].unrest = 10;
    dominionfx();
    EXPECT_GE(land[4].unrest, 11);
}

// Preachers whose faith is strong enough never fail: they raise an empty
// province to their full strength in one month, not by one step.
TEST_F(Dominion, AnInquisitionPreachesUntilItsStrengthIsReached)
{
    flat();
    natattr(NAT, 41, 5);  // at 5 every sermon succeeds
    land[2].owner = land[2].fortowner = NAT;
    spreaddom();
    EXPECT_EQ(land[2].domnation, NAT);
    EXPECT_EQ(land[2].domstr, 5);
    natattr(NAT, 41, 0);
}

// A disciple holding a fort in the team's dominion (kept under the leader's
// number) gets the creatures its dominion bears.
TEST_F(Dominion, ADisciplesFortInTheTeamsDominionBearsItsCreatures)
{
    flat();
    natattr(ALLY, 654, BEAST);
    natattr(ALLY, 656, 100);
    land[4].owner = land[4].fortowner = ALLY;
    land[4].domnation = NAT;
    land[4].domstr = 3;
    auto beasts = [] {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            n += unit[u].hp > 0 && unit[u].mnr == BEAST && unit[u].owner == ALLY && unit[u].lnr == 4;
        return n;
    };
    dominionfx();
    EXPECT_EQ(beasts(), 3);  // frequency 100 x strength 3
    // Outside the team's dominion nothing is born.
    land[4].domnation = RIVAL;
    dominionfx();
    EXPECT_EQ(beasts(), 3);
    natattr(ALLY, 654, 0);
}

}  // namespace
