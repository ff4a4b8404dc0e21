// Watching a month's battles again from the turn screen: the replay is
// found in the turn file before the month is put aside, the month comes
// back exactly as it was whatever happened, and every failure says why
// instead of ending the game.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/engine/battlecount.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gamefiles/worldfile.h"
#include "runtime/boxmsg.h"
#include "runtime/folders.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "screens/messages/battlesummary.h"
#include "screens/replays/replays.h"
#include "screens/replays/worldkeep.h"
#include "screens/turn/turnstate.h"
#include "tests/host/scenario.h"
#include "tests/screens/turn/recsetup.h"
#include "world/battle/battlefield.h"
#include "world/messages/msgfields.h"
#include "world/messages/newmsg.h"
#include "world/messages/pmsg.h"

namespace replaystest {

using scen::GAME;
using scen::GAMENR;
using scen::OPEN;
using scen::TURN;
using scen::WORLDKEY;

constexpr int BATTLEPROV = 3;  // the open nation's capital
constexpr int SEED = 4711;

std::string worldbytes()
{
    FILE *f = std::tmpfile();
    putfatherland(f);
    std::string b;
    std::rewind(f);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.append(buf, n);
    std::fclose(f);
    return b;
}

std::string said;
int heard(const char *text, int)
{
    said += text;
    said += "\n";
    return 1;
}

class Replays : public testing::Test {
protected:
    scen::sandbox box;
    char keptsave[sizeof savepath] = {}, kepttemp[sizeof temppath] = {};
    turnscreenrec keptscreen{};
    int (*kepthook)(const char *, int) = nullptr;

    void SetUp() override
    {
        std::memcpy(kepttemp, temppath, sizeof kepttemp);
        std::snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
        std::snprintf(temppath, sizeof temppath, "%s/tmp", box.root.c_str());
        keptscreen = tscreen;
        kepthook = boxmsghook;
        boxmsghook = heard;
        said.clear();
        writegame(1);
        openturn();
    }
    void TearDown() override
    {
        boxmsghook = kepthook;
        tscreen = keptscreen;
        std::memcpy(temppath, kepttemp, sizeof temppath);
        trnvcrstart = -1;
        clearpmsgs();
        clearworld(1);
    }

