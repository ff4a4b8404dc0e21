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
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>

#include "tests/battle/engine/childend.h"
#include "battle/engine/batrun.h"
#include "battle/view/bvrun.h"
#include "battle/view/encmap.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gui/record/record.h"
#include "magic/items/ench.h"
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
#include "world/armies/hostorder.h"
#include "world/battle/batlog.h"
#include "world/game/settings.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"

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

// Plays the replay at the file's position in the view by the player's
// script; the winner the view answers.
int watchreplay(FILE *f, const watchcase &c, std::string *record)
{
    replay = f;
    settings.nothread = c.nothread;
    testbatspeed = c.speed;
    recordstart();
    settings.maxfps = 1000 / FRAMEMS;
    batviewhooks();
    if (!c.nothread) bvhooks.frame = pacedframe;
    *record = recordscreen(watch, script(c).c_str());
    batviewnohooks();
    return watchedwinner;
}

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
    *watched = watchreplay(replay, c, record);
    std::fclose(replay);
    std::remove(path.c_str());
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

// ---- the committed replays ----
//
// Twelve arena battles kept as replay files in tests/fixtures/battle/
// replays/, each chosen for what it shows: spells, missiles, squares set
// burning (a wall of flames guards the defenders), clouds, an army routed,
// a fort stormed, scenes fought on their maps. Run with VRN_REGOLD set,
// the test fights them anew as the host does (from the row's own seed on,
// the first that shows what the row wants) and writes the files and the
// list of their seeds, winners and what each showed; made twice, they come
// out byte for byte the same. Otherwise it plays every file unseen and in
// the view, with the battle thread and without, and wants the listed
// winner, what the row shows and no inconsistency.

enum class ground { field, fort, scene, firewall };

struct replayfixture {
    const char *name;
    int seed;           // the first seed tried
    ground where;
    const char *map;    // the scene's map
    const char *wants;  // what the battle must show, "" anything
};

constexpr replayfixture fixtures[] = {
    {"field_4711", 4711, ground::field, "", ""},
    {"field_90210", 90210, ground::field, "", ""},
    {"field_77", 77, ground::field, "", ""},
    {"field_spells", 100, ground::field, "", "spells"},
    {"field_missiles", 200, ground::field, "", "missiles"},
    {"field_fires", 300, ground::firewall, "", "fires"},
    {"field_clouds", 400, ground::field, "", "clouds"},
    {"field_rout", 500, ground::field, "", "rout"},
    {"fort_storm", 600, ground::fort, "", "fort"},
    {"fort_spells", 700, ground::fort, "", "spells"},
    {"scene_pub", 800, ground::scene, "pub.zemp", "scene"},
    {"scene_bedroom", 900, ground::scene, "bedroom.zemp", "scene"},
};
constexpr int NFIXTURES = sizeof fixtures / sizeof fixtures[0];
// Seeds tried for a row before the making gives up on it.
constexpr int SEEDTRIES = 300;
constexpr int ARENANATION = 5;
// A scene's flags: no weather, and the defenders may be found asleep.
constexpr int SCENEFLAGS = 1 | 4;
// The size of the armies a scene's map is fought with; from 200 the field
// battle's own ground is laid instead.
constexpr int SCENEROOM = 120;
constexpr int FIREWALL = 73;  // the enchantment that walls the defenders in flames

std::string replaydir() { return std::string(VRN_FIXTURES) + "/battle/replays/"; }

