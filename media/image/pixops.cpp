/*
 * Recolours, keys, flips, shifts, scales, converts and measures pixel blocks that the caller owns,
 * with rows packed tightly and most pixels four bytes in the order red, green, blue, alpha. A
 * pixel mode runs in two steps: pixmode32 first derives alpha from the untouched colours, then
 * hands the folded mode to pixmodecol32 for the colour part, which can also be called alone.
 * Temporary copies are freed before the function returns. The random effects draw from one
 * generator per thread, so their results depend on the number and order of earlier draws since
 * pixrestart.
 */
#include "media/image/pixops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/heap.h"
#include "runtime/exit.h"

namespace {

// The effects' own generator: art effects never touch the game's sequence,
// and each thread draws from its own state, so decoding on the loader's
// workers and the map threads needs no lock.
constexpr uint32_t PIXSEED = 0x9e3779b9u;
// Must never become 0: the shifts in pixrnd would then give 0 for good. Each thread starts from
// the same seed, so equal calls in equal order give equal art.
thread_local uint32_t pixseed = PIXSEED;

// Gives 0 to n - 1. A range of 0 or less gives 0 without advancing the state, so such a call does
// not alter later draws.
int pixrnd(int n)
{
    if (n <= 0) return 0;
    // One xorshift step; the three lines belong together in this order, and a nonzero state stays
    // nonzero.
    pixseed ^= pixseed << 13;
    pixseed ^= pixseed >> 17;
    pixseed ^= pixseed << 5;
    return static_cast<int>(pixseed % static_cast<uint32_t>(n));
}

// Gives 0 for an empty or negative size, so loops over the result simply do not run. Both factors
// are widened before the product: 50000 x 50000 would overflow an int.
size_t npix(int w, int h)
{
    if (w < 1 || h < 1) return 0;
    return static_cast<size_t>(w) * static_cast<size_t>(h);
}

// 248 is what a full 5-bit channel becomes when shifted up to 8 bits, so magenta that came from a
// 16-bit picture still matches.
bool ismagenta(const uint8_t *p) { return p[0] >= 248 && p[1] == 0 && p[2] >= 248; }

// The alpha rule of a folded mode.
int alpharule(int m)
{
    // These modes mainly change colours, so for transparency they share rule 4, the magenta and
    // black keys. The last test also takes in the range 100 to 199.
    if (m == 5 || m == 7 || m == 9 || m == 30 || m == 31 || m >= 34) return 4;
    return m;
}

// The key rules (1, 4, 32, 33) touch only pixels with alpha 255, so transparency a pixel already
// has is kept. Rules 2, 3 and 8 replace alpha by brightness or its inverse: a pixel of 30, 60, 90
// gets 60 under rule 2 and 195 under rule 3.
void alphapart(uint8_t *p, int rule)
{
    switch (rule) {
    case 0:
        p[3] = 255;
        break;
    case 1:
        if (p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) p[3] = 0;
        break;
    case 2:
        p[3] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
        break;
    case 3:
        p[3] = static_cast<uint8_t>(255 - (p[0] + p[1] + p[2]) / 3);
        break;
    case 8:
        // Alpha has to be taken from the colours before they are cleared on the next line.
        p[3] = static_cast<uint8_t>(255 - (p[0] + p[1] + p[2]) / 3);
        p[0] = p[1] = p[2] = 0;
        break;
    case 4:
    case 33:
        // Magenta stands for shadow and becomes half-transparent black; pixels that are not
        // magenta go on to the black key below. Rule 32 enters there directly and leaves magenta
        // to pixmodecol32.
        if (ismagenta(p) && p[3] == 255) {
            p[0] = p[1] = p[2] = 0;
            p[3] = 128;
            break;
        }
        [[fallthrough]];
    case 32:
        // Allows 1 as well as 0 in each channel, so almost black counts as the key.
        if (p[0] <= 1 && p[1] <= 1 && p[2] <= 1 && p[3] == 255) p[3] = 0;
        break;
    default:
        break;
    }
}

uint8_t cap255(int v) { return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v)); }

// Draws a bright line about two pixels inside the shape's edge. Transparent pixels stay as they
// are, and anything farther in than 3 is darkened to a third with alpha 70. A picture without
// transparent pixels has no edge and is darkened throughout.
void glow(uint8_t *img, int w, int h)
{
    const size_t n = npix(w, h);
    if (!n) return;
    auto *copy = static_cast<uint8_t *>(mymalloc(static_cast<long long>(n) * 4));
    std::memcpy(copy, img, n * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = img + (static_cast<size_t>(y) * w + x) * 4;
            if (copy[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0) continue;
            const float d = alphadist32(copy, w, h, x, y);
            if (d > 3) {
                p[3] = 70;
                p[0] /= 3;
                p[1] /= 3;
                p[2] /= 3;
            } else {
                // Alpha peaks at distance 2 and falls by 250 per pixel to a floor of 70: distance
                // 2 gives 255, a diagonal step of 1.41 gives 108, distances 1 and 3 give 70.
                const int a = static_cast<int>(255 - std::fabs(d - 2) * 250);
                p[3] = static_cast<uint8_t>(std::max(70, a));
            }
        }
    myfree(copy);
}

}  // namespace

