// The battleground both the drawing tests and the frame benchmark draw: a
// relief from the height maker with the terrain planted from the game
// generator, seen from behind the battlefield.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <vector>

#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/randheight.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/view/camera.h"
#include "world/game/settings.h"

// The side of the square field in cells.
constexpr int BATTLEFIELD = 512;

// The relief, its colours and chunks, and the kinds of the mask planted on
// a field of BATTLEFIELD cells a side, drawn with the detail of level 10 of
// the graphics settings; the colours and chunks of an earlier field go
// first. The random generators are the caller's to set first.
inline void makebattlefield(uint64_t mask)
{
    constexpr int F = BATTLEFIELD;
    freeworldcolors();
    freeworldchunks();
    hfdata.w = hfdata.h = F;
    hfdata.shadowok = 0;
    std::vector<float> arr(static_cast<size_t>(F) * F);
    CRH(F, F, arr.data(), 10, 0.08f, F * F / 10000, 0.15f, 0, 0.03f, nullptr, nullptr, nullptr);
    for (int x = 0; x < F; x++)
        for (int y = 0; y < F; y++) setheight(x, y, arr[static_cast<size_t>(x) + static_cast<size_t>(y) * F]);
    terr.sealevel = -9999;
    allocworldcolors();
    randomterrain(240, 240, 32, 32, 0, 0, mask, 1);
    colorizeworld(-1);
    rebuildworldchunks();
    // Level 10 of the graphics settings: full detail to 300 cells.
    setterraindist(300, 375, 450, 9999, 550);
    settings.gfxlevel = 10;
}

// Behind the battlefield, looking down over it.
inline void battlecamera()
{
    camera = camerarec{};
    camera.x = 256, camera.z = 300;
    camera.y = getheight(camera.x, camera.z);
    camera.oy = 14;
    camera.pitch = 24;
    camera.yaw = 0;
    viewrect = {0, 0, 9999, 9999};
}

// The matrices of the 3D view for the camera, with the depth test; the
// frame is not cleared.
inline void battleview()
{
    initglstate();
    glViewport(0, 0, scrw, scrh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, static_cast<double>(scrw) / scrh, 1, viewdist * 1.7320508075688772);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glRotatef(camera.pitch, 1, 0, 0);
    glRotatef(camera.yaw, 0, 1, 0);
    glTranslatef(-(camera.x + camera.ox), -(camera.y + camera.oy), -(camera.z + camera.oz));
}
