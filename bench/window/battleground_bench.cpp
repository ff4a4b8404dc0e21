// One frame of a battleground scene at 1024 x 768 with the GL the machine
// has: the ground by each drawing path, the trees and stone works by block
// lists or at once, 1000 upright sprites, 2000 particles and rain, each part
// timed alone and the whole frame, with the GL finished before the clock
// stops. Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "bench/window/winopen.h"
#include "tests/gl/battlefield.h"
#include "gui/frame/frame.h"
#include "media/gl/atlas.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/gl/texture.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/particles/partdraw.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/randheight.h"
#include "scene3d/relief/shading.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/view/camera.h"
#include "scene3d/view/spr3d.h"
#include "scene3d/weather.h"

namespace {

constexpr int FW = 1024, FH = 768;

// The ground paths: 1 immediate, 0 display lists, 2 vertex buffers.
enum { bp_imm = 1, bp_lists = 0, bp_buffers = 2 };

// The window at the frame's size and the battleground, made once.
bool battlescene()
{
    static bool made = false;
    if (!openonce()) return false;
    if (scrw != FW || scrh != FH) opengl_changeres(FW, FH, 0);
    if (scrw != FW || scrh != FH) return false;
    if (made) return true;
    debuglevel = 0;
    if (atlastexture(0) == 0) treeatlas();
    seamfix(3);
    setgamernd(3);
    sundir = 1;
    makebattlefield(tm_forest);
    battlecamera();
    scenefogend = 200;
    // Two armies of 500 facing each other on the field below the camera.
    clear3dsprites();
    set3dspritecolor(1, 1, 1, 1);
    for (int i = 0; i < 1000; i++) {
        const float x = 236 + (i % 50) * 0.8f, z = 250 + (i / 50) * 0.8f + (i >= 500 ? 6 : 0);
        add3dsprite(33, 1 + (i % 40) * 2, 4, x, getheight(x, z), z, 0.8f, 0.8f);
    }
    resetparticles();
    for (int i = 0; i < 2000; i++)
        newstaticparticle(230 + frand() * 50, getheight(256, 260) + frand() * 4, 240 + frand() * 40, 0.3f, 0, 1,
                          0.6f, 0.2f, 0.8f);
    clearweather();
    setweathertype(27, 74, -18, -30, 0, 0.6f);
    spawnweather(3000, camera.x - 20, camera.y, camera.z - 60, 40, 25, 60);
    made = true;
    return true;
}

void view()
{
    battleview();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ground(int p)
{
    setrendermode(0, 21);
    const float cx = camera.x, cz = camera.z;
    if (p == bp_imm) drawworld_imm(cx, cz, 0, 0, 9999, 9999);
    else if (p == bp_buffers) drawworld_vbo(cx, cz, 0, 0, 9999, 9999);
    else drawworld_dl(cx, cz, 0, 0, 9999, 9999);
    initglstate();
}

// The frame loop draws the trees at once on the immediate and buffer paths.
void objects(int p)
{
    const int cx = static_cast<int>(camera.x), cy = static_cast<int>(camera.y + camera.oy);
    const int cz = static_cast<int>(camera.z);
    if (p == bp_lists) drawtrees_dl(cx, cy, cz, 0, 0, 9999, 9999);
    else drawtrees_imm(cx, cy, cz, 0, 0, 9999, 9999);
    initglstate();
}

void sprites() { draw3dsprites(); initglstate(); }

void particles()
{
    drawparticlesflat(0, 1, 0, 0, 9999, 9999);
    drawparticlesflat(1, 0, 0, 0, 9999, 9999);
    initglstate();
}

void rain() { drawweather(); initglstate(); }

// The other benchmarks' window size comes back when one of these ends.
struct framesize {
    ~framesize()
    {
        if (scrw != 1280 || scrh != 720) opengl_changeres(1280, 720, 0);
    }
};

bool ready(benchmark::State &state, int p)
{
    if (!battlescene()) {
        state.SkipWithError("no display at 1024 x 768");
        return false;
    }
    if (p == bp_buffers && !glcaps.vbo) {
        state.SkipWithError("no buffer objects");
        return false;
    }
    // The objects of the path are made before the clock runs.
    view();
    ground(p);
    objects(p);
    glFinish();
    return true;
}

// One part drawn by the path of the argument.
template <void (*Part)(int)>
void BM_BattlePath(benchmark::State &state)
{
    const framesize back;
    const int p = static_cast<int>(state.range(0));
    if (!ready(state, p)) return;
    for (auto _ : state) {
        view();
        Part(p);
        glFinish();
    }
}

template <void (*Part)()>
void BM_BattlePart(benchmark::State &state)
{
    const framesize back;
    if (!ready(state, bp_lists)) return;
    for (auto _ : state) {
        view();
        Part();
        glFinish();
    }
}

void BM_BattleFrame(benchmark::State &state)
{
    const framesize back;
    const int p = static_cast<int>(state.range(0));
    if (!ready(state, p)) return;
    for (auto _ : state) {
        view();
        ground(p);
        objects(p);
        sprites();
        particles();
        rain();
        glFinish();
    }
}

void paths(benchmark::internal::Benchmark *b)
{
    b->ArgName("path")->Arg(bp_imm)->Arg(bp_lists)->Arg(bp_buffers)->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(BM_BattlePath, ground)->Name("BM_BattleGround")->Apply(paths);
BENCHMARK_TEMPLATE(BM_BattlePath, objects)->Name("BM_BattleObjects")->Apply(paths);
BENCHMARK_TEMPLATE(BM_BattlePart, sprites)->Name("BM_BattleSprites")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BattlePart, particles)->Name("BM_BattleParticles")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BattlePart, rain)->Name("BM_BattleWeather")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame)->Apply(paths);

}  // namespace
