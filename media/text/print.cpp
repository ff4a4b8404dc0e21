/*
 * Draws texts by rendering each one once into a picture and keeping its texture in a table found
 * by font slot and text. A print call gets its font from loadfont, then textslotof finds or makes
 * the text's slot, and drawslot puts out one quad. Flat texts may share the sprite pages, others
 * own a texture. When a font slot takes another font, its texts are dropped and its generation is
 * raised, so nothing of the former font is used again. InitPrint must run first, as loadfont
 * refuses until then.
 */
#include "media/text/print.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/quadbatch.h"
#include "media/gl/texture.h"
#include "media/sprite/sprpage.h"
#include "media/image/pixops.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"

char wrapline[WRAPLINES][WRAPLINELEN];
float wrapwidth[WRAPLINES];
int forcep2 = 0;
float textcamheading = 0;
textslot textslots[TEXTSLOTS];
long textsmade = 0;

namespace {

struct fontslot {
    TTF_Font *font;
    int size;   // -1: failed to open, never matches
    int flags;
    char path[2500];
};

fontslot fonts[FONTSLOTS];
int highestfont = -1;
// The slot of the last successful loadfont; it is spared when a full table throws out a font.
int currentfont = -1;
int printready = 0;
textmetric metric = textmetric::fonts;
std::mutex fontlock;
// Raised whenever a font slot takes another font, so that widths measured
// with the slot's former font are not taken for the new one's.
uint32_t fontgen[FONTSLOTS];

// Widths of short texts already measured with a font: a screen measures the
// same names frame after frame (a map's province names, list rows), and the
// font library shapes the text anew each time. Direct-mapped by a hash of
// the slot and the text; longer texts are measured every time.
struct widthmemo {
    // TEXTLEN includes the closing zero, so the longest text remembered has 47 bytes.
    static constexpr int ENTRIES = 4096, TEXTLEN = 48;
    struct entry {
        uint32_t gen;
        int16_t font;  // -1 empty
        int width;
        char text[TEXTLEN];
    };
    entry e[ENTRIES];
    std::mutex lock;
    widthmemo()
    {
        for (entry &x : e) x.font = -1;
    }
};
widthmemo widths;

// FNV-1a over the bytes, with the font slot mixed into the start value. Collisions only cost a new
// measurement, as fontwidth compares the text itself.
uint32_t widthhash(int font, const char *text, size_t n)
{
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(font);
    for (size_t i = 0; i < n; i++) h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
    return h;
}

// Large sizes are rounded up so that near sizes share a font slot: 129 becomes 130 and 257 becomes
// 260, while sizes up to 128 stay exact.
int adjustsize(int size)
{
    if (size > 256) return (size + 3) / 4 * 4;
    if (size > 128) return (size + 1) / 2 * 2;
    return size;
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
int utf8chars(const char *t)
{
    int n = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(t); *p; p++)
        if ((*p & 0xC0) != 0x80) n++;
    return n;
}

int fontheight(int font)
{
    if (metric == textmetric::fixed || !fonts[font].font) return fonts[font].size;
    return TTF_FontHeight(fonts[font].font);
}

void emptyslot(textslot &s)
{
    // Only a texture of the text's own is deleted. That of a page is shared with other pictures,
    // and the room on it comes back through clearpageflat.
    if (s.tex && s.page == 0) deletetex(s.tex);
    std::free(s.text);
    s = textslot{};
}

// A text of the usual kind goes onto the sprite pages, in the rows kept
// there for flat pictures, so that names draw in the runs of the icons
// around them. When no page has room, the texts of one page (in turn) are
// forgotten and made again when next drawn.
int textpagevictim = 0;
bool pageok = false;  // the text being made may go onto a page

void cleartextpage(int pg)
{
    // The slots go first: once the page is cleared, their rectangles would show whatever is put
    // there next.
    for (textslot &s : textslots)
        if (s.text && s.page == pg) emptyslot(s);
    clearpageflat(pg);
}

// The 16-bit texture a text had on its own keeps four bits a channel; the
// page keeps eight, so the text's values are rounded the same way first.
void fourbits(uint8_t *px, int n)
{
    // Rounds to the nearest of 16 levels and spreads them over 0 to 255 again: 200 gives level 12
    // and becomes 204, and 255 stays 255.
    for (int i = 0; i < n; i++) px[i] = static_cast<uint8_t>((px[i] * 15 + 127) / 255 * 17);
}

// Puts the picture (bottom row first) on a page: the page 1.. with the
// texture rectangle, or 0 when it stays on a texture of its own.
int pagetext(textslot &s, uint8_t *px, int w, int h)
{
    if (!glhascontext()) return 0;
    fourbits(px, w * h * 4);
    int pg = sprpageflat(px, w, h, s.uv);
    // At most one round over all pages, continuing after the page cleared last: with three pages
    // 1, 2, 3, then 1 again. The slot being filled still has page 0, so cleartextpage leaves it
    // alone.
    for (int tries = 0; pg == 0 && tries < sprpagecount(); tries++) {
        textpagevictim = textpagevictim % sprpagecount() + 1;
        cleartextpage(textpagevictim);
        pg = sprpageflat(px, w, h, s.uv);
    }
    if (pg == 0) return 0;
    s.tex = sprpagetexture(pg);
    s.page = pg;
    // lookuptexttex compares this with the current generation and drops the slot when the pages
    // have been made anew.
    s.pagegen = sprpagegeneration();
    return pg;
}

uint16_t rotl16(uint16_t v) { return static_cast<uint16_t>((v << 1) | (v >> 15)); }

// The smallest power of two not below n: 100 gives 128 and 64 stays 64. It stops at 1 << 30, since
// one more shift would overflow.
int nextpow2(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// The rendered picture of a text, top row first.
uint8_t *renderpicture(int font, const char *text, int *w, int *h)
{
    // Without a font the picture is a solid white block of the size the text would measure, at
    // least one pixel a side, so that the rest of the path works the same. The caller frees the
    // picture with myfree.
    if (metric == textmetric::fixed || !fonts[font].font) {
        *w = fontwidth(font, text);
        *h = fontheight(font);
        if (*w < 1) *w = 1;
        if (*h < 1) *h = 1;
        uint8_t *px = static_cast<uint8_t *>(mymalloc(static_cast<long long>(*w) * *h * 4));
        std::memset(px, 255, static_cast<size_t>(*w) * *h * 4);
        return px;
    }
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface *s = TTF_RenderUTF8_Blended(fonts[font].font, text, white);
    if (!s) {
        dbg("TTF_RenderUTF8_Blended: %s\n", SDL_GetError());
        fatalerror("TTF1");
    }
    if (s->format->BitsPerPixel != 32) {
        dbg("ttf: bad bpp\n");
        fatalerror("TTF2");
    }
    *w = s->w, *h = s->h;
    uint8_t *px = static_cast<uint8_t *>(mymalloc(static_cast<long long>(*w) * *h * 4));
    SDL_LockSurface(s);
    for (int y = 0; y < *h; y++) {
        // Rows lie pitch bytes apart, which may be more than the width times four.
        const uint32_t *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(s->pixels) + y * s->pitch);
        for (int x = 0; x < *w; x++) {
            uint8_t r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            uint8_t *p = px + (static_cast<int64_t>(y) * *w + x) * 4;
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return px;
}

// The picture is held bottom row first, so t0 belongs to y and the text's top comes out at y + h.
// A texture of its own is used whole, a page only within the text's rectangle.
void drawslot(int slot, float x, float y, float w, float h)
{
    const textslot &s = textslots[slot];
    beginquad(static_cast<int>(s.tex), 22);
    if (glhascontext()) {
        const float s0 = s.page ? s.uv[0] : 0, t0 = s.page ? s.uv[1] : 0;
        const float s1 = s.page ? s.uv[2] : 1, t1 = s.page ? s.uv[3] : 1;
        glTexCoord2f(s0, t0);
        glVertex2f(x, y);
        glTexCoord2f(s1, t0);
        glVertex2f(x + w, y);
        glTexCoord2f(s1, t1);
        glVertex2f(x + w, y + h);
        glTexCoord2f(s0, t1);
        glVertex2f(x, y + h);
    }
    endquad();
}

// The slot of a text, made when missing; the program ends when it still is.
// Flat: the text is drawn pixel for pixel on the 2D screen and may lie on a
// page; a text drawn any other way keeps a texture of its own.
int textslotof(int font, const char *text, int smooth, const char *what, bool flat = false)
{
    int w = 0, h = 0;
    int slot = lookuptexttex(font, text, &w, &h);
    // The other way round needs no change: a flat text found with a texture of its own is drawn
    // from it.
    if (slot >= 0 && !flat && textslots[slot].page) {
        emptyslot(textslots[slot]);
        slot = -1;
    }
    if (slot < 0) {
        // Tells maketexttex that a page is allowed, and is taken back at once so that a direct
        // call never uses one.
        pageok = flat;
        maketexttex(font, text, smooth);
        pageok = false;
        slot = lookuptexttex(font, text, &w, &h);
    }
    if (slot < 0) fatalerror(what);
    return slot;
}

void rendertext(int font, float x, float y, const char *text, bool flat)
{
    const int slot = textslotof(font, text, 0, "rendertext", flat);
    drawslot(slot, x, y, textslots[slot].w, textslots[slot].h);
}

void rendertextscaled(int font, float x, float y, float w, float h, const char *text)
{
    const int slot = textslotof(font, text, 1, "rendertext");
    const textslot &s = textslots[slot];
    // A width of -1 asks for the picture's own proportions: a text of 200 by 50 drawn 20 high
    // becomes 80 wide.
    if (w == -1) w = static_cast<float>(s.w) / static_cast<float>(s.h > 1 ? s.h : 1) * h;
    drawslot(slot, x, y, w, h);
}

void colour(float r, float g, float b, float a)
{
    if (glhascontext()) glColor4f(r, g, b, a);
}

void white()
{
    if (glhascontext()) glColor3f(1, 1, 1);
}

}  // namespace

void settextmetric(textmetric m) { metric = m; }
textmetric gettextmetric() { return metric; }
int fontslotcount() { return highestfont + 1; }

void InitPrint()
{
    forcep2 = 0;
    if (!glcaps.npot) {
        dbg("InitPrint: non power of 2 textures not supported\n");
        forcep2 = 1;
    }
    // forcep2 is set anew at each call, but the slots are wiped only once: later they own textures
    // and text copies that wiping would lose.
    if (printready) return;
    dbg("InitPrint (forcep2 %d)\n", forcep2);
    wrapline[0][0] = 0;
    for (textslot &s : textslots) s = textslot{};
    printready = 1;
}

int loadfont(const char *path, int size, int flags)
{
    if (!printready || !path) return -1;
    // Must come before the search, as the slots keep the rounded size.
    size = adjustsize(size);
    for (int i = 0; i <= highestfont; i++) {
        const fontslot &f = fonts[i];
        if (f.size == size && f.flags == flags && std::strcmp(f.path, path) == 0) {
            currentfont = i;
            return i;
        }
    }
    std::lock_guard<std::mutex> hold(fontlock);
    dbg2("loadfont '%s' %d %d\n", path, size, highestfont);
    // With fixed metrics neither the font library nor the font file is touched.
    if (metric == textmetric::fonts) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            std::printf("TTF_Init: %s\n", SDL_GetError());
            return -1;
        }
        if (!fileexists(path)) fatal("font '%s' not found", path);
    }
    int slot;
    if (highestfont + 1 < FONTSLOTS) {
        slot = ++highestfont;
    } else {
        // A random slot other than the current one is thrown out, so the font loaded just before
        // stays good.
        do slot = rnd(FONTSLOTS);
        while (slot == currentfont);
        dbg2("flush font %d '%s' %d\n", slot, path, size);
        if (fonts[slot].font) TTF_CloseFont(fonts[slot].font);
        fonts[slot].font = nullptr;
        // Texts are found by slot number, so the old font's pictures would otherwise be taken for
        // the new font's.
        for (textslot &s : textslots)
            if (s.text && s.font == slot) emptyslot(s);
    }
    fontslot &f = fonts[slot];
    fontgen[slot]++;
    f.font = nullptr;
    f.size = size;
    f.flags = flags;
    mystrcpy(f.path, path, sizeof f.path);
    if (metric == textmetric::fixed) {
        currentfont = slot;
        return slot;
    }
    f.font = TTF_OpenFont(path, size);
    if (!f.font) {
        std::printf("TTF_OpenFont: '%s'\nFontFile '%s' %d %d\n", SDL_GetError(), path, size, flags);
        // The slot stays taken by the failed font, but the search passes it by, so a later request
        // tries to open the file again.
        f.size = -1;
        return -2;
    }
    TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
    // The low two bits are the library's bold and italic. Bit 4 means scaled drawing and is kept
    // from the library, yet it is compared in the search, so scaled texts have font slots of their
    // own.
    if (flags) TTF_SetFontStyle(f.font, flags & 3);
    currentfont = slot;
    return slot;
}

