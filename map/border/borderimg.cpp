/*
 * Keeps for each map plane an image with the province number of every pixel, and derives from it
 * how near each pixel is to its two nearest foreign provinces. maybeloadmapborder walks the planes
 * and fills missing images from a recipe, a map file or, failing both, GuessBorders, which gives
 * each pixel to a near province marker. createcoarsemapborder then builds the distance caches in
 * bands of rows. All of it lives in bigmap[p]: the image has to exist before the caches, and a new
 * image frees the old one.
 */
#include "map/border/borderimg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "map/gen/recipe.h"
#include "map/gen/workq.h"
#include "map/gen/rmstate.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "runtime/arith.h"
#include "runtime/bands.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "map/graph/planes.h"

// Widened before the multiplication so that the square cannot overflow an int.
long long mapmaxpixels = static_cast<long long>(BIGMAPMAXSIDE) * BIGMAPMAXSIDE;

// -1 stands for a pixel outside the image, a missing image and a pixel filled with -1 alike, so
// callers cannot tell them apart by the result.
int getborderpix(int p, int x, int y)
{
    if (p < 0 || p >= MAXPLANES || !bigmap[p].border) {
        mess("*** no borders for plane %d\n", p);
        return -1;
    }
    const bigmaprec &b = bigmap[p];
    if (x < 0 || y < 0 || x >= b.borderw || y >= b.borderh) return -1;
    return b.border[static_cast<long long>(y) * b.borderw + x];
}

void setborderpix(int p, int x, int y, int v)
{
    if (p < 0 || p >= MAXPLANES || !bigmap[p].border) return;
    bigmaprec &b = bigmap[p];
    if (x < 0 || y < 0 || x >= b.borderw || y >= b.borderh) return;
    // Only the low 16 bits are kept; -1 survives the cut as -1.
    b.border[static_cast<long long>(y) * b.borderw + x] = static_cast<int16_t>(v & 0xffff);
}

// Returns 1 with an image of the plane's present size, or 0 after a refusal. The old image is gone
// in either case, so a failure leaves the plane with none.
int newborderimage(int p, int16_t fill)
{
    fatalif(p < 0 || p >= MAXPLANES, "newborderimage: bad plane");
    bigmaprec &b = bigmap[p];
    if (b.border) myfree(b.border);
    b.border = nullptr;
    b.borderw = b.borderh = 0;
    if (b.width < 1 || b.height < 1) {
        maprefuse("missing #mapsize command");
        return 0;
    }
    const long long n = static_cast<long long>(b.width) * b.height;
    // The pixel count is checked first, so an oversized map is refused without asking for the
    // memory.
    auto *img = n <= mapmaxpixels ? static_cast<int16_t *>(trymalloc(n * 2)) : nullptr;
    if (!img) {
        maprefuse("map picture of %dx%d pixels does not fit in memory", b.width, b.height);
        return 0;
    }
    std::fill(img, img + n, fill);
    // Pointer and sizes are set together after the fill, which keeps the bounds tests of
    // getborderpix and setborderpix true to the buffer.
    b.border = img;
    b.borderw = b.width;
    b.borderh = b.height;
    return 1;
}

namespace {

// Nearest marker of a plane by Euclidean distance, the lower province on
// equal distance, found through a grid of buckets so that a search looks
// at the markers near the point only; the answer is the same as comparing
// every marker of the plane.
struct markergrid {
    // The defaults describe an empty range, for which nearest answers -1 without touching the
    // grid.
    int first = 0, last = -1;
    int ox = 0, oy = 0, cs = 1, gw = 0, gh = 0;
    // The markers of cell c are items[start[c]] up to, but not including, items[start[c + 1]].
    std::vector<int> start, items;

