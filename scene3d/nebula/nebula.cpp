/*
 * Draws a backdrop of tinted cloud pictures as full-screen quads, one a layer, sliding at
 * different rates as the view position changes. initnebula picks random offsets, sizes and
 * colours; setnebulacolor sets new target colours, and fadenebula moves the shown colours towards
 * them over time. Pictures are requested on demand by drawnebula or prefetchnebula, and nothing is
 * drawn until all five are in. All of this shares the one nebula state, so initnebula has to run
 * before there are layers to draw.
 */
#include "scene3d/nebula/nebula.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "media/imgcache.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

nebulastate nebula = {-1, {}, {}, 0};

namespace {

constexpr const char *pictures[5] = {"bglight1.tga", "darkcloud.tga", "bglight2.tga", "bgscreen1.tga", "cloud.tga"};

// Layers 0 to 3 have a picture of their own; layer 4 and up share the last one.
int picof(int layer) { return layer < 4 ? layer : 4; }

// Asks the background loader for every picture still missing: 1 when all
// five are in.
int askpictures()
{
    // Without a context there is nothing to draw them with.
    if (!glhascontext()) return 0;
    // The loop doesn't stop at the first missing picture, so one call requests them all; those
    // already in are skipped, which makes repeated calls cheap.
    int all = 1;
    for (int i = 0; i < 5; i++) {
        if (nebula.tex[i]) continue;
        char path[sizeof datapath + 32];
        std::snprintf(path, sizeof path, "%s/%s", datapath, pictures[i]);
        nebula.tex[i] = bgload(path, 6, 100, 1, maxtexsize, 0, 1, 1, 0, settings.texqual <= 2 ? 1 : 0);
        if (!nebula.tex[i]) all = 0;
    }
    return all;
}

}  // namespace

const char *nebulapicture(int layer) { return pictures[picof(layer)]; }

int nebulamode(int layer) { return layer == 1 || layer == 3 ? 22 : 24; }

// Widens the texture span with the screen so clouds aren't stretched: 1920 x 1080 gives about
// 1.78. A height of 0 counts as 1.
float nebulaspan(int w, int h) { return std::clamp(static_cast<float>(w) / static_cast<float>(std::max(h, 1)), 1.0f, 3.0f); }

void initnebula(int n)
{
    // The highest index is one below the count, so n of 0 or less gives -1 and the draw loop does
    // nothing.
    nebula.highest = std::min(n, NEBULALAYERS) - 1;
    if (nebula.highest < -1) nebula.highest = -1;
    const int type = rnd(4);
    dbg("highestneb %d, type %d\n", nebula.highest, type);
    for (nebulalayer &l : nebula.layer) {
        l.uofs = frand();
        l.vofs = frand();
        l.scale = 1 + frand();
        l.width = 0.4f + 0.2f * frand();
        l.height = l.width / 2 + 0.1f * (frand() - 0.5f);
        l.col[0] = 0.2f * frand(), l.col[1] = 0.2f * frand(), l.col[2] = 0.2f * frand(), l.col[3] = 0.15f;
    }
    nebulalayer *L = nebula.layer;
    L[0].scale = 0.35f;
    L[0].width = 0.8f + 0.1f * (frand() - 0.5f);
    L[0].height = 0.4f + 0.1f * (frand() - 0.5f);
    L[1].scale = 1.2f;
    L[2].scale = 0.15f;
    L[2].width = 0.5f + 0.1f * (frand() - 0.5f);
    L[2].height = 0.5f + 0.1f * (frand() - 0.5f);
    L[3].scale = 0.6f;
    L[3].width = 0.6f + 0.1f * (frand() - 0.5f);
    L[3].height = 0.4f + 0.1f * (frand() - 0.5f);
    setnebulacolor(-1);
    // Copying the targets makes the first colours show at once instead of fading in.
    for (nebulalayer &l : nebula.layer)
        for (int c = 0; c < 4; c++) l.col[c] = l.target[c];
}

