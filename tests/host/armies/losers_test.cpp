// Nations vanquished and the end of the game.
#include "host/armies/losers.h"

#include "tests/host/armies/armiesfix.h"
#include "world/game/scorelist.h"
#include "host/driver/hoststate.h"
#include "world/game/endstats.h"
#include "world/provinces/sites.h"

using namespace armiesfix;

namespace {

class Losers : public Armies {
protected:
    void SetUp() override
    {
        Armies::SetUp();
        kingdom[ALLY].controller = 0;
        gameinfo.research2 = -1;
        gameinfo.victory = 0;
        // Both nations rule a province in their own dominion.
        for (int n : {ATT, DEF}) {
            const int l = n == ATT ? 1 : 6;
            land[l].owner = land[l].fortowner = static_cast<int16_t>(n);
            land[l].domnation = static_cast<int16_t>(n);
            land[l].domstr = 3;
        }
        for (int l = 2; l <= 5; l++) land[l].owner = land[l].fortowner = 0;
        land[GODLAND].owner = land[GODLAND].fortowner = 0;
    }
};

TEST_F(Losers, BothNationsStandingNothingHappens)
{
    losers();
    EXPECT_EQ(kingdom[ATT].controller, 2);
    EXPECT_EQ(kingdom[DEF].controller, 2);
    EXPECT_EQ(gameinfo.research2, -1);
}

TEST_F(Losers, ProvincesWithoutDominionFall)
{
    land[1].domnation = -1;
    land[1].domstr = 0;
    losers();
    EXPECT_EQ(kingdom[ATT].controller, -1);
    EXPECT_EQ(land[1].owner, 0);
    EXPECT_TRUE(said(DEF, "did not touch a single province"));
    EXPECT_TRUE(said(DEF, "lifeforce died with"));
    // The last nation standing wins.
    EXPECT_EQ(gameinfo.research2, DEF);
    EXPECT_TRUE(said(DEF, "Victory!\n\n You reign supreme, you are the Dovuradudor."));
}

TEST_F(Losers, DominionWithoutProvincesFalls)
{
    kingdom[ATT].controller = 1;
    land[1].owner = land[1].fortowner = DEF;
    losers();
    EXPECT_EQ(kingdom[ATT].controller, -2);
    EXPECT_TRUE(said(DEF, "did not rule a single province and he now has nowhere to return."));
    EXPECT_EQ(land[1].domnation, -1);
}

TEST_F(Losers, AFallenNationSeesEveryHistoryOnlyOnceNoHumanIsLeft)
{
    // Both computer players: the fallen one may look at the survivor's graphs.
    land[1].domnation = -1;
    land[1].domstr = 0;
    const int keep = turn, keepturns = endstats.turns;
    turn = 12;
    endstats.turns = 20;  // twenty months of graphs recorded
    EXPECT_LT(getgraphknow(ATT, DEF, -1), 12);
    losers();
    EXPECT_EQ(kingdom[ATT].controller, -1);
    EXPECT_EQ(getgraphknow(ATT, DEF, -1), 12);
    turn = keep;
    endstats.turns = static_cast<int16_t>(keepturns);
}

TEST_F(Losers, AFallenNationSeesNoHistoryWhileAHumanPlays)
{
    kingdom[DEF].controller = 1;
    land[1].domnation = -1;
    land[1].domstr = 0;
    const int keep = turn, keepturns = endstats.turns;
    turn = 12;
    endstats.turns = 20;
    const int before = getgraphknow(ATT, DEF, -1);
    losers();
    EXPECT_EQ(kingdom[ATT].controller, -1);
    EXPECT_EQ(getgraphknow(ATT, DEF, -1), before);
    turn = keep;
    endstats.turns = static_cast<int16_t>(keepturns);
}

TEST_F(Losers, EveryThroneGoneMeansTheHorrorsWin)
{
    kingdom[ALLY].controller = 2;  // three nations still play
    land[3].owner = land[3].fortowner = ALLY;
    land[3].domnation = ALLY;
    land[3].domstr = 2;
    kingdom[ALLY].nationnr = ALLY;
    gameinfo.victory = 6;
    gameinfo.victoryval = 1;
    losers();
    EXPECT_EQ(gameinfo.research2, -2);
    for (int n : {ATT, DEF, ALLY}) EXPECT_TRUE(said(n, "Despair! The world has fallen!\n\nThe Dovuradudor has vanished!"));
    EXPECT_EQ(kingdom[ATT].controller, 2);
}

TEST_F(Losers, ThroneVictoryGoesToTheHigherScore)
{
    site[3000].rarity = 12;
    site[3001].rarity = 11;
    land[1].sites[0] = 3000;
    land[6].sites[0] = 3001;
    gameinfo.victory = 6;
    gameinfo.victoryval = 1;
    EXPECT_EQ(landthronevalue(1), 2);
    losers();
    EXPECT_EQ(gameinfo.research2, ATT);
    EXPECT_TRUE(said(DEF, "Rejoice! A true god has ascended!"));
    EXPECT_TRUE(said(ATT, "Victory!"));
    site[3000].rarity = site[3001].rarity = 0;
}

// The phase that finds the winner says so to the rest of the step; a
// month without one leaves the mark as the step opened it.
TEST_F(Losers, TheWinnerIsTheStepsGameVictory)
{
    gamevictory = -1;
    losers();
    EXPECT_EQ(gamevictory, -1);
    land[1].domnation = -1;
    land[1].domstr = 0;
    losers();
    EXPECT_EQ(gameinfo.research2, DEF);
    EXPECT_EQ(gamevictory, DEF);
    gamevictory = -1;
}

// A team's dominion stands under its leader's number: a member whose leader
// has fallen still scores it towards a dominion victory.
TEST_F(Losers, ATeamMemberScoresTheTeamsDominion)
{
    kingdom[ALLY].controller = 2;
    kingdom[ALLY].nationnr = ATT;
    kingdom[ATT].controller = -1;  // the leader fell in an earlier month
    land[1].owner = land[1].fortowner = ALLY;
    land[1].domnation = ATT;
    land[1].domstr = 4;
    land[2].domnation = ATT;
    land[2].domstr = 2;
    gameinfo.victory = 2;
    gameinfo.victoryval = 26;  // (4 + 10) + (2 + 10); the other nation has 13
    losers();
    EXPECT_EQ(kingdom[ALLY].controller, 2);
    EXPECT_EQ(gameinfo.research2, ALLY);
    gamevictory = -1;
}

}  // namespace
