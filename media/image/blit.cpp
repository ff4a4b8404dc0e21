/*
 * Moves pixels between images held as tightly packed rows, and draws simple shapes into one shared
 * canvas. Unscaled blits walk source and destination together, while scaled and rotated ones walk
 * the destination and look up the source pixel for each point, so enlarging leaves no holes. The
 * scaled entry points meet in sblit32, which hands plain unclipped copies to a quicker path. The
 * drawing calls work on the image and clip rectangle last given to setcanvas, so that call comes
 * first and any narrower clip is set after it.
 */
#include "media/image/blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "runtime/heap.h"
#include "runtime/exit.h"

namespace {

// The row offset is widened before the multiplication, so a large picture does not overflow int.
// Nothing is checked here; callers test x and y first.
uint8_t *at32(uint8_t *img, int w, int x, int y) { return img + (static_cast<size_t>(y) * w + x) * 4; }
const uint8_t *at32(const uint8_t *img, int w, int x, int y) { return img + (static_cast<size_t>(y) * w + x) * 4; }

bool inside(int x, int y, int w, int h) { return x >= 0 && y >= 0 && x < w && y < h; }

uint8_t clampbyte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Mixes a visible source pixel over the destination by its alpha; the
// destination becomes opaque.
void blendpix(uint8_t *d, const uint8_t *s)
{
    // The two weights add up to 255, so the result stays within a byte: 100 under 200 at alpha 128
    // gives (100 * 127 + 200 * 128) / 255 = 150.
    const int a = s[3];
    for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((d[c] * (255 - a) + s[c] * a) / 255);
    d[3] = 255;
}

// Walks the pixels of a clipped unscaled blit.
template <typename Draw>
void eachpix(int sw, int sh, int sx, int sy, int cw, int ch, int dw, int dh, int dx, int dy, Draw draw)
{
    // Out-of-range pixels are skipped, not shifted, so both rectangles stay aligned. With sx = -2
    // and dx = 5 the first two columns drop out and source column 0 lands on destination column 7.
    for (int j = 0; j < ch; j++) {
        const int ty = sy + j, oy = dy + j;
        if (ty < 0 || ty >= sh || oy < 0 || oy >= dh) continue;
        for (int i = 0; i < cw; i++) {
            const int tx = sx + i, ox = dx + i;
            if (tx < 0 || tx >= sw || ox < 0 || ox >= dw) continue;
            draw(tx, ty, ox, oy);
        }
    }
}

// The source row or column a scaled blit maps a destination one to.
int mapto(int d, int d0, int dn, int sn, int s0)
{
    // Destination 13 in a span of 4 from 10, fed by 8 source pixels from 0, gives 3 / 4 * 8 = 6.
    // The callers' loops do not run for a span below 1, so dn is not zero here.
    return static_cast<int>(static_cast<float>(d - d0) / static_cast<float>(dn) * static_cast<float>(sn) + s0);
}

// Steps through the source columns by addition instead of calling mapto for each. It does not clip
// destination columns, so the caller must have made sure that dx .. dx + dcw - 1 lies inside the
// image and that sx is not negative.
void sblitcopy32q(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
                  int dx, int dy, int dcw, int dch)
{
    if (dcw < 1 || dch < 1 || scw < 1 || sch < 1) return;
    // Source columns per destination column: 8 drawn into 16 gives 0.5, so each source column
    // appears twice.
    const float step = static_cast<float>(scw) / static_cast<float>(dcw);
    for (int y = std::max(dy, 0); y < dy + dch && y < dh; y++) {
        const int ty = mapto(y, dy, dch, sch, sy);
        if (ty < 0 || ty >= sh) continue;
        // Starting afresh on each row keeps the rounding error of the additions from building up
        // down the picture.
        float fx = static_cast<float>(sx);
        for (int x = dx; x < dx + dcw; x++, fx += step) {
            // A source rectangle reaching past the right edge repeats the last column here, where
            // the general loop in sblitcopy32 leaves such pixels undrawn.
            const int tx = std::min(static_cast<int>(fx), sw - 1);
            std::memcpy(at32(dst, dw, x, y), at32(src, sw, tx, ty), 4);
        }
    }
}

}  // namespace

