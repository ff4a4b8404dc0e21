/*
 * Holds the buffers that the painting phases share and fills the ground pictures. loadgroundpics
 * walks the picture numbers, builds each path with groundpicpath and keeps what loadtile returns.
 * The row jobs read these tiles without a lock, so loading must be over before they start, and
 * freeing must wait until they end.
 */
#include "map/paint/paintstate.h"

#include <cstdio>

#include "map/gen/rmstate.h"
#include "media/image/pixops.h"
#include "media/imgcache.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "runtime/folders.h"

uint8_t *bordhere = nullptr;
float rmborderwidth = 0;
int16_t *rmfade = nullptr;
uint8_t fadesparse[1000];
int fadesparsemade = 0;
tiledpic groundpics[GROUNDPICS];

namespace {

constexpr const char *groundnames[GROUNDPICS] = {
    "bg_plain", "bg_farm", "bg_forest", "bg_waste", "bg_desert", "bg_swamp", "bg_highland",
    "bg_ash", "bg_winter", "bg_winterfarm", "bg_winterwood", "bg_frozendrip", "bg_floodedwaste",
    "bg_floodedswamp", "bg_floodedplain", "bg_floodcrys", "bg_floodcave", "bg_dripcave",
    "bg_caveforest", "bg_cavefloor", "bg_cave", "bg_lava", "bg_frozen", "bg_shallowsea",
    "bg_kelpforest", "bg_water", "bg_deepsea", "bg_unknown",
};

}  // namespace

// About one byte in five becomes 1. The guard also keeps later calls from taking further numbers
// from rnd.
void makefadesparse()
{
    if (fadesparsemade) return;
    for (uint8_t &b : fadesparse) b = rnd(100) < 20 ? 1 : 0;
    fadesparsemade = 1;
}

const char *groundpicname(int g)
{
    return g >= 0 && g < GROUNDPICS ? groundnames[g] : "";
}

void groundpicpath(int g, char *buf, int n)
{
    std::snprintf(buf, static_cast<size_t>(n), "%s/%s.tga", datapath, groundpicname(g));
}

tiledpic loadtile(const char *path)
{
    tiledpic t;
    initconv();
    uint8_t *px = nullptr;
    int w = 0, h = 0;
    if (loadcachedimg(path, &w, &h, &px) != 1) return t;
    // A tile with pixels must be at least 1 by 1, because tilepixel takes remainders by its width
    // and height.
    if (w < 1 || h < 1) {
        freeif(px);
        return t;
    }
    // The cache keeps the bottom row first; a tile counts from the top.
    flipimg32(px, w, h);
    t.px = px;
    t.w = w;
    t.h = h;
    return t;
}

void freetile(tiledpic &t)
{
    freeif(t.px);
    t = tiledpic{};
}

void loadgroundpics()
{
    // The loop below overwrites each slot, so the old pixels have to be freed first.
    freegroundpics();
    initconv();
    trimimgcache(50);
    char path[folderlen + 40];
    for (int g = 0; g < GROUNDPICS; g++) {
        groundpicpath(g, path, sizeof path);
        groundpics[g] = loadtile(path);
    }
}

void freegroundpics()
{
    for (tiledpic &t : groundpics) freetile(t);
}
