/*
 * Picks and draws the picture behind the GUI, keeping its state in modestate from frame to frame.
 * entermode settles the mode and scenery that drawscene, sceneupdates and clearscene then read, so
 * it has to run before them. drawscene sets up the camera, draws the 3D world in modes 1 and 9 and
 * the particles, then turns to the flat view for nebula, storm clouds or map. sceneupdates moves
 * particles, fades, camera and weather by the frame time.
 */
#include "gui/frame/scenes.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "world/battle/battlefield.h"
#include "battle/view/batterrain.h"
#include "scene3d/view/bvstate.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/input/events.h"
#include "gui/scene/steer.h"
#include "gui/scene/titleview.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/imgcache.h"
#include "media/gl/texture.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/particles/partdraw.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"
#include "scene3d/nebula/nebula.h"
#include "scene3d/sky/skybox.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/view/camera.h"
#include "scene3d/view/scene.h"
#include "scene3d/view/spr3d.h"
#include "scene3d/weather.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "screens/worldmap/mapscroll.h"
#include "screens/worldmap/worldmap.h"

// The -1 in current makes the first entermode count as a change and lets resolvemode fall back on
// main. A flighttimer of 0 releases the first ring of the flight at once.
modestaterec modestate = {-1, 2, -1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};

namespace {

constexpr double SQRT3 = 1.7320508075688772;
// Set by the first load attempt, so a missing cloud.tga is not looked for again in each frame.
int cloudtried = 0;

bool is3d(int m) { return m == 1 || m == 9; }
bool mapmode(int m) { return m == 6 || m == 8 || m == 11; }

void fogsetup(int framestartms)
{
    const int m = modestate.mode;
    if (batatmos.fogon > 0 && !settings.fastgrx && is3d(m)) {
        float end = batatmos.fogend;
        // Fog hides what lies past its end, so viewrect is cut to that distance around the camera:
        // with camera.x 270 and an end of 60, x runs from 210 to 330 at most.
        viewrect.x0 = std::max(viewrect.x0, static_cast<int>(camera.x - end));
        viewrect.x1 = std::min(viewrect.x1, static_cast<int>(camera.x + end));
        viewrect.z0 = std::max(viewrect.z0, static_cast<int>(camera.z - end));
        viewrect.z1 = std::min(viewrect.z1, static_cast<int>(camera.z + end));
        clampviewbounds();
        const int period = batatmos.wobbleperiod > 0 ? batatmos.wobbleperiod : 1024;
        // The mask acts as a remainder when the period is a power of two, such as the fallback
        // 1024. At 1280 ms, 1280 & 1023 is 256, a quarter turn: the sine is 1 and end grows by the
        // whole wobbleamp.
        if (batatmos.wobbleamp > 0)
            end += batatmos.wobbleamp *
                   static_cast<float>(std::sin(2 * M_PI * (framestartms & (period - 1)) / period));
        glFogfv(GL_FOG_COLOR, batatmos.fogcol);
        glFogf(GL_FOG_DENSITY, batatmos.fogdensity);
        glFogf(GL_FOG_START, batatmos.fogstart);
        glFogf(GL_FOG_END, end);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glEnable(GL_FOG);
        glClearColor(batatmos.fogcol[0], batatmos.fogcol[1], batatmos.fogcol[2], 1);
        scenefogend = end;
    } else {
        glDisable(GL_FOG);
        glClearColor(0, 0, 0, 1);
        scenefogend = 100;
    }
}

void drawground()
{
    ftrace("ground");
    setrendermode(0, 21);
    const float cx = camera.x + camera.ox, cz = camera.z + camera.oz;
    const int x0 = viewrect.x0, z0 = viewrect.z0, x1 = viewrect.x1 + 1, z1 = viewrect.z1 + 1;
    if (modestate.scenery && !groundhidden) {
        // Path 1 draws in immediate mode, 2 and 3 with buffer objects; -1 asks glcaps.vbo each
        // frame, and other values take the display lists.
        switch (glstart.renderpath) {
        case 1: drawworld_imm(cx, cz, x0, z0, x1, z1); break;
        case 2: case 3: drawworld_vbo(cx, cz, x0, z0, x1, z1); break;
        case -1:
            if (glcaps.vbo)
                drawworld_vbo(cx, cz, x0, z0, x1, z1);
            else
                drawworld_dl(cx, cz, x0, z0, x1, z1);
            break;
        default: drawworld_dl(cx, cz, x0, z0, x1, z1); break;
        }
    }
    initglstate();
    setrendermode(0, 21);
    if (bforiginx != -1) {
        if (bvsw.grid)
            drawgroundgrid(static_cast<int>(bforiginx), static_cast<int>(bforiginy), battlefield.width,
                           battlefield.height, 1, 0, 0.05f);
        if (bvsw.markkey)
            drawsquaremarks(2);
        else if (bvsw.marks)
            drawsquaremarks(1);
        if (bvsw.clouds) drawcloudsquares();
    }
    if (modestate.mode == 1) drawsquareoutline();
}

void drawwaterplane()
{
    const float level = terr.sealevel;
    // Water is drawn only for an eye above its level; a negative batatmos.water means none.
    if (!(level < camera.y + camera.oy) || batatmos.water < 0) return;
    ftrace("water");
    const bool nofog = batatmos.fogon > 0 && batatmos.water == 0;
    if (nofog) glDisable(GL_FOG);
    drawwater(level);
    if (nofog) glEnable(GL_FOG);
}

void drawobjects()
{
    initglstate();
    if (modestate.scenery) {
        ftrace("trees");
        float cx = camera.x + camera.ox, cz = camera.z + camera.oz, cy = camera.y + camera.oy;
        // Unless the camera moves freely, the trees are drawn around the middle of the battlefield
        // instead of the eye: origin 100 and width 20 give cx 110.
        if (bvsw.freemove == 0 && bforiginx > 0 && battlefield.width > 0) {
            cx = bforiginx + battlefield.width / 2.0f;
            cz = bforiginy + battlefield.height / 2.0f;
            cy = getheight(cx, cz) + 2.5f;
        }
        const int x0 = viewrect.x0, z0 = viewrect.z0, x1 = viewrect.x1, z1 = viewrect.z1;
        // Path 3 is mixed: buffer objects for the ground, immediate mode for the trees.
        if (glstart.renderpath == 1 || glstart.renderpath == 3)
            drawtrees_imm(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cz), x0, z0, x1, z1);
        else
            drawtrees_dl(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cz), x0, z0, x1, z1);
    }
    glcheck("ME dat");
    if (bvsw.visblock) drawblocks();
    ftrace("sprites");
    draw3dsprites();
    glcheck("ME ws");
}

