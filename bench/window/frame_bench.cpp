// One frame of the title view (display mode 9) at 1280 x 720 with the GL
// the machine has, split into the 3D scene, the GUI and the buffer swap,
// over ten seeds of the title view's province. Needs a display: run it
// through bench/window.sh, which starts a virtual screen with software GL.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "bench/window/winopen.h"
#include "gui/areas/buttons.h"
#include "gui/areas/guistep.h"
#include "gui/boxes/boxstyle.h"
#include "gui/draw/guidraw.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/frame/scenes.h"
#include "gui/window/glwindow.h"
#include "media/sprite/sprstore.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/particles/partdraw.h"
#include "screens/gfxquality.h"
#include "screens/dialogs/flash.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

namespace {

// Enters the title view of the seed's province.
bool title(int seed)
{
    if (!openonce()) return false;
    seamfix(static_cast<uint32_t>(seed));
    setgamernd(seed);
    SetMainEventMode(-1);
    modechange(0, 9);
    return true;
}

void BM_TitleScene(benchmark::State &state)
{
    if (!title(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        drawscene(ticks());
        glFinish();
        clearscene();
    }
}

void BM_TitleGui(benchmark::State &state)
{
    if (!title(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        drawparts(0, 1, 0);
        drawparts(1, 0, 0);
        drawguiareas();
        drawpopup();
        drawflashmessage();
        glFinish();
    }
}

void BM_TitleSwap(benchmark::State &state)
{
    if (!title(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        opengl_swap();
        glFinish();
    }
}

// A whole frame as the frame loop runs it (events, scene, GUI, swap and
// the updates), at no frame-rate limit.
void BM_TitleFrame(benchmark::State &state)
{
    if (!title(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no display");
        return;
    }
    settings.maxfps = 200;
    for (auto _ : state) modechange(0, 9);
}

// The gui drawing of a full screen: 5000 text areas and 2000 sprite areas
// over the plain background, then finished.
void BM_DrawGuiAreas(benchmark::State &state)
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    clearbox();
    for (int i = 0; i < 5000; i++)
        textbutton(i + 1, static_cast<float>((i * 37) % 760), static_cast<float>((i * 53) % 580), 12, 1, 1, 1, 1,
                   "Label %d", i % 400);
    for (int i = 0; i < 2000; i++)
        spritebutton(6000 + i, 27, i % 60, 4, static_cast<float>((i * 41) % 770), static_cast<float>((i * 29) % 570),
                     24, 24);
    glClear(GL_COLOR_BUFFER_BIT);
    set2dview();
    // The first pass makes the text and sprite textures.
    drawguiareas();
    glFinish();
    for (auto _ : state) {
        drawguiareas();
        glFinish();
    }
    state.counters["areas"] = 7000;
    clearbox();
}

}  // namespace

BENCHMARK(BM_DrawGuiAreas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_TitleScene)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_TitleGui)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TitleSwap)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TitleFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
