// The sprite store's textures and sizes: eight texture slots per sprite,
// each keyed by the folded variant it was made with, and the shown size of
// every fetched sprite.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "media/gl/texture.h"
#include "media/image/imgfile.h"
#include "media/imgcache.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprpage.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "runtime/exit.h"
#include "runtime/forever.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/rng.h"

namespace {

constexpr int SLOTS = 8;
// Numbers run from 0 to MAXSPRNBR inclusive, 0x6000 or 24576 of them. A file's table therefore has
// 24576 * 8 = 196608 entries, with slot s of sprite nr at nr * 8 + s.
constexpr int SPRITES = MAXSPRNBR + 1;

// Per file, allocated on the first fetch from it and kept: the texture of
// each slot (0 none) and the variant key it was made with.
forever<std::array<std::unique_ptr<unsigned[]>, SPRFILES>> keptsprtex;
forever<std::array<std::unique_ptr<int16_t[]>, SPRFILES>> keptsprtexmode;
auto &sprtex = keptsprtex.v;
auto &sprtexmode = keptsprtexmode.v;
// Shown sizes; 0 means not fetched (or forgotten).
int16_t sprw[SPRFILES][SPRITES];
int16_t sprh[SPRFILES][SPRITES];
// Counts the non-zero entries of the texture tables, so code that sets or clears an entry must
// adjust it too.
int livetextures = 0;

// make_unique zeroes the array, so every slot of a new table starts empty.
unsigned *textable(int file)
{
    if (!sprtex[file]) sprtex[file] = std::make_unique<unsigned[]>(static_cast<size_t>(SPRITES) * SLOTS);
    return sprtex[file].get();
}

// A new table is zeroed as well, but 0 is also a valid key: a key means something only while its
// slot holds a texture.
int16_t *keytable(int file)
{
    if (!sprtexmode[file]) sprtexmode[file] = std::make_unique<int16_t[]>(static_cast<size_t>(SPRITES) * SLOTS);
    return sprtexmode[file].get();
}

// 12 gives 2, 29 gives 19 and 30 stays 30, so variants 2 and 12 find the same slot. The sprite
// pages fold alike; the two must agree.
int foldvariant(int variant) { return variant >= 10 && variant <= 29 ? variant - 10 : variant; }

// Reports a bad address. fsa, spritewidth, rsprsize and GetSpritePix test the range again
// afterwards, so that no table is indexed with it should the report return.
void checkaddress(int file, int nr)
{
    fatalif(file < 0 || file >= SPRFILES, "bad sprite filenbr");
    bugcheck(nr < 0 || nr > MAXSPRNBR, "bad sprite nbr %d %d", file, nr);
}

void setsize(int file, int nr, int w, int h, bool half)
{
    if (half) w /= 2, h /= 2;
    sprw[file][nr] = static_cast<int16_t>(w);
    sprh[file][nr] = static_cast<int16_t>(h);
}

// The texture of a replacing image, with its size recorded; 0 when the image
// turns out unreadable (the sprite file's own sprite is made instead).
unsigned replacementtexture(int file, int nr, int key, int repeat)
{
    const char *path = usablereplacement(file, nr);
    if (!path) return 0;
    int w = 0, h = 0;
    imgfiletype(path, &w, &h);
    const unsigned tex = CreateMaxTexture(path, key, 100, repeat);
    if (tex == 0) {
        badreplacement(file, nr);
        return 0;
    }
    // Bit 0 of the replacement's value halves the shown size, as SPR_HALFSIZE does for the file's
    // own sprite. The size is recorded only once the texture exists.
    setsize(file, nr, w, h, replacedvalue(file, nr) & 1);
    return tex;
}

// Loads the file if needed, records the shown size from its directory and has cst make the texture
// from the loaded bytes. A number above the count is fatal; one equal to it leaves the recorded
// size as it was.
unsigned filetexture(int file, int nr, int key, int repeat)
{
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    fatalif(!f, "fsa: bug");
    if (!f) return 0;
    const int n = sfs(f);
    if (nr > n) {
        logreplacements();
        mess("*** Error sprnbr %d, max %d, file %d\n", nr, n, file);
        fatalerror("sprnbr too high for this file");
        return 0;
    }
    // A number equal to the count is refused by the texture maker.
    if (nr < n) setsize(file, nr, tcswidth(f, nr), tcsheight(f, nr), tcsflags(f, nr) & SPR_HALFSIZE);
    return cst(f, nr, key, 0, 100, repeat);
}

}  // namespace

