// The world map in the window at 1024 x 768 with the GL the machine has, on
// the 1500-province picture of 5400 x 3600 pixels of the map pictures
// benchmark, in a late game: every map filter of the viewer on, the
// dominion overlay, and the movement arrows of 500 commanders. One frame
// as the turn screen runs it: every province's marks made as gui areas,
// the arrows, then the frame loop's frame (the tiles, the overlay, the
// areas and the swap). Zoomed out (the whole picture on the screen, and the
// view's lowest zoom), at 0.5 and at 1, in thousandths. The counters give
// the frames a second, the areas of a frame and the milliseconds of making
// them against drawing them. Also the tile textures made with a context.
// Needs a display: run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <chrono>

#include "bench/bigworld.h"
#include "bench/window/bigscene.h"
#include "bench/window/winopen.h"
#include "gui/areas/areas.h"
#include "gui/draw/guidraw.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/window/glwindow.h"
#include "map/picture/maptex.h"
#include "media/gl/glcaps.h"
#include "map/picture/overlay.h"
#include "map/view/arrows.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/gl/quadbatch.h"
#include "media/imgcache.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/worldmap/maplines.h"
#include "screens/worldmap/provdraw.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"

namespace {

using namespace bigmapworld;
using namespace bigscene;

// Every map filter the map's drawing reads.
constexpr int allfilters = 0x1 | 0x2 | mf_flags | mf_armies | 0x10 | 0x20 | mf_events | mf_incomebox | mf_forts |
                           mf_sites | mf_names | 0x1000 | 0x2000 | mf_candles | 0x10000;

// A site row of the game's own data with a name and a path, the first of
// a run of such rows.
int firstnamedsite()
{
    for (int s = 1; s < MAXSITES; s++)
        if (site[s].name[0] && site[s].path >= 0 && site[s].path < 10) return s;
    return 0;
}

// The window at the frame's size and the dressed world, made once.
bool mapscene()
{
    static bool made = false;
    if (!framewindow()) return false;
    if (made) return true;
    makeworld(true);
    const int s0 = firstnamedsite();
    dressbigworld(s0, s0 > 0 ? 20 : 0);
    int mnr = 1;
    while (mnr < 5000 && monster[mnr].spr < 1) mnr++;
    bigcommanders(500, mnr);
    kingdom[VIEWER].kint1 = allfilters;
    calcmovearrows(VIEWER, 1);
    overlaymode = overlay_dominion;
    updatemapoverlay(VIEWER, 1, 1);
    settings.maxfps = 200;
    made = true;
    return true;
}

// The marks of every province and the arrows, as the turn screen makes them
// each frame.
void mapareas()
{
    clearbox();
    setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
    setlabelshadow();
    for (int n = 1; n <= PROVS; n++) drawprov(VIEWER, n, provview_game, 0);
    drawmovearrows(20);
}

// Arg: the zoom in thousandths; 0 the view's lowest.
void BM_WorldMapFrame(benchmark::State &state)
{
    const framesize back;
    if (!mapscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    mapv.cx = MW / 2.0f, mapv.cy = MH / 2.0f;
    setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
    mapv.planezoom = 1;
    mapv.zoom = state.range(0) > 0 ? static_cast<float>(state.range(0)) / 1000 : 0.0f;
    clampmapzoom();
    mapv.loaded = 1, mapv.request = 1;
    // The first frame makes the tile, sprite and text textures.
    mapareas();
    modechange(0, 6);
    glFinish();
    double makems = 0, drawms = 0;
    quadstats = quadcounts{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        mapareas();
        const auto t1 = std::chrono::steady_clock::now();
        modechange(0, 6);
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        makems += std::chrono::duration<double, std::milli>(t1 - t0).count();
        drawms += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["areas"] = areahigh + 1;
    state.counters["make_ms"] = makems / n;
    state.counters["draw_ms"] = drawms / n;
    state.counters["zoom"] = mapv.zoom;
    state.counters["runs"] = static_cast<double>(quadstats.runs) / n;
    state.counters["quads"] = static_cast<double>(quadstats.quads) / n;
    clearbox();
}
BENCHMARK(BM_WorldMapFrame)->ArgName("zoom")->Arg(0)->Arg(190)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->MinTime(2);

// The areas of the frame alone, drawn over a cleared screen and finished.
void BM_WorldMapAreas(benchmark::State &state)
{
    const framesize back;
    if (!mapscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    mapv.cx = MW / 2.0f, mapv.cy = MH / 2.0f;
    mapv.zoom = state.range(0) > 0 ? static_cast<float>(state.range(0)) / 1000 : 0.0f;
    clampmapzoom();
    mapareas();
    set2dview();
    drawguiareas();
    glFinish();
    quadstats = quadcounts{};
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawguiareas();
        glFinish();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["areas"] = areahigh + 1;
    state.counters["runs"] = static_cast<double>(quadstats.runs) / n;
    clearbox();
}
BENCHMARK(BM_WorldMapAreas)->ArgName("zoom")->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture cut into tile textures with a context, mipmaps included.
void BM_WorldMapTextures(benchmark::State &state)
{
    const framesize back;
    if (!mapscene()) {
        state.SkipWithError("no display at 1024 x 768");
        return;
    }
    for (auto _ : state) {
        freebigmaptex();
        CreateMapTextures();
        glFinish();
    }
}
BENCHMARK(BM_WorldMapTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
