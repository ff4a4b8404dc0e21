#include "map/picture/maptex.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "map/picture/bigmap.h"
#include "map/picture/overlay.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "media/image/pixops.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/provinces/plane.h"

int maptexheadless = 0;
int mapcompress = 0;

namespace {

int maketextures() { return glhascontext() || maptexheadless; }

// The tile's last column copied into up to 8 columns beyond it, and its last
// row into up to 8 rows below, so that filtering at the picture's right and
// bottom edge samples the edge colour.
void padtile(uint8_t *t, int a, int b)
{
    for (int y = 0; y < b; y++)
        for (int x = a; x <= std::min(a + 7, MAPTILE - 1); x++)
            std::memcpy(t + (static_cast<size_t>(y) * MAPTILE + x) * 4, t + (static_cast<size_t>(y) * MAPTILE + a - 1) * 4, 4);
    if (b < MAPTILE)
        for (int y = b; y <= std::min(b + 7, MAPTILE - 1); y++)
            std::memcpy(t + static_cast<size_t>(y) * MAPTILE * 4, t + static_cast<size_t>(b - 1) * MAPTILE * 4,
                        static_cast<size_t>(MAPTILE) * 4);
}

// The province marker dots are pure white: each takes the colour of the
// last pixel before it that was not, carried over rows and tiles.
void removedots(uint8_t *t, int a, int b, uint8_t *keep)
{
    for (int y = 0; y < b; y++)
        for (int x = 0; x < a; x++) {
            uint8_t *p = t + (static_cast<size_t>(y) * MAPTILE + x) * 4;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                p[0] = keep[0], p[1] = keep[1], p[2] = keep[2];
            else
                keep[0] = p[0], keep[1] = p[1], keep[2] = p[2];
        }
}

// The smallest alpha of the tile's own pixels: the rest of the scratch tile
// holds padding or what an earlier tile left, which says nothing of this
// picture, so a small opaque map is not taken for a see-through one.
int minalphaused(const uint8_t *t, int a, int b)
{
    int m = 255;
    for (int y = 0; y < b; y++)
        for (int x = 0; x < a; x++) m = std::min<int>(m, t[(static_cast<size_t>(y) * MAPTILE + x) * 4 + 3]);
    return m;
}

// Cuts tile (c, r) out of the plane's picture into the scratch tile and
// makes its texture (with its smaller levels when they are wanted); keep
// carries the colour that covers marker dots from one tile to the next.
// The tile's width of picture pixels.
int maketile(bigmaprec &b, int c, int r, uint8_t *tile, uint8_t *keep)
{
    fatalif(r > MAPTILES - 1, "cmt: map too high");
    fatalif(c > MAPTILES - 1, "cmt: map too wide");
    const int x0 = c * MAPTILE, y0 = r * MAPTILE;
    const int a = std::min(b.width - x0, MAPTILE), bb = std::min(b.height - y0, MAPTILE);
    dbg2("Map Texture %d %d (%dx%d)\n", c, r, a, bb);
    for (int y = 0; y < bb; y++)
        std::memcpy(&tile[static_cast<size_t>(y) * MAPTILE * 4], b.rgba + (static_cast<size_t>(y0 + y) * b.width + x0) * 4,
                    static_cast<size_t>(a) * 4);
    padtile(tile, a, bb);
    removedots(tile, a, bb, keep);
    int alpha = 0;
    if (!settings.fastgrx) {
        const int m = minalphaused(tile, a, bb);
        if (m < 245) {
            dbg("Bigmap is transparent (minalpha %d)\n", m);
            bigmaptransparent = 1;
            alpha = 1;
        }
    }
    const unsigned t0 = rgba2tex_def(MAPTILE, MAPTILE, tile, alpha, 0);
    fatalif(t0 == 0, "cmt: failed to chop up txtr");
    b.tiletex[c][r][0] = t0;
    if (mapmipmaps == 1) {
        int s = MAPTILE;
        for (int k = 1; k < MAPTEXLEVELS; k++) {
            halfimg32(tile, s, s);
            s /= 2;
            const unsigned t = rgba2tex_def(s, s, tile, alpha, 0);
            fatalif(t == 0, "cmt: failed to chop up txtr");
            b.tiletex[c][r][k] = t;
        }
    }
    return a;
}

bool white(const uint8_t *p)
{
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// The colour that covers marker dots as tile (c, r) begins: the last pixel
// that is not a dot of the tiles cut before it, in the order they are cut.
void keepbefore(const bigmaprec &b, int c, int r, uint8_t *keep)
{
    keep[0] = keep[1] = keep[2] = 0;
    const int cols = (b.width + MAPTILE - 1) / MAPTILE;
    for (int t = r * cols + c - 1; t >= 0; t--) {
        const int tc = t % cols, tr = t / cols;
        const int x0 = tc * MAPTILE, y0 = tr * MAPTILE;
        const int a = std::min(b.width - x0, MAPTILE), bb = std::min(b.height - y0, MAPTILE);
        for (int y = bb - 1; y >= 0; y--)
            for (int x = a - 1; x >= 0; x--) {
                const uint8_t *p = b.rgba + (static_cast<size_t>(y0 + y) * b.width + x0 + x) * 4;
                if (white(p)) continue;
                keep[0] = p[0], keep[1] = p[1], keep[2] = p[2];
                return;
            }
    }
}

}  // namespace

int maptexlevel(float zoom, int havelevels)
{
    if (!havelevels) return 0;
    int k = 0;
    while (k < MAPTEXLEVELS - 1 && (512 >> k) > 2 * 1024 * zoom) k++;
    return k;
}

void CreateMapTextures()
{
    if (activeplane < 0 || activeplane >= MAXPLANES) return;
    bigmaprec &b = bigmap[activeplane];
    if (b.texready == 1 && b.outdated == 0) return;
    if (!maketextures()) return;
    dbg("CreateMapTextures: pn%d, current %dx%d, outdated %d [%s]\n", activeplane, b.width, b.height, b.outdated,
        b.imagepath);
    const int oldmip = texmipmaps;
    texmipmaps = 0;
    // Compressed tiles on the slower graphics levels; it stays in force.
    if (mapcompress) texdepth = 1;
    freeplanetex(activeplane);
    if (!LoadBigMap() || !b.rgba) {
        texmipmaps = oldmip;
        return;
    }
    dbg("copy parts pn%d %dx%d\n", activeplane, b.width, b.height);
    // Whether the map lets the sky through is told by this picture's tiles
    // alone: a picture already held in memory skips the load that clears the
    // mark, and a see-through map shown before must not leave it on.
    bigmaptransparent = 0;
    std::vector<uint8_t> tile(static_cast<size_t>(MAPTILE) * MAPTILE * 4);
    uint8_t keep[3] = {0, 0, 0};
    int lastb = MAPTILE;
    for (int r = 0; r * MAPTILE < b.height; r++) {
        int lasta = MAPTILE;
        for (int c = 0; c * MAPTILE < b.width; c++) lasta = maketile(b, c, r, tile.data(), keep);
        b.lasttilew = lasta;
        lastb = std::min(b.height - r * MAPTILE, MAPTILE);
    }
    b.lasttileh = lastb;
    texmipmaps = oldmip;
    dbg2("CMT: done\n");
    b.texready = 1;
}

void refreshmaptiles(int p, int x0, int y0, int x1, int y1)
{
    if (p < 0 || p >= MAXPLANES) return;
    bigmaprec &b = bigmap[p];
    // Without textures, or with a picture to render again, the next drawing
    // makes every tile anyway.
    if (b.texready != 1 || b.outdated || !b.rgba || !maketextures()) return;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, b.width - 1), y1 = std::min(y1, b.height - 1);
    if (x0 > x1 || y0 > y1) return;
    // A tile's smaller levels also blend the scratch pixels past its
    // padding, which only a whole making in order reproduces: with them the
    // tiles are all made again at the next drawing.
    if (mapmipmaps == 1) {
        freeplanetex(p);
        return;
    }
    const int oldmip = texmipmaps;
    texmipmaps = 0;
    if (mapcompress) texdepth = 1;
    std::vector<uint8_t> tile(static_cast<size_t>(MAPTILE) * MAPTILE * 4);
    for (int r = y0 / MAPTILE; r <= y1 / MAPTILE; r++)
        for (int c = x0 / MAPTILE; c <= x1 / MAPTILE; c++) {
            for (uint32_t &t : b.tiletex[c][r])
                if (t) deletetex(t), t = 0;
            uint8_t keep[3];
            keepbefore(b, c, r, keep);
            maketile(b, c, r, tile.data(), keep);
        }
    texmipmaps = oldmip;
}