// Modes 10 to 19 and 20 to 29 act as 0 to 9 here, so 15 and 25 both give 5. Folding a folded mode
// changes nothing, which lets pixmode32 pass its result to pixmodecol32.
int foldpixmode(int m)
{
    if (m >= 10 && m <= 19) return m - 10;
    if (m >= 20 && m <= 29) return m - 20;
    return m;
}

// The weights add up to 100 and the 50 rounds, so a grey input keeps its value: 200, 200, 200
// gives 200, while pure red gives 89.
int greyvalue(int r, int g, int b) { return std::min(255, (35 * r + 50 * g + 15 * b + 50) / 100); }

void pixmode32(uint8_t *img, int w, int h, int mode)
{
    const int m = foldpixmode(mode);
    // Mode 6, and with it 16 and 26, leaves the picture untouched.
    if (m == 6 || !img) return;
    const int rule = alpharule(m);
    const size_t n = npix(w, h);
    // Alpha comes before colour because the rules look for key colours. Greying first, as mode 5
    // does, would turn magenta into grey 128 and the key would be missed.
    for (size_t i = 0; i < n; i++) alphapart(img + i * 4, rule);
    pixmodecol32(img, w, h, m);
}

void pixmodecol32(uint8_t *img, int w, int h, int mode)
{
    const int m = foldpixmode(mode);
    const size_t n = npix(w, h);
    if (!img || !n) return;
    // The glow needs distances across the whole picture, so it cannot run in the pixel loop below.
    if (m == 34) {
        glow(img, w, h);
        return;
    }
    for (size_t i = 0; i < n; i++) {
        uint8_t *p = img + i * 4;
        switch (m) {
        case 5:
            p[0] = p[1] = p[2] = static_cast<uint8_t>(greyvalue(p[0], p[1], p[2]));
            break;
        case 7:
            for (int c = 0; c < 3; c++) p[c] = cap255(p[c] * 2);
            break;
        case 9:
            if (p[3]) p[0] = p[1] = p[2] = 255;
            break;
        case 30:
            p[0] = p[1] = p[2] = cap255(2 * greyvalue(p[0], p[1], p[2]));
            break;
        case 31: {
            // Half the colour plus half its grey: 200, 0, 0 has grey 70 and becomes 135, 35, 35.
            // The sum is at most 254, so no cap is needed.
            const int g = greyvalue(p[0], p[1], p[2]) / 2;
            for (int c = 0; c < 3; c++) p[c] = static_cast<uint8_t>(p[c] / 2 + g);
            break;
        }
        case 32:
            // Mode 32 removes shadows, either still magenta or already black with alpha near the
            // 128 that alphapart gives. Mode 33 is the exact reverse and keeps nothing but them.
            if (ismagenta(p)) p[3] = 0;
            else if (!p[0] && !p[1] && !p[2] && p[3] >= 100 && p[3] <= 155) p[3] = 0;
            break;
        case 33:
            if (!(ismagenta(p) || (!p[0] && !p[1] && !p[2] && p[3] >= 100 && p[3] <= 155))) p[3] = 0;
            break;
        case 35: {
            // One draw serves as the floor for both red and green, so the noise has no tint of its
            // own between them; blue is lifted to at least 176.
            const int q = 50 + pixrnd(100);
            p[0] = cap255(std::max(q, 3 * p[0] / 2));
            p[1] = cap255(std::max(q, 3 * p[1] / 2));
            p[2] = cap255(std::max(3 * p[2], 176));
            break;
        }
        default:
            if (m >= 100 && m <= 199) {
                const int y = static_cast<int>(i / static_cast<size_t>(w));
                // The chance of clearing a pixel grows with the mode and with the row. Mode 150
                // clears 62 - 25 = 37 percent in row 0 and 86 percent in row 99 of 100. A draw is
                // made even when the limit is below zero.
                if (pixrnd(100) < (m - 100) * 125 / 100 + 50 * y / h - 25) p[3] = 0;
            }
            break;
        }
    }
}

// Looks for the nearest fully transparent pixel in a 7 x 7 window and returns 0 when the pixel
// itself is transparent. Places outside the picture are skipped, so the border does not count as
// an edge. Finding none gives 999999, which callers can treat as far inside.
float alphadist32(const uint8_t *img, int w, int h, int x, int y)
{
    int best = -1;
    for (int dy = -3; dy <= 3; dy++)
        for (int dx = -3; dx <= 3; dx++) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            if (img[(static_cast<size_t>(py) * w + px) * 4 + 3] != 0) continue;
            // Squares are compared and one root is taken at the end.
            const int d = dx * dx + dy * dy;
            if (best < 0 || d < best) best = d;
        }
    return best < 0 ? 999999.0f : std::sqrt(static_cast<float>(best));
}

