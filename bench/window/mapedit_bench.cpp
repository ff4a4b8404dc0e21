// A frame of the map editor at 1024 x 768 on the 1500-province picture of
// 5400 x 3600 pixels: the editor runs under a script of idle frames (the
// Neighbors mode with the current province's links, or the Province Areas
// mode with its highlight), or of frames that paint with the pencil across
// the map (each frame's stroke highlighted again). The time of a frame is
// the visit's time over its frames, with the editor's entry (frame_ms), and
// once the editor stands (steady_ms: a visit of three times the frames
// against a short one).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bigworld.h"
#include "bench/window/bigscene.h"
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
using namespace bigscene;
constexpr int FRAMES = 60;

bool editscene()
{
    static bool made = false;
    if (!framewindow()) return false;
    if (made) return true;
    makeworld(false);
    for (int n = 1; n < PROVS; n++)
        if (n % COLS) addnborpair(n, n + 1);
    settings.maxfps = 200;
    made = true;
    return true;
}

// Arg: 0 the Neighbors mode, 1 the Province Areas mode, 2 painting in the
// Province Areas mode.
void BM_MapEditorFrame(benchmark::State &state)
{
    const framesize back;
    if (!editscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    // The editor's script of n frames after the mode is chosen.
    auto script = [&](int n) {
        std::string s = "move 900 700\n";
        if (state.range(0)) s += "key tab\n-\n";
        if (state.range(0) == 2) {
            s += "move 300 400\nhold 1\n";
            for (int i = 0; i < n - 2; i++) s += "moveby 8 1\n";
            s += "release\n";
        } else {
            for (int i = 0; i < n; i++) s += "-\n";
        }
        return s + "clickon Exit\n";
    };
    // One visit of n frames: its time in milliseconds, -1 when refused.
    auto visit = [&](const std::string &s) {
        std::string err;
        if (startscriptinput(s.c_str(), &err) != 1) return -1.0;
        const auto t0 = std::chrono::steady_clock::now();
        mapeditor();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        stopscriptinput();
        return ms;
    };
    // A short visit and a long one: the whole visit's frames with the
    // editor's entry, and, from their difference, a frame once the editor
    // stands (its pictures kept and its textures made).
    const std::string shortrun = script(FRAMES), longrun = script(3 * FRAMES);
    double ms = 0, longms = 0;
    for (auto _ : state) {
        const double a = visit(shortrun), b = visit(longrun);
        if (a < 0 || b < 0) {
            state.SkipWithError("the script was refused");
            return;
        }
        ms += a, longms += b;
    }
    const double n = static_cast<double>(state.iterations());
    const double frames = n * (FRAMES + 3);
    state.counters["frame_ms"] = ms / frames;
    state.counters["fps"] = 1000.0 * frames / ms;
    const double steady = (longms - ms) / (n * 2 * FRAMES);
    state.counters["steady_ms"] = steady;
    state.counters["steady_fps"] = 1000.0 / steady;
}
BENCHMARK(BM_MapEditorFrame)->ArgName("areas")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
