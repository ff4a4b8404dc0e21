// A lobby game's children, their words, its failures, reverts and status
// page, against a save folder of its own.
#include "net/lobbyserver/hosting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/lobby/lobbygame.h"
#include "net/lobbyserver/children.h"
#include "net/lobbyserver/store.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "tests/builtindata.h"
#include "world/nations/nation.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t CREATOR = 31337;

class LobbyHosting : public testing::Test {
public:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vrnlghostXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        olddir = lobbysavedir();
        setlobbysavedir(dir.c_str());
        std::snprintf(oldsave, sizeof oldsave, "%s", savepath);
        lgworldsdir(savepath, sizeof savepath);
    }
    void TearDown() override
    {
        for (int i = lastlobbygame(); i >= 0; i--) {
            forgetlobbychild(i);
            setlobbydeletehook(nullptr);
            lobbyrec(i).status = LGST_EMPTY;
            deletelobbygame(i);
        }
        setlobbysavedir(olddir.c_str());
        setlobbydeletehook(nullptr);
        std::snprintf(savepath, sizeof savepath, "%s", oldsave);
        fs::remove_all(dir);
    }
    std::string text(const std::string &path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits for the child to end: its exit code, or -1 after 10 s.
    static int reap(int pid)
    {
        int code = -1;
        for (int i = 0; i < 1000; i++) {
            if (childended(pid, &code) != 0) return code;
            mysleep(10);
        }
        endchild(pid);
        return -1;
    }
    std::string dir, olddir;
    char oldsave[folderlen];
};

std::string joined(const std::vector<std::string> &w)
{
    std::string s;
    for (const std::string &x : w) s += (s.empty() ? "" : " ") + x;
    return s;
}

// The words of the world's child follow the game's settings and slots; what
// a new game has by default is left out, and the game's lobby folder name
// never reaches the child.
TEST_F(LobbyHosting, WorldChildWordsFollowTheSettingsAndSlots)
{
    struct row {
        const char *what;
        void (*change)(lobbygame &g);
        const char *want;
    };
    const row rows[] = {
        {"defaults", [](lobbygame &) {},
         "-T --nocrashbox --hostack --era 1 --normai 16 --randmap 15 --noundercaves --norandres --nohwrap --newgame "
         "fen"},
        {"settings", [](lobbygame &g) {
             g.set.era = 2, g.set.indep = 7, g.set.richness = 150, g.set.cataclysm = 90, g.set.mapsize = 20;
             g.set.cavelayout = 3, g.set.gameflags = 0x800 | 0x4000 | 0x8000 | 0x2000 | 0x100 | 0x10;
         },
         "-T --nocrashbox --hostack --era 2 --indepstr 7 --richness 150 --cataclysm 90 --renaming --normai 16 "
         "--randmap 20 --vwrap --edgestart --clustered --newgame fen"},
        {"thrones and a map file", [](lobbygame &g) {
             g.set.victory = 6, g.set.thrones[0] = 5, g.set.thrones[1] = 2, g.set.ascpoints = 9;
             std::snprintf(g.set.mapfile, sizeof g.set.mapfile, "isles.map");
         },
         "-T --nocrashbox --hostack --era 1 --thrones 5 2 0 --requiredap 9 --normai 16 --mapfile isles.map "
         "--norandres --nohwrap --newgame fen"},
        {"computer levels and behaviour", [](lobbygame &g) {
             g.sctrl[1] = 16, g.snat[1] = 19, g.sflags[1] = 2;
             g.sctrl[2] = 10, g.snat[2] = 22;
         },
         "-T --nocrashbox --hostack --era 1 --impai 2067 --easyai 22 --normai 16 --randmap 15 --noundercaves "
         "--norandres --nohwrap --newgame fen"},
        {"teams", [](lobbygame &g) {
             g.set.gameflags = GF_TEAMS | 0x800 | 0x4000;
             g.steam[0] = 1, g.steam[3] = 1, g.sflags[3] = LGS_DISCIPLE;
         },
         "-T --nocrashbox --hostack --era 1 --team 5 1 1 --normai 16 --team 16 1 2 --randmap 15 --noundercaves "
         "--newgame fen"},
    };
    for (const row &r : rows) {
        const int lg = createlobbygame("fen", "", 1, CREATOR);
        ASSERT_GE(lg, 0);
        lobbygame &g = lobbyrec(lg);
        g.sctrl[0] = LGC_HUMAN, g.snat[0] = 5;
        g.sctrl[1] = LGC_REMOVED, g.sctrl[2] = LGC_REMOVED;
        g.sctrl[3] = 12, g.snat[3] = 16;
        r.change(g);
        EXPECT_EQ(joined(newgameargs(lg, "")), r.want) << r.what;
        deletelobbygame(lg);
    }
    const int lg = createlobbygame("fen", "", 1, CREATOR);
    const std::string withpass = joined(newgameargs(lg, "/tmp/x/masterpass.tmp"));
    EXPECT_NE(withpass.find(" --masterpassfile /tmp/x/masterpass.tmp "), std::string::npos) << withpass;
    EXPECT_EQ(withpass.find("srvgame_"), std::string::npos);
}