namespace {

void fliprows(uint8_t *img, size_t rowbytes, int h)
{
    if (rowbytes < 1 || h < 2) return;
    auto *row = static_cast<uint8_t *>(mymalloc(static_cast<long long>(rowbytes)));
    // Swaps rows from both ends towards the middle; with an odd height the middle row stays where
    // it is.
    for (int y = 0; y < h / 2; y++) {
        uint8_t *a = img + rowbytes * y, *b = img + rowbytes * (h - 1 - y);
        std::memcpy(row, a, rowbytes);
        std::memcpy(a, b, rowbytes);
        std::memcpy(b, row, rowbytes);
    }
    myfree(row);
}

}  // namespace

// The width is tested before the cast, since a negative one would turn into a huge row size.
void flipimg32(uint8_t *img, int w, int h) { if (w >= 1) fliprows(img, static_cast<size_t>(w) * 4, h); }
void flipimg24(uint8_t *img, int w, int h) { if (w >= 1) fliprows(img, static_cast<size_t>(w) * 3, h); }
void flipimg16(uint16_t *img, int w, int h)
{
    if (w >= 1) fliprows(reinterpret_cast<uint8_t *>(img), static_cast<size_t>(w) * 2, h);
}
void flipimg8(uint8_t *img, int w, int h) { if (w >= 1) fliprows(img, static_cast<size_t>(w), h); }

// Positive d moves the picture right, and vacated pixels become transparent black. With w = 4 and
// d = 1 the columns become empty, 0, 1, 2. Each row is copied first because source and target
// overlap.
void shiftimg32x(uint8_t *img, int w, int h, int d)
{
    if (!img || w < 1 || h < 1 || d == 0) return;
    auto *row = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * 4));
    for (int y = 0; y < h; y++) {
        uint8_t *r = img + static_cast<size_t>(y) * w * 4;
        std::memcpy(row, r, static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; x++) {
            const int sx = x - d;
            if (sx < 0 || sx >= w) std::memset(r + x * 4, 0, 4);
            else std::memcpy(r + x * 4, row + sx * 4, 4);
        }
    }
    myfree(row);
}

void shiftimg32y(uint8_t *img, int w, int h, int d)
{
    if (!img || w < 1 || h < 1 || d == 0) return;
    const size_t rb = static_cast<size_t>(w) * 4;
    // Walking against the shift reads every source row before it is
    // overwritten.
    if (d > 0) {
        for (int y = h - 1; y >= 0; y--) {
            // With d = 1, going from the top down would copy row 0 into each row below it. Since d
            // is not 0 the two rows differ, so memcpy never sees an overlap.
            const int sy = y - d;
            if (sy < 0) std::memset(img + rb * y, 0, rb);
            else std::memcpy(img + rb * y, img + rb * sy, rb);
        }
    } else {
        for (int y = 0; y < h; y++) {
            const int sy = y - d;
            if (sy >= h) std::memset(img + rb * y, 0, rb);
            else std::memcpy(img + rb * y, img + rb * sy, rb);
        }
    }
}

// Crops in place instead of scaling: the leading nw pixels of each kept row close up to the new
// row length. Ascending order works as long as nw is no larger than w, because a row then never
// lands on one still to be read. With w = 10 and nw = 6, row 1 moves from pixel 10 to pixel 6 and
// overlaps itself, hence memmove.
void SI32(uint8_t *img, int w, int h, int nw, int nh)
{
    fatalif(static_cast<long long>(nw) * nh > static_cast<long long>(w) * h, "SI32: new img larger");
    if (!img || nw < 1 || nh < 1) return;
    for (int y = 0; y < nh && y < h; y++)
        std::memmove(img + static_cast<size_t>(y) * nw * 4, img + static_cast<size_t>(y) * w * 4,
                     static_cast<size_t>(std::min(nw, w)) * 4);
}

// dst may be src, as in halfimg32: each result lands at or before the block it came from, after
// that block has been read. An odd last column or row is dropped.
void halfimg32ex(const uint8_t *src, int w, int h, uint8_t *dst, int rule)
{
    const int nw = w / 2, nh = h / 2;
    for (int y = 0; y < nh; y++)
        for (int x = 0; x < nw; x++) {
            int s[3] = {0, 0, 0}, k = 0, sa = 0;
            for (int by = 0; by < 2; by++)
                for (int bx = 0; bx < 2; bx++) {
                    const uint8_t *p = src + (static_cast<size_t>(2 * y + by) * w + 2 * x + bx) * 4;
                    sa += p[3];
                    // Invisible pixels count for alpha but not for colour, so whatever colour they
                    // hide does not bleed into the edges.
                    if (!p[3]) continue;
                    k++;
                    for (int c = 0; c < 3; c++) s[c] += p[c];
                }
            uint8_t *o = dst + (static_cast<size_t>(y) * nw + x) * 4;
            // The k / 2 rounds the mean; a block with nothing visible gets grey 128 instead of a
            // division by zero.
            for (int c = 0; c < 3; c++) o[c] = static_cast<uint8_t>(k ? (s[c] + k / 2) / k : 128);
            // Rule 1 keeps alpha hard: one opaque pixel of four (255) gives 0, two (510) give 255.
            // Otherwise alpha is the rounded mean, so two opaque pixels give 128.
            if (rule == 1) o[3] = sa > 397 ? 255 : 0;
            else o[3] = static_cast<uint8_t>((sa + 2) / 4);
        }
}

