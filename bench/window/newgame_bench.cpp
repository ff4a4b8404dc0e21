// The screens of a new game in the window at 1024 x 768 with the GL the
// machine has, over the plain background, each run by the whole program's
// scripted input as a player's frames: "Choose Participants", "Game
// Settings", the design screen of a nation given 40 chassis with every
// path raised to its top (so that every blessing is offered), "Choose Bless
// Effect" listing them all, "Select Physical Form" with the 40 chassis,
// "Choose Map" over 250 installed maps, and a map's information box with
// its picture. The goal: at least 30 frames a second ("fps").
// Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <ftw.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/chassisworld.h"
#include "bench/window/screenframes.h"
#include "bench/window/winopen.h"
#include "gamefiles/passhash.h"
#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "map/list/maplist.h"
#include "map/reader/mapfile.h"
#include "media/gl/glcaps.h"
#include "media/image/imgfile.h"
#include "media/text/print.h"
#include "mods/core/builtindata.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/participants.h"
#include "newgame/pretender/design.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/newgame/mapscreens.h"
#include "screens/newgame/newgame.h"
#include "screens/pretender/pretender.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

using namespace screenframes;

constexpr int NAT = 5;
constexpr int CHASSIS = 40;
constexpr int MAPS = 250;

// The game's data, with further monsters made chassis of the nation until
// it has CHASSIS of them.
void preparedata()
{
    nocrashbox = 1;
    chassisworld::prepare(NAT, CHASSIS);
}
int countchassis() { return chassisworld::countchassis(NAT); }

// A private map folder of MAPS maps, each with a small picture, removed at
// the end.
struct mapfolder {
    std::string path;
    mapfolder()
    {
        char tmpl[] = "/tmp/vrnbench_maps_XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path = tmpl;
        std::vector<uint8_t> px(size_t(600) * 400 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            const size_t p = i / 4, x = p % 600, y = p / 600;
            px[i] = uint8_t(30 + (x * 7 + y * 3) % 90);
            px[i + 1] = uint8_t(90 + (x + y * 5) % 100);
            px[i + 2] = uint8_t(40 + (x * y) % 60);
            px[i + 3] = 255;
        }
        for (int m = 0; m < MAPS; m++) {
            const std::string stem = "realm" + std::to_string(m);
            const std::string dir = path + "/" + stem;
            mkdirs(dir.c_str());
            std::string t = "#vrn2title Realm of " + std::to_string(m) + "\n#imagefile " + stem + ".tga\n";
            if (m % 3 == 0) t += "#scenario\n";
            if (m % 4 == 1) t += "#wraparound\n";
            t += "#description \"A realm of hills and old roads, made for the benchmark.\"\n";
            for (int p = 1; p < 20 + m % 60; p++)
                t += "#neighbour " + std::to_string(p) + " " + std::to_string(p + 1) + "\n";
            for (int p = 1; p < m % 15; p++) t += "#terrain " + std::to_string(p) + " 4\n";
            if (FILE *f = std::fopen((dir + "/" + stem + ".map").c_str(), "wb")) {
                std::fputs(t.c_str(), f);
                std::fclose(f);
            }
            if (m == 0) savetga(px.data(), 600, 400, (dir + "/" + stem + ".tga").c_str());
            else if (FILE *f = std::fopen((dir + "/" + stem + ".tga").c_str(), "wb")) std::fclose(f);
        }
    }
    ~mapfolder()
    {
        if (path.empty()) return;
        nftw(
            path.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return std::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};

// Runs the screen for the script's frames each iteration: frames a second
// of the whole frame loop (input, gui step, layout, drawing and swap).
void framesof(benchmark::State &state, void (*screen)(), const std::string &before, const std::string &after)
{
    const screensize back;
    if (!framewindow(state, 0)) return;
    preparedata();
    const std::string script = framescript(before, after);
    double seconds = 0;
    int areas = 0;
    const auto fresh = [] {
        clearworld(1);
        setgamernd(17);
    };
    if (!runframes(state, script, screen, seconds, areas, fresh)) return;
    state.counters["fps"] = framerate(state, script, seconds);
}

char pw[PWHASHLEN];

void design()
{
    pw[0] = 0;
    int u = -1;
    designpretender(NAT, 1, pw, "", &u, 0, 1);
}

// Every path clicked up to its top, a frame between clicks.
std::string raisepaths()
{
    std::string s = "-\n";
    for (int p = 0; p < 9; p++)
        for (int l = 0; l < 10; l++) s += "clickid " + std::to_string(200 + p) + "\n-\n";
    return s;
}

void BM_ParticipantsFrames(benchmark::State &state)
{
    framesof(state, [] { newlordsscreen(1); }, "", "key esc\n");
}
BENCHMARK(BM_ParticipantsFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GameSettingsFrames(benchmark::State &state)
{
    framesof(
        state,
        [] {
            gameinfo.era = 2;
            setgameinfo(GI_ONEHUMAN, 6);
            choosegameinfoscreen(2);
        },
        "", "key esc\n");
}
BENCHMARK(BM_GameSettingsFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DesignScreen40ChassisFrames(benchmark::State &state)
{
    framesof(state, design, raisepaths(), "key esc\n");
    state.counters["chassis"] = countchassis();
}
BENCHMARK(BM_DesignScreen40ChassisFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ChooseBlessEffectAllFrames(benchmark::State &state)
{
    framesof(state, design, raisepaths() + "clickon Add Bless Effect\n", "key esc\n-\n-\nkey esc\n");
}
BENCHMARK(BM_ChooseBlessEffectAllFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SelectPhysicalForm40Frames(benchmark::State &state)
{
    framesof(state, [] { selectform(NAT, 1, 0); }, "", "key esc\n");
}
BENCHMARK(BM_SelectPhysicalForm40Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

char mapfile[MAPTEXTLEN], picture[MAPTEXTLEN], folder[MAPTEXTLEN];

void BM_ChooseMap250Frames(benchmark::State &state)
{
    static mapfolder maps;
    mystrcpy(localmappath, maps.path.c_str(), sizeof localmappath);
    framesof(state, [] { choosemap(mapfile, picture, folder); }, "", "key esc\n");
}
BENCHMARK(BM_ChooseMap250Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MapInfoFrames(benchmark::State &state)
{
    static mapfolder maps;
    mystrcpy(localmappath, maps.path.c_str(), sizeof localmappath);
    framesof(
        state,
        [] {
            findmaps("", 0, 0);
            mystrcpy(maptitle, "Realm of 0", MAPTEXTLEN);
            mapinfo(0, "realm0.map", "realm0.tga");
        },
        "", "key return\n");
}
BENCHMARK(BM_MapInfoFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
