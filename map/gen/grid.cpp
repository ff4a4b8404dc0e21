/*
 * Resizes, paints and measures the generator's global grids: the picture, the owner map and the
 * heights, all of rm.w by rm.h pixels. The resizing functions build a new copy of each grid that
 * exists, swap it in, and then set the size and, where the content moves, the markers in landmap,
 * so that all of them stay in step. The painting functions change the picture in place, while the
 * measuring ones only read owners and heights. precalc fills rmbox and empties the distance cache,
 * which borderdist, countlandsea, LB, SB and RB build on, so it has to run before them and again
 * once owners or size have changed.
 */
#include "map/gen/grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "map/gen/rmstate.h"
#include "runtime/arith.h"
#include "runtime/bands.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "world/provinces/terrain.h"

rmboxrec rmbox[MAXLAND];
int rmhidden = 0;

namespace {

// One distance per pixel, measured for the province that owns the pixel; -1 means not worked out
// yet. Only precalc allocates it and borderdist fills it in on demand.
int16_t *distcache = nullptr;

template <typename T>
T *newgrid(long long n)
{
    T *g = static_cast<T *>(rmgridalloc(n * static_cast<long long>(sizeof(T))));
    rmgridclear(g, n * static_cast<long long>(sizeof(T)));
    return g;
}

// Scales and then shifts the markers of provinces 1 and up. Multiplying comes before the integer
// division, so halving takes 101 to 50, and a later doubling gives 100, not 101. The results must
// fit 16 bits.
void eachmarker(int mul, int div, int dx, int dy)
{
    for (int i = 1; i <= highestland && i < MAXLAND; i++) {
        landmap[i].x = static_cast<int16_t>(landmap[i].x * mul / div + dx);
        landmap[i].y = static_cast<int16_t>(landmap[i].y * mul / div + dy);
    }
}

// A grid every cell of which the caller writes: not cleared first.
template <typename T>
T *freshgrid(long long n)
{
    return static_cast<T *>(rmgridalloc(n * static_cast<long long>(sizeof(T))));
}

}  // namespace

// The picture is averaged over blocks of 2 x 2, but owners and heights take the top left pixel of
// each block: the mean of two owner numbers would name a third province, and a mean height would
// lose the exact RIVERHEIGHT that borderlen looks for. An odd last row or column is dropped, so a
// width of 101 becomes 50.
void halvemap()
{
    const int ow = rm.w, oh = rm.h;
    const int nw = ow / 2, nh = oh / 2;
    const long long n = static_cast<long long>(nw) * nh;
    if (rmimage) {
        uint8_t *g = freshgrid<uint8_t>(n * 4);
        overrows(nh, 32, [&](int ya, int yb) {
            for (int y = ya; y <= yb; y++)
                for (int x = 0; x < nw; x++)
                    for (int c = 0; c < 4; c++) {
                        auto at = [&](int xx, int yy) { return rmimage[(static_cast<long long>(yy) * ow + xx) * 4 + c]; };
                        // The added 2 rounds to the nearest value: 10, 11, 11 and 11 sum to 43,
                        // and 45 >> 2 is 11, where 43 >> 2 would give 10.
                        g[(static_cast<long long>(y) * nw + x) * 4 + c] = static_cast<uint8_t>(
                            (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) >> 2);
                    }
        });
        freeif(rmimage);
        rmimage = g;
    }
    if (rmowner) {
        int16_t *g = freshgrid<int16_t>(n);
        overrows(nh, 32, [&](int ya, int yb) {
            for (int y = ya; y <= yb; y++)
                for (int x = 0; x < nw; x++) g[static_cast<long long>(y) * nw + x] = rmowner[static_cast<long long>(2 * y) * ow + 2 * x];
        });
        freeif(rmowner);
        rmowner = g;
    }
    if (rmh) {
        float *g = freshgrid<float>(n);
        overrows(nh, 32, [&](int ya, int yb) {
            for (int y = ya; y <= yb; y++)
                for (int x = 0; x < nw; x++) g[static_cast<long long>(y) * nw + x] = rmh[static_cast<long long>(2 * y) * ow + 2 * x];
        });
        freeif(rmh);
        rmh = g;
    }
    rm.w = nw;
    rm.h = nh;
    eachmarker(1, 2, 0, 0);
    // The spacing is in pixels, so it follows the resolution.
    rm.mindist *= 0.5f;
}

