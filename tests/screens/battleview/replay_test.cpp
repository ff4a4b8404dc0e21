// A replay watched is the battle hosted: arena battles resolved unseen, then
// replayed in the viewer with the strict checksum check on, with the battle
// thread and without it, at three speeds, paused on the way, a round
// skipped and the menu and the unit overview opened. The viewer runs under
// the recording mode on the test clock, one simulated half second a frame,
// so a battle takes seconds. Each case runs in a child: a checksum
// difference ends it through the strict check.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>

#include "tests/battle/engine/childend.h"
#include "battle/engine/batrun.h"
#include "battle/view/bvrun.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gui/record/record.h"
#include "host/hostbattle.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "screens/battleview/bvkeys.h"
#include "screens/battleview/bvscreen.h"
#include "screens/vcrplay.h"
#include "startup/arena.h"
#include "tests/gui/recstart.h"
#include "tests/runtime/scratchdir.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"

namespace {

struct watchcase {
    int seed, nothread, speed;
};

// Simulated milliseconds a frame of the viewer takes.
constexpr int FRAMEMS = 500;
constexpr int FRAMES = 6000;

// The player's script: watch, pause in the second round and go on, skip a
// round, open the menu and the overview; at the end leave, should the
// battle outlast the script.
std::string script(const watchcase &c)
{
    const int perframe = c.nothread ? FRAMEMS * c.speed / 100 : std::min(500, FRAMEMS * c.speed / 100);
    const int round2 = 7500 * 2 / perframe + 1;
    std::string s;
    for (int f = 0; f < FRAMES; f++) {
        const int k = f - round2;
        if (k == 0 || k == 4) s += "type p\n";
        else if (k == 10) s += "type n\n";
        else if (k == 14) s += "type m\n";
        else if (k == 16 || k == 20) s += "key esc\n";
        else if (k == 18) s += "key f1\n";
        else if (f == FRAMES - 3) s += "type q\n";
        else s += "-\n";
    }
    return s;
}

FILE *replay;
int watchedwinner;

// A frame of the view that also takes a few real milliseconds, as a drawn
// frame does: the battle thread paces itself in real time between its
// passes and would otherwise see the simulated clock run away from it.
void pacedframe()
{
    batviewframe_window();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
}
void watch() { watchedwinner = playvcrfile(replay); }

// Resolves the seed's arena battle unseen, then replays it in the view:
// the unseen winner and the watched one; 0 when the replay was unreadable.
int resolveandwatch(const watchcase &c, int *hosted, int *watched, std::string *record)
{
    settings.vcrseed = c.seed;
    for (int32_t &k : replayseeds) k = 0;
    seamfix(99);
    arenaresult r;
    arenabuild(&r);
    settings.nothread = c.nothread;
    host_battle(0, 0, 0, 0);
    *hosted = batwinner;
    const std::string path = std::string(temppath) + "/5_0.vcr";
    replay = std::fopen(path.c_str(), "rb");
    if (!replay) return 0;
    trnvcrstart = -1;
    if (!findvcr(0, replay)) return 0;
    testbatspeed = c.speed;
    recordstart();
    settings.maxfps = 1000 / FRAMEMS;
    batviewhooks();
    if (!c.nothread) bvhooks.frame = pacedframe;
    *record = recordscreen(watch, script(c).c_str());
    batviewnohooks();
    std::fclose(replay);
    std::remove(path.c_str());
    *watched = watchedwinner;
    return 1;
}

[[noreturn]] void watchall(const watchcase *cases, int n, const std::string &dir)
{
    // Only the child reads the game's own data: the suites after this one
    // find the tables as they were.
    loadbuiltindata();
    nocrashbox = 1;
    std::snprintf(temppath, sizeof temppath, "%s", dir.c_str());
    const std::string errfile = dir + "/err.txt";
    const int err = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int realerr = dup(2);
    std::fflush(stderr);
    dup2(err, 2);
    debuglevel = 1;
    std::string why;
    for (int i = 0; i < n && why.empty(); i++) {
        int hosted = -9, watched = -9;
        std::string record;
        const int ok = resolveandwatch(cases[i], &hosted, &watched, &record);
        if (!ok)
            why = "no replay";
        else if (record.find("script ended") != std::string::npos)
            why = "the battle outlasted the script";
        else if (record.find("Battle View") == std::string::npos || record.find("Unit Overview") == std::string::npos)
            why = "the menu or the overview was not opened";
        else if (hosted != watched)
            why = "winner " + std::to_string(watched) + " watched, " + std::to_string(hosted) + " hosted";
        if (!why.empty()) why += " (seed " + std::to_string(cases[i].seed) + ")";
    }
    endbattlechild(why, errfile, realerr, "watching failed", "watched ok");
}

// The arena's replays watched as --vcrtest shows them in a window: the
// arena starts them at its crawling test speed, which the player turns to
// turbo; the speed changes nothing of the outcome.
arenaresult watchedpass;
void arenaframe()
{
    if (batspeed.load() < 100) bvspeedkey(500);
    batviewframe_window();
    if (!settings.nothread) std::this_thread::sleep_for(std::chrono::milliseconds(4));
}
void watchpass() { arenapass(&watchedpass); }

[[noreturn]] void arenawindow(const std::string &dir)
{
    loadbuiltindata();
    nocrashbox = 1;
    std::snprintf(temppath, sizeof temppath, "%s", dir.c_str());
    std::freopen("/dev/null", "w", stdout);
    std::string why;
    const int seeds[3] = {4711, 90210, 77};
    for (int i = 0; i < 3 && why.empty(); i++) {
        settings.vcrseed = seeds[i];
        settings.nothread = i != 1;
        for (int32_t &k : replayseeds) k = 0;
        seamfix(99);
        batviewnohooks();
        arenaresult plain{};
        arenapass(&plain);
        recordstart();
        settings.maxfps = 1000 / FRAMEMS;
        for (int32_t &k : replayseeds) k = 0;
        seamfix(99);
        batviewhooks();
        bvhooks.frame = arenaframe;
        std::string script;
        for (int f = 0; f < 2 * FRAMES; f++) script += f == 2 * FRAMES - 3 ? "type q\n" : "-\n";
        const std::string record = recordscreen(watchpass, script.c_str());
        batviewnohooks();
        const arenaresult &w = watchedpass;
        if (record.find("script ended") != std::string::npos)
            why = "the passes outlasted the script";
        else if (record.find("(m) Menu") == std::string::npos)
            why = "the replays were not shown";
        else if (w.resolved != plain.resolved || w.winner != plain.winner)
            why = "the resolved battle differs";
        else if (w.replayed[0] != plain.replayed[0] || w.replayed[1] != plain.replayed[1])
            why = "a replay's winner differs";
        else if (std::memcmp(w.crc, plain.crc, sizeof w.crc) != 0)
            why = "the checksums differ";
        if (!why.empty()) why += " (seed " + std::to_string(seeds[i]) + ")";
    }
    std::fprintf(stderr, "%s\n", why.empty() ? "arena ok" : why.c_str());
    std::_Exit(why.empty() ? 0 : 2);
}

class Watched : public ::testing::Test {
protected:
    scratchdir tmp;
    std::string style = GTEST_FLAG_GET(death_test_style);
    // The battle thread would not survive a fork: the child starts afresh.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style); }
};

TEST_F(Watched, ReplaysInTheViewAreTheHostedBattles)
{
    const watchcase cases[] = {
        {4711, 1, 100}, {4711, 0, 25}, {90210, 1, 500}, {90210, 0, 100}, {77, 1, 25}, {77, 0, 500},
    };
    EXPECT_EXIT(watchall(cases, 6, tmp.path), testing::ExitedWithCode(0), "watched ok");
}

TEST_F(Watched, ArenaPassesInAWindowGiveTheirUnseenResults)
{
    EXPECT_EXIT(arenawindow(tmp.path), testing::ExitedWithCode(0), "arena ok");
}

}  // namespace