void blit32(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
            int dx, int dy, int blend)
{
    eachpix(sw, sh, sx, sy, cw, ch, dw, dh, dx, dy, [&](int tx, int ty, int ox, int oy) {
        const uint8_t *s = at32(src, sw, tx, ty);
        uint8_t *d = at32(dst, dw, ox, oy);
        // A plain copy takes the alpha byte along, so transparent source pixels replace what was
        // there.
        if (!blend) std::memcpy(d, s, 4);
        else if (s[3]) blendpix(d, s);
    });
}

void blitrgba(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh, int dx, int dy, int w, int h,
              int blend)
{
    // blit32 itself has no null test. A block larger than the source is fine, since eachpix drops
    // what lies outside.
    if (!src || !dst) return;
    blit32(src, sw, sh, 0, 0, w, h, dst, dw, dh, dx, dy, blend);
}

void blit32copy(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
                int dx, int dy)
{
    blit32(src, sw, sh, sx, sy, cw, ch, dst, dw, dh, dx, dy, 0);
}

void blit24(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
            int dx, int dy)
{
    eachpix(sw, sh, sx, sy, cw, ch, dw, dh, dx, dy, [&](int tx, int ty, int ox, int oy) {
        std::memcpy(dst + (static_cast<size_t>(oy) * dw + ox) * 3, src + (static_cast<size_t>(ty) * sw + tx) * 3, 3);
    });
}

void blit24to32(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
                int dx, int dy)
{
    eachpix(sw, sh, sx, sy, cw, ch, dw, dh, dx, dy, [&](int tx, int ty, int ox, int oy) {
        uint8_t *d = at32(dst, dw, ox, oy);
        std::memcpy(d, src + (static_cast<size_t>(ty) * sw + tx) * 3, 3);
        // The source has no alpha byte, so the copy is made fully opaque.
        d[3] = 255;
    });
}

void blit32to24(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
                int dx, int dy, int blend)
{
    eachpix(sw, sh, sx, sy, cw, ch, dw, dh, dx, dy, [&](int tx, int ty, int ox, int oy) {
        const uint8_t *s = at32(src, sw, tx, ty);
        uint8_t *d = dst + (static_cast<size_t>(oy) * dw + ox) * 3;
        if (!blend) {
            std::memcpy(d, s, 3);
        } else if (s[3]) {
            // blendpix cannot serve here: it writes a fourth byte, which in a 24-bit row is the
            // first byte of the next pixel.
            for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((d[c] * (255 - s[3]) + s[c] * s[3]) / 255);
        }
    });
}

void sblitcopy32(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
                 int dx, int dy, int dcw, int dch)
{
    if (!src || !dst || sw < 1 || sh < 1) return;
    // The quick path needs the destination columns wholly inside the image and a source start that
    // is not negative, because it tests neither. Rows are clipped on both paths.
    if (dcw % 4 == 0 && dx >= 0 && dx + dcw <= dw && sx >= 0) {
        sblitcopy32q(src, sw, sh, sx, sy, scw, sch, dst, dw, dh, dx, dy, dcw, dch);
        return;
    }
    for (int y = std::max(dy, 0); y < dy + dch && y < dh; y++) {
        const int ty = mapto(y, dy, dch, sch, sy);
        if (ty < 0 || ty >= sh) continue;
        for (int x = std::max(dx, 0); x < dx + dcw && x < dw; x++) {
            const int tx = mapto(x, dx, dcw, scw, sx);
            if (tx < 0 || tx >= sw) continue;
            std::memcpy(at32(dst, dw, x, y), at32(src, sw, tx, ty), 4);
        }
    }
}