TEST_F(LobbyHosting, HostChildWordsCarryTheForcedPointsAndCataclysm)
{
    const int lg = createlobbygame("fen", "", 1, CREATOR);
    lobbygame &g = lobbyrec(lg);
    EXPECT_EQ(joined(hostargs(lg)), "-T --nocrashbox --backup --hostack --host fen");
    g.set.victory = 6, g.set.ascpoints = 12, g.set.cataclysm = 40;
    EXPECT_EQ(joined(hostargs(lg)), "-T --nocrashbox --backup --hostack --forcereqap 12 --forcecattrn 40 --host fen");
}

// The schedule's interval sets the time until the next hosting; a game
// without interval or fixed hours has no timer (quick hosting alone).
TEST_F(LobbyHosting, TheIntervalSetsTheTimeUntilTheNextHosting)
{
    const int lg = createlobbygame("fen", "", 1, CREATOR);
    lobbygame &g = lobbyrec(lg);
    struct row { float hours; int want; };
    const row rows[] = {{2.0f, 7200000}, {0.5f, 1800000}, {0.0f, -1}, {-3.0f, -1}, {1e9f, -1}};
    for (const row &r : rows) {
        g.interval = r.hours;
        EXPECT_EQ(nextlobbytime(lg), r.want) << r.hours;
    }
}

// Random nations are drawn from the game's era, sea or land as asked, and
// never a nation another slot holds.
TEST_F(LobbyHosting, RandomNationsAreOfTheEraAndNeverTwice)
{
    builtindata data;
    // One nation of the era lives under the sea for this test.
    const nationrec kept = nation[19];
    nation[19].attrkey[0] = static_cast<int32_t>(nkey::uwnation), nation[19].attrval[0] = 1;
    nation[19].attrkey[1] = 0;
    const int lg = createlobbygame("fen", "", 1, CREATOR);
    lobbygame &g = lobbyrec(lg);
    const int asked[] = {993, 994, 995, 999, 5, 998};
    for (int s = 0; s < 6; s++) g.sctrl[s] = 12, g.snat[s] = (int16_t)asked[s];
    g.lastslot = 5;
    ASSERT_EQ(resolvenations(lg), 1);
    std::set<int> seen;
    for (int s = 0; s < 6; s++) {
        const int n = g.snat[s];
        ASSERT_TRUE(n >= 5 && n < 500) << s;
        EXPECT_EQ(nation[n].era, 1) << n;
        EXPECT_TRUE(seen.insert(n).second) << "twice: " << n;
    }
    EXPECT_EQ(g.snat[4], 5);
    EXPECT_EQ(g.snat[0], 19);
    EXPECT_FALSE(isseanation(g.snat[1]));
    nation[19] = kept;
    // More slots than the era has nations: the draw gives up with a line.
    for (int s = 0; s < LGSLOTS; s++) g.sctrl[s] = 12, g.snat[s] = 995;
    g.lastslot = LGSLOTS - 1;
    EXPECT_EQ(resolvenations(lg), 0);
    EXPECT_NE(text(dir + "/lobbylog.txt").find("*** randomnation failed\n"), std::string::npos);
}