// Every old pixel becomes a block of 2 x 2 equal ones, with nothing interpolated, so owner numbers
// and exact heights survive. Detail lost in halvemap does not come back.
void doublemap()
{
    const int ow = rm.w, oh = rm.h;
    const int nw = ow * 2, nh = oh * 2;
    const long long n = static_cast<long long>(nw) * nh;
    if (rmimage) {
        uint8_t *g = freshgrid<uint8_t>(n * 4);
        overrows(nh, 32, [&](int ya, int yb) {
            for (int y = ya; y <= yb; y++)
                for (int x = 0; x < nw; x++)
                    std::memcpy(&g[(static_cast<long long>(y) * nw + x) * 4], &rmimage[(static_cast<long long>(y / 2) * ow + x / 2) * 4], 4);
        });
        freeif(rmimage);
        rmimage = g;
    }
    if (rmowner) {
        int16_t *g = freshgrid<int16_t>(n);
        overrows(nh, 32, [&](int ya, int yb) {
            for (int y = ya; y <= yb; y++)
                for (int x = 0; x < nw; x++) g[static_cast<long long>(y) * nw + x] = rmowner[static_cast<long long>(y / 2) * ow + x / 2];
        });
        freeif(rmowner);
        rmowner = g;
    }
    if (rmh) {
        float *g = freshgrid<float>(n);
        overrows(nh, 32, [&](int ya, int yb) {
            for (int y = ya; y <= yb; y++)
                for (int x = 0; x < nw; x++) g[static_cast<long long>(y) * nw + x] = rmh[static_cast<long long>(y / 2) * ow + x / 2];
        });
        freeif(rmh);
        rmh = g;
    }
    rm.w = nw;
    rm.h = nh;
    eachmarker(2, 1, 0, 0);
    rm.mindist *= 2.0f;
}

namespace {

// Copies every grid into a new one of nw x nh, sample (x, y) to (x + dx,
// y + dy); samples that fall outside are lost.
template <typename T>
T *regridone(T *old, int ow, int oh, int nw, int nh, int dx, int dy, int per)
{
    T *g = freshgrid<T>(static_cast<long long>(nw) * nh * per);
    // With ow = nw = 100 and dx = 10, columns 0 to 89 are kept and land in 10 to 99; with dx =
    // -10, columns 10 to 99 land in 0 to 89. x1 is one past the last kept column.
    const int x0 = std::max(0, -dx), x1 = std::min(ow, nw - dx);  // source columns kept
    // Row by row on the work threads: the kept samples copied, the rest 0.
    overrows(nh, 32, [&](int ya, int yb) {
        for (int ny = ya; ny <= yb; ny++) {
            T *row = &g[static_cast<long long>(ny) * nw * per];
            const int y = ny - dy;
            // A shift wider than the grid leaves x1 below x0. Without this test the copy length b
            // - a would be negative and turn into a huge size_t.
            if (x1 <= x0 || y < 0 || y >= oh) {
                std::memset(row, 0, static_cast<size_t>(nw) * per * sizeof(T));
                continue;
            }
            const int a = x0 + dx, b = x1 + dx;  // the kept columns in the new row
            // The cleared left part, the copied middle and the cleared right part cover the row
            // exactly. They have to, since the new grid was not cleared when allocated.
            std::memset(row, 0, static_cast<size_t>(a) * per * sizeof(T));
            std::memcpy(row + static_cast<long long>(a) * per, &old[(static_cast<long long>(y) * ow + x0) * per],
                        static_cast<size_t>(b - a) * per * sizeof(T));
            std::memset(row + static_cast<long long>(b) * per, 0, static_cast<size_t>(nw - b) * per * sizeof(T));
        }
    });
    return g;
}

// Leaves the markers alone, so a caller that shifts the content must move them too. New area gets
// owner 0, height 0 and picture bytes of 0. rm.w and rm.h change last, after every grid has been
// copied with the old size.
void regrid(int nw, int nh, int dx, int dy)
{
    const int ow = rm.w, oh = rm.h;
    if (rmimage) {
        uint8_t *g = regridone(rmimage, ow, oh, nw, nh, dx, dy, 4);
        freeif(rmimage);
        rmimage = g;
    }
    if (rmowner) {
        int16_t *g = regridone(rmowner, ow, oh, nw, nh, dx, dy, 1);
        freeif(rmowner);
        rmowner = g;
    }
    if (rmh) {
        float *g = regridone(rmh, ow, oh, nw, nh, dx, dy, 1);
        freeif(rmh);
        rmh = g;
    }
    rm.w = nw;
    rm.h = nh;
}

}  // namespace

