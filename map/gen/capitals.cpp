#include "map/gen/capitals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "map/gen/rmstate.h"
#include "runtime/bands.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

namespace {

constexpr uint64_t SEABIT = uint64_t{1} << tb_sea;
constexpr uint64_t DEEPBIT = uint64_t{1} << tb_deepsea;

int clampx(int x)
{
    return std::clamp(x, 0, rm.w - 1);
}

int clampy(int y)
{
    return std::clamp(y, 0, rm.h - 1);
}

int seaat(int x, int y)
{
    return rmh[rmidx(clampx(x), clampy(y))] < rm.sealevel;
}

struct spacing {
    int m, d, minsea;
};

spacing calcspacing(int n, int margin)
{
    spacing s;
    s.m = std::max(margin, std::min({25, rm.w / 40, rm.h / 40}));
    const long long a = (static_cast<long long>(rm.h - s.m) * (rm.w - s.m)) / (5LL * std::max(n, 1));
    s.d = static_cast<int>(std::sqrt(static_cast<double>(std::max(a, 0LL))));
    if (rm.seapart > 0.5f) s.d = static_cast<int>((1 - (rm.seapart - 0.5f)) * static_cast<float>(s.d));
    s.minsea = static_cast<int>(static_cast<float>(s.d) * rm.minseadist);
    rm.mindist = static_cast<float>(s.d);
    return s;
}

void newcap(int x, int y, uint64_t mask)
{
    const int l = ++highestland;
    landmap[l].x = static_cast<int16_t>(x);
    landmap[l].y = static_cast<int16_t>(y);
    landmap[l].terrain = mask;
}

// Sea pixels counted over any box in constant time: the sums of every
// rectangle from the grid's corner. A box reaching past an edge counts the
// edge's pixels again for each row or column outside, as seaat does.
struct seasums {
    uint32_t *s = nullptr;  // (w + 1) x (h + 1), a grid of the pool
    int w = 0, h = 0;

    seasums() = default;
    seasums(const seasums &) = delete;
    seasums &operator=(const seasums &) = delete;
    ~seasums() { freeif(s); }

    void make()
    {
        w = rm.w;
        h = rm.h;
        const size_t W = static_cast<size_t>(w) + 1;
        freeif(s);
        s = static_cast<uint32_t *>(rmgridalloc(static_cast<long long>(W) * (h + 1) * 4));
        std::fill(s, s + W, 0u);
        // Each row's running count (written whole by its band, so that the
        // grid's pages are first touched there), then the rows summed down
        // each column.
        overrows(h, 64, [&](int y0, int y1) {
            for (int y = y0; y <= y1; y++) {
                uint32_t *row = &s[(static_cast<size_t>(y) + 1) * W];
                const float *hr = rmh + rmidx(0, y);
                uint32_t c = 0;
                row[0] = 0;
                for (int x = 0; x < w; x++) {
                    c += hr[x] < rm.sealevel;
                    row[x + 1] = c;
                }
            }
        });
        overrows(w + 1, 256, [&](int x0, int x1) {
            for (int y = 1; y <= h; y++) {
                uint32_t *row = &s[static_cast<size_t>(y) * W], *up = row - W;
                for (int x = x0; x <= x1; x++) row[x] += up[x];
            }
        });
    }
    // Sea pixels of the grid rectangle [x0, x1) x [y0, y1), inside the grid.
    long long inside(int x0, int x1, int y0, int y1) const
    {
        const size_t W = static_cast<size_t>(w) + 1;
        auto at = [&](int x, int y) { return static_cast<long long>(s[static_cast<size_t>(y) * W + x]); };
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    }
    // Sea of the box [x0, x1) x [y0, y1) with coordinates clamped to the
    // grid: the columns before the first count as the first, and so on.
    long long box(int x0, int x1, int y0, int y1) const
    {
        if (x1 <= x0 || y1 <= y0) return 0;
        struct part {
            int a, b;
            long long times;
        };
        auto parts = [](int lo, int hi, int n, part *p) {
            int k = 0;
            if (lo < 0) p[k++] = {0, 1, std::min(hi, 0) - lo};
            if (std::max(lo, 0) < std::min(hi, n)) p[k++] = {std::max(lo, 0), std::min(hi, n), 1};
            if (hi > n) p[k++] = {n - 1, n, hi - std::max(lo, n)};
            return k;
        };
        part px[3], py[3];
        const int nx = parts(x0, x1, w, px), ny = parts(y0, y1, h, py);
        long long sum = 0;
        for (int i = 0; i < nx; i++)
            for (int j = 0; j < ny; j++) sum += px[i].times * py[j].times * inside(px[i].a, px[i].b, py[j].a, py[j].b);
        return sum;
    }
    // seasquare from the sums.
    bool square(int x, int y, int d) const
    {
        const int hh = d / 2;
        const long long n = 4LL * hh * hh;
        if (n == 0) return false;
        const long long sea = box(x - hh, x + hh, y - hh, y + hh);
        return static_cast<double>(sea) / static_cast<double>(n) > 0.75;
    }
};

}  // namespace