void drawparticlepasses()
{
    ftrace("particles");
    const float x0 = viewrect.x0, z0 = viewrect.z0, x1 = viewrect.x1, z1 = viewrect.z1;
    if (bvsw.freemove) {
        drawparticles3d(0, 1, x0, z0, x1, z1);
        drawparticles3d(1, 0, x0, z0, x1, z1);
    } else {
        drawparticlesflat(0, 1, x0, z0, x1, z1);
        drawparticlesflat(1, 0, x0, z0, x1, z1);
    }
    drawbattletexts();
    if (modestate.scenery) {
        ftrace("weather");
        drawweather();
    }
}

void pick()
{
    // -1 means no ground picked. It stays so outside mode 1, with the middle button held, over a
    // box, or when pickground finds nothing.
    framestate.pickx = framestate.pickz = -1;
    if (modestate.mode != 1) return;
    if ((input.held & 4) || overbox(framestate.mousex, framestate.mousey)) return;
    float px, pz;
    const float fx = framestate.mousex / (virtw > 0 ? virtw : 1), fy = framestate.mousey / (virth > 0 ? virth : 1);
    if (pickground(camera.x + camera.ox, camera.z + camera.oz, fx, fy, 0.2f, &px, &pz))
        framestate.pickx = px, framestate.pickz = pz;
}