// Adds the columns at the east and the rows at the south. The content keeps its coordinates, so
// the markers need no move.
void padmap(int dx, int dy)
{
    regrid(rm.w + dx, rm.h + dy, 0, 0);
}

// The size stays the same: content pushed over an edge is lost and the strip it leaves is zero.
void padmapcentred(int dx, int dy)
{
    regrid(rm.w, rm.h, dx, dy);
    eachmarker(1, 1, dx, dy);
}

// An odd amount puts the extra line at the east or south: dx = 5 gives 2 new columns at the west
// and 3 at the east.
void padmaparound(int dx, int dy)
{
    regrid(rm.w + dx, rm.h + dy, dx / 2, dy / 2);
    eachmarker(1, 1, dx / 2, dy / 2);
}

// Column i is mixed with its mirror column at the east, which itself is not changed. With a width
// of 100 and a share of 0.1, column 0 becomes a copy of column 99, so the heights meet at the
// seam, column 5 is half itself and half column 94, and from column 10 on nothing changes. Above a
// share of one half, mirror columns would themselves have been blended already.
void blendwrapx(float share)
{
    // Written as a negation so that a NaN share is turned away too.
    if (!(share > 0) || !rmh) return;
    const int n = static_cast<int>(static_cast<float>(rm.w) * share);
    if (n <= 0) return;
    for (int y = 0; y < rm.h; y++)
        for (int i = 0; i < n; i++) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            float &h = rmh[rmidx(i, y)];
            h = (1 - t) * rmh[rmidx(rm.w - 1 - i, y)] + t * h;
        }
}

// The same blend for rows: row 0 becomes a copy of the bottom row, and the bottom row's influence
// fades out downwards over n rows.
void blendwrapy(float share)
{
    if (!(share > 0) || !rmh) return;
    const int n = static_cast<int>(static_cast<float>(rm.h) * share);
    if (n <= 0) return;
    for (int x = 0; x < rm.w; x++)
        for (int r = 0; r < n; r++) {
            const float t = static_cast<float>(r) / static_cast<float>(n);
            float &h = rmh[rmidx(x, r)];
            h = (1 - t) * rmh[rmidx(x, rm.h - 1 - r)] + t * h;
        }
}

// Needs the heights to exist. A NaN sample counts in the total but never as below, and a grid
// without pixels gives 0.
float partbelow(float level)
{
    long long n = 0, below = 0;
    for (int y = 0; y < rm.h; y += 4)
        for (int x = 0; x < rm.w; x += 2) {
            n++;
            if (rmh[rmidx(x, y)] < level) below++;
        }
    return n > 0 ? static_cast<float>(below) / static_cast<float>(n) : 0.0f;
}

// Must pick the very samples partbelow picks, or the two would give different shares for one
// level.
rmsamples belowsamples()
{
    rmsamples s;
    // Both divisions round up, as the loops of partbelow start at 0: a height of 10 has the sample
    // rows 0, 4 and 8, so 3, and a width of 5 has the columns 0, 2 and 4.
    const int rows = (rm.h + 3) / 4, per = (rm.w + 1) / 2;
    s.n = static_cast<long long>(rows) * per;
    constexpr int BAND = 32;
    // All parts exist before the threads start, so each band fills its own vector without a lock.
    // Finding it as ra / BAND relies on bands that start at multiples of BAND.
    s.parts.resize(static_cast<size_t>((rows + BAND - 1) / BAND));
    overrows(rows, BAND, [&s](int ra, int rb) {
        std::vector<float> &part = s.parts[static_cast<size_t>(ra / BAND)];
        part.reserve(static_cast<size_t>(rb - ra + 1) * ((rm.w + 1) / 2));
        for (int r = ra; r <= rb; r++)
            for (int x = 0; x < rm.w; x += 2) {
                const float v = rmh[rmidx(x, 4 * r)];
                // Only NaN differs from itself. It has to stay out because it would break the
                // ordering std::sort and lower_bound depend on; s.n still counts it.
                if (v == v) part.push_back(v);
            }
        std::sort(part.begin(), part.end());
    });
    return s;
}

// lower_bound stops at the first sample not below the level, so equal samples are not counted, as
// in partbelow: in 1, 2, 2, 5 a level of 2 finds one.
float partbelowin(const rmsamples &s, float level)
{
    long long below = 0;
    for (const std::vector<float> &part : s.parts)
        below += std::lower_bound(part.begin(), part.end(), level) - part.begin();
    return s.n > 0 ? static_cast<float>(below) / static_cast<float>(s.n) : 0.0f;
}