int fontwidth(int font, const char *text)
{
    if (font < 0 || font >= FONTSLOTS || !text || !*text) return 0;
    // Fixed metrics give each character half the font size: three characters at size 20 are 30
    // wide.
    if (metric == textmetric::fixed || !fonts[font].font) return utf8chars(text) * (fonts[font].size / 2);
    const size_t n = std::strlen(text);
    const bool memo = n < widthmemo::TEXTLEN;
    widthmemo::entry *slot = nullptr;
    if (memo) {
        slot = &widths.e[widthhash(font, text, n) % widthmemo::ENTRIES];
        std::lock_guard<std::mutex> hold(widths.lock);
        // The generation must match as well, since the slot number stays the same when its font is
        // replaced.
        if (slot->font == font && slot->gen == fontgen[font] && std::strcmp(slot->text, text) == 0) return slot->width;
    }
    int w = 0, h = 0;
    // A failed measurement answers 0 and is not remembered. The lock is free during the measuring,
    // so other threads can use the table meanwhile.
    if (TTF_SizeUTF8(fonts[font].font, text, &w, &h) != 0) return 0;
    if (memo) {
        std::lock_guard<std::mutex> hold(widths.lock);
        slot->font = static_cast<int16_t>(font), slot->gen = fontgen[font], slot->width = w;
        std::memcpy(slot->text, text, n + 1);
    }
    return w;
}

