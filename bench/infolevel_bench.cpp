// The fog of war as the host asks it when it writes the turn files: the
// mask of every nation for every province of a large world (40 nations,
// 1500 provinces, 20000 commanders among 200000 units, 5000 scout reports),
// right after the world changed and asked again. Goal: under 20 ms for the
// whole world after a change.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/log.h"
#include "tests/world/fixture_fog.h"
#include "world/nations/nation.h"
#include "world/orders/infolevel.h"
#include "world/tables/monster.h"

namespace {

fogfx::seedsize largeworld()
{
    fogfx::seedsize z;
    z.lands = 1500;
    z.cols = 40;
    z.nations = 40;
    z.units = 180000;
    z.coms = 20000;
    z.reports = 5000;
    z.era = 3;  // the era whose reach looks farthest
    return z;
}

// The large world writes its own nation and monster rows over the game's
// data. Each benchmark lays them in while it runs and puts the data's rows
// back when it ends, so that the benchmarks after it in the same binary
// read the game's own nations and monsters.
struct tablebytes {
    std::vector<unsigned char> nations, monsters;
    void take()
    {
        nations.assign(reinterpret_cast<unsigned char *>(nation.data()),
                       reinterpret_cast<unsigned char *>(nation.data()) + sizeof nation);
        monsters.assign(reinterpret_cast<unsigned char *>(monster),
                        reinterpret_cast<unsigned char *>(monster) + sizeof monster);
    }
    void put() const
    {
        std::memcpy(nation.data(), nations.data(), nations.size());
        std::memcpy(monster, monsters.data(), monsters.size());
    }
};
tablebytes datarows, fogrows;

struct largeworldin {
    largeworldin()
    {
        datarows.take();
        static bool built = false;
        if (!built) {
            built = true;
            debuglevel = 0;
            fogfx::seedworld(7, largeworld());
            fogrows.take();
        }
        fogrows.put();
    }
    ~largeworldin() { datarows.put(); }
};

uint32_t everymask(const fogfx::seedsize &z)
{
    uint32_t sum = 0;
    for (int n = 5; n < 5 + z.nations; n++)
        for (int l = 1; l <= z.lands; l++) sum += infolevel(l, n);
    return sum;
}

void BM_FogAfterAChange(benchmark::State &state)
{
    largeworldin in;
    const fogfx::seedsize z = largeworld();
    for (auto _ : state) {
        clearinfocache();
        benchmark::DoNotOptimize(everymask(z));
    }
}
BENCHMARK(BM_FogAfterAChange)->Unit(benchmark::kMillisecond);

void BM_FogKept(benchmark::State &state)
{
    largeworldin in;
    const fogfx::seedsize z = largeworld();
    clearinfocache();
    everymask(z);
    for (auto _ : state) benchmark::DoNotOptimize(everymask(z));
}
BENCHMARK(BM_FogKept)->Unit(benchmark::kMillisecond);

}  // namespace