// Answers the slot whose live texture has the folded key; failing that, makes the texture in the
// first empty slot, or in a random one when all eight are taken. The answer is a slot, which
// sprtexture turns into the texture. The key does not include repeat, which therefore counts only
// when the texture is made.
int fsa(int file, int nr, int variant, int repeat)
{
    checkaddress(file, nr);
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return 0;
    const int key = foldvariant(variant);
    const size_t base = static_cast<size_t>(nr) * SLOTS;
    // Both are null until the first fetch from this file, and the search then settles on slot 0.
    const unsigned *tex = sprtex[file].get();
    const int16_t *keys = sprtexmode[file].get();
    int slot = -1;
    for (int s = 0; s < SLOTS; s++) {
        // Tested before the key, because clearing a texture leaves its old key behind.
        if (!tex || tex[base + s] == 0) {
            slot = s;
            break;
        }
        if (keys && keys[base + s] == key) return s;
    }
    // Eight other variants alive: one of them goes, chosen at random.
    if (slot < 0) slot = rnd(SLOTS);
    // Sprite textures keep full channels, and so does every later texture.
    texdepth = 0;
    unsigned *t = textable(file);
    // The evicted texture is deleted before its entry is overwritten, as the table holds its name.
    if (t[base + slot]) {
        deletetex(t[base + slot]);
        t[base + slot] = 0;
        livetextures--;
    }
    unsigned made = 0;
    if (replacedsprite(file, nr)) made = replacementtexture(file, nr, key, repeat);
    if (made == 0) made = filetexture(file, nr, key, repeat);
    t[base + slot] = made;
    if (made) livetextures++;
    // Written even when no texture was made: the zero in the texture table still marks the slot
    // empty, and the next fetch tries again.
    keytable(file)[base + slot] = static_cast<int16_t>(key);
    return slot;
}

int fetchspr(int file, int nr, int variant) { return fsa(file, nr, variant, 0); }

int fetchsprr(int file, int nr, int variant, int repeat) { return fsa(file, nr, variant, repeat); }

unsigned sprtexture(int file, int nr, int slot)
{
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR || slot < 0 || slot >= SLOTS) return 0;
    const unsigned *t = sprtex[file].get();
    return t ? t[static_cast<size_t>(nr) * SLOTS + slot] : 0;
}

// Replaces the entry without deleting the texture it held; a caller that owns that texture deletes
// it first, as dropsprtextures does.
void setsprtexture(int file, int nr, int slot, unsigned tex)
{
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR || slot < 0 || slot >= SLOTS) return;
    unsigned &t = textable(file)[static_cast<size_t>(nr) * SLOTS + slot];
    // Adds 1 when an empty slot is filled, -1 when a full one is cleared and 0 when one texture
    // replaces another. It compares with the old entry, so it has to come before the assignment.
    livetextures += (tex != 0) - (t != 0);
    t = tex;
}

int spritedim(int file, int nr, int *w, int *h)
{
    fatalif(file < 0 || file >= SPRFILES, "bad sprite filenbr");
    bugcheck(nr < 0 || nr > MAXSPRNBR, "SD: bad sprnbr %d %d", file, nr);
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return 0;
    // A recorded width of 0 stands for unfetched, so a fetch must come first. The answer is the
    // height.
    fatalif(sprw[file][nr] == 0, "spritedim: unfetched spr");
    *w = sprw[file][nr];
    *h = sprh[file][nr];
    return *h;
}

int spritewidth(int file, int nr)
{
    checkaddress(file, nr);
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return 0;
    fatalif(sprw[file][nr] == 0, "spritewidth: unfetched spr");
    return sprw[file][nr];
}

int spriteheight(int file, int nr)
{
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return 0;
    return sprh[file][nr];
}

namespace {

// Visible pixels of the replacing image, rows counted from the top.
bool imgvisible(const char *path, int x, int y)
{
    int r = 0, g = 0, b = 0, a = 0;
    // A pixel that cannot be read counts as blank, and so does an opaque black one.
    if (imgpixel(path, x, y, &r, &g, &b, &a, 1) != 1) return false;
    return a != 0 && (r || g || b);
}

// The visible extent from a pixel test over a W x H picture.
template <class F> void extent(int W, int H, int *w, int *h, F visible)
{
    *h = 0;
    // With H 32 and the first visible row at 5, the height is 32 - 5 = 27; a blank picture leaves
    // 0.
    for (int y = 0; y < H; y++)
        if (visible(0, y, W - 1, y)) {
            *h = H - y;
            break;
        }
    *w = 0;
    // Both sides lose the same j columns, the smaller of the two margins: with W 32, 3 blank
    // columns on the left and 7 on the right, j stops at 3 and the width is 26.
    for (int j = 0; j < W / 2 && *w == 0; j++)
        if (visible(j, 0, j, H - 1) || visible(W - 1 - j, 0, W - 1 - j, H - 1)) *w = W - 2 * j;
}

}  // namespace

// A usable replacement is measured from its image and needs no fetch. The file's own sprite is
// scanned over its recorded size, so it must have been fetched.
void rsprdim(int file, int nr, int *w, int *h)
{
    *w = *h = 0;
    bugcheck(nr > MAXSPRNBR || nr < 0 || file < 0 || file >= SPRFILES, "RSD: bad sprnbr %d %d", file, nr);
    if (nr > MAXSPRNBR || nr < 0 || file < 0 || file >= SPRFILES) return;
    if (const char *path = usablereplacement(file, nr)) {
        int W = 0, H = 0;
        imgfiletype(path, &W, &H);
        // A column or row test over the image's pixels.
        extent(W, H, w, h, [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; y++)
                for (int x = x0; x <= x1; x++)
                    if (imgvisible(path, x, y)) return true;
            return false;
        });
        return;
    }
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    const int W = sprw[file][nr], H = sprh[file][nr];
    fatalif(W == 0, "rsprdim: unfetched spr");
    if (!f || W == 0) return;
    extent(W, H, w, h,
           [&](int x0, int y0, int x1, int y1) { return countsprpix(f, nr, x0, y0, x1, y1) > 0; });
}

