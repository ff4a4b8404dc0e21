// The host step's squad checks on a world the program made itself: a map
// made by --makemap, a game of computer nations created on it by --newgame
// --allai and hosted a few months, so that armies stand in squads, fight
// and are thinned. One step hosted by the test on the roads that keep the
// squads' lists, the leaders' index and the province's commanders writes
// the same files byte for byte as the step hosted on the plain walks of the
// unit and commander tables, road by road and all at once; the battles'
// set-up likewise readies the free records alike or each anew, knows the
// units that lay no cloud and strike with no aura or looks each up, and
// flies missiles ahead or step by step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "battle/setup/batprep.h"
#include "host/check/bugtrap.h"
#include "host/driver/host.h"
#include "gamefiles/unitio.h"
#include "host/hostbattle.h"
#include "runtime/seam.h"
#include "scene3d/battlefx/movingspr.h"
#include "tests/host/scenario.h"
#include "units/seasonshape.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/game/settings.h"
#include "world/units/squadlist.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/unitattr.h"

namespace {

constexpr const char *MADE = "heldmade";
constexpr int PROVINCES = 60, MONTHS = 4;

struct madegame {
    scen::sandbox box;
    bool ok = false;
    std::string why;
    std::map<std::string, std::string> files;
};

bool step(madegame &g, const std::vector<std::string> &args)
{
    const scen::result r = scen::run(g.box, args, 73, {{"VRN6_LOCALMAPS", g.box.root + "/maps"}});
    if (r.code != 0) {
        g.why = "exit code " + std::to_string(r.code) + " of";
        for (const std::string &a : args) g.why += " " + a;
        g.why += ": " + r.err;
    }
    return r.code == 0;
}

// Made once for the program: the making is a few whole-program runs.
madegame &made()
{
    static madegame g;
    static bool tried = false;
    if (tried) return g;
    tried = true;
    mkdir((g.box.root + "/maps").c_str(), 0700);
    g.ok = step(g, {"-T", "--nocrashbox", "--nothread", "--makemap", MADE, "--mapsize", "1300", "870", "--mapprov",
                    std::to_string(PROVINCES), "--quiet"}) &&
           step(g, {"-T", "--nocrashbox", "--nothread", "--newgame", MADE, "--mapfile", std::string(MADE) + ".map",
                    "--era", "1", "--allai", "--quiet"}) &&
           step(g, {"-T", "--nocrashbox", "--nothread", "--superhost=" + std::to_string(MONTHS), MADE});
    if (g.ok) g.files = scen::gamefiles(g.box, MADE);
    return g;
}

struct road {
    const char *name;
    std::function<void(int plain)> set;
};

const road ROADS[] = {
    {"squad lists", [](int plain) { squadlistsplain = plain; }},
    {"squad index", [](int plain) { squadindexholds = !plain; }},
    {"commanders counted", [](int plain) { countcomsplain = plain; }},
    {"free records readied alike", [](int plain) { freeslotprepmode = plain ? -1 : 0; }},
    {"empty squads found by the keys' walk", [](int plain) { fusedsquadwalkplain = plain; }},
    {"units by place", [](int plain) { unitswalkplain = plain; }},
    {"bands scattering", [](int plain) { scatterplain = plain; }},
    {"kinds without forms passed over", [](int plain) { shapesplain = plain; }},
    {"units known to answer nothing", [](int plain) { attrnonemode = plain ? -1 : 0; }},
    {"missiles flying ahead", [](int plain) { msflightmode = plain ? -1 : 0; }},
    {"quiet records passed over by the world check", [](int plain) { checkallplain = plain; }},
    {"whole records taken in place", [](int plain) { takeinplaceplain = plain; }},
};

class HeldRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        scen::loaddata();
        for (const road &r : ROADS) r.set(0);
    }
    void TearDown() override
    {
        for (const road &r : ROADS) r.set(0);
        seamunfix();
        resetsettings();
    }

    // The game's files after one step hosted from the made world's files,
    // the roads set as they stand now. Each step is hosted in a child of
    // this process, so every one starts from the same memory: what one
    // step leaves behind in its caches cannot reach the next.
    std::map<std::string, std::string> hosted(madegame &g)
    {
        scen::restorefiles(g.box, g.files, MADE);
        fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            snprintf(savepath, sizeof savepath, "%s", g.box.save().c_str());
            snprintf(temppath, sizeof temppath, "%s/tmp", g.box.root.c_str());
            resetsettings();
            settings.textonly = 1;
            settings.hostmode = 1;
            settings.superhost = 1000;
            // The automatic host's statistics go into the working folder:
            // the sandbox's, not the folder the tests were started from.
            if (chdir((g.box.root + "/cwd").c_str()) != 0) _exit(1);
            // The child has no thread but this one: a battle thread an
            // earlier test of the process started is not there to fight.
            settings.nothread = 1;
            seamfix(91);
            const int builds = squadlistbuilds();
            for (int32_t &b : provbattles) b = 0;
            host(MADE, -1);
            fflush(nullptr);
            int battles = 0;
            for (const int32_t b : provbattles) battles += b;
            _exit(10 + (squadlistbuilds() > builds ? 1 : 0) + (battles > 0 ? 2 : 0));
        }
        int st = -1;
        waitpid(child, &st, 0);
        stepended = WIFEXITED(st) && WEXITSTATUS(st) >= 10 && WEXITSTATUS(st) < 14;
        listsbuilt = stepended && ((WEXITSTATUS(st) - 10) & 1);
        fought = stepended && ((WEXITSTATUS(st) - 10) & 2);
        return scen::gamefiles(g.box, MADE);
    }
    bool listsbuilt = false, stepended = false, fought = false;
};