// What the battle fought last showed, in the words of the rows; out is
// what it printed.
std::string showed(const std::string &out, const char *map)
{
    bool cast = false, cloud = false, routed = false;
    const int last = batlog_last.load();
    for (int i = 0; i <= last && i < BATLOGLINES; i++) {
        const char *t = batloglines[i].text;
        cast = cast || std::strstr(t, " casts ");
        cloud = cloud || std::strstr(t, " cloud");
        routed = routed || std::strstr(t, "routed");
    }
    int mw = 0, mh = 0;
    if (map[0]) encmapinfo((std::string(datapath) + "/" + map).c_str(), &mw, &mh);
    std::string s;
    auto add = [&s](bool on, const char *w) {
        if (on) s += std::string(s.empty() ? "" : " ") + w;
    };
    add(cast, "spells");
    add(out.find("shoot: ") != std::string::npos, "missiles");
    add(out.find("BurnSquare ") != std::string::npos, "fires");
    add(cloud, "clouds");
    add(routed, "rout");
    // The set-up says which fort's walls stand on the field.
    bool fort = false;
    for (size_t at = out.find(", batcastle "); at != std::string::npos; at = out.find(", batcastle ", at + 1))
        fort = fort || std::atoi(out.c_str() + at + 12) > 0;
    add(fort, "fort");
    // The scene's map laid over the field, at its own size.
    const std::string laid = "  " + std::to_string(mw) + "x" + std::to_string(mh) + "\n";
    bool scene = false;
    for (size_t at = out.find("loadencmap: "); mw > 0 && at != std::string::npos; at = out.find("loadencmap: ", at + 1))
        scene = scene || out.compare(out.find('\n', at) - laid.size() + 1, laid.size(), laid) == 0;
    add(scene, "scene");
    return s;
}

bool shows(const std::string &what, const char *want)
{
    return !want[0] || (" " + what + " ").find(std::string(" ") + want + " ") != std::string::npos;
}

// Standard output goes to a file of the child, emptied before each battle,
// so that what a battle printed can be read back.
struct printedrec {
    int fd = -1;
    void start(const std::string &file)
    {
        std::fflush(stdout);
        fd = open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
    }
    void clear()
    {
        std::fflush(stdout);
        if (ftruncate(1, 0) != 0) return;
        lseek(1, 0, SEEK_SET);
    }
    std::string read()
    {
        std::fflush(stdout);
        std::string s;
        char buf[65536];
        ssize_t n;
        for (off_t at = 0; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n) s.append(buf, n);
        return s;
    }
} printed;

// Fights the row's battle at the seed as the host does; its replay is left
// as 5_0.vcr in the temporary folder.
void hostfixture(const replayfixture &x, int seed)
{
    settings.vcrseed = seed;
    for (int32_t &k : replayseeds) k = 0;
    seamfix(99);
    arenaresult r;
    arenabuild(&r);
    settings.nothread = 1;
    int mode = 0;
    if (x.where == ground::fort) {
        // The arena's own nation holds a fort with its walls down, and the
        // independents storm it.
        landrec &l = land[0];
        l.fortnr = 1;
        l.fortowner = ARENANATION;
        l.walls = 0;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner != ARENANATION)
                com[c].hostorder = ho_stormcastle;
        }
        mode = 1;
    }
    if (x.where == ground::firewall) {
        // The arena's own nation holds the field behind a wall of flames.
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].owner == ARENANATION) {
                newench(FIREWALL, 0, u, 10);
                break;
            }
    }
    if (x.where == ground::scene) {
        // A scene is a small fight: the troops past what its room holds
        // stay away, the commanders all come.
        int room = SCENEROOM;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            if (unit[u].hp <= 0 || unit[u].lnr != 0) continue;
            room -= std::min(getsize(u), 10);
            if (room < 0 && unit[u].cnr < 0) unit[u].lnr = -1;
        }
        setbatmapenc(x.map);
        batmapencflags = SCENEFLAGS;
    }
    host_battle(0, mode, 0, 0);
    setbatmapenc("");
    batmapencflags = 0;
}

