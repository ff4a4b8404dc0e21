// The benchmarks' one window: 1280 x 720 with the GL the machine has, the
// build's data and the best graphics quality, opened on first use and kept
// for every benchmark of the program.
#pragma once

#include "gui/frame/glstart.h"
#include "gui/window/glwindow.h"
#include "media/sprite/sprstore.h"
#include "runtime/platform.h"
#include "screens/gfxquality.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

inline bool openonce()
{
    static bool opened = false;
    if (opened) return true;
    resetsettings();
    settings.fullscreen = 0;
    mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
    initsprites(datapath);
    if (!opengl_init("Varnholde 6", 1280, 720, 24, 16, 1, 0, 0)) return false;
    setwinres(1280, 720);
    SetGraphicsQuality(10);
    InitGLStuff();
    opened = true;
    return true;
}