void halfimg32(uint8_t *img, int w, int h) { halfimg32ex(img, w, h, img, 0); }
void halfimg32to(const uint8_t *img, int w, int h, uint8_t *dst) { halfimg32ex(img, w, h, dst, 0); }

// Same method as halfimg32ex over 4 x 4 blocks, always with mean alpha: four opaque pixels of
// sixteen give (1020 + 8) / 16 = 64.
void quarterimg32(const uint8_t *src, int w, int h, uint8_t *dst)
{
    const int nw = w / 4, nh = h / 4;
    for (int y = 0; y < nh; y++)
        for (int x = 0; x < nw; x++) {
            int s[3] = {0, 0, 0}, k = 0, sa = 0;
            for (int by = 0; by < 4; by++)
                for (int bx = 0; bx < 4; bx++) {
                    const uint8_t *p = src + (static_cast<size_t>(4 * y + by) * w + 4 * x + bx) * 4;
                    sa += p[3];
                    if (!p[3]) continue;
                    k++;
                    for (int c = 0; c < 3; c++) s[c] += p[c];
                }
            uint8_t *o = dst + (static_cast<size_t>(y) * nw + x) * 4;
            for (int c = 0; c < 3; c++) o[c] = static_cast<uint8_t>(k ? (s[c] + k / 2) / k : 128);
            o[3] = static_cast<uint8_t>((sa + 8) / 16);
        }
}

namespace {

// Step 2 of the zoom: every pixel with an odd x or y takes a random
// neighbour of a copy.
void jitter(uint8_t *img, int w, int h)
{
    const size_t n = npix(w, h);
    if (!n) return;
    auto *copy = static_cast<uint8_t *>(mymalloc(static_cast<long long>(n) * 4));
    std::memcpy(copy, img, n * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!(x & 1) && !(y & 1)) continue;
            // Each offset is -1, 0 or 1, clamped at the border. Reading from the copy keeps a
            // pixel from travelling further through neighbours that were already replaced.
            const int sx = std::clamp(x + pixrnd(3) - 1, 0, w - 1);
            const int sy = std::clamp(y + pixrnd(3) - 1, 0, h - 1);
            std::memcpy(img + (static_cast<size_t>(y) * w + x) * 4, copy + (static_cast<size_t>(sy) * w + sx) * 4, 4);
        }
    myfree(copy);
}

}  // namespace

// Doubles each pixel into a 2 x 2 block, so dst needs room for 4 * w * h pixels. Mode 1 then
// smooths the result and mode 2 scatters it; other modes leave the plain blocks.
void zoomup32c(const uint8_t *src, int w, int h, uint8_t *dst, int mode)
{
    fatalif(!src || !dst, "zoomup32c");
    if (!src || !dst || w < 1 || h < 1) return;
    const int dw = 2 * w, dh = 2 * h;
    for (int y = 0; y < dh; y++)
        for (int x = 0; x < dw; x++)
            std::memcpy(dst + (static_cast<size_t>(y) * dw + x) * 4, src + (static_cast<size_t>(y / 2) * w + x / 2) * 4, 4);
    if (mode == 2) jitter(dst, dw, dh);
    if (mode != 1) return;
    // Smoothing needs no copy: a pixel reads itself and its neighbours to the right and below,
    // which this order has not changed yet.
    for (int y = 0; y < dh; y++)
        for (int x = 0; x < dw; x++) {
            int s[3] = {0, 0, 0}, k = 0, sa = 0, all = 0;
            for (int by = 0; by < 2; by++)
                for (int bx = 0; bx < 2; bx++) {
                    if (x + bx >= dw || y + by >= dh) continue;
                    const uint8_t *p = dst + (static_cast<size_t>(y + by) * dw + x + bx) * 4;
                    // Counts the neighbours inside the picture: 4, or 2 and 1 along the last
                    // column and row. The pixel itself is among them, so the division below never
                    // meets 0.
                    all++;
                    sa += p[3];
                    if (!p[3]) continue;
                    k++;
                    for (int c = 0; c < 3; c++) s[c] += p[c];
                }
            uint8_t *o = dst + (static_cast<size_t>(y) * dw + x) * 4;
            if (k)
                for (int c = 0; c < 3; c++) o[c] = static_cast<uint8_t>(s[c] / k);
            o[3] = static_cast<uint8_t>(sa / all);
        }
}

