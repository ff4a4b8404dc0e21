// The picture code the map painter leans on: imgpixel is asked for every
// pixel of a map image from every map thread at once, each call taking the
// image cache's lock; and decoding a map-sized tga, as the background
// loader and the map maker do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "media/image/imgfile.h"
#include "media/imgcache.h"
#include "runtime/heap.h"

namespace {

// A picture file written once per run, removed at exit.
struct benchfile {
    std::string path;
    benchfile(int w, int h, const char *name)
    {
        path = std::string("/tmp/vrnbench_") + std::to_string(getpid()) + "_" + name;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        savetga32(px.data(), w, h, path.c_str(), 0);
    }
    ~benchfile() { std::remove(path.c_str()); }
};

const benchfile &ground()
{
    static benchfile f(256, 256, "ground.tga");
    return f;
}

}  // namespace

// One call per iteration on each thread; with several threads the time per
// call shows what the shared lock costs when every core asks at once.
static void BM_imgpixel(benchmark::State &state)
{
    initconv();
    const char *path = ground().path.c_str();
    int r, g, b, a;
    imgpixel(path, 0, 0, &r, &g, &b, &a, 0);
    int x = static_cast<int>(state.thread_index()) * 37;
    for (auto _ : state) {
        benchmark::DoNotOptimize(imgpixel(path, x, x >> 8, &r, &g, &b, &a, 2));
        x += 7;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_imgpixel)->Threads(1)->Threads(2)->Threads(4)->ThreadPerCpu()->UseRealTime();

static void BM_decodetga(benchmark::State &state)
{
    static benchfile map(5400, 3600, "map.tga");
    for (auto _ : state) {
        int w = 0, h = 0;
        uint8_t *img = loadimg(map.path.c_str(), &w, &h, 0);
        benchmark::DoNotOptimize(img);
        if (img) myfree(img);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 5400 * 3600 * 4);
}
BENCHMARK(BM_decodetga)->Unit(benchmark::kMillisecond);
