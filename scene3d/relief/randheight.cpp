#include "scene3d/relief/randheight.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/bands.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"

randboardrec randboard{};
blueprintrec blueprint{};

namespace {

bool onboard(int x, int y)
{
    return x >= 0 && y >= 0 && x < randboard.rbw && y < randboard.rbh;
}

float &cellat(int x, int y)
{
    return randboard.cells[static_cast<long>(x) + static_cast<long>(y) * randboard.rbw];
}

void progressto(crhprogress progress, int stage)
{
    if (progress) progress(stage);
}

int clampedclass(int x, int y)
{
    const int c = bpclass(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

struct bumprec {
    int x, y, r;
    float a;
};

// A cluster of bumps: one of radius R at the centre, then three times as
// many of half the radius scattered over a growing square, and so on. The
// sign of each bump's height comes from heightof. The bumps are drawn into
// the list, to be raised later in the order drawn.
template <class Height>
void bumpcluster(int cx, int cy, int R, std::vector<bumprec> &out, Height heightof)
{
    int n = 1;
    for (int e = R; e > 0; e /= 2) {
        const int spread = R - e;
        const int ox = cx - spread / 2, oy = cy - spread / 2;
        for (int i = 0; i < n; i++) {
            const int x = rndn(spread) + ox;
            const int y = rndn(spread) + oy;
            const float t = frnd();
            out.push_back({x, y, e, heightof(t, e)});
        }
        n *= 3;
    }
}

void hillcluster(int cx, int cy, int R, std::vector<bumprec> &out, float amp)
{
    bumpcluster(cx, cy, R, out, [amp](float t, int e) { return (t - 0.5f) * 2 * e * amp; });
}

// Only ever lowers the ground, so it never marks the mask.
void dipcluster(int cx, int cy, int R, std::vector<bumprec> &out, float amp)
{
    bumpcluster(cx, cy, R, out, [amp](float t, int e) { return -(t * e * amp); });
}

// Raises the rows y0..y1 of a bump (the rows of one band of the board).
void addbumprows(int cx, int cy, int r, float a, short *mask, int y0, int y1);

// Raises a batch of bumps, drawn beforehand, in the order drawn. The board
// is cut into bands of rows and each band raises, in that order, the rows
// of the bumps that reach into it: every cell gets the same sums in the
// same order as when the bumps are raised one by one, whichever thread
// raises its band.
constexpr int BUMPBAND = 32;

// Asks for the rows of a small bump ahead of its raising.
void fetchbump(const bumprec &q)
{
    const int w = randboard.rbw, h = randboard.rbh;
    const int x0 = std::max(q.x - q.r, 0), x1 = std::min(q.x + q.r, w - 1);
    if (x0 > x1) return;
    for (int yy = std::max(q.y - q.r, 0); yy <= std::min(q.y + q.r, h - 1); yy++) {
        const float *row = &cellat(0, yy);
        for (int xx = x0; xx <= x1; xx += 16) {
            __builtin_prefetch(row + xx);
            // A loop of nothing but hints would be dropped by the compiler.
            asm volatile("");
        }
        __builtin_prefetch(row + x1);
    }
}

// On one thread the bumps are raised one by one; the rows of the small
// ones, scattered over the board, are fetched while earlier ones are raised.
void raiseinorder(const std::vector<bumprec> &b, short *mask)
{
    constexpr int AHEAD = 40, SMALL = 16;
    const int m = static_cast<int>(b.size());
    for (int j = 0; j < m; j++) {
        if (j + AHEAD < m && b[static_cast<size_t>(j + AHEAD)].r <= SMALL) fetchbump(b[static_cast<size_t>(j + AHEAD)]);
        const bumprec &q = b[static_cast<size_t>(j)];
        addbumprows(q.x, q.y, q.r, q.a, mask, 0, randboard.rbh - 1);
    }
}

void raisebumps(const std::vector<bumprec> &b, short *mask)
{
    const int h = randboard.rbh;
    if (b.empty() || h < 1) return;
    if (bandthreads() <= 1) {
        raiseinorder(b, mask);
        return;
    }
    const int nb = (h + BUMPBAND - 1) / BUMPBAND;
    // The bumps of each band, band after band, in drawn order.
    std::vector<int> first(static_cast<size_t>(nb) + 1, 0);
    auto bandsof = [&](const bumprec &q, int *b0, int *b1) {
        const int ya = std::max(q.y - q.r, 0), yb = std::min(q.y + q.r, h - 1);
        if (q.r < 1 || ya > yb) return false;
        *b0 = ya / BUMPBAND;
        *b1 = yb / BUMPBAND;
        return true;
    };
    for (const bumprec &q : b) {
        int b0, b1;
        if (!bandsof(q, &b0, &b1)) continue;
        for (int k = b0; k <= b1; k++) first[static_cast<size_t>(k) + 1]++;
    }
    for (int k = 0; k < nb; k++) first[static_cast<size_t>(k) + 1] += first[static_cast<size_t>(k)];
    std::vector<int> fill(first.begin(), first.end() - 1);
    std::vector<int> order(static_cast<size_t>(first[static_cast<size_t>(nb)]));
    for (int j = 0; j < static_cast<int>(b.size()); j++) {
        int b0, b1;
        if (!bandsof(b[static_cast<size_t>(j)], &b0, &b1)) continue;
        for (int k = b0; k <= b1; k++) order[static_cast<size_t>(fill[static_cast<size_t>(k)]++)] = j;
    }
    // A few bands a thread: fewer waits on the slowest.
    const int per = (nb + 4 * bandthreads() - 1) / (4 * bandthreads());
    overrows(h, per * BUMPBAND, [&](int y0, int y1) {
        for (int k = y0 / BUMPBAND; k <= y1 / BUMPBAND; k++) {
            const int ra = std::max(y0, k * BUMPBAND), rb = std::min(y1, k * BUMPBAND + BUMPBAND - 1);
            for (int j = first[static_cast<size_t>(k)]; j < first[static_cast<size_t>(k) + 1]; j++) {
                const bumprec &q = b[static_cast<size_t>(order[static_cast<size_t>(j)])];
                addbumprows(q.x, q.y, q.r, q.a, mask, ra, rb);
            }
        }
    });
}

// Raises a batch of bumps of a cell or a few (drawn beforehand) in the
// order drawn: each band of rows reads the whole batch and raises the rows
// of those that reach into it, which costs less than sorting them by band.
void raisesmall(const std::vector<bumprec> &b)
{
    const int h = randboard.rbh;
    if (b.empty() || h < 1) return;
    if (bandthreads() <= 1) {
        raiseinorder(b, nullptr);
        return;
    }
    const int per = std::max(BUMPBAND, (h + 4 * bandthreads() - 1) / (4 * bandthreads()));
    overrows(h, per, [&](int y0, int y1) {
        // The band's bumps in drawn order, then raised with the rows of
        // those a little ahead asked for: they lie scattered over the band.
        std::vector<int> mine(b.size());
        size_t k = 0;
        for (size_t j = 0; j < b.size(); j++) {
            mine[k] = static_cast<int>(j);
            k += b[j].y + b[j].r >= y0 && b[j].y - b[j].r <= y1;
        }
        constexpr size_t AHEAD = 24;
        for (size_t j = 0; j < k; j++) {
            if (j + AHEAD < k) fetchbump(b[static_cast<size_t>(mine[j + AHEAD])]);
            const bumprec &q = b[static_cast<size_t>(mine[j])];
            addbumprows(q.x, q.y, q.r, q.a, nullptr, y0, y1);
        }
    });
}

// The bumps of an octave are drawn a batch at a time and then raised band
// by band. Every bump takes as many numbers of the game generator (three;
// a side of a single cell draws none for it), so the bumps are drawn on
// the work threads too, each piece of the batch from the state the
// generator has when the bumps before it are drawn.
void octavebumps(float rough, crhprogress progress)
{
    const int w = randboard.rbw, h = randboard.rbh;
    constexpr int BATCH = 1 << 18, DRAWPIECE = 1 << 13;
    const long long draws = (w > 1) + (h > 1) + 1;
    std::vector<bumprec> b;
    long long n = 1;
    int stage = 40;
    for (int r = std::max(w, h) / 2; r > 0; r /= 2) {
        for (long long i = 0; i < n; i += BATCH) {
            const int m = static_cast<int>(std::min<long long>(BATCH, n - i));
            b.resize(static_cast<size_t>(m));
            progressto(progress, stage);
            const gamerndstate start = gamernd;
            overrows(m, DRAWPIECE, [&](int j0, int j1) {
                gamerndstate g = gamerndafter(start, draws * j0);
                for (int j = j0; j <= j1; j++) {
                    bumprec &q = b[static_cast<size_t>(j)];
                    q.x = rndnfrom(g, w);
                    q.y = rndnfrom(g, h);
                    q.a = (frndfrom(g) - 0.5f) * 2 * r * rough;
                    q.r = r;
                }
            });
            gamernd = gamerndafter(start, draws * m);
            // Bumps of a cell or a few are not sorted into bands: cutting
            // them into bands costs more than raising them.
            if (r <= 2) raisesmall(b);
            else raisebumps(b, nullptr);
        }
        stage++;
        n *= 4;
    }
}

void blueprintrelief(float rough, int accuracy, crhprogress progress)
{
    const int w = randboard.rbw, h = randboard.rbh;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) cellat(x, y) = static_cast<float>(clampedclass(x, y) * accuracy * 10);
    if (accuracy >= 9) return;
    int a = std::max(w, h) / 2, n = 2;
    for (int i = 0; i < std::min(accuracy, 2); i++) {
        n *= 4;
        a /= 2;
    }
    int stage = 40;
    for (;;) {
        const int c = a / 2;
        const float e = a * rough;
        const int a3 = a / 3;
        for (int i = 0; i < n; i++) {
            const int x = rndn(2 * c + w) - c;
            const int y = rndn(2 * c + h) - c;
            // Land under and around the bump pulls it up, sea pushes it down;
            // mixed places get small random bumps.
            const int F = clampedclass(x, y) + clampedclass(x - a3, y) + clampedclass(x + a3, y) +
                          clampedclass(x, y - a3) + clampedclass(x, y + a3);
            const float t = frnd();
            const float height = F != 0 ? F * e * t * (1.0f / 3) : (t - 0.5f) * e * (1.0f / 6);
            addbump(x, y, a, height, nullptr);
            progressto(progress, stage);
        }
        n *= 4;
        stage++;
        if (c < 1) break;
        a = c;
    }
}

float rowmax(int y)
{
    float m = -99999;
    for (int x = 0; x < randboard.rbw; x++) m = std::max(m, GetLevel(x, y));
    return m;
}

float colmax(int x)
{
    float m = -99999;
    for (int y = 0; y < randboard.rbh; y++) m = std::max(m, GetLevel(x, y));
    return m;
}

// Lowers each edge so that the highest level on its outer lines ends 3
// below the sea level, fading to nothing over 30 % of the board.
void coasts(float s)
{
    const int w = randboard.rbw, h = randboard.rbh;
    const double hb = 0.3 * h, wb = 0.3 * w;
    float M = std::max({rowmax(0), rowmax(h / 8), rowmax(h / 10)});
    float dh = s - M - 3;
    dbg("northcoast max %f, sealevel %f, dh %f\n", M, s, dh);
    for (int y = 0; y < hb; y++)
        for (int x = 0; x < w; x++) cellat(x, y) += static_cast<float>(dh * (hb - y) / hb);
    M = std::max({rowmax(h - 1), rowmax(h - h / 8), rowmax(h - h / 10)});
    dh = s - M - 3;
    dbg("southcoast max %f, sealevel %f, dh %f\n", M, s, dh);
    for (int y = h - 1; y >= h - hb && y >= 0; y--)
        for (int x = 0; x < w; x++) cellat(x, y) += static_cast<float>(dh * (y - 0.7 * h) / hb);
    M = std::max({colmax(0), colmax(w / 8), colmax(w / 10)});
    dh = s - M - 3;
    dbg("westcoast max %f, sealevel %f, dh %f\n", M, s, dh);
    for (int x = 0; x < wb; x++)
        for (int y = 0; y < h; y++) cellat(x, y) += static_cast<float>(dh * (wb - x) / wb);
    M = std::max({colmax(w - 1), colmax(w - w / 8), colmax(w - w / 10)});
    dh = s - M - 3;
    dbg("eastcoast max %f, sealevel %f, dh %f\n", M, s, dh);
    for (int x = w - 1; x >= 0.7 * w && x >= 0; x--)
        for (int y = 0; y < h; y++) cellat(x, y) += static_cast<float>(dh * (x - 0.7 * w) / wb);
}

void wrapblendy()
{
    const int n = randboard.rbh / 3;
    for (int x = 0; x < randboard.rbw; x++)
        for (int k = 0; k < n; k++) {
            const float f = static_cast<float>(k) / n;
            cellat(x, k) = (1 - f) * cellat(x, randboard.rbh - 1 - k) + f * cellat(x, k);
        }
}

void wrapblendx()
{
    const int n = randboard.rbw / 3;
    for (int y = 0; y < randboard.rbh; y++)
        for (int k = 0; k < n; k++) {
            const float f = static_cast<float>(k) / n;
            cellat(k, y) = (1 - f) * cellat(randboard.rbw - 1 - k, y) + f * cellat(k, y);
        }
}

// The shared body of CRH and CRH2 from the hill clusters on.
void crhfinish(int w, int h, float *out, int hills, float hillamp, int flags, float seafrac, float *sealevel,
               short *mask, crhprogress progress)
{
    std::vector<bumprec> b;
    for (int i = 0; i < hills; i++) {
        progressto(progress, 65 + (25 * i) / hills);
        const int x = static_cast<int>(rndn(static_cast<int>(w * 0.8)) + w * 0.1);
        const int y = static_cast<int>(rndn(static_cast<int>(h * 0.8)) + h * 0.1);
        const int R = static_cast<int>((frnd() * 0.09 + 0.01) * std::min(w, h));
        hillcluster(x, y, R, b, hillamp);
    }
    raisebumps(b, mask);
    progressto(progress, 90);
    float m = 999999;
    for (int y = 0; y < randboard.rbh; y++)
        for (int x = 0; x < randboard.rbw; x++) m = std::min(m, cellat(x, y));
    float s = m - 0.5f;
    if (sealevel) {
        if (seafrac > 0) {
            for (;;) {
                s += 1;
                int sea = 0, others = 0;
                for (int y = 0; y < randboard.rbh; y += 8)
                    for (int x = 0; x < randboard.rbw; x += 8) {
                        if (cellat(x, y) < s) sea++;
                        else others++;
                    }
                const float f = sea + others ? static_cast<float>(sea) / (sea + others) : 1;
                dbg2("setting sealevel to %.1f (%.1f%%)\n", s, f);
                // Once every sampled cell is sea no higher level can give more;
                // without this a wanted share above 1 would never end.
                if (f >= seafrac || f >= 1) break;
            }
        }
        *sealevel = s;
    }
    if (flags & crh_wrapy) wrapblendy();
    if (flags & crh_wrapx) wrapblendx();
    if (flags & crh_coasts) {
        fatalif(!sealevel, "sealevel null");
        coasts(s);
    }
    maybebonushills(w, h, flags, mask);
    progressto(progress, 99);
    overrows(h, 64, [&](int y0, int y1) {
        for (int y = y0; y <= y1; y++)
            for (int x = 0; x < w; x++) out[static_cast<long>(y) * w + x] = GetLevel(x, y);
    });
}

}  // namespace

void InitRandboard(int w, int h, float base, float noise)
{
    dbg("InitRandboard %d %d\n", w, h);
    fatalif(w < 1 || h < 1, "InitRandboard, bad!\n");
    freerandboard();
    randboard.rbout = base;
    const long n = static_cast<long>(w) * h;
    randboard.cells = static_cast<float *>(mymalloc(n * static_cast<long long>(sizeof(float))));
    randboard.rbw = w;
    randboard.rbh = h;
    if (base == -1) {
        // Left for the caller to fill, but never as stale heap bytes.
        std::memset(randboard.cells, 0, n * sizeof(float));
        return;
    }
    // Each band of rows draws its cells' numbers from where the generator
    // will stand when it comes to them, one draw a cell in reading order.
    const gamerndstate start = gamernd;
    overrows(h, 64, [&](int y0, int y1) {
        gamerndstate g = gamerndafter(start, static_cast<long long>(y0) * w);
        float *c = randboard.cells + static_cast<long>(y0) * w;
        for (long i = 0, e = static_cast<long>(y1 - y0 + 1) * w; i < e; i++) c[i] = base + (frndfrom(g) - 0.5f) * noise;
    });
    gamernd = gamerndafter(start, n);
}

float GetLevel(int x, int y)
{
    fatalif(!randboard.cells, "GetLevel: init randboard first");
    if (!onboard(x, y)) return randboard.rbout;
    return cellat(x, y);
}

void PutLevel(int x, int y, float v)
{
    fatalif(!randboard.cells, "PutLevel: init randboard first");
    if (!onboard(x, y)) return;
    cellat(x, y) = v;
}

void freerandboard()
{
    if (randboard.cells) myfree(randboard.cells);
    randboard.cells = nullptr;
}

void heightarray2randboard(const float *src, int w, int h)
{
    fatalif(!src || w < 1 || h < 1, "heightarray2randboard: bad array");
    freerandboard();
    randboard.rbw = w;
    randboard.rbh = h;
    randboard.rbout = 0;
    const long n = static_cast<long>(w) * h;
    randboard.cells = static_cast<float *>(mymalloc(n * static_cast<long long>(sizeof(float))));
    std::memcpy(randboard.cells, src, n * sizeof(float));
}

void randboard2heightarray(float *dst, int w, int h)
{
    fatalif(!randboard.cells, "randboard2heightarray: no randboard");
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) dst[static_cast<long>(y) * w + x] = GetLevel(x, y);
    freerandboard();
}

