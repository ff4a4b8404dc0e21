// The gui step over a full table of 60000 areas with the mouse moving every
// frame: each frame hit-tests the whole table (twice when nothing
// clickable lies under the mouse) and animates it.
#include <benchmark/benchmark.h>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/input/events.h"
#include "media/sprite/sprstore.h"

namespace {

void fill()
{
    clearbox();
    guistep = guistepstate{};
    boxes[0] = boxrec{};
        boxhigh = -1;
    for (int i = 0; i < MAXAREAS; i++) {
        const int s = NGA();
        guiarea &a = guiareas[s];
        // A grid of small buttons with a few fading rectangles and labels.
        a.type = static_cast<int16_t>(i % 10 == 0 ? area_rect : area_click);
        a.id = i % 7 == 0 ? 0 : i + 1;
        a.x = static_cast<float>((i * 37) % 780);
        a.y = static_cast<float>((i * 53) % 580);
        a.w = 20, a.h = 12;
        a.param5 = 1;
    }
}

void BM_GuiStepFullTableMovingMouse(benchmark::State &state)
{
    initsprites(VRN_BUILD_DATA);
    fill();
    clearkeys();
    int frame = 0;
    for (auto _ : state) {
        const float x = static_cast<float>((frame * 7) % 800), y = static_cast<float>((frame * 11) % 600);
        benchmark::DoNotOptimize(gui(0.02f, x, y, 0, 0, 1));
        frame++;
    }
    state.counters["areas"] = static_cast<double>(areahigh + 1);
    clearbox();
}

}  // namespace

BENCHMARK(BM_GuiStepFullTableMovingMouse)->Unit(benchmark::kMillisecond);
