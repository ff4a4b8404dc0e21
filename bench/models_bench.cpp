// The model file and the model tools: reading a file of 1000 models and
// 200 texture objects of 256 x 256, and welding 20000 vertices.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/glm/glm.h"
#include "runtime/heap.h"
#include "scene3d/models/veskal.h"

namespace {

// Fills the tables with 1000 models of 20 triangles over 200 textures.
void fulltables()
{
    DeinitVeskalModel();
    for (int t = 0; t < 200; t++) {
        const int nr = NewVtex();
        vtexs[nr].w = vtexs[nr].h = 256;
        vtexs[nr].data = static_cast<uint8_t *>(mymalloc(256 * 256 * 4));
        std::memset(vtexs[nr].data, t, 256 * 256 * 4);
    }
    for (int i = 0; i < MAXVMOD; i++) {
        const int nr = NewVmod();
        vmod &m = vmods[nr];
        std::snprintf(m.name, sizeof m.name, "model %d", i);
        m.numtris = 20;
        // Sizes are in bytes: 3 corners of 3 floats take 36 a triangle, so 720 bytes hold the 180
        // floats filled below. Texture coordinates take 3 x 2 floats, 24 bytes, which gives 120
        // floats.
        m.verts = static_cast<float *>(mymalloc(36 * 20));
        m.norms = static_cast<float *>(mymalloc(36 * 20));
        m.uvs = static_cast<float *>(mymalloc(24 * 20));
        m.texs = static_cast<int *>(mymalloc(4 * 20));
        for (int k = 0; k < 180; k++) m.verts[k] = m.norms[k] = static_cast<float>(k % 7);
        for (int k = 0; k < 120; k++) m.uvs[k] = 0.5f;
        // One texture number a triangle, wrapping at 200: model 190 uses 190 to 199, then 0 to 9.
        for (int k = 0; k < 20; k++) m.texs[k] = (i + k) % 200;
    }
}

void BM_ReadVeskalFile(benchmark::State &state)
{
    // The process number keeps two runs at the same time from sharing a file.
    const std::string path = "/tmp/vrnbench_models_" + std::to_string(getpid()) + ".vsk";
    fulltables();
    WriteVeskalFile(path.c_str());
    for (auto _ : state) {
        // Clearing the previous pass's tables is part of the measured time.
        DeinitVeskalModel();
        benchmark::DoNotOptimize(ReadVeskalFile(path.c_str()));
    }
    // Read before the tables are cleared below; the highest number plus one gives the count, as
    // numbers start at 0.
    state.counters["models"] = highestvmod + 1;
    state.counters["textures"] = highestvtex + 1;
    DeinitVeskalModel();
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadVeskalFile)->Unit(benchmark::kMillisecond);

// A grid of 100 x 200 points, each twice over within a hair.
objmodel *weldmodel()
{
    std::string text;
    text.reserve(20000 * 32);
    char line[96];
    for (int i = 0; i < 20000; i++) {
        const int p = i / 2;
        std::snprintf(line, sizeof line, "v %d %d %f\n", p % 100, p / 100, (i & 1) * 0.00001);
        text += line;
    }
    // OBJ numbers vertices from 1.
    for (int i = 1; i + 2 <= 20000; i += 3) {
        std::snprintf(line, sizeof line, "f %d %d %d\n", i, i + 1, i + 2);
        text += line;
    }
    objmodel *m = nullptr;
    std::string why;
    glmParseOBJ("bench.obj", text.data(), text.size(), nullptr, nullptr, &m, why);
    return m;
}

void BM_Weld20000(benchmark::State &state)
{
    // The weld's count line goes nowhere; the report comes back after.
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    for (auto _ : state) {
        state.PauseTiming();
        // Welding changes the model, so each pass needs a fresh one, built off the clock.
        objmodel *m = weldmodel();
        state.ResumeTiming();
        glmWeld(m, 0.001f);
        state.counters["kept"] = m->vertexcount;
        state.PauseTiming();
        glmFree(m);
        state.ResumeTiming();
    }
    // Flushed while descriptor 1 is still /dev/null; text left in the buffer would otherwise reach
    // the restored output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
}
BENCHMARK(BM_Weld20000)->Unit(benchmark::kMillisecond);

}  // namespace
