/*
 * Reads sprite files held in memory: directory, labels, pixels and export to image files. Lookups
 * go through entryof, which hides the two directory layouts and yields offsets from the start of
 * the file; raw 16-bit pixels are preferred, and packed data is decoded by the packer the version
 * calls for. Decoded pictures are RGBA with four bytes a pixel. The pixel readers GSP and
 * countsprpix each keep their last decoded packed sprite, while PSP and RGBA2S write into raw
 * pixels in place.
 */
#include "media/sprite/sprfile.h"

#include <cstring>

#include "media/image/blit.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/exit.h"

namespace {

int be16(const uint8_t *p) { return (p[0] << 8) | p[1]; }
uint32_t be32(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// raw and packed are byte offsets from the start of the file, and 0 means the sprite has no data
// of that kind. flags stays 0 for versions below 2, whose entries have no such field.
struct sprentry {
    int w = 0, h = 0, flags = 0;
    uint32_t raw = 0, packed = 0;
};

// Header and entry have the same size, 10 bytes below version 2 and 12 from there on: entry 3
// starts at 40 or at 48. The number is not checked here, so callers must do that first.
const uint8_t *entryat(const uint8_t *file, int nr)
{
    return tcsversion(file) < 2 ? file + 10 + 10 * static_cast<size_t>(nr) : file + 12 + 12 * static_cast<size_t>(nr);
}

sprentry entryof(const uint8_t *file, int nr)
{
    sprentry e;
    const uint8_t *p = entryat(file, nr);
    // A size has one byte, and 0 stands for 256.
    e.w = p[0] ? p[0] : 256;
    e.h = p[1] ? p[1] : 256;
    if (tcsversion(file) < 2) {
        e.raw = be32(p + 2);
        e.packed = be32(p + 6);
    } else {
        e.flags = be16(p + 2);
        e.raw = be32(p + 4);
        e.packed = be32(p + 8);
    }
    return e;
}

bool hastcs(const uint8_t *file) { return std::memcmp(file, "TCS", 3) == 0; }

// Decodes a sprite at its own size into a picture of that size.
void decodeown(const uint8_t *file, const sprentry &e, uint8_t *pic)
{
    if (e.raw) decoderaw(file + e.raw, pic, e.w, e.h, e.w, e.h);
    else if (tcsversion(file) < 4) decodepacked(file + e.packed, pic, e.w, e.h);
    else decodepacked4(file + e.packed, pic, e.w, e.h);
}

// The caller owns the picture and releases it with myfree. The size is computed as long long so
// that the product cannot overflow an int.
uint8_t *newpicture(int w, int h) { return static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4)); }

// The checks of the single-pixel readers, with each reader's own messages.
struct pixchecks {
    const char *adr, *header, *nr, *ver;
};
constexpr pixchecks gspchecks = {"GSP: bad spradr", "GSP: bad sprite header", "GSP: bad sprnr %d/%d",
                                 "GSP: use filever. 2"};

// Tests only the first letter of the header, where hastcs compares all three. The explicit returns
// after the fatal calls keep a reader from going on with a bad file should those calls come back.
bool checkpix(const uint8_t *file, int nr, const pixchecks &c)
{
    fatalif(!file, c.adr);
    if (!file) return false;
    fatalif(file[0] != 'T', c.header);
    if (file[0] != 'T') return false;
    const int n = be16(file + 4);
    if (nr < 0 || nr >= n) {
        fatal(c.nr, nr, n);
        return false;
    }
    fatalif(tcsversion(file) < 2, c.ver);
    return tcsversion(file) >= 2;
}

// A one-entry store of a decoded packed sprite.
struct decodecache {
    const uint8_t *file = nullptr;
    int nr = -1;
    uint8_t *pic = nullptr;
};

// Two separate stores, so that GSP and countsprpix do not push out each other's sprite when their
// calls alternate.
decodecache gspcache, countcache;

// A hit needs the same file address and number; the contents are not compared. Only sprites
// without raw data come here, so PSP's writes cannot make an entry stale. The store keeps
// ownership, and the pointer lasts until another sprite is asked of the same store.
const uint8_t *cached(decodecache &c, const uint8_t *file, int nr, const sprentry &e)
{
    if (c.file == file && c.nr == nr && c.pic) return c.pic;
    if (c.pic) myfree(c.pic);
    c.pic = newpicture(e.w, e.h);
    c.file = file;
    c.nr = nr;
    decodeown(file, e, c.pic);
    return c.pic;
}

