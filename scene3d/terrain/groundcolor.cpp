/*
 * Works out cell colours in a chain: the tile's kind gives a colour class, the class a base
 * colour, steep ground may turn to rock, snow may replace either, and shadow darkens the result
 * before setcellcolor applies the slope factor. colorizeworld takes snow and mask from the
 * province, colorizerect from its caller. The terrain grid, elevations and sea level must be in
 * place first.
 */
#include "scene3d/terrain/groundcolor.h"

#include <algorithm>

#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

namespace {

struct rgb {
    int r, g, b;
};

constexpr rgb rock{190, 160, 125};

// The colour of a colour class, and whether steep ground shows rock instead.
struct classcolor {
    rgb c;
    bool rocky;
};

// Class 1 is the one class the mask can change; a class without a case gets the plain class 1
// colour.
classcolor colorofclass(int cls, uint64_t mask)
{
    switch (cls) {
    case 2: return {{55, 60, 20}, true};
    case 12: return {{93, 102, 34}, true};
    case 3:
    case 14: return {{200, 180, 130}, false};
    case 10: return {{100, 100, 45}, true};
    case 11: return {{90, 90, 40}, true};
    case 13: return {{100, 125, 100}, false};
    case 15: return {{180, 170, 140}, true};
    case 17: return {{103, 84, 63}, true};
    case 18: return {{93, 74, 58}, true};
    case 20: return {{200, 173, 111}, false};
    case 21: return {{67, 80, 35}, true};
    case 22: return {{120, 140, 80}, false};
    case 23: return {{10, 10, 30}, false};
    case 1:
        if (mask & tm_infernal) return {{180, 170, 140}, true};
        return {{100, 125, 55}, true};
    default: return {{100, 125, 55}, true};
    }
}

void colorcell(int x, int y, bool snow, uint64_t mask)
{
    int r, g, b;
    float dark;
    tilecolor(x, y, mask, &r, &g, &b, &dark);
    // Snow covers rock as well as ground and comes before the darkening, so shadows show on it:
    // shadow 100 gives dark 0.5, and 240 becomes 120.
    if (snow && getheightint(x, y) >= terr.sealevel - 0.1) r = g = b = 240;
    if (dark > 0) {
        r = static_cast<int>(r * (1 - dark));
        g = static_cast<int>(g * (1 - dark));
        b = static_cast<int>(b * (1 - dark));
    }
    setcellcolor(x, y, r, g, b);
}

}  // namespace

int tilecolor(int x, int y, uint64_t mask, int *r, int *g, int *b, float *dark)
{
    int kind = 0;
    if (terr.tile && terr.tw > 0 && terr.th > 0) {
        // The clamped position also serves the roughness and shadow lookups below; without a grid
        // the kind stays 0.
        x = std::clamp(x, 0, terr.tw - 1);
        y = std::clamp(y, 0, terr.th - 1);
        kind = terr.tile[static_cast<long>(x) + static_cast<long>(y) * terr.tw];
    }
    const classcolor cc = colorofclass(terrkind(kind).colclass, mask);
    const rgb c = cc.rocky && roughness(x, y) >= 0.35f ? rock : cc.c;
    *r = c.r;
    *g = c.g;
    *b = c.b;
    const int shadow = getshadow(x, y);
    *dark = shadow ? shadow * 0.005f : 0;
    return shadow;
}

void colorizeworld(int province)
{
    // Only logged, but leaving out the draw would shift the numbers that later callers get.
    const int r = rndn(1000);
    dbg("Colorizing World, lnr %d, rand %d\n", province, r);
    fatalif(province >= MAXLAND, "colorizeworld: bad lnr");
    const uint64_t mask = province >= 0 ? landmap[province].terrain : 0;
    const bool snow = getscale(province, sc_cold) > 0 && !(mask & (tm_sea | tm_cave));
    for (int y = 0; y < hfdata.h; y++)
        for (int x = 0; x < hfdata.w; x++) colorcell(x, y, snow, mask);
    dbg("  done (%d,%d)\n", hfdata.w, hfdata.h);
}

// The far edges are exclusive: x0 10 and dx 3 colour columns 10 to 12.
void colorizerect(int x0, int y0, int dx, int dy, int snow, uint64_t mask)
{
    for (int y = y0; y < y0 + dy; y++)
        for (int x = x0; x < x0 + dx; x++) colorcell(x, y, snow > 0, mask);
}

int wetness(int x, int y)
{
    // Lets forestsite probe past the low edges of the field and find dry ground there.
    if (x < 0 || y < 0) return 0;
    const float e = getheightint(x, y);
    const float s = terr.sealevel;
    if (e < s - 2) return 3;
    if (e < s - 0.2f) return 2;
    if (e <= s) return 1;
    return 0;
}