void sblit32(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
             int dx, int dy, int dcw, int dch, int mode, int cx0, int cx1, int cy0, int cy1)
{
    if (!src || !dst) return;
    // With a clip covering the whole destination no pixel needs a clip test. This path copies
    // transparent source pixels as well, whereas the loop below skips them in each mode.
    if (mode == BLIT_COPY && cx0 <= 0 && cx1 >= dw - 1 && cy0 <= 0 && cy1 >= dh - 1) {
        sblitcopy32(src, sw, sh, sx, sy, scw, sch, dst, dw, dh, dx, dy, dcw, dch);
        return;
    }
    for (int y = std::max(dy, 0); y < dy + dch && y < dh; y++) {
        if (y < cy0) continue;
        // Rows only increase, so nothing after the clip maximum can be visible; the column loop
        // stops the same way.
        if (y > cy1) break;
        const int ty = mapto(y, dy, dch, sch, sy);
        if (ty < 0 || ty >= sh) continue;
        for (int x = std::max(dx, 0); x < dx + dcw && x < dw; x++) {
            if (x < cx0) continue;
            if (x > cx1) break;
            const int tx = mapto(x, dx, dcw, scw, sx);
            if (tx < 0 || tx >= sw) continue;
            const uint8_t *s = at32(src, sw, tx, ty);
            const int a = s[3];
            if (!a) continue;
            uint8_t *d = at32(dst, dw, x, y);
            if (mode == BLIT_BLEND) {
                for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
                d[3] = 255;
            } else if (mode == BLIT_MERGE) {
                // m is the destination's share, at most what the source alpha leaves over. With a
                // = 150 over a destination alpha of 50, m is 50 and f is 15000 / 200 = 75, so the
                // colour is 75 parts source to 25 destination and the alpha becomes 150.
                const int m = std::min<int>(d[3], 255 - a);
                if (m == 0) {
                    // Either the source is opaque or the destination is fully transparent, so
                    // there is nothing to mix.
                    std::memcpy(d, s, 4);
                } else {
                    const int f = a * 100 / (a + m);
                    for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((d[c] * (100 - f) + s[c] * f) / 100);
                    d[3] = static_cast<uint8_t>(std::max(a, m));
                }
            } else {
                // Reached by BLIT_COPY under a narrower clip, and by any mode value without a
                // branch of its own.
                std::memcpy(d, s, 4);
            }
        }
    }
}

void sblit32all(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
                int dx, int dy, int dcw, int dch, int mode)
{
    sblit32(src, sw, sh, sx, sy, scw, sch, dst, dw, dh, dx, dy, dcw, dch, mode, 0, dw - 1, 0, dh - 1);
}

void sblit32x(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
              int dx, int dy, int dcw, int dch, int mode, int factor, int cx0, int cx1, int cy0, int cy1)
{
    if (factor <= 1) {
        sblit32(src, sw, sh, sx, sy, scw, sch, dst, dw, dh, dx, dy, dcw, dch, mode, cx0, cx1, cy0, cy1);
        return;
    }
    if (!src || !dst || dcw < 1 || dch < 1) return;
    // The oversampled picture is a private buffer: 100 x 50 at factor 4 becomes 400 x 200, or
    // 320000 bytes.
    int bw = dcw * factor, bh = dch * factor;
    auto *big = static_cast<uint8_t *>(mymalloc(static_cast<long long>(bw) * bh * 4));
    // The copy that follows leaves pixels untouched where the source rectangle runs outside its
    // image. Zeroing makes those transparent instead of leaving old heap contents to be averaged
    // in.
    std::memset(big, 0, static_cast<size_t>(bw) * bh * 4);
    sblitcopy32(src, sw, sh, sx, sy, scw, sch, big, bw, bh, 0, 0, bw, bh);
    if (factor == 4) {
        quarterimg32(big, bw, bh, big);
        bw /= 4, bh /= 4;
    } else {
        // A factor that is no power of two ends at its own size, which the
        // final blit scales to the destination rectangle.
        for (int f = factor; f > 1 && bw >= 2 && bh >= 2; f /= 2) {
            halfimg32ex(big, bw, bh, big, 0);
            bw /= 2, bh /= 2;
        }
    }
    // Mode and clip act only in this last step, since they concern the real destination and not
    // the working buffer.
    sblit32(big, bw, bh, 0, 0, bw, bh, dst, dw, dh, dx, dy, dcw, dch, mode, cx0, cx1, cy0, cy1);
    myfree(big);
}

