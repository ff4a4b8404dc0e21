// What the painting of a map picture keeps between its phases: the border
// marks of the border passes, the fade values of the fading of unknown
// terrain, the ground pictures the colour pass reads, and the terrain bits
// the painters test. The phase drivers make and free these buffers; the row
// jobs read and write them from the map work threads.
#pragma once

#include <atomic>
#include <cstdint>

#include "world/provinces/land.h"

// Terrain bits the painters read that the terrain table leaves unnamed.
constexpr int TB_HIDDEN = 32;     // unknown terrain of a nation's map
constexpr int TB_ASH = 34;        // burnt land (a dry sea is painted so)
constexpr int TB_CAVEPLANE = 59;  // a province of an underground plane
constexpr int TB_WATERY = 60;     // painted as water whatever its height
constexpr int TB_DESERT = 61;     // a waste of sand

// The border marks, one byte a pixel: 2 a border pixel, 1 within the
// border width of one, 0 neither. Null when not made.
extern uint8_t *bordhere;
// The border width of the current border pass, in pixels.
extern float rmborderwidth;
// The fade values of the fading of unknown terrain (the alpha each pixel
// will get, 0..255), one a pixel while the fading runs.
extern int16_t *rmfade;
// The thousand bytes that pick the known pixels from which fade discs are
// spread; made once per process.
extern uint8_t fadesparse[1000];
extern int fadesparsemade;
void makefadesparse();

// Raises a mark or a fade value to at least v. Bands of rows painted at the
// same time meet here (and across the seam of a wrapping map), so every
// such write is an atomic maximum: no picture depends on which band ran
// first.
inline void raisemark(uint8_t *p, uint8_t v)
{
    std::atomic_ref<uint8_t> a(*p);
    uint8_t old = a.load(std::memory_order_relaxed);
    while (old < v && !a.compare_exchange_weak(old, v, std::memory_order_relaxed)) {
    }
}
inline void raisefade(int16_t *p, int16_t v)
{
    std::atomic_ref<int16_t> a(*p);
    int16_t old = a.load(std::memory_order_relaxed);
    while (old < v && !a.compare_exchange_weak(old, v, std::memory_order_relaxed)) {
    }
}
inline int16_t readfade(int16_t *p)
{
    return std::atomic_ref<int16_t>(*p).load(std::memory_order_relaxed);
}

// The ground pictures of the colour pass, in the order the painters name
// them. Each is read from the data folder ("%s/bg_plain.tga" ...) through
// the image cache once per colour pass and kept as a private copy with its
// top row first, so the row jobs read pixels without taking the cache's
// lock; a picture that does not load gives (0, 0, 0, 0) everywhere.
enum groundpic : int {
    gp_plain, gp_farm, gp_forest, gp_waste, gp_desert, gp_swamp, gp_highland, gp_ash, gp_winter,
    gp_winterfarm, gp_winterwood, gp_frozendrip, gp_floodedwaste, gp_floodedswamp, gp_floodedplain,
    gp_floodcrys, gp_floodcave, gp_dripcave, gp_caveforest, gp_cavefloor, gp_cave, gp_lava, gp_frozen,
    gp_shallowsea, gp_kelpforest, gp_water, gp_deepsea, gp_unknown, GROUNDPICS
};
// The file's name without folder and extension ("bg_plain").
const char *groundpicname(int g);
// "%s/bg_*.tga" in the program's data folder.
void groundpicpath(int g, char *buf, int n);

struct tiledpic {
    uint8_t *px = nullptr;  // top row first; owned
    int w = 0, h = 0;
};
// Loads a picture through the image cache as a tile (top row first); an
// empty tile when it does not load.
tiledpic loadtile(const char *path);
void freetile(tiledpic &t);
// The tile's pixel at (x mod w, y mod h) counted from its top-left corner.
inline const uint8_t *tilepixel(const tiledpic &t, int x, int y)
{
    static const uint8_t none[4] = {0, 0, 0, 0};
    if (!t.px) return none;
    x %= t.w;
    if (x < 0) x += t.w;
    y %= t.h;
    if (y < 0) y += t.h;
    return t.px + (static_cast<long long>(y) * t.w + x) * 4;
}

extern tiledpic groundpics[GROUNDPICS];
// Loads every ground picture (after emptying the cache's last 50 slots, so
// that they come fresh from the data folder) or frees them all.
void loadgroundpics();
void freegroundpics();
