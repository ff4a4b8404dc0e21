/*
 * Draws the lines between provinces on the world map: arrows, rows of dots and sparks, repeated
 * over the edges of planes that wrap. drawmovearrows walks the shared arrows table and picks a
 * line for each kind. Arrows go through drawlandline, which pairs the copies of both ends in
 * screen coordinates, to drawarrow. Dots and sparks are laid out in picture coordinates, where
 * nearestcopy picks the end to aim at, and converted by M2S. The y axis is turned over last, as
 * the sprites are placed.
 */
#include "screens/worldmap/maplines.h"

#include <algorithm>
#include <cmath>

#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "map/picture/bigmap.h"
#include "map/view/arrows.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/art/figure.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/particles/particle.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

constexpr float RAD2DEG = 57.29578f;

// The map's screen runs y downwards; the gui areas' upwards.
float up(float y) { return mapv.sh - y; }

// 1 at the plane's own zoom, so sizes multiplied by it grow and shrink with the map. Without a
// plane zoom the plain zoom stands in and the division by zero is avoided.
float relzoom() { return mapv.planezoom > 0 ? mapv.zoom / mapv.planezoom : mapv.zoom; }

// The answers serve as loop limits: 0 gives the picture alone, 1 gives the copies -1, 0 and 1.
int wrapx() { return (planewrap() & 1) ? 1 : 0; }
int wrapy() { return (planewrap() & 2) ? 1 : 0; }

void markerpic(int lnr, float *x, float *y)
{
    *x = landmap[lnr].x;
    *y = landmap[lnr].y;
}

// The copy of (bx, by) (copies -1..1 of the picture in each wrapped
// direction) nearest (ax, ay) by squared distance, the differences taken
// whole; the first on ties.
void nearestcopy(float ax, float ay, float bx, float by, float *ex, float *ey)
{
    // On a picture 1000 wide, from x 950 to x 50 the copies lie at -950, 50 and 1050, and 1050
    // wins with a distance of 100. Callers pass the same variables in and out, which works because
    // bx and by are copies.
    const float W = static_cast<float>(mappicw()), H = static_cast<float>(mappich());
    long long best = -1;
    *ex = bx, *ey = by;
    for (int j = -wrapy(); j <= wrapy(); j++)
        for (int i = -wrapx(); i <= wrapx(); i++) {
            const float cx = bx + i * W, cy = by + j * H;
            const long long dx = static_cast<long long>(cx - ax), dy = static_cast<long long>(cy - ay);
            const long long d = dx * dx + dy * dy;
            if (best < 0 || d < best) best = d, *ex = cx, *ey = cy;
        }
}

void lerp(const float a[4], const float b[4], float t, float out[4])
{
    for (int i = 0; i < 4; i++) out[i] = (1 - t) * a[i] + t * b[i];
}

}  // namespace

void drawarrow(int sprite, int stamp, float x1, float y1, float x2, float y2, float width, float gap, float r,
               float g, float b, float a)
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float L = std::sqrt(dx * dx + dy * dy);
    // Ends on one spot have no direction, and the length is divided by below.
    if (!(L > 0)) return;
    // The sprite points up; turned clockwise by this it points along the line.
    const float rot = 90 - std::atan2(-dy, dx) * RAD2DEG;
    // A stamp of 2 or more is a time in ticks from which the arrow grows. With L 300 and width 30
    // it takes 300 * 100 / 30 = 1000 ticks, and 2500 is the longest. Stamps 0 and 1, and arrows
    // older than 10000, are drawn full length.
    float grow = 1;
    const int now = ticks();
    if (stamp >= 2 && now >= stamp && now <= stamp + 10000)
        grow = std::min(1.0f, (now - stamp) / std::min(2500.0f, L * 1000 * 0.1f / std::max(width, 0.001f)));
    // Unstamped arrows keep the given alpha. Stamped ones become opaque and get a white layer
    // below, except with a negative sprite number, which only adds 0.2.
    const float alpha = stamp == 0 ? a : sprite > 0 ? 1 : std::min(1.0f, a + 0.2f);
    // Each end gives up at most 15 percent of the length, so a short arrow keeps at least 70
    // percent instead of turning inside out.
    const float lead = std::min(relzoom() * 36 * 0.8f, L * 0.15f);
    const float tail = std::min(gap, L * 0.15f);
    const float len = L - lead - tail;
    const float sx = x1 + dx / L * lead, sy = y1 + dy / L * lead;
    const float drawn = std::max(grow * len, width * 0.1f);
    const int nr = std::abs(sprite);
    stretchspritecol(0, 28, nr, sx, up(sy), width, len, rot, drawn, alpha, r, g, b);
    if (stamp != 0 && sprite > 0) stretchspritecol(0, 28, nr, sx, up(sy), width, len, rot, drawn, 0.5f, 1, 1, 1);
}