std::string filebytes(const std::string &p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void childsetup(const std::string &dir)
{
    loadbuiltindata();
    nocrashbox = 1;
    std::snprintf(temppath, sizeof temppath, "%s", dir.c_str());
    std::snprintf(datapath, sizeof datapath, "%s", VRN_BUILD_DATA);
    printed.start(dir + "/out.txt");
    debuglevel = 1;
}

// The making: each row's battle at the first seed that shows what the row
// wants, its replay copied beside the list of winners.
[[noreturn]] void makefixtures(const std::string &dir)
{
    childsetup(dir);
    const std::string errfile = dir + "/err.txt";
    const int err = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int realerr = dup(2);
    dup2(err, 2);
    std::string list, why;
    const std::string vcr = dir + "/5_0.vcr";
    for (int i = 0; i < NFIXTURES && why.empty(); i++) {
        const replayfixture &x = fixtures[i];
        int seed = x.seed;
        std::string what;
        for (; seed < x.seed + SEEDTRIES; seed++) {
            printed.clear();
            hostfixture(x, seed);
            what = showed(printed.read(), x.map);
            if (shows(what, x.wants)) break;
            std::remove(vcr.c_str());
        }
        if (seed == x.seed + SEEDTRIES) {
            why = std::string("no seed shows ") + x.wants + " for " + x.name + " (the last showed '" + what +
                  "')";
            break;
        }
        const std::string bytes = filebytes(vcr);
        std::remove(vcr.c_str());
        if (bytes.empty()) {
            why = std::string("no replay for ") + x.name;
            break;
        }
        FILE *f = std::fopen((replaydir() + x.name + ".vcr").c_str(), "wb");
        if (!f) {
            why = "cannot write " + replaydir();
            break;
        }
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        list += std::string(x.name) + " " + std::to_string(seed) + " " + std::to_string(batwinner) + " " + what + "\n";
    }
    if (why.empty()) {
        FILE *f = std::fopen((replaydir() + "winners.txt").c_str(), "wb");
        if (f) {
            std::fputs(list.c_str(), f);
            std::fclose(f);
        }
    }
    endbattlechild(why, errfile, realerr, "making failed", "made ok");
}

// The listed winner of the row, -9 when the list lacks it.
int listedwinner(const std::string &list, const char *name)
{
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string n;
        int seed = 0, winner = -9;
        if (w >> n >> seed >> winner && n == name) return winner;
    }
    return -9;
}

// Plays the row's file: unseen, then in the view with and without the
// battle thread. Why it failed, "" when it did not.
std::string playfixture(const replayfixture &x, int i, int winner)
{
    const std::string path = replaydir() + x.name + ".vcr";
    constexpr int speeds[3] = {25, 100, 500};
    for (int pass = 0; pass < 3; pass++) {
        FILE *f = std::fopen(path.c_str(), "rb");
        if (!f) return "no file";
        trnvcrstart = -1;
        if (!findvcr(0, f)) {
            std::fclose(f);
            return "no replay in the file";
        }
        printed.clear();
        int got;
        const char *how;
        if (pass == 0) {
            how = "unseen";
            settings.nothread = 1;
            testbatspeed = 1;
            // The replay fights on its own scene and leaves the game's.
            setbatmapenc("house.zemp");
            batmapencflags = 2;
            got = playvcrfile(f);
            if (std::strcmp(batmapenc, "house.zemp") != 0 || batmapencflags != 2) {
                std::fclose(f);
                return "the game's own scene was not given back";
            }
            setbatmapenc("");
            batmapencflags = 0;
        } else {
            how = pass == 1 ? "watched with the thread" : "watched without the thread";
            std::string record;
            got = watchreplay(f, {0, pass == 2, speeds[(i + pass) % 3]}, &record);
            if (record.find("script ended") != std::string::npos) got = -8;
        }
        std::fclose(f);
        const std::string what = showed(printed.read(), x.map);
        if (got != winner)
            return std::string(how) + ": winner " + std::to_string(got) + ", listed " + std::to_string(winner);
        if (!shows(what, x.wants)) return std::string(how) + ": shows only '" + what + "'";
    }
    return "";
}

[[noreturn]] void playfixtures(const std::string &dir)
{
    childsetup(dir);
    const std::string errfile = dir + "/err.txt";
    const int err = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int realerr = dup(2);
    dup2(err, 2);
    const std::string list = filebytes(replaydir() + "winners.txt");
    std::string why;
    for (int i = 0; i < NFIXTURES && why.empty(); i++) {
        const int winner = listedwinner(list, fixtures[i].name);
        why = winner == -9 ? std::string("not listed") : playfixture(fixtures[i], i, winner);
        if (!why.empty()) why = std::string(fixtures[i].name) + ": " + why;
    }
    endbattlechild(why, errfile, realerr, "replaying failed", "replayed ok");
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

// The committed replays come out as they were fought, seen or unseen: a
// suite of their own, as they take the time of the two above together.
class ReplayFixtures : public Watched {};

TEST_F(ReplayFixtures, CommittedReplaysAreTheBattlesTheyKeep)
{
    if (std::getenv("VRN_REGOLD")) {
        EXPECT_EXIT(makefixtures(tmp.path), testing::ExitedWithCode(0), "made ok");
    }
    EXPECT_EXIT(playfixtures(tmp.path), testing::ExitedWithCode(0), "replayed ok");
}

}  // namespace
