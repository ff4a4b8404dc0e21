/*
 * Packs RGBA pictures into large pages held in memory and uploads those pages as textures.
 * initatlas must come first; each add then copies pixels into the current page, returns its
 * rectangle as fractions of the page, and marks the page fresh. Preparing a page uploads it only
 * while that mark is set, and atlastexture then gives its texture. The pixels stay in memory after
 * the upload, so more pictures can be added and textures rebuilt.
 */
#include "media/gl/atlas.h"

#include <cstring>

#include "media/gl/glcaps.h"
#include "media/gl/texture.h"
#include "media/image/blit.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"

atlasstate atlas = {0, 0, 0, {}, {}, {}, -1, 0, {}, {}};

namespace {

struct atlasname {
    char path[2500];
    float umin, vmin, umax, vmax;
    int page, w, h;
};
atlasname names[ATLASNAMES];
int namecount = 0;

// A rowy of -1 means the class has no open row. The index is the class height itself, up to 1024,
// hence 1025 entries.
void closerows()
{
    for (int c = 0; c <= 1024; c++) atlas.rowy[c] = -1, atlas.rowx[c] = 0;
}

// The page is zeroed so that gaps between pictures have alpha 0, which the bleed at upload relies
// on.
void openpage(int p)
{
    const long long n = static_cast<long long>(atlas.w) * atlas.h * 4;
    atlas.page[p] = static_cast<uint8_t *>(mymalloc(n));
    std::memset(atlas.page[p], 0, static_cast<size_t>(n));
}

}  // namespace

// Rounds a height up to its row class, in steps of 32, then 64, then 128: 20 gives 32, 40 gives
// 64, 65 gives 128 and 130 gives 256.
int atlasclass(int h)
{
    if (h < 64) return (h + 31) / 32 * 32;
    if (h < 128) return (h + 63) / 64 * 64;
    return (h + 127) / 128 * 128;
}

void initatlas(int w, int h, int space)
{
    // A second call changes nothing, not even the sizes, until freeatlas has set cur back to -1.
    if (atlas.cur >= 0) return;
    atlas.w = w, atlas.h = h, atlas.space = space;
    for (int p = 0; p < ATLASPAGES; p++) atlas.fresh[p] = 0, atlas.tex[p] = 0, atlas.page[p] = nullptr;
    atlas.cur = 0;
    atlas.nextrow = 0;
    closerows();
    openpage(0);
}

int addtoatlas(const uint8_t *img, int w, int h, int *page, float *umin, float *vmin, float *umax, float *vmax)
{
    if (atlas.cur < 0) fatalerror("Atlas not inited");
    *page = -1;
    if (w < 1 || h < 1 || !img) return 0;
    const int c = atlasclass(h);
    // A picture taller than the page never fits a row of its own either.
    if (c > 1024 || w > atlas.w || h > atlas.h) {
        dbg("Img too large for atlas %d*%d (%d*%d)\n", w, h, atlas.w, atlas.h);
        return 0;
    }
    if (atlas.rowy[c] < 0 || atlas.rowx[c] + w > atlas.w) {
        if (atlas.nextrow + h > atlas.h) {
            if (atlas.cur == ATLASPAGES - 1) {
                dbg("Out of atlas space\n");
                return 0;
            }
            // Rows do not record their page, so they must all be closed here, or later pictures
            // would be placed at positions meant for the old page. Space left on that page is not
            // used again.
            atlas.cur++;
            dbg("starting new atlas %d\n", atlas.cur);
            openpage(atlas.cur);
            closerows();
            atlas.rowy[c] = 0;
            atlas.nextrow = c + atlas.space;
        } else {
            atlas.rowy[c] = atlas.nextrow;
            atlas.nextrow += c + atlas.space;
        }
        atlas.rowx[c] = 0;
    }
    const int x = atlas.rowx[c], y = atlas.rowy[c];
    blit32copy(img, w, h, 0, 0, w, h, atlas.page[atlas.cur], atlas.w, atlas.h, x, y);
    atlas.fresh[atlas.cur] = 1;
    // On a page 1024 wide, a picture 32 wide at x = 64 gets umin 0.0625 and umax 0.09375.
    const float iw = 1.0f / static_cast<float>(atlas.w), ih = 1.0f / static_cast<float>(atlas.h);
    *umin = static_cast<float>(x) * iw;
    *vmin = static_cast<float>(y) * ih;
    *umax = static_cast<float>(x + w) * iw;
    *vmax = static_cast<float>(y + h) * ih;
    *page = atlas.cur;
    atlas.rowx[c] += w + atlas.space;
    return 1;
}

