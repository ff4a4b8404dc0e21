// The battle view's frame at 1024 x 768 with the GL the machine has: two
// armies of 500 standing in lines on a battleground, the scene rebuilt from
// the battle (batscene), the frame drawn by the frame loop's own scene code
// (ground, trees, overlays, sprites, particles, texts) and the buffers
// swapped, each timed apart, at graphics levels 5, 10 and the level the
// program chooses for this machine. Paused, nothing changes between frames;
// running, the units strike, flash, take hits with their numbers and
// shuffle on their squares every frame as the battle thread would; bare, the
// same frame without the units and squares. Needs a
// display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "battle/engine/batrun.h"
#include "battle/units/batops.h"
#include "battle/view/batscene.h"
#include "battle/view/floattext.h"
#include "bench/window/winopen.h"
#include "gui/frame/frame.h"
#include "gui/frame/scenes.h"
#include "gui/window/glwindow.h"
#include "media/gl/atlas.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/sysinfo.h"
#include "scene3d/particles/particle.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "screens/gfxquality.h"
#include "startup/startup.h"
#include "tests/battle/bffix.h"
#include "tests/gl/battlefield.h"

namespace {

constexpr int FW = 1024, FH = 768;
constexpr int SIDE = 500;
constexpr int FIELDW = 60, FIELDH = 40;

// The graphics level as the frame loop holds it: its detail, particles and
// terrain distances.
void apply(int level)
{
    SetGraphicsQuality(level);
    settings.gfxlevel = level;
    setviewdistances(level);
}

// The battleground and the two armies, made once; the level is applied
// each time.
bool battle(int level)
{
    static bool made = false;
    if (!openonce()) return false;
    if (scrw != FW || scrh != FH) opengl_changeres(FW, FH, 0);
    if (scrw != FW || scrh != FH) return false;
    if (made) {
        apply(level);
        return true;
    }
    debuglevel = 0;
    if (atlastexture(0) == 0) treeatlas();
    seamfix(5);
    setgamernd(5);
    makebattlefield(tm_forest);
    apply(level);
    bffix::field(FIELDW, FIELDH);
    for (int m = 1; m <= 6; m++) monster[m].spr = 1 + 2 * m;
    bforiginx = 256 - FIELDW / 2.0f;
    bforiginy = 250;
    leftplayer = 7;
    rightplayer = 8;
    // Arena lines: each side five ranks deep, ten units a square, facing
    // the other across the field.
    int unr = 100;
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < SIDE; i++) {
            const int sq = i / 10;
            const int x = side == 0 ? 20 + sq / 10 : 39 - sq / 10, y = 15 + sq % 10;
            const int u = bffix::mkunit(unr++, 1 + i % 6, 7 + side);
            bffix::put(u, x, y);
            unit[u].facing = static_cast<uint8_t>(side);
        }
    viewrect = {0, 0, 9999, 9999};
    scenefogend = 200;
    batview_open = 1;
    batspeed = 100;
    bvsw.marks = 1;
    modestate.scenery = 1;
    entermode(1);
    // Behind the defenders' lines, looking over the field.
    camera = camerarec{};
    camera.x = 256;
    camera.z = bforiginy + FIELDH + 6;
    camera.y = getheight(camera.x, camera.z);
    camera.oy = 10;
    camera.pitch = 30;
    made = true;
    return true;
}

// What a battle thread does between two frames: strikes with their poses,
// hits with their numbers, a buff's flash and a step to another square.
void battlestep(int f)
{
    std::lock_guard<std::mutex> hold(batmutex);
    for (int k = 0; k < 20; k++) {
        const int u = 100 + (f * 37 + k * 53) % (2 * SIDE);
        unit[u].anim = 64;
        unit[u].animtime = 10;
        floattext_points(u, 1 + k);
        unit[u].hp = static_cast<int16_t>(1 + (f + k) % 10);
    }
    const int u = 100 + (f * 11) % (2 * SIDE);
    const int x = unit[u].batx, y = unit[u].baty;
    unsquare(u);
    bffix::put(u, x, y);
}

void BM_BattleView(benchmark::State &state)
{
    const int level = static_cast<int>(state.range(0));
    const bool running = state.range(1) == 1;
    // Mode 2: the ground and trees alone, without the battle's units and
    // squares, to tell the view's own share of a frame.
    const bool bare = state.range(1) == 2;
    const int lvl = level > 0 ? level : choosedetail(-1, -1, 0, memorymb());
    if (!battle(lvl)) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    batpause = running ? 0 : 1;
    using clock = std::chrono::steady_clock;
    double scene = 0, draw = 0, swap = 0, best = 1e9;
    bvsw.marks = bare ? 0 : 1;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        if (running) battlestep(frames);
        clear3dsprites();
        batscene();
        if (bare) clear3dsprites();
        const auto t1 = clock::now();
        clearscene();
        drawscene(ticks());
        glFinish();
        const auto t2 = clock::now();
        opengl_swap();
        glFinish();
        const auto t3 = clock::now();
        if (running) particleframe(16, 100);
        scene += std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        swap += std::chrono::duration<double, std::milli>(t3 - t2).count();
        best = std::min(best, std::chrono::duration<double, std::milli>(t3 - t0).count());
        frames++;
    }
    const double whole = scene + draw + swap;
    state.counters["level"] = lvl;
    state.counters["scene_ms"] = scene / frames;
    state.counters["draw_ms"] = draw / frames;
    state.counters["swap_ms"] = swap / frames;
    state.counters["fps"] = whole > 0 ? 1000.0 * frames / whole : 0;
    state.counters["best_ms"] = best;
    if (scrw != 1280 || scrh != 720) opengl_changeres(1280, 720, 0);
}

BENCHMARK(BM_BattleView)
    ->ArgNames({"level", "running"})
    ->Args({5, 2})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
