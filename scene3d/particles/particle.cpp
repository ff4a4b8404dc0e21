/*
 * Keeps the 3D particles: it hands out slots, fills them, moves and fades them, and runs the
 * emitters that spawn more. Spawners get a slot from findfree, and move1 ages a particle until its
 * alpha runs out and the slot is free again. Slots above the pool's highest count as free whatever
 * they hold, so loops stop there. The public functions take partlock, which is recursive because
 * some of them call one another. particleframe drives a whole frame, including the 2D family.
 */
#include "scene3d/particles/particle.h"

#include <algorithm>
#include <cmath>

#include "runtime/rng.h"

particle part[MAXPART];
partpoolrec partpool = {MAXPART, -1, 0, 0, 0};
particle partb[1];
partpoolrec partbpool = {1, -1, 0, 0, 0};
emitterrec emitter[MAXEMITTER];
int hemitter = -1;
std::recursive_mutex partlock;

namespace {

// The free-slot search shared by every pool. When the pool is full every
// second request is refused and the other overwrites a random slot, live or
// not, so heavy effects keep showing new particles.
template <typename P>
int findfree(P *pool, partpoolrec &pp, bool counted)
{
    if (pp.cursor >= pp.limit) {
        pp.overflow++;
        if (pp.overflow & 1)
            return -1;
        // With a limit of 0 this answers 0, which is outside the pool; the bookkeeping below is
        // skipped and the spawners reject the slot by their own range check.
        const int i = pp.limit > 0 ? rnd(pp.limit) : 0;
        if (i >= 0 && i < pp.limit) {
            // An overwritten slot above the highest one must still be moved
            // and drawn, or it would sit there unseen until the next reset.
            if ((i > pp.highest || pool[i].type < 0) && counted)
                pp.count = std::min(pp.count + 1, pp.limit);
            pp.highest = std::max(pp.highest, i);
        }
        return i;
    }
    int i = pp.cursor;
    // The test against highest matters because fresh or reset slots may still hold a type of 0 or
    // more and look live.
    while (i < pp.limit && i <= pp.highest && pool[i].type >= 0)
        i++;
    // Everything below the cursor is taken until a death pulls it back. With slots 0 to 4 live,
    // the death of slot 2 sets it to 2; the next spawn takes 2 and the one after skips 3 and 4 to
    // take 5.
    pp.cursor = i + 1;
    // With a limit of 4 an empty pool hands out 0, 1 and 2; the request that reaches 3 gets -1,
    // and later ones enter the full-pool branch above.
    if (pp.cursor >= pp.limit)
        return -1;
    pp.highest = std::max(pp.highest, i);
    if (counted)
        pp.count = std::min(pp.count + 1, pp.limit);
    return i;
}

// Steps down past all trailing free slots, so an emptied pool ends at -1. Holes lower down remain,
// and loops must still test the type.
template <typename P>
void lowerhighest(P *pool, partpoolrec &pp)
{
    while (pp.highest >= 0 && pool[pp.highest].type < 0)
        pp.highest--;
}

// Each velocity axis gets a random share of spread centred on zero: a spread of 4 gives about -2
// to 2. Alpha starts at 1, and callers wanting another value set it afterwards while still holding
// the lock.
int spawn(particle *pool, partpoolrec &pp, bool counted, float x, float y, float z, float spread,
          float gravity, float size, float fade, int type, float r, float g, float b)
{
    const int i = findfree(pool, pp, counted);
    if (i < 0 || i >= pp.limit)
        return -1;
    particle &p = pool[i];
    p.type = (int16_t)type;
    p.size = size;
    p.x = x;
    p.y = y;
    p.z = z;
    p.vx = (frand() - 0.5f) * spread;
    p.vy = (frand() - 0.5f) * spread;
    p.vz = (frand() - 0.5f) * spread;
    p.gravity = gravity;
    p.fade = fade;
    p.r = r;
    p.g = g;
    p.b = b;
    p.a = 1.0f;
    return i;
}

// Moves v toward the target by at most step without crossing it.
float toward(float v, float target, float step)
{
    if (v > target)
        return std::max(target, v - step);
    if (v < target)
        return std::min(target, v + step);
    return v;
}

// One step of a live particle. Fading and growth use gdt, motion uses dt. The fade comes first
// because a particle that dies must not be touched any more.
void move1(particle *pool, partpoolrec &pp, bool counted, int i, float dt, float gdt)
{
    particle &p = pool[i];
    const float k = gdt * p.fade;
    // Alpha rises while any fade-in bit is left, and each step clears at most one. With the 15 and
    // 30 bits both set, the first goes at 0.15 and the rise continues to 0.3; fading out starts on
    // the following step.
    if (p.type & pt_fadeins) {
        p.a += k;
        if ((p.type & pt_fadein30) && p.a >= 0.3f)
            p.type &= ~pt_fadein30;
        else if ((p.type & pt_fadein22) && p.a >= 0.22f)
            p.type &= ~pt_fadein22;
        else if ((p.type & pt_fadein15) && p.a >= 0.15f)
            p.type &= ~pt_fadein15;
        else if ((p.type & pt_fadein50) && p.a >= 0.5f)
            p.type &= ~pt_fadein50;
    } else {
        p.a -= k;
        if (p.a < 0.01f) {
            // The slot must be marked free before lowerhighest runs, and the count is clamped last
            // because it depends on the new highest.
            p.type = -1;
            pp.cursor = std::min(pp.cursor, i);
            lowerhighest(pool, pp);
            if (counted)
                pp.count = std::max(0, std::min(pp.count - 1, pp.highest + 1));
            return;
        }
    }
    p.y += p.vy * dt;
    p.vy -= p.gravity * dt;
    p.x += p.vx * dt;
    p.z += p.vz * dt;
    // Horizontal speed loses dt per step until it is zero. Rising slows to zero too, but a fall is
    // only braked to a speed of 1: at dt 0.5 a vy of -3 becomes -2.5.
    if (p.type & pt_drag) {
        p.vx = toward(p.vx, 0, dt);
        p.vz = toward(p.vz, 0, dt);
        if (p.vy > 0)
            p.vy = toward(p.vy, 0, dt);
        else if (p.vy < -1)
            p.vy = toward(p.vy, -1, dt);
    }
    // Particles grow as they fade: fade 0.02 over a gdt of 10 gives k = 0.2, so size 5 becomes 6.
    p.size *= 1 + k;
}

}  // namespace