int tgaatlas(const char *path, float *umin, float *vmin, float *umax, float *vmax, int *w, int *h)
{
    const int page = tgaatlastry(path, umin, vmin, umax, vmax, w, h);
    if (page < 0) fatal("failed to load tga '%s'", path);
    return page;
}

// Returns -1 only when the file does not load; a picture that loads but cannot be packed ends the
// program. A path seen before gets its stored rectangle without a new read.
int tgaatlastry(const char *path, float *umin, float *vmin, float *umax, float *vmax, int *w, int *h)
{
    if (!path || !path[0]) fatalerror("no imgfile");
    for (int i = 0; i < namecount; i++) {
        const atlasname &n = names[i];
        if (std::strcmp(n.path, path) != 0) continue;
        dbg2("  tgaatlas: reusing old '%s'\n", path);
        *umin = n.umin, *vmin = n.vmin, *umax = n.umax, *vmax = n.vmax, *w = n.w, *h = n.h;
        return n.page;
    }
    uint8_t *img = loadtga(path, w, h, 1);
    if (!img) return -1;
    flipimg32(img, *w, *h);
    int page = -1;
    const int ok = addtoatlas(img, *w, *h, &page, umin, vmin, umax, vmax);
    dbg2("  atlas %d: %.2f,%.2f - %.2f,%.2f\n", ok, *umin, *vmin, *umax, *vmax);
    myfree(img);
    if (ok < 1) fatalerror("Failed adding to sprite atlas");
    // Once the table is full, further files still work but are read and packed anew on each
    // request.
    if (namecount < ATLASNAMES) {
        atlasname &n = names[namecount++];
        mystrcpy(n.path, path, sizeof n.path);
        n.umin = *umin, n.vmin = *vmin, n.umax = *umax, n.vmax = *vmax, n.page = page, n.w = *w, n.h = *h;
    }
    return page;
}

void PrepareAtlas(int page, int dump)
{
    if (page < 0 || page >= ATLASPAGES || !atlas.fresh[page] || !atlas.page[page]) return;
    dbg("PrepareAtlas %d (%dx%d) maxsize %dx%d\n", page, atlas.w, atlas.h, maxtexsize, maxtexsize);
    if (atlas.tex[page]) deletetex(atlas.tex[page]);
    atlas.tex[page] = 0;
    int w = atlas.w, h = atlas.h;
    uint8_t *px = atlas.page[page];
    uint8_t *small = nullptr;
    // The first halving goes to a separate buffer, so the page keeps its full size for later adds;
    // the rest work in that buffer. With a limit of 1024, a 4096 page goes to 2048, then 1024.
    // Rectangles are fractions and stay valid.
    if (maxtexsize > 0 && (w > maxtexsize || h > maxtexsize)) {
        dbg("Too large, zoom down\n");
        small = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w / 2) * (h / 2) * 4));
        halfimg32to(px, w, h, small);
        w /= 2, h /= 2;
        while ((w > maxtexsize || h > maxtexsize) && w > 1 && h > 1) {
            halfimg32(small, w, h);
            w /= 2, h /= 2;
        }
        px = small;
    }
    // The bleed of the upload works in place, on the page itself when it is
    // not shrunk: it colours only texels whose alpha is 0 and stays 0, so
    // every picture on the page shows as packed, and no copy of the page
    // is made.
    atlas.tex[page] = rgba2tex(w, h, px, 1, 0, 2, 1, 1, 1, 0);
    atlas.fresh[page] = 0;
    if (dump) savetga(px, w, h, "atlas.tga");
    if (small) myfree(small);
    dbg2("Atlas done\n");
}

void PrepareAllAtlases()
{
    for (int p = 0; p <= atlas.cur && p < ATLASPAGES; p++) PrepareAtlas(p, 0);
}

// Marks pages fresh again so that the next PrepareAllAtlases uploads them from memory, without
// reading files.
void ResetAtlasTextures()
{
    for (int p = 0; p <= atlas.cur && p < ATLASPAGES; p++) {
        if (atlas.tex[p]) deletetex(atlas.tex[p]);
        atlas.tex[p] = 0;
        if (atlas.page[p]) atlas.fresh[p] = 1;
    }
}

// The names must be forgotten along with the pages, or a later lookup would return a rectangle on
// a page that is gone.
void freeatlas()
{
    for (int p = 0; p < ATLASPAGES; p++) {
        if (atlas.tex[p]) deletetex(atlas.tex[p]);
        if (atlas.page[p]) myfree(atlas.page[p]);
        atlas.tex[p] = 0, atlas.page[p] = nullptr, atlas.fresh[p] = 0;
    }
    atlas.cur = -1;
    namecount = 0;
}

unsigned atlastexture(int page)
{
    if (page < 0 || page >= ATLASPAGES) return 0;
    return atlas.tex[page];
}
