#include "media/sprite/sprpage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/gl/glseam.h"
#include "media/gl/quadbatch.h"
#include "media/gl/texture.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"

namespace {

constexpr int ENTRIES = 16384;      // sprites and variants placed, at most
constexpr int MINCELL = 16;         // the smallest cell
constexpr int CLASSES = 5;          // cells of 16, 32, 64, 128 and 256
constexpr int BLOCK = 2 * SPRPAGECELL;
constexpr int BLOCKROW = SPRPAGESIDE / BLOCK;
constexpr int BLOCKS = BLOCKROW * BLOCKROW;
constexpr int LEVELS = 11;          // 1024 down to 1
constexpr int16_t cell_none = -1;   // stays on its own texture
constexpr int16_t cell_gone = -2;   // dropped: placed again when drawn

struct pageentry {
    uint32_t key;  // 0 empty
    int16_t page;
    float uv[4];
};

// Flat pictures (texts drawn pixel for pixel) lie in rows from the page's
// top down, packed left to right with a clear texel between them.
struct flatrow {
    int y, h, x;
};
constexpr int FLATROWS = 160;

struct pagerec {
    unsigned tex;
    float white[2];          // a texel that is white on every level
    int blocks;              // blocks handed to the classes
    int block[CLASSES];      // the class's open block, -1 none
    int next[CLASSES];       // the next free cell in it
    int flattop;             // the lowest row of the flat pictures
    int flatrows;
    flatrow flat[FLATROWS];
};

pageentry entries[ENTRIES];
pagerec pages[SPRPAGES];
int pagecount = 0;
int placed = 0;
int generation = 1;

int foldvariant(int variant) { return variant >= 10 && variant <= 29 ? variant - 10 : variant; }

uint32_t keyof(int file, int nr, int variant)
{
    const int v = foldvariant(variant);
    if (v < 0 || v > 63) return 0;
    return ((static_cast<uint32_t>(file) << 21) | (static_cast<uint32_t>(nr) << 6) | static_cast<uint32_t>(v)) + 1;
}

pageentry *slotof(uint32_t key, bool make)
{
    uint32_t h = (key * 2654435761u) >> 18;
    for (int i = 0; i < ENTRIES; i++, h = (h + 1) & (ENTRIES - 1)) {
        pageentry &e = entries[h];
        if (e.key == key) return &e;
        if (e.key == 0) {
            if (!make || placed >= ENTRIES * 3 / 4) return nullptr;
            e.key = key;
            e.page = cell_gone;
            placed++;
            return &e;
        }
    }
    return nullptr;
}

int log2of(int n)
{
    int k = 0;
    while ((1 << k) < n) k++;
    return k;
}

bool pow2(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Binds again what the render state's cache says is bound, after the page
// work bound textures of its own behind its back.
void rebindcurrent() { glBindTexture(GL_TEXTURE_2D, curtexture > 0 ? static_cast<unsigned>(curtexture) : 0); }

bool takecellon(int pg, int c, int *x, int *y);

// A new page of transparent texels on every level, with the sprite
// textures' filters, and a small white square that plain rectangles take
// their colour from, so they draw in the runs of the icons around them.
bool newpage()
{
    if (pagecount >= SPRPAGES) return false;
    pagerec &p = pages[pagecount];
    std::memset(&p, 0, sizeof p);
    for (int c = 0; c < CLASSES; c++) p.block[c] = -1;
    glGenTextures(1, &p.tex);
    if (!p.tex) return false;
    glBindTexture(GL_TEXTURE_2D, p.tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texmagfilt ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    textrilinear ? GL_LINEAR_MIPMAP_LINEAR : texminfilt ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    std::vector<uint8_t> clear(static_cast<size_t>(SPRPAGESIDE) * SPRPAGESIDE * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int k = 0; k < LEVELS; k++)
        glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA, SPRPAGESIDE >> k, SPRPAGESIDE >> k, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     clear.data());
    p.flattop = SPRPAGESIDE;
    pagecount++;
    int x = 0, y = 0;
    if (takecellon(pagecount - 1, MINCELL, &x, &y)) {
        std::vector<uint8_t> white(static_cast<size_t>(MINCELL) * MINCELL * 4, 255);
        for (int k = 0; (MINCELL >> k) >= 1; k++)
            glTexSubImage2D(GL_TEXTURE_2D, k, x >> k, y >> k, MINCELL >> k, MINCELL >> k, GL_RGBA, GL_UNSIGNED_BYTE,
                            white.data());
        p.white[0] = (x + MINCELL / 2.0f) / SPRPAGESIDE;
        p.white[1] = (y + MINCELL / 2.0f) / SPRPAGESIDE;
    }
    return true;
}

// A free cell of side c on page pg: its lower-left texel, false when the
// page has no room for it. Blocks fill the page from the bottom; flat rows
// from the top.
bool takecellon(int pg, int c, int *x, int *y)
{
    const int ci = log2of(c) - log2of(MINCELL);
    const int per = BLOCK / c;
    pagerec &p = pages[pg];
    if (p.block[ci] < 0 || p.next[ci] >= per * per) {
        if (p.blocks >= BLOCKS || (p.blocks / BLOCKROW + 1) * BLOCK > p.flattop) return false;
        p.block[ci] = p.blocks++;
        p.next[ci] = 0;
    }
    const int b = p.block[ci], i = p.next[ci]++;
    *x = (b % BLOCKROW) * BLOCK + (i % per) * c;
    *y = (b / BLOCKROW) * BLOCK + (i / per) * c;
    return true;
}

// A free cell of side c: its page and lower-left texel, false when every
// page is full.
bool takecell(int c, int *page, int *x, int *y)
{
    for (int pg = 0;; pg++) {
        if (pg == pagecount && !newpage()) return false;
        if (takecellon(pg, c, x, y)) {
            *page = pg;
            return true;
        }
    }
}

// The level's picture with a border of g texels repeating its edge texels,
// as a texture clamped to its edge shows beyond it.
void withborder(const std::vector<uint8_t> &px, int w, int h, int g, std::vector<uint8_t> &out)
{
    const int W = w + 2 * g, H = h + 2 * g;
    out.resize(static_cast<size_t>(W) * H * 4);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const int sx = std::clamp(x - g, 0, w - 1), sy = std::clamp(y - g, 0, h - 1);
            std::memcpy(&out[(static_cast<size_t>(y) * W + x) * 4], &px[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
}

// Copies every level of the sprite's texture into a new cell: a square
// twice the sprite's longer side with the sprite in its middle, the border
// around it repeating the sprite's edge, so that filtering at the edge
// reads what the sprite's own clamped texture reads.
int16_t place(unsigned tex, float uv[4])
{
    if (!tex || texmipmaps != 1) return cell_none;
    endquadrun();
    glBindTexture(GL_TEXTURE_2D, tex);
    int w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    int16_t result = cell_none;
    int pg = 0, cx = 0, cy = 0;
    const int side = std::max({w, h, MINCELL / 2});
    if (pow2(w) && pow2(h) && side <= SPRPAGECELL && takecell(2 * side, &pg, &cx, &cy)) {
        const int x = cx + side / 2, y = cy + side / 2;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4), bordered;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int k = 0; k < LEVELS; k++) {
            int lw = 0, lh = 0;
            glBindTexture(GL_TEXTURE_2D, tex);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, k, GL_TEXTURE_WIDTH, &lw);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, k, GL_TEXTURE_HEIGHT, &lh);
            if (lw < 1 || lh < 1) break;
            glGetTexImage(GL_TEXTURE_2D, k, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            const int g = (side / 2) >> k;
            withborder(px, lw, lh, g, bordered);
            glBindTexture(GL_TEXTURE_2D, pages[pg].tex);
            glTexSubImage2D(GL_TEXTURE_2D, k, (x >> k) - g, (y >> k) - g, lw + 2 * g, lh + 2 * g, GL_RGBA,
                            GL_UNSIGNED_BYTE, bordered.data());
        }
        const float s = static_cast<float>(SPRPAGESIDE);
        uv[0] = x / s, uv[1] = y / s, uv[2] = (x + w) / s, uv[3] = (y + h) / s;
        result = static_cast<int16_t>(pg);
    }
    rebindcurrent();
    return result;
}

}  // namespace

