// Frames of the history replay in the window at 1024 x 768 with the GL the
// machine has, on the 1500-province picture of 5400 x 3600 pixels, over 24
// months recorded by the host step's score list while twelve nations trade
// the land. Each run plays the replay from its first month for 60 frames
// and leaves it; the clock is the test clock, so a frame counts for 250
// ms of the replay and a month passes every four frames: the worker paints
// the next month's overlay while the frames go on, and each finished month
// brings a new overlay texture and the slain counts' labels. Goal: at
// least 30 frames a second with the software renderer. The counter
// gives the frames a second. Needs a display: run it
// through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <string>

#include "bench/bigworld.h"
#include "bench/window/bigscene.h"
#include "bench/window/winopen.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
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
using namespace bigscene;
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

bool historyscene()
{
    static bool made = false;
    if (!framewindow()) return false;
    if (made) return true;
    makeworld(true);
    dressbigworld(0, 0);
    for (int k = 5; k < 17; k++) {
        kingdom[k].controller = 2;
        for (int c = 0; c < 3; c++) nation[k].colours[c] = static_cast<float>((k * 37 + c * 91) % 256) / 255.0f;
    }
    recordmonths();
    made = true;
    return true;
}

void BM_HistoryReplayFrames(benchmark::State &state)
{
    const framesize back;
    if (!historyscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    mapv.cx = MW / 2.0f, mapv.cy = MH / 2.0f;
    mapv.planezoom = 1;
    mapv.zoom = 0;
    clampmapzoom();
    mapv.loaded = 1, mapv.request = 1;
    settings.maxfps = 4;
    settings.nothread = state.range(0) == 0;
    std::string script;
    for (int i = 0; i < FRAMES; i++) script += "-\n";
    script += "key esc\n";
    for (auto _ : state) {
        std::string err;
        if (!startscriptinput(script.c_str(), &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        testclockstart(1000);
        playhistory();
        testclockstop();
        stopscriptinput();
        glFinish();
    }
    settings.nothread = 0;
    settings.maxfps = 200;
    clearbox();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (FRAMES + 1), benchmark::Counter::kIsRate);
}
// Arg: 1 with the worker thread painting the months, 0 painting them on
// the main thread before the next frame.
BENCHMARK(BM_HistoryReplayFrames)->ArgName("worker")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
