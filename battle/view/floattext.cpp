#include "battle/view/floattext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "battle/batfont.h"
#include "battle/view/batscene.h"
#include "battle/view/sceneview.h"
#include "media/text/print.h"
#include "runtime/rng.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"
#include "scene3d/view/bvstate.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/units/unit.h"

namespace {

// The battle thread starts texts inside its tick while the view ages and
// draws them: this lock guards the whole table, and nothing else is taken
// while it is held.
std::mutex floatlock;
floattextrec ft[MAXFLOATTEXT];
int hft = -1;
// Texts are taken only while a battle is shown with them on; the view sets
// this (off with "--noarcade"), the battle thread reads it.
std::atomic<int> textsopen{0};

// Hosting asks for texts on every blow: without a view they cost one load.
bool closed() { return !textsopen.load(std::memory_order_acquire); }

}  // namespace

bool floattextsopen() { return !closed(); }

void setfloattextsopen(int open) { textsopen.store(open ? 1 : 0, std::memory_order_release); }

void clearfloattexts()
{
    std::lock_guard<std::mutex> hold(floatlock);
    for (floattextrec &t : ft) t.text[0] = 0;
    hft = -1;
}

int newfloattext(float x, float y, float z, float vx, float vy, float r, float g, float b, float life,
                 float decay, int flags, const char *text)
{
    if (closed() || !text) return -1;
    std::lock_guard<std::mutex> hold(floatlock);
    int i = 0;
    while (i < MAXFLOATTEXT && ft[i].text[0]) i++;
    if (i == MAXFLOATTEXT) return -1;
    floattextrec &t = ft[i];
    t = floattextrec{x, y, z, vx, vy, r, g, b, life, decay, -1, {}, static_cast<uint8_t>(flags)};
    std::snprintf(t.text, sizeof t.text, "%s", text);
    // An empty text would mark the slot free again.
    if (!t.text[0]) return -1;
    hft = std::max(hft, i);
    return i;
}

void floattext_damage(float x, float z, int amount, int64_t hitflags)
{
    if (amount == 0 || closed()) return;
    char s[16];
    std::snprintf(s, sizeof s, "%d", amount);
    const bool pale = (hitflags >> 34) & 1;
    newfloattext(x, getheight(x, z) + 0.1f, z + 0.05f, 0, 1.75f, 1, pale ? 0.7f : 0.4f, pale ? 1 : 0.5f, 1.5f, 4, 0,
                 s);
}

namespace {

// A text rising from lift above the unit, in front of it; nothing for a
// unit off the field.
void risingtext(int unr, float lift, float r, float g, float b, float life, float decay, const char *text)
{
    float x, y, z;
    if (unr < 0 || unr >= MAXUNITS || closed()) return;
    unitpos3d(unr, &x, &y, &z);
    if (x < 0 && z < 0) return;
    newfloattext(x, y + lift, z + 0.05f, 0, 1.75f, r, g, b, life, decay, 0, text);
}

}  // namespace

void floattext_unit(int unr, float r, float g, float b, float life, float decay, const char *text)
{
    risingtext(unr, 0.25f, r, g, b, life, decay, text);
}

void floattext_points(int unr, int amount)
{
    if (closed()) return;
    char s[16];
    std::snprintf(s, sizeof s, "%d", amount);
    risingtext(unr, 0.1f, 1, 0.4f, 0.5f, 1.5f, 4, s);
}

void floattext_follow(int unr, float vx, float vy, float r, float g, float b, float life, float decay, int flags,
                      const char *text)
{
    float x, y, z;
    if (unr < 0 || unr >= MAXUNITS || closed()) return;
    unitpos3d(unr, &x, &y, &z);
    if (x < 0 && z < 0) return;
    const int i = newfloattext(x, y + 0.75f, z, vx, vy, r, g, b, life, decay, flags | 2, text);
    if (i < 0) return;
    std::lock_guard<std::mutex> hold(floatlock);
    ft[i].unit = unr;
}

void tickfloattexts(float t)
{
    std::lock_guard<std::mutex> hold(floatlock);
    for (int i = 0; i <= hft; i++) {
        floattextrec &f = ft[i];
        if (!f.text[0]) continue;
        f.life -= t * f.decay;
        if (f.life > 0) {
            f.x += t * f.vx;
            f.y += t * f.vy;
        }
        // A caster's spell name goes with the casting.
        if ((f.flags & 2) && f.unit >= 0 && f.unit < MAXUNITS &&
            (unit[f.unit].hp <= 0 || unit[f.unit].actionstate <= 0))
            f.text[0] = 0;
        if (f.life <= 0) f.text[0] = 0;
    }
    while (hft >= 0 && !ft[hft].text[0]) hft--;
}

bool getfloattext(int i, floattextrec *out)
{
    if (i < 0 || i >= MAXFLOATTEXT) return false;
    std::lock_guard<std::mutex> hold(floatlock);
    if (!ft[i].text[0]) return false;
    *out = ft[i];
    return true;
}

int highestfloattext()
{
    std::lock_guard<std::mutex> hold(floatlock);
    return hft;
}

