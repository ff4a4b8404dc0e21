// The box layout as each frame of a wait runs it: every shown box laid out
// again from its items into fresh gui areas. Without a window, texts
// measured by the fixed metric, as the recording mode runs screens.
//  - a box-heavy screen: a scrolled list of 2000 text lines with 300
//    sprites, 100 controls, colour bands and two sub-boxes, scrolled to the
//    top, the middle and the end;
//  - five stacked boxes, each a dialog of 40 lines over the last.
#include <benchmark/benchmark.h>

#include "bench/boxscreens.h"
#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/layout/layout.h"

namespace {

void BM_BoxHeavyScreenFrame(benchmark::State &state)
{
    boxbench::windowless();
    boxbench::heavyscreen();
    const int scroll = static_cast<int>(state.range(0));
    for (auto _ : state) {
        boxes[0].scroll = scroll;
        clearareas();
        relayoutboxes();
        benchmark::DoNotOptimize(areahigh);
    }
    state.counters["items"] = boxbench::items();
    state.counters["areas"] = areahigh + 1;
    clearbox();
}
BENCHMARK(BM_BoxHeavyScreenFrame)->Arg(0)->Arg(16000)->Arg(40000)->Unit(benchmark::kMicrosecond);

void BM_BoxHeavyScreenBuild(benchmark::State &state)
{
    boxbench::windowless();
    for (auto _ : state) {
        boxbench::heavyscreen();
        benchmark::DoNotOptimize(areahigh);
    }
    clearbox();
}
BENCHMARK(BM_BoxHeavyScreenBuild)->Unit(benchmark::kMicrosecond);

void BM_FiveStackedBoxesFrame(benchmark::State &state)
{
    boxbench::windowless();
    boxbench::fivestacked();
    for (auto _ : state) {
        clearareas();
        relayoutboxes();
        benchmark::DoNotOptimize(areahigh);
    }
    state.counters["areas"] = areahigh + 1;
    clearbox();
}
BENCHMARK(BM_FiveStackedBoxesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A box of 50000 text lines scrolled to its middle: only what can be seen
// costs areas, the rest is skipped or dropped as soon as it is made.
void BM_FiftyThousandLinesMiddle(benchmark::State &state)
{
    boxbench::windowless();
    clearbox();
    for (int i = 0; i < 50000; i++) boxtext(0, "Line %d", i);
    showbox(-1, -1);
    boxes[0].scroll = 50000 * 33 / 4;
    for (auto _ : state) {
        clearareas();
        relayoutboxes();
        benchmark::DoNotOptimize(areahigh);
    }
    state.counters["areas"] = areahigh + 1;
    clearbox();
}
BENCHMARK(BM_FiftyThousandLinesMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace
