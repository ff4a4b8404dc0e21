/*
 * Keeps the 2D particles in one pool, with the same slot scheme as the 3D family but no live
 * count. All the spawners here end in newparticle2d, which converts positions, speeds and gravity
 * by the current scale, so stored values are already in window pixels. moveparticles2d then ages
 * them until they fade out, while shifting and zooming rewrite the stored particles when the view
 * changes.
 */
#include <algorithm>
#include <cmath>

#include "runtime/rng.h"
#include "scene3d/particles/particle.h"

particle2d part2d[MAXPART2D];
partpoolrec part2dpool = {MAXPART2D, -1, 0, 0, 0};
float part2dsx = 1.0f, part2dsy = 1.0f;

// 2D particles are spawned, moved and drawn on the main thread only, so this
// pool needs no lock.

int findfreeparticle2d()
{
    partpoolrec &pp = part2dpool;
    // When full, odd requests are refused and even ones overwrite a random slot. highest is raised
    // so that the new particle is reached by the loops.
    if (pp.cursor >= pp.limit) {
        pp.overflow++;
        if (pp.overflow & 1)
            return -1;
        const int i = pp.limit > 0 ? rnd(pp.limit) : 0;
        if (i >= 0 && i < pp.limit)
            pp.highest = std::max(pp.highest, i);
        return i;
    }
    int i = pp.cursor;
    // Slots above highest are free even if they look live, since a reset does not clear their
    // types.
    while (i < pp.limit && i <= pp.highest && part2d[i].type >= 0)
        i++;
    pp.cursor = i + 1;
    if (pp.cursor >= pp.limit)
        return -1;
    pp.highest = std::max(pp.highest, i);
    return i;
}

int newparticle2d(float x, float y, float vx, float vy, float gravity, float size, float fade,
                  int type, float r, float g, float b, float a)
{
    const int i = findfreeparticle2d();
    if (i < 0 || i >= part2dpool.limit)
        return -1;
    // Size is not scaled: at a scale of 2, x 100 becomes 200 and vx 3 becomes 6, but size 8 stays
    // 8. The values must follow the field order of particle2d.
    part2d[i] = particle2d{(int16_t)type, x * part2dsx, y * part2dsy, vx * part2dsx,
                           vy * part2dsy, gravity * part2dsy, size, fade, r, g, b, a};
    return i;
}

int newparticle2drnd(float x, float y, float v, float gravity, float size, float fade, int type,
                     float r, float g, float b, float a)
{
    // Each axis lies within half of v either way, before the scale is applied.
    const float vx = (frand() - 0.5f) * v;
    const float vy = (frand() - 0.5f) * v;
    return newparticle2d(x, y, vx, vy, gravity, size, fade, type, r, g, b, a);
}

int newparticle2drnd1(float x, float y, float v, float gravity, float size, float fade, int type,
                      float r, float g, float b)
{
    return newparticle2drnd(x, y, v, gravity, size, fade, type, r, g, b, 1.0f);
}

int newstaticparticle2d(float x, float y, float size, int type, float r, float g, float b, float a)
{
    return newparticle2d(x, y, 0, 0, 0, size, 0, type, r, g, b, a);
}

void particleburst2d(float x, float y, float r, float g, float b, float a, float size, int count,
                     float v, float gravity, float fade, int type)
{
    for (int n = 0; n < count; n++)
        newparticle2drnd(x, y, v, gravity, size, fade, type, r, g, b, a);
}

void particlecloud2d(float x, float y, float r, float g, float b, int count, float size)
{
    for (int n = 0; n < count; n++) {
        const float px = x + 2 * frand() - 1;
        const float py = y + 2 * frand() - 1;
        const int i = newparticle2drnd(px, py, 0.1f, 0, size, 0.02f, 0, r, g, b, 1.0f);
        if (i < 0)
            continue;
        // A step of 10 spreads the particle and makes it 1.2 times larger. The faint alpha follows
        // because the step itself takes 0.2 from it.
        moveparticle2d(i, 10);
        if (part2d[i].type >= 0)
            part2d[i].a = 0.03f;
    }
}