void jitterimg32(uint8_t *img, int w, int h) { if (img) jitter(img, w, h); }

// Resets the calling thread's state only; call it on the thread that draws the effect to get the
// same picture again.
void pixrestart() { pixseed = PIXSEED; }

// Picks the nearest source pixel without blending, so the result contains no colour that the
// source lacks.
void vz32(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh)
{
    if (!src || !dst || sw < 1 || sh < 1 || dw < 1 || dh < 1) return;
    const float bx = static_cast<float>(sw) / dw, by = static_cast<float>(sh) / dh;
    for (int y = 0; y < dh; y++) {
        const int sy = static_cast<int>(y * by);
        // The float step may be rounded up, so the computed row is checked against the source
        // height before it is read.
        fatalif(sy >= sh, "vz32-h");
        for (int x = 0; x < dw; x++) {
            const int sx = static_cast<int>(x * bx);
            fatalif(sx >= sw, "vz32-w");
            std::memcpy(dst + (static_cast<size_t>(y) * dw + x) * 4, src + (static_cast<size_t>(sy) * sw + sx) * 4, 4);
        }
    }
}

// Averages a rectangle of the source, weighting each pixel by the area it shares with the
// rectangle. From x0 = 1.5 with xs = 1.5, pixel 1 counts half and pixel 2 fully. Coordinates
// outside the picture repeat its border pixels.
void areasample32(const uint8_t *src, int sw, int sh, double x0, double y0, double xs, double ys,
                  int visibleonly, uint8_t out4[4])
{
    double s[4] = {0, 0, 0, 0}, wc = 0, wa = 0;
    for (int iy = static_cast<int>(std::floor(y0)); iy < y0 + ys; iy++) {
        const double wy = std::min<double>(iy + 1, y0 + ys) - std::max<double>(iy, y0);
        if (wy <= 0) continue;
        const int ry = std::clamp(iy, 0, sh - 1);
        for (int ix = static_cast<int>(std::floor(x0)); ix < x0 + xs; ix++) {
            const double wx = std::min<double>(ix + 1, x0 + xs) - std::max<double>(ix, x0);
            if (wx <= 0) continue;
            const int rx = std::clamp(ix, 0, sw - 1);
            const uint8_t *p = src + (static_cast<size_t>(ry) * sw + rx) * 4;
            const double wt = wx * wy;
            wa += wt;
            s[3] += p[3] * wt;
            // Alpha has been added by now, so an invisible pixel still thins the result while its
            // colour is left out. That is why colour and alpha have separate weight sums.
            if (visibleonly && !p[3]) continue;
            wc += wt;
            for (int c = 0; c < 3; c++) s[c] += p[c] * wt;
        }
    }
    for (int c = 0; c < 4; c++) {
        const double wt = c == 3 ? wa : wc;
        // With nothing visible the colour weight is 0 and the colour becomes 0.
        out4[c] = wt > 0 ? cap255(static_cast<int>(s[c] / wt + 0.5)) : 0;
    }
}

void scaleimg32(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh, int visibleonly)
{
    if (!src || !dst || sw < 1 || sh < 1 || dw < 1 || dh < 1) return;
    // Source pixels per target pixel: going from 3 to 2 columns gives 1.5, so column 0 takes pixel
    // 0 whole and half of pixel 1.
    const double xs = static_cast<double>(sw) / dw, ys = static_cast<double>(sh) / dh;
    for (int y = 0; y < dh; y++)
        for (int x = 0; x < dw; x++)
            areasample32(src, sw, sh, x * xs, y * ys, xs, ys, visibleonly, dst + (static_cast<size_t>(y) * dw + x) * 4);
}

void halfimg24to(const uint8_t *rgb, int w, int h, uint8_t *dst)
{
    const int nw = w / 2, nh = h / 2;
    for (int y = 0; y < nh; y++)
        for (int x = 0; x < nw; x++)
            for (int c = 0; c < 3; c++) {
                // a and a + 3 are neighbours in the upper row, b and b + 3 those in the row below.
                const size_t a = (static_cast<size_t>(2 * y) * w + 2 * x) * 3 + c, b = a + static_cast<size_t>(w) * 3;
                dst[(static_cast<size_t>(y) * nw + x) * 3 + c] =
                    static_cast<uint8_t>((rgb[a] + rgb[a + 3] + rgb[b] + rgb[b + 3] + 2) / 4);
            }
}

void halfimg24(uint8_t *rgb, int w, int h) { halfimg24to(rgb, w, h, rgb); }