void sblit32xall(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
                 int dx, int dy, int dcw, int dch, int mode, int factor)
{
    sblit32x(src, sw, sh, sx, sy, scw, sch, dst, dw, dh, dx, dy, dcw, dch, mode, factor, 0, dw - 1, 0, dh - 1);
}

void TileImage32(uint8_t *dst, int dw, int dh, const uint8_t *tile, int tw, int th)
{
    fatalif(!dst, "TileImage32: bad img");
    fatalif(!tile, "TileImage32: bad tileimg");
    // A tile side below 1 must not get through, because the loops advance by it and would not end
    // at 0.
    if (!dst || !tile || tw < 1 || th < 1) return;
    for (int y = 0; y < dh; y += th)
        for (int x = 0; x < dw; x += tw) {
            // The last tile of a row or column is cut, not squeezed: 32-wide tiles on a width of
            // 100 start at 0, 32, 64 and 96, the last one 4 wide.
            const int cw = std::min(tw, dw - x), ch = std::min(th, dh - y);
            sblit32(tile, tw, th, 0, 0, cw, ch, dst, dw, dh, x, y, cw, ch, BLIT_COPY, 0, dw - 1, 0, dh - 1);
        }
}

int rotblit32(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh, int cx, int cy, float zoom,
              float angle, int blend, int mirror)
{
    if (zoom <= 0) return 0;
    if (!src || !dst || sw < 1 || sh < 1 || dw < 1 || dh < 1) return -1;
    // Half the side of the square scanned around the centre. 0.71 is just above half the square
    // root of 2, so at zoom 1 a source of side 100 gives 71, enough for its corners at any angle.
    const int r = static_cast<int>(static_cast<int>(std::max(sw, sh) * zoom) * 0.71);
    // Degrees to radians.
    const double rad = angle * 0.017453294444444444;
    const double cs = std::cos(rad), sn = std::sin(rad);
    for (int dy = -r; dy <= r; dy++)
        for (int dx = -r; dx <= r; dx++) {
            const int ox = cx + dx, oy = cy + dy;
            if (!inside(ox, oy, dw, dh)) continue;
            double fx, fy;
            if (mirror) {
                // The same formula as below with dy negated, which turns the picture upside down
                // before rotating it.
                fx = sw / 2 + dx * cs + dy * sn;
                fy = sh / 2 - dy * cs + dx * sn;
            } else {
                // Turns the offset from the destination centre into one from the source centre. At
                // 90 degrees, dx = 10 and dy = 0 read the source pixel 10 rows on from its centre.
                fx = sw / 2 + dx * cs - dy * sn;
                fy = sh / 2 + dy * cs + dx * sn;
            }
            const int tx = static_cast<int>(fx + 0.5), ty = static_cast<int>(fy + 0.5);
            if (!inside(tx, ty, sw, sh)) continue;
            const uint8_t *s = at32(src, sw, tx, ty);
            uint8_t *d = at32(dst, dw, ox, oy);
            if (!blend) std::memcpy(d, s, 4);
            else if (s[3]) blendpix(d, s);
        }
    return 1;
}

int loadimgblit(const char *path, int mode, uint8_t *dst, int dw, int dh, int dx, int dy, int dcw, int dch,
                int drawmode)
{
    int w = 0, h = 0;
    uint8_t *img = loadimg(path, &w, &h, mode);
    if (!img) return -1;
    // The whole picture is stretched to dcw x dch. The loaded pixels belong to this function,
    // which frees them after drawing.
    sblit32(img, w, h, 0, 0, w, h, dst, dw, dh, dx, dy, dcw, dch, drawmode, 0, dw - 1, 0, dh - 1);
    myfree(img);
    return 1;
}