// A child is the program itself with its words as they are: nothing in them
// is read by a shell, it works in the folder given, with the save folder
// given, and its output goes to the log file.
TEST_F(LobbyHosting, ChildrenGetTheirWordsVerbatimWithoutAShell)
{
    const std::string folder = dir + "/work", log = dir + "/work/log.txt";
    fs::create_directories(folder);
    const std::string nasty = "x; touch pwned $(touch pwned2) `touch pwned3`";
    const int pid = spawnchild("/bin/echo", {nasty, "*"}, folder.c_str(), "/some/save", log.c_str());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(reap(pid), 0);
    EXPECT_EQ(text(log), nasty + " *\n");
    for (const char *f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(folder + "/" + f)) << f;

    const int envpid = spawnchild("/usr/bin/env", {}, folder.c_str(), "/some/save", (folder + "/env.txt").c_str());
    EXPECT_EQ(reap(envpid), 0);
    EXPECT_NE(text(folder + "/env.txt").find("VRN6_SAVE=/some/save\n"), std::string::npos);

    const int pwdpid = spawnchild("/bin/pwd", {}, folder.c_str(), "/s", (folder + "/pwd.txt").c_str());
    EXPECT_EQ(reap(pwdpid), 0);
    EXPECT_EQ(text(folder + "/pwd.txt"), fs::canonical(folder).string() + "\n");

    // A name looked up on the search path is never run.
    EXPECT_EQ(spawnchild("echo", {}, folder.c_str(), "/s", log.c_str()), -1);
    const int failpid = spawnchild("/bin/false", {}, folder.c_str(), "/s", log.c_str());
    EXPECT_EQ(reap(failpid), 1);
    // A hanging child is ended.
    const int hang = spawnchild("/bin/sleep", {"600"}, folder.c_str(), "/s", log.c_str());
    int code = 0;
    EXPECT_EQ(childended(hang, &code), 0);
    endchild(hang);
    EXPECT_EQ(childended(hang, &code), -1);
}

TEST_F(LobbyHosting, TheFifthFailureDisablesTheGame)
{
    const int lg = createlobbygame("fen", "", 1, CREATOR);
    lobbygame &g = lobbyrec(lg);
    g.status = LGST_PLAYING;
    for (int i = 1; i <= 4; i++) {
        markcorrupt(lg, "host failed");
        EXPECT_EQ(g.failures, i);
        EXPECT_EQ(g.status, LGST_PLAYING);
    }
    markcorrupt(lg, "host failed");
    EXPECT_EQ(g.status, LGST_BROKEN);
    EXPECT_EQ(g.timeleft, -1);
    EXPECT_NE(text(dir + "/lobbylog.txt").find("*** Game 'fen' disabled after 5 failures\n"), std::string::npos);
    EXPECT_NE(text(dir + "/srvgame_fen/gamelog.txt").find("*** Failure 5: host failed\n"), std::string::npos);
    writelobbystatus(lg);
    const std::string page = text(dir + "/www/fen.html");
    EXPECT_NE(page.find("Status page"), std::string::npos);
    EXPECT_NE(page.find("#aa55ff"), std::string::npos);
    EXPECT_NE(page.find("Game is corrupted (5)"), std::string::npos);
}