uint32_t texthash(int font, const char *text)
{
    uint16_t b = 0, c = 0;
    for (const char *p = text; *p; p++) {
        // Bytes from 0x80 up are widened with their sign, so 0xE9 enters as 0xFFE9 and changes the
        // high byte too.
        const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(*p)));
        b = rotl16(rotl16(rotl16(static_cast<uint16_t>(v ^ b))));
        b = static_cast<uint16_t>(b ^ ((b >> 4) & 1) ^ ((b >> 6) & 1));
        c = rotl16(static_cast<uint16_t>(v ^ c));
        c = static_cast<uint16_t>(c ^ (((b >> 1) & 1) << 10) ^ (((b >> 3) & 1) << 12) ^ (((b >> 6) & 1) << 13));
    }
    const uint32_t s = static_cast<uint32_t>(c) + 4u * static_cast<uint32_t>(font);
    // The table index is taken from the low 15 bits, which come from s + b; the shifted part only
    // sets the upper half. An empty text in font 2 has s = 8 and gives 0x80008.
    return (s + b) ^ (s << 16);
}

// The slot holding this text in this font, -1 when it has no texture. The
// text itself is compared: two texts of one hash never share a slot.
int lookuptexttex(int font, const char *text, int *w, int *h)
{
    const uint32_t key = texthash(font, text);
    // A text lies in one of eight slots from its home on, wrapping at the table's end. All eight
    // are looked at, because slots are emptied singly and a gap does not mean that the text is
    // missing. maketexttex must search the same eight.
    for (int i = 0; i < 8; i++) {
        const int k = static_cast<int>((key + i) & 0x7FFF);
        textslot &s = textslots[k];
        if (!s.text || s.key != key || s.font != font || std::strcmp(s.text, text) != 0) continue;
        // Its page went with the sprite textures.
        if (s.page && s.pagegen != sprpagegeneration()) {
            emptyslot(s);
            return -1;
        }
        if (!s.tex) return -1;
        *w = s.w, *h = s.h;
        return k;
    }
    return -1;
}