void setblueprint(const unsigned char *rgba, int w, int h, float *sea)
{
    freeblueprint();
    long seacount = 0, landcount = 0;
    if (rgba && w > 0 && h > 0) {
        blueprint.bpw = w;
        blueprint.bph = h;
        blueprint.classes = static_cast<int8_t *>(mymalloc(static_cast<long long>(w) * h));
        for (long i = 0; i < static_cast<long>(w) * h; i++) {
            const int r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
            int8_t c;
            if (std::max(std::abs(g - b), std::abs(g - r)) <= 15)
                c = g < 64 ? -2 : 2;
            else
                c = b < g ? 1 : -1;
            blueprint.classes[i] = c;
            if (c < 0) seacount++;
            else landcount++;
        }
    }
    blueprint.bpsea = seacount + landcount ? static_cast<float>(seacount) / (seacount + landcount) : 0;
    if (sea) *sea = blueprint.bpsea;
}

void freeblueprint()
{
    if (!blueprint.classes) return;
    myfree(blueprint.classes);
    blueprint.classes = nullptr;
    blueprint.bpw = blueprint.bph = 0;
}

int bpclass(int x, int y)
{
    if (!blueprint.classes || randboard.rbw < 1 || randboard.rbh < 1) return 0;
    int bx = static_cast<int>(static_cast<long>(x) * blueprint.bpw / randboard.rbw);
    int by = static_cast<int>(static_cast<long>(y) * blueprint.bph / randboard.rbh);
    bx = std::clamp(bx, 0, blueprint.bpw - 1);
    by = std::clamp(by, 0, blueprint.bph - 1);
    return blueprint.classes[static_cast<long>(bx) + static_cast<long>(by) * blueprint.bpw];
}

