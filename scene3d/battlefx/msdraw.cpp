/*
 * Draws the moving sprite table for one frame. drawallms walks the battle's entries and then the
 * look-only ones, and drawms sends an entry by its tick either to the flight drawing or to the
 * lingering look, then notes the tick in lastdrawn. The flight drawing reads that note to go
 * through the steps passed since the previous frame, so trails are laid along the whole way and
 * not just where a frame fell. An entry whose tick is exactly ms_arrived shows nothing.
 */
#include <algorithm>
#include <cmath>

#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "runtime/arith.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/effects/vfx.h"
#include "scene3d/fxcalls.h"
#include "world/game/settings.h"

// Drawing the moving sprites (main thread). Only animtime, fxtimer and
// lastdrawn are written here; the rest of an entry is battle state.

namespace {

float groundat(float x, float z) { return fxcalls.height(x, z); }

void puffs(int m, float x, float y, float z)
{
    if (ms.spec2[m] & 1) {
        drawvisfx(267, x, y, z);
        if (rnd(100) < 50)
            drawvisfx(268, x, y, z);
    }
    if ((ms.spec2[m] & 2) && rnd(100) < 50)
        drawvisfx(400, x, y, z);
    if (settings.tracers)
        drawvisfx(313, x, y, z);
}

void drawflying(int m, int dt, int draw, int puff)
{
    const float ox = bfplace.ox, oz = bfplace.oz;
    const int tick = ms.tick[m];
    // With lastdrawn 7 and tick 10, steps 8, 9 and 10 are gone through. The upper bound tick - 1
    // leaves one step when the tick has not moved, so a sprite that stands still is drawn again in
    // each frame.
    const int k0 = std::clamp(ms.lastdrawn[m], -1, tick - 1);
    const float fx = ms.fromx[m], fy = ms.fromy[m];
    const float dx = ms.ofsx[m] / 32.0f + ms.tox[m] - ms.fromx[m];
    const float dz = ms.ofsy[m] / 32.0f + ms.toy[m] - ms.fromy[m];
    const float h0 = groundat(fx + ox, fy + oz) + 0.16f + ms.fromlevel[m];
    const float dh = groundat(ms.tox[m] + ox, ms.toy[m] + oz) + 0.16f - h0 + ms.tolevel[m];
    const int L = isqrt((int)(dx * dx + dz * dz));
    const int spr = ms.spr[m];
    for (int k = k0 + 1; k <= tick; k++) {
        // L is in whole squares, k in 1/32 squares: with dx 3 and dz 4, L is 5 and step 80 gives f
        // 0.5. An L of 0 would divide by zero, so that flight is put at its target.
        const float f = L == 0 ? 1.0f : (float)k / (32.0f * L);
        const float x = fx + f * dx + ox;
        const float z = fy + f * dz + oz;
        float y = h0 + f * dh;
        switch (ms.path[m]) {
        case 1: y += std::sin(f * 3.14159265f) * L * 0.075f; break;
        case 2: y += (1 - f) * L * 3; break;
        case 3: y += (1 - f) * 2 * L; break;
        default: break;
        }
        if (spr >= 0 && spr < 10000) {
            if (k == tick && draw) {
                ms.animtime[m] = (int16_t)(ms.animtime[m] + dt);
                if (ms.animtime[m] / 32 >= ms.nframes[m])
                    ms.animtime[m] = 0;
                const int frame = spr + ms.animtime[m] / 32;
                int pw = 64, ph = 64;
                fxcalls.sprsize(3, frame, &pw, &ph);
                float w = pw / 64.0f, h = ph / 64.0f;
                if (settings.tracers) {
                    w *= 0.75f;
                    h *= 0.75f;
                }
                add3dsprite(3, frame, 4, x, y - h / 2, z, ms.mirror[m] ? -w : w, h);
            }
            if (puff)
                puffs(m, x, y, z);
        } else if (spr >= 10000 && puff) {
            ms.fxtimer[m] -= dt * 0.005f;
            if (ms.fxtimer[m] > 0)
                continue;
            drawvisfx(spr - 10000, x, y, z);
            // The overshoot is carried over, but not below 0, so a long frame builds up no debt of
            // puffs: -0.1 with interval 0.3 leaves 0.2.
            ms.fxtimer[m] = std::max(0.0f, ms.fxtimer[m] + vfxinterval(spr - 10000));
        }
    }
}

void drawlinger(int m, int draw)
{
    const float x = ms.tox[m] + ms.ofsx[m] / 32.0f + bfplace.ox;
    const float z = ms.toy[m] + ms.ofsy[m] / 32.0f + bfplace.oz;
    const float h = groundat(x, z);
    const int e = ms.explspr[m];
    const int age = ms.tick[m] - (ms_arrived + 1);
    if (e >= 0 && e < 10000) {
        // Looks from 1000 to 9999 keep only their last three digits as the sprite: 2345 at age 40
        // shows sprite 347.
        const int frame = (e >= 1000 ? e % 1000 : e) + age / 20;
        if (!draw)
            return;
        int pw = 64, ph = 64;
        fxcalls.sprsize(3, frame, &pw, &ph);
        if (e < 1000) {
            add3dsprite(3, frame, 4, x, h, z + 0.02f, pw / 64.0f, ph / 64.0f);
        } else {
            // At least 1, as it is divided by. With linger 5 and age 50, pct is 50 and alpha about
            // 0.55.
            const int linger = std::max<int>(ms.linger[m], 1);
            const int pct = age * 100 / (20 * linger);
            set3dspritecolor(1, 1, 1, 1 - pct / 110.0f);
            add3dsprite(3, frame, 14, x, h, z + 0.02f, pw / 64.0f, ph / 64.0f);
            // The colour stays with every later entry unless put back.
            set3dspritecolor(1, 1, 1, 1);
        }
    } else if (e >= 10000 && ms.fxtimer[m] <= 0) {
        // The timer is not run down while lingering, so from a timer of 0 an effect with a
        // positive interval goes off once.
        drawvisfx(e - 10000, x, h + 0.16f, z);
        ms.fxtimer[m] += vfxinterval(e - 10000);
    }
}

}  // namespace

void drawms(int m, int dt, int draw, int puff)
{
    if (m < 0 || m >= MAXMS)
        return;
    mshold hold;
    const int tick = ms.tick[m];
    if (tick < 0)
        return;
    if (tick < ms_arrived)
        drawflying(m, dt, draw, puff);
    else if (tick > ms_arrived)
        drawlinger(m, draw);
    ms.lastdrawn[m] = tick;
}

void drawallms(int dt, int draw, int puff)
{
    // Held across both loops; drawms locks again, which the recursive mutex allows.
    mshold hold;
    for (int m = 0; m <= hms; m++)
        drawms(m, dt, draw, puff);
    for (int m = lms; m < MAXMS; m++)
        drawms(m, dt, draw, puff);
}