int clampto(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Reads a skip or a count of version 4 packed data: one byte, or 255 and a
// 24-bit value.
long long readcount(const uint8_t *&p)
{
    const int b = *p++;
    if (b != 255) return b;
    // The bytes 255, 0, 2, 88 give 600; the value 255 itself needs the long form too.
    const long long v = (static_cast<long long>(p[0]) << 16) | (p[1] << 8) | p[2];
    p += 3;
    return v;
}

}  // namespace

// Expands a 5-6-5 colour, with two values set apart: 0 is fully transparent and 0xF81F is black at
// half alpha. The low bits stay 0, so 0xFFFF becomes 248, 252, 248 and not pure white.
void sprpixel(int v, uint8_t out[4])
{
    if (v == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
    } else if (v == 0xF81F) {
        out[0] = out[1] = out[2] = 0;
        out[3] = 128;
    } else {
        out[0] = static_cast<uint8_t>((v >> 8) & 0xF8);
        out[1] = static_cast<uint8_t>((v >> 3) & 0xFC);
        out[2] = static_cast<uint8_t>((v & 0x1F) << 3);
        out[3] = 255;
    }
}

// Copies without scaling: a larger source is cropped, and a larger target keeps its old contents
// outside the sprite. The packed decoders clear the target instead.
void decoderaw(const uint8_t *src, uint8_t *dst, int dstw, int dsth, int srcw, int srch)
{
    if (dstw < 1 || dsth < 1) return;
    for (int y = 0; y < srch; y++)
        for (int x = 0; x < srcw; x++) {
            const uint8_t *s = src + 2 * (static_cast<size_t>(y) * srcw + x);
            if (x >= dstw || y >= dsth) continue;
            sprpixel(be16(s), dst + (static_cast<size_t>(y) * dstw + x) * 4);
        }
}

void decodepacked(const uint8_t *src, uint8_t *dst, int w, int h)
{
    if (w < 1 || h < 1) return;
    std::memset(dst, 0, static_cast<size_t>(w) * h * 4);
    const int runs = be16(src) + 1;
    const uint8_t *p = src + 2;
    int x = 0, y = 0;
    for (int r = 0; r < runs; r++) {
        int s = be16(p) / 2;
        const int c = be16(p + 2);
        p += 4;
        // A move is twice a pixel offset in lines of 800 pixels, rounded to
        // the nearest line.
        if (s >= 400) {
            // The offset counts from the end of the previous run. In a sprite 10 wide, going from
            // x 10 to the start of the next line is 790 pixels: (790 + 400) / 800 gives 1 row, the
            // rest is -10, and x returns to 0.
            const int rows = (s + 400) / 800;
            y += rows;
            s -= 800 * rows;
        }
        x += s;
        // A count of 0xFFFF only moves the position, which allows gaps longer than one offset can
        // hold.
        const int n = c == 0xFFFF ? 0 : c + 1;
        // Pixels outside the picture are still stepped over, or the next run would be read from
        // the wrong place.
        for (int i = 0; i < n; i++, x++, p += 2)
            if (x >= 0 && x < w && y >= 0 && y < h) sprpixel(be16(p), dst + (static_cast<size_t>(y) * w + x) * 4);
    }
}

// Positions run row by row through the whole w * h area, so a run may cross line ends: with w 10,
// position 23 is x 3 in row 2.
void decodepacked4(const uint8_t *src, uint8_t *dst, int w, int h)
{
    if (w < 1 || h < 1) return;
    const long long area = static_cast<long long>(w) * h;
    std::memset(dst, 0, static_cast<size_t>(area) * 4);
    const int alphamode = be16(src);
    const int runs = be16(src + 2);
    const uint8_t *p = src + 4;
    long long pos = 0;
    for (int r = 0; r < runs; r++) {
        pos += readcount(p);
        const long long n = readcount(p);
        for (long long i = 0; i < n; i++) {
            const int v = be16(p);
            p += 2;
            int alpha = -1;
            if (alphamode == 1) alpha = *p++;
            // Past the end of the picture nothing is written, but the colour and alpha bytes were
            // already consumed, so the next skip is read from the right place.
            if (pos >= area) continue;
            uint8_t *o = dst + pos * 4;
            // With stored alpha the colours 0 and 0xF81F have no special meaning; the alpha byte
            // alone decides.
            if (alpha >= 0) {
                o[0] = static_cast<uint8_t>((v >> 8) & 0xF8);
                o[1] = static_cast<uint8_t>((v >> 3) & 0xFC);
                o[2] = static_cast<uint8_t>((v & 0x1F) << 3);
                o[3] = static_cast<uint8_t>(alpha);
            } else {
                sprpixel(v, o);
            }
            pos++;
        }
    }
}