void drawmark(int sprite, float px, float py, float size, const float c[4])
{
    const float W = static_cast<float>(mappicw()), H = static_cast<float>(mappich());
    // A mark is drawn once per copy: one on a plain plane, three when it wraps one way, nine when
    // both.
    for (int j = -wrapy(); j <= wrapy(); j++)
        for (int i = -wrapx(); i <= wrapx(); i++) {
            float sx, sy;
            M2S(px + i * W, py + j * H, &sx, &sy);
            spritebuttonmidcol(0, 27, sprite, 14, sx, up(sy), size, size, c[0], c[1], c[2], c[3]);
        }
}

void drawlandline(int a, int b, int sprite, int stamp, const float c[4], float width, float gap)
{
    // Only the size of the numbers is checked: a negative one is let through and reaches L2S with
    // its sign.
    if (a == 0 || b == 0 || std::abs(a) >= MAXLAND || std::abs(b) >= MAXLAND) return;
    if (land2plane(std::abs(a)) != activeplane || activeplane < 0) return;
    float px, py, qx, qy;
    L2S(a, &px, &py);
    L2S(b, &qx, &qy);
    const float sw = mappicw() * mapv.zoom, sh = mappich() * mapv.zoom;
    const int nh = wrapx(), nv = wrapy();
    for (int j = -nv; j <= nv; j++)
        for (int i = -nh; i <= nh; i++) {
            const float ax = px + i * sw, ay = py + j * sh;
            float best = 9999, ex = 0, ey = 0;
            bool found = false;
            // The search goes two pictures out because the start itself may be a copy one picture
            // out, whose nearest end can lie one further. Distance here is dx plus dy, and 9999 or
            // more counts as no end.
            for (int l = -2 * nv; l <= 2 * nv; l++)
                for (int k = -2 * nh; k <= 2 * nh; k++) {
                    const float cx = qx + k * (sw - 1), cy = qy + l * (sh - 1);
                    const float d = std::fabs(cx - ax) + std::fabs(cy - ay);
                    if (d < best) best = d, ex = cx, ey = cy, found = true;
                }
            // No copy of the end near enough: no arrow for this copy.
            if (found) drawarrow(sprite, stamp, ax, ay, ex, ey, width, gap, c[0], c[1], c[2], c[3]);
        }
}

void drawpathline(int a, int b, int sprite, int step, const float ca[4], const float cb[4])
{
    if (a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND) return;
    step = std::max(step, 1);
    float sx, sy, ex, ey;
    markerpic(a, &sx, &sy);
    // A province on another plane cannot be drawn to, so the line runs to the gate point of the
    // first one instead.
    if (!sameplane(a, b)) {
        int gx, gy;
        gatepoint(a, &gx, &gy);
        ex = static_cast<float>(gx), ey = static_cast<float>(gy);
    } else {
        markerpic(b, &ex, &ey);
    }
    nearestcopy(sx, sy, ex, ey, &ex, &ey);
    const float dist = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
    // One slot per five pixels at the plane's own zoom, so zooming does not change the number of
    // dots: a distance of 400 at plane zoom 0.5 gives 40.
    int n = static_cast<int>(dist * mapv.planezoom * 0.2f);
    if (n < 8) n = 7;
    const float size = std::max(5 * relzoom(), 1.0f);
    // The slots next to the markers stay empty: 40 slots use 6 to 37, while the smallest count, 7,
    // still uses 1 to 4.
    for (int i = std::max(0, std::min(6, n / 2 - 2)); i < n - 2; i += step) {
        const float t = static_cast<float>(i) / n;
        // The middle quarter takes the second colour: slots 15 to 25 out of 40.
        const float *c = std::abs(n / 2 - i) <= n / 8 ? cb : ca;
        drawmark(sprite, sx + t * (ex - sx), sy + t * (ey - sy), size, c);
    }
}

void drawprovdots(int a, int b, int sprite, int step, const float c0[4], const float c1[4])
{
    if (a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND) return;
    step = std::max(step, 1);
    float sx, sy, ex, ey;
    markerpic(a, &sx, &sy);
    markerpic(b, &ex, &ey);
    nearestcopy(sx, sy, ex, ey, &ex, &ey);
    const float dist = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
    const int n = std::max(7, static_cast<int>(dist * mapv.planezoom * 0.2f));
    const float size = std::max(5 * relzoom(), 1.0f);
    // Slots as in drawpathline, but the colour shifts evenly from c0 towards c1 along the way.
    for (int i = std::max(0, std::min(n / 2 - 2, 6)); i <= n - 3; i += step) {
        const float t = static_cast<float>(i) / n;
        float c[4];
        lerp(c0, c1, t, c);
        drawmark(sprite, sx + t * (ex - sx), sy + t * (ey - sy), size, c);
    }
}

