// Frames of the Nation Overview of a nation holding 500 provinces, with its
// commanders and details shown, at the window's size with the GL the
// machine has: each frame the screen's box built anew, laid out and drawn,
// as the screen's own loop does. Goal: at least 30 frames a second with
// the software renderer. Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <string>

#include "bench/heldworld.h"
#include "bench/window/winopen.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "screens/overview/overview.h"

namespace {

constexpr int frames = 30;

void BM_NationOverviewFrames(benchmark::State &state)
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    heldworld::makeworld();
    const nationviewrec kept = nationview;
    nationview = nationviewrec{1, 1};
    settings.maxfps = 200;
    std::string script;
    for (int i = 0; i < frames; i++) script += "-\n";
    script += "key esc\n";
    for (auto _ : state) {
        std::string err;
        if (!startscriptinput(script.c_str(), &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        viewnations(heldworld::nat);
        stopscriptinput();
        glFinish();
    }
    clearbox();
    nationview = kept;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (frames + 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NationOverviewFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
