/*
 * Turns image files, sprite archives and pixels in memory into GL textures, and caches the bound
 * texture and render mode so that repeated settings cost no GL calls. 24-bit pictures, files and
 * sprites become RGBA32 and end in rgba2tex, while 4444 pictures go through r4444tex; both get
 * their name from newtexture. Making or updating a texture binds it behind the cache's back, so
 * curtexture is bound again afterwards. The cache holds only while other code binds and switches
 * modes through setrendermode, or calls resetrenderstate when it does not.
 */
#include "media/gl/texture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/quadbatch.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "media/sprite/sprfile.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"

// Defaults for the makers that take no filter arguments. For mipmaps, 0 makes none, 1 uses the
// utility library and 2 builds the levels here.
int texmipmaps = 1;
int texminfilt = 1;
int texmagfilt = 1;
int textrilinear = 0;
int texdepth = 0;
// The size of the last file or sprite picture before any halving, so it can be larger than the
// texture made from it.
int lastimgw = 0, lastimgh = 0;
// A curtexture of 0 means texturing is off, and -2 that the bound texture was deleted while
// texturing stayed on. A currendermode of -1 matches no mode, so the next one is set in full.
int curtexture = 0, currendermode = -1;
uint8_t sprtint[3] = {255, 255, 255};

namespace {

// The last mean found, kept across texels and pictures; a transparent texel with no visible
// neighbour takes it.
uint8_t bleedmem[3] = {128, 128, 128};

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, but 96 & 95 leaves 64.
bool ispow2(int n) { return n > 0 && n <= 32768 && (n & (n - 1)) == 0; }

bool depthwritesoff(int m) { return m == 6 || m == 22 || m == 23 || m == 24; }

struct modeface {
    int cull, blend, alphatest, env;  // env 0: unchanged
};

// Modes 0..7 and 20..24; the lit modes 50 and 51 are set apart.
modeface facesof(int m)
{
    switch (m) {
    case 0: return {1, 0, 0, GL_REPLACE};
    case 1: return {1, 1, 1, GL_REPLACE};
    case 2: return {1, 1, 0, GL_REPLACE};
    case 3: return {1, 0, 0, GL_MODULATE};
    case 4: return {1, 1, 1, GL_MODULATE};
    case 5: return {1, 1, 0, GL_MODULATE};
    case 6: return {0, 0, 0, GL_REPLACE};
    case 7: return {0, 0, 1, GL_REPLACE};
    case 20: return {0, 1, 1, GL_MODULATE};
    default: return {0, 1, 0, GL_MODULATE};  // 21..24
    }
}

void onoff(unsigned cap, int on)
{
    if (on)
        gl->enable(cap);
    else
        gl->disable(cap);
}

// Leaves the depth mask and texture environment alone; setrendermode has turned depth writes back
// on before the call, and switches lighting off when the mode is left.
void setlit(int m)
{
    const float amb[4] = {0.5f, 0.5f, 0.5f, 1};
    const float dif50[4] = {0.4f, 0.4f, 0.4f, 1}, spec50[4] = {0.1f, 0.1f, 0.1f, 1};
    const float dif51[4] = {0.25f, 0.25f, 0.25f, 1}, spec51[4] = {0.25f, 0.25f, 0.25f, 1};
    gl->enable(GL_CULL_FACE);
    gl->disable(GL_BLEND);
    gl->disable(GL_ALPHA_TEST);
    gl->enable(GL_LIGHTING);
    gl->materialfv(GL_AMBIENT, amb);
    gl->materialfv(GL_DIFFUSE, m == 50 ? dif50 : dif51);
    gl->materialfv(GL_SPECULAR, m == 50 ? spec50 : spec51);
    gl->materialf(GL_SHININESS, m == 50 ? 0.0f : 75.0f);
}

// The mean colour of the visible texels around (x, y), or the bleed memory.
void bleedtexel(const uint8_t *src, int w, int h, int x, int y, uint8_t *out)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
            const uint8_t *p = src + (static_cast<int64_t>(yy) * w + xx) * 4;
            // Filled texels keep alpha 0 and so are never counted, which lets bleedrgba work in
            // place without colours creeping outwards.
            if (p[3] == 0) continue;
            r += p[0], g += p[1], b += p[2], n++;
        }
    if (n > 0) {
        bleedmem[0] = static_cast<uint8_t>(r / n);
        bleedmem[1] = static_cast<uint8_t>(g / n);
        bleedmem[2] = static_cast<uint8_t>(b / n);
    }
    out[0] = bleedmem[0], out[1] = bleedmem[1], out[2] = bleedmem[2];
}