    // Sorts the markers into cells by counting: count per cell, sum the counts into start
    // positions, then place each marker. A plane without provinces leaves the grid empty.
    void build(int p, int w, int h)
    {
        first = plane[p].first < 1 ? 1 : plane[p].first;
        last = plane[p].last < MAXLAND ? plane[p].last : MAXLAND - 1;
        const int n = last - first + 1;
        if (n < 1) return;
        // Takes in the picture, the few columns GuessBorders samples past its right edge and
        // markers lying outside it, so no marker gets a negative cell.
        int minx = 0, miny = 0, maxx = w + 3, maxy = h + 3;
        for (int l = first; l <= last; l++) {
            minx = std::min<int>(minx, landmap[l].x);
            miny = std::min<int>(miny, landmap[l].y);
            maxx = std::max<int>(maxx, landmap[l].x);
            maxy = std::max<int>(maxy, landmap[l].y);
        }
        ox = minx;
        oy = miny;
        const long long area = static_cast<long long>(maxx - minx + 1) * (maxy - miny + 1);
        // Aims at about one marker per cell: a 1600x1200 picture with 300 markers inside has 1604
        // * 1204 / 300 = 6437 pixels for each, so cells of about 80 and a grid of 21 by 16.
        cs = std::max(8, isqrt(static_cast<int>(std::min<long long>(area / n, 1LL << 30))));
        gw = (maxx - minx) / cs + 1;
        gh = (maxy - miny) / cs + 1;
        start.assign(static_cast<size_t>(gw) * gh + 1, 0);
        // Counted one place further on, so that the running sum turns each entry into the start of
        // its cell.
        for (int l = first; l <= last; l++) start[cell(landmap[l].x, landmap[l].y) + 1]++;
        for (size_t i = 1; i < start.size(); i++) start[i] += start[i - 1];
        items.assign(static_cast<size_t>(n), 0);
        // A moving copy of the starts; start itself has to stay intact for nearest.
        std::vector<int> fillat(start.begin(), start.end() - 1);
        for (int l = first; l <= last; l++) items[static_cast<size_t>(fillat[cell(landmap[l].x, landmap[l].y)]++)] = l;
    }
    int cell(int x, int y) const
    {
        return ((y - oy) / cs) * gw + (x - ox) / cs;
    }
    // Searches square rings of cells around the point, one further out each round, and stops when
    // no unseen cell can hold a better marker.
    int nearest(int x, int y) const
    {
        if (last < first) return -1;
        const int cx = std::clamp((x - ox) / cs, 0, gw - 1), cy = std::clamp((y - oy) / cs, 0, gh - 1);
        long long bestd = -1;
        int best = -1;
        for (int r = 0;; r++) {
            const int x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
            for (int gy = std::max(y0, 0); gy <= std::min(y1, gh - 1); gy++) {
                const bool edgerow = gy == y0 || gy == y1;
                for (int gx = std::max(x0, 0); gx <= std::min(x1, gw - 1); gx++) {
                    // Inner cells were seen in earlier rounds, so only the rim of the block is
                    // visited.
                    if (!edgerow && gx != x0 && gx != x1) continue;
                    const int c = gy * gw + gx;
                    for (int i = start[c]; i < start[c + 1]; i++) {
                        const int l = items[i];
                        const long long dx = landmap[l].x - x, dy = landmap[l].y - y;
                        const long long d = dx * dx + dy * dy;
                        if (best < 0 || d < bestd || (d == bestd && l < best)) {
                            bestd = d;
                            best = l;
                        }
                    }
                }
            }
            if (x0 <= 0 && y0 <= 0 && x1 >= gw - 1 && y1 >= gh - 1) break;
            // Without a candidate there is nothing to compare a bound with, so the ring just
            // grows.
            if (best < 0) continue;
            // Markers not yet looked at lie outside the block of cells seen.
            long long bound = 1LL << 40;
            // bound becomes the distance to the nearest side of the block that has cells beyond
            // it; a side at the grid's edge hides nothing and is skipped.
            if (x0 > 0) bound = std::min<long long>(bound, x - (ox + static_cast<long long>(x0) * cs));
            if (x1 < gw - 1) bound = std::min<long long>(bound, ox + static_cast<long long>(x1 + 1) * cs - x);
            if (y0 > 0) bound = std::min<long long>(bound, y - (oy + static_cast<long long>(y0) * cs));
            if (y1 < gh - 1) bound = std::min<long long>(bound, oy + static_cast<long long>(y1 + 1) * cs - y);
            // Strictly greater, because an unseen marker at equal distance may have a lower
            // number: best 10 away with bound 10 searches another ring, with bound 11 it stops.
            if (bound > 0 && bound * bound > bestd) break;
        }
        return best;
    }
};

}  // namespace