// The texture size for a picture, which maketexttex compares with the picture's own to decide on
// rescaling. With forcep2 a picture of 100 by 20 asks for 128 by 32; a side above maxtexsize is
// cut to it.
void texttexsize(int w, int h, int *tw, int *th)
{
    *tw = forcep2 ? nextpow2(w) : w;
    *th = forcep2 ? nextpow2(h) : h;
    if (maxtexsize > 0) {
        if (*tw > maxtexsize) *tw = maxtexsize;
        if (*th > maxtexsize) *th = maxtexsize;
    }
}

void maketexttex(int font, const char *text, int smooth)
{
    int w = 0, h = 0;
    textsmade++;
    uint8_t *px = renderpicture(font, text, &w, &h);
    const uint32_t key = texthash(font, text);
    const int home = static_cast<int>(key & 0x7FFF);
    int slot = -1;
    for (int i = 0; i < 8 && slot < 0; i++) {
        const int k = (home + i) & 0x7FFF;
        if (!textslots[k].text) slot = k;
    }
    if (slot < 0) {
        dbg3("print cache collision at %d '%s'\n", home, text);
        // With all eight places full, the seven after home go here and home itself just below,
        // which leaves free places for the next texts that fall there.
        for (int i = 1; i < 8; i++) emptyslot(textslots[(home + i) & 0x7FFF]);
        slot = home;
    }
    textslot &s = textslots[slot];
    emptyslot(s);
    // The picture's size, not the texture's: a text is drawn in this size even when its texture
    // was rescaled.
    s.w = static_cast<int16_t>(w < 32767 ? w : 32767);
    s.h = static_cast<int16_t>(h < 32767 ? h : 32767);
    s.font = font;
    s.key = key;
    const size_t n = std::strlen(text) + 1;
    s.text = static_cast<char *>(std::malloc(n));
    if (!s.text) fatalerror("out of memory");
    std::memcpy(s.text, text, n);
    flipimg32(px, w, h);
    dbg3("creating new text tex '%s' (%d*%d) forcep2 %d\n", text, w, h, forcep2);
    int tw = 0, th = 0;
    texttexsize(w, h, &tw, &th);
    // pagetext stands last because it already puts the picture on a page. When it answers 0, the
    // next branch gives the text a texture of its own.
    if (tw == w && th == h && smooth == 0 && pageok && pagetext(s, px, w, h)) {
        // On a text page.
    } else if (tw == w && th == h) {
        s.tex = rgba2tex(w, h, px, 1, 0, smooth, smooth, smooth, smooth, 16);
    } else {
        // The picture is stretched to twice the size found: 100 by 20 goes by way of 128 by 32 to
        // 256 by 64.
        tw *= 2, th *= 2;
        dbg2("rezooming new text tex '%s' (%d*%d -> %d*%d) forcep2 %d\n", text, w, h, tw, th, forcep2);
        uint8_t *big = static_cast<uint8_t *>(mymalloc(static_cast<long long>(tw) * th * 4));
        vz32(px, w, h, big, tw, th);
        s.tex = rgba2tex(tw, th, big, 1, 0, 0, 0, 1, 0, 16);
        myfree(big);
    }
    myfree(px);
}

