// The picture state of each map plane: where its picture lies, its size,
// the picture itself once rendered, the border image (a province number per
// pixel) and the coarse border caches drawn from it. One record per plane,
// parallel to the plane table.
//
// The picture is rendered once per load: a generated map's from its recipe,
// a tga picture through the terrain passes. The textures and the overlay
// come with the window; their fields stay empty without one.
#pragma once

#include <array>
#include <cstdint>

#include "world/provinces/land.h"

constexpr int BIGMAPPATHLEN = 2500;
// A picture is cut into at most 64 x 64 tiles of 1024 pixels: no side of a
// map may be larger.
constexpr int BIGMAPMAXSIDE = 64 * 1024;
constexpr int MAPTILE = 1024;
constexpr int MAPTILES = 64;
constexpr int MAPTEXLEVELS = 9;   // 1024 down to 4 pixels

struct bigmaprec {
    int32_t outdated;      // 1: the picture no longer matches the provinces
    int32_t texready;      // 1: the tile textures exist
    int32_t width, height; // picture size in pixels
    char imagepath[BIGMAPPATHLEN];  // folder "/" imagefile; empty = not looked up
    uint8_t *rgba;         // the rendered picture, top row first; owned
    uint32_t tiletex[MAPTILES][MAPTILES][MAPTEXLEVELS];  // by column, row, level; 0 none
    int16_t *border;       // province per pixel, borderw x borderh; owned
    int32_t borderw, borderh;
    float autozoom;        // 0 = not computed
    int32_t lasttilew, lasttileh;
    int32_t ovmode, ovplayer, ovturn;
    uint8_t *borddist;     // coarse caches, one value per border pixel
    int16_t *bordland;
    uint8_t *borddist2;
    int16_t *bordland2;
    int32_t overlayw, overlayh;
    uint16_t *overlay;     // RGBA4444 per pixel; owned
    uint32_t overlaytex;
};

extern std::array<bigmaprec, 10> bigmap;

// What the provinces were when the pictures were rendered: terrain, cold
// and death scales, by province number.
extern std::array<uint64_t, MAXLAND> snapterrain;
extern std::array<int32_t, MAXLAND> snapcold;
extern std::array<int32_t, MAXLAND> snapdeath;
// 1 once a tile of a loaded picture is found to be partly transparent.
extern int bigmaptransparent;
// 1: the tile textures get their smaller levels.
extern int mapmipmaps;
// What the map shows on the provinces where no nation's own choices apply
// (the map editor's view): bits 0x4 flags and forts, 0x20 neighbours, 0x40
// thrones, gateways and events, 0x400 province names.
extern int mapfilterword;
constexpr int mapfilter_flags = 0x4;
constexpr int mapfilter_neighbours = 0x20;
constexpr int mapfilter_events = 0x40;
constexpr int mapfilter_names = 0x400;
constexpr int mapfilter_editor = mapfilter_flags | mapfilter_neighbours | mapfilter_events | mapfilter_names;

// Makes sure the active plane's picture is rendered and up to date: finds
// its folder when imagepath is empty, then paints it from its recipe or
// renders its tga picture, and notes the provinces as they are. 1 when the
// picture is there, 0 when it cannot be found or read (the reason is in
// maperror).
int LoadBigMap();
// Marks every plane whose provinces changed since its picture was rendered
// (explored, terrain, cold or death) as outdated.
void checkoutdated();
// Frees every plane's picture state, the provinces and the planes, and
// empties all ten records.
void resetbigmaps();
// Frees the plane's picture, border image and coarse caches.
void FlushBigMap(int p);
// Frees the overlay of plane p, or of every plane for -1 (those above the
// highest in use too).
void freeoverlay(int p);
// Frees the pictures, caches and overlays of every plane in use.
void FlushBigMapCache();
// Frees the plane's picture textures (none exist without the window).
void freeplanetex(int p);

// Creates the provinces of the active plane from the marker dots of its
// picture (file, looked up for the game gn). A missing picture leaves the
// plane without provinces (logged). 0 when the picture exists but cannot
// be read (the reason is in maperror), else 1.
int FindCapitals(const char *gn, const char *file);
// One new province per pure white pixel of the picture at path, in reading
// order from the top row, numbered after highestland, up to province 1988;
// sets the plane's first and last province when any were made. 0 when the
// picture cannot be read (the reason is in maperror), else 1.
int FindCapitalsFromImg(const char *path, int p);
// Smallest and largest province number above 0 in the plane's border image:
// -1 without an image, 999999 and -9 when it holds none.
int minborderland(int p);
int maxborderland(int p);
