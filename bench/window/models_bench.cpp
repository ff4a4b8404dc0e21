// One frame of 200 models of 2000 triangles each, drawn from their display
// lists and drawn triangle by triangle for picking. Needs a display: run it
// through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <cstring>

#include "bench/window/winopen.h"
#include "media/gl/texture.h"
#include "runtime/heap.h"
#include "scene3d/models/veskal.h"
#include "scene3d/models/vmdraw.h"

namespace {

// Starts from DeinitVeskalModel because the rest counts on fixed numbers: triangles name textures
// 0 to 3 and the benchmarks draw models 0 to 199, whatever NewVtex and NewVmod return.
void manymodels()
{
    DeinitVeskalModel();
    for (int t = 0; t < 4; t++) {
        const int nr = NewVtex();
        vtexs[nr].w = vtexs[nr].h = 64;
        vtexs[nr].data = static_cast<uint8_t *>(mymalloc(64 * 64 * 4));
        std::memset(vtexs[nr].data, 60 + 40 * t, 64 * 64 * 4);
    }
    for (int i = 0; i < 200; i++) {
        const int nr = NewVmod();
        vmod &m = vmods[nr];
        m.numtris = 2000;
        // Nine floats a triangle (36 bytes) for corners and for normals, six (24 bytes) for
        // texture coordinates; the sizes must change together with numtris and the loop below.
        m.verts = static_cast<float *>(mymalloc(36 * 2000));
        m.norms = static_cast<float *>(mymalloc(36 * 2000));
        m.uvs = static_cast<float *>(mymalloc(24 * 2000));
        m.texs = static_cast<int *>(mymalloc(4 * 2000));
        for (int k = 0; k < 2000; k++) {
            // Lays the triangles out 50 to a row in 40 rows: k = 51 gives x = -0.48, y = 0.02.
            const float x = static_cast<float>(k % 50) * 0.02f - 0.5f, y = static_cast<float>(k / 50) * 0.02f;
            const float c[9] = {x, y, 0, x + 0.02f, y, 0, x, y + 0.02f, 0};
            std::memcpy(&m.verts[9 * k], c, sizeof c);
            for (int j = 0; j < 9; j++) m.norms[9 * k + j] = j % 3 == 2 ? 1.0f : 0.0f;
            for (int j = 0; j < 6; j++) m.uvs[6 * k + j] = 0.5f;
            // Neighbouring triangles never share a texture.
            m.texs[k] = k % 4;
        }
    }
}

// Places model i in a grid of 20 columns and 10 rows, 8 units away: i = 199 lands at x = 2.7, y =
// 1.2, inside the view of setup, which reaches 6.4 by 3.6 there.
void view(int i)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(static_cast<float>(i % 20) * 0.3f - 3, static_cast<float>(i / 20) * 0.3f - 1.5f, -8);
}

void setup()
{
    glMatrixMode(GL_PROJECTION);
    // glFrustum multiplies the current matrix, so without the reset each frame's projection would
    // pile up on the last.
    glLoadIdentity();
    glFrustum(-0.08, 0.08, -0.045, 0.045, 0.1, 100);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BM_FrameOf200ModelsByList(benchmark::State &state)
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    manymodels();
    setup();
    // Done before the timed loop, so the frames don't pay for it.
    for (int i = 0; i < 200; i++) OptimizeVmod(i);
    for (auto _ : state) {
        setup();
        for (int i = 0; i < 200; i++) {
            view(i);
            DrawVmod(i);
        }
        // Waits until the GL has finished drawing, so that the time covers more than queueing the
        // calls.
        glFinish();
    }
    DeinitVeskalModel();
}
BENCHMARK(BM_FrameOf200ModelsByList)->Unit(benchmark::kMillisecond);

void BM_FrameOf200ModelsByTriangle(benchmark::State &state)
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    manymodels();
    // No OptimizeVmod beforehand here: DUV takes the models as manymodels left them.
    for (auto _ : state) {
        setup();
        for (int i = 0; i < 200; i++) {
            view(i);
            DUV(i);
        }
        glFinish();
    }
    DeinitVeskalModel();
}
BENCHMARK(BM_FrameOf200ModelsByTriangle)->Unit(benchmark::kMillisecond);

}  // namespace
