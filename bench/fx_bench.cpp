// Effect particles, moving battle sprites and the model reader: the spawn
// and move loops run every frame over up to 250000 particles, and the moving
// sprites run twice per battle tick over the whole table.
#include <benchmark/benchmark.h>

#include <string>

#include "common/glm/glm.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"

namespace {

// Times three kinds of effect work, each on input made in the benchmark itself. Particles are
// spawned into an emptied pool and moved ten frames, sprites are added from a fixed seed and
// ticked a hundred times, and a grid model is written as text, then parsed, given facet normals
// and freed. The particle pool and the sprite table are global, so they are cleared before each
// pass and again at the end.
void BM_SpawnAndMoveParticles(benchmark::State &state)
{
    seamfix(1);
    const int n = (int)state.range(0);
    for (auto _ : state) {
        resetparticles();
        for (int i = 0; i < n; i++)
            newparticle(0, 1, 0, 0.5f, 0.1f, 0.1f, 0.5f, 0, 1, 1, 1);
        for (int f = 0; f < 10; f++)
            moveparticles(0.016f, 0.016f);
        benchmark::DoNotOptimize(partpool.count);
    }
    resetparticles();
    seamunfix();
    // An item is one particle with its spawn and all ten moves, not a single move.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpawnAndMoveParticles)->Arg(10000)->Arg(250000);

void BM_TickMovingSprites(benchmark::State &state)
{
    resetfxcalls();
    const int n = (int)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        // Seeding again in each pass gives the same sprites every time; this setup runs with the
        // timer paused.
        setgamernd(7);
        clearms();
        for (int i = 0; i < n; i++)
            addms(rndn(40), rndn(40), rndn(40), rndn(40), 1, 100, 4, -1, 0, 1 + rndn(3));
        state.ResumeTiming();
        for (int t = 0; t < 100; t++)
            tickallspr(2);
        benchmark::DoNotOptimize(mschecksum());
    }
    clearms();
}
BENCHMARK(BM_TickMovingSprites)->Arg(100)->Arg(2000);

void BM_ReadModel(benchmark::State &state)
{
    std::string text;
    const int side = (int)state.range(0);
    for (int y = 0; y <= side; y++)
        for (int x = 0; x <= side; x++)
            text += "v " + std::to_string(x) + " 0 " + std::to_string(y) + "\n";
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            // Vertex numbers in the OBJ format start at 1 and a row holds side + 1 of them. With
            // side 50, the cell at x 0, y 1 has a = 52 and the corners 52, 53, 104, 103.
            const int a = y * (side + 1) + x + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                    std::to_string(a + side + 2) + " " + std::to_string(a + side + 1) + "\n";
        }
    }
    for (auto _ : state) {
        objmodel *m = nullptr;
        std::string why;
        glmParseOBJ("bench.obj", text.data(), text.size(), nullptr, nullptr, &m, why);
        glmFacetNormals(m);
        glmFree(m);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_ReadModel)->Arg(50)->Arg(200);

}  // namespace
