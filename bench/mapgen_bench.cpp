// The random map generator's geometry on a large map: 1500 provinces on
// 5400 x 3600 pixels, made once per iteration with the seam fixed and
// without worker threads, with the milliseconds of each phase of the last
// map as counters (the height field, the water and mountain levels, the
// capitals, the dividing, the neighbours at a quarter and at full size,
// rivers, river borders, mountains, bridges, the homes of the painting and
// the files).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "map/gen/mapwrite.h"
#include "map/gen/pipeline.h"
#include "map/gen/rmstate.h"
#include "media/sprite/sprstore.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/platform.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"

namespace {

void BM_RandomMapGeometry(benchmark::State &state)
{
    debuglevel = 0;
    resetsettings();
    settings.nothread = 1;
    settings.quiet = 1;
    settings.textonly = 1;
    // The painting reads the ground pictures and the decoration sprites.
    mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
    initsprites(datapath);
    char folder[100];
    std::snprintf(folder, sizeof folder, "/tmp/vrnbench_mapgen_%d", static_cast<int>(getpid()));
    mkdirs(folder);
    for (auto _ : state) {
        seamfix(2024);
        setgamernd(2024);
        CreateRandomMap("bench", folder, 5400, 3600, 1500, 0.3f, 0.45f, 0.2f, 0, 100, 0, 0, 150, 3.5f, nullptr, 0, 0,
                        2, 0);
        createmapfile((std::string(folder) + "/bench.map").c_str(), "bench", 0);
    }
    for (int i = 0; i < rmnphases; i++) {
        state.counters[rmphasetimes[i].name] = rmphasetimes[i].ms;
        state.counters[std::string(rmphasetimes[i].name) + " cpu"] = rmphasetimes[i].cpums;
    }
    state.counters["provinces"] = highestland;
    seamunfix();
    std::remove((std::string(folder) + "/bench.map").c_str());
    std::remove((std::string(folder) + "/bench.zmp").c_str());
    rmdir(folder);
    freermbuffers();
    resetsettings();
}
BENCHMARK(BM_RandomMapGeometry)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
