// The box-heavy screen of bench/boxscreens.h (a scrolled list of 2000 text
// lines with 300 sprites, 100 controls, colour bands and two sub-boxes) on
// a 1280 x 720 window with the GL the machine has and the theme's frames:
// its layout, its drawing and its whole frame apart, scrolled to the top and
// to the middle. Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include "bench/window/winopen.h"
#include "bench/boxscreens.h"
#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/draw/guidraw.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/layout/layout.h"
#include "gui/window/glwindow.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/platform.h"
#include "screens/gfxquality.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

namespace {

// The screen shown and laid out once, scrolled to the position.
bool shown(int scroll)
{
    if (!openonce()) return false;
    settextmetric(textmetric::fonts);
    boxbench::heavyscreen();
    boxes[0].scroll = scroll;
    relayoutboxes();
    return true;
}

void BM_BoxHeavyLayout(benchmark::State &state)
{
    if (!shown(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        relayoutboxes();
        benchmark::DoNotOptimize(areahigh);
    }
    state.counters["areas"] = areahigh + 1;
    clearbox();
}

void BM_BoxHeavyDraw(benchmark::State &state)
{
    if (!shown(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no display");
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    set2dview();
    for (auto _ : state) {
        drawguiareas();
        glFinish();
    }
    clearbox();
}

// A whole frame of a wait: the frame loop's steps, the re-layout and the
// swap, over the plain background, at no frame-rate limit.
void BM_BoxHeavyFrame(benchmark::State &state)
{
    if (!shown(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no display");
        return;
    }
    settings.maxfps = 200;
    for (auto _ : state) {
        modechange(0, 4);
        relayoutboxes();
    }
    clearbox();
}

}  // namespace

BENCHMARK(BM_BoxHeavyLayout)->Arg(0)->Arg(16000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BoxHeavyDraw)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxHeavyFrame)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();
