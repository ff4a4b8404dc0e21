/*
 * Colours the cells of the height field from their height, slope and shadow. terraincolor picks a
 * base colour and a darkness, and setcellcolor multiplies in the slope light before writing the
 * bytes, so light and shadow are baked into hfdata.rgba. Colour writes pass the cell to
 * dirtychunks. Temporary tints keep the old bytes on a stack until restoretints puts them back or
 * droptints forgets them. Shadows are worked out for the whole field on the first getshadow while
 * hfdata.shadowok is unset.
 */
#include "scene3d/relief/shading.h"

#include <algorithm>
#include <cmath>

#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"

tintrec tintlist[MAXTINTS];
// Index of the newest entry in tintlist; -1 means the list is empty.
int lasttint = -1;
// Only the sign counts: zero or more sends the shadow rays towards smaller y, below zero towards
// larger y.
float sundir = -1;

namespace {

bool infield(int x, int y)
{
    return x >= 0 && y >= 0 && x < hfdata.w && y < hfdata.h;
}

uint8_t *cellrgba(int x, int y)
{
    return hfdata.rgba + (static_cast<long>(x) + static_cast<long>(y) * hfdata.w) * 4;
}

uint8_t fracbyte(float v)
{
    // Written as a negated test so that NaN also becomes 0.
    if (!(v > 0)) v = 0;
    if (v > 1) v = 1;
    return static_cast<uint8_t>(v * 255);
}

uint8_t &shadeat(int x, int y)
{
    // Stored column by column with a fixed stride of HFCAP, unlike the row-major rgba, so y must
    // stay below HFCAP.
    return hfdata.shade[static_cast<size_t>(x) * HFCAP + y];
}

}  // namespace

double shadefactor(int x, int y)
{
    // Cells at the border keep their plain colour, while flat ground further in gets 0.9.
    if (x <= 1 || y <= 1 || x >= hfdata.w - 1 || y >= hfdata.h - 1) return 1;
    // Slopes falling towards larger x and y face the light; the y slope
    // weighs 2.2 times the x slope.
    double f = 0.9 - (static_cast<double>(hfat(x + 1, y)) - hfat(x - 1, y)) * 0.5 * 0.15 -
               (static_cast<double>(hfat(x, y + 1)) - hfat(x, y - 1)) * 0.5 * 0.33;
    if (f < 0) f = 0;
    if (f >= 2) f = 2;
    return f;
}

void setcellcolor(int x, int y, int r, int g, int b)
{
    if (!infield(x, y) || !hfdata.rgba) return;
    const double f = shadefactor(x, y);
    uint8_t *c = cellrgba(x, y);
    const int v[3] = {r, g, b};
    // The factor can reach 2, so a channel of 222 could become 444 without the clamp.
    for (int i = 0; i < 3; i++) c[i] = static_cast<uint8_t>(std::clamp(v[i] * f, 0.0, 255.0));
    c[3] = 255;
    dirtychunks(x, y);
}

void setcellrgb(int x, int y, float r, float g, float b)
{
    if (!infield(x, y) || !hfdata.rgba) return;
    uint8_t *c = cellrgba(x, y);
    c[0] = fracbyte(r);
    c[1] = fracbyte(g);
    c[2] = fracbyte(b);
    c[3] = 255;
    dirtychunks(x, y);
}

void getcellcolor(int x, int y, float *r, float *g, float *b)
{
    // Outside the field the outputs stay untouched, so callers must set them beforehand.
    if (!infield(x, y) || !hfdata.rgba) return;
    const uint8_t *c = cellrgba(x, y);
    *r = c[0] / 255.0f;
    *g = c[1] / 255.0f;
    *b = c[2] / 255.0f;
}

void tintcell(int x, int y, float r, float g, float b)
{
    // A full list refuses the tint altogether, so no cell changes without its old colour being
    // saved.
    if (!infield(x, y) || !hfdata.rgba || lasttint >= MAXTINTS - 1) return;
    const uint8_t *c = cellrgba(x, y);
    tintrec &t = tintlist[++lasttint];
    t.x = static_cast<int16_t>(x);
    t.y = static_cast<int16_t>(y);
    t.r = c[0];
    t.g = c[1];
    t.b = c[2];
    setcellrgb(x, y, r, g, b);
}

void restoretints()
{
    // Newest first: a cell tinted twice ends with the colour saved by its first tint.
    for (int i = lasttint; i >= 0; i--) {
        const tintrec &t = tintlist[i];
        if (!infield(t.x, t.y) || !hfdata.rgba) continue;
        uint8_t *c = cellrgba(t.x, t.y);
        c[0] = t.r;
        c[1] = t.g;
        c[2] = t.b;
        dirtychunks(t.x, t.y);
    }
    lasttint = -1;
}

void droptints()
{
    lasttint = -1;
}

int getshadow(int x, int y)
{
    if (!hfdata.shadowok) calcshadows();
    x = std::max(std::min(x, hfdata.w - 1), 0);
    y = std::max(std::min(y, hfdata.h - 1), 0);
    return shadeat(x, y);
}

