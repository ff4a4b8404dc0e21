/*
 * Holds the table through which the battle effects reach other code, filled at start and again by
 * resetfxcalls with functions that do nothing or give a plain answer, save the ground height,
 * which comes from getheight.
 */
#include "scene3d/fxcalls.h"

#include "scene3d/relief/heightfield.h"

namespace {

void nomissile(int, int, int, int, int64_t, int64_t) {}
void nospell(int, int, int, int, int) {}

// Without the battle code's area rules an area is its centre square.
int centreonly(int, int x, int y, int, int, int, int16_t *xs, int16_t *ys, int cap)
{
    if (cap < 1)
        return 0;
    xs[0] = (int16_t)x;
    ys[0] = (int16_t)y;
    return 1;
}

void noblast(int, int, int, int, int, int64_t, int, int) {}

void offfield(int, int *x, int *y)
{
    *x = -1;
    *y = -1;
}

void offworld(int, float *x, float *z)
{
    *x = -1;
    *z = -1;
}

void squarecentre(int, int, int *dx, int *dy)
{
    *dx = 16;
    *dy = 16;
}

void nosound(int, int, int, int) {}
int fullvolume(int, int) { return 255; }
int centrepan(int, int) { return 128; }

void plainsprite(int, int, int *w, int *h)
{
    *w = 64;
    *h = 64;
}

// The order must follow the fields of fxcallsrec; fullvolume and centrepan share a type, so
// swapping them would still compile.
constexpr fxcallsrec standins = {nomissile,  nospell,    centreonly, noblast,
                                 offfield,   offworld,   squarecentre, nosound,
                                 fullvolume, centrepan,  getheight,  plainsprite};

}  // namespace

fxcallsrec fxcalls = standins;

void resetfxcalls() { fxcalls = standins; }