int pagedsprfile(int file) { return file == 5 || file == 8 || file == 27 || file == 28 || file == 33 || file == 36; }

unsigned sprpagetex(int file, int nr, int variant, unsigned tex, float uv[4])
{
    if (!glhascontext() || !pagedsprfile(file) || nr < 0 || nr > MAXSPRNBR || !tex) return 0;
    const uint32_t key = keyof(file, nr, variant);
    if (!key) return 0;
    pageentry *e = slotof(key, true);
    if (!e) return 0;
    if (e->page == cell_gone) e->page = replacedsprite(file, nr) ? cell_none : place(tex, e->uv);
    if (e->page < 0) return 0;
    for (int i = 0; i < 4; i++) uv[i] = e->uv[i];
    return pages[e->page].tex;
}

unsigned sprpagewhite(unsigned hint, float st[2])
{
    if (!glhascontext() || texmipmaps != 1) return 0;
    if (pagecount == 0) {
        endquadrun();
        const bool made = newpage();
        rebindcurrent();
        if (!made) return 0;
    }
    int pg = 0;
    for (int i = 0; i < pagecount; i++)
        if (pages[i].tex == hint) pg = i;
    st[0] = pages[pg].white[0], st[1] = pages[pg].white[1];
    return pages[pg].tex;
}