int sfs(const uint8_t *file)
{
    fatalif(!file, "sfs: bad spradr");
    if (!file) return 0;
    fatalif(!hastcs(file), "sfs: bad sprite header");
    return be16(file + 4);
}

// This and the three size and flag readers below check neither the pointer nor the number;
// tcsentry is the one to use for a number that may be out of range.
int tcsversion(const uint8_t *file) { return be16(file + 6); }
int tcswidth(const uint8_t *file, int nr) { return entryof(file, nr).w; }
int tcsheight(const uint8_t *file, int nr) { return entryof(file, nr).h; }
int tcsflags(const uint8_t *file, int nr) { return entryof(file, nr).flags; }

int tcsentry(const uint8_t *file, int nr, int *w, int *h, int *flags, uint32_t *rawoff, uint32_t *packoff)
{
    *rawoff = *packoff = 0;
    // On failure both offsets are 0 and the sizes are left as the caller had them. flags is also
    // left alone for versions below 2.
    if (!file || nr < 0 || nr >= be16(file + 4)) return 0;
    const sprentry e = entryof(file, nr);
    *w = e.w;
    *h = e.h;
    if (tcsversion(file) >= 2) *flags = e.flags;
    *rawoff = e.raw;
    *packoff = e.packed;
    return 1;
}

namespace {

// Walks the label table; fn(index from 1, sprite, name) answers true to stop
// there. -1 when the walk ends first.
template <typename Match>
int walklabels(const uint8_t *file, Match match)
{
    // Versions below 3 have no label table, so every search in them fails.
    if (tcsversion(file) < 3) return -1;
    const uint8_t *p = file + 12 + 12 * static_cast<size_t>(be16(file + 4));
    for (int k = 1;; k++) {
        const uint32_t nr = be32(p);
        // A number with its top bit set is the only end mark. The walk has no length to test
        // against and relies on the table being closed, which checktrs tests.
        if (nr & 0x80000000u) return -1;
        const char *name = reinterpret_cast<const char *>(p + 4);
        if (match(k, name)) return static_cast<int>(nr);
        // An entry is a 4-byte number and a zero-terminated name with no padding, so "abc" takes 8
        // bytes.
        p += 4 + std::strlen(name) + 1;
    }
}

}  // namespace

// Labels count from 1. Anything below 1 answers sprite 0 without a look at the table, and a number
// past the last label answers -1.
int STBN(const uint8_t *file, int k)
{
    fatalif(!file, "STBN: null");
    if (!file) return -1;
    if (k < 1) return 0;
    return walklabels(file, [k](int i, const char *) { return i == k; });
}

// The name must match exactly, including case, and the first of several equal names wins.
int ST(const uint8_t *file, const char *name)
{
    fatalif(!file || !name, "ST: null");
    if (!file || !name) return -1;
    return walklabels(file, [name](int, const char *n) { return std::strcmp(n, name) == 0; });
}

namespace {

// The checks of dss and dss2; false when the sprite cannot be drawn.
bool checkdraw(const uint8_t *file, int nr, const char *nrmsg, sprentry *e)
{
    fatalif(!file, "dss: bad spradr");
    if (!file) return false;
    fatalif(!hastcs(file), "dss: bad sprite header");
    const int n = be16(file + 4);
    if (nr < 0 || nr >= n) {
        fatal(nrmsg, nr, n);
        return false;
    }
    *e = entryof(file, nr);
    fatalif(!e->raw && !e->packed, "dss: no data");
    return e->raw || e->packed;
}

}  // namespace

void dss(const uint8_t *file, int nr, uint8_t *dst, int dstw, int dsth)
{
    sprentry e;
    if (!checkdraw(file, nr, "dss: bad sprnr %d/%d", &e)) return;
    // Draws at the sprite's own size into the top left corner; nothing is scaled to dstw and dsth.
    if (e.raw) decoderaw(file + e.raw, dst, dstw, dsth, e.w, e.h);
    else if (tcsversion(file) < 4) decodepacked(file + e.packed, dst, dstw, dsth);
    else decodepacked4(file + e.packed, dst, dstw, dsth);
}

