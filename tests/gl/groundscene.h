// A battleground of the 3D world for the drawing tests: relief and terrain
// from fixed seeds, a battle camera above it, and frames read back from the
// window to compare paths with one another or with a reference picture.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/gl/texture.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/randheight.h"
#include "scene3d/relief/shading.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/view/camera.h"
#include "tests/gl/battlefield.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"

namespace groundgl {

constexpr int FIELD = BATTLEFIELD;
constexpr int SHOTW = 640, SHOTH = 400;  // the test window's size

// The test window at its own size: a full-screen switch of another test
// may have left it otherwise, and the window system answers a few events
// later.
inline void windowed()
{
    if (scrw != SHOTW || scrh != SHOTH || winstate.fullscreen != 0) {
        opengl_changeres(SHOTW, SHOTH, 0);
        for (int i = 0; i < 300 && (scrw != SHOTW || scrh != SHOTH); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            modechange(0, 4);
        }
    }
    // One frame that sees the window at this size: a screen whose first
    // frames wait (a warm-up) would otherwise end on the size change the
    // switch left unseen, before it draws.
    if (framestate.lastw != scrw || framestate.lasth != scrh || winstate.changed) modechange(0, 4);
    // The GUI's virtual screen for this window, as the next frame's start
    // sets it: boxes and map labels laid out before that frame would
    // otherwise be placed for the full-screen size the switch left.
    setvirtualscreen(scrw, scrh);
}

// A frame as read back, rows from the bottom.
using frame = std::vector<unsigned char>;

inline frame readframe()
{
    frame px(static_cast<size_t>(scrw) * scrh * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, scrw, scrh, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Pixels whose channels differ by more than tol somewhere.
inline long differing(const frame &a, const frame &b, int tol)
{
    if (a.size() != b.size()) return -1;
    long bad = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (int c = 0; c < 3; c++)
            if (std::abs(a[i + c] - b[i + c]) > tol) {
                bad++;
                break;
            }
    return bad;
}

// The picture's tolerance: within 8 on 99.5 % of the pixels.
inline void samepicture(const frame &a, const frame &b, const char *what)
{
    const long bad = differing(a, b, 8);
    ASSERT_GE(bad, 0) << what;
    EXPECT_LE(bad, static_cast<long>(scrw) * scrh / 200) << what << ": " << bad << " pixels differ";
}

inline void shot(const std::string &name)
{
    const std::string p = testing::TempDir() + name + ".png";
    std::remove(p.c_str());
    ASSERT_EQ(savescreenshot(p.c_str()), 1);
    matchesreference(name, p);
}

// The ground as a battle shows it: relief from the height maker, forests,
// bushes and rocks planted from the game generator, shadows and colours.
// Everything it changes goes back as it was when it ends.
struct battleground {
    camerarec keptcamera = camera;
    viewrectrec keptrect = viewrect;
    float keptview = viewdist, keptlod[4] = {loddist[0], loddist[1], loddist[2], loddist[3]};
    int keptlevel = settings.gfxlevel, keptdebug = debuglevel;
    float keptsun = sundir, keptsea = terr.sealevel;
    // The cosmetic generator's door as the window's start left it: fixed,
    // so that later pictures draw the same particles and puffs.
    int keptfixed = seamfixed();
    uint32_t keptseed = seamclock();

    explicit battleground(int seed, uint64_t mask = tm_forest)
    {
        debuglevel = 0;
        windowed();
        EXPECT_EQ(scrw, SHOTW);
        EXPECT_EQ(scrh, SHOTH);
        seamfix(seed);
        setgamernd(seed);
        sundir = 1;
        droptints();
        makebattlefield(mask);
        battlecamera();
    }
    ~battleground()
    {
        restoretints();
        freeworldchunks();
        flushtreelists();
        camera = keptcamera;
        viewrect = keptrect;
        setterraindist(keptlod[3], keptlod[2], keptlod[1], keptlod[0], keptview);
        settings.gfxlevel = keptlevel;
        sundir = keptsun;
        terr.sealevel = keptsea;
        debuglevel = keptdebug;
        if (keptfixed)
            seamfix(keptseed);
        else
            seamunfix();
    }
};

// The matrices of the 3D view for the camera, the frame cleared to a sky
// blue; fog off.
inline void view3d()
{
    battleview();
    glDisable(GL_FOG);
    glClearColor(0.35f, 0.5f, 0.75f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

enum class path { imm, lists, buffers, cells };

// The ground by one path as the frame loop draws it.
inline void drawground(path p)
{
    setrendermode(0, 21);
    const float cx = camera.x + camera.ox, cz = camera.z + camera.oz;
    const int x0 = viewrect.x0, z0 = viewrect.z0, x1 = viewrect.x1 + 1, z1 = viewrect.z1 + 1;
    switch (p) {
    case path::imm: drawworld_imm(cx, cz, x0, z0, x1, z1); break;
    case path::lists: drawworld_dl(cx, cz, x0, z0, x1, z1); break;
    case path::buffers: drawworld_vbo(cx, cz, x0, z0, x1, z1); break;
    case path::cells: drawcells(0, 0, FIELD, FIELD); break;
    }
    initglstate();
}

inline frame groundframe(path p)
{
    view3d();
    drawground(p);
    return readframe();
}

}  // namespace groundgl