void rsprsize(int file, int nr, int *w, int *h)
{
    *w = *h = 0;
    checkaddress(file, nr);
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return;
    // A replacement is answered from its image alone, without loading the sprite file.
    if (const char *path = usablereplacement(file, nr)) {
        imgfiletype(path, w, h);
        return;
    }
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    if (!f) return;
    if (sfs(f) < nr) {
        fatalerror("RSD: sprnbr too high for this file");
        return;
    }
    *w = tcswidth(f, nr);
    *h = tcsheight(f, nr);
}

int FSB(int file, int nr)
{
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    if (!f) return 0;
    const int n = sfs(f);
    // A number equal to the count passes: with 40 sprites, 40 is accepted and 41 is fatal.
    if (n < nr) fatal("FSB: sprnbr too high for this file %d %d", file, nr);
    return n;
}

int sprgroupsize(int file, int k)
{
    fetchspr(file, 0, 0);
    const uint8_t *f = sprfiledata(file);
    if (!f) return 0;
    // A missing label counts from sprite 0.
    const int start = std::max(STBN(f, k), 0);
    int end = STBN(f, k + 1);
    // The last label has no next one; the large number is then cut down to the sprite count.
    if (end < 0) end = 999999;
    end = std::min(end, sfs(f));
    // The flagged sprite is not counted: with labels at 10 and 18 and the flag on 14 the answer is
    // 4, and without a flag it is 8.
    for (int i = start; i < end; i++)
        if (tcsflags(f, i) & SPR_GROUPEND) return i - start;
    return end - start;
}

int GetSpritePix(int file, int nr, int x, int y)
{
    checkaddress(file, nr);
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return 0;
    if (const char *path = replacedsprite(file, nr)) {
        int r = 0, g = 0, b = 0, a = 0;
        // Three outcomes: 1 gives the image's pixel, 0 answers 0, and anything else falls through
        // to the sprite file.
        const int got = imgpixel(path, x, y, &r, &g, &b, &a, 1);
        if (got == 0) return 0;
        if (got == 1) {
            auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
            return rgb565(c(r), c(g), c(b));
        }
        // An image that cannot be loaded: the sprite file's own pixel.
        badreplacement(file, nr);
    }
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    fatalif(!f, "GetSpritePix, weird");
    return f ? GSP(f, nr, x, y) : 0;
}

// Looks at the sprite file's own pixels, even when an image replaces the sprite.
int SpriteIsBlank(int file, int nr)
{
    checkaddress(file, nr);
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    fatalif(!f, "SpriteIsBlank, weird");
    return f ? ISB(f, nr) : 1;
}

int ES(int file, int nr, int mode, const char *path)
{
    if (file > 37) return -2;
    if (nr > MAXSPRNBR) return -3;
    // A negative number or a null path shares the answer -2 with a bad file.
    if (file < 0 || nr < 0 || !path) return -2;
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    fatalif(!f, "ES failed");
    if (!f) return -2;
    return sprtoimage(f, nr, hasext(path, ".png") ? 1 : 0, path, mode, -1, -1, 0, 0, 0);
}

void dropsprtextures(int file, int nr, int forget)
{
    if (!spritesready() || file < 0 || nr < 0 || file >= SPRFILES || nr > MAXSPRNBR) return;
    if (sprtex[file])
        for (int s = 0; s < SLOTS; s++) {
            const unsigned t = sprtexture(file, nr, s);
            if (t == 0) continue;
            deletetex(t);
            setsprtexture(file, nr, s, 0);
        }
    // The page copy has to go as well, or sprpagetex would keep answering the old picture from its
    // cell.
    dropsprpage(file, nr);
    // With the size forgotten, spritedim and spritewidth treat the sprite as unfetched until the
    // next fetch.
    if (forget) sprw[file][nr] = sprh[file][nr] = 0;
}

// Empties the tables but keeps them allocated, so later fetches fill the same slots again.
void freespritetextures()
{
    for (int f = 0; f < SPRFILES; f++) {
        unsigned *t = sprtex[f].get();
        if (!t) continue;
        for (size_t i = 0; i < static_cast<size_t>(SPRITES) * SLOTS; i++)
            if (t[i]) {
                deletetex(t[i]);
                t[i] = 0;
            }
    }
    livetextures = 0;
    // The pages hold copies of the textures just deleted. Freeing them also raises the page
    // generation, which tells owners of flat pictures that theirs are gone.
    freesprpages();
}

int sprtexturecount() { return livetextures; }
