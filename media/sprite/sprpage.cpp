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

struct pagerec {
    unsigned tex;
    int blocks;              // blocks handed to the classes
    int block[CLASSES];      // the class's open block, -1 none
    int next[CLASSES];       // the next free cell in it
};

pageentry entries[ENTRIES];
pagerec pages[SPRPAGES];
int pagecount = 0;
int placed = 0;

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

// A new page of transparent texels on every level, with the sprite
// textures' filters.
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
    pagecount++;
    return true;
}

// A free cell of side c: its page and lower-left texel, false when every
// page is full.
bool takecell(int c, int *page, int *x, int *y)
{
    const int ci = log2of(c) - log2of(MINCELL);
    const int per = BLOCK / c;
    for (int pg = 0;; pg++) {
        if (pg == pagecount && !newpage()) return false;
        pagerec &p = pages[pg];
        if (p.block[ci] < 0 || p.next[ci] >= per * per) {
            if (p.blocks >= BLOCKS) continue;
            p.block[ci] = p.blocks++;
            p.next[ci] = 0;
        }
        const int b = p.block[ci], i = p.next[ci]++;
        *page = pg;
        *x = (b % BLOCKROW) * BLOCK + (i % per) * c;
        *y = (b / BLOCKROW) * BLOCK + (i / per) * c;
        return true;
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
    // The render state's binding stays what its cache says.
    if (curtexture > 0) glBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(curtexture));
    else glBindTexture(GL_TEXTURE_2D, 0);
    return result;
}

}  // namespace

int pagedsprfile(int file) { return file == 5 || file == 8 || file == 27 || file == 28 || file == 36; }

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
}

int sprpagecount() { return pagecount; }
int sprpagesprites() { return placed; }
