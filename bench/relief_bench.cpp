#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/randheight.h"
#include "scene3d/relief/shading.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

// Random heights of a random map: the default 3000 x 2000 and the largest
// size the map options allow (11000 x 11000, about 1 GB for the board and
// the output together), with the generator's values.
static void BM_crhmap(benchmark::State &state)
{
    debuglevel = 0;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<float> out(static_cast<size_t>(w) * h);
    setgamernd(1);
    for (auto _ : state) {
        CRH(w, h, out.data(), 150, 0.3f, 150, 0.2f, 0, 0, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cells"] = static_cast<double>(w) * h;
}
BENCHMARK(BM_crhmap)->Args({3000, 2000})->Args({11000, 11000})->Iterations(1)->Unit(benchmark::kSecond);

// The height field of a random battle ground: 512 x 512 with an island coast.
static void BM_crhbattle(benchmark::State &state)
{
    debuglevel = 0;
    std::vector<float> out(512 * 512);
    setgamernd(1);
    for (auto _ : state) {
        float sea;
        CRH(512, 512, out.data(), 10, 0.08f, 26, 0.15f, 1, 0.03f, &sea, nullptr, nullptr);
        benchmark::DoNotOptimize(sea);
    }
}
BENCHMARK(BM_crhbattle)->Unit(benchmark::kMillisecond);

// A battle ground's random terrain, planting and colouring over a 512 x 512
// field, by the province's kind of land.
static void BM_battleterrain(benchmark::State &state)
{
    debuglevel = 0;
    const uint64_t masks[] = {0, tm_forest, tm_swamp, tm_sea};
    const uint64_t mask = masks[state.range(0)];
    hfdata.w = hfdata.h = 512;
    for (int x = 0; x < 512; x++)
        for (int y = 0; y < 512; y++) hfat(x, y) = 3 * std::sin(x / 17.0f) + 2 * std::cos(y / 23.0f);
    hfdata.shadowok = 0;
    sundir = 1;
    allocworldcolors();
    terr.sealevel = -1;
    landmap[1].terrain = mask;
    clearscalecache(1);
    setgamernd(1);
    for (auto _ : state) {
        randomterrain(240, 240, 31, 21, 0, 0, mask, 1);
        colorizeworld(1);
        benchmark::DoNotOptimize(terr.tile);
    }
}
BENCHMARK(BM_battleterrain)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
