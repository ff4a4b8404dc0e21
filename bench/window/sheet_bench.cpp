// A spreadsheet of 2000 rows (a sprite, a number and two text columns,
// with the alternating head bars) on a 1280 x 720 window with the GL the
// machine has and the theme's frames, at the top and scrolled to the
// middle: the first frame (the box built from the rows, laid out, drawn and
// swapped) and a frame of the wait that follows (laid out again from the
// items, drawn and swapped). Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/window/winopen.h"
#include "gui/dialogs/sheet.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "media/text/print.h"
#include "runtime/log.h"
#include "world/game/settings.h"

namespace {

void fillsheet()
{
    sheetinit("Muster of the realm", 1, 2000);
    sheetaddcolspr("", 27, 24);
    sheetaddcolnum("Hp");
    sheetaddcoltext("Name", 30);
    sheetaddcoltext("Province", 20);
    for (int i = 0; i < 2000; i++) {
        const unsigned k = (unsigned(i) * 2654435761u) % 100000u;
        char name[32], prov[32];
        std::snprintf(name, sizeof name, "Warden %05u", k);
        std::snprintf(prov, sizeof prov, "Holding %d", int(k % 97));
        sheetsetrowid(1000 + i);
        sheetspr(5 + i % 4);
        sheetnbr(int(k % 400));
        sheettxt(name);
        sheettxt(prov);
        sheetnextrow();
    }
}

void BM_SheetFrame2000Rows(benchmark::State &state)
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    const int level = debuglevel;
    debuglevel = 0;
    settextmetric(textmetric::fonts);
    settings.maxfps = 200;
    fillsheet();
    for (auto _ : state) {
        state.PauseTiming();
        sliderslots[7].scroll = int(state.range(0));
        state.ResumeTiming();
        benchmark::DoNotOptimize(gbsheet(0, 700));
    }
    state.counters["rows"] = sheetrows();
    sheetreset();
    clearslider(7);
    debuglevel = level;
}

void BM_SheetWaitFrame2000Rows(benchmark::State &state)
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    const int level = debuglevel;
    debuglevel = 0;
    settextmetric(textmetric::fonts);
    settings.maxfps = 200;
    fillsheet();
    sliderslots[7].scroll = int(state.range(0));
    gbsheet(0, 700);
    for (auto _ : state) {
        relayoutboxes();
        benchmark::DoNotOptimize(modechange(0, 0));
    }
    state.counters["rows"] = sheetrows();
    clearbox();
    sheetreset();
    clearslider(7);
    debuglevel = level;
}

}  // namespace

BENCHMARK(BM_SheetFrame2000Rows)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetWaitFrame2000Rows)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();