// Takes a nation index, -1 for random colours or -2 for greys; an index without a nation gets dim
// grey.
void setnebulacolor(int nat)
{
    float c1[3] = {0.25f, 0.25f, 0.25f}, c2[3] = {0.25f, 0.25f, 0.25f};
    const bool isnation = nat >= 0 && nat < 500 && nat < static_cast<int>(nation.size());
    if (isnation) {
        const float *col = nation[static_cast<size_t>(nat)].colours;
        for (int i = 0; i < 3; i++) c1[i] = col[i], c2[i] = col[3 + i];
        if (c2[0] == 0 && c2[1] == 0 && c2[2] == 0)
            for (int i = 0; i < 3; i++) c2[i] = c1[i];
        // Brightness weighs the first colour fully and the second by a quarter. Two whites give
        // 1.25, so the first is scaled by 0.2; the second keeps its value.
        const float L = 0.25f * (0.45f * (c2[0] + c2[1]) + 0.1f * c2[2]) + 0.45f * (c1[0] + c1[1]) + 0.1f * c1[2];
        if (L > 0.25f)
            for (float &c : c1) c *= 0.25f / L;
    }
    for (int i = 0; i < NEBULALAYERS; i++) {
        float *t = nebula.layer[i].target;
        t[3] = 0.15f;
        if (nat == -1) {
            t[0] = 0.75f * frand(), t[1] = 0.25f + 0.5f * frand(), t[2] = frand();
        } else if (nat == -2) {
            const float v = (i & 1) ? 1.0f : 0.5f;
            t[0] = t[1] = t[2] = v;
        } else {
            const float *c = i == 2 ? c2 : c1;
            for (int k = 0; k < 3; k++) t[k] = c[k] + 0.1f * (frand() - 0.5f);
        }
        for (int k = 0; k < 3; k++) t[k] = std::clamp(t[k], 0.0f, 1.0f);
    }
    nebula.fading = 1;
    nebulalayer *L = nebula.layer;
    if (nat >= 0) {
        // These overrides come after the loop because they replace some of the colours and alphas
        // it has just set.
        L[0].target[0] = L[0].target[1] = L[0].target[2] = 1, L[0].target[3] = 0.2f;
        L[1].target[3] = 0.5f;
        L[2].target[3] = 0.4f;
    } else {
        for (int i = 0; i < 2; i++) L[i].target[0] = L[i].target[1] = L[i].target[2] = 1, L[i].target[3] = 0.5f;
        L[2].target[3] = 1;
        L[3].target[3] = 1;
    }
}

void fadenebula(float dt)
{
    if (dt <= 0 || !nebula.fading) return;
    // A channel moves 0.2 in 1000 units of dt. Stopping exactly at the target lets the difference
    // reach 0, and the following call then clears fading.
    const float step = dt * 0.0002f;
    bool moved = false;
    for (nebulalayer &l : nebula.layer)
        for (int c = 0; c < 4; c++) {
            const float d = l.target[c] - l.col[c];
            if (d == 0) continue;
            moved = true;
            l.col[c] = d > 0 ? std::min(l.target[c], l.col[c] + step) : std::max(l.target[c], l.col[c] - step);
        }
    if (!moved) nebula.fading = 0;
}

void drawnebula(float p1, float p2)
{
    if (!settings.animback) return;
    if (!askpictures()) return;
    const float W = static_cast<float>(scrw), H = static_cast<float>(scrh);
    const float k = nebulaspan(scrw, scrh);
    for (int i = 0; i <= nebula.highest; i++) {
        const nebulalayer &l = nebula.layer[i];
        setrendermode(static_cast<int>(nebula.tex[picof(i)]), nebulamode(i));
        if (!glhascontext()) continue;
        glColor4f(l.col[0], l.col[1], l.col[2], l.col[3]);
        // The scale sets how far a layer slides: at p1 1000, scale 1.2 shifts u by 0.048 and scale
        // 0.15 by 0.006, which gives the depth effect.
        const float u = l.uofs + l.scale * p1 * 0.00004f, v = l.vofs + l.scale * p2 * 0.00004f;
        glBegin(GL_QUADS);
        glTexCoord2f(u, v);
        glVertex3f(0, 0, 0);
        glTexCoord2f(u + k * l.width, v);
        glVertex3f(W, 0, 0);
        glTexCoord2f(u + k * l.width, v + l.height);
        glVertex3f(W, H, 0);
        glTexCoord2f(u, v + l.height);
        glVertex3f(0, H, 0);
        glEnd();
    }
    // The GL colour persists, so white is restored to keep the last tint off later drawing.
    if (glhascontext()) glColor4f(1, 1, 1, 1);
}

int prefetchnebula()
{
    dbg("prefetchnebula\n");
    return askpictures();
}

void FlushNebula()
{
    dbg("FlushNebula\n");
    // Zeroed handles make the next draw or prefetch request the pictures again.
    for (unsigned &t : nebula.tex) {
        if (t) deletetex(t);
        t = 0;
    }
}