// Keeps the upper left pixel of each block instead of a mean. Packed channels cannot be averaged
// as plain numbers, and this way key values survive unmixed.
void halfimg16to(const uint16_t *px, int w, int h, uint16_t *dst)
{
    const int nw = w / 2, nh = h / 2;
    for (int y = 0; y < nh; y++)
        for (int x = 0; x < nw; x++) dst[static_cast<size_t>(y) * nw + x] = px[static_cast<size_t>(2 * y) * w + 2 * x];
}

void halfimg16(uint16_t *px, int w, int h) { halfimg16to(px, w, h, px); }

void rgba2rgb(const uint8_t *src, uint8_t *dst, int w, int h)
{
    fatalif(!src, "rgba2rgb: bad src");
    fatalif(!dst, "rgba2rgb: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) std::memcpy(dst + i * 3, src + i * 4, 3);
}

// A pixel whose three channels all equal key becomes transparent. A key outside 0 to 255, such as
// -1, matches nothing and leaves the picture opaque.
void rgb2rgba(const uint8_t *src, uint8_t *dst, int w, int h, int key)
{
    fatalif(!src, "rgb2rgba: bad src");
    fatalif(!dst, "rgb2rgba: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        const uint8_t *s = src + i * 3;
        uint8_t *d = dst + i * 4;
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
        d[3] = (s[0] == key && s[1] == key && s[2] == key) ? 0 : 255;
    }
}

void g2rgba(const uint8_t *src, uint8_t *dst, int w, int h)
{
    fatalif(!src, "g2rgba: bad src");
    fatalif(!dst, "g2rgba: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        uint8_t *d = dst + i * 4;
        d[0] = d[1] = d[2] = src[i];
        d[3] = 255;
    }
}

void ga2rgba(const uint8_t *src, uint8_t *dst, int w, int h)
{
    fatalif(!src, "ga2rgba: bad src");
    fatalif(!dst, "ga2rgba: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        uint8_t *d = dst + i * 4;
        d[0] = d[1] = d[2] = src[i * 2];
        d[3] = src[i * 2 + 1];
    }
}

void rgba162rgba(const uint8_t *src, uint8_t *dst, int w, int h)
{
    fatalif(!src, "rgba162rgba: bad src");
    fatalif(!dst, "rgba162rgba: bad dst");
    if (!src || !dst) return;
    // Takes the first byte of each two-byte channel, which is the high one when samples are
    // big-endian, as in png.
    for (size_t i = 0, n = npix(w, h); i < n; i++)
        for (int c = 0; c < 4; c++) dst[i * 4 + c] = src[i * 8 + c * 2];
}

// Treats two values as keys: 0xF81F, full red and blue without green, becomes shadow (black, alpha
// 128), and 0 becomes transparent. Other values turn opaque with zero low bits, so 0xFFFF gives
// 248, 252, 248.
void r2rgba(const uint16_t *src, uint8_t *dst, int w, int h)
{
    fatalif(!src, "r2rgba: bad src");
    fatalif(!dst, "r2rgba: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        const int v = src[i];
        uint8_t *d = dst + i * 4;
        if (v == 0xF81F) {
            d[0] = d[1] = d[2] = 0;
            d[3] = 128;
        } else if (v == 0) {
            d[0] = d[1] = d[2] = d[3] = 0;
        } else {
            d[0] = static_cast<uint8_t>((v >> 8) & 0xF8);
            d[1] = static_cast<uint8_t>((v >> 3) & 0xFC);
            d[2] = static_cast<uint8_t>((v & 0x1F) << 3);
            d[3] = 255;
        }
    }
}

void rgba2r_plain(const uint8_t *src, uint16_t *dst, int w, int h)
{
    fatalif(!src, "rgba2r: bad src");
    fatalif(!dst, "rgba2r: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        const uint8_t *s = src + i * 4;
        // An invisible pixel is stored as 0, which r2rgba reads back as transparent.
        dst[i] = s[3] ? static_cast<uint16_t>(((s[0] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[2] >> 3)) : 0;
    }
}

void rgba2r(const uint8_t *src, uint16_t *dst, int w, int h, int dither)
{
    if (dither != 2) {
        rgba2r_plain(src, dst, w, h);
        return;
    }
    fatalif(!src, "rgba2r: bad src");
    fatalif(!dst, "rgba2r: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        const uint8_t *s = src + i * 4;
        if (!s[3]) {
            dst[i] = 0;
            continue;
        }
        // The noise spans exactly what packing cuts off, 3 bits for red and blue and 2 for green.
        // A value of 100 is 12.5 steps of 8, so it lands on 12 or 13 about equally often. Draws go
        // red, green, blue, whereas pack16 takes blue before green, so the two differ from the
        // same state.
        const int r = std::min(255, s[0] + pixrnd(8)), g = std::min(255, s[1] + pixrnd(4)),
                  b = std::min(255, s[2] + pixrnd(8));
        dst[i] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
}

void rgba24444(const uint8_t *src, uint16_t *dst, int w, int h)
{
    fatalif(!src, "rgba24444: bad src");
    fatalif(!dst, "rgba24444: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        const uint8_t *s = src + i * 4;
        // Blue's top four bits already sit in the right place: 255, 128, 64, 255 packs to 0xF84F.
        dst[i] = static_cast<uint16_t>(((s[0] >> 4) << 12) | ((s[1] >> 4) << 8) | (s[2] & 0xF0) | (s[3] >> 4));
    }
}

void r44442rgba(const uint16_t *src, uint8_t *dst, int w, int h)
{
    fatalif(!src, "r44442rgba: bad src");
    fatalif(!dst, "r44442rgba: bad dst");
    if (!src || !dst) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        const int v = src[i];
        // Times 17 repeats the four bits, so 8 becomes 136; rgba24444 turns the result back into
        // the same value.
        dst[i * 4] = static_cast<uint8_t>(((v >> 12) & 15) * 17);
        dst[i * 4 + 1] = static_cast<uint8_t>(((v >> 8) & 15) * 17);
        dst[i * 4 + 2] = static_cast<uint8_t>(((v >> 4) & 15) * 17);
        dst[i * 4 + 3] = static_cast<uint8_t>((v & 15) * 17);
    }
}

uint16_t pack16(int x, int y, int r, int g, int b, int dither, int rgb15)
{
    // Adds half a packing step on alternate pixels in a checkerboard: 100 packs to 12 on one and
    // 13 on the next, so together they look like 12.5. Green has finer steps in RGB565, hence 2
    // instead of 4.
    if (dither == 1 && ((x + y) & 1)) {
        r = std::min(255, r + 4);
        b = std::min(255, b + 4);
        g = std::min(255, g + (rgb15 ? 4 : 2));
    } else if (dither == 2) {
        r = std::min(255, r + pixrnd(8));
        b = std::min(255, b + pixrnd(8));
        g = std::min(255, g + pixrnd(rgb15 ? 8 : 4));
    }
    r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
    if (rgb15) return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint16_t pack565(int r, int g, int b)
{
    // Without the clamp a channel would spill into its neighbour: green 256 gives 64 << 5 = 2048,
    // the lowest bit of red.
    r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint16_t pack4444(int r, int g, int b, int a)
{
    r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255), a = std::clamp(a, 0, 255);
    return static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
}

void brightimg32(uint8_t *img, int w, int h, int percent)
{
    if (percent == 100 || !img) return;
    const int p = std::max(percent, 0);
    // Scales the three colours and leaves alpha alone: at 150 percent 100 becomes 150 and 200
    // stops at 255. A negative percent counts as 0.
    for (size_t i = 0, n = npix(w, h); i < n; i++)
        for (int c = 0; c < 3; c++) img[i * 4 + c] = static_cast<uint8_t>(std::min(255, img[i * 4 + c] * p / 100));
}

void filtrgba(uint8_t *img, int w, int h, int r, int g, int b)
{
    fatalif(!img, "filtrgba: bad img");
    if (!img) return;
    const int f[3] = {r, g, b};
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        uint8_t *p = img + i * 4;
        if (!p[3]) continue;
        // A factor of 255 leaves the channel as it is; 128 turns 200 into 100. Invisible pixels
        // are skipped and keep their hidden colour.
        for (int c = 0; c < 3; c++) p[c] = cap255(f[c] * p[c] / 255);
    }
}

void filtrgba2(uint8_t *img, int w, int h, int r, int g, int b, int a)
{
    fatalif(!img, "filtrgba2: bad img");
    if (!img) return;
    const int f[4] = {r, g, b, a};
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        uint8_t *p = img + i * 4;
        if (!p[3]) continue;
        // As in filtrgba, but alpha is scaled too, so an a below 255 fades the picture.
        for (int c = 0; c < 4; c++) p[c] = cap255(f[c] * p[c] / 255);
    }
}

void blendrgba(uint8_t *img, int w, int h, int r, int g, int b)
{
    fatalif(!img, "blendrgba: bad img");
    if (!img) return;
    const int bg[3] = {r, g, b};
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        uint8_t *p = img + i * 4;
        if (p[3] == 255) continue;
        // Lays the pixel over a flat background. Alpha weighs both parts, so it may be set to 255
        // only afterwards: 200 at alpha 128 over 100 gives 150.
        for (int c = 0; c < 3; c++) p[c] = cap255((p[c] * p[3] + (255 - p[3]) * bg[c]) / 255);
        p[3] = 255;
    }
}

