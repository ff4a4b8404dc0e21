// One frame of the turn screen on the large world of bench/turnworld.h
// (1500 provinces, 40 nations, 20000 commanders), zoomed out so the whole
// plane shows: the map alone (menus hidden, at a province without the
// nation's commanders), the bar and the panel, the tokens of the 30
// commanders at home, and the whole frame drawn. Needs a display: run it
// through bench/window.sh. Goal: 20 frames a second or more, as the map
// alone.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include "bench/turnworld.h"
#include "bench/window/winopen.h"
#include "gui/areas/areas.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/imgcache.h"
#include "screens/province/provpanel.h"
#include "screens/province/topbar.h"
#include "screens/tokens/comtoken.h"
#include "screens/turn/turnstate.h"
#include "screens/turn/viewland.h"

namespace {

bool opened(int lnr)
{
    if (!openonce()) return false;
    // Zoomed out the sky shows around the plane; the loader brings it.
    bgload_init(1);
    turnworld::make(true);
    mapv.loaded = 1;
    turnscreenopen(lnr, turnworld::PLAYER, 5);
    turnscreenframe();
    // Zoomed out: the whole plane on the screen.
    mapv.zoom = 0.0f;
    clampmapzoom();
    clampmapcentre();
    return true;
}

void closed()
{
    clearareas();
    clearbox();
    mapv.loaded = 0;
    turnworld::unmake();
}

// 0 the map alone, 1 the whole frame.
void BM_TurnScreenFrame(benchmark::State &state)
{
    const bool whole = state.range(0) == 1;
    if (!opened(whole ? turnworld::HOME : turnworld::HOME + 1)) {
        state.SkipWithError("no display");
        return;
    }
    tscreen.menus = whole ? 1 : 0;
    for (auto _ : state) {
        turnscreenframe();
        modechange(0, 6);
    }
    state.counters["areas"] = areahigh + 1;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    closed();
}

void BM_TurnScreenBarAndPanel(benchmark::State &state)
{
    if (!opened(turnworld::HOME)) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        clearbox();
        drawtopbar(turnworld::PLAYER, 100, 10, 1);
        drawprovpanel(turnworld::PLAYER, turnworld::HOME, 0xFFFFFFFF);
        benchmark::DoNotOptimize(areahigh);
    }
    closed();
}

void BM_TurnScreenTokens(benchmark::State &state)
{
    if (!opened(turnworld::HOME)) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        clearbox();
        for (int c = 0; c < 30; c++) drawcomtoken(c, 40 + (c % 10) * 100, 20 + (c / 10) * 110, 96, 106, 0, 600000, 100000);
        benchmark::DoNotOptimize(areahigh);
    }
    closed();
}

BENCHMARK(BM_TurnScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurnScreenBarAndPanel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurnScreenTokens)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
