/*
 * Keeps one picture per map plane, renders it on demand and makes provinces from the white dots of
 * a picture. LoadBigMap renders the active plane when it has no picture or an outdated one, then
 * notes the look of its provinces in the snap arrays. checkoutdated compares the provinces with
 * those notes and only marks the plane, so the repaint waits for the next LoadBigMap. Flushing
 * nulls each pointer it frees, and a null rgba makes LoadBigMap render again.
 */
#include "map/picture/bigmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "map/gen/recipe.h"
#include "map/gen/rmstate.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/composite.h"
#include "map/reader/mapfile.h"
#include "media/gl/texture.h"
#include "media/image/imgfile.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/orders/comsel.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

std::array<bigmaprec, 10> bigmap;
std::array<uint64_t, MAXLAND> snapterrain;
std::array<int32_t, MAXLAND> snapcold;
std::array<int32_t, MAXLAND> snapdeath;
int bigmaptransparent = 0;
int mapmipmaps = 1;
int mapfilterword = mapfilter_editor;

namespace {

template <typename T>
void release(T *&q)
{
    if (q) myfree(q);
    q = nullptr;
}

}  // namespace

int LoadBigMap()
{
    const int p = activeplane;
    fatalif(p < 0 || p >= MAXPLANES, "LoadBigMap: bad plane");
    bigmaprec &b = bigmap[p];
    if (b.rgba && !b.outdated) return 1;
    dbg("LoadBigMap '%s' pn %d, outdated %d\n", b.imagepath, p, b.outdated);
    if (b.imagepath[0] == 0) {
        char folder[1500];
        if (findmapfilefromimg(settings.gamename, plane[p].text2, folder, sizeof folder) < 1) {
            maprefuse("imagefile not found '%.200s' gn '%s'", plane[p].text2, settings.gamename);
            return 0;
        }
        std::snprintf(b.imagepath, BIGMAPPATHLEN, "%s/%s", folder, plane[p].text2);
        dbg("Finding imagefile: '%s'\n", b.imagepath);
    }
    // A failure from here on leaves the plane without a picture and outdated as it was; the null
    // rgba makes the next call try again. A failed folder lookup above still keeps the old
    // picture.
    release(b.rgba);
    bigmaptransparent = 0;
    int w = 0, h = 0;
    if (hasext(b.imagepath, ".zmp")) {
        // A generated map: painted again from its recipe; the picture the
        // redraw leaves behind becomes the plane's.
        char path[BIGMAPPATHLEN];
        mystrcpy(path, b.imagepath, sizeof path);
        if (RMR(path, p, 2) != 1) return 0;
        // The record takes over the buffer, and rmimage is nulled so that the two do not both own
        // it.
        b.rgba = rmimage;
        rmimage = nullptr;
        w = rm.w;
        h = rm.h;
    } else {
        if (tgafileinfo(b.imagepath, &w, &h) < 0 || w < 1 || h < 1) {
            maprefuse("Failed to render map tga '%.300s'", b.imagepath);
            return 0;
        }
        if (w > BIGMAPMAXSIDE || h > BIGMAPMAXSIDE) {
            maprefuse("map picture '%.300s' of %dx%d pixels is too large", b.imagepath, w, h);
            return 0;
        }
        b.rgba = RenderMapTGA(p, b.imagepath, &w, &h);
        if (!b.rgba) {
            maprefuse("Failed to render map tga '%.300s'", b.imagepath);
            return 0;
        }
    }
    b.width = w;
    b.height = h;
    b.lasttilew = b.lasttileh = 1024;
    // A negative first is raised to 0, and a last of -1 runs the loop zero times.
    for (int l = std::max(plane[p].first, 0); l <= plane[p].last && l < MAXLAND; l++) {
        snapterrain[l] = landmap[l].terrain;
        snapdeath[l] = getscale(l, sc_death);
        snapcold[l] = getscale(l, sc_cold);
    }
    b.outdated = 0;
    clearcomsel();
    dbg("LoadBigMap finished\n");
    return 1;
}