// What the made world holds when the step begins: commanders leading units
// in squads, the units the checks walk.
struct census {
    int squadded = 0, leaders = 0;
};

census count()
{
    census c;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) c.squadded += unit[u].hp > 0 && unit[u].squad >= 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        if (com[k].unr < 0) continue;
        for (int s = 0; s < COMSQUADS; s++)
            if (com[k].squad[s] >= 0) {
                c.leaders++;
                break;
            }
    }
    return c;
}

TEST_F(HeldRoads, AMadeWorldsStepWritesTheSameFilesOnThePlainWalks)
{
    madegame &g = made();
    ASSERT_TRUE(g.ok) << g.why;
    ASSERT_TRUE(scen::loadhosted(MADE));
    const census before = count();
    EXPECT_GT(before.squadded, 20) << "the computer nations' armies stand in squads";
    EXPECT_GT(before.leaders, 5);

    const auto kept = hosted(g);
    ASSERT_TRUE(stepended);
    EXPECT_TRUE(listsbuilt) << "the kept road took the squads' lists";
    EXPECT_TRUE(fought) << "armies met in battle";
    ASSERT_TRUE(kept.count("ftherlnd"));
    EXPECT_NE(kept.at("ftherlnd"), g.files.at("ftherlnd")) << "the step hosted a month";

    // The kept road again (the step repeats itself in this process), each
    // road plain alone, then every road plain at once.
    const unsigned every = (1u << std::size(ROADS)) - 1;
    std::vector<std::pair<std::string, unsigned>> rows = {{"no road plain", 0u}};
    for (size_t r = 0; r < std::size(ROADS); r++) rows.push_back({ROADS[r].name, 1u << r});
    rows.push_back({"every road plain", every});
    for (const auto &[name, mask] : rows) {
        SCOPED_TRACE(name);
        for (size_t r = 0; r < std::size(ROADS); r++) ROADS[r].set((mask >> r) & 1);
        const auto plain = hosted(g);
        for (const road &r : ROADS) r.set(0);
        ASSERT_TRUE(stepended);
        EXPECT_EQ(listsbuilt, !(mask & 1)) << "the plain road takes no lists";
        ASSERT_EQ(plain.size(), kept.size());
        for (const auto &[file, bytes] : kept) {
            ASSERT_TRUE(plain.count(file)) << file;
            EXPECT_TRUE(plain.at(file) == bytes) << file << " differs";
        }
    }
}

}  // namespace