// Pixels outside the grid are ignored. Colours are capped at 255 but not raised to 0, so they must
// not be negative.
void rmsetpixel(int x, int y, int r, int g, int b, int a)
{
    if (!rmimage || x < 0 || y < 0 || x >= rm.w || y >= rm.h) return;
    uint8_t *p = &rmimage[rmidx(x, y) * 4];
    p[0] = static_cast<uint8_t>(std::min(r, 255));
    p[1] = static_cast<uint8_t>(std::min(g, 255));
    p[2] = static_cast<uint8_t>(std::min(b, 255));
    p[3] = static_cast<uint8_t>(a);
}

void rmblendpixel(int x, int y, int r, int g, int b, int s)
{
    if (!rmimage || x < 0 || y < 0 || x >= rm.w || y >= rm.h) return;
    const uint8_t *p = &rmimage[rmidx(x, y) * 4];
    // s is the weight of the new colour out of 255: 200 laid over 100 with s = 51 gives (200 * 51
    // + 100 * 204) / 255 = 120. The pixel's alpha is kept.
    int nr = (r * s + p[0] * (255 - s)) / 255;
    int ng = (g * s + p[1] * (255 - s)) / 255;
    int nb = (b * s + p[2] * (255 - s)) / 255;
    // Pure white marks a province's marker dot; no painting may make it.
    if (nr == 255 && ng == 255 && nb == 255) nr = ng = nb = 254;
    rmsetpixel(x, y, nr, ng, nb, p[3]);
}

void rmdisc(int x, int y, float c, int r, int g, int b, int s)
{
    // A strength under 15 also shrinks the disc drawn: c = 20 with s = 6 stops at a radius of 8.
    // The fade is still reckoned from c, so the pixels that remain keep their share.
    const float l = std::min(c, c * static_cast<float>(s) / 15.0f);
    if (!(l > 0)) return;
    // rmsea, rmnoisef(0) and rmblendpixel for each pixel, with the grids,
    // the sea level and the noise cursor held: a pixel brought into the
    // grid is always inside it. `fall` is (c - d) / c of the pixel's ring.
    const float *heights = rmh;
    const float sealevel = rm.sealevel;
    uint8_t *image = rmimage;
    int64_t &cursor = rmnoisecur[0];
    const float strength = static_cast<float>(s);
    auto paint = [&](int px, int py, float fall) __attribute__((always_inline)) {
        // On a map that does not wrap, pixels beyond the edge are clamped onto it, so an edge
        // pixel can be painted several times by one disc.
        px = rmwrapx(px);
        py = rmwrapy(py);
        const long long at = rmidx(px, py);
        // Sea pixels return before the noise is read, so only land moves the cursor. As cursor
        // refers to the shared position, the next reader carries on from there.
        if (heights[at] < sealevel) return;
        if (++cursor >= RMNOISELEN) cursor = 0;
        const float n = rmnoise[cursor];
        // The noise shifts the fade by a tenth of its distance from 0.5: with fall = 0.5 and s =
        // 200, a noise of 0.5 gives a weight of 100 and a noise of 1 gives 110.
        const int str = static_cast<int>(((n - 0.5f) * 0.1f + fall) * strength);
        // Tested only after the noise was taken, so the cursor advances the same with or without a
        // picture.
        if (!image) return;
        uint8_t *p = image + at * 4;
        int nr = (r * str + p[0] * (255 - str)) / 255;
        int ng = (g * str + p[1] * (255 - str)) / 255;
        int nb = (b * str + p[2] * (255 - str)) / 255;
        // Pure white marks a province's marker dot; no painting may make it.
        if (nr == 255 && ng == 255 && nb == 255) nr = ng = nb = 254;
        p[0] = static_cast<uint8_t>(std::min(nr, 255));
        p[1] = static_cast<uint8_t>(std::min(ng, 255));
        p[2] = static_cast<uint8_t>(std::min(nb, 255));
    };
    // Walks one quarter of the disc and mirrors each pixel into the other three. The tests for 0
    // keep pixels on the axes from being painted twice and the centre four times.
    for (int i = 0; static_cast<float>(i) < l; i++)
        for (int j = 0; static_cast<float>(j) < l; j++) {
            if (static_cast<float>(i * i + j * j) >= l * l) continue;
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            const float fall = (c - d) / c;
            paint(x - j, y - i, fall);
            if (j != 0) paint(x + j, y - i, fall);
            if (i != 0) paint(x - j, y + i, fall);
            if (i != 0 && j != 0) paint(x + j, y + i, fall);
        }
}