void checkoutdated()
{
    constexpr uint64_t LOOK = 0x11008019f4ULL;
    const uint64_t hidden = tmask(32);
    for (int p = 0; p < MAXPLANES; p++) {
        if (bigmap[p].outdated) continue;
        for (int l = std::max(plane[p].first, 0); l <= plane[p].last && l < MAXLAND; l++) {
            const uint64_t was = snapterrain[l], now = landmap[l].terrain;
            const char *why = nullptr;
            // A province hidden at the last render counts only once it is revealed; while it stays
            // hidden, changes to its terrain or scales do not matter.
            if (was & hidden) {
                if (!(now & hidden)) why = "plane %d outdated in lnr %d\n";
            } else if ((was ^ now) & LOOK) {
                why = "plane %d outdated in lnr %d\n";
            } else if (getscale(l, sc_cold) != snapcold[l]) {
                why = "plane %d cold outdated in lnr %d\n";
            } else if (getscale(l, sc_death) != snapdeath[l]) {
                why = "plane %d death outdated in lnr %d\n";
            }
            if (!why) continue;
            bigmap[p].outdated = 1;
            dbg(why, p, l);
            break;
        }
    }
}

// Leaves imagepath, outdated, the overlay and the textures alone: the next LoadBigMap can render
// without a new folder lookup, and freeoverlay and freeplanetex handle the rest.
void FlushBigMap(int p)
{
    fatalif(p < 0 || p > 9, "FBM");
    bigmaprec &b = bigmap[p];
    if (b.rgba) dbg("Flushing bigmap rgba, pn%d\n", p);
    release(b.rgba);
    if (b.border) dbg("Flushing bigmap border, pn%d\n", p);
    release(b.border);
    b.borderw = b.borderh = 0;
    release(b.borddist);
    release(b.bordland);
    release(b.borddist2);
    release(b.bordland2);
}

// Any plane's, not only those up to the highest: a world cleared or a plane
// read anew may sit above the highest plane, and its old overlay is still
// held there.
void freeoverlay(int p)
{
    for (int i = 0; i < MAXPLANES; i++) {
        if (p != -1 && i != p) continue;
        if (bigmap[i].overlay) dbg2("Flushing bigmap overlay, pn%d\n", i);
        release(bigmap[i].overlay);
        bigmap[i].ovmode = 0;
    }
}

// Each texture name is zeroed after its deletion, so a second call deletes nothing; a plane out of
// range is ignored.
void freeplanetex(int p)
{
    dbg2("Free bigmap tex pn%d\n", p);
    if (p < 0 || p >= MAXPLANES) return;
    bigmaprec &b = bigmap[p];
    for (auto &col : b.tiletex)
        for (auto &row : col)
            for (uint32_t &t : row)
                if (t) deletetex(t), t = 0;
    b.texready = 0;
    if (b.overlaytex) deletetex(b.overlaytex), b.overlaytex = 0;
}

void FlushBigMapCache()
{
    dbg("FlushBigMapCache\n");
    // Every plane, not only those up to the highest: a world cleared before
    // this call has lowered the highest plane, and the pictures of the
    // planes it had above are still held.
    for (int p = 0; p < MAXPLANES; p++) {
        FlushBigMap(p);
        freeoverlay(p);
        bigmap[p].autozoom = 0;
        freeplanetex(p);
    }
}

void resetbigmaps()
{
    // Clearing the planes flushes the cache of every plane, whichever the
    // highest was.
    clearlands(1);
    clearplanes();
    // Zeroing frees nothing, so a buffer still held by a record here would be lost: the flush has
    // to come first. It also empties imagepath, which a flush keeps, so the next load looks the
    // folder up anew.
    for (bigmaprec &b : bigmap) std::memset(&b, 0, sizeof b);
}