void drawsparkline(int a, int b, float la, float lb, float spread, float fourth, float sizebase, float sixth,
                   int kind, const float c0[4], const float c1[4])
{
    if (a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND) return;
    float sx, sy, ex, ey;
    markerpic(a, &sx, &sy);
    // The start is shifted before the nearest copy is chosen and the end after it, so lb has no
    // say in which copy is taken.
    sy += la;
    markerpic(b, &ex, &ey);
    nearestcopy(sx, sy, ex, ey, &ex, &ey);
    ey += lb;
    const float dist = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
    const int n = std::max(1, static_cast<int>(dist * mapv.planezoom / 30));
    const float W = mappicw() * mapv.zoom, H = mappich() * mapv.zoom;
    for (int i = 0; i < n; i++) {
        const float q = frand() * 0.96f + 0.02f;
        // Sparks thin out towards the end: up to q 0.25 all are kept, at 0.75 about half. Those
        // further along are also larger.
        if (frand() + 0.25f < q) continue;
        float c[4];
        lerp(c0, c1, q, c);
        const float size = (q + 0.1f) * mapv.sw * sizebase * 0.00125f * mapv.zoom;
        float x, y;
        M2S(sx + q * (ex - sx), sy + q * (ey - sy), &x, &y);
        for (int j = -wrapy(); j <= wrapy(); j++)
            for (int k = -wrapx(); k <= wrapx(); k++)
                newparticle2drnd(x + k * W, up(y + j * H), spread * mapv.zoom, fourth * mapv.zoom, size, sixth, kind,
                                 c[0], c[1], c[2], c[3]);
    }
}

void drawmovearrows(int framems)
{
    if (arrows.highest < 0) return;
    arrows.sparkcountdown -= framems;
    bool spark = false;
    if (arrows.sparkcountdown <= 0) {
        // What the frame overran is carried over: 10 left and a frame of 16 gives -6, then 44.
        // After a very long frame it is 1, so missed sparks are not made up in a burst.
        arrows.sparkcountdown = std::max(arrows.sparkcountdown + 50, 1);
        spark = true;
    }
    const float s = relzoom();
    const float pz = mapv.planezoom > 0 ? mapv.planezoom : 1;
    // Unstamped arrows first, then the others; within a pass kind by kind,
    // the rituals last.
    for (int pass = 0; pass < 2; pass++)
        for (int group = 0; group <= 5; group++)
            for (int i = 0; i <= arrows.highest; i++) {
                const arrowrec &r = arrows.a[i];
                if ((pass == 0) != (r.stamp == 0)) continue;
                // Groups 0 to 4 take one kind each; group 5 takes kind 5 and all above.
                if (group < 5 ? r.kind != group : r.kind < 5) continue;
                // At the plane's own zoom weight 0 gives a width of 27 and weight 300 reaches the
                // limit of 108.
                const float w = std::max(1.0f, std::min((r.weight + 100) * s * 27 * 0.01f, s * 108));
                switch (r.kind) {
                case arrow_move: {
                    const float c[4] = {0.55f, 0.07f, 0.07f, 0.7f};
                    drawlandline(r.from, r.to, 27, r.stamp, c, w, s * 7.2f);
                    break;
                }
                case arrow_sneak: {
                    const float c[4] = {0.7f, 0.7f, 0.7f, 0.7f};
                    drawlandline(r.from, r.to, 27, r.stamp, c, w, s * 28.8f);
                    break;
                }
                case arrow_raid: {
                    const float c[4] = {0.7f, 0.6f, 0.1f, 0.7f};
                    drawlandline(r.from, r.to, 27, r.stamp, c, w, s * 43.2f);
                    break;
                }
                case arrow_leg:
                case arrow_sneakleg: {
                    const float c[4] = {0.2f, 0.2f, 0.2f, 0.3f};
                    // The minus sign keeps the sprite but tells drawarrow to leave out the opaque
                    // look and the white layer.
                    drawlandline(r.from, r.to, -27, r.stamp, c, w, s * 7.2f);
                    break;
                }
                case arrow_ritual: {
                    const float c0[4] = {0.25f, 0.02f, 0.2f, 0.9f}, c1[4] = {0.8f, 0.1f, 0.7f, 0.9f};
                    drawprovdots(r.from, r.to, 271, 2, c0, c1);
                    break;
                }
                default:
                    if (r.kind >= arrow_ritualpath && r.kind < arrow_ritualpath + 10 && spark) {
                        const rgb pc = pathcolour(r.kind - arrow_ritualpath);
                        const float c[4] = {pc.r / 255.0f, pc.g / 255.0f, pc.b / 255.0f, 0.01f};
                        // Divided by the plane zoom because drawsparkline multiplies by the
                        // current zoom again: at the plane's own zoom the 25 is 25 pixels.
                        drawsparkline(r.from, r.to, 25 / pz, 5 / pz, 2 / pz, -1 / pz, 20 / pz, 0.5f, 32, c, c);
                    }
                    break;
                }
            }
}