// Works in blocks of four pixels from their right end. Only when that pixel differs from prev are
// the three to its left searched one by one; otherwise they take its province without a search.
void GuessBorders(int p)
{
    fatalif(p < 0 || p >= MAXPLANES, "GuessBorders: bad plane");
    const int w = bigmap[p].width, h = bigmap[p].height;
    dbg("GuessBorders pn%d %dx%d\n", p, w, h);
    freeoverlay(p);
    if (!newborderimage(p, -1)) return;
    markergrid g;
    g.build(p, w, h);
    for (int y = 0; y < h; y++) {
        int prev = -1;
        // Runs past the edge so that the last partial block is covered: at width 10 the final x is
        // 11, pixels 8 and 9 are set, and setborderpix drops 10 and 11.
        for (int x = 3; x < w + 3; x += 4) {
            const int v = g.nearest(x, y);
            setborderpix(p, x, y, v);
            if (v == prev) {
                for (int k = 3; k >= 1; k--) setborderpix(p, x - k, y, v);
            } else {
                int last = v;
                for (int k = 1; k <= 3; k++) {
                    last = g.nearest(x - k, y);
                    setborderpix(p, x - k, y, last);
                }
                prev = last;
            }
        }
    }
}

namespace {

// Distances in half pixels for offsets of up to 12 each way: 3 across and 4 down gives isqrt(100)
// = 10. The corner gives about 34 at most, well clear of the 255 that marks an untouched cache
// pixel.
std::array<uint8_t, 25 * 25> disttab;
bool disttabready = false;

void makedisttab()
{
    for (int dy = -12; dy <= 12; dy++)
        for (int dx = -12; dx <= 12; dx++)
            disttab[(dy + 12) * 25 + dx + 12] = static_cast<uint8_t>(std::min(100, isqrt(4 * (dx * dx + dy * dy))));
    disttabready = true;
}

// The pointers are cleared as well, since markborderdist takes a null borddist to mean there are
// no caches.
void freecaches(bigmaprec &b)
{
    for (void *q : {static_cast<void *>(b.borddist), static_cast<void *>(b.bordland), static_cast<void *>(b.borddist2),
                    static_cast<void *>(b.bordland2)})
        if (q) myfree(q);
    b.borddist = b.borddist2 = nullptr;
    b.bordland = b.bordland2 = nullptr;
}

}  // namespace

