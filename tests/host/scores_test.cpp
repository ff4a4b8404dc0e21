// The hall of fame, random heroes' chance, the statistics lines and horror
// seeds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "host/nations/scores.h"
#include "host/driver/hoststate.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"
#include "units/unitfx.h"
#include "runtime/rng.h"
#include "tests/host/scenario.h"
#include "host/world/hordes.h"
#include "mods/core/tableops.h"
#include "world/tables/attrkeys.h"
#include "world/armies/hostorder.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/unitpred.h"
#include "world/units/unitattr.h"

using namespace scen;

namespace {

class Scores : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        remmsg(1, 1);
    }
};

TEST_F(Scores, TheHallOfFameStaysEmptyOnTurnOne)
{
    turn = 1;
    gameinfo.hofnow = 0;
    for (int c = 0; c <= highestcom; c++) com[c].heroabilityval = 100;
    updatescorelist();
    for (int i = 0; i < HOFLEN; i++) EXPECT_EQ(hoflist[i], -1) << i;
    EXPECT_EQ(gameinfo.hofnow, 0);
    turn = 2;
    updatescorelist();
    EXPECT_EQ(gameinfo.hofnow, 1);
}

TEST_F(Scores, RandomHeroChanceFollowsTheCapitalsLuck)
{
    const struct {
        int scale, want;
    } rows[] = {{5, 5}, {-5, 55}, {0, 30}};
    for (const auto &r : rows) {
        land[kingdom[HUMAN].capital].scale[4] = int8_t(r.scale);
        EXPECT_EQ(heroeschance(HUMAN), r.want) << r.scale;
    }
}

TEST_F(Scores, StatisticsLinesPadShortNamesWithTwoTabs)
{
    char line[200];
    statsline(line, sizeof line, "Eldern", 4, 90);
    EXPECT_STREQ(line, "Eldern \t\t provinces 4 \t inc 90\n");
    statsline(line, sizeof line, "Eldernx", 4, 90);
    EXPECT_STREQ(line, "Eldernx \t provinces 4 \t inc 90\n");
}