namespace {

// A place for a w x h flat picture on page pg: a row of its height (up to
// four texels taller) with room, or a new row under the lowest.
bool flatplace(int pg, int w, int h, int *x, int *y)
{
    pagerec &p = pages[pg];
    for (int i = 0; i < p.flatrows; i++) {
        flatrow &r = p.flat[i];
        if (r.h >= h && r.h <= h + 4 && r.x + w <= SPRPAGESIDE) {
            *x = r.x, *y = r.y;
            r.x += w + 1;
            return true;
        }
    }
    const int floor = (p.blocks + BLOCKROW - 1) / BLOCKROW * BLOCK;
    if (p.flatrows >= FLATROWS || p.flattop - h - 1 < floor) return false;
    p.flattop -= h + 1;
    flatrow &r = p.flat[p.flatrows++];
    r.y = p.flattop, r.h = h, r.x = w + 1;
    *x = 0, *y = r.y;
    return true;
}

}  // namespace

int sprpageflat(const uint8_t *px, int w, int h, float uv[4])
{
    if (!glhascontext() || texmipmaps != 1 || w < 1 || h < 1 || w > SPRPAGESIDE / 2 || h > 128) return 0;
    int pg = -1, x = 0, y = 0;
    for (int i = 0; i < pagecount && pg < 0; i++)
        if (flatplace(i, w, h, &x, &y)) pg = i;
    endquadrun();
    if (pg < 0 && newpage() && flatplace(pagecount - 1, w, h, &x, &y)) pg = pagecount - 1;
    if (pg >= 0) {
        glBindTexture(GL_TEXTURE_2D, pages[pg].tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
        const float side = static_cast<float>(SPRPAGESIDE);
        uv[0] = x / side, uv[1] = y / side, uv[2] = (x + w) / side, uv[3] = (y + h) / side;
    }
    rebindcurrent();
    return pg + 1;
}

void clearpageflat(int page)
{
    if (page < 1 || page > pagecount) return;
    pagerec &p = pages[page - 1];
    p.flattop = SPRPAGESIDE;
    p.flatrows = 0;
}

unsigned sprpagetexture(int page) { return page >= 1 && page <= pagecount ? pages[page - 1].tex : 0; }

int issprpage(unsigned tex)
{
    for (int i = 0; i < pagecount; i++)
        if (tex && pages[i].tex == tex) return 1;
    return 0;
}

void dropsprpage(int file, int nr)
{
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR || !pagedsprfile(file)) return;
    for (int v = 0; v < 64; v++)
        if (pageentry *e = slotof(keyof(file, nr, v), false)) e->page = cell_gone;
}

void freesprpages()
{
    for (int i = 0; i < pagecount; i++) deletetex(pages[i].tex);
    std::memset(pages, 0, sizeof pages);
    std::memset(entries, 0, sizeof entries);
    pagecount = 0;
    placed = 0;
    generation++;
}

int sprpagegeneration() { return generation; }

int sprpagecount() { return pagecount; }