// Halves a picture in place until both sides fit lim (nothing for lim <= 0).
void fitinto(uint8_t *px, int *w, int *h, int lim)
{
    if (lim <= 0) return;
    // With lim 1024, 3000x1000 becomes 1500x500 and then 750x250. Halving stops once a side is 1,
    // so a 4096x1 strip keeps its length.
    while ((*w > lim || *h > lim) && *w > 1 && *h > 1) {
        halfimg32(px, *w, *h);
        *w /= 2, *h /= 2;
    }
}

// A new texture name, bound, with its wrapping and filters set for the
// mipmap mode; the program ends when GL gives none.
unsigned newtexture(int repeat, int mipmaps, int minfilt, int magfilt, int trilinear)
{
    // No texture is made between a begin and its end.
    endquadrun();
    // Rows are tightly packed; the default alignment of 4 would misread 4444 rows of odd width.
    gl->pixelstore(GL_UNPACK_ALIGNMENT, 1);
    const unsigned tex = gl->gentexture();
    if (tex == 0) fatalerror("glGenTextures failed");
    gl->bindtexture(tex);
    const int wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl->texparameter(GL_TEXTURE_WRAP_S, wrap);
    gl->texparameter(GL_TEXTURE_WRAP_T, wrap);
    gl->texparameter(GL_TEXTURE_MAG_FILTER, magfilt ? GL_LINEAR : GL_NEAREST);
    // Without mipmaps the filter must not be a mipmap one, or GL treats the texture as incomplete.
    int minf;
    if (mipmaps == 0)
        minf = minfilt ? GL_LINEAR : GL_NEAREST;
    else if (trilinear)
        minf = GL_LINEAR_MIPMAP_LINEAR;
    else
        minf = minfilt ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    gl->texparameter(GL_TEXTURE_MIN_FILTER, minf);
    return tex;
}

}  // namespace

