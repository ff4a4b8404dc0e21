/*
 * Turns a numbered effect into particles. drawvisfx walks a row and the rows chained to it, and
 * spawnkind carries out one count step, placing a single particle or handing over to the bolt
 * functions. vfx_linebetween picks the fineness and fading of a bolt and boltsegment splits it
 * into particles. The bolt's particle type and the orb's strike point are file state, so the
 * drawing functions take partlock, which must be recursive because they call one another while
 * holding it.
 */
#include <algorithm>
#include <cmath>
#include <mutex>

#include "scene3d/view/bvstate.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/effects/vfx.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"

namespace {

// Set by vfx_linebetween for the length of its call and put back to 0. The kinds that call
// boltsegment directly therefore get type 0, whatever the flags of their row say.
int bolttype = 0;               // particle type of the running line effect
float orbx = -9999, orbz = -9999;  // where the orb lightning strikes

float R() { return frand() - 0.5f; }

float colour(float c) { return c < 0 ? frand() * -c : c; }

void setalpha(int i, float a)
{
    if (i >= 0)
        part[i].a = a;
}

// One count step of a row: the spawn of its kind at the point.
void spawnkind(const vfxrow &row, int kind, int type, float x, float y, float z)
{
    // The colour is drawn once per count step, so a bolt has one colour along its whole length.
    const float r = colour(row.r);
    const float g = colour(row.g);
    const float b = colour(row.b);
    const float S = row.spread;
    const float h = kind == 10 ? 0.05f : kind == 13 ? 0.025f : 0.9f;
    const float sz = row.size, gr = row.gravity, fd = row.fade;
    int i = -1;
    switch (kind) {
    case 1:
        i = newparticle(x, y, z, S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        break;
    case 2: {
        const float px = x + h * R(), py = y + 0.5f * R(), pz = z + h * R();
        i = newparticle(px, py, pz, S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        break;
    }
    case 3: {
        const float px = x + h * R(), pz = z + h * R();
        i = newparticle(px, y - 0.15f, pz, S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        if (i >= 0)
            part[i].vy = 0.1f;
        break;
    }
    case 4: {
        const float px = x + h * R(), pz = z + h * R();
        i = newparticle(px, y + 0.3f, pz, S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        break;
    }
    case 5:
        newparticle(x, y + 0.3f, z, S, gr, sz, fd, type, r, g, b);
        break;
    case 6: {
        const float px = x + h * R(), py = y + 0.2f + 0.5f * frand(), pz = z + h * R();
        i = newparticle(px, py, pz, S, gr, sz, fd, type, r, g, b);
        if (i >= 0)
            part[i].vy = -0.5f;
        break;
    }
    case 7:
        newparticle(x, y + 1.5f * h * R(), z, S, gr, sz, fd, type, r, g, b);
        break;
    case 8: {
        // The particle starts L above the point and 0.25 * L to the side. Moving at -0.25 * S and
        // -S it covers both in the same time, so gravity aside it comes down on its scattered
        // place.
        const float L = S * frand();
        const float px = x + h * R() + 0.25f * L, pz = z + h * R();
        i = newparticle(px, y + L, pz, 0, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        if (i >= 0) {
            part[i].vx = -0.25f * S;
            part[i].vy = -S;
        }
        break;
    }
    case 9:
    case 10: {
        const float px = x + h * R(), pz = z + h * R();
        i = newparticle(px, y - (kind == 9 ? 0.175f : 0.35f), pz, S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        if (i >= 0) {
            part[i].vx *= 0.1f;
            part[i].vy = S;
        }
        break;
    }
    case 11:
    case 15:
        vfx_linebetween(x, y, z, x, y + 20, z, sz, fd, type, r, g, b, row.alpha,
                        kind == 11 ? 3.0f : 0.3f);
        break;
    case 12: {
        const float a = frand() * 2 * 3.14159265f;
        const float c1 = std::cos(a), c2 = std::sin(a);
        i = newparticle(x + 0.2f * c1, y - 0.175f, z + 0.2f * c2, S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        break;
    }
    case 13: {
        const float px = x + h * S * R(), py = y + h * S * R(), pz = z + h * S * R();
        i = newparticle(px, py, pz, S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        break;
    }
    case 14: {
        // X runs from -1.25 to 1.25, which makes a column from y to y + 2.5. Alpha falls from 1 in
        // the middle to about 0.63 at the ends; the row's own alpha is not used.
        const float X = 2.5f * R();
        i = newparticle(x, y + 1.25f + X, z, S, gr, sz, fd, type, r, g, b);
        setalpha(i, 1 - 0.3f * std::fabs(X));
        break;
    }
    case 16:
        boltsegment(x, y, z, x, y + 20, z, sz, fd, r, g, b, row.alpha, 0.1f, 8, y + 8);
        break;
    case 17: {
        // The strike point is kept while the source stays within 2 units of it on both axes, so
        // the bolt holds to one spot: a source 1.5 away keeps it, one 2.5 away moves it to below
        // the source.
        if (std::fabs(orbx - x) > 2 || std::fabs(orbz - z) > 2) {
            orbx = x;
            orbz = z;
        }
        const float H = fxcalls.height(orbx, orbz);
        boltsegment(x, y, z, orbx, H + 4, orbz, sz, fd, r, g, b, row.alpha, 3, 7, H + 3);
        break;
    }
    case 18: {
        const float bx = x + 8 * R(), bz = z + 8 * R();
        vfx_linebetween(x, y, z, bx, y + 10, bz, sz, fd, type, r, g, b, row.alpha, 0.1f);
        break;
    }
    case 19: {
        const float L = (0.5f + 1.5f * frand()) * S;
        // L lies between 0.5 * S and 2 * S. Without gravity, a particle with L equal to S starts
        // 0.5 * S to the side and drifts back just as far while it falls; the others pass a little
        // beside the point.
        const float px = x + h * R() + 0.25f * (L + S), pz = z + h * R();
        i = newparticle(px, y + L, pz, 0, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        if (i >= 0) {
            part[i].vx = -0.5f * S;
            part[i].vy = -S;
        }
        break;
    }
    case 20:
        i = newparticle(x, y - 0.175f, z, S, gr, sz, fd, type, r, g, b);
        if (i >= 0)
            part[i].vy = std::fabs(part[i].vy);
        setalpha(i, row.alpha);
        break;
    case 21:
        boltsegment(x, y, z, x, y + 25, z, sz, fd, r, g, b, row.alpha, 0.1f, 9, y + 20);
        break;
    case 22: {
        const float px = x + h * R(), py = y + 0.5f * R(), pz = z + h * R();
        i = newparticle(px, py, pz, 0.1f * S, gr, sz, fd, type, r, g, b);
        setalpha(i, row.alpha);
        if (i >= 0) {
            // With S 1 and fd 1 the start moves back by 0.5; the shift is capped at 1, and the
            // floor of 0.5 keeps a fade of 0 from dividing by zero.
            part[i].vx += S;
            // Wind carries the puff against its drift so it crosses the point.
            part[i].x -= std::min(1.0f, 0.5f * S / std::max(fd, 0.5f));
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

void drawvisfx(int vf, float x, float y, float z)
{
    if (vf < 0 || vf >= MAXVFX) {
        dbg("drawvisfx: bad vf %d skipped\n", vf);
        return;
    }
    // Only the first row's size is tested; rows reached through the chain are not.
    if (!battleshown || vfx[vf].size <= 0)
        return;
    std::lock_guard<std::recursive_mutex> hold(partlock);
    for (;;) {
        const vfxrow &row = vfx[vf];
        const int kind = (int)(row.flags & 0xff);
        const int type = vftype(row.flags);
        // A fractional count rounds up: 2.5 spawns three times.
        for (int n = 0; (float)n < row.count; n++)
            spawnkind(row, kind, type, x, y, z);
        if (!(row.flags & vff_chain) || vf + 1 >= MAXVFX)
            break;
        // A next row with a longer interval is meant to puff less often, so the chain goes on to
        // it only about half the time; otherwise no random number is drawn. The bound check above
        // must come first, as this reads row vf + 1.
        if (row.interval < vfx[vf + 1].interval && rnd(100) >= 50)
            break;
        vf++;
    }
}

void vfx_linebetween(float ax, float ay, float az, float bx, float by, float bz, float size,
                     float fade, int type, float r, float g, float b, float alpha, float jitter)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    bolttype = type;
    const float u = std::fabs(ay - by) + std::fabs(ax - bx) + std::fabs(az - bz);
    int depth;
    // Depth n gives 2 to the power n particles, so each level doubles the cost. For u 20, a size
    // of 0.05 gives depth 9 and 512 particles, while a thinner bolt gets depth 11 and 2048 to stay
    // dense.
    if (size >= 0.05f)
        depth = u < 2 ? 5 : u < 4 ? 6 : u < 6 ? 7 : u < 13 ? 8 : 9;
    else
        depth = u < 3 ? 8 : u < 6 ? 9 : u < 12 ? 10 : u < 24 ? 11 : u < 48 ? 12 : 13;
    float fadeheight;
    // A given jitter makes the bolt fade over the last two units of height below by. With -1 the
    // jitter becomes a tenth of u, at most 1, and the fade height is put out of reach, so alpha
    // stays full.
    if (jitter != -1) {
        fadeheight = by - 2;
    } else {
        jitter = std::min(0.1f * u, 1.0f);
        fadeheight = 9999999;
    }
    boltsegment(ax, ay, az, bx, by, bz, size, fade, r, g, b, alpha, jitter, depth, fadeheight);
    bolttype = 0;
}

// Splits the line at a shifted midpoint, recurses into the first half and loops on with the
// second. The jitter halves at each level, so large bends come first and small ones after: jitter
// 3 shifts the first midpoint by up to 0.75 on each axis. At depth 0 a particle is placed at the
// near end of the piece, so the end point b itself gets none.
void boltsegment(float ax, float ay, float az, float bx, float by, float bz, float size,
                 float fade, float r, float g, float b, float alpha, float jitter, int depth,
                 float fadeheight)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    while (depth > 0) {
        const float mx = ax + (R() * jitter + (bx - ax)) / 2;
        const float my = ay + (R() * jitter + (by - ay)) / 2;
        const float mz = az + (R() * jitter + (bz - az)) / 2;
        jitter /= 2;
        depth--;
        boltsegment(ax, ay, az, mx, my, mz, size, fade, r, g, b, alpha, jitter, depth, fadeheight);
        ax = mx;
        ay = my;
        az = mz;
    }
    const int i = newparticle(ax, ay, az, 0.01f, 0, size, fade, bolttype, r, g, b);
    // Alpha is full up to fadeheight, half one unit above it and 0 at two units.
    if (i >= 0)
        part[i].a = ay > fadeheight ? (fadeheight + 2 - ay) * 0.5f * alpha : alpha;
}

// The far-off values make the next orb bolt choose a new strike point.
void resetorblightning()
{
    orbx = -9999;
    orbz = -9999;
}