int seasquare(int x, int y, int d)
{
    const int h = d / 2;
    long long n = 0, sea = 0;
    for (int r = y - h; r < y + h; r++)
        for (int c = x - h; c < x + h; c++) {
            n++;
            sea += seaat(c, r);
        }
    if (n == 0) return 0;
    return static_cast<double>(sea) / static_cast<double>(n) > 0.75;
}

int coastsquare(int x, int y, int d)
{
    const int h = d / 2;
    long long n = 0, sea = 0;
    for (int r = y - h; r <= y + h; r++)
        for (int c = x - h; c <= x + h; c++) {
            n++;
            sea += seaat(c, r);
        }
    const double s = static_cast<double>(sea) / static_cast<double>(n);
    return s > 0.01 && s < 0.99;
}

float nearestseacap(int x, int y)
{
    double best = 99999999;
    for (int i = 1; i <= highestland; i++) {
        if (!(landmap[i].terrain & SEABIT)) continue;
        const double dx = landmap[i].x - x, dy = landmap[i].y - y;
        best = std::min(best, dx * dx + dy * dy);
    }
    return static_cast<float>(std::sqrt(best));
}

void CreateCapitals(int progress, int nof, int margin)
{
    highestland = 0;
    spacing s = calcspacing(nof, margin);
    dbg("CreateCapitals: nof %d, mindist %d,  minseadist %d (hl %d)\n", nof, s.d, s.minsea, 0);
    int d = s.d, minsea = s.minsea;
    for (int k = 0; k < nof && highestland < MAXLAND - 2; k++) {
        for (int i = 1;; i++) {
            int x, y;
            if (nof == 1 && i <= 5) {
                x = rm.w / 2 - 2 + rnd(5);
                y = rm.h / 2 - 2 + rnd(5);
            } else {
                x = s.m + rnd(rm.w - 2 * s.m);
                y = s.m + rnd(rm.h - 2 * s.m);
            }
            bool ok = !coastsquare(x, y, static_cast<int>(d * 0.25));
            if (ok && seasquare(x, y, static_cast<int>(d * 0.5)) && nearestseacap(x, y) < static_cast<float>(minsea))
                ok = false;
            if (i % 64 == 0) {
                checkkillfile();
                rmprogress(progress, 100 * k / nof, "Placing capitals");
            }
            if (i > 10000) {
                d = static_cast<int>(0.9 * d);
                minsea = static_cast<int>(0.9 * minsea);
                dbg("trouble placing capitals %d %d\n", d, minsea);
                i = 0;
            }
            if (!ok) continue;
            uint64_t mask = 0;
            if (seasquare(x, y, static_cast<int>(d * 0.5))) {
                mask |= SEABIT;
                if (rm.deeplevel > rmh[rmidx(clampx(x), clampy(y))]) mask |= DEEPBIT;
            }
            newcap(x, y, mask);
            break;
        }
    }
    dbg("CreateCapitals: done (hl %d)\n", highestland);
}