// Either argument may be -1 to leave that part as it is; tex 0 turns texturing off. Only
// differences from the cache reach GL.
void setrendermode(int tex, int mode)
{
    if (quadrunopen() && ((tex != -1 && tex != curtexture) || (mode != -1 && mode != currendermode))) endquadrun();
    if (tex != -1 && tex != curtexture) {
        if (tex == 0) {
            gl->disable(GL_TEXTURE_2D);
        } else {
            // Texturing is off only when the cache says 0; between two textures the bind is
            // enough.
            if (curtexture == 0) gl->enable(GL_TEXTURE_2D);
            gl->bindtexture(static_cast<unsigned>(tex));
        }
        curtexture = tex;
    }
    if (mode == -1 || mode == currendermode) return;
    const int old = currendermode;
    // The quiet pair: additive and plain blending without depth writes
    // differ in the blend function only.
    if ((old == 22 && mode == 24) || (old == 24 && mode == 22)) {
        gl->blendfunc(GL_SRC_ALPHA, mode == 24 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        currendermode = mode;
        return;
    }
    // What the old mode changed beyond the common switches is undone before the new mode is
    // applied. Going from 24 to 1 restores depth writes and the blend function; going from 22 to
    // 23 leaves the depth mask alone, as both keep it off.
    if (depthwritesoff(old) && !depthwritesoff(mode)) gl->depthmask(1);
    if (old == 24) gl->blendfunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (old == 23) gl->alphafunc(GL_GREATER, 0.25f);
    if (old == 50 || old == 51) gl->disable(GL_LIGHTING);
    currendermode = mode;
    if (mode == 50 || mode == 51) {
        setlit(mode);
        return;
    }
    // An unlisted mode is remembered and the old one's extras are undone, but the other switches
    // stay as they were.
    if (!((mode >= 0 && mode <= 7) || (mode >= 20 && mode <= 24))) return;
    const modeface f = facesof(mode);
    onoff(GL_CULL_FACE, f.cull);
    onoff(GL_BLEND, f.blend);
    onoff(GL_ALPHA_TEST, f.alphatest);
    gl->texenvmode(f.env);
    if (depthwritesoff(mode) && !depthwritesoff(old)) gl->depthmask(0);
    if (mode == 23) gl->alphafunc(GL_GREATER, 0.1f);
    if (mode == 24) gl->blendfunc(GL_SRC_ALPHA, GL_ONE);
}

void setrendermode2(int tex, int mode) { setrendermode(tex, mode); }

int getcurtexture() { return curtexture; }

// Apart from ending a run this resets only the cache, so the caller must bring GL to match, with
// texturing off, as initglstate does. Since mode -1 has nothing to undo, depth writes and the
// blend and alpha functions must also be at their normal values.
void resetrenderstate()
{
    endquadrun();
    currendermode = -1;
    curtexture = 0;
}

void texhook() {}

// Depth 0 asks for the plain format. Depths 1 to 9 ask for compression and fall back to 16-bit
// formats without it; from 10 up the format is 16-bit either way.
int texformat(int alpha, int depth)
{
    if (depth >= 1 && depth <= 9 && glcaps.compression == 1)
        return alpha ? GL_COMPRESSED_RGBA_ARB : GL_COMPRESSED_RGB_ARB;
    if (depth >= 1) return alpha ? GL_RGBA4 : GL_RGB5;
    return alpha ? GL_RGBA : GL_RGB;
}

const char *texformatname(int f)
{
    switch (f) {
    case GL_COMPRESSED_RGBA_ARB: return "GL_COMPRESSED_RGBA_ARB";
    case GL_COMPRESSED_RGB_ARB: return "GL_COMPRESSED_RGB_ARB";
    case GL_RGBA4: return "GL_RGBA4";
    case GL_RGB5: return "GL_RGB5";
    case GL_RGBA: return "GL_RGBA";
    default: return "GL_RGB";
    }
}

// Gives texels of alpha 0 the colour of their visible neighbours, so that filtering at an edge
// does not mix in a hidden colour. Alpha is unchanged.
void bleedrgba(int w, int h, uint8_t *px)
{
    if (!px || w < 1 || h < 1) return;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = px + (static_cast<int64_t>(y) * w + x) * 4;
            if (p[3] == 0) bleedtexel(px, w, h, x, y, p);
        }
}

unsigned rgba2tex(int w, int h, uint8_t *pixels, int alpha, int repeat, int mipmaps, int minfilt, int magfilt,
                  int trilinear, int depth)
{
    if (w < 1 || h < 1 || !pixels) {
        dbg("*** rgba2tex too small %dx%d\n", w, h);
        return 0;
    }
    uint8_t *px = pixels;
    uint8_t *copy = nullptr;
    // Halving works in place, so it is done on a copy to keep the caller's picture whole. Without
    // a copy, the bleeding below writes into the caller's pixels.
    if (maxtexsize > 0 && (w > maxtexsize || h > maxtexsize)) {
        copy = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
        std::memcpy(copy, pixels, static_cast<size_t>(w) * h * 4);
        fitinto(copy, &w, &h, maxtexsize);
        px = copy;
    }
    // A failed mipmap build is tried again without mipmaps; a second failure
    // (a size that needs them) uploads the first level alone.
    for (int attempt = 0;; attempt++) {
        // Where sizes must be powers of two, the mipmap builder is used because it rescales the
        // picture to such a size. The attempt test keeps the retry from choosing it again.
        if (glcaps.npot <= 0 && mipmaps == 0 && (!ispow2(w) || !ispow2(h)) && attempt == 0) mipmaps = 1;
        if (alpha && (mipmaps > 0 || minfilt > 0)) bleedrgba(w, h, px);
        const unsigned tex = newtexture(repeat, mipmaps, minfilt, magfilt, trilinear);
        const int format = texformat(alpha, depth);
        dbg3("pixmode = %s\n", texformatname(format));
        if (mipmaps == 1 && attempt == 0) {
            if (gl->buildmipmaps(format, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px) != 0) {
                dbg("***** error building RGBA mipmaps (out of memory?) (%dx%d)\n", w, h);
                gl->deletetexture(tex);
                // Cleared so that newtexture picks a filter without mipmaps on the retry, which
                // then uploads level 0 alone.
                mipmaps = 0;
                continue;
            }
        } else if (mipmaps == 2 && attempt == 0) {
            dbg("mipmap 2 for %d*%d tex\n", w, h);
            // Level 0 is the picture itself; level 1 is made from it into a
            // buffer of a quarter of its size, and every later level in
            // place there.
            gl->teximage(0, format, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
            // Sides round down but never below 1: 8x2 gives levels of 4x1, 2x1 and 1x1, all
            // fitting the 4x1 buffer.
            const int w1 = w / 2 > 1 ? w / 2 : 1, h1 = h / 2 > 1 ? h / 2 : 1;
            uint8_t *lv = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w1) * h1 * 4));
            const uint8_t *from = px;
            int lw = w, lh = h;
            for (int level = 1; level < 32 && (lw > 1 || lh > 1); level++) {
                const int nw = lw / 2 > 1 ? lw / 2 : 1, nh = lh / 2 > 1 ? lh / 2 : 1;
                if (lw >= 2 && lh >= 2) {
                    halfimg32ex(from, lw, lh, lv, 1);
                } else {
                    // One side is already 1: keep every other texel of the other.
                    for (int i = 0; i < nw * nh; i++) std::memmove(lv + i * 4, from + i * 2 * 4, 4);
                }
                from = lv;
                lw = nw, lh = nh;
                gl->teximage(level, format, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE, lv);
            }
            myfree(lv);
        } else {
            gl->teximage(0, format, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
        }
        // The render state's binding stays what the cache says it is.
        if (curtexture > 0) gl->bindtexture(static_cast<unsigned>(curtexture));
        if (copy) myfree(copy);
        return tex;
    }
}