namespace {

// The marks of border pixel (x, y) of province c towards q on the rows
// y0..y1 of the caches alone. Each cache pixel takes the marks that reach
// it in the order they are given, whichever rows a caller gives: a band of
// rows marked from every border pixel in reach, in reading order, holds
// what the whole picture marked in that order holds.
void markrows(bigmaprec &b, int x, int y, int c, int q, int y0, int y1)
{
    const long long w = b.borderw;
    for (int dx = -12; dx <= 12; dx++) {
        const int px = x + dx;
        if (px < 0 || px >= b.borderw) continue;
        // Clipping to y0..y1 keeps each band writing its own rows only, so threads never share a
        // cache pixel. It also replaces a bounds test on y, so y0 and y1 have to lie inside the
        // image.
        for (int dy = std::max(-12, y0 - y); dy <= 12 && y + dy <= y1; dy++) {
            const long long i = (y + dy) * w + px;
            // A mark stays inside province c; pixels of other provinces in reach are left alone.
            if (b.border[i] != c) continue;
            const int d = disttab[(dy + 12) * 25 + dx + 12];
            const int d1 = b.borddist[i], d2 = b.borddist2[i];
            if (d1 == 255) {
                b.borddist[i] = static_cast<uint8_t>(d);
                b.bordland[i] = static_cast<int16_t>(q);
            } else if (d < d1) {
                // The former nearest moves to second place when it is another province: 10 from
                // province 5, then 4 from province 7, leaves 7 at 4 and 5 at 10. The last test
                // stops q from holding both places.
                if (b.bordland[i] != q && (d2 == 255 || d1 < d2 || b.bordland2[i] == q)) {
                    b.borddist2[i] = static_cast<uint8_t>(d1);
                    b.bordland2[i] = b.bordland[i];
                }
                b.borddist[i] = static_cast<uint8_t>(d);
                b.bordland[i] = static_cast<int16_t>(q);
            } else if (b.bordland[i] != q && (d2 == 255 || d < d2)) {
                b.borddist2[i] = static_cast<uint8_t>(d);
                b.bordland2[i] = static_cast<int16_t>(q);
            }
        }
    }
}

void markat(bigmaprec &b, int x, int y, int q, int y0, int y1)
{
    if (x < 0 || y < 0 || x >= b.borderw || y >= b.borderh) return;
    const int c = b.border[static_cast<long long>(y) * b.borderw + x];
    // Pixels with province 0 or below spread no marks.
    if (c > 0) markrows(b, x, y, c, q, y0, y1);
}

// Rows y0..y1 of the caches: cleared, then marked from every border pixel
// whose marks reach them (12 rows either way, one more for the pixel below
// a marked one), in the order the whole picture is walked.
void coarserows(bigmaprec &b, int y0, int y1)
{
    const long long w = b.borderw, first = y0 * w, n = (y1 - y0 + 1) * w;
    // 255 in every byte means unmarked in the distances and reads as -1 in the 16-bit province
    // caches.
    std::memset(b.borddist + first, 255, static_cast<size_t>(n));
    std::memset(b.borddist2 + first, 255, static_cast<size_t>(n));
    std::memset(b.bordland + first, 255, static_cast<size_t>(n * 2));
    std::memset(b.bordland2 + first, 255, static_cast<size_t>(n * 2));
    for (int y = std::max(0, y0 - 13); y < b.borderh - 1 && y <= y1 + 12; y++) {
        // Visits every second pixel in a chequered pattern. The offset comes from the picture's
        // own row number, so all bands pick the same pixels.
        for (int x = (y & 1); x < b.borderw - 1; x += 2) {
            const int c = b.border[y * w + x], r = b.border[y * w + x + 1], d = b.border[(y + 1) * w + x];
            if (r != c) {
                markat(b, x, y, r, y0, y1);
                // Both sides are marked, each with the other's province. The pixel below is
                // compared only when the right one is the same.
                markat(b, x + 1, y, c, y0, y1);
            } else if (d != c) {
                markat(b, x, y, d, y0, y1);
                markat(b, x, y + 1, c, y0, y1);
            }
        }
    }
}

// Rows of the caches a band takes: the 25 rows of border pixels it marks
// from beyond its own are walked again by its neighbour.
constexpr int COARSEBAND = 128;

}  // namespace

// Adds one border pixel to existing caches over the full height; without an image or caches it
// does nothing.
void markborderdist(int p, int x, int y, int q)
{
    if (p < 0 || p >= MAXPLANES) return;
    bigmaprec &b = bigmap[p];
    if (!b.border || !b.borddist) return;
    if (!disttabready) makedisttab();
    markat(b, x, y, q, 0, b.borderh - 1);
}

