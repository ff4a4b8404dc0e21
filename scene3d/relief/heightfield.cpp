#include "scene3d/relief/heightfield.h"

#include <algorithm>
#include <cmath>

#include "runtime/heap.h"
#include "runtime/log.h"

hfrec hfdata{};

void clearworld3d()
{
    hfdata.w = 0;
    hfdata.h = 0;
    // The colours are given back, not dropped: the next ground reuses them.
    freeworldcolors();
}

namespace {

// The colour buffer given up last, kept for the next ground: every battle
// drops its colours and takes a buffer of the same size again, and fresh
// memory costs a page fault per page on its first touch.
uint8_t *sparecolors = nullptr;

}  // namespace

void allocworldcolors()
{
    dbg("FHfM\n");
    freeworldcolors();
    const long long cells = static_cast<long long>(std::max(hfdata.w, 0)) * std::max(hfdata.h, 0);
    if (sparecolors && mymemcheck(sparecolors) == cells * 4) {
        hfdata.rgba = sparecolors;
    } else {
        if (sparecolors) myfree(sparecolors);
        hfdata.rgba = static_cast<uint8_t *>(mymalloc(cells * 4));
    }
    sparecolors = nullptr;
}

void freeworldcolors()
{
    dbg("FHfM\n");
    if (hfdata.rgba) {
        if (sparecolors) myfree(sparecolors);
        sparecolors = hfdata.rgba;
    }
    hfdata.rgba = nullptr;
}

namespace {

// The bilinear readers clamp against w - 2 in double precision, so a
// coordinate at or beyond the last cell reads the last full square.
int clampbl(float v, double &frac)
{
    double d = std::min(static_cast<double>(v), hfdata.w - 2.0);
    if (!(d > 0)) d = 0;
    const int i = static_cast<int>(d);
    frac = d - i;
    return i;
}

int clampcell(int v)
{
    if (v >= hfdata.w - 1) v = hfdata.w - 1;
    if (v < 1) v = 0;
    return v;
}

}  // namespace

float getheight(float x, float y)
{
    double fx, fy;
    const int i = clampbl(x, fx);
    const int j = clampbl(y, fy);
    const double a = (1 - fx) * hfat(i, j) + fx * hfat(i + 1, j);
    const double b = fx * hfat(i + 1, j + 1) + (1 - fx) * hfat(i, j + 1);
    return static_cast<float>(a * (1 - fy) + b * fy);
}

float getheightint(int x, int y)
{
    return hfat(clampcell(x), clampcell(y));
}

void setheight(int x, int y, float v)
{
    if (x < 0 || y < 0 || x >= hfdata.w || y >= hfdata.h) return;
    hfat(x, y) = v;
}

void heightrange(float *lo, float *hi)
{
    float l = 99999, m = -99999;
    for (int x = 0; x < hfdata.w; x++)
        for (int y = 0; y < hfdata.h; y++) {
            const float v = hfat(x, y);
            if (v < l) l = v;
            if (v > m) m = v;
        }
    if (lo) *lo = l;
    if (hi) *hi = m;
}

float roughness(int x, int y)
{
    // A cell outside the field has no neighbours to compare with.
    if (x < 0 || y < 0 || x >= hfdata.w || y >= hfdata.h) return 0;
    const float c = hfat(x, y);
    float sum = 0;
    int n = 0;
    if (x >= 1) sum += std::fabs(c - hfat(x - 1, y)), n++;
    if (x < hfdata.w - 1) sum += std::fabs(c - hfat(x + 1, y)), n++;
    if (y >= 1) sum += std::fabs(c - hfat(x, y - 1)), n++;
    if (y < hfdata.h - 1) sum += std::fabs(c - hfat(x, y + 1)), n++;
    return n ? sum / n : 0;
}