unsigned rgba2tex_def(int w, int h, uint8_t *pixels, int alpha, int repeat)
{
    return rgba2tex(w, h, pixels, alpha, repeat, texmipmaps, texminfilt, texmagfilt, textrilinear, texdepth);
}

namespace {

// Returns 0 when the picture cannot be loaded. Any mode but 0 asks for a texture with alpha; a
// limit of 0 skips the halving here, though rgba2tex still applies maxtexsize.
unsigned filetex(const char *path, int mode, int brightness, int repeat, int limit, int mipmaps, int minfilt,
                 int magfilt, int trilinear, int depth)
{
    int w = 0, h = 0;
    uint8_t *px = loadimg(path, &w, &h, mode);
    if (!px) return 0;
    lastimgw = w, lastimgh = h;
    fitinto(px, &w, &h, limit);
    brightimg32(px, w, h, brightness);
    const unsigned tex = rgba2tex(w, h, px, mode != 0, repeat, mipmaps, minfilt, magfilt, trilinear, depth);
    myfree(px);
    return tex;
}

}  // namespace

unsigned CreateTexture2(const char *path, int mode, int brightness, int repeat, int mipmaps, int minfilt, int magfilt,
                        int trilinear, int depth)
{
    dbg2("CreateTexture2 %s, alphamode %d, mipmaps %d, minfilt %d, magfilt %d, compr %d\n", path, mode, mipmaps,
         minfilt, magfilt, texdepth);
    return filetex(path, mode, brightness, repeat, 0, mipmaps, minfilt, magfilt, trilinear, depth);
}

unsigned CreateMaxTexture2(const char *path, int mode, int brightness, int repeat, int max)
{
    dbg2("CreateMaxTexture %s, alphamode %d, mipmaps %d, magfilt %d, minfilt %d, compr %d, mx %d\n", path, mode,
         texmipmaps, texmagfilt, texminfilt, texdepth, max);
    return filetex(path, mode, brightness, repeat, max, texmipmaps, texminfilt, texmagfilt, textrilinear, texdepth);
}

unsigned CreateMaxTexture(const char *path, int mode, int brightness, int repeat)
{
    return CreateMaxTexture2(path, mode, brightness, repeat, maxtexsize);
}