void freebigmaptex()
{
    for (int p = 0; p < MAXPLANES; p++) {
        dbg2("Free bigmap tex pn%d\n", p);
        if (bigmap[p].texready || bigmap[p].overlaytex) freeplanetex(p);
    }
}

void freeoverlaytex(int p)
{
    for (int i = 0; i <= highestplane && i < MAXPLANES; i++) {
        if (p != -1 && i != p) continue;
        if (bigmap[i].overlaytex) deletetex(bigmap[i].overlaytex), bigmap[i].overlaytex = 0;
    }
}

unsigned createoverlaytex()
{
    if (activeplane < 0 || activeplane >= MAXPLANES) return 0;
    bigmaprec &b = bigmap[activeplane];
    if (b.overlaytex) return b.overlaytex;
    if (!b.overlay || !maketextures()) return 0;
    dbg("createoverlaytex (%d*%d) %p\n", b.overlayw, b.overlayh, static_cast<void *>(b.overlay));
    // The texture maker bleeds the colour of transparent texels in place:
    // work on a copy so that the painted buffer stays as painted.
    std::vector<uint16_t> copy(b.overlay, b.overlay + static_cast<size_t>(b.overlayw) * b.overlayh);
    b.overlaytex = r4444tex(b.overlayw, b.overlayh, copy.data(), 1, 1, 0, 1, 1, 0, texdepth);
    if (!b.overlaytex) dbg("*** createoverlaytex failed\n");
    clearoverlaychanges(activeplane);
    return b.overlaytex;
}

void refreshoverlaytex(int p)
{
    for (int i = 0; i <= highestplane && i < MAXPLANES; i++) {
        if (p != -1 && i != p) continue;
        bigmaprec &b = bigmap[i];
        if (!b.overlaytex) continue;
        bool inplace = b.overlay != nullptr;
        const int cols = (b.overlayw + OVBLOCK - 1) / OVBLOCK, rows = (b.overlayh + OVBLOCK - 1) / OVBLOCK;
        // Each run of changed blocks along a row of blocks goes up as one part.
        for (int by = 0; by < rows && inplace; by++)
            for (int bx = 0; bx < cols && inplace; bx++) {
                if (!overlayblockchanged(i, bx, by)) continue;
                int n = 1;
                while (bx + n < cols && overlayblockchanged(i, bx + n, by)) n++;
                inplace = r4444update(b.overlaytex, b.overlayw, b.overlayh, b.overlay, bx * OVBLOCK, by * OVBLOCK,
                                      n * OVBLOCK, OVBLOCK, 1, texdepth) != 0;
                bx += n - 1;
            }
        if (inplace)
            clearoverlaychanges(i);
        else
            freeoverlaytex(i);
    }
}
