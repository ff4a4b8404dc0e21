// The random map generator's shared state: the grids of the map being made
// (heights, owners, the picture), its levels and its unit of size, the noise
// table, and the kill file through which a parent stops a child that makes
// maps in a batch. One map is made at a time; every phase of the generator
// reads and writes this state on the generator's thread, and the picture's
// row jobs read it from the map work threads.
#pragma once

#include <cstdint>

#include "runtime/heap.h"

constexpr int RMNOISELEN = 40071;
constexpr int RMNOISECURSORS = 64;
constexpr float RIVERHEIGHT = -10000.0f;  // a carved river pixel, exactly
constexpr int RMPATHLEN = 2500;
constexpr const char *RMGTITLE = "Random Map Generation";

// The height field, one float a pixel, row after row; null when not made.
extern float *rmh;
// The owner map: the province owning each pixel, 0 nobody.
extern int16_t *rmowner;
// The picture, RGBA; pure white is kept for the marker dots.
extern uint8_t *rmimage;

struct rmstaterec {
    int w, h;                 // grid size
    int hwrap, vwrap;         // 1: the map wraps east-west / north-south
    float sealevel, deeplevel;
    float seapart, deeppart;
    float mountlevel, mountpart;
    float mindist;            // capital spacing, the unit of size
    float minseadist;         // the sea-size factor the capitals read
    int bordermounts;         // mountain borders wanted
    float avgland, avgsea;    // mean pixel count of land and sea provinces
    int underground;          // 1: a cave plane
    int lava, dryseas, noseaborders;  // set by a recipe's redraw
    int genplane;             // plane being made or redrawn
    int extracaps;            // 1: extra sea and dry capitals (default)
    char loadedrecipe[RMPATHLEN];  // recipe whose pixels are in the grids
};
extern rmstaterec rm;

// The noise table of floats 0..1 with its 64 read cursors.
extern float rmnoise[RMNOISELEN];
extern int64_t rmnoisecur[RMNOISECURSORS];
// Refills the table from the cosmetic generator and resets the cursors.
void initrmnoise();
// The next float of the cursor's stream; rmnoisei scales it by n, truncated.
float rmnoisef(int cursor);
int rmnoisei(int cursor, int n);

// Pixel index of (x, y); callers keep x and y inside the grid.
inline long long rmidx(int x, int y)
{
    return static_cast<long long>(y) * rm.w + x;
}
// A coordinate brought into the grid: wrapped on a wrapping axis, clamped on
// the other.
inline int rmwrapx(int x)
{
    if (static_cast<unsigned>(x) < static_cast<unsigned>(rm.w)) return x;
    if (rm.hwrap) {
        x %= rm.w;
        if (x < 0) x += rm.w;
        return x;
    }
    return x < 0 ? 0 : (x >= rm.w ? rm.w - 1 : x);
}
inline int rmwrapy(int y)
{
    if (static_cast<unsigned>(y) < static_cast<unsigned>(rm.h)) return y;
    if (rm.vwrap) {
        y %= rm.h;
        if (y < 0) y += rm.h;
        return y;
    }
    return y < 0 ? 0 : (y >= rm.h ? rm.h - 1 : y);
}
// 1 for a pixel below the sea level (rivers and seas).
inline int rmsea(int x, int y)
{
    return rmh[rmidx(x, y)] < rm.sealevel;
}
// Owner of a pixel; 0 outside the grid.
inline int rmownerat(int x, int y)
{
    if (!rmowner || x < 0 || y < 0 || x >= rm.w || y >= rm.h) return 0;
    return rmowner[rmidx(x, y)];
}

// A block of the heap for a grid of the map (n bytes), backed by huge pages
// where the system gives them: the grids are written whole, and filling
// them page by page is much of the cost of a large map.
// While the grid pool is on, a grid of the same size given back earlier is
// handed out again (contents as they were left): its pages are already the
// process's, and the system need not clear fresh ones.
void *rmgridalloc(long long n);

// Copies n bytes of one grid into another, or clears n bytes of a grid, a
// few megabytes at a time on the work threads: a fresh grid's pages are
// cleared by the system where they are first touched, so that work is
// shared out too. The bytes are those of memcpy and memset.
void rmgridcopy(void *dst, const void *src, long long n);
void rmgridclear(void *dst, long long n);

// Frees a block of the heap when there is one. While the grid pool is on, a
// block of a grid's size waits in the pool instead (the oldest of a full
// pool is freed).
void freeif(void *p);
// Turns the grid pool on for the making of a map, or off (freeing what it
// holds).
void rmgridpool(int on);

// Frees the grids, sets the size to 0 and forgets the loaded recipe.
void freermbuffers();

// Ends the process quietly (exit code 0) when this process has a kill
// number and the parent has made its kill file.
void checkkillfile();
// The kill file's path for the number (configuration folder).
void killfilepath(char *buf, int n, int nbr);
// Checks the kill file, then prints a phase caption unless --quiet (only in
// text-only mode or at debug level 1 and above).
void rmgmess(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Progress report of the generator: (progress, "Random Map Generation",
// percent, caption).
void rmprogress(int progress, int pct, const char *caption);
// The height field's callbacks: with and without progress.
void rmhprogress(int pct);
void rmhkillcheck(int pct);