// The slot keeps its old contents, type included, so the caller must fill it while holding
// partlock. The answer still needs checking against the limit, as particlering does.
int findfreeparticle()
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    return findfree(part, partpool, true);
}

int newparticle(float x, float y, float z, float spread, float gravity, float size, float fade,
                int type, float r, float g, float b)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    return spawn(part, partpool, true, x, y, z, spread, gravity, size, fade, type, r, g, b);
}

int newparticlea(float x, float y, float z, float spread, float gravity, float size, float fade,
                 int type, float r, float g, float b, float a)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    const int i = spawn(part, partpool, true, x, y, z, spread, gravity, size, fade, type, r, g, b);
    if (i >= 0)
        part[i].a = a;
    return i;
}

// With no speed, gravity or fade it stays unchanged until a reset or an overwrite, provided alpha
// is at least 0.01.
int newstaticparticle(float x, float y, float z, float size, int type, float r, float g, float b,
                      float a)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    const int i = spawn(part, partpool, true, x, y, z, 0, 0, size, 0, type, r, g, b);
    if (i >= 0)
        part[i].a = a;
    return i;
}

int newparticleb(float x, float y, float z, float spread, float gravity, float size, float fade,
                 int type, float r, float g, float b)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    return spawn(partb, partbpool, false, x, y, z, spread, gravity, size, fade, type, r, g, b);
}

void particleburst(float x, float y, float z, float r, float g, float b, float a, float size,
                   int count, float spread, float gravity, float fade, int type)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    for (int n = 0; n < count; n++) {
        const int i = spawn(part, partpool, true, x, y, z, spread, gravity, size, fade, type, r, g, b);
        if (i >= 0)
            part[i].a = a;
    }
}

void particlering(float x, float y, float z, float depth, float r, float g, float b, int count,
                  float size)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    for (int n = 0; n < count; n++) {
        const float angle = frand() * 2 * 3.1415f;
        const float f = frand();
        // Drops four in five of the points in the inner fifth of the radius, which thins the
        // centre. About 84 of 100 requested particles remain.
        if (f < 0.2f && frand() < 0.8f)
            continue;
        const int i = findfree(part, partpool, true);
        if (i < 0 || i >= partpool.limit)
            continue;
        particle &p = part[i];
        p.type = 0;
        p.size = size;
        p.x = x + depth * f * std::cos(angle);
        p.y = y + depth * f * std::sin(angle);
        p.z = z + (frand() - 0.5f) * depth * 0.5f;
        p.vx = p.vy = p.vz = 0;
        p.gravity = 0;
        p.fade = 0;
        p.r = r;
        p.g = g;
        p.b = b;
        // Just above the 0.01 at which move1 frees a particle; with a fade of 0 it stays there.
        p.a = 0.011f;
    }
}