int FindCapitals(const char *gn, const char *file)
{
    const int p = activeplane;
    dbg("FindCapitals for '%s' on '%s' (plane %d)\n", gn, file, p);
    fatalif(p < 0, "FC: no plane");
    char folder[1500];
    if (findmapfilefromimg(gn, file, folder, sizeof folder) < 1) {
        mess("*** FindCapitals: map recipe '%s' not found\n", file);
        return 1;
    }
    char path[3100];
    std::snprintf(path, sizeof path, "%s/%s", folder, file);
    if (hasext(file, ".zmp")) {
        // A generated map: its recipe holds the markers and terrain.
        if (LPR(path, p, 2) != 1) return 0;
    } else {
        // Set here so that LoadBigMap skips its own lookup, which would search for plane[p].text2
        // instead of file.
        mystrcpy(bigmap[p].imagepath, path, BIGMAPPATHLEN);
        if (!LoadBigMap() || !FindCapitalsFromImg(path, p)) return 0;
    }
    dbg("FindCapitals: %d capitals found\n", highestland);
    return 1;
}

int FindCapitalsFromImg(const char *path, int p)
{
    dbg("FindCapitalsFromImg plane %d, '%s'\n", p, path);
    fatalif(p < 0 || p >= MAXPLANES, "FCFI: bad ap");
    int w = 0, h = 0;
    uint8_t *img = loadtga(path, &w, &h, 6);
    if (!img) {
        maprefuse("failed to load '%.300s'", path);
        return 0;
    }
    // With no provinces yet, entry 0 becomes a placeholder off the map, so the first dot gets
    // number 1.
    if (highestland < 0) {
        highestland = 0;
        landmap[0].x = -500;
        landmap[0].y = -500;
        landmap[0].mapint = rnd(1000000);
    }
    int first = 999999, last = -1;
    // The loader gives the bottom row first; markers count rows from the top.
    for (int y = 0; y < h; y++) {
        // With h = 100, y = 0 reads stored row 99. The product is formed in long long because a
        // large picture exceeds the range of int.
        const uint8_t *row = img + static_cast<long long>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; x++) {
            const uint8_t *px = row + x * 4;
            if (px[0] != 255 || px[1] != 255 || px[2] != 255) continue;
            // Tested before the increment: at 1987 one more province is made, number 1988, and
            // further dots are ignored.
            if (highestland >= 1988) continue;
            const int l = ++highestland;
            landmap[l].x = static_cast<int16_t>(x);
            landmap[l].y = static_cast<int16_t>(y);
            landmap[l].mapint = rnd(1000000);
            if (l < first) first = l;
            if (l > last) last = l;
        }
    }
    myfree(img);
    // last is still -1 when no dot was taken; the plane then keeps its old range.
    if (last >= 0) {
        plane[p].first = first;
        plane[p].last = last;
    }
    dbg("FindCapitalsFromImg: %d capitals found (%d - %d)\n", highestland, first, last);
    return 1;
}

// Scans every border pixel on each call and skips 0 and below: pixels 0, 7 and 3 give 3 here and 7
// in maxborderland.
int minborderland(int p)
{
    if (p < 0 || p >= MAXPLANES || !bigmap[p].border) return -1;
    const bigmaprec &b = bigmap[p];
    const long long n = static_cast<long long>(b.borderw) * b.borderh;
    int m = 999999;
    for (long long i = 0; i < n; i++)
        if (b.border[i] > 0 && b.border[i] < m) m = b.border[i];
    return m;
}

int maxborderland(int p)
{
    if (p < 0 || p >= MAXPLANES || !bigmap[p].border) return -1;
    const bigmaprec &b = bigmap[p];
    const long long n = static_cast<long long>(b.borderw) * b.borderh;
    int m = -9;
    for (long long i = 0; i < n; i++)
        if (b.border[i] > 0 && b.border[i] > m) m = b.border[i];
    return m;
}