void setshadow(int x, int y, int v)
{
    // Unlike getshadow, this ignores outside cells instead of clamping. The value lasts until
    // calcshadows next clears the grid.
    if (!infield(x, y)) return;
    shadeat(x, y) = static_cast<uint8_t>(v);
}

void calcshadows()
{
    dbg("Calculating world shadows\n");
    const int w = hfdata.w, h = hfdata.h;
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++) shadeat(x, y) = 0;
    // The sun stands low along y: a ray from every cell sinks 0.5 a cell and
    // shades the ground below it; where the ground rises just above the ray
    // the edge is half shadowed.
    const int dir = sundir >= 0 ? -1 : 1;
    for (int x = 0; x < w; x++)
        for (int i = 0; i < h; i++) {
            // Starts move the same way as the rays, so where several rays mark a cell, the nearest
            // start writes last.
            const int s = dir < 0 ? h - 1 - i : i;
            float r = hfat(x, s);
            for (int k = s + dir; k >= 0 && k < h; k += dir) {
                r -= 0.5f;
                const float e = hfat(x, k);
                // From a start of height 10 the ray is at 9.5 one cell on: ground up to 9.5 gets
                // 100, up to 9.7 gets 75, up to 9.9 gets 50, and higher ground stays lit.
                if (e <= r) {
                    shadeat(x, k) = 100;
                    continue;
                }
                if (e <= r + 0.2f)
                    shadeat(x, k) = 75;
                else if (e <= r + 0.4f)
                    shadeat(x, k) = 50;
                break;
            }
        }
    hfdata.shadowok = 1;
}

void crossnorm(float a, float b, float c, float d, float e, float f, float out[3])
{
    float x = b * f - c * e, y = c * d - a * f, z = a * e - b * d;
    const float len = std::sqrt(x * x + y * y + z * z);
    // Parallel or zero vectors have no normal; they give 0, 0, 0 instead of a division by zero.
    if (len > 0) x /= len, y /= len, z /= len;
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void terraincolor(int kind, float top, int x, int y, int *r, int *g, int *b, float *dark)
{
    x = std::max(std::min(x, hfdata.w - 1), 0);
    y = std::max(std::min(y, hfdata.h - 1), 0);
    const float v = hfat(x, y);
    float sum = 0;
    int n = 0;
    if (x >= 1) sum += std::fabs(v - hfat(x - 1, y)), n++;
    if (x < hfdata.w - 1) sum += std::fabs(v - hfat(x + 1, y)), n++;
    if (y >= 1) sum += std::fabs(v - hfat(x, y - 1)), n++;
    if (y < hfdata.h - 1) sum += std::fabs(v - hfat(x, y + 1)), n++;
    // Mean height step to the neighbours that exist, so border cells average fewer.
    const float s = n ? sum / n : 0, w = 2 * s;
    const float c1 = frand(), c2 = frand();
    const float rel = top != 0 ? v / top : 0;
    const bool snow = (c1 - 0.5f) * 0.1f + (rel - w) >= 1;
    // With c2 at 0.5, rock needs w above 0.25, a mean step over 0.125. Ground 10 below half of top
    // adds 0.2, which raises that step to 0.225.
    const bool rock = (c2 - 0.5f) * 0.1f + std::max(top * 0.5f - v, 0.0f) * 0.02f + (1.25f - w) < 1;
    auto set = [&](int cr, int cg, int cb) { *r = cr, *g = cg, *b = cb; };
    auto jitter = [&](float amount) {
        *r += static_cast<int>((frand() - 0.5f) * amount);
        *g += static_cast<int>((frand() - 0.5f) * amount);
        *b += static_cast<int>((frand() - 0.5f) * amount);
    };
    switch (kind) {
    case 2:
        if (snow) set(222, 222, 222);
        else if (rock) set(153, 101, 81);
        else if (frand() >= 0.8f) set(153, 101, 81);
        else set(178, 134, 96);
        break;
    case 3:
        if (s < 0.5f) set(204, 191, 167);
        else set(68, 62, 53);
        if (frand() < 0.15f) jitter(40);
        break;
    case 4:
        set(30, 67, 135);
        if (frand() < 0.15f) jitter(5);
        break;
    case 5: set(72, 67, 102); break;
    case 6: set(131, 125, 110); break;
    default:
        if (snow) set(222, 222, 222);
        else if (rock) set(151, 125, 110);
        else set(45, 80, 15);
        break;
    }
    *dark = getshadow(x, y) * 0.005f;
}

void colorizeheights(float top)
{
    for (int y = 0; y < hfdata.h; y++)
        for (int x = 0; x < hfdata.w; x++) {
            int r, g, b;
            float dark;
            terraincolor(1, top, x, y, &r, &g, &b, &dark);
            // A shadow of 100 gives dark 0.5, so 222 becomes 111 here and 99 after the 0.9 of flat
            // inner ground.
            setcellcolor(x, y, static_cast<int>(r * (1 - dark)), static_cast<int>(g * (1 - dark)),
                         static_cast<int>(b * (1 - dark)));
        }
}
