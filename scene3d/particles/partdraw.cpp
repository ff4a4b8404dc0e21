/*
 * Draws both particle families as textured quads in immediate-mode GL. The 3D draws walk the main
 * pool up to its highest slot under partlock, so the battle thread cannot change particles halfway
 * through a draw; the 2D draws read their own pool without a lock. Dark particles use the smoke
 * picture and go before the bright ones, except in drawparticlesall, which uses the bright picture
 * for both kinds. The 3D pictures must be loaded with loadfxtex first, while drawparts requests
 * the 2D ones itself. Separately, drawparticle2d gathers single quads into a batch that stays open
 * until endparticle2d.
 */
#include "scene3d/particles/partdraw.h"

#include <GL/gl.h>

#include <cstdio>

#include "scene3d/view/camera.h"
#include "media/imgcache.h"
#include "media/gl/texture.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/strutil.h"
#include "scene3d/particles/particle.h"
#include "world/game/settings.h"

namespace {

unsigned expltex = 0, smoketex = 0;
unsigned expltex2d = 0, smoketex2d = 0;
char explpath2d[2500] = "";
char smokepath2d[2500] = "";
int made2d = 0;
int batchtex = -1;  // texture of the open 2D batch, -1 none

// Only the ground position counts, height is ignored, and particles exactly on the border are
// inside.
bool inarea(const particle &p, float xmin, float zmin, float xmax, float zmax)
{
    return xmin <= p.x && p.x <= xmax && zmin <= p.z && p.z <= zmax;
}

// h is half the edge, so a particle of size 4 passes 2 and covers 4 by 4 units. It only emits
// vertices and must run between glBegin and glEnd.
void quadat(float x, float y, float z, float h)
{
    glTexCoord2f(0, 1);
    glVertex3f(x - h, y + h, z);
    glTexCoord2f(0, 0);
    glVertex3f(x - h, y - h, z);
    glTexCoord2f(1, 0);
    glVertex3f(x + h, y - h, z);
    glTexCoord2f(1, 1);
    glVertex3f(x + h, y + h, z);
}

// One pass over the 3D list: dark particles in the smoke pass, bright ones
// in the other.
void pass3d(bool dark, bool facing, float xmin, float zmin, float xmax, float zmax)
{
    // One time for the whole pass, so that all slots flicker by the same clock. Slot 0 first shows
    // at t = 256, slot 11 already at t = 3, because 23 * 11 + 3 = 256.
    const int t = ticks();
    setrendermode((int)(dark ? smoketex : expltex), dark ? 22 : 24);
    for (int i = 0; i <= partpool.highest; i++) {
        const particle &p = part[i];
        // The free test has to come first: -1 has every bit set, so a free slot would otherwise
        // pass as a dark particle.
        if (p.type < 0 || ((p.type & pt_dark) != 0) != dark)
            continue;
        if (!inarea(p, xmin, zmin, xmax, zmax) || !flickershows(p.type, i, t))
            continue;
        const float h = p.size / 2;
        // Undoing the camera's yaw and pitch turns the quad toward the viewer. The matrix differs
        // per particle and cannot change inside glBegin, hence a separate begin and end for each
        // quad.
        if (facing) {
            glPushMatrix();
            glTranslatef(p.x, p.y, p.z);
            glRotatef(-camera.yaw, 0, 1, 0);
            glRotatef(-camera.pitch, 1, 0, 0);
            glColor4f(p.r, p.g, p.b, p.a);
            glBegin(GL_QUADS);
            quadat(0, 0, 0, h);
            glEnd();
            glPopMatrix();
        } else {
            glColor4f(p.r, p.g, p.b, p.a);
            glBegin(GL_QUADS);
            quadat(p.x, p.y, p.z, h);
            glEnd();
        }
    }
}

void draw3d(int brightpass, int smokepass, bool facing, float xmin, float zmin, float xmax,
            float zmax)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    if (smokepass)
        pass3d(true, facing, xmin, zmin, xmax, zmax);
    if (brightpass)
        pass3d(false, facing, xmin, zmin, xmax, zmax);
}

bool layershows(int type, int layer)
{
    if (layer == 0)
        return !(type & pt_upper);
    if (layer == 1)
        return (type & pt_upper) != 0;
    return true;
}

void pass2d(bool dark, int layer)
{
    const int t = ticks();
    glBegin(GL_QUADS);
    for (int i = 0; i <= part2dpool.highest; i++) {
        const particle2d &p = part2d[i];
        // A zoom by -1 or less leaves sizes of zero or below, and those are skipped here.
        if (p.type < 0 || p.size <= 0 || ((p.type & pt_dark) != 0) != dark)
            continue;
        if (!layershows(p.type, layer) || !flickershows(p.type, i, t))
            continue;
        // Rolled anew on each draw, so a sparse particle twinkles at random instead of following
        // the flicker clock.
        if ((p.type & pt_sparse) && rnd(100) >= 25)
            continue;
        glColor4f(p.r, p.g, p.b, p.a);
        quadat(p.x, p.y, 0, p.size / 2);
    }
    glEnd();
}

}  // namespace

