// A frame of the map editor at 1024 x 768 on the 1500-province picture of
// 5400 x 3600 pixels: the editor runs under a script of idle frames (the
// Neighbors mode with the current province's links, or the Province Areas
// mode with its highlight) and the time of a frame is the run's time over
// its frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bigworld.h"
#include "bench/window/winopen.h"
#include "gui/frame/frame.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "map/graph/graph.h"
#include "map/view/mapview.h"
#include "media/gl/glcaps.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/mapedit/mapeditor.h"

namespace {

using namespace bigmapworld;
constexpr int FW = 1024, FH = 768, FRAMES = 60;

bool editscene()
{
    static bool made = false;
    if (!openonce()) return false;
    if (scrw != FW || scrh != FH) opengl_changeres(FW, FH, 0);
    if (scrw != FW || scrh != FH) return false;
    setvirtualscreen(scrw, scrh);
    if (made) return true;
    debuglevel = 0;
    nocrashbox = 1;
    seamfix(5);
    setgamernd(5);
    bigworld();
    for (int n = 1; n < PROVS; n++)
        if (n % COLS) addnborpair(n, n + 1);
    settings.maxfps = 200;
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

// Arg: 0 the Neighbors mode, 1 the Province Areas mode.
void BM_MapEditorFrame(benchmark::State &state)
{
    const framesize back;
    if (!editscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    std::string script = "move 900 700\n";
    if (state.range(0)) script += "key tab\n-\n";
    for (int i = 0; i < FRAMES; i++) script += "-\n";
    script += "clickon Exit\n";
    double ms = 0;
    for (auto _ : state) {
        std::string err;
        if (startscriptinput(script.c_str(), &err) != 1) {
            state.SkipWithError("the script was refused");
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        mapeditor();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        stopscriptinput();
    }
    const double frames = static_cast<double>(state.iterations()) * (FRAMES + 3);
    state.counters["frame_ms"] = ms / frames;
    state.counters["fps"] = 1000.0 * frames / ms;
}
BENCHMARK(BM_MapEditorFrame)->ArgName("areas")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