namespace {

// Four cells of a bump's row at a time: the same products and quotients in
// double, rounded to float one by one, as the plain loop.
typedef double bump4d __attribute__((vector_size(32)));
typedef float bump4f __attribute__((vector_size(16)));

void bumprow(float *row, int x0, int x1, int cx, double m, double a, double r2)
{
    int x = x0;
    bump4d dx = {static_cast<double>(x0 - cx), static_cast<double>(x0 - cx + 1), static_cast<double>(x0 - cx + 2),
                 static_cast<double>(x0 - cx + 3)};
    for (; x + 3 <= x1; x += 4) {
        const bump4d k = m - dx * dx;
        const bump4f change = __builtin_convertvector(a * k / r2, bump4f);
        bump4f v;
        std::memcpy(&v, row + x, sizeof v);
        v += change;
        std::memcpy(row + x, &v, sizeof v);
        dx += 4.0;
    }
    for (; x <= x1; x++) {
        const double d = x - cx;
        row[x] += static_cast<float>(a * (m - d * d) / r2);
    }
}

}  // namespace

void addbump(int cx, int cy, int r, float a, short *mask)
{
    addbumprows(cx, cy, r, a, mask, 0, randboard.rbh - 1);
}

namespace {

void addbumprows(int cx, int cy, int r, float a, short *mask, int y0, int y1)
{
    // A bump without a radius has no circle to raise.
    if (r < 1 || !randboard.cells) return;
    // A bump of radius 1 raises its one cell by its height: a * (1 - 0) / 1.
    if (r == 1 && !mask) {
        if (cy >= std::max(y0, 0) && cy <= std::min(y1, randboard.rbh - 1) && cx >= 0 && cx < randboard.rbw)
            cellat(cx, cy) += a;
        return;
    }
    const long long r2 = static_cast<long long>(r) * r;
    const int xa = std::max(cx - r, 0), xb = std::min(cx + r, randboard.rbw - 1);
    const int ya = std::max({cy - r, 0, y0}), yb = std::min({cy + r, randboard.rbh - 1, y1});
    for (int y = ya; y <= yb; y++) {
        const long long dy2 = static_cast<long long>(y - cy) * (y - cy);
        if (dy2 >= r2) continue;
        // The cells of the row inside the circle: dx * dx < m.
        const long long m = r2 - dy2;
        long long k = static_cast<long long>(std::sqrt(static_cast<double>(m - 1)));
        while (k > 0 && k * k >= m) k--;
        while ((k + 1) * (k + 1) < m) k++;
        const int x0 = static_cast<int>(std::max<long long>(xa, cx - k));
        const int x1 = static_cast<int>(std::min<long long>(xb, cx + k));
        float *row = &cellat(0, y);
        if (!mask) {
            bumprow(row, x0, x1, cx, static_cast<double>(m), a, static_cast<double>(r2));
            continue;
        }
        for (int x = x0; x <= x1; x++) {
            const long long d2 = static_cast<long long>(x - cx) * (x - cx) + dy2;
            const float change = static_cast<float>(a * static_cast<double>(r2 - d2) / static_cast<double>(r2));
            row[x] += change;
            if (change > 0.5f) mask[static_cast<long>(x) + static_cast<long>(y) * randboard.rbw] = 1;
        }
    }
}

}  // namespace