namespace {

// One region-filling search for CSC (sea) or CEC (dry). The regions that
// the capitals reach through pixels of the kind are marked; the first
// unmarked pixel in reading order that passes the size tests becomes a new
// capital, whose region is marked in its turn, and the search goes on from
// that pixel: the marks only grow, and the size tests do not depend on
// them, so no pixel before it can pass later.
void extracaps(int progress, int margin, bool sea)
{
    const char *who = sea ? "CSC" : "CEC";
    const char *caption = sea ? "Extra Underwater Capitals" : "Extra Dry Capitals";
    spacing s = calcspacing(std::max(highestland, 1), margin);
    dbg("%s: mindist %d, minseadist %d, highestland %d\n", who, s.d, s.minsea, highestland);
    const int K = s.d / 3;
    const long long n = static_cast<long long>(rm.w) * rm.h;
    uint8_t *mask = static_cast<uint8_t *>(rmgridalloc(n));
    rmgridclear(mask, n);
    // Pixels to spread from, x and y packed in one number (both below 2^15).
    std::vector<int32_t> todo;
    auto packxy = [](int x, int y) { return static_cast<int32_t>(y) << 16 | x; };
    auto kind = [&](int x, int y) { return sea ? rmsea(x, y) : !rmsea(x, y); };
    // Marks every pixel of the kind connected to the marked seeds in todo
    // through the eight neighbours (across a wrapping edge, never across
    // another). A row at a time: each seed grows into the run of its row,
    // and the rows above and below are searched along that run and one
    // pixel past its ends for runs to seed in their turn.
    auto spread = [&]() {
        long long added = 0;
        const int w = rm.w, h = rm.h;
        const bool hw = rm.hwrap != 0, vw = rm.vwrap != 0;
        auto open = [&](int x, int y) { return !mask[rmidx(x, y)] && kind(x, y); };
        while (!todo.empty()) {
            const int32_t i = todo.back();
            todo.pop_back();
            const int x = i & 0xffff, y = i >> 16;
            // The run through the seed, in unwrapped columns.
            int xl = x, xr = x;
            for (;;) {
                int nx = xl - 1;
                if (nx < 0) {
                    if (!hw) break;
                    nx += w;
                }
                if (!open(nx, y)) break;
                mask[rmidx(nx, y)] = 1;
                added++;
                xl--;
            }
            for (;;) {
                int nx = xr + 1;
                if (nx >= w) {
                    if (!hw) break;
                    nx -= w;
                }
                if (!open(nx, y)) break;
                mask[rmidx(nx, y)] = 1;
                added++;
                xr++;
            }
            for (int dy = -1; dy <= 1; dy += 2) {
                int ny = y + dy;
                if (ny < 0 || ny >= h) {
                    if (!vw) continue;
                    ny = rmwrapy(ny);
                }
                bool inrun = false;
                for (int ux = xl - 1; ux <= xr + 1; ux++) {
                    int nx = ux;
                    if (nx < 0 || nx >= w) {
                        if (!hw) {
                            inrun = false;
                            continue;
                        }
                        nx = rmwrapx(nx);
                    }
                    if (!open(nx, ny)) {
                        inrun = false;
                        continue;
                    }
                    // The first pixel of a run seeds it; the rest are marked
                    // when that seed grows.
                    if (inrun) continue;
                    inrun = true;
                    mask[rmidx(nx, ny)] = 1;
                    added++;
                    todo.push_back(packxy(nx, ny));
                }
            }
        }
        dbg2("  spread %lld\n", added);
    };
    checkkillfile();
    rmprogress(progress, 0, caption);
    dbg2("%s: put initial sea caps\n", who);
    for (int i = 1; i <= highestland; i++) {
        int x = landmap[i].x, y = landmap[i].y;
        if (rm.hwrap) x = rmwrapx(x);
        if (rm.vwrap) y = rmwrapy(y);
        if (x < 0 || y < 0 || x >= rm.w || y >= rm.h) continue;
        if (kind(x, y) && !mask[rmidx(x, y)]) {
            mask[rmidx(x, y)] = 1;
            todo.push_back(packxy(x, y));
        }
    }
    dbg2("%s: spread\n", who);
    rmprogress(progress, 3, caption);
    spread();
    dbg2("%s: check for new\n", who);
    const int sq = static_cast<int>(0.25 * s.d);
    // The size tests read only the heights, which this search leaves alone.
    seasums sums;
    sums.make();
    // A pixel of the kind that passes the size tests.
    auto fitsat = [&](int x, int y) {
        if (!kind(x, y)) return false;
        const bool a = sums.square(x, y, static_cast<int>(0.8 * s.d));
        const bool b = sums.square(x, y, static_cast<int>(0.55 * s.d));
        if (sea ? !(a && b) : (a || b)) return false;
        // Every pixel of the small square of the kind.
        const int q = sq / 2;
        if (q > 0) {
            const long long c = sums.box(x - q, x + q, y - q, y + q);
            if (c != (sea ? 4LL * q * q : 0)) return false;
        }
        return true;
    };
    // With work threads the tests are made for every pixel first, as they
    // read only the heights; a pixel marked already stays marked, so only
    // the others are tested. Alone, the scan tests only the pixels it
    // meets unmarked.
    uint8_t *fits = nullptr;
    if (bandthreads() > 1) {
        fits = static_cast<uint8_t *>(rmgridalloc(n));
        overrows(rm.h, 64, [&](int y0, int y1) {
            for (int y = y0; y <= y1; y++) {
                uint8_t *row = fits + rmidx(0, y);
                std::memset(row, 0, static_cast<size_t>(rm.w));
                if (y < K || y > rm.h - K - 1) continue;
                for (int x = K; x <= rm.w - K - 1; x++) row[x] = !mask[rmidx(x, y)] && fitsat(x, y);
            }
        });
    }
    int pct = sea ? 10 : 75;
    for (int y = K; y <= rm.h - K - 1; y++) {
        if ((y - K) % 10 == 9) pct++;
        checkkillfile();
        rmprogress(progress, pct, caption);
        const uint8_t *fitrow = fits ? fits + rmidx(0, y) : nullptr;
        for (int x = K; x <= rm.w - K - 1; x++) {
            // Most pixels fail the tests: eight of them a word at a time.
            if (fitrow) {
                uint64_t word;
                while (x + 8 <= rm.w - K && (std::memcpy(&word, fitrow + x, sizeof word), word == 0)) x += 8;
                if (x > rm.w - K - 1) break;
            }
            if (fitrow ? !fitrow[x] || mask[rmidx(x, y)] : mask[rmidx(x, y)] || !fitsat(x, y)) continue;
            if (highestland + 5 >= MAXLAND) continue;
            uint64_t m = 0;
            if (sea && sums.square(x, y, static_cast<int>(0.5 * s.d))) {
                m |= SEABIT;
                if (rm.deeplevel > rmh[rmidx(x, y)]) m |= DEEPBIT;
            }
            newcap(x, y, m);
            dbg("%s: new cap at %d,%d!!! (hl %d)\n", who, x, y, highestland);
            // The new capital seeds its own region, so it is not found again.
            mask[rmidx(x, y)] = 1;
            todo.push_back(packxy(x, y));
            spread();
        }
    }
    freeif(fits);
    freeif(mask);
    dbg2("%s: done\n", who);
}

}  // namespace