// Key modes 1 and 2 make exact black and exact 128 grey transparent. Mode 3 fades near-black: a
// channel sum of 10 gives alpha 80, and from 32 up it is opaque. Mode 4 fades by distance from 64
// grey: (70, 60, 64) is 6 + 4 + 0 = 10 away, so alpha 80. Missing input goes on as null, so that
// rgba2tex logs it and returns 0.
unsigned rgb2t(int w, int h, const uint8_t *rgb, int keymode, int repeat)
{
    if (w < 1 || h < 1 || !rgb) return rgba2tex_def(w, h, nullptr, keymode > 0, repeat);
    uint8_t *px = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    for (int64_t i = 0; i < static_cast<int64_t>(w) * h; i++) {
        const int r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        int a = 255;
        if (keymode == 1 && r == 0 && g == 0 && b == 0) a = 0;
        if (keymode == 2 && r == 128 && g == 128 && b == 128) a = 0;
        if (keymode == 3 && r + g + b < 32) a = (r + g + b) * 8;
        if (keymode == 4) {
            const int d = std::abs(r - 64) + std::abs(g - 64) + std::abs(b - 64);
            if (d == 0)
                a = 0;
            else if (d < 32)
                a = d * 8;
        }
        px[i * 4] = static_cast<uint8_t>(r), px[i * 4 + 1] = static_cast<uint8_t>(g);
        px[i * 4 + 2] = static_cast<uint8_t>(b), px[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    const unsigned tex = rgba2tex_def(w, h, px, keymode > 0, repeat);
    myfree(px);
    return tex;
}

unsigned rgb2tex(int w, int h, const uint8_t *rgb, int repeat, int mipmaps, int minfilt, int magfilt, int trilinear,
                 int depth)
{
    if (w < 1 || h < 1 || !rgb) return rgba2tex(w, h, nullptr, 0, repeat, mipmaps, minfilt, magfilt, trilinear, depth);
    uint8_t *px = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    for (int64_t i = 0; i < static_cast<int64_t>(w) * h; i++) {
        std::memcpy(px + i * 4, rgb + i * 3, 3);
        px[i * 4 + 3] = 255;
    }
    const unsigned tex = rgba2tex(w, h, px, 0, repeat, mipmaps, minfilt, magfilt, trilinear, depth);
    myfree(px);
    return tex;
}

unsigned cst(const uint8_t *file, int nr, int mode, int effect, int brightness, int repeat)
{
    if (!file) fatalerror("cst: bad spradr");
    if (std::memcmp(file, "TCS", 3) != 0) fatalerror("cst: bad sprite header");
    const int count = sfs(file);
    if (nr < 0 || nr >= count) fatal("cst: bad sprnr (%d/%d a%d)", nr, count, mode);
    int w = 0, h = 0, flags = 0;
    uint32_t rawoff = 0, packoff = 0;
    tcsentry(file, nr, &w, &h, &flags, &rawoff, &packoff);
    // A stored side of 0 stands for 256.
    if (w == 0) w = 256;
    if (h == 0) h = 256;
    lastimgw = w, lastimgh = h;
    if (rawoff == 0 && packoff == 0) fatalerror("cst: no data");
    uint8_t *px = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    // Anything dss leaves unwritten is then zero in all four channels.
    std::memset(px, 0, static_cast<size_t>(w) * h * 4);
    dss(file, nr, px, w, h);
    flipimg32(px, w, h);
    pixmode32(px, w, h, mode);
    colorfx32(px, w, h, effect, sprtint[0], sprtint[1], sprtint[2]);
    brightimg32(px, w, h, brightness);
    fitinto(px, &w, &h, maxtexsize);
    const unsigned tex = rgba2tex(w, h, px, mode != 0, repeat, texmipmaps, texminfilt, texmagfilt, textrilinear,
                                  texdepth);
    myfree(px);
    return tex;
}

// Returns the file's sprite count even when it exceeds max; only the first max entries of ids are
// then filled. The caller owns the textures.
int cstfile(const char *path, unsigned *ids, int max, int mode, int effect, int brightness)
{
    dbg2("cst: %s\n", path);
    uint8_t *file = static_cast<uint8_t *>(myloadmalloc(path));
    const int count = sfs(file);
    for (int i = 0; i < count && i < max; i++) {
        if (i % 64 == 0) dbg2("  %d\n", i);
        ids[i] = cst(file, i, mode, effect, brightness, 0);
    }
    myfree(file);
    return count;
}

namespace {

// The 4444 counterpart of bleedmem; its alpha bits stay 0, so a texel filled from it remains
// transparent.
uint16_t bleedmem4444 = 0;

// 4444 texels go up as blue, green, red and alpha from the low bits (the
// reversed order of the picture's red-first words): the software renderer
// keeps such textures that way and takes them as a plain copy, where the
// red-first order costs a conversion of every texel. The texture holds the
// same four values either way.
constexpr unsigned FORMAT4444 = GL_BGRA, TYPE4444 = GL_UNSIGNED_SHORT_4_4_4_4_REV;

// Rotates each word right by four bits, moving alpha from the low end to the top: 0x1234 becomes
// 0x4123.
void reverse4444(uint16_t *px, size_t n)
{
    for (size_t i = 0; i < n; i++) px[i] = static_cast<uint16_t>((px[i] >> 4) | (px[i] << 12));
}

// One level of a 4444 texture from the picture's red-first words.
void teximage4444(int level, int format, int w, int h, const uint16_t *px)
{
    const size_t n = static_cast<size_t>(w) * h;
    // Reversed in a copy, because r4444tex goes on making smaller levels from the same red-first
    // words.
    std::vector<uint16_t> up(px, px + n);
    reverse4444(up.data(), n);
    gl->teximage(level, format, w, h, FORMAT4444, TYPE4444, up.data());
}

}  // namespace

// Does for 4444 words what bleedrgba does for RGBA32, with alpha in the low four bits; means are
// taken per four-bit channel.
void bleed4444(int w, int h, uint16_t *px)
{
    if (!px || w < 1 || h < 1) return;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint16_t &p = px[static_cast<int64_t>(y) * w + x];
            if ((p & 15) != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    const uint16_t q = px[static_cast<int64_t>(yy) * w + xx];
                    if ((q & 15) == 0) continue;
                    r += q >> 12, g += (q >> 8) & 15, b += (q >> 4) & 15, n++;
                }
            if (n > 0) bleedmem4444 = static_cast<uint16_t>((r / n) << 12 | (g / n) << 8 | (b / n) << 4);
            p = bleedmem4444;
        }
}

// Unlike texformat, depth 0 also gives a 16-bit format, as the source has only four bits a
// channel.
int tex4444format(int alpha, int depth)
{
    if (depth >= 1 && depth <= 9 && glcaps.compression == 1)
        return alpha ? GL_COMPRESSED_RGBA_ARB : GL_COMPRESSED_RGB_ARB;
    return alpha ? GL_RGBA4 : GL_RGB5;
}

unsigned r4444tex(int w, int h, uint16_t *pixels, int alpha, int repeat, int mipmaps, int minfilt, int magfilt,
                  int trilinear, int depth)
{
    if (w < 1 || h < 1 || !pixels) {
        dbg("*** rgba2tex too small %dx%d\n", w, h);
        return 0;
    }
    uint16_t *px = pixels;
    uint16_t *copy = nullptr;
    if (maxtexsize > 0 && (w > maxtexsize || h > maxtexsize)) {
        copy = static_cast<uint16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
        std::memcpy(copy, pixels, static_cast<size_t>(w) * h * 2);
        while ((w > maxtexsize || h > maxtexsize) && w > 1 && h > 1) {
            halfimg16(copy, w, h);
            w /= 2, h /= 2;
        }
        px = copy;
    }
    // Done whatever the filters are, which r4444update relies on when it bleeds its part by alpha
    // alone. Without a size copy it changes the caller's pixels.
    if (alpha) bleed4444(w, h, px);
    // As for RGBA32 pictures: a failed mipmap build is tried once without.
    for (int attempt = 0;; attempt++) {
        if (glcaps.npot <= 0 && mipmaps == 0 && (!ispow2(w) || !ispow2(h)) && attempt == 0) mipmaps = 1;
        const unsigned tex = newtexture(repeat, mipmaps, minfilt, magfilt, trilinear);
        const int format = tex4444format(alpha, depth);
        dbg3("pixmode = %s\n", texformatname(format));
        if (mipmaps == 1 && attempt == 0) {
            if (gl->buildmipmaps(format, w, h, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, px) != 0) {
                dbg("***** error building RGBA4444 mipmaps (out of memory?) (%dx%d)\n", w, h);
                gl->deletetexture(tex);
                mipmaps = 0;
                continue;
            }
        } else if (mipmaps == 2 && attempt == 0) {
            dbg("mipmap 2 for %d*%d tex\n", w, h);
            uint16_t *lv = static_cast<uint16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
            std::memcpy(lv, px, static_cast<size_t>(w) * h * 2);
            int lw = w, lh = h;
            teximage4444(0, format, lw, lh, lv);
            // Halves within one buffer: a texel is written at or before the place it is read from,
            // so going upwards overwrites nothing still needed. A 5x3 picture gives 2x1 and then
            // 1x1.
            for (int level = 1; level < 32 && (lw > 1 || lh > 1); level++) {
                const int nw = lw / 2 > 1 ? lw / 2 : 1, nh = lh / 2 > 1 ? lh / 2 : 1;
                // Every other texel of every other row.
                for (int y = 0; y < nh; y++)
                    for (int x = 0; x < nw; x++)
                        lv[static_cast<size_t>(y) * nw + x] =
                            lv[static_cast<size_t>(lh > 1 ? 2 * y : y) * lw + (lw > 1 ? 2 * x : x)];
                lw = nw, lh = nh;
                teximage4444(level, format, lw, lh, lv);
            }
            myfree(lv);
        } else {
            teximage4444(0, format, w, h, px);
        }
        if (curtexture > 0) gl->bindtexture(static_cast<unsigned>(curtexture));
        if (copy) myfree(copy);
        return tex;
    }
}

// Replaces part of level 0 from the full picture, given in red-first words. Returns 0 with the
// texture untouched where the stored size or format may differ from the picture: sides over
// maxtexsize, sizes the mipmap builder rescales, or compression. A part lying outside the picture
// returns 1 with nothing to do.
int r4444update(unsigned tex, int w, int h, const uint16_t *pixels, int x, int y, int rw, int rh, int alpha, int depth)
{
    if (tex == 0 || !pixels || w < 1 || h < 1 || !gl->texsubimage) return 0;
    if (maxtexsize > 0 && (w > maxtexsize || h > maxtexsize)) return 0;
    if (glcaps.npot <= 0 && (!ispow2(w) || !ispow2(h))) return 0;
    if (tex4444format(alpha, depth) != (alpha ? GL_RGBA4 : GL_RGB5)) return 0;
    // A negative start moves to 0 without shortening the part, so more texels than asked may be
    // sent, all from the current picture.
    x = std::max(x, 0), y = std::max(y, 0);
    rw = std::min(rw, w - x), rh = std::min(rh, h - y);
    if (rw < 1 || rh < 1) return 1;
    // A transparent texel takes the colours of its eight neighbours: the
    // texels around the part change with it, and are made from theirs.
    const int m = alpha ? 1 : 0;
    // The u rectangle is uploaded and the c rectangle, one texel wider, is only read for
    // neighbours. In a 64x64 picture with alpha, a 4x4 part at (10, 0) uploads 6x5 from (9, 0) and
    // copies 8x6 from (8, 0).
    const int ux = std::max(x - m, 0), uy = std::max(y - m, 0);
    const int uw = std::min(x + rw + m, w) - ux, uh = std::min(y + rh + m, h) - uy;
    const int cx = std::max(ux - m, 0), cy = std::max(uy - m, 0);
    const int cw = std::min(ux + uw + m, w) - cx, ch = std::min(uy + uh + m, h) - cy;
    // Kept between calls to reuse its memory, so two calls must not overlap.
    static std::vector<uint16_t> part;
    part.resize(static_cast<size_t>(cw) * ch);
    for (int r = 0; r < ch; r++)
        std::memcpy(&part[static_cast<size_t>(r) * cw], pixels + static_cast<size_t>(cy + r) * w + cx,
                    static_cast<size_t>(cw) * 2);
    if (alpha) bleed4444(cw, ch, part.data());
    reverse4444(part.data(), part.size());
    endquadrun();
    gl->bindtexture(tex);
    // Starts past the border that was only read, with cw as the stride; texels on that border may
    // have been bled without all their neighbours.
    gl->texsubimage(ux, uy, uw, uh, cw, FORMAT4444, TYPE4444, &part[static_cast<size_t>(uy - cy) * cw + (ux - cx)]);
    if (curtexture > 0) gl->bindtexture(static_cast<unsigned>(curtexture));
    return 1;
}

// Texture 0 is ignored. The cache becomes -2 rather than 0 because texturing is still on: a later
// setrendermode with 0 must still reach the disable.
void deletetex(unsigned tex)
{
    if (tex == 0) return;
    endquadrun();
    gl->deletetexture(tex);
    // The name may be made again: the next bind must reach GL.
    if (curtexture == static_cast<int>(tex)) curtexture = -2;
}
