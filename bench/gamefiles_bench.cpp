// The host step's file work on a busy world: writing and reading the world
// file, writing one nation's turn file, and checking and merging an order
// file.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/worldfile.h"
#include "world/provinces/plane.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int NAT = 5;

// A map of 600 provinces on one plane and 20000 living units in 20 nations.
void busyworld()
{
    clearworld(1);
    setfileversion(FILEVERSION);
    highestplane = 0;
    plane[0].first = 1;
    plane[0].last = 600;
    highestland = 600;
    for (int l = 1; l <= 600; l++) {
        land[l].owner = (int16_t)(5 + l % 20);
        land[l].fortowner = land[l].owner;
        landmap[l].nbr[0] = (int16_t)(l % 600 + 1);
    }
    for (int k = 5; k < 25; k++)
        kingdom[k].controller = 1;
    for (int u = 0; u < 20000; u++) {
        unit[u].mnr = (int16_t)(20 + u % 50);
        unit[u].hp = 10;
        unit[u].lnr = (int16_t)(1 + u % 600);
        unit[u].owner = (int16_t)(5 + u % 20);
        unit[u].master = -1;
        unit[u].squad = -1;
    }
    highestunit = 19999;
}

void BM_WorldFileSave(benchmark::State &state)
{
    busyworld();
    for (auto _ : state) {
        FILE *f = std::tmpfile();
        putfatherland(f);
        benchmark::DoNotOptimize(std::ftell(f));
        std::fclose(f);
    }
}
BENCHMARK(BM_WorldFileSave)->Unit(benchmark::kMillisecond);

void BM_WorldFileLoad(benchmark::State &state)
{
    busyworld();
    FILE *f = std::tmpfile();
    putfatherland(f);
    for (auto _ : state) {
        std::rewind(f);
        getfatherland(f);
    }
    std::fclose(f);
}
BENCHMARK(BM_WorldFileLoad)->Unit(benchmark::kMillisecond);

void BM_TurnFileSave(benchmark::State &state)
{
    busyworld();
    for (auto _ : state) {
        FILE *f = std::tmpfile();
        putturndata(NAT, f);
        benchmark::DoNotOptimize(std::ftell(f));
        std::fclose(f);
    }
}
BENCHMARK(BM_TurnFileSave)->Unit(benchmark::kMillisecond);

// Checking the whole order file and then merging it.
void BM_OrderFileMerge(benchmark::State &state)
{
    busyworld();
    FILE *f = std::tmpfile();
    p2hd(NAT, f);
    for (auto _ : state) {
        std::rewind(f);
        benchmark::DoNotOptimize(get2hdata(NAT, f, 1));
    }
    std::fclose(f);
}
BENCHMARK(BM_OrderFileMerge)->Unit(benchmark::kMillisecond);

}  // namespace