void stormclouds()
{
    ftrace("storm clouds");
    if (!modestate.cloudtex && !cloudtried) {
        cloudtried = 1;
        char f[folderlen + 32];
        std::snprintf(f, sizeof f, "%s/cloud.tga", datapath);
        modestate.cloudtex = bgload_std(f, 0, 100, 1, maxtexsize);
    }
    if (!modestate.cloudtex) return;
    float bright = 0.3f;
    // Below 0, lightning swings the brightness: just under 0 the sine is 1 and gives 0.45, at -2
    // it is 0 and gives 0.3, at -4 it is -1 and gives 0.15.
    if (modestate.lightning < 0) bright = 0.3f + 0.15f * std::sin(M_PI * (0.5 - modestate.lightning * 0.25));
    const float c = std::sin(2 * M_PI * modestate.cloudphase);
    // The quad shows a window of the texture that breathes with c. At c = -1 it is the whole
    // picture; at c = 1 it spans 0.1 to 0.8 across and 0.06 to 0.88 down.
    const float s0 = (c + 1) * 0.05f, t0 = (c + 1) * 0.03f, s1 = 0.9f - 0.1f * c, t1 = 0.94f - 0.06f * c;
    setrendermode(static_cast<int>(modestate.cloudtex), 22);
    glColor4f(bright, bright, bright, 1);
    const float w = static_cast<float>(scrw), h = static_cast<float>(scrh);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0), glVertex2f(0, 0);
    glTexCoord2f(s1, t0), glVertex2f(w, 0);
    glTexCoord2f(s1, t1), glVertex2f(w, h);
    glTexCoord2f(s0, t1), glVertex2f(0, h);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

// Flies the camera toward lower z at 0.5 units a second, past rings released 20 units ahead. The
// particles fade in far away, fade out as they come near and are freed 2.5 units before the
// camera.
void particleflight(int f)
{
    camera.z -= f * 0.0005f;
    const float z = camera.z;
    {
        // Freeing a slot changes type, count and cursor together, so the whole pass holds the
        // pool's lock. The cursor is pulled back to the lowest slot freed.
        std::lock_guard<std::recursive_mutex> hold(partlock);
        for (int i = 0; i <= partpool.highest; i++) {
            particle &p = part[i];
            if (p.type < 0) continue;
            if (p.z >= z - 2.5f) {
                p.type = -1;
                partpool.count--;
                if (i < partpool.cursor) partpool.cursor = i;
            } else if (p.z > z - 3.5f) {
                // Falls in a straight line from 0.18 to 0 over the last unit: half a unit before
                // removal it is 0.09. It meets the 0.18 ceiling of the far branch, so a fully
                // faded-in particle does not jump.
                p.a = std::max((z - 2.5f - p.z) * 0.18f, 0.0f);
            } else {
                p.a = std::min(p.a + 0.001f, 0.18f);
            }
        }
    }
    modestate.flighttimer -= f;
    if (modestate.flighttimer <= 0) {
        const float x = camera.x + (frand() - 0.5f) * 16, y = camera.y + (frand() - 0.5f) * 12;
        const float r = frand();
        particlering(x, y, z - 20, 2.75f, 0.4f + 0.25f * r, 0.5f + 0.05f * r, 0.4f + 0.25f * r, 75 + rnd(50), 0.7f);
        // Adding keeps the overshoot: a timer at -16 becomes 534, so the rings stay 550 ms apart
        // on average.
        modestate.flighttimer += 550;
    }
}

}  // namespace

// Each substitution ends in 4, which none of the tests matches, so one pass settles the mode. At
// start a request of 0 becomes the main mode 2, and then 4 if animback is off.
int resolvemode(int mode)
{
    int m = mode;
    if (m == 0) m = modestate.current == -1 ? modestate.main : modestate.current;
    if (!settings.animback && (m == 2 || m == 5 || m == 10)) m = 4;
    if (settings.fastgrx && (m == 7 || m == 8 || m == 11)) m = 4;
    if (m == 9 && (!settings.animback || settings.fastgrx)) m = 4;
    return m;
}