void ownerboxes(rmboxrec *box)
{
    for (int o = 0; o < MAXLAND; o++) box[o] = {32001, -1, 32001, -1};
    const int bands = (rm.h + 63) / 64;
    // Each band gathers its own table, so the threads share nothing they write. A province seen in
    // columns 10 to 20 by one band and 5 to 12 by another comes out as 5 to 20 in the merge below.
    std::vector<std::vector<rmboxrec>> part(static_cast<size_t>(std::max(bands, 0)));
    overrows(rm.h, 64, [&](int ya, int yb) {
        std::vector<rmboxrec> &p = part[static_cast<size_t>(ya / 64)];
        p.assign(MAXLAND, {32001, -1, 32001, -1});
        for (int y = ya; y <= yb; y++) {
            const int16_t *row = rmowner + rmidx(0, y);
            for (int x = 0; x < rm.w; x++) {
                const int o = row[x];
                if (o < 0 || o >= MAXLAND) continue;
                rmboxrec &b = p[static_cast<size_t>(o)];
                if (x < b.x0) b.x0 = static_cast<int16_t>(x);
                if (x > b.x1) b.x1 = static_cast<int16_t>(x);
                if (y < b.y0) b.y0 = static_cast<int16_t>(y);
                if (y > b.y1) b.y1 = static_cast<int16_t>(y);
            }
        }
    });
    for (const std::vector<rmboxrec> &p : part)
        for (int o = 0; o < MAXLAND && !p.empty(); o++) {
            const rmboxrec &q = p[static_cast<size_t>(o)];
            if (q.x1 < 0) continue;
            rmboxrec &b = box[o];
            b.x0 = std::min(b.x0, q.x0);
            b.x1 = std::max(b.x1, q.x1);
            b.y0 = std::min(b.y0, q.y0);
            b.y1 = std::max(b.y1, q.y1);
        }
}

void precalc(int progress)
{
    rmprogress(progress, 0, "Precalculating Stuff");
    ownerboxes(rmbox);
    rmprogress(progress, 99, "Precalculating Stuff");
    freeif(distcache);
    const long long n = static_cast<long long>(rm.w) * rm.h;
    // At least one sample is requested, even for an empty grid; each takes two bytes.
    distcache = static_cast<int16_t *>(rmgridalloc(std::max(1LL, n) * 2));
    // Every sample -1: all bytes 0xff.
    overrows(rm.h, 64, [n](int ya, int yb) {
        const long long a = rmidx(0, ya), b = std::min(n, rmidx(0, yb + 1));
        std::fill(distcache + a, distcache + b, static_cast<int16_t>(-1));
    });
    rmhidden = 0;
    for (int i = 1; i <= highestland && i < MAXLAND; i++)
        if (landmap[i].terrain & tmask(32)) rmhidden = 1;
}

// The null pointer is what makes borderdist stop with a message until precalc has run again.
void freebordercache()
{
    freeif(distcache);
    distcache = nullptr;
}

// Gives 0 for a pixel outside the grid or not owned by p. Otherwise it searches p's box for the
// nearest foreign pixel and keeps the answer, so a second call for the pixel costs one lookup.
int borderdist(int p, int x, int y)
{
    if (x < 0 || y < 0 || x >= rm.w || y >= rm.h || rmowner[rmidx(x, y)] != p) return 0;
    fatalif(!distcache, "precalc not done");
    int16_t &c = distcache[rmidx(x, y)];
    if (c >= 0) return c;
    fatalif(p < 0 || p >= MAXLAND, "borderdist: bad lnr");
    const rmboxrec &b = rmbox[p];
    int best = 9999999;
    // Starts one pixel outside the box and looks at every second row and column. That is a quarter
    // of the work, but the distance found can be slightly larger than the true one.
    for (int r = b.y0 - 1; r <= b.y1 + 1; r += 2)
        for (int k = b.x0 - 1; k <= b.x1 + 1; k += 2) {
            // Points off the grid are never skipped, so the rim of the map counts as border.
            if (rmownerat(k, r) == p && k >= 0 && r >= 0 && k < rm.w && r < rm.h) continue;
            int dx = std::abs(k - x), dy = std::abs(r - y);
            // Takes the shorter way round: on a width of 100, columns 2 and 97 are 95 apart
            // directly but 5 across the seam.
            if (rm.hwrap) dx = std::min(dx, std::abs(rm.w - dx));
            if (rm.vwrap) dy = std::min(dy, std::abs(rm.h - dy));
            best = std::min(best, dx * dx + dy * dy);
        }
    c = static_cast<int16_t>(isqrt(best));
    return c;
}

