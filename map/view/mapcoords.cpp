/*
 * Converts between picture points, screen points and provinces on the active plane. The
 * conversions go through M2S and S2M, which read the view in mapv; L2S feeds them a marker or gate
 * point, and the nearest-copy and nearest-province searches build on L2S. Gate points come from
 * the border image and stay cached across plane switches. Without an active plane, picture size
 * and wrap read as 0, and the limits must cope with that.
 */
#include "map/view/mapcoords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "map/border/borderimg.h"
#include "map/picture/bigmap.h"
#include "map/view/mapview.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

// Every province a plane may hold, not only the loaded map's: a gate point
// may be asked of any province 1..1989.
struct gatept {
    int16_t x, y;
};
// Indexed by province number and allocated zeroed on first use; 0, 0 means not searched yet.
std::unique_ptr<gatept[]> gatecache;

int activeok() { return activeplane >= 0 && activeplane < MAXPLANES; }

float centrey() { return mapv.view[3] * 0.5f + mapv.view[1]; }

}  // namespace

int mappicw() { return activeok() ? bigmap[activeplane].width : 0; }
int mappich() { return activeok() ? bigmap[activeplane].height : 0; }
int planewrap() { return activeok() ? plane[activeplane].wrap : 0; }

void M2S(float px, float py, float *sx, float *sy)
{
    *sx = (px - mapv.cx) * mapv.zoom + mapv.sw / 2;
    *sy = (py - mapv.cy) * mapv.zoom + centrey();
}

void S2M(float sx, float sy, float *px, float *py)
{
    *px = (sx - mapv.sw / 2) / mapv.zoom + mapv.cx;
    *py = (sy - centrey()) / mapv.zoom + mapv.cy;
}

void L2S(int n, float *sx, float *sy)
{
    fatalif(std::abs(n) > 1988, "L2Sx: bad lnr");
    if (n >= 0) {
        M2S(landmap[n].x, landmap[n].y, sx, sy);
        return;
    }
    int gx, gy;
    gatepoint(-n, &gx, &gy);
    M2S(gx, gy, sx, sy);
    // The drop is 36 * 0.4 = 14.4 units at the plane's automatic zoom and 28.8 at twice that, so
    // the icon keeps its place relative to the picture.
    if (mapv.planezoom > 0) *sy += mapv.zoom / mapv.planezoom * 36 * 0.4f;
}

float L2Sx(int n)
{
    float x, y;
    L2S(n, &x, &y);
    return x;
}

float L2Sy(int n)
{
    float x, y;
    L2S(n, &x, &y);
    return y;
}

namespace {

// The marker's wrap copy nearest the point: copies -2..2 in each wrapped
// direction, vertical outer, the first strictly nearer wins.
void nearcopy(int n, float sx, float sy, float *bx, float *by)
{
    float x, y;
    L2S(n, &x, &y);
    const int w = planewrap();
    const int kh = (w & 1) ? 2 : 0, kv = (w & 2) ? 2 : 0;
    // Copies repeat one screen unit short of the scaled picture size: 1000 pixels at zoom 0.5 give
    // 499.
    const float ox = mappicw() * mapv.zoom - 1, oy = mappich() * mapv.zoom - 1;
    float best = 9999;
    *bx = *by = 0;
    for (int j = -kv; j <= kv; j++)
        for (int k = -kh; k <= kh; k++) {
            const float cx = x + k * ox, cy = y + j * oy;
            const float d = std::fabs(sy - cy) + std::fabs(sx - cx);
            if (d < best) best = d, *bx = cx, *by = cy;
        }
}

}  // namespace

float L2Snearx(int n, float sx, float sy)
{
    float x, y;
    nearcopy(n, sx, sy, &x, &y);
    return x;
}

float L2Sneary(int n, float sx, float sy)
{
    float x, y;
    nearcopy(n, sx, sy, &x, &y);
    return y;
}

int S2L(float sx, float sy, int wrap)
{
    if (!activeok()) return -1;
    float px, py;
    S2M(sx, sy, &px, &py);
    // At least 1, since a size of 0 would keep the wrap loops below running forever.
    const int w = std::max(mappicw(), 1), h = std::max(mappich(), 1);
    int x = static_cast<int>(px), y = static_cast<int>(py);
    if (wrap & 1) {
        while (x < 0) x += w;
        while (x >= w) x -= w;
    }
    if (wrap & 2) {
        while (y < 0) y += h;
        while (y >= h) y -= h;
    }
    return getborderpix(activeplane, x, y);
}

