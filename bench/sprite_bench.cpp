// The sprite store's fetch of a sprite already fetched, which every drawn
// sprite of every frame pays (a few table reads, no allocation), and the
// start-up's packing of the terrain objects' pictures into the atlas. Both
// run without a GL context: texture names come from a counter, every
// picture is still read, decoded and packed.
#include <benchmark/benchmark.h>

#include "media/gl/atlas.h"
#include "media/sprite/sprstore.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/terrain/terrgrid.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

namespace {

void usebuilddata()
{
    debuglevel = 0;
    resetsettings();
    mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
    initsprites(datapath);
}

void BM_fetchspr(benchmark::State &state)
{
    usebuilddata();
    // The pointer, the snow, a rain streak and a GUI button, as a frame
    // of the title view fetches them.
    struct addr { int file, nr, variant; };
    const addr sprites[] = {{27, 0, 2}, {27, 73, 4}, {27, 74, 4}, {0, 57, 0}};
    for (const addr &a : sprites) fetchspr(a.file, a.nr, a.variant);
    int i = 0;
    for (auto _ : state) {
        const addr &a = sprites[i++ & 3];
        benchmark::DoNotOptimize(fetchspr(a.file, a.nr, a.variant));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_fetchspr);

void BM_treeatlas(benchmark::State &state)
{
    usebuilddata();
    settings.textonly = 0;
    for (auto _ : state) {
        treeatlas();
        state.PauseTiming();
        freeatlas();
        state.ResumeTiming();
    }
    resetsettings();
}
BENCHMARK(BM_treeatlas)->Unit(benchmark::kMillisecond);

}  // namespace