void entermode(int mode)
{
    const int requested = mode == 0 ? (modestate.current == -1 ? modestate.main : modestate.current) : mode;
    // Tests the request, not the resolved mode, so a 9 that the settings turn into 4 keeps the
    // adjustment.
    if (requested != 9) modestate.distadjust = 0;
    const int m = resolvemode(mode);
    modestate.mode = m;
    modestate.scenery = settings.fastgrx ? 0 : m == 9 ? settings.animback : m == 1 ? bvsw.scenery : 0;
    if (m != modestate.current) {
        ftrace("mode change");
        if (frametraceon) {
            // Which background a screen asked for, for the tests that read
            // the steps.
            char into[24];
            std::snprintf(into, sizeof into, "into mode %d", m);
            ftrace(into);
        }
        if (!is3d(m)) clearweather();
        resetparticles();
        resetparticles2d();
        dbg("modechange: mode %d, oldmode %d\n", m, modestate.current);
        scrollmapmouse(0, -1);
        if (!(m == 1 || m == 3 || m == 9)) batatmos.fogon = 0;
        modestate.mapdim = (m == 8 || m == 11) ? 0.9f : 1;
        // Modes 1 and 4 keep the camera's place, so going from 1 to 4 and back finds the same x
        // and z. The others reset it, and an x or z not above 0 makes mode 1 start at 270, 300.
        if (m != 1 && m != 4) {
            camera.x = 0, camera.y = 10, camera.z = 0;
            if (m == 10) modestate.lightning = frand() * 30;
        }
        camera.pitch = camera.yaw = camera.roll = 0;
        camera.ox = camera.oy = camera.oz = 0;
        if (m == 9) entertitleview();
        if (m == 1) {
            if (!(camera.x > 0) || !(camera.z > 0)) camera.x = 270, camera.z = 300;
            // Ground height goes into y and eye height into oy; drawing adds the two.
            camera.y = getheight(camera.x, camera.z);
            camera.oy = EYEHEIGHT;
            camera.pitch = 21;
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (m == 2) modestate.warmup = 1000;
    }
    if (m == 2) {
        camera.y = 100;
        viewrect = {-99999, -99999, 99999, 99999};
    }
    // Stored last, because the change block compares with the old mode and logs it.
    modestate.current = m;
}

void drawscene(int framestartms)
{
    const int m = modestate.mode;
    ftrace("scene");
    initglstate();
    glViewport(0, 0, scrw, scrh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The far plane lies at the diagonal of a cube with side viewdist: 100 gives about 173.
    gluPerspective(60, scrh > 0 ? static_cast<double>(scrw) / scrh : 1, 1, viewdist * SQRT3);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glPushMatrix();
    glRotatef(camera.pitch, 1, 0, 0);
    glRotatef(camera.yaw, 0, 1, 0);
    glTranslatef(-(camera.x + camera.ox), -(camera.y + camera.oy), -(camera.z + camera.oz));
    // Comes before fogsetup, which then narrows viewrect to the fog's reach.
    if (is3d(m)) viewbounds(batgroundlow, 255);
    advanceflash(framestate.frametime / 1000.0f);
    fogsetup(framestartms);
    glstatelight();
    if (is3d(m) && modestate.scenery && batatmos.skykind >= 0) {
        ftrace("sky");
        // Fog would cover the sky, so it is off here and comes back under the condition fogsetup
        // used.
        glDisable(GL_FOG);
        DrawSkybox(skypicture(batatmos.skykind), 0, batatmos.skytint[0], batatmos.skytint[1], batatmos.skytint[2]);
        if (batatmos.fogon > 0 && !settings.fastgrx) glEnable(GL_FOG);
    }
    if (is3d(m)) {
        drawground();
        drawwaterplane();
        drawobjects();
    }
    drawparticlepasses();
    pick();
    glcheck("ME 3d");
    initglstate();
    glPopMatrix();
    set2dview();
    setrendermode(0, 22);
    // A map that fills the screen at full opacity hides the nebula, so drawing it is skipped.
    // While mode 11 fades the map, mapfade is below 1 and the nebula is drawn under it.
    if (m == 5 || (mapmode(m) && !(mapcoversscreen(mapv.cx, mapv.cy, mapv.zoom) &&
                                    modestate.mapfade >= 1))) {
        ftrace("nebula");
        drawnebula(modestate.nebula1, modestate.nebula2);
        if (m == 5) fadenebula(static_cast<float>(framestate.frametime));
    }
    // The phases run on while the map hides the nebula, so it does not reappear where it stopped.
    if (m == 5 || mapmode(m)) {
        modestate.nebula1 += 0.1f * framestate.frametime;
        modestate.nebula2 += 0.0381f * framestate.frametime;
    }
    if (m == 10) stormclouds();
    if (mapmode(m) && mapv.loaded) {
        ftrace("map");
        mapv.draww = scrw, mapv.drawh = scrh;
        if (mapv.request) setmapview(0, 0, virtw, virth, virtw, virth);
        drawworldmap(mapv.cx, mapv.cy, mapv.zoom, modestate.mapdim, modestate.mapfade);
        drawmaplabels();
    }
}

void clearscene()
{
    const int m = modestate.mode;
    ftrace("clear");
    if (settings.glfullclear) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (is3d(m)) {
        // Clearing to the fog colour lets distant ground fade into a background of the same
        // colour.
        if (batatmos.fogon > 0)
            glClearColor(batatmos.fogcol[0], batatmos.fogcol[1], batatmos.fogcol[2], 1);
        else
            glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (m == 4 || mapmode(m)) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (m != 10) {
        // Mode 10 is left out, as stormclouds lays its quad over the full screen.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glcheck("ME clear");
}

void sceneupdates(int frametime, int wheelatstart, int *viewchanged)
{
    const int m = modestate.mode;
    const float t = frametime / 1000.0f;
    // Mode 2 is left out: there the camera flies past particles that stand still.
    if (!bvsw.frozen && m != 2) {
        const int s = batspeed.load();
        // Speed 100 is real time: a 16 ms frame gives 0.016 s. The caps differ, so at speed 200
        // the same frame gives a = 0.0224 and b = 0.0256.
        const float a = std::min(s, 140) * 0.00001f * frametime, b = std::min(s, 160) * 0.00001f * frametime;
        tickemitters(a);
        moveparticles(a, b);
        moveparticles2d(a);
    }
    // With fade on, mode 11 takes one second from 1 to 0; any other mode puts mapfade straight
    // back to 1.
    if (m == 11)
        modestate.mapfade = settings.fade ? std::max(modestate.mapfade - t, 0.0f) : 0;
    else
        modestate.mapfade = 1;
    // entermode starts the dimming at 0.9, so reaching 0.6 takes 0.3 * 3500 = 1050 ms.
    if (m == 8)
        modestate.mapdim = settings.fade ? std::max(modestate.mapdim - frametime / 3500.0f, 0.6f) : 0.6f;
    if (m == 2) particleflight(frametime);
    if (m == 1) keycamera(t);
    if (m == 6) {
        const int k = scrollmapkeys(t);
        const int mm = scrollmapmouse(t, 1);
        // getwheel gives a running total, so a difference means the wheel turned. The flag is only
        // set here; the caller has to clear it first.
        if (k || mm || getwheel() != wheelatstart) *viewchanged = 1;
    }
    if (m != 2 && modestate.scenery && !bvsw.frozen) {
        placeweather(frametime);
        moveweather(t);
    }
}

void introstep(int frametime)
{
    if (modestate.mode == 9) followintropath(frametime / 1000.0f);
}

void freescenetex()
{
    if (modestate.cloudtex) {
        const GLuint t = modestate.cloudtex;
        glDeleteTextures(1, &t);
    }
    modestate.cloudtex = 0;
    // Lets stormclouds load the picture again at its next use.
    cloudtried = 0;
    freeskybox();
    FlushNebula();
}