void drawfloattexts()
{
    // Before the start-up has named the battle font there is nothing to
    // write them with.
    if (settings.battextsize < 1 || !batfontpath[0]) return;
    static floattextrec copy[MAXFLOATTEXT];
    int n = 0;
    {
        std::lock_guard<std::mutex> hold(floatlock);
        for (int i = 0; i <= hft; i++)
            if (ft[i].text[0]) copy[n++] = ft[i];
    }
    const float scale = settings.battextsize * 0.000025f;
    for (int i = 0; i < n; i++) {
        const floattextrec &f = copy[i];
        const float s = (f.flags & 1) ? scale * 0.75f : scale;
        printtext3d(batfontpath, f.x, f.y, f.z, 64 * s, 0, f.r, f.g, f.b, std::min(f.life, 1.0f), f.text);
    }
}

// The frame loop draws the texts after the particles.
void drawbattletexts() { drawfloattexts(); }

// ---- light effects ----

namespace {

constexpr int LIGHTCELLS = 250;

struct lightrec {
    int x0 = 0, y0 = 0, w = 0, h = 0;  // the rectangle lit last
    float cell[LIGHTCELLS][LIGHTCELLS][3];
    float flicker[3] = {1, 1, 1};
    int lit = 0;
};

lightrec &lights()
{
    static lightrec *l = new lightrec;
    return *l;
}

// Adds a light of strength s and colour at (px, e, pz), e above the ground,
// to every cell within reach.
void lightup(lightrec &L, float px, float pz, float e, float s, const float *col, float k)
{
    const int R = std::min(static_cast<int>(e + 2), 10);
    const int cx = static_cast<int>(px), cz = static_cast<int>(pz);
    for (int x = cx - R; x <= cx + R; x++) {
        if (x < L.x0 || x >= L.x0 + L.w) continue;
        for (int z = cz - R; z <= cz + R; z++) {
            if (z < L.y0 || z >= L.y0 + L.h) continue;
            const float dx = x - px, dz = z - pz;
            const float d2 = dx * dx + dz * dz + e * e;
            if (!(s * 200 > d2)) continue;
            const float f = s * k / std::max(d2, 0.5f);
            float *c = L.cell[x - L.x0][z - L.y0];
            for (int i = 0; i < 3; i++) c[i] += f * col[i];
            L.lit = 1;
        }
    }
}

}  // namespace

int lightstep(int inuse)
{
    if (inuse >= 10000) return 6;
    if (inuse >= 100) return 3;
    return 1;
}

void lightat(int x, int y, float *rgb)
{
    const lightrec &L = lights();
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (x < L.x0 || y < L.y0 || x >= L.x0 + L.w || y >= L.y0 + L.h) return;
    for (int i = 0; i < 3; i++) rgb[i] = L.cell[x - L.x0][y - L.y0][i];
}

void spotlights(int x, int y, int w, int h)
{
    lightrec &L = lights();
    // The ground gets back its own colours before it is lit again.
    restoretints();
    if (rnd(100) < 10) L.flicker[rnd(3)] = 0.75f + 0.25f * frand();
    const int wx0 = std::max(x, 0), wy0 = std::max(y, 0);
    const int wx1 = std::min({x + w, hfdata.w, wx0 + LIGHTCELLS}), wy1 = std::min({y + h, hfdata.h, wy0 + LIGHTCELLS});
    L.x0 = wx0, L.y0 = wy0, L.w = std::max(0, wx1 - wx0), L.h = std::max(0, wy1 - wy0);
    L.lit = 0;
    for (int i = 0; i < L.w; i++)
        for (int j = 0; j < L.h; j++) L.cell[i][j][0] = L.cell[i][j][1] = L.cell[i][j][2] = 0;
    if (L.w == 0 || L.h == 0) return;
    {
        std::lock_guard<std::recursive_mutex> hold(partlock);
        const int step = lightstep(partpool.count);
        for (int i = 0; i <= partpool.highest; i += step) {
            const particle &p = part[i];
            if (p.type < 0 || !(p.size > 0) || (p.type & (1 | 8))) continue;
            const float e = p.y - getheight(p.x, p.z);
            if (e < -1 || e >= 50) continue;
            const float col[3] = {p.r, p.g, p.b};
            lightup(L, p.x, p.z, e, p.size * p.a * step, col, (p.type & 16) ? 0.008f : 0.04f);
        }
    }
    const glowrec *g = nullptr;
    const int ng = sceneview_glows(&g);
    static constexpr float fixed[3][3] = {{1, 0.5f, 0.2f}, {0.1f, 0.9f, 0.15f}, {1, 0.1f, 0.4f}};
    for (int i = 0; i < ng; i++) {
        const float *col = g[i].kind >= 1 && g[i].kind <= 3 ? fixed[g[i].kind - 1] : L.flicker;
        lightup(L, g[i].x, g[i].z, g[i].height, g[i].strength, col, 0.04f);
    }
    if (!L.lit) return;
    for (int i = 0; i < L.w; i++)
        for (int j = 0; j < L.h; j++) {
            const float *c = L.cell[i][j];
            if (c[0] == 0 && c[1] == 0 && c[2] == 0) continue;
            float r, gg, b;
            getcellcolor(L.x0 + i, L.y0 + j, &r, &gg, &b);
            tintcell(L.x0 + i, L.y0 + j, r + c[0], gg + c[1], b + c[2]);
        }
}