void dss2(const uint8_t *file, int nr, uint8_t *canvas, int cw, int ch, int x, int y, int w, int h, int mode,
          int oversample, int cx0, int cx1, int cy0, int cy1)
{
    // The upper clip bounds are inclusive: a sprite at y 10 with h 5 covers 10 to 14 and is
    // skipped from cy0 15 on. This comes before the checks, so a bad number outside the clip area
    // is not reported.
    if (y > cy1 || y + h <= cy0 || x > cx1 || x + w <= cx0) return;
    sprentry e;
    if (!checkdraw(file, nr, "dss2: bad sprnr %d/%d", &e)) return;
    uint8_t *pic = newpicture(e.w, e.h);
    decodeown(file, e, pic);
    int drawmode = BLIT_COPY;
    // Mode 0 copies the pixels and every other mode blends them. Mode 4 blends the picture as
    // decoded, without the pixmode32 pass.
    if (mode != 0) {
        if (mode != 4) pixmode32(pic, e.w, e.h, mode);
        drawmode = BLIT_BLEND;
    }
    sblit32x(pic, e.w, e.h, 0, 0, e.w, e.h, canvas, cw, ch, x, y, w, h, drawmode, oversample, cx0, cx1, cy0, cy1);
    myfree(pic);
}

void dss2full(const uint8_t *file, int nr, uint8_t *canvas, int cw, int ch, int x, int y, int w, int h, int mode,
              int oversample)
{
    dss2(file, nr, canvas, cw, ch, x, y, w, h, mode, oversample, 0, cw - 1, 0, ch - 1);
}

// Coordinates outside the sprite are clamped and read its nearest edge pixel. Raw sprites answer
// the stored value, while packed ones are rebuilt from the decoded colour without alpha, so a
// 0xF81F pixel decoded as half-transparent black reads as 0.
int GSP(const uint8_t *file, int nr, int x, int y)
{
    if (!checkpix(file, nr, gspchecks)) return 0;
    const sprentry e = entryof(file, nr);
    x = clampto(x, 0, e.w - 1);
    y = clampto(y, 0, e.h - 1);
    if (e.raw) return be16(file + e.raw + 2 * (static_cast<size_t>(e.w) * y + x));
    if (!e.packed) {
        mess("sprnr %d (uoff 0x%x, poff 0x%x\n", nr, 0, 0);
        fatalerror("GSP: need unpacked data");
        return 0;
    }
    const uint8_t *p = cached(gspcache, file, nr, e) + (static_cast<size_t>(e.w) * y + x) * 4;
    return rgb565(p[0], p[1], p[2]);
}

// Writes the value high byte first, as the file stores it, and works only on sprites that have raw
// pixels.
void PSP(uint8_t *file, int nr, int x, int y, int v)
{
    if (!checkpix(file, nr, {"PSP: bad spradr", "PSP: bad sprite header", "GSP: bad sprnr %d/%d",
                             "GSP: use filever. 2"}))
        return;
    const sprentry e = entryof(file, nr);
    fatalif(!e.raw, "PSP: need unpacked data");
    if (!e.raw) return;
    x = clampto(x, 0, e.w - 1);
    y = clampto(y, 0, e.h - 1);
    uint8_t *p = file + e.raw + 2 * (static_cast<size_t>(e.w) * y + x);
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// Both corners are included and clamped into the sprite. A rectangle wholly to the right of a
// sprite 32 wide therefore counts column 31 and not nothing.
int countsprpix(const uint8_t *file, int nr, int x0, int y0, int x1, int y1)
{
    if (!checkpix(file, nr, gspchecks)) return 0;
    const sprentry e = entryof(file, nr);
    x0 = clampto(x0, 0, e.w - 1), x1 = clampto(x1, 0, e.w - 1);
    y0 = clampto(y0, 0, e.h - 1), y1 = clampto(y1, 0, e.h - 1);
    if (y1 < y0) return 0;
    if (!e.raw && !e.packed) return 0;
    const uint8_t *pic = e.raw ? nullptr : cached(countcache, file, nr, e);
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            const size_t i = static_cast<size_t>(e.w) * y + x;
            // Raw pixels count when their stored value is not 0, packed ones when any colour byte
            // is not 0. Alpha is ignored, so half-transparent black counts only in raw data.
            if (e.raw) n += be16(file + e.raw + 2 * i) != 0;
            else n += (pic[i * 4] | pic[i * 4 + 1] | pic[i * 4 + 2]) != 0;
        }
    return n;
}

// A sprite that fails the checks or has no data counts as blank. Packed data is decoded into a
// temporary picture, so neither store is disturbed.
int ISB(const uint8_t *file, int nr)
{
    if (!checkpix(file, nr, {"ISB: bad spradr", "ISB: bad sprite header", "ISB: bad sprnr", "ISB: use filever. 2"}))
        return 1;
    const sprentry e = entryof(file, nr);
    const size_t n = static_cast<size_t>(e.w) * e.h;
    if (e.raw) {
        for (size_t i = 0; i < n; i++)
            if (be16(file + e.raw + 2 * i)) return 0;
        return 1;
    }
    if (!e.packed) return 1;
    uint8_t *pic = newpicture(e.w, e.h);
    decodeown(file, e, pic);
    int blank = 1;
    for (size_t i = 0; i < n && blank; i++)
        if (pic[i * 4] | pic[i * 4 + 1] | pic[i * 4 + 2]) blank = 0;
    myfree(pic);
    return blank;
}

