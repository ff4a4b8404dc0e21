// The score list of the end statistics and who may see whose graphs: the
// month's row recorded by the host phase, the province history, graph
// knowledge by team, by the open-graphs game flag and at a winner, and a
// hosted turn that records its row in the world file.
#include <gtest/gtest.h>

#include "host/phases/sequence.h"
#include "world/game/scorelist.h"
#include "tests/host/scenario.h"
#include "world/game/endstats.h"
#include "world/nations/rescost.h"
#include "world/units/montype.h"

using namespace scen;

namespace {

class ScoreGraphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        clearendstats();
    }
    int armysize(int nat)
    {
        int s = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == nat) s += monsize(unit[u].mnr);
        return s;
    }
    void hostphase()
    {
        scoregraphsofturn();
        graphknowersofturn();
    }
};

TEST_F(ScoreGraphs, TheMonthsRowHoldsEveryCategoryOfEveryNation)
{
    land[2].owner = HUMAN;                 // ruled but no fort of its own
    land[4].fortowner = HUMAN;             // a fort held without the province
    land[4].fortnr = 1;
    land[2].domnation = HUMAN;
    land[2].domstr = 5;
    land[6].domnation = HUMAN;
    land[6].domstr = 0;                    // no strength: no score
    spellstuff[HUMAN].reslevel[0] = 2;
    spellstuff[HUMAN].respoints[0] = 37;
    hostphase();
    const int t = TURN;
    EXPECT_EQ(endstats.turns, t);
    const auto v = [&](int cat, int n) { return int(uint16_t(endstats.natval[cat][t][n])); };
    EXPECT_EQ(v(sc_provinces, HUMAN), 2);
    EXPECT_EQ(v(sc_forts, HUMAN), 2);
    EXPECT_EQ(v(sc_dominion, HUMAN), (12 + 15) / 2);
    EXPECT_EQ(v(sc_army, HUMAN), armysize(HUMAN) / 4);
    EXPECT_EQ(v(sc_research, HUMAN), (researchcost(1) + researchcost(2) + 37) / 10);
    EXPECT_EQ(v(sc_ascension, HUMAN), 0) << "only ascension games count thrones";
    EXPECT_EQ(v(sc_provinces, OPEN), 1);
    // Nations out of the game and the special monsters' nations score 0.
    EXPECT_EQ(v(sc_army, 0), 0);
    EXPECT_EQ(v(sc_provinces, 9), 0);
    // The province history of the turn.
    EXPECT_EQ(endstats.landval[0][t][4], HUMAN);
    EXPECT_EQ(endstats.landval[1][t][2], HUMAN);
    EXPECT_EQ(endstats.landbyte[0][t][2], 5);
}

TEST_F(ScoreGraphs, LateTurnsShareTheLastRow)
{
    turn = 300;
    hostphase();
    EXPECT_EQ(endstats.turns, STATTURNS - 1);
    EXPECT_EQ(endstats.natval[sc_provinces][STATTURNS - 1][HUMAN], 1);
}

TEST_F(ScoreGraphs, KnowledgeFollowsTeamsTheOpenFlagAndTheWinner)
{
    const struct {
        const char *what;
        int32_t flags;
        int winner;
        bool ownteam, rival;
    } rows[] = {
        {"plain game", 0, -1, true, false},
        {"open graphs", 1 << 1, -1, true, true},
        {"a winner", 0, COMP, true, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        buildworld();
        clearendstats();
        gameinfo.gameflags = r.flags;
        gameinfo.research2 = int8_t(r.winner);
        hostphase();
        EXPECT_EQ(getgraphknow(HUMAN, HUMAN, sc_income) == TURN, r.ownteam);
        EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_research) == TURN, r.rival);
        EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_dominion) == TURN, r.rival);
        EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_ascension), TURN) << "ascension is always open";
        EXPECT_EQ(getgraphknow(3, HUMAN, sc_income), -1);
    }
}

TEST_F(ScoreGraphs, KnowledgeOfAGroupOpensOnlyItsCategories)
{
    hostphase();
    setgraphknow(HUMAN, COMP, TURN, kg_magic);
    EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_gems), TURN);
    EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_research), TURN);
    EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_provinces), -1);
    EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_dominion), -1);
    EXPECT_EQ(getgraphknow(HUMAN, COMP, -1), TURN);
    // Nothing past the rows recorded is there to be seen.
    setgraphknow(HUMAN, COMP, TURN + 5, kg_dominion);
    EXPECT_EQ(getgraphknow(HUMAN, COMP, sc_dominion), TURN);
}

TEST_F(ScoreGraphs, AHostedTurnRecordsItsRowInTheWorldFile)
{
    sandbox box;
    writeworld();
    writeorders(HUMAN, PASSWORD);
    writeorders(OPEN, "");
    result r = hostgame(box);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(loadhosted());
    ASSERT_GE(endstats.turns, 0);
    EXPECT_GE(endstats.natval[sc_provinces][endstats.turns][HUMAN], 1);
    EXPECT_GT(endstats.natval[sc_army][endstats.turns][COMP], 0);
    EXPECT_EQ(getgraphknow(HUMAN, HUMAN, sc_provinces), endstats.turns);
}

}  // namespace
