// The history replay in the window at 1024 x 768 with the GL the machine
// has, on the 1500-province picture of 5400 x 3600 pixels, over 24 months
// recorded by the host step's score list while twelve nations trade the
// land. The replay is opened from the world map, whose tile textures are
// already made; the overlay and its border caches are not (as at the
// first replay of a game).
//  - BM_HistoryReplayStart: the replay's start and its first frame (the
//    first overlay painted and taken up as a texture), then "Exit"; as the
//    game's first replay and as a later one.
//  - BM_HistoryReplayFrames: the 60 frames after the start of a later
//    replay, with the start taken away: the clock is the test clock, so a frame counts for 250 ms
//    of the replay and a month passes every four frames; the worker paints
//    the next month's overlay while the frames go on, and each finished
//    month brings the changed parts of the overlay texture and the slain
//    counts' labels. Goal: at least 30 frames a second with the software
//    renderer. The counter gives the frames a second.
// Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/bigworld.h"
#include "bench/window/winopen.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "runtime/platform.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "media/gl/glcaps.h"
#include "media/imgcache.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/history/history.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/nations/nation.h"

namespace {

using namespace bigmapworld;
constexpr int FW = 1024, FH = 768;
constexpr int MONTHS = 24, FRAMES = 60;

// The land changes hands month by month (a band of provinces moves to the
// next nation each month) and the host step records each month.
void recordmonths()
{
    clearendstats();
    for (int t = 0; t < MONTHS; t++) {
        for (int n = 1; n <= PROVS; n++) {
            landrec &L = land[n];
            if ((n + t) % 9 == 0) {
                const int owner = 5 + (L.owner - 5 + 1) % 12;
                L.owner = L.fortowner = static_cast<int16_t>(owner);
                L.domnation = L.owner;
            }
        }
        updatescorelist(t);
    }
}

// The window system answers a change of size with a resize event a little
// later, and the program answers that by making every texture again (the
// map's tiles, the texts, the sprites). In the game the world map's frames
// have taken it long before a replay opens: it is let through here, so
// that the replay's first frame does not pay for it.
void settlesize()
{
    winstate.changed = 0;
    for (int i = 0; i < 50 && !winstate.changed; i++) {
        mysleep(10);
        refreshviewport();
    }
    winstate.changed = 0;
}

bool historyscene()
{
    static bool made = false;
    if (!openonce()) return false;
    if (scrw != FW || scrh != FH) {
        opengl_changeres(FW, FH, 0);
        settlesize();
    }
    if (scrw != FW || scrh != FH) return false;
    setvirtualscreen(scrw, scrh);
    if (made) return true;
    debuglevel = 0;
    nocrashbox = 1;
    bgload_init(1);
    loadbuiltindataatstart();
    seamfix(5);
    setgamernd(5);
    bigworld();
    dressbigworld(0, 0);
    for (int k = 5; k < 17; k++) {
        kingdom[k].controller = 2;
        for (int c = 0; c < 3; c++) nation[k].colours[c] = static_cast<float>((k * 37 + c * 91) % 256) / 255.0f;
    }
    recordmonths();
    made = true;
    return true;
}

struct framesize {
    ~framesize()
    {
        mapv.loaded = 0;
        if (scrw != 1280 || scrh != 720) opengl_changeres(1280, 720, 0);
    }
};

// Sets the view as the world map left it, its tile textures made.
void fromtheworldmap()
{
    mapv.cx = MW / 2.0f, mapv.cy = MH / 2.0f;
    mapv.planezoom = 1;
    mapv.zoom = 0;
    clampmapzoom();
    mapv.loaded = 1, mapv.request = 1;
    CreateMapTextures();
}

// One replay over the script's frames from a replay never shown before:
// the seconds it took.
double replay(const std::string &script, benchmark::State &state, bool first = true)
{
    if (first) freeoverlay(-1);
    std::string err;
    if (!startscriptinput(script.c_str(), &err)) {
        state.SkipWithError(err.c_str());
        return 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    testclockstart(1000);
    playhistory();
    testclockstop();
    glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    stopscriptinput();
    return std::chrono::duration<double>(t1 - t0).count();
}

// The replay's first frame and n more, then "Exit": the first frame is
// part of the start (the overlay taken up as a texture, the province names
// made), so that the frames after it are the replay's steady ones.
std::string frames(int n)
{
    std::string script;
    for (int i = 0; i <= n; i++) script += "-\n";
    return (std::getenv("HP") ? std::string("key p\n") : std::string()) + script + "key esc\n";
}

// The scene made and the view as the world map leaves it, the replay at
// four frames a second, the months painted by the worker when the first
// argument is 1; false when no display is there.
bool replayscene(benchmark::State &state)
{
    if (!historyscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return false;
    }
    fromtheworldmap();
    settings.maxfps = 4;
    settings.nothread = state.range(0) == 0;
    return true;
}

void BM_HistoryReplayStart(benchmark::State &state)
{
    const framesize back;
    if (!replayscene(state)) return;
    const bool first = state.range(1) == 1;
    if (!first) replay(frames(0), state);
    for (auto _ : state) state.SetIterationTime(replay(frames(0), state, first));
    settings.nothread = 0;
    settings.maxfps = 200;
    clearbox();
}
// Args: worker 1 with the worker thread, 0 without; first 1 the game's
// first replay (the border caches and the overlay buffer made), 0 a later
// one.
BENCHMARK(BM_HistoryReplayStart)
    ->ArgNames({"worker", "first"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_HistoryReplayFrames(benchmark::State &state)
{
    const framesize back;
    if (!replayscene(state)) return;
    double steady = 0, starts = 0;
    // The border caches made once: the start taken away is then the same
    // work in both replays (the first overlay, its texture, the first
    // frame), not the caches' making, whose time varies by far more than
    // the frames take on a loaded machine.
    replay(frames(0), state);
    for (auto _ : state) {
        const double start = replay(frames(0), state, false);
        const double whole = replay(frames(FRAMES), state, false);
        const double t = std::max(whole - start, 1e-6);
        steady += t;
        starts += start;
        state.SetIterationTime(t);
    }
    settings.nothread = 0;
    settings.maxfps = 200;
    clearbox();
    state.counters["frames/s"] = steady > 0 ? static_cast<double>(state.iterations()) * FRAMES / steady : 0;
    state.counters["start_ms"] = state.iterations() > 0 ? 1000 * starts / static_cast<double>(state.iterations()) : 0;
}
// Arg: 1 with the worker thread painting the months, 0 painting them on
// the main thread before the next frame.
BENCHMARK(BM_HistoryReplayFrames)->ArgName("worker")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