int loadimgrot(const char *path, int mode, uint8_t *dst, int dw, int dh, int cx, int cy, float zoom, float angle,
               int blend, int mirror)
{
    // Tested before loading, so a picture that would not be drawn is not read from disk.
    if (zoom <= 0) return 0;
    int w = 0, h = 0;
    uint8_t *img = loadimg(path, &w, &h, mode);
    if (!img) return -1;
    int r = -1;
    if (w > 0 && h > 0) r = rotblit32(img, w, h, dst, dw, dh, cx, cy, zoom, angle, blend, mirror);
    myfree(img);
    return r;
}

namespace {

// The pixels are borrowed, not owned. The default maxima of -1 make the clip empty until a canvas
// is set.
struct canvasstate {
    uint8_t *pixels = nullptr;
    int w = 0, h = 0;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
};

canvasstate canvas;

// Blends one pixel; points off the image are dropped, so a stray plot never
// writes outside the picture.
void plot(int x, int y, int r, int g, int b, int a)
{
    if (!canvas.pixels || !inside(x, y, canvas.w, canvas.h) || a < 1) return;
    uint8_t *p = at32(canvas.pixels, canvas.w, x, y);
    const int v[3] = {r, g, b};
    if (a >= 255) {
        for (int c = 0; c < 3; c++) p[c] = clampbyte(v[c]);
    } else {
        // The colour is clamped before mixing, so an out-of-range channel weighs no more than 0 or
        // 255 would.
        for (int c = 0; c < 3; c++) p[c] = clampbyte((p[c] * (255 - a) + clampbyte(v[c]) * a) / 255);
    }
    p[3] = 255;
}

// Tests only the clip. plot tests only the image, so clipped drawing needs both.
bool inclip(int x, int y) { return x >= canvas.x0 && x <= canvas.x1 && y >= canvas.y0 && y <= canvas.y1; }

// The rows and columns of a canvas rectangle inside the clip.
template <typename Fill>
void eachrect(int x, int y, int w, int h, Fill fill)
{
    fatalif(!canvas.pixels, "no canvas");
    if (!canvas.pixels) return;
    // For y = 50 and h = -10 this gives y = 40 and h = 10, rows 40 to 49. A negative w is not
    // turned round and fills nothing.
    if (h < 0) {
        y += h;
        h = -h;
    }
    // The clip setters keep the clip inside the image, so fill may write through at32 without a
    // bounds test of its own.
    const int xa = std::max(x, canvas.x0), xb = std::min(x + w - 1, canvas.x1);
    const int ya = std::max(y, canvas.y0), yb = std::min(y + h - 1, canvas.y1);
    for (int yy = ya; yy <= yb; yy++)
        for (int xx = xa; xx <= xb; xx++) fill(xx, yy);
}

}  // namespace

// Keeps only the pointer, so the buffer must outlive its use as the canvas. The clip is reset to
// the whole image.
void setcanvas(uint8_t *pixels, int w, int h)
{
    canvas.pixels = pixels;
    canvas.w = w, canvas.h = h;
    canvas.x0 = 0, canvas.x1 = w - 1, canvas.y0 = 0, canvas.y1 = h - 1;
}

void canvasclip(int x0, int y0, int x1, int y1)
{
    canvas.x0 = std::max(x0, 0), canvas.x1 = std::min(x1, canvas.w - 1);
    canvas.y0 = std::max(y0, 0), canvas.y1 = std::min(y1, canvas.h - 1);
}

void canvasclipand(int x0, int y0, int x1, int y1)
{
    // Can only shrink the current clip: 10..50 with 40..90 leaves 40..50. With 60..90 the minimum
    // ends above the maximum, and clipped drawing then shows nothing.
    canvas.x0 = std::max({x0, 0, canvas.x0}), canvas.x1 = std::min({x1, canvas.w - 1, canvas.x1});
    canvas.y0 = std::max({y0, 0, canvas.y0}), canvas.y1 = std::min({y1, canvas.h - 1, canvas.y1});
}