void CRH(int w, int h, float *out, float base, float rough, int hills, float hillamp, int flags, float seafrac,
         float *sealevel, short *mask, crhprogress progress)
{
    fatalif(!out, "CRH: bad array");
    progressto(progress, 0);
    InitRandboard(w, h, base, rough * 0.2f);
    progressto(progress, 5);
    octavebumps(rough, progress);
    crhfinish(w, h, out, hills, hillamp, flags, seafrac, sealevel, mask, progress);
    freerandboard();
}

void CRH2(int w, int h, float *out, float base, float rough, int hills, float hillamp, int flags, float seafrac,
          float *sealevel, short *mask, crhprogress progress, const unsigned char *rgba, int bw, int bh,
          int accuracy, float *bpseaout)
{
    dbg("CRH2 %d*%d, blueprint %d*%d\n", w, h, bw, bh);
    fatalif(!out, "CRH: bad array");
    progressto(progress, 0);
    InitRandboard(w, h, base, rough * 0.2f);
    setblueprint(rgba, bw, bh, nullptr);
    progressto(progress, 5);
    blueprintrelief(rough, accuracy, progress);
    crhfinish(w, h, out, hills, hillamp, flags, seafrac, sealevel, mask, progress);
    if (bpseaout) *bpseaout = blueprint.bpsea;
    freerandboard();
    freeblueprint();
}