// A turn archive holding anything but the game's own plain file names is
// not unpacked, and the archive stays for the admin to look at.
TEST_F(LobbyHosting, RevertRefusesForeignNamesInTheArchive)
{
    const int lg = createlobbygame("fen", "", 1, CREATOR);
    lobbygame &g = lobbyrec(lg);
    g.status = LGST_PLAYING, g.turn = 2;
    const std::string folder = dir + "/srvgame_fen";
    fs::create_directories(folder + "/sub");
    std::ofstream(folder + "/sub/ftherlnd") << "not a world";
    std::ofstream(folder + "/early_x.trn") << "a turn";
    char out[200];
    ASSERT_EQ(runarchive(folder.c_str(), {"cJf", "turnbup1.txz", "sub/ftherlnd", "early_x.trn"}, out, sizeof out), 0);
    fs::remove_all(folder + "/sub");
    fs::remove(folder + "/early_x.trn");
    EXPECT_EQ(revertlobbygame(lg, 3), 0);   // not the current turn
    EXPECT_EQ(revertlobbygame(lg, 2), -2);
    EXPECT_TRUE(fs::exists(folder + "/turnbup1.txz"));
    EXPECT_FALSE(fs::exists(folder + "/sub"));
    EXPECT_FALSE(fs::exists(folder + "/early_x.trn"));
    EXPECT_NE(text(dir + "/lobbylog.txt").find("*** turnbup file holds 'sub/ftherlnd', not reverted\n"),
              std::string::npos);
    fs::remove(folder + "/turnbup1.txz");
    // A link under a game file's name is no plain file.
    std::ofstream(folder + "/ftherlnd") << "the world";
    fs::create_symlink("/etc/hostname", folder + "/early_x.trn");
    ASSERT_EQ(runarchive(folder.c_str(), {"cJf", "turnbup1.txz", "early_x.trn"}, out, sizeof out), 0);
    fs::remove(folder + "/early_x.trn");
    EXPECT_EQ(revertlobbygame(lg, 2), -2);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/early_x.trn")));
    EXPECT_EQ(text(folder + "/ftherlnd"), "the world");
    EXPECT_NE(text(dir + "/lobbylog.txt").find("holds something else than plain files"), std::string::npos);
    fs::remove(folder + "/turnbup1.txz");
    EXPECT_EQ(revertlobbygame(lg, 2), 0);
    EXPECT_NE(text(dir + "/lobbylog.txt").find("turnbup file doesn't exist\n"), std::string::npos);
}

// The status page names each nation with what it did; names from mods and
// players are escaped.
TEST_F(LobbyHosting, StatusPageEscapesNamesAndTellsEachNation)
{
    builtindata data;
    const int lg = createlobbygame("fen", "", 1, CREATOR);
    lobbygame &g = lobbyrec(lg);
    writelobbystatus(lg);
    EXPECT_NE(text(dir + "/www/fen.html").find("Game is being setup"), std::string::npos);
    const nationrec kept = nation[5];
    std::snprintf(nation[5].name, sizeof nation[5].name, "<b>&");
    g.status = LGST_PLAYING, g.turn = 4, g.timeleft = 600000;
    g.nctrl[5] = 1, g.nstate[5] = 1;
    g.nctrl[7] = 1, g.nstate[7] = 0;
    g.nctrl[13] = -1;
    writelobbystatus(lg);
    nation[5] = kept;
    const std::string page = text(dir + "/www/fen.html");
    EXPECT_NE(page.find("<title>Vrn6 - fen</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("fen, turn 4 (time left: 10 minutes)"), std::string::npos) << page;
    EXPECT_NE(page.find("content=\"300\""), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;&amp;, "), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>&"), std::string::npos);
    EXPECT_NE(page.find("Turn unfinished"), std::string::npos);
    EXPECT_NE(page.find("Turn played"), std::string::npos);
    EXPECT_NE(page.find("Eliminated"), std::string::npos);
    g.status = LGST_FINISHED;
    writelobbystatus(lg);
    EXPECT_NE(text(dir + "/www/fen.html").find("fen, turn 4 (finished)"), std::string::npos);
}

}  // namespace