void greyimg32(uint8_t *img, int w, int h)
{
    if (!img) return;
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        uint8_t *p = img + i * 4;
        p[0] = p[1] = p[2] = static_cast<uint8_t>(greyvalue(p[0], p[1], p[2]));
    }
}

// Effect 1 inverts, 2 multiplies by the given colour, and 4 paints visible pixels flat with it;
// other numbers change nothing. Effects 1 and 2 also reach invisible pixels, and alpha is kept
// throughout.
void colorfx32(uint8_t *img, int w, int h, int effect, int r, int g, int b)
{
    if (!img) return;
    const int f[3] = {r, g, b};
    for (size_t i = 0, n = npix(w, h); i < n; i++) {
        uint8_t *p = img + i * 4;
        if (effect == 1) {
            for (int c = 0; c < 3; c++) p[c] = static_cast<uint8_t>(255 - p[c]);
        } else if (effect == 2) {
            for (int c = 0; c < 3; c++) p[c] = cap255(p[c] * f[c] / 255);
        } else if (effect == 4 && p[3]) {
            for (int c = 0; c < 3; c++) p[c] = cap255(f[c]);
        }
    }
}

void fillrect32(uint8_t *img, int w, int h, int x, int y, int rw, int rh, int r, int g, int b, int a)
{
    if (!img) return;
    // Cuts the rectangle to the picture: x = -2 with rw = 5 fills columns 0 to 2, and one entirely
    // outside leaves the loops empty. Pixels are replaced, alpha included, not blended.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + rw, w), y1 = std::min(y + rh, h);
    for (int yy = y0; yy < y1; yy++)
        for (int xx = x0; xx < x1; xx++) {
            uint8_t *p = img + (static_cast<size_t>(yy) * w + xx) * 4;
            p[0] = cap255(r), p[1] = cap255(g), p[2] = cap255(b), p[3] = cap255(a);
        }
}