// The automatic host's statistics are appended to superstats.txt in the
// working folder, a folder others may fill: whatever stands at the name
// that is no file (a link to a file elsewhere, a FIFO with or without a
// reader) gives way to a fresh file, the link's target untouched and the
// step never waiting; a file already there keeps its lines.
TEST_F(Scores, SuperhostStatisticsAppendOnlyToAFileOfTheirOwn)
{
    enum { at_nothing, at_oldfile, at_link, at_deadlink, at_fifo, at_fiforeader };
    const struct {
        const char *what;
        int kind, turn;
        const char *head;
    } rows[] = {
        {"a fresh file on turn 5", at_nothing, 5, "Participating nations in game 'scoretest'\n"},
        {"the old lines kept", at_oldfile, 50, "earlier\nStats turn 50 for game 'scoretest'\n"},
        {"a link to a file elsewhere", at_link, 5, "Participating nations in game 'scoretest'\n"},
        {"a link to nothing", at_deadlink, 100, "Stats turn 100 for game 'scoretest'\n"},
        {"a FIFO without a reader", at_fifo, 5, "Participating nations in game 'scoretest'\n"},
        {"a FIFO with a reader", at_fiforeader, 150, "Stats turn 150 for game 'scoretest'\n"},
    };
    char cwd[4096] = "";
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The automatic host's setting and the game's name are given back
    // however the test ends.
    struct kept {
        int superhost = settings.superhost;
        std::string game = hostinggame;
        ~kept()
        {
            settings.superhost = superhost;
            std::snprintf(hostinggame, sizeof hostinggame, "%s", game.c_str());
        }
    } keep;
    std::snprintf(hostinggame, sizeof hostinggame, "scoretest");
    settings.superhost = 1;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        scratchdir d;
        const std::string victim = d.put("victim", "keep me");
        ASSERT_EQ(mkdir((d / "cwd").c_str(), 0700), 0);
        const std::string out = d / "cwd/superstats.txt";
        int reader = -1;
        switch (r.kind) {
        case at_oldfile: d.put("cwd/superstats.txt", "earlier\n"); break;
        case at_link: ASSERT_EQ(symlink(victim.c_str(), out.c_str()), 0); break;
        case at_deadlink: ASSERT_EQ(symlink((d / "none").c_str(), out.c_str()), 0); break;
        case at_fifo:
        case at_fiforeader:
            ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
            if (r.kind == at_fiforeader) reader = open(out.c_str(), O_RDONLY | O_NONBLOCK);
            break;
        }
        turn = r.turn;
        ASSERT_EQ(chdir((d / "cwd").c_str()), 0);
        host_statistics();
        EXPECT_EQ(chdir(cwd), 0);
        if (reader >= 0) close(reader);
        struct stat st;
        ASSERT_EQ(lstat(out.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        const std::string text = scratchdir::get(out);
        EXPECT_EQ(text.rfind(r.head, 0), 0u) << text;
        // The one computer nation of the fixture has its line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(r.head, r.head + std::strlen(r.head), '\n') + 2)
            << text;
        EXPECT_EQ(text.substr(text.size() - 41), "----------------------------------------\n");
        EXPECT_EQ(scratchdir::get(victim), "keep me");
        EXPECT_NE(access((d / "none").c_str(), F_OK), 0) << "the dangling link made no file";
    }
}

// The fellows' monster made steadfast: a copy of row 30 in row 31 with a
// morale of 60, so they are never seedlings; row 31 is put back after.
struct steadfastrow {
    monrec kept = monster[31];
    steadfastrow()
    {
        monster[31] = monster[30];
        monster[31].mor = 60;
    }
    ~steadfastrow() { monster[31] = kept; }
};

// Seeds of 1 only grow their own mark; seeds of 2 spread marks and
// seedlings but never hatch. Seedlings take only units of morale below 50.
TEST_F(Scores, HorrorSeeds)
{
    const ukey seedkey = static_cast<ukey>(289), mark = static_cast<ukey>(261);
    struct row {
        const char *what;
        int seed, fellows, months;
        bool steadfast;
    };
    // A seed of 2 alone for 40 months: a seed of 1 with its five marks would
    // hatch at one chance in ten a month.
    const row rows[] = {{"seed 1", 1, 29, 3, false},
                        {"seed 2 alone", 2, 0, 40, false},
                        {"seed 2 among fellows", 2, 29, 40, false},
                        {"seed 2 among steadfast fellows", 2, 29, 40, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        std::optional<steadfastrow> row31;
        if (r.steadfast) row31.emplace();
        const int steady = r.steadfast ? 31 : 30;
        setunit(100, 30, 10, 2, OPEN);
        unit[100].cnr = -1;
        for (int u = 101; u <= 100 + r.fellows; u++) {
            setunit(u, steady, 10, 2, OPEN);
            unit[u].cnr = -1;
        }
        ASSERT_LT(getmorale(100), 50);
        if (r.fellows) {
            EXPECT_EQ(getmorale(101) >= 50, r.steadfast);
        }
        setunitfx(100, seedkey, r.seed);
        if (r.seed == 2) setunitfx(100, mark, 5);
        setgamernd(7);
        int seedlings = 0;
        for (int month = 0; month < r.months; month++) {
            horrorseeds();
            for (int u = 101; u <= 100 + r.fellows; u++)
                if (unit[u].hp > 0 && unitattr(u, seedkey, 0) > 0) seedlings++;
        }
        int marked = 0;
        for (int u = 101; u <= 100 + r.fellows; u++) marked += getunitfx(u, mark) > 0;
        if (r.seed == 1) {
            EXPECT_EQ(marked, 0);
        } else if (r.fellows == 0) {
            EXPECT_GT(unit[100].hp, 0);  // never hatches
            EXPECT_EQ(unitattr(100, seedkey, 0), 2);
        } else {
            EXPECT_GT(marked, 0);
            if (r.steadfast)
                EXPECT_EQ(seedlings, 0) << "no seedling among units of morale 50";
            else
                EXPECT_GT(seedlings, 0);
        }
    }
}

}  // namespace

namespace {

// Random heroes: a first roll under the chance calls one from the nation's
// own list, once in a game; a second roll one from the other list, as often
// as it falls; a late hero waits for its turn.
TEST_F(Scores, RandomHeroesComeToTheCapital)
{
    const int cap = kingdom[HUMAN].capital;
    land[cap].scale[4] = -5;  // luck: 55 per mille a roll
    const int c = heroeschance(HUMAN);
    ASSERT_EQ(c, 55);
    int types[2] = {-1, -1};
    for (int t = 100, i = 0; t < 3000 && i < 2; t++)
        if (monster[t].hp > 0 && monster[t].name[0] && monattr(t, ukey::latehero) == 0) types[i++] = t;
    const int own = types[0], other = types[1];
    ASSERT_GT(other, 0);
    remnatattr(HUMAN, -1);
    setnatattr(HUMAN, 139, own, 1);
    setnatattr(HUMAN, 149, other, 1);
    for (int n : {OPEN, COMP}) kingdom[n].controller = 0;
    // Seeds whose first roll calls from the own list, and whose first roll
    // misses and second calls from the other.
    int first = -1, second = -1;
    for (int s = 1; s < 5000 && (first < 0 || second < 0); s++) {
        setgamernd(s);
        const int a = rndn(1000), b = rndn(1000);
        if (a < c && first < 0) first = s;
        if (a >= c && b < c && second < 0) second = s;
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    auto heroes = [&](int t) {
        int n = 0;
        for (int k = 0; k <= highestcom; k++)
            n += com[k].unr >= 0 && unit[com[k].unr].hp > 0 && unit[com[k].unr].mnr == t &&
                 unit[com[k].unr].owner == HUMAN && unit[com[k].unr].lnr == cap;
        return n;
    };
    const struct {
        const char *what;
        int seed, type, want;
    } rows[] = {
        {"own list", first, own, 1},
        {"own list again: seen before", first, own, 1},
        {"other list", second, other, 1},
        {"other list again", second, other, 2},
    };
    for (const auto &r : rows) {
        setgamernd(r.seed);
        randomheroes();
        EXPECT_EQ(heroes(r.type), r.want) << r.what;
    }
    EXPECT_EQ(onceonly(own), 1);
    EXPECT_EQ(onceonly(other), 0);
    EXPECT_NE(messagesfor(HUMAN).find("appeared at the gates of your"), std::string::npos);
    // A late hero waits for its turn.
    setmonattr(other, ukey::latehero, int64_t(turn + 1));
    setgamernd(second);
    randomheroes();
    EXPECT_EQ(heroes(other), 2);
    setmonattr(other, ukey::latehero, int64_t{0});
}

// Independent commanders wander as their kind is given to: one sure to go
// takes a Move order to a neighbour, a flock-mate of its kind follows, a
// commander without the urge stays, and one bound to its throne stays on it.
TEST_F(Scores, IndependentCommandersWanderAndTheirFlockFollows)
{
    constexpr int WANDERER = 40, FLOCKMATE = 41, HOMEBODY = 42;
    const monrec saved[2] = {monster[WANDERER], monster[FLOCKMATE]};
    for (const bool throne : {false, true}) {
        SCOPED_TRACE(throne ? "on a throne" : "in the open");
        SetUp();
        setmonattr(WANDERER, static_cast<ukey>(630), 100);
        setmonattr(WANDERER, static_cast<ukey>(631), 1);
        setmonattr(WANDERER, static_cast<ukey>(633), 1);
        setmonattr(FLOCKMATE, static_cast<ukey>(633), 1);
        const int types[3] = {WANDERER, FLOCKMATE, HOMEBODY};
        for (int i = 0; i < 3; i++) {
            setunit(10 + i, types[i], 10, 2, 0);
            setcom(3 + i, 10 + i, "Fixture Wanderer");
            com[3 + i].hostorder = 0;
        }
        if (throne) {
            site[3000].rarity = 12;
            land[2].sites[0] = 3000;
        }
        indepmoves();
        const int want = throne ? 0 : ho_move;
        EXPECT_EQ(com[3].hostorder, want);
        EXPECT_EQ(com[4].hostorder, want);
        EXPECT_EQ(com[5].hostorder, 0);
        if (!throne) {
            EXPECT_EQ(com[3].orderarg[0], 3);  // the province's one neighbour
            EXPECT_EQ(com[4].orderarg[0], 3);
        }
        site[3000].rarity = 0;
        land[2].sites[0] = 0;
        monster[WANDERER] = saved[0];
        monster[FLOCKMATE] = saved[1];
    }
}

}  // namespace

// The final scores name the nations of the game alone: the independents
// and the special-monster nations are in play (controller 3) but have no
// pretender, and are not listed.
TEST_F(Scores, FinalScoresListOnlyTheNationsOfTheGame)
{
    for (int n = 0; n < 5; n++) ASSERT_EQ(kingdom[n].controller, 3) << n;
    snprintf(kingdom[HUMAN].godname, sizeof kingdom[HUMAN].godname, "Fixture Warden");
    finalscores();
    const char *text = nullptr;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++)
        if (msg[m].msgtype != MSGFREE && msg[m].player == HUMAN && std::strstr(msg[m].text, "Final Scores"))
            text = msg[m].text;
    ASSERT_NE(text, nullptr);
    const std::string s = text;
    int rows = 0;
    for (size_t at = s.find(" points\n"); at != std::string::npos; at = s.find(" points\n", at + 1)) rows++;
    EXPECT_EQ(rows, 3) << s;
    EXPECT_EQ(s.find("of Independents"), std::string::npos) << s;
    EXPECT_EQ(s.find(" of  "), std::string::npos) << s;
    EXPECT_NE(s.find("Fixture Warden of "), std::string::npos) << s;
}