// Takes channels of 0 to 255 and drops their low bits; 248, 252, 248 gives 0xFFFF, the reverse of
// sprpixel for an opaque colour.
int rgb565(int r, int g, int b) { return ((r & ~7) << 8) | ((g & ~3) << 3) | (b >> 3); }

int RGBA2S(const uint8_t *pixels, int pw, int ph, uint8_t *file, int nr)
{
    const bool known = file && nr >= 0 && nr < be16(file + 4);
    fatalif(!known, "RGBA2S: failed to get metadata");
    if (!known) return 0;
    const sprentry e = entryof(file, nr);
    fatalif(!e.raw, "RGBA2S: no unp");
    if (!e.raw) return 0;
    // Only the area common to both pictures is written; each side keeps its own row length, pw for
    // the source and e.w for the sprite.
    for (int y = 0; y < ph && y < e.h; y++)
        for (int x = 0; x < pw && x < e.w; x++) {
            const uint8_t *s = pixels + (static_cast<size_t>(y) * pw + x) * 4;
            // Alpha only decides between colour and transparent: 0 stores the value 0, and any
            // other alpha stores the full colour.
            const int v = s[3] ? (((s[0] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[2] >> 3)) : 0;
            uint8_t *d = file + e.raw + 2 * (static_cast<size_t>(y) * e.w + x);
            d[0] = static_cast<uint8_t>(v >> 8);
            d[1] = static_cast<uint8_t>(v);
        }
    return 1;
}

int sprtoimage(const uint8_t *file, int nr, int png, const char *path, int mode, int cw, int ch, int r, int g,
               int b)
{
    const int sw = tcswidth(file, nr), sh = tcsheight(file, nr);
    // The working canvas is as large as the larger of sprite and requested size, so a cw or ch of
    // -1 leaves that side at the sprite's size.
    const int W = sw > cw ? sw : cw, H = sh > ch ? sh : ch;
    auto *pic = static_cast<uint8_t *>(trymalloc(static_cast<long long>(W) * H * 4));
    if (!pic) return -4;
    // Needed because decoding raw pixels leaves everything outside the sprite untouched.
    std::memset(pic, 0, static_cast<size_t>(W) * H * 4);
    dss(file, nr, pic, W, H);
    if (hasalpha32(pic, W, H)) pixmodecol32(pic, W, H, mode);
    else if (mode != 0) pixmode32(pic, W, H, mode);
    // Centres a sprite smaller than the canvas: 20 wide on 64 moves right by 22.
    if (W != sw) shiftimg32x(pic, W, H, (W - sw) / 2);
    if (H != sh) shiftimg32y(pic, W, H, (H - sh) / 2);
    int outw = W, outh = H;
    if (cw != -1 && ch != -1 && (W > cw || H > ch)) {
        // The middle is kept when the sprite is too large: from 100 to 64 the picture moves left
        // by 18 before the size is reduced.
        if (W > cw) shiftimg32x(pic, W, H, -(W - cw) / 2);
        if (H > ch) shiftimg32y(pic, W, H, -(H - ch) / 2);
        SI32(pic, W, H, cw, ch);
        outw = cw, outh = ch;
    }
    const int bg[3] = {r, g, b};
    for (size_t i = 0, n = static_cast<size_t>(outw) * outh; i < n; i++) {
        uint8_t *p = pic + i * 4;
        if (p[3] == 255) continue;
        // Lays the picture over the background: colour 200 at alpha 128 on 100 gives (25600 +
        // 12700) / 255, which is 150. The alpha byte itself stays as it was.
        for (int c = 0; c < 3; c++) p[c] = static_cast<uint8_t>((p[c] * p[3] + (255 - p[3]) * bg[c]) / 255);
    }
    // Only the value 1 selects PNG; anything else writes TGA. The writer's result is returned,
    // apart from -4 when no memory was had.
    const int result = png == 1 ? rgba32_2_pngfile(pic, outw, outh, path) : savetga(pic, outw, outh, path);
    myfree(pic);
    return result;
}

int sprtotga(const uint8_t *file, int nr, const char *path, int mode, int cw, int ch, int r, int g, int b)
{
    return sprtoimage(file, nr, 0, path, mode, cw, ch, r, g, b);
}