// Ignores the clip rectangle, as do chline and chlineraw; only the image bounds hold.
void cplot(int x, int y, int r, int g, int b, int a) { plot(x, y, r, g, b, a); }

void cplotclip(int x, int y, int r, int g, int b, int a)
{
    if (inclip(x, y)) plot(x, y, r, g, b, a);
}

void chline(int x, int y, int n, int r, int g, int b, int a)
{
    for (int i = 0; i < n; i++) plot(x + i, y, r, g, b, a);
}

void chlineraw(int x, int y, int n, int r, int g, int b, int a)
{
    if (!canvas.pixels) return;
    for (int i = 0; i < n; i++) {
        if (!inside(x + i, y, canvas.w, canvas.h)) continue;
        uint8_t *p = at32(canvas.pixels, canvas.w, x + i, y);
        // Stores the alpha as given instead of mixing by it, so this can also make canvas pixels
        // transparent.
        p[0] = clampbyte(r), p[1] = clampbyte(g), p[2] = clampbyte(b), p[3] = clampbyte(a);
    }
}

void cline(int x0, int y0, int x1, int y1, int r, int g, int b, int a)
{
    // One step per pixel of the longer axis leaves no gaps: (0,0) to (10,4) takes 10 steps and the
    // fifth index gives (5,2). Equal ends give n = 0, so nothing is drawn and nothing is divided
    // by 0.
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i < n; i++) cplotclip(x0 + i * (x1 - x0) / n, y0 + i * (y1 - y0) / n, r, g, b, a);
}

void cfillrect(int x, int y, int w, int h, int r, int g, int b, int a)
{
    eachrect(x, y, w, h, [&](int xx, int yy) { plot(xx, yy, clampbyte(r), clampbyte(g), clampbyte(b), a); });
}

void cfillrectraw(int x, int y, int w, int h, int r, int g, int b, int a)
{
    eachrect(x, y, w, h, [&](int xx, int yy) {
        uint8_t *p = at32(canvas.pixels, canvas.w, xx, yy);
        p[0] = clampbyte(r), p[1] = clampbyte(g), p[2] = clampbyte(b), p[3] = clampbyte(a);
    });
}

// Overwrites the whole image, alpha included, whatever the clip rectangle is.
void cclear(int r, int g, int b, int a)
{
    fatalif(!canvas.pixels, "no canvas");
    if (!canvas.pixels) return;
    for (size_t i = 0, n = static_cast<size_t>(canvas.w) * canvas.h; i < n; i++) {
        uint8_t *p = canvas.pixels + i * 4;
        p[0] = clampbyte(r), p[1] = clampbyte(g), p[2] = clampbyte(b), p[3] = clampbyte(a);
    }
}

void cdisc(float cx, float cy, float radius, int r, int g, int b, int a)
{
    // Also keeps the division for the step away from zero.
    if (radius <= 0.01f) return;
    const float pi = 3.141593f;
    // Covers the quarter circle in about radius steps, each some 1.57 pixels along the edge, so a
    // step may jump over a row.
    const float step = pi / (2 * radius);
    const int cyi = static_cast<int>(cy);
    int last = -1;
    for (float t = 0; t < 1.5707965f; t += step) {
        const int k = static_cast<int>(std::sin(t) * radius);
        const float hw = std::cos(t) * radius;
        if (k == last) continue;
        const int xa = static_cast<int>(cx - hw), xb = static_cast<int>(cx + hw);
        // Fills the rows jumped over with the current half width. At radius 10 the third step
        // moves from row 1 to row 3, and rows 2 and 3 both get a half width of about 9.5. Starting
        // last at -1 brings in row 0.
        for (int kk = last + 1; kk <= k; kk++) {
            cline(xa, cyi + kk, xb, cyi + kk, r, g, b, a);
            cline(xa, cyi - kk, xb, cyi - kk, r, g, b, a);
        }
        last = k;
    }
}