    // The game with the open nation's turn file carrying `battles` replays
    // fought in its capital.
    // With a scene, the battles were fought in that place, whose own
    // defenders (three of the game's first unit type) joined in.
    static void writegame(int battles, const char *scene = "")
    {
        scen::buildworld();
        mkdir((std::string(savepath) + "/" + GAME).c_str(), 0700);
        scen::writeworld();
        vcrsetup = {};
        std::snprintf(vcrsetup.mapname, sizeof vcrsetup.mapname, "%s", scene);
        clearbattlecounts();
        if (scene[0]) batcounts[4][20].units = batcounts[5][20].units = 3;
        for (int k = 0; k < battles; k++) {
            FILE *v = crvcr(OPEN, BATTLEPROV, OPEN, scen::HUMAN, 0, SEED + k, 0, 0, BATTLEPROV);
            ASSERT_NE(v, nullptr);
            putchecksums(v);
            putbattlecounts(v);
            std::fclose(v);
        }
        clearbattlecounts();
        vcrsetup = {};
        FILE *f = createfileheader(GAME, GAMENR, TURN, 1, OPEN, passwd[OPEN], 0, WORLDKEY);
        putturndata(OPEN, f);
        closegamefile(f, 1);
        clearvcrfiles();
        clearworld(1);
    }
    // Reads the open nation's turn as the player's game does, with a few
    // orders and messages of the month that only this process holds.
    void openturn()
    {
        clearworld(1);
        int t = -1, key = 0;
        FILE *f = rfh(GAME, 0, -1, 1, OPEN, &t, nullptr, 1, nullptr, &key);
        ASSERT_NE(f, nullptr);
        turn = t;
        getturndata(OPEN, f);
        std::fclose(f);
        tscreen.nation = OPEN;
        tscreen.gamenbr = GAMENR;
        const int m = newmsg(-1, OPEN, mt_battle, SEED);
        t2msg(m, "%s", "Our capital was attacked.");
        const int s = newpmsg(OPEN, scen::HUMAN);
        t2pmsg(OPEN, s, "%s", "Greetings, neighbour.");
        com[1].hostorder = 2;
    }
    std::string turnpath() const
    {
        char p[2600];
        gamefilepath(p, sizeof p, GAME, 1, OPEN, 0);
        return p;
    }
};

TEST_F(Replays, AProvinceWithoutBattlesReturnsAtOnce)
{
    const std::string before = worldbytes();
    viewvcrs(OPEN, 5, 1, GAME);
    viewvcrreports(OPEN, 5, 1, GAME);
    EXPECT_EQ(worldbytes(), before);
    EXPECT_EQ(said, "");
}

// 0 when watching left the month as it was; the number of the first check
// that failed otherwise.
int watchandcompare()
{
    const std::string before = worldbytes();
    const pmsgrec letter = pmsg[OPEN][0];
    const int order = com[1].hostorder;
    if (watchreplay(OPEN, GAME, 0, 0, "tmp_vpb") != replayresult::shown) return 1;
    if (worldbytes() != before) return 2;  // units, orders and messages record by record
    if (com[1].hostorder != order) return 3;
    if (std::memcmp(&pmsg[OPEN][0], &letter, sizeof letter) != 0) return 4;  // the letter still waits
    if (turn != TURN || farkillbattle != 0) return 5;
    struct stat st;
    if (stat((std::string(temppath) + "/tmp_vpb").c_str(), &st) == 0) return 6;  // the kept month is deleted
    // The same through the province's screen: one battle starts at once.
    viewvcrs(OPEN, BATTLEPROV, 1, GAME);
    if (worldbytes() != before) return 7;
    viewseedbattle(OPEN, GAME, SEED);
    if (worldbytes() != before) return 8;
    if (!said.empty()) return 9;
    return 0;
}

// The battle is fought again in a process of its own: a battle leaves the
// battle view's state as it ended, which is no concern of the tests after.
TEST_F(Replays, WatchingLeavesTheMonthAsItWas)
{
    EXPECT_EXIT(std::exit(watchandcompare()), testing::ExitedWithCode(0), "");
}

TEST_F(Replays, FailuresSayWhyAndKeepTheMonth)
{
    const std::string before = worldbytes();
    struct row {
        const char *what;
        int index, seed, gamenbr;
        replayresult want;
    };
    const row rows[] = {
        {"an index past the file's replays", 5, 0, GAMENR, replayresult::notfound},
        {"a seed no replay has", -1, 99, GAMENR, replayresult::notfound},
        {"a turn file of another game", 0, 0, GAMENR + 1, replayresult::noturnfile},
    };
    for (const row &r : rows) {
        tscreen.gamenbr = r.gamenbr;
        EXPECT_EQ(watchreplay(OPEN, GAME, r.index, r.seed, "tmp_vpb"), r.want) << r.what;
        EXPECT_EQ(worldbytes(), before) << r.what;
    }
    tscreen.gamenbr = GAMENR;
    viewseedbattle(OPEN, GAME, 99);
    EXPECT_NE(said.find("The battle could not be found in this month's turn file."), std::string::npos) << said;
    viewseedbattle(OPEN, GAME, 0);
    EXPECT_EQ(worldbytes(), before);
}

TEST_F(Replays, AReplayCutShortIsReadBack)
{
    // The turn file ends a few bytes into its replay.
    const std::string path = turnpath();
    const std::string bytes = scen::slurp(path);
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, size_t(trnvcrstart) + 40, f);
    std::fclose(f);
    const std::string before = worldbytes();
    const replayresult r = watchreplay(OPEN, GAME, 0, 0, "tmp_vpb");
    EXPECT_TRUE(r == replayresult::unreadable || r == replayresult::notfound);
    EXPECT_EQ(worldbytes(), before);
}

void summaryscreen() { readvcrmsg(OPEN, GAME, -1, SEED, BATTLEPROV); }

TEST_F(Replays, ASceneBattleNamesThePlaceItsDefendersHeld)
{
    writegame(1, "library.zemp");
    openturn();
    screenrecstart();
    initsprites(VRN_BUILD_DATA);
    const std::string rec = recordscreen(summaryscreen, "-\nkey esc\n");
    screenrecstop();
    EXPECT_NE(rec.find("text'Defence at library'"), std::string::npos) << rec.substr(0, 3000);
    EXPECT_NE(rec.find("text'Forces of "), std::string::npos);
}

TEST_F(Replays, KeptWorldsTakeTheFirstFreeNumber)
{
    keptworld a, b;
    keepworld(a, "tmp_gm#", OPEN);
    keepworld(b, "tmp_gm#", OPEN);
    EXPECT_EQ(std::string(a.path), std::string(temppath) + "/tmp_gm0");
    EXPECT_EQ(std::string(b.path), std::string(temppath) + "/tmp_gm1");
    restoreworld(b);
    restoreworld(a);
    struct stat st;
    EXPECT_NE(stat(a.path, &st), 0);
}

}  // namespace replaystest
