// The history replay and the score list on a world of 1500 provinces: one
// month of the replay, its overlay painted by the replay's worker (with the
// map work threads) and handed back; the same month painted on the main
// thread as without threads; and recording a month's score row and province
// history in the host step. The score graphs of a world at its limits, 495
// nations over 250 months: the scale and order a drawn frame works out, and
// the screen built and laid out in the recording mode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "gui/record/record.h"
#include "map/picture/bigmap.h"
#include "map/picture/overlay.h"
#include "runtime/heap.h"
#include "screens/history/histwork.h"
#include "screens/scores/scores.h"
#include "tests/gui/recstart.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"

namespace {

constexpr int COLS = 50, ROWS = 30, CELL = 32;  // 1500 provinces of 32 x 32 pixels
constexpr int PROVS = COLS * ROWS;
constexpr int MONTHS = 12;

int fromhistory(int t, int lnr) { return lnr >= 1 && lnr < STATLANDS ? landhistory(t, lnr).holder : 0; }

void historyworld()
{
    clearworld(1);
    for (int p = 0; p < MAXPLANES; p++) FlushBigMap(p);
    bigmaprec &b = bigmap[0];
    b.width = b.borderw = COLS * CELL;
    b.height = b.borderh = ROWS * CELL;
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(b.width) * b.height * 2));
    for (int y = 0; y < b.height; y++)
        for (int x = 0; x < b.width; x++)
            b.border[static_cast<size_t>(y) * b.width + x] = static_cast<int16_t>(y / CELL * COLS + x / CELL + 1);
    plane[0].first = 1, plane[0].last = PROVS;
    highestplane = 0, activeplane = 0;
    highestland = PROVS;
    for (int n = 5; n < 25; n++) {
        kingdom[n].controller = 2;
        kingdom[n].nationnr = static_cast<int16_t>(n);
        for (int c = 0; c < 3; c++) nation[n].colours[c] = (n * 37 + c * 91) % 256 / 255.0f;
    }
    clearendstats();
    for (int t = 0; t < MONTHS; t++)
        for (int l = 1; l <= PROVS; l++) endstats.landval[0][t][l] = static_cast<int16_t>(5 + (l / 7 + t) % 20);
    endstats.turns = MONTHS - 1;
    historyowner = fromhistory;
    overlaymode = overlay_history;
}

void BM_HistoryMonthByTheWorker(benchmark::State &state)
{
    historyworld();
    settings.nothread = 0;
    starthistoryworker();
    int t = 0;
    for (auto _ : state) {
        askhistorymonth(t);
        benchmark::DoNotOptimize(waithistorymonth());
        t = (t + 1) % MONTHS;
    }
    state.SetItemsProcessed(state.iterations() * PROVS);
    overlaymode = overlay_none;
    freeoverlay(-1);
}
BENCHMARK(BM_HistoryMonthByTheWorker)->Unit(benchmark::kMillisecond);

void BM_HistoryMonthWithoutThreads(benchmark::State &state)
{
    historyworld();
    settings.nothread = 1;
    int t = 0;
    for (auto _ : state) {
        updatemapoverlay(0, t, 0);
        t = (t + 1) % MONTHS;
    }
    settings.nothread = 0;
    state.SetItemsProcessed(state.iterations() * PROVS);
    overlaymode = overlay_none;
    freeoverlay(-1);
}
BENCHMARK(BM_HistoryMonthWithoutThreads)->Unit(benchmark::kMillisecond);

void BM_ScoreListOfAMonth(benchmark::State &state)
{
    historyworld();
    for (int l = 1; l <= PROVS; l++) {
        land[l].owner = land[l].fortowner = static_cast<int16_t>(5 + l % 20);
        land[l].domnation = land[l].owner;
        land[l].domstr = static_cast<int8_t>(l % 10);
    }
    int t = 0;
    for (auto _ : state) updatescorelist(t++ % 250);
    state.SetItemsProcessed(state.iterations() * PROVS);
}
BENCHMARK(BM_ScoreListOfAMonth)->Unit(benchmark::kMillisecond);

void fullscores()
{
    clearworld(1);
    clearendstats();
    for (int n = 5; n < STATNATIONS; n++) {
        kingdom[n].controller = 2;
        kingdom[n].nationnr = static_cast<int16_t>(n);
        std::snprintf(nation[n].name, sizeof nation[n].name, "Realm %d", n);
        for (int t = 0; t < STATTURNS; t++)
            for (int c = 0; c < STATVALUES; c++)
                endstats.natval[c][t][n] = static_cast<int16_t>((n * 31 + t * 7 + c * 13) % 400);
    }
    endstats.turns = STATTURNS - 1;
}

void BM_ScoreGraphScaleAndOrderOf495Nations(benchmark::State &state)
{
    fullscores();
    static int order[STATNATIONS];
    int c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scoregraphtop(-1, c));
        benchmark::DoNotOptimize(scoregraphorder(-1, c, order));
        c = (c + 1) % (STATVALUES - 1);
    }
}
BENCHMARK(BM_ScoreGraphScaleAndOrderOf495Nations)->Unit(benchmark::kMillisecond);

void scorescreen() { viewscoregraphs(-1); }

void BM_ScoreGraphsScreenOf495Nations(benchmark::State &state)
{
    fullscores();
    recordstart();
    for (auto _ : state) benchmark::DoNotOptimize(recordscreen(scorescreen, "key esc\n").size());
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_ScoreGraphsScreenOf495Nations)->Unit(benchmark::kMillisecond);

}  // namespace