// Colour is averaged over visible pixels and alpha over the whole picture: one opaque pixel with
// red 200 beside an invisible one gives red 200 and alpha 127.
void AvgCol32(const uint8_t *img, int w, int h, int *r, int *g, int *b, int *a)
{
    fatalif(!img, "AvgCol32: bad img");
    long long s[3] = {0, 0, 0}, sa = 0, k = 0;
    const size_t n = img ? npix(w, h) : 0;
    for (size_t i = 0; i < n; i++) {
        const uint8_t *p = img + i * 4;
        sa += p[3];
        if (!p[3]) continue;
        k++;
        for (int c = 0; c < 3; c++) s[c] += p[c];
    }
    // Keeps the divisor above 0, so an empty or wholly invisible picture reports 0 for each
    // colour.
    const long long d = std::max(k, 1LL);
    *r = static_cast<int>(s[0] / d);
    *g = static_cast<int>(s[1] / d);
    *b = static_cast<int>(s[2] / d);
    *a = static_cast<int>(sa / std::max<long long>(static_cast<long long>(n), 1));
}

// A null or empty picture gives 255, the same as an opaque one. The scan stops after the first row
// that contains a 0, since nothing lower can follow.
int minalpha32(const uint8_t *img, int w, int h)
{
    int best = 255;
    if (!img || w < 1 || h < 1) return best;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) best = std::min<int>(best, img[(static_cast<size_t>(y) * w + x) * 4 + 3]);
        if (best == 0) return 0;
    }
    return best;
}

int hasalpha32(const uint8_t *img, int w, int h)
{
    if (!img) return 0;
    for (size_t i = 0, n = npix(w, h); i < n; i++)
        if (img[i * 4 + 3] < 255) return 1;
    return 0;
}

// Bounds are inclusive. They start inside out, so a picture with nothing visible keeps x0 = w - 1
// and x1 = 0; for widths above 1 a caller can recognise this by x0 > x1.
void bbox32(const uint8_t *img, int w, int h, int *x0, int *x1, int *y0, int *y1)
{
    *x0 = w - 1, *x1 = 0, *y0 = h - 1, *y1 = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!img[(static_cast<size_t>(y) * w + x) * 4 + 3]) continue;
            *x0 = std::min(*x0, x), *x1 = std::max(*x1, x), *y0 = std::min(*y0, y), *y1 = std::max(*y1, y);
        }
}

// As bbox32, but a pixel counts as empty when its three channels all equal key; a key outside 0 to
// 255 makes each pixel count.
void bbox24(const uint8_t *rgb, int key, int w, int h, int *x0, int *x1, int *y0, int *y1)
{
    *x0 = w - 1, *x1 = 0, *y0 = h - 1, *y1 = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *p = rgb + (static_cast<size_t>(y) * w + x) * 3;
            if (p[0] == key && p[1] == key && p[2] == key) continue;
            *x0 = std::min(*x0, x), *x1 = std::max(*x1, x), *y0 = std::min(*y0, y), *y1 = std::max(*y1, y);
        }
}

void alphabbox32(const uint8_t *img, int w, int h, int *x0, int *x1, int *y0, int *y1)
{
    bbox32(img, w, h, x0, x1, y0, y1);
}

void keybbox24(const uint8_t *rgb, int key, int w, int h, int *x0, int *x1, int *y0, int *y1)
{
    bbox24(rgb, key, w, h, x0, x1, y0, y1);
}
