// The window benchmarks over the big world's map: the window at 1024 x 768,
// the big world made at the fixed seed, and the window's own size given back
// when a benchmark ends.
#pragma once

#include "bench/bigworld.h"
#include "bench/window/winopen.h"
#include "gui/frame/frame.h"
#include "gui/window/glwindow.h"
#include "map/view/mapview.h"
#include "media/gl/glcaps.h"
#include "media/imgcache.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"

namespace bigscene {

constexpr int FW = 1024, FH = 768;

// The window at the frames' size; false without a display of that size.
inline bool framewindow()
{
    if (!openonce()) return false;
    if (scrw != FW || scrh != FH) opengl_changeres(FW, FH, 0);
    if (scrw != FW || scrh != FH) return false;
    setvirtualscreen(scrw, scrh);
    return true;
}

// The big world at seed 5, quiet; with gamedata on the game's own data (and
// the picture loaders it starts with) beneath it.
inline void makeworld(bool gamedata)
{
    debuglevel = 0;
    nocrashbox = 1;
    if (gamedata) {
        bgload_init(1);
        loadbuiltindataatstart();
    }
    seamfix(5);
    setgamernd(5);
    bigmapworld::bigworld();
}

// The other benchmarks' window size comes back when one of these ends.
struct framesize {
    ~framesize()
    {
        mapv.loaded = 0;
        if (scrw != 1280 || scrh != 720) opengl_changeres(1280, 720, 0);
    }
};

}  // namespace bigscene