void CSC(int progress, int margin)
{
    extracaps(progress, margin, true);
}

void CEC(int progress, int margin)
{
    extracaps(progress, margin, false);
}

namespace {

// The stretch of the map around a capital whose pixels of its province
// count towards its centre: a third of the map each way, clamped on an axis
// that does not wrap. On a wrapping axis it is shorter than the map, so a
// pixel lies in it at most once.
struct centrewindow {
    int x0, x1, y0, y1;
};

centrewindow fcwindow(int lnr)
{
    const int mx = landmap[lnr].x, my = landmap[lnr].y;
    centrewindow c = {mx - rm.w / 3, mx + rm.w / 3, my - rm.h / 3, my + rm.h / 3};
    if (!rm.hwrap) {
        c.x0 = clampx(c.x0);
        c.x1 = clampx(c.x1);
    }
    if (!rm.vwrap) {
        c.y0 = clampy(c.y0);
        c.y1 = clampy(c.y1);
    }
    return c;
}

// The coordinate of the window [a, b] that stands for grid coordinate g on
// an axis of n pixels; false when the window does not hold it.
bool inwindow(int g, int a, int b, int n, bool wrap, int *u)
{
    if (!wrap) {
        *u = g;
        return g >= a && g <= b;
    }
    int d = (g - a) % n;
    if (d < 0) d += n;
    *u = a + d;
    return d <= b - a;
}

struct centresum {
    long long sx = 0, sy = 0, n = 0;
};

void centrefromsum(const centresum &s, int *ox, int *oy)
{
    *ox = s.n ? static_cast<int>(s.sx / s.n) : 0;
    *oy = s.n ? static_cast<int>(s.sy / s.n) : 0;
}

}  // namespace