void conelimit(int cx, int cy, float c, float slope, int r)
{
    for (int y = cy - r; y < cy + r; y++)
        for (int x = cx - r; x < cx + r; x++) {
            if (!onboard(x, y)) continue;
            const float m = slope * std::sqrt(static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            float &v = cellat(x, y);
            if (v > c + m) v = c + m;
            else if (v < c - m) v = c - m;
        }
}

namespace {

// Pulls the rectangle towards the plane P(x, y); big changes are cells that
// had to be clamped to within tol of it, small ones cells beyond tol / 4 that
// were eased towards it.
void pulltoplane(int x0, int y0, int dx, int dy, float tol, double xm, double ym, double left, double right,
                 double top, double bottom, double mean, int &small, int &big)
{
    const float q = tol / 4;
    for (int y = y0; y < y0 + dy; y++)
        for (int x = x0; x < x0 + dx; x++) {
            const float P = static_cast<float>(mean + std::fabs(x - xm) * (x >= xm ? right : left) +
                                               std::fabs(y - ym) * (y >= ym ? bottom : top));
            float v = GetLevel(x, y);
            if (v < P - tol) v = P - tol, big++;
            else if (v > P + tol) v = P + tol, big++;
            const float d = v - P;
            if (d < -q) v = P - q + (d + q) * 0.35f, small++;
            else if (d > q) v = P + q + (d - q) * 0.35f, small++;
            PutLevel(x, y, v);
        }
}

double rectmean(int x0, int y0, int dx, int dy)
{
    double sum = 0;
    for (int y = y0; y < y0 + dy; y++)
        for (int x = x0; x < x0 + dx; x++) sum += GetLevel(x, y);
    return sum / (static_cast<double>(dx) * dy);
}

// Pulls the rectangle toward a plane through its mean, tilted as the levels
// at the middle of its left and right edges lean (and of its top and bottom
// edges with both, which also eases the ground around it into the new
// edges). *changed (may be null) gets the cells that were cut hard.
void flattenplane(int x0, int y0, int dx, int dy, float maxslope, float tol, int *changed, bool both)
{
    fatalif(!randboard.cells, "GetLevel: init randboard first");
    if (dx < 1 || dy < 1) {
        if (changed) *changed = 0;
        return;
    }
    const double mean = rectmean(x0, y0, dx, dy);
    const double ym = y0 + dy / 2.0, xm = x0 + dx / 2.0;
    const double ms = maxslope;
    const double left = std::clamp((GetLevel(x0, static_cast<int>(ym)) - mean) * 2 / dx, -ms, ms);
    const double right = std::clamp((GetLevel(x0 + dx, static_cast<int>(ym)) - mean) * 2 / dx, -ms, ms);
    double top = 0, bottom = 0;
    if (both) {
        top = std::clamp((GetLevel(static_cast<int>(xm), y0) - mean) / (dy / 2.0), -ms / 2, ms / 2);
        bottom = std::clamp((GetLevel(static_cast<int>(xm), y0 + dy) - mean) / (dy / 2.0), -ms / 2, ms / 2);
    }
    int small = 0, big = 0;
    pulltoplane(x0, y0, dx, dy, tol, xm, ym, left, right, top, bottom, mean, small, big);
    if (both) {
        for (int x = x0; x < x0 + dx; x++) {
            conelimit(x, y0, GetLevel(x, y0), 0.5f, 20);
            conelimit(x, y0 + dy - 1, GetLevel(x, y0 + dy - 1), 0.5f, 20);
        }
        for (int y = y0; y < y0 + dy; y++) {
            conelimit(x0, y, GetLevel(x0, y), 0.5f, 20);
            conelimit(x0 + dx, y, GetLevel(x0 + dx, y), 0.5f, 20);
        }
    }
    const double cells = static_cast<double>(dx) * dy;
    dbg("%f (%d) small changes and %f (%d) big\n", (small - big) / cells, small, big / cells, big);
    if (changed) *changed = big;
}

}  // namespace

void flattenrect(int x0, int y0, int dx, int dy, float maxslope, float tol, int *changed)
{
    flattenplane(x0, y0, dx, dy, maxslope, tol, changed, true);
}

void flattenx(int x0, int y0, int dx, int dy, float maxslope, float tol, int *changed)
{
    flattenplane(x0, y0, dx, dy, maxslope, tol, changed, false);
}

void maybebonushills(int w, int h, int flags, short *mask)
{
    dbg("maybebonushills spec %d\n", flags);
    auto radius = [w, h]() {
        return std::max(1, static_cast<int>((frnd() * 0.03 + 0.01) * std::min(w, h)));
    };
    std::vector<bumprec> b;
    if ((flags & 10) == 8)
        for (int x = 0; x < w; x++) {
            if (rndn(100) >= 5) continue;
            int y = rndn(5);
            int R = radius();
            dipcluster(x, y, R, b, 0.75f);
            y = h - rndn(5) - 1;
            R = radius();
            dipcluster(x, y, R, b, 0.75f);
        }
    if ((flags & 12) == 8)
        for (int y = 0; y < h; y++) {
            if (rndn(100) >= 5) continue;
            int x = rndn(5);
            int R = radius();
            dipcluster(x, y, R, b, 0.75f);
            x = w - rndn(5) - 1;
            R = radius();
            dipcluster(x, y, R, b, 0.75f);
        }
    raisebumps(b, mask);
}

void scatterbp(int n)
{
    dbg("scatterbp %d\n", n);
    if (!blueprint.classes) return;
    const int w = blueprint.bpw, h = blueprint.bph;
    auto at = [w](int x, int y) -> int8_t & { return blueprint.classes[static_cast<long>(x) + static_cast<long>(y) * w]; };
    auto inside = [w, h](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    for (int i = 0; i < n; i++) {
        const int x = rndn(w - 2) + 1;
        const int y = rndn(h - 2) + 1;
        int nx = x, ny = y;
        if (rndn(2) == 1) ny += rndn(3) - 1;
        else nx += rndn(3) - 1;
        if (!inside(x, y) || !inside(nx, ny)) continue;
        const int8_t centre = at(x, y), other = at(nx, ny);
        if (centre == other) continue;
        const int8_t both = rndn(2) == 0 ? centre : other;
        at(x, y) = both;
        at(nx, ny) = both;
        int fx = nx, fy = ny;
        if (rndn(2) == 1) fy += rndn(3) - 1;
        else fx += rndn(3) - 1;
        if (inside(fx, fy)) at(fx, fy) = centre;
    }
}
