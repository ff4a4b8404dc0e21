// The unit statistics box of a commander with 40 abilities, 10 items and a
// selection of 1000 units, drawn in the window at 1024 x 768 with the GL the
// machine has: a whole frame of its wait (frames a second), and its areas
// alone. Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <chrono>

#include "bench/unitboxfix.h"
#include "bench/window/winopen.h"
#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/draw/guidraw.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"
#include "screens/info/ustatbox.h"

namespace {

constexpr int FW = 1024, FH = 768;

// The window goes back to the size the other benchmarks expect.
struct framesize {
    ~framesize()
    {
        if (scrw != 1280 || scrh != 720) opengl_changeres(1280, 720, 0);
    }
};

bool boxscene()
{
    if (!openonce()) return false;
    if (scrw != FW || scrh != FH) opengl_changeres(FW, FH, 0);
    if (scrw != FW || scrh != FH) return false;
    setvirtualscreen(scrw, scrh);
    settextmetric(textmetric::fonts);
    unitboxbench::makecommander();
    ustatboxpicture(0, unitboxbench::sel, stat_inplay);
    relayoutboxes();
    return true;
}

// A frame of the box's wait: the frame loop's steps, the re-layout and the
// swap, at no frame-rate limit.
void BM_UnitBoxFrame(benchmark::State &state)
{
    const framesize back;
    if (!boxscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    settings.maxfps = 200;
    modechange(0, 4);  // the first frame makes the sprite and text textures
    glFinish();
    for (auto _ : state) {
        modechange(0, 4);
        relayoutboxes();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["areas"] = areahigh + 1;
    state.counters["culled"] = guiareasculled;
    clearbox();
}
BENCHMARK(BM_UnitBoxFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Its areas alone, drawn over a cleared screen and finished.
void BM_UnitBoxAreas(benchmark::State &state)
{
    const framesize back;
    if (!boxscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    set2dview();
    drawguiareas();
    glFinish();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawguiareas();
        glFinish();
    }
    state.counters["areas"] = areahigh + 1;
    state.counters["culled"] = guiareasculled;
    clearbox();
}
BENCHMARK(BM_UnitBoxAreas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