void createcoarsemapborder(int p)
{
    if (p < 0 || p >= MAXPLANES) return;
    bigmaprec &b = bigmap[p];
    // The caches are rebuilt only together with the overlay.
    if (b.overlay) return;
    if (!b.border) {
        mess("createcoarsemapborder failed, no bigmapborder\n");
        return;
    }
    timer_start();
    freeoverlay(p);
    dbg("createcoarsemapborder %d*%d\n", b.borderw, b.borderh);
    freecaches(b);
    const long long n = static_cast<long long>(b.borderw) * b.borderh;
    // Left unfilled here, as coarserows clears its rows before it marks them.
    b.borddist = static_cast<uint8_t *>(mymalloc(n));
    b.borddist2 = static_cast<uint8_t *>(mymalloc(n));
    b.bordland = static_cast<int16_t *>(mymalloc(n * 2));
    b.bordland2 = static_cast<int16_t *>(mymalloc(n * 2));
    // Has to be ready before the bands start, so that the threads only read it.
    if (!disttabready) makedisttab();
    // In bands of rows on the map's work threads: each band is marked as
    // the whole picture would mark it, so the caches are the same bytes
    // however the rows are shared out (and on one thread under --nothread).
    if (!settings.nothread) createworkthreads();
    overrows(b.borderh, bandthreads() > 1 ? COARSEBAND : b.borderh, [&b](int y0, int y1) { coarserows(b, y0, y1); });
    timer_stop("Createcoarsemapborder");
}

// Returns 1 when each plane that is not hidden has an image, else 0 at the first failure; images
// loaded before that stay.
int maybeloadmapborder()
{
    dbg("--- maybeloadmapborders ---\n");
    planes();
    const int keep = activeplane;
    int ok = 1;
    for (int p = 0; p <= highestplane && p < MAXPLANES && ok; p++) {
        if (plane[p].pflags & pf_hidden) continue;
        const char *img = plane[p].text2;
        dbg("maybeloadmapborder: pn%d '%s' (%s)\n", p, img, settings.gamename);
        // Set for the loading calls below and put back at the end, so failures leave by break and
        // not by return.
        activeplane = p;
        char folder[1500];
        if (findmapfilefromimg(settings.gamename, img, folder, sizeof folder) < 1) {
            maprefuse("imagefile not found '%.200s' gn '%s'", img, settings.gamename);
            ok = 0;
            break;
        }
        bigmaprec &b = bigmap[p];
        std::snprintf(b.imagepath, BIGMAPPATHLEN, "%s/%s", folder, img);
        dbg("Found imagefile: '%s'\n", b.imagepath);
        // The path is refreshed even for a plane whose image is already there; only the loading is
        // skipped.
        if (b.border) continue;
        dbg("Loading map border plane %d, '%s'\n", p, img);
        if (hasext(img, ".zmp")) {
            if (LPR(b.imagepath, p, 1) != 1) {
                ok = 0;
                break;
            }
            if (!rmowner) {
                maprefuse("no rmowner: the recipe '%.200s' holds no provinces", b.imagepath);
                ok = 0;
                break;
            }
            if (b.width < 1 || b.height < 1) {
                maprefuse("loadmapborder %dx%d", b.width, b.height);
                ok = 0;
                break;
            }
            // An image of the right size is reused; any other is replaced by one filled with 0.
            if (b.borderw != b.width || b.borderh != b.height || !b.border) {
                if (!newborderimage(p, 0)) {
                    ok = 0;
                    break;
                }
            }
            const long long n = static_cast<long long>(b.width) * b.height;
            // Copied only when the recipe has the same size as the picture, since n is counted
            // from the picture.
            if (rm.w == b.width && rm.h == b.height) std::memcpy(b.border, rmowner, static_cast<size_t>(n) * 2);
            dbg("  got map border from rmdata %dx%d\n", b.width, b.height);
        } else if (plane[p].text1[0]) {
            if (ParseMapFile(settings.gamename, plane[p].text1, mp_borders, p) == MAPREFUSED) {
                ok = 0;
                break;
            }
            dbg("  got map border from mapfile\n");
        }
        if (!b.border) {
            dbg("No borders found for plane %d, guessing\n", p);
            // GuessBorders takes its size from the plane, so the picture has to be loaded first
            // when that is unknown.
            if (b.width < 1 || b.height < 1) LoadBigMap();
            GuessBorders(p);
            if (!b.border) ok = 0;
        }
    }
    activeplane = keep;
    return ok;
}