void printtext(const char *path, float x, float y, float size, int flags, float r, float g, float b, float a,
               const char *text)
{
    // A scaled text uses the font at one set size and stretches the picture to the height asked
    // for, so one texture serves every size. Otherwise the font is opened at the size itself, and
    // the position is cut to whole pixels to keep the picture sharp.
    const bool scaled = flags & 4;
    const int font = loadfont(path, scaled ? SCALEDFONTSIZE : static_cast<int>(size), flags);
    if (font < 0) {
        dbg("Loadfont failed %d\n", font);
        return;
    }
    if (!text || !*text) return;
    colour(r, g, b, a);
    if (scaled)
        rendertextscaled(font, x, y, -1, size, text);
    else
        rendertext(font, static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)), text, true);
    // The GL colour tints later textured quads as well, so it goes back to white.
    white();
}

void printtextc(const char *path, float x, float y, float size, int flags, float r, float g, float b, float a,
                const char *text)
{
    const bool scaled = flags & 4;
    const float w = gettextsize(path, scaled ? SCALEDFONTSIZE : size, flags, text);
    if (scaled)
        printtext(path, x - size / SCALEDFONTSIZE * w / 2, y, size, flags, r, g, b, a, text);
    else
        printtext(path, static_cast<float>(static_cast<int>(x)) - w / 2, static_cast<float>(static_cast<int>(y)), size,
                  flags, r, g, b, a, text);
}