int countlandsea(int p, int *land, int *sea)
{
    // Returns without writing *land or *sea, so a caller that may pass such a number has to set
    // them itself.
    if (p <= 0) return 0;
    fatalif(p >= MAXLAND, "countlandsea: bad lnr");
    const rmboxrec &b = rmbox[p];
    if (b.x1 < 0) {
        *land = *sea = 0;
        return 0;
    }
    int l = 0, s = 0;
    for (int y = b.y0; y <= b.y1; y++)
        for (int x = b.x0; x <= b.x1; x++) {
            if (rmowner[rmidx(x, y)] != p) continue;
            if (rmsea(x, y)) s++;
            else l++;
        }
    *land = l;
    *sea = s;
    return l + s;
}

// The margin is on the low side only, because a scanned pixel looks east and south: for a box of
// columns 10 to 20, column 9 can still meet b at 10, while column 21 cannot meet it at all.
void rmpairbox(int b, int *x0, int *x1, int *y0, int *y1)
{
    if (b < 1 || b >= MAXLAND) return;
    const rmboxrec &o = rmbox[b];
    if (o.x1 < 0) {
        *y1 = *y0 - 1;
        return;
    }
    *x0 = std::max(*x0, o.x0 - 1);
    *x1 = std::min(*x1, static_cast<int>(o.x1));
    *y0 = std::max(*y0, o.y0 - 1);
    *y1 = std::min(*y1, static_cast<int>(o.y1));
}

namespace {

// Border pixels between a and b of one class: 0 land, 1 sea, 2 river.
int borderlen(int a, int b, int kind, const char *noowner, const char *noh, const char *badpre)
{
    fatalif(!rmowner, noowner);
    fatalif(!rmh, noh);
    // a must own pixels, so an empty box here stops the program, while an empty box for b merely
    // gives a count of 0. The messages are passed in so that they name the function called.
    fatalif(a < 0 || a >= MAXLAND || rmbox[a].x1 < 0, badpre);
    const rmboxrec &bx = rmbox[a];
    int y0 = std::max(bx.y0 - 1, 0), y1 = bx.y1 - 1;
    int x0 = std::max(bx.x0 - 1, 0), x1 = bx.x1 - 1;
    rmpairbox(b, &x0, &x1, &y0, &y1);
    if (y0 > y1) return 0;
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            const int f = rmownerat(x, y);
            int g = rmownerat(x + 1, y);
            // The south neighbour is looked at only when the east one has the same owner, so a
            // pixel adds at most 1 even where it touches the other province on both sides.
            if (g == f) {
                g = rmownerat(x, y + 1);
                if (g == f) continue;
            }
            if (!((a == f && b == g) || (a == g && b == f))) continue;
            const float h = rmh[rmidx(x, y)];
            // The height of (x, y) alone decides the class, not that of its neighbour. The classes
            // overlap: a river pixel also counts as land or sea, by how its height compares with
            // the sea level.
            if (kind == 0 ? h >= rm.sealevel : kind == 1 ? h < rm.sealevel : h == RIVERHEIGHT) n++;
        }
    return n;
}

}  // namespace

int LB(int a, int b)
{
    return borderlen(a, b, 0, "LB: no rmowner", "LB: no rmh", "LB: bad precalc");
}

int SB(int a, int b)
{
    return borderlen(a, b, 1, "SB: no rmowner", "SB: no rmh", "SB: bad precalc");
}

int RB(int a, int b)
{
    return borderlen(a, b, 2, "RB: no rmowner", "RB: no rmh", "RB: bad precalc");
}

// Probes just four points, d pixels west, east, north and south, so land between them goes
// unnoticed. Probes are clamped even on a wrapping map: x = 3 with d = 5 looks at column 0.
int landnear(int x, int y, int d)
{
    const int pts[4][2] = {{x - d, y}, {x + d, y}, {x, y - d}, {x, y + d}};
    for (const auto &p : pts) {
        const int px = std::clamp(p[0], 0, rm.w - 1), py = std::clamp(p[1], 0, rm.h - 1);
        if (!rmsea(px, py)) return 1;
    }
    return 0;
}