void loadfxtex(const char *dir, const char *brightname, const char *smokename)
{
    char path[2500];
    snprintf(path, sizeof path, "%s/%s", dir, brightname);
    expltex = CreateMaxTexture(path, 2, 100, 0);
    snprintf(path, sizeof path, "%s/%s", dir, smokename);
    smoketex = CreateMaxTexture(path, 2, 100, 0);
}

void freefxtex()
{
    if (expltex)
        glDeleteTextures(1, &expltex);
    if (smoketex)
        glDeleteTextures(1, &smoketex);
    expltex = smoketex = 0;
}

void drawparticles3d(int brightpass, int smokepass, float xmin, float zmin, float xmax, float zmax)
{
    draw3d(brightpass, smokepass, true, xmin, zmin, xmax, zmax);
}

void drawparticlesflat(int brightpass, int smokepass, float xmin, float zmin, float xmax,
                       float zmax)
{
    draw3d(brightpass, smokepass, false, xmin, zmin, xmax, zmax);
}

// Every shown particle is drawn twice, first with normal and then with additive blending, whatever
// its dark bit. Depth writes are off so that quads do not hide one another. On return depth
// writes, culling and normal blending are set, and lighting stays off.
void drawparticlesall()
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    const int t = ticks();
    setrendermode((int)expltex, -1);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (int additive = 0; additive < 2; additive++) {
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
        for (int i = 0; i <= partpool.highest; i++) {
            const particle &p = part[i];
            if (p.type < 0 || !flickershows(p.type, i, t))
                continue;
            glColor4f(p.r, p.g, p.b, p.a);
            quadat(p.x, p.y, p.z, p.size / 2);
        }
        glEnd();
    }
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

void setpart2dtexpaths(const char *dir)
{
    snprintf(explpath2d, sizeof explpath2d, "%s/expl_white.tga", dir);
    snprintf(smokepath2d, sizeof smokepath2d, "%s/smoke_white.tga", dir);
}

// Meant to be called repeatedly: a handle stays 0 until its picture arrives, and only handles
// still at 0 are requested again. The loader is started once, even if the textures are freed
// later.
void CreatePart2DTex()
{
    if (!made2d) {
        made2d = 1;
        dbg("CreatePart2DTex\n");
        bgload_init(2);
    }
    const int maxsize = settings.maxtexsize > 0 ? settings.maxtexsize : 4096;
    if (expltex2d == 0)
        expltex2d = bgload_std(explpath2d, 2, 100, 0, maxsize);
    if (smoketex2d == 0)
        smoketex2d = bgload_std(smokepath2d, 2, 100, 0, maxsize);
}

int part2dtexready() { return expltex2d != 0 && smoketex2d != 0; }

void drawparts(int brightpass, int smokepass, int layer)
{
    if (part2dpool.highest < 0)
        return;
    CreatePart2DTex();
    // A pass whose picture has not arrived is left out, so one kind can appear before the other.
    if (smokepass && smoketex2d) {
        setrendermode((int)smoketex2d, 22);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        pass2d(true, layer);
    }
    if (brightpass && expltex2d) {
        setrendermode((int)expltex2d, 22);
        // Both passes use the same render mode and differ only in this blend, which is therefore
        // set after setrendermode.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        pass2d(false, layer);
    }
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

// Consecutive calls with the same picture share one glBegin. No other GL state may be changed
// until endparticle2d closes the batch.
void drawparticle2d(int type, float x, float y, float size, float r, float g, float b, float a)
{
    if ((type & pt_sparse) && rnd(100) >= 25)
        return;
    const int tex = (int)((type & pt_dark) ? smoketex2d : expltex2d);
    if (tex != batchtex) {
        // The open batch must end before setrendermode, since GL state cannot change between
        // glBegin and glEnd.
        if (batchtex >= 0)
            glEnd();
        setrendermode(tex, (type & pt_dark) ? 22 : 24);
        glBegin(GL_QUADS);
        batchtex = tex;
    }
    glColor4f(r, g, b, a);
    quadat(x, y, 0, size / 2);
}

void endparticle2d()
{
    if (batchtex >= 0)
        glEnd();
    batchtex = -1;
}

// Zeroed handles make part2dtexready answer 0 and let the next CreatePart2DTex request the
// pictures again.
void freepart2dtex()
{
    if (expltex2d)
        glDeleteTextures(1, &expltex2d);
    if (smoketex2d)
        glDeleteTextures(1, &smoketex2d);
    expltex2d = smoketex2d = 0;
}