void printtext3d(const char *path, float x, float y, float z, float size, int flags, float r, float g, float b,
                 float a, const char *text)
{
    if (!text || !*text) return;
    const float w = gettextsize(path, SCALEDFONTSIZE, flags, text);
    const int font = loadfont(path, SCALEDFONTSIZE, flags);
    if (font < 0) {
        dbg("Loadfont failed %d\n", font);
        return;
    }
    const bool ctx = glhascontext();
    // Quads already gathered belong to the matrix in force until now, so their run is ended before
    // it changes.
    endquadrun();
    if (ctx) {
        glPushMatrix();
        glColor4f(r, g, b, a);
        // These act on the text in reverse order: it is scaled about its own origin, turned
        // against the camera's heading, then moved to its place.
        glTranslatef(x, y, z);
        glRotatef(-textcamheading, 0, 1, 0);
        glScalef(size / SCALEDFONTSIZE, size / SCALEDFONTSIZE, 1);
    }
    if (flags & 4)
        rendertextscaled(font, -w / 2, 0, -1, SCALEDFONTSIZE, text);
    else
        rendertext(font, -w / 2, 0, text, false);
    if (ctx) {
        glColor3f(1, 1, 1);
        glPopMatrix();
    }
}

// Makes a text's picture ahead of time, so that a later unscaled printtext with the same font,
// size and flags finds it ready. Scaled texts are left out.
void maketextpicture(const char *path, float size, int flags, const char *text)
{
    if (!text || !*text || (flags & 4)) return;
    const int font = loadfont(path, static_cast<int>(size), flags);
    if (font < 0) return;
    textslotof(font, text, 0, "maketextpicture", true);
}

float gettextsize(const char *path, float size, int flags, const char *text)
{
    if (!text || !*text) return 0;
    // With flag 4 the size is ignored and the width is that at SCALEDFONTSIZE; the caller scales
    // it, as printtextc does.
    const int font = loadfont(path, (flags & 4) ? SCALEDFONTSIZE : static_cast<int>(size), flags);
    if (font < 0) {
        dbg("Loadfont failed %d\n", font);
        return 0;
    }
    return static_cast<float>(fontwidth(font, text));
}

void flushtextcache()
{
    for (textslot &s : textslots)
        if (s.text || s.tex) emptyslot(s);
    // Comes after the slots are emptied, so no text still points at a rectangle on a cleared page.
    for (int pg = 1; pg <= sprpagecount(); pg++) clearpageflat(pg);
    textpagevictim = 0;
}