void FC(int lnr, int *ox, int *oy)
{
    fatalif(lnr < 1, "FC: bad lnr");
    const centrewindow c = fcwindow(lnr);
    centresum s;
    for (int y = c.y0; y <= c.y1; y++) {
        const int wy = rm.vwrap ? rmwrapy(y) : y;
        for (int x = c.x0; x <= c.x1; x++) {
            const int wx = rm.hwrap ? rmwrapx(x) : x;
            if (rmowner[rmidx(wx, wy)] != lnr) continue;
            s.sx += x;
            s.sy += y;
            s.n++;
        }
    }
    centrefromsum(s, ox, oy);
}

void CenterCapitals(int progress)
{
    dbg("CenterCapitals: hl %d\n", highestland);
    // Every province's centre as FC gives it, summed in one walk of the
    // grid: moving one capital changes no other province's window, and
    // sums do not depend on the order of their pixels.
    const int hl = std::clamp(highestland, 0, MAXLAND - 1);
    std::vector<centrewindow> win(static_cast<size_t>(hl) + 1);
    std::vector<centresum> sum(static_cast<size_t>(hl) + 1);
    for (int i = 1; i <= hl; i++) win[i] = fcwindow(i);
    for (int y = 0; y < rm.h; y++) {
        checkkillfile();
        const int16_t *row = rmowner + rmidx(0, y);
        for (int x = 0; x < rm.w; x++) {
            const int o = row[x];
            if (o < 1 || o > hl) continue;
            const centrewindow &c = win[o];
            int ux, uy;
            if (!inwindow(y, c.y0, c.y1, rm.h, rm.vwrap != 0, &uy)) continue;
            if (!inwindow(x, c.x0, c.x1, rm.w, rm.hwrap != 0, &ux)) continue;
            centresum &s = sum[o];
            s.sx += ux;
            s.sy += uy;
            s.n++;
        }
    }
    for (int i = 1; i <= highestland; i++) {
        checkkillfile();
        rmprogress(progress, 100 * i / highestland, "Center capitals");
        int cx, cy;
        if (i <= hl) centrefromsum(sum[i], &cx, &cy);
        else FC(i, &cx, &cy);
        if (rm.hwrap) {
            if (cx < 0) cx += rm.w;
            else if (cx >= rm.w) cx -= rm.w;
        }
        if (rm.vwrap) {
            if (cy < 0) cy += rm.h;
            else if (cy >= rm.h) cy -= rm.h;
        }
        cx = clampx(cx);
        cy = clampy(cy);
        const bool seaprov = (landmap[i].terrain & SEABIT) != 0;
        if (rm.underground || (rmsea(cx, cy) != 0) == seaprov) {
            landmap[i].x = static_cast<int16_t>(cx);
            landmap[i].y = static_cast<int16_t>(cy);
        }
    }
    sortcapitals();
}

void sortcapitals()
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 2; k <= highestland; k++) {
            landmaprec &a = landmap[k - 1], &b = landmap[k];
            if (a.y > b.y || (a.y == b.y && a.x > b.x)) {
                std::swap(a.x, b.x);
                std::swap(a.y, b.y);
                std::swap(a.terrain, b.terrain);
                changed = true;
            }
        }
    }
}
