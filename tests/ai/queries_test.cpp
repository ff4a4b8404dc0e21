// Province relations, random provinces, walks and border counts of the
// computer players.
#include <gtest/gtest.h>

#include "ai/provinces/provquery.h"
#include "tests/ai/aifx.h"
#include "world/armies/aivalues.h"
#include "world/armies/moveflags.h"

namespace {

using namespace aifx;

constexpr int N = 5, ALLY = 7, WAR = 13, PEACE = 16, PACT = 19;
constexpr int P = 1;  // the province the cases set up

class AiQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        for (int n : {N, ALLY, WAR, PEACE, PACT}) kingdom[n].controller = 2;
        kingdom[ALLY].nationnr = N;  // ALLY plays in N's team
        warmatrix[N][WAR] = 5;
        warmatrix[N][PACT] = static_cast<uint8_t>(static_cast<int8_t>(-13));
    }
    static void hold(int owner, int fortowner)
    {
        land[P].owner = static_cast<int16_t>(owner);
        land[P].fortowner = static_cast<int16_t>(fortowner);
    }
};

struct relcase {
    int owner, fortowner, hostile, threat, rel;
};

TEST_F(AiQueries, RelationsOfANationToAProvince)
{
    const relcase cases[] = {
        {0, 0, 1, 0, 0},          // independents
        {2, 2, 1, 0, 0},          // special monsters
        {N, N, 0, 0, 3},          // its own
        {ALLY, ALLY, 0, 0, 2},    // its team's
        {N, WAR, 0, 2, 0},        // its own land, the fort held by its enemy
        {N, 0, 0, 1, 0},          // its own land, the fort held by independents
        {WAR, WAR, 1, 2, 0},      // an enemy's
        {PEACE, PEACE, 0, 1, 0},  // a nation at peace with it
        {PACT, PACT, 0, 1, 1},    // a nation it has a pact with
        {WAR, 0, 1, 1, 0},        // an enemy's land, the fort held by independents
        {0, WAR, 1, 1, 0},        // independent land, an enemy fort
        {PEACE, WAR, 0, 2, 0},    // a peaceful owner, an enemy fort
        {WAR, PEACE, 0, 1, 0},    // an enemy owner, a peaceful fort
    };
    for (const relcase &c : cases) {
        hold(c.owner, c.fortowner);
        SCOPED_TRACE(testing::Message() << c.owner << "/" << c.fortowner);
        EXPECT_EQ(landhostile(N, P), c.hostile);
        EXPECT_EQ(landthreat(N, P), c.threat);
        EXPECT_EQ(landrel(N, P), c.rel);
    }
    EXPECT_EQ(landhostile(-1, P), 1);
    EXPECT_EQ(landhostile(N, -1), 1);
    EXPECT_EQ(landrel(-1, P), 0);
    EXPECT_EQ(landrel(N, -1), 0);
}

TEST_F(AiQueries, RandomProvincesOfANationWithoutAny)
{
    setgamernd(1);
    EXPECT_EQ(randland(N), -1);
    EXPECT_EQ(randhostileland(N), 0) << "independents are not a playing nation";
    EXPECT_EQ(randfriendland(N), 0);
    const int any = randland(-1);
    EXPECT_GE(any, 1);
    EXPECT_LE(any, highestland);
    hold(WAR, WAR);
    EXPECT_EQ(randhostileland(N), P);
    EXPECT_EQ(randenemyland(N) >= 1, true);
    hold(N, N);
    EXPECT_EQ(randland(N), P);
    EXPECT_EQ(randfriendland(N), P);
    EXPECT_EQ(randplaneland(N, 0, 0), P);
    EXPECT_EQ(randplaneland(N, -10, 0), P);
    EXPECT_EQ(randplaneland(N, 1, 0), -1);
    EXPECT_EQ(randplaneland(N, -3, 0), -1);
    land[P].fortnr = 1;
    EXPECT_EQ(randplaneland(N, 0, 1), -1);
}

TEST_F(AiQueries, WalksOfNoStepsStayAndTheFrontMayBeTheStart)
{
    const int32_t flags = mv_land | 3;
    for (int l = 1; l <= highestland; l++) land[l].owner = land[l].fortowner = N;
    setgamernd(4);
    const gamerndstate before = gamernd;
    EXPECT_EQ(teamwalk(8, 0, flags), 8);
    EXPECT_EQ(ownwalk(8, 0, flags), 8);
    EXPECT_EQ(gamernd.i, before.i) << "no draw for a walk of no steps";
    // Province 8's neighbour 9 turns hostile: 8 is the front itself.
    land[9].owner = land[9].fortowner = WAR;
    EXPECT_EQ(frontwalk(N, 8, 0, flags), 8);
    EXPECT_EQ(frontwalk(N, 8, 3, flags), 8);
    EXPECT_EQ(frontwalk(N, 1, 0, flags), -1) << "no depth left";
    const int f = frontwalk(N, 1, 3, flags);
    EXPECT_TRUE(f == -1 || f == 3 || f == 8 || f == 10 || f == 15) << f;
}

TEST_F(AiQueries, TeamBordersCountEachProvinceOnce)
{
    // N's province 8 borders three enemy provinces, ALLY's 20 one.
    land[8].owner = land[8].fortowner = N;
    land[20].owner = land[20].fortowner = ALLY;
    for (int l : {2, 7, 9, 14}) land[l].owner = land[l].fortowner = WAR;
    EXPECT_EQ(bordercount(N, WAR, 0, 0), 1);
    EXPECT_EQ(bordercount(ALLY, WAR, 0, 0), 1);
    EXPECT_EQ(teamborders(N, WAR, 0, 0), 2);
    EXPECT_EQ(teamborders(WAR, N, 0, 0), 4);
    EXPECT_EQ(bordercount(N, -1, 0, 0), 1);
}

}  // namespace
