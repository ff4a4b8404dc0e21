// The sprite atlas: small RGBA32 pictures packed shelf by shelf onto up to 8
// big pages, so that the 3D world's plants draw without texture changes.
// Each picture goes into a row of its height class (32, 64, 128, 256, ...);
// a full page opens the next. Main thread only.
#pragma once

#include <cstdint>

constexpr int ATLASPAGES = 8;
constexpr int ATLASNAMES = 128;

struct atlasstate {
    int w, h, space;                 // page size and the spacing after every picture
    uint8_t *page[ATLASPAGES];       // RGBA32, top row first
    int fresh[ATLASPAGES];           // holds pictures not yet uploaded
    unsigned tex[ATLASPAGES];        // 0 when none
    int cur;                         // -1 before initatlas
    int nextrow;                     // y where the next row opens
    int rowy[1025], rowx[1025];      // per height class: open row (-1 none) and its next x
};
extern atlasstate atlas;

// The height class of a picture of height h.
int atlasclass(int h);
// Starts the atlas once (later calls do nothing).
void initatlas(int w, int h, int space);
// Packs a picture: 1 with its page and texture rectangle, 0 (page -1) when
// it does not fit.
int addtoatlas(const uint8_t *img, int w, int h, int *page, float *umin, float *vmin, float *umax, float *vmax);
// Packs a tga file once per path (opaque white transparent): its page.
int tgaatlas(const char *path, float *umin, float *vmin, float *umax, float *vmax, int *w, int *h);
// The same, answering -1 for a picture that is missing or cannot be read.
int tgaatlastry(const char *path, float *umin, float *vmin, float *umax, float *vmax, int *w, int *h);
// Uploads a page holding new pictures; with dump also writes "atlas.tga".
void PrepareAtlas(int page, int dump);
void PrepareAllAtlases();
// Deletes every page's texture and flags each for a new upload.
void ResetAtlasTextures();
// Frees every page, its texture and the packed paths: the next initatlas
// starts afresh.
void freeatlas();
// The GL texture of a page, 0 before it is uploaded.
unsigned atlastexture(int page);
