// Frames of the spending screens at 1280 x 720 with the GL the machine has:
// the recruitment screen of a capital with both queues full and the forging
// list of every item, each frame the screen's box built anew, laid out and
// drawn, as the screen's own loop does. Goal: at least 30 frames a second
// with the software renderer. Needs a display: run it through
// bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <string>

#include "bench/wealthworld.h"
#include "bench/window/winopen.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "screens/recruit/recruit.h"
#include "screens/treasury/treasury.h"

namespace {

constexpr int frames = 30;

// The screen for `frames` frames without input, then Escape; the rate of
// its frames.
void runframes(benchmark::State &state, void (*screen)())
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    wealthworld::makeworld();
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
        screen();
        stopscriptinput();
        glFinish();
    }
    clearbox();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (frames + 1), benchmark::Counter::kIsRate);
}

void BM_RecruitmentFrames(benchmark::State &state)
{
    runframes(state, [] { buildarmy(wealthworld::capital, wealthworld::nat); });
}
BENCHMARK(BM_RecruitmentFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForgingListFrames(benchmark::State &state)
{
    runframes(state, [] { forge(wealthworld::nat, -1, -1, 2, -1); });
}
BENCHMARK(BM_ForgingListFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
