// The screens around a game in the window at 1024 x 768 with the GL the
// machine has, over the plain background, each run by the whole program's
// scripted input as a player's frames: "Choose Game" over 250 saved games
// with their flags, Preferences on its Graphics tab, Game Tools, and Game
// Tools over the animated title view. The goal: at least 30 frames a
// second ("fps").
// Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <chrono>
#include <string>

#include "bench/savefolder.h"
#include "bench/window/screenframes.h"
#include "bench/window/winopen.h"
#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "screens/games/savedgames.h"
#include "screens/options/prefs.h"
#include "screens/tools/gametools.h"
#include "world/game/settings.h"

namespace {

using namespace screenframes;


// Runs the screen for the script's frames each iteration: frames a second
// of the whole frame loop (input, gui step, layout, drawing and swap).
void framesof(benchmark::State &state, void (*screen)(), const std::string &before, const std::string &after,
              int animback)
{
    const screensize back;
    if (!framewindow(state, animback)) return;
    const std::string script = framescript(before, after);
    double seconds = 0;
    int areas = 0;
    if (!runframes(state, script, screen, seconds, areas)) return;
    state.counters["fps"] = framerate(state, script, seconds);
    state.counters["areas"] = areas;
}

char chosen[100];

void BM_ChooseGame250Frames(benchmark::State &state)
{
    static savebench::fullsavefolder saves;
    mystrcpy(savepath, saves.path.c_str(), sizeof savepath);
    framesof(state, [] { choosegame(chosen, sizeof chosen); }, "", "key esc\n", 0);
}
BENCHMARK(BM_ChooseGame250Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same list without a flag: what the flags cost.
void BM_ChooseGame250NoFlagsFrames(benchmark::State &state)
{
    static savebench::fullsavefolder saves(false);
    mystrcpy(savepath, saves.path.c_str(), sizeof savepath);
    framesof(state, [] { choosegame(chosen, sizeof chosen); }, "", "key esc\n", 0);
}
BENCHMARK(BM_ChooseGame250NoFlagsFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PreferencesFrames(benchmark::State &state)
{
    framesof(state, preferences, "-\nclickon Graphics\n", "key esc\n", 0);
}
BENCHMARK(BM_PreferencesFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GameToolsFrames(benchmark::State &state) { framesof(state, gametools, "", "key esc\n", 0); }
BENCHMARK(BM_GameToolsFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// As a player meets it with the default settings: the title view behind.
void BM_GameToolsOverTheTitleFrames(benchmark::State &state) { framesof(state, gametools, "", "key esc\n", 1); }
BENCHMARK(BM_GameToolsOverTheTitleFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
