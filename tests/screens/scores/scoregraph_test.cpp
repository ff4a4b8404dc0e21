// The score graphs of the turn screen: the scale each category starts from,
// the order the nations are drawn in, and the screen run under the
// recording mode: the flag row, the category tabs, their keys and Exit.
#include "tests/screens/turn/screenfix.h"

#include "host/nations/startturn.h"
#include "scene3d/nebula/nebula.h"
#include "screens/scores/gameover.h"
#include "screens/scores/scores.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/tables/worldrecs.h"

using namespace turnfx;

namespace scoregraphtest {


class ScoreGraphs : public TurnWorld {
protected:
    gameinforec keptinfo{};
    void SetUp() override
    {
        TurnWorld::SetUp();
        screenrecstart();
        keptinfo = gameinfo;
        gameinfo.gameflags = 0;
        gameinfo.victory = 0;
        gameinfo.victoryval = 0;
        gameinfo.research2 = -1;
        for (int n = 5; n < 16; n++) kingdom[n].controller = 0;
        for (int n : {nat_a, nat_b, nat_c}) playnation(n, 1);
        std::snprintf(nation[nat_a].name, sizeof nation[nat_a].name, "Ashmark");
        std::snprintf(nation[nat_b].name, sizeof nation[nat_b].name, "Brinehold");
        std::snprintf(nation[nat_c].name, sizeof nation[nat_c].name, "Cindervale");
        clearendstats();
        for (int n = 0; n < MAXNATIONS; n++) setgraphknow(n, -1, -1, kg_all);
    }
    void TearDown() override
    {
        gameinfo = keptinfo;
        clearendstats();
        screenrecstop();
        TurnWorld::TearDown();
    }
    // Three recorded months: A grows, B holds, C shrinks.
    static void threemonths()
    {
        for (int t = 0; t < 3; t++)
            for (int c = 0; c < STATVALUES; c++) {
                endstats.natval[c][t][nat_a] = int16_t(2 + 3 * t);
                endstats.natval[c][t][nat_b] = int16_t(4);
                endstats.natval[c][t][nat_c] = int16_t(9 - 3 * t);
            }
        endstats.turns = 2;
    }
};

int viewer = -1;
void graphscreen() { viewscoregraphs(viewer); }

TEST_F(ScoreGraphs, EachCategoryHasItsLeastScale)
{
    threemonths();
    const struct {
        int category, victory, target, top;
    } rows[] = {
        {sc_provinces, 0, 0, 10}, {sc_forts, 0, 0, 10},     {sc_income, 0, 0, 10},  {sc_gems, 0, 0, 10},
        {sc_blood, 0, 0, 50},     {sc_research, 0, 0, 9},   {sc_dominion, 0, 0, 100}, {sc_army, 0, 0, 100},
        {sc_provinces, 3, 40, 40}, {sc_research, 4, 70, 70}, {sc_dominion, 2, 300, 300},
        {sc_provinces, 4, 70, 10},  // another category's target is not this scale's
    };
    for (const auto &r : rows) {
        gameinfo.victory = int16_t(r.victory);
        gameinfo.victoryval = int16_t(r.target);
        EXPECT_EQ(scoregraphtop(-1, r.category), r.top) << r.category << " victory " << r.victory;
    }
}

// A game with no recorded month: the categories keep their least scales
// and the screen opens and leaves as usual.
TEST_F(ScoreGraphs, AGameWithNoRecordedMonthKeepsTheLeastScalesAndOpens)
{
    ASSERT_LT(endstats.turns, 0);
    EXPECT_EQ(scoregraphtop(nat_a, sc_provinces), 10);
    EXPECT_EQ(scoregraphtop(-1, sc_army), 100);
    viewer = nat_a;
    const std::string rec = recordscreen(graphscreen, "-\nkey esc\n");
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
    viewer = -1;
}

TEST_F(ScoreGraphs, AViewerScalesOnlyByWhatItMaySee)
{
    threemonths();
    endstats.natval[sc_provinces][2][nat_b] = 60;  // B's last month, unknown to A
    setgraphknow(nat_a, nat_a, 2, kg_all);
    setgraphknow(nat_a, nat_b, 1, kg_all);
    EXPECT_EQ(scoregraphtop(nat_a, sc_provinces), 10);
    EXPECT_EQ(scoregraphtop(-1, sc_provinces), 60);
    // Blood income of 35000 and more is no measure for a player's graph.
    endstats.natval[sc_blood][1][nat_b] = int16_t(uint16_t(40000));
    EXPECT_EQ(scoregraphtop(nat_a, sc_blood), 50);
    EXPECT_EQ(scoregraphtop(-1, sc_blood), 40000);
}

TEST_F(ScoreGraphs, NationsAreDrawnHighestLastValueFirst)
{
    threemonths();
    int order[STATNATIONS];
    ASSERT_EQ(scoregraphorder(-1, sc_provinces, order), 3);
    EXPECT_EQ(order[0], nat_a);  // 8
    EXPECT_EQ(order[1], nat_b);  // 4
    EXPECT_EQ(order[2], nat_c);  // 3
    // A disciple has no line of its own in the dominion graph.
    kingdom[nat_c].nationnr = nat_a;
    EXPECT_EQ(scoregraphorder(-1, sc_dominion, order), 2);
    EXPECT_EQ(scoregraphorder(-1, sc_provinces, order), 3);
    kingdom[nat_c].nationnr = nat_c;
    // A viewer sees only the nations it has learnt of; the magic graphs of a
    // revealing attribute's team are not its mundane ones.
    setgraphknow(nat_a, nat_a, 2, kg_all);
    setgraphknow(nat_a, nat_b, 2, kg_magic);
    EXPECT_EQ(scoregraphorder(nat_a, sc_research, order), 2);
    EXPECT_EQ(scoregraphorder(nat_a, sc_provinces, order), 1);
}

TEST_F(ScoreGraphs, WithoutNationInformationTheFlagsAreTheTeams)
{
    threemonths();
    viewer = nat_a;
    const struct {
        int32_t flags;
        bool rival;
    } rows[] = {{0, true}, {1, false}};
    for (const auto &r : rows) {
        gameinfo.gameflags = r.flags;
        const std::string rec = recordscreen(graphscreen, "-\nkey esc\n");
        EXPECT_NE(rec.find("| id " + std::to_string(1000 + nat_a) + " "), std::string::npos) << r.flags;
        EXPECT_EQ(rec.find("| id " + std::to_string(1000 + nat_b) + " ") != std::string::npos, r.rival) << r.flags;
        EXPECT_NE(rec.find("screen returned"), std::string::npos);
    }
}

TEST_F(ScoreGraphs, AWorldAtItsLimitsKeepsEveryFlagAndLine)
{
    // 495 nations over 250 months, the last one's flag clicked.
    for (int n = 5; n < STATNATIONS; n++) {
        kingdom[n].controller = 2;
        kingdom[n].nationnr = int16_t(n);
        for (int t = 0; t < STATTURNS; t++) endstats.natval[sc_army][t][n] = int16_t((n + t) % 300);
    }
    endstats.turns = STATTURNS - 1;
    int order[STATNATIONS];
    EXPECT_EQ(scoregraphorder(-1, sc_army, order), STATNATIONS - 5);
    EXPECT_EQ(scoregraphtop(-1, sc_army), 299);
    viewer = -1;
    const std::string script = "-\nkey v\nclickid " + std::to_string(1000 + STATNATIONS - 1) + "\n-\nkey esc\n";
    const std::string rec = recordscreen(graphscreen, script.c_str());
    EXPECT_NE(rec.find("result " + std::to_string(1000 + STATNATIONS - 1) + "\n"), std::string::npos);
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
    // Shown again for the tests after.
    recordscreen(graphscreen, ("clickid " + std::to_string(1000 + STATNATIONS - 1) + "\nkey p\nkey esc\n").c_str());
    for (int n = 5; n < STATNATIONS; n++) kingdom[n].controller = 0;
}

TEST_F(ScoreGraphs, TabsKeysAndFlagsOfTheScreen)
{
    threemonths();
    viewer = -1;
    // Research by its key (d; r is Blood inc.), the next category, Dominion,
    // by Tab, a flag hidden, Research by its tab, and out with Escape.
    const std::string script =
        "-\nkey d\n-\nkey tab\n-\nclickid " + std::to_string(1000 + nat_b) + "\n-\nclickid 15\n-\nkey esc\n";
    const std::string rec = recordscreen(graphscreen, script.c_str());
    expectrecord("scores_graphs.txt", rec);
    EXPECT_NE(rec.find("result 15\n"), std::string::npos);
    EXPECT_NE(rec.find("result 1\n"), std::string::npos);
    EXPECT_NE(rec.find("text'Dominion' | id 16 type 1 rgba 1.00 1.00 1.00 1.00 flags 0 font 0"), std::string::npos)
        << "Tab after Research shows Dominion";
    EXPECT_NE(rec.find("sprite 8 " + std::to_string(nat_b + 1) + " variant 14 p 0.00 0.00 0.00 tip'Brinehold"),
              std::string::npos);
    EXPECT_NE(rec.find(" 0.25 flags 0 sprite 8 " + std::to_string(nat_b + 1) + " "), std::string::npos)
        << "the hidden nation's flag is faint";
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
    // Leave the categories as the next test finds them.
    recordscreen(graphscreen, "key p\n-\nkey esc\n");
}

// The month that ends the game, hosted with a window: the box names the
// winner or says the game is over, 's' shows every nation's score graph,
// and 'C' lets the hosting go on under the thinking nebula.
TEST_F(ScoreGraphs, TheEndOfTheGameShowsTheGraphsOfEveryNation)
{
    threemonths();
    const progsettings kept = settings;
    settings.textonly = 0, settings.superhost = 0, settings.endturn = -1;
    gameoverbox = gameover;
    struct endcase {
        const char *what;
        int winner;
        const char *script;
        const char *says;
        bool graphs;
    } cases[] = {
        {"a winner, graphs looked at", nat_b, "-\nkey s\n-\nkey esc\n-\ntype C\n", "Rejoice!", true},
        {"a winner, graphs by their button", nat_b, "-\nclickid 4\n-\nkey esc\n-\ntype C\n", "has ascended!", true},
        {"no winner left", -1, "-\ntype C\n", "Game Over!", false},
    };
    for (const endcase &k : cases) {
        SCOPED_TRACE(k.what);
        gameinfo.research2 = int16_t(k.winner);
        // Without a winner the game ends when no human is left.
        for (int n : {nat_a, nat_b, nat_c}) kingdom[n].controller = int16_t(k.winner >= 0 ? 1 : -1);
        initnebula(1);
        const std::string rec = recordscreen(host_winners, k.script);
        EXPECT_NE(rec.find(k.says), std::string::npos);
        EXPECT_NE(rec.find("text'Quit' | id 2 "), std::string::npos);
        const size_t graphs = rec.find("title'Scoregraphs'");
        EXPECT_EQ(graphs != std::string::npos, k.graphs);
        if (k.graphs) {
            // The end of the game shows every nation's flag.
            for (int n : {nat_a, nat_b, nat_c})
                EXPECT_NE(rec.find(" sprite 8 " + std::to_string(n + 1) + " ", graphs), std::string::npos) << n;
        }
        EXPECT_EQ(nebula.highest, 3) << "the hosting goes on under the thinking nebula";
    }
    for (int n : {nat_a, nat_b, nat_c}) playnation(n, 1);
    gameoverbox = nullptr;
    settings = kept;
}

// Quitting at the end of the game ends the program in good order.
TEST_F(ScoreGraphs, QuittingAtTheEndOfTheGameEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto quit = [] {
        settings.textonly = 0, settings.superhost = 0, settings.endturn = -1;
        gameoverbox = gameover;
        gameinfo.research2 = int16_t(nat_a);
        recordscreen(host_winners, "-\ntype q\n-\n");
        std::fprintf(stderr, "went on\n");
        std::exit(3);
    };
    EXPECT_EXIT(quit(), testing::ExitedWithCode(0), "");
}

}  // namespace scoregraphtest