void particlering2d(float x, float y, float depth, float r, float g, float b, int count,
                    float size)
{
    for (int n = 0; n < count; n++) {
        const float angle = frand() * 2 * 3.1415f;
        const float f = frand();
        if (f < 0.2f && frand() < 0.8f)
            continue;
        // Alpha 0.011 lies just above the 0.01 at which a particle dies, and with no fade it stays
        // there.
        newstaticparticle2d(x + depth * f * std::cos(angle), y + depth * f * std::sin(angle), size,
                            0, r, g, b, 0.011f);
    }
}

// Affects later spawns and shifts only; particles already stored keep their pixel positions.
void setparticle2dscale(float sx, float sy)
{
    part2dsx = sx;
    part2dsy = sy;
}

void setparticle2dlimit(int n) { part2dpool.limit = std::clamp(n, 0, MAXPART2D); }

// One dt serves both motion and fading here, and the vertical move comes before the fade test.
void moveparticle2d(int i, float dt)
{
    if (i < 0 || i >= MAXPART2D || part2d[i].type < 0)
        return;
    particle2d &p = part2d[i];
    partpoolrec &pp = part2dpool;
    p.y += p.vy * dt;
    const float k = dt * p.fade;
    // The lowest threshold wins: with the 15 and 30 bits both set, the rise already ends at 0.15.
    // The 50 bit needs no test of its own because 0.5 ends any fade-in.
    if (p.type & pt_fadeins) {
        p.a += k;
        // Unlike the 3D family, reaching a threshold ends every fade-in at once.
        if (p.a >= 0.5f || ((p.type & pt_fadein30) && p.a >= 0.3f) ||
            ((p.type & pt_fadein22) && p.a >= 0.22f) || ((p.type & pt_fadein15) && p.a >= 0.15f))
            p.type &= ~pt_fadeins;
    } else {
        p.a -= k;
        if (p.a < 0.01f) {
            p.type = -1;
            // Pulling the cursor back lets the next spawn reuse this slot; without it the hole
            // would stay unused.
            pp.cursor = std::min(pp.cursor, i);
            while (pp.highest >= 0 && part2d[pp.highest].type < 0)
                pp.highest--;
            return;
        }
    }
    p.vy -= p.gravity * dt;
    p.x += p.vx * dt;
    if (p.type & pt_drag) {
        if (p.vx > 0)
            p.vx = std::max(0.0f, p.vx - dt);
        else if (p.vx < 0)
            p.vx = std::min(0.0f, p.vx + dt);
        // Rising decays to zero, while a fall faster than 1 is braked to exactly -1 and slower
        // falls are left alone.
        if (p.vy > 0)
            p.vy = std::max(0.0f, p.vy - dt);
        else if (p.vy < -1)
            p.vy = std::min(-1.0f, p.vy + dt);
    }
    p.size *= 1 + dt * p.fade;
}

void moveparticles2d(float dt)
{
    for (int i = 0; i <= part2dpool.highest; i++)
        if (part2d[i].type >= 0)
            moveparticle2d(i, dt);
}

// The offset is in the same unscaled units as spawn positions. Free slots are shifted too, which
// is harmless because a spawn overwrites every field.
void shiftparticles2d(float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (int i = 0; i <= part2dpool.highest; i++) {
        part2d[i].x += dx * part2dsx;
        part2d[i].y += dy * part2dsy;
    }
}

// Scales by 1 + f around a centre given in window pixels: with f 0.5 and cx 100, x 140 becomes
// 160. Speed, gravity and size scale along, so the motion keeps its proportions.
void zoomparticles2d(float f, float cx, float cy)
{
    if (f == 0)
        return;
    for (int i = 0; i <= part2dpool.highest; i++) {
        particle2d &p = part2d[i];
        p.x = (p.x - cx) * (1 + f) + cx;
        p.y = (p.y - cy) * (1 + f) + cy;
        p.vx *= 1 + f;
        p.vy *= 1 + f;
        p.gravity *= 1 + f;
        p.size *= 1 + f;
    }
}

// Clearing overflow makes the next full pool start with a refusal again. The limit and the scale
// are kept.
void resetparticles2d()
{
    part2dpool.highest = -1;
    part2dpool.cursor = 0;
    part2dpool.overflow = 0;
}