void particlecloud(float x, float y, float z, float r, float g, float b, int count, float size)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    for (int n = 0; n < count; n++) {
        const float px = x + 2 * frand() - 1;
        const float py = y + 2 * frand() - 1;
        const float pz = z + 2 * frand() - 1;
        const int i = spawn(part, partpool, true, px, py, pz, 0.1f, 0, size, 0.02f, 0, r, g, b);
        if (i < 0)
            continue;
        // A large first step spreads the cloud and makes each particle 1.2 times larger. Alpha is
        // set only afterwards, since this step takes 0.2 from it and would kill a particle
        // starting at 0.03.
        move1(part, partpool, true, i, 10, 10);
        if (part[i].type < 0)
            continue;
        part[i].a = 0.03f;
        part[i].vz = 0;
    }
}

void moveparticle(int i, float dt, float gdt)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    if (i < 0 || i >= MAXPART || part[i].type < 0)
        return;
    move1(part, partpool, true, i, dt, gdt);
}

void moveparticleb(int i, float dt, float gdt)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    if (i != 0 || partb[0].type < 0)
        return;
    move1(partb, partbpool, false, i, dt, gdt);
}

void moveparticles(float dt, float gdt)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    // highest is read again on each turn because move1 may lower it when a particle dies.
    for (int i = 0; i <= partpool.highest; i++)
        if (part[i].type >= 0)
            move1(part, partpool, true, i, dt, gdt);
    for (int i = 0; i <= partbpool.highest; i++)
        if (partb[i].type >= 0)
            move1(partb, partbpool, false, i, dt, gdt);
}

void moveparticles1(float dt) { moveparticles(dt, dt); }

// Only the bookkeeping is cleared; the old slot contents become unreachable because highest is -1.
// Emitters keep running.
void resetparticles()
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    partpool.highest = -1;
    partpool.cursor = 0;
    partpool.count = 0;
    partbpool.cursor = 0;
    partbpool.highest = -1;
}

// Lowering the limit kills nothing: particles above it are moved and drawn until they fade, as the
// loops run to highest.
void setparticlelimit(int n)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    partpool.limit = std::clamp(n, 0, MAXPART);
}

int liveparticles()
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    int n = 0;
    for (int i = 0; i <= partpool.highest; i++)
        if (part[i].type >= 0)
            n++;
    return n;
}

// The key must not be 0, which marks a free entry. Several emitters may share a key, and
// removeemitters then drops them together.
int addemitter(int key, float period, float timer, float x, float y, float z, float r, float g,
               float b, int count, float spread, float gravity, float fade)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    int i = 0;
    while (i <= hemitter && emitter[i].key != 0)
        i++;
    if (i >= MAXEMITTER)
        return -1;
    emitterrec &e = emitter[i];
    e = emitterrec{key, count, 0, period, timer, x, y, z, spread, gravity, fade, r, g, b, 1.0f};
    hemitter = std::max(hemitter, i);
    return i;
}

void removeemitters(int key)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    for (int i = 0; i <= hemitter; i++)
        if (emitter[i].key == key)
            emitter[i].key = 0;
    while (hemitter >= 0 && emitter[hemitter].key == 0)
        hemitter--;
}

void tickemitter(int slot, float dt)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    if (slot < 0 || slot > hemitter || emitter[slot].key == 0)
        return;
    emitterrec &e = emitter[slot];
    e.timer -= dt;
    if (e.timer > 0)
        return;
    // Adding the period keeps the rhythm: timer -0.5 with period 2 gives 1.5. After a long frame,
    // -4.5 gives 0, so missed bursts are dropped and at most one is fired per call.
    e.timer = std::max(0.0f, e.timer + e.period);
    for (int n = 0; n < e.count; n++) {
        const int i = spawn(part, partpool, true, e.x, e.y, e.z, e.spread, e.gravity, 0.5f, e.fade,
                            e.type, e.r, e.g, e.b);
        if (i >= 0)
            part[i].a = e.alpha;
    }
}

void tickemitters(float dt)
{
    std::lock_guard<std::recursive_mutex> hold(partlock);
    for (int i = 0; i <= hemitter; i++)
        tickemitter(i, dt);
}

void particleframe(float framems, int speedpct)
{
    // At 100 percent 16 ms becomes 0.016, so the unit is seconds. At 200 percent the caps give
    // 0.0224 for motion and 0.0256 for fading.
    const float dt = std::min(speedpct, 140) * 0.00001f * framems;
    const float gdt = std::min(speedpct, 160) * 0.00001f * framems;
    // Emitters run before the move, so their new particles already take a step in this frame.
    tickemitters(dt);
    moveparticles(dt, gdt);
    moveparticles2d(dt);
}