int S2Lnear(float sx, float sy, int wrap)
{
    if (!activeok()) return -1;
    const planerec &pl = plane[activeplane];
    const int kh = (wrap & 1) ? 1 : 0, kv = (wrap & 2) ? 1 : 0;
    const float ox = mappicw() * mapv.zoom - 1, oy = mappich() * mapv.zoom - 1;
    int best = 99999, res = -1;
    // Cut to 1..1988 because L2S stops the program beyond that. Distances are whole numbers and
    // only a smaller one replaces the best, so a tie stays with the lowest province number.
    for (int i = std::max(pl.first, 1); i <= std::min(pl.last, 1988); i++) {
        float x, y;
        L2S(i, &x, &y);
        for (int j = -kv; j <= kv; j++)
            for (int k = -kh; k <= kh; k++) {
                const int d = static_cast<int>(std::fabs(sx - (x + k * ox)) + std::fabs(sy - (y + j * oy)));
                if (d < best) best = d, res = i;
            }
    }
    return res;
}

// Needed when the border image or the markers change, since a kept point is returned without
// looking at them again.
void freegatepoints() { gatecache.reset(); }

void gatepoint(int n, int *ox, int *oy)
{
    *ox = *oy = 0;
    if (n < 1 || n >= MAXLAND) return;
    const int p = land2plane(n);
    if (p < 0) return;
    if (!gatecache) gatecache = std::make_unique<gatept[]>(MAXLAND);
    gatept &g = gatecache[n];
    if (g.x != 0 || g.y != 0) {
        *ox = g.x, *oy = g.y;
        return;
    }
    const bigmaprec &b = bigmap[p];
    // Nothing is cached here, so a later call can still search once a border image exists.
    if (!b.border) return;
    const int W = b.borderw, H = b.borderh;
    // c is the scan step and d the clearance wanted on either side: an image 1200 wide gives 4 and
    // 10.
    const int c = std::clamp(W / 300, 2, 5), d = W / 120;
    const int mx = landmap[n].x, my = landmap[n].y;
    auto wrapin = [](int v, int size) {
        if (v < 0) return v + size;
        if (v >= size) return v - size;
        return v;
    };
    auto at = [&](int x, int y) {
        x = wrapin(x, W), y = wrapin(y, H);
        if (x < 0 || x >= W || y < 0 || y >= H) return 0;
        return static_cast<int>(b.border[static_cast<size_t>(y) * W + x]);
    };
    // fx, fy keep the province's first pixel found as a fallback; px, py take the first one with
    // the province also at distance d to its left and right, which ends the scan.
    int fx = -1, fy = -1, px = -1, py = -1;
    for (int y = my - H / 5; y < my + H / 5 && px < 0; y += c)
        for (int x = mx - W / 5; x < mx + W / 5; x += c) {
            if (at(x, y) != n) continue;
            if (fx < 0) fx = wrapin(x, W), fy = wrapin(y, H);
            if (at(x - d, y) == n && at(x + d, y) == n) {
                px = wrapin(x, W), py = wrapin(y, H);
                break;
            }
        }
    if (px < 0) px = fx, py = fy;
    if (px < 0) px = 0, py = 0;
    // x 0 marks a point not found yet, so a point on the left edge moves in.
    px = std::max(px, 1);
    g.x = static_cast<int16_t>(px), g.y = static_cast<int16_t>(py);
    *ox = px, *oy = py;
}

int mapcoversscreen(float x, float y, float zoom)
{
    if (bigmaptransparent) return 0;
    if (planewrap() == 3) return 1;
    const float left = mapv.sw / 2 - x * zoom, top = mapv.sh / 2 - y * zoom;
    return left <= 0 && top <= 0 && mappicw() * zoom + left >= mapv.sw && mappich() * zoom + top >= mapv.sh;
}

void clampmapcentre()
{
    const float W = static_cast<float>(mappicw()), H = static_cast<float>(mappich());
    const int w = planewrap();
    // One picture size at most is added or taken per call, so the centre must not stray further
    // between calls. With a width of 1000, -5 becomes 995.
    if (w & 1) {
        if (mapv.cx < 0) mapv.cx += W;
        else if (mapv.cx >= W) mapv.cx -= W;
    } else {
        mapv.cx = std::clamp(mapv.cx, 0.0f, W);
    }
    if (w & 2) {
        if (mapv.cy < 0) mapv.cy += H;
        else if (mapv.cy >= H) mapv.cy -= H;
    } else {
        mapv.cy = std::clamp(mapv.cy, 0.0f, H);
    }
}

void clampmapzoom()
{
    mapv.zoom = std::min(mapv.zoom, 4.0f);
    const int W = mappicw(), H = mappich();
    if (W > 0 && H > 0) {
        // Applied after the ceiling of 4, so the floor wins. It keeps the picture at least 1/3.5
        // of the screen each way: 800 units over 1000 pixels give about 0.23.
        mapv.zoom = std::max(mapv.zoom, mapv.sw / (W * 3.5f));
        mapv.zoom = std::max(mapv.zoom, mapv.sh / (H * 3.5f));
    }
}
