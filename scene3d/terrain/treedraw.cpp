// Drawing the objects of the terrain grid: the atlas of their pictures, the
// blocks of 8 x 8 cells by display lists or immediately, and each object as
// crossed images, a model, a floor tile or a sprite. Needs the GL context.
#include <GL/gl.h>

#include <cstdio>

#include "common/glm/glm.h"
#include "media/gl/glcaps.h"
#include "scene3d/view/camera.h"
#include "media/gl/atlas.h"
#include "media/sprite/sprstore.h"
#include "media/gl/texture.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "scene3d/terrain/treeorder.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

// -1 means no picture, and drawterrobj then skips the kind. Static storage starts at 0, a valid
// page, so treeatlas has to set the -1 itself.
int32_t terrpage[TERRSLOTS];
// Two atlas rectangles per kind: entries 0 to 3 for the first picture, 4 to 7 for the crossed
// second one.
float terrrect[TERRSLOTS][8];
// Width and height in cells of the first picture, then of the second; a second height of 0 means
// there is none.
float terrsize[TERRSLOTS][4];

namespace {

// Loaded at the first draw of the kind and kept, with texture coordinates already fitted to its
// atlas rectangle.
objmodel *kindmodel[TERRSLOTS];

// Puts one picture file into the atlas as a kind's first or second image.
void atlasimage(int kind, const char *file, int second)
{
    char path[folderlen + 260];
    std::snprintf(path, sizeof path, "%s/%s", datapath, file);
    int w = 0, h = 0;
    float rect[4];
    const int page = tgaatlastry(path, &rect[0], &rect[1], &rect[2], &rect[3], &w, &h);
    if (page < 0) {
        // An object without its picture is left out of the ground; the
        // rest of the scenery still stands.
        dbg("Reading '%s' failed\n", path);
        // If just the second picture fails, its size stays 0 and the kind is drawn with the first
        // one alone.
        return;
    }
    // itb_dl sets the texture of page 0 once for the whole ground, so a picture on another page
    // would be drawn from the wrong texture.
    fatalif(page != 0, "sa0 full");
    for (int i = 0; i < 4; i++) terrrect[kind][second * 4 + i] = rect[i];
    const float size = terrobj[kind].size;
    // Keeps the picture's proportions: size 3 with 128 x 256 pixels gives a width of 1.5 cells.
    terrsize[kind][second * 2] = h > 0 ? size * w / h : 0;
    terrsize[kind][second * 2 + 1] = size;
    // Only the first picture sets the page, so a kind that lacks it stays undrawn even when the
    // second one loads.
    if (!second) terrpage[kind] = page;
}

// Unlike a missing image file, a sprite that cannot be read or packed stops the program.
void atlassprite(int kind)
{
    const terrobjrec &t = terrobj[kind];
    fatalif(t.sprnr < 0, "bad sprite for tree");
    uint8_t *pix = nullptr;
    int w = 0, h = 0;
    const int n = Sprite2RGBA(t.source, t.sprnr, 0, &pix, &w, &h);
    dbg2("  s2rgba %d: w%d h%d\n", n, w, h);
    fatalif(n <= 0 || !pix, "Sprite2RGBA failed");
    int page = -1;
    float rect[4];
    const int ok = addtoatlas(pix, w, h, &page, &rect[0], &rect[1], &rect[2], &rect[3]);
    myfree(pix);
    fatalif(!ok, "Failed adding to sprite atlas");
    dbg2("  atlas %d: %.2f,%.2f - %.2f,%.2f\n", page, rect[0], rect[1], rect[2], rect[3]);
    fatalif(page != 0, "sa0 full");
    for (int i = 0; i < 4; i++) terrrect[kind][i] = rect[i];
    terrpage[kind] = page;
    terrsize[kind][0] = h > 0 ? t.size * w / h : 0;
    terrsize[kind][1] = t.size;
}

// An upright quad over the ground line from (x0, z0) to (x1, z1); r[1] goes to the upper edge and
// r[3] to the foot.
void quad(float x0, float y0, float z0, float x1, float y1, float z1, const float *r)
{
    glTexCoord2f(r[0], r[1]);
    glVertex3f(x0, y1, z0);
    glTexCoord2f(r[2], r[1]);
    glVertex3f(x1, y1, z1);
    glTexCoord2f(r[2], r[3]);
    glVertex3f(x1, y0, z1);
    glTexCoord2f(r[0], r[3]);
    glVertex3f(x0, y0, z0);
}

void drawterrobj(int x, int y, int lod, int c)
{
    const int kind = getterraintile(x, y);
    // drawnobject comes first because it rejects the -1 of a cell outside the grid, which must not
    // index terrpage.
    if (!drawnobject(kind) || terrpage[kind] < 0) return;
    const terrobjrec &t = terrobj[kind];
    const int m = treethinmask(kind, lod);
    if (m < 0) return;
    for (int i = 0; i < t.count; i++) {
        // c is the cell's number in the walk. With mask 1 and five tufts, an even c keeps objects
        // 0, 2 and 4, an odd c keeps 1 and 3.
        if ((i + c) & m) continue;
        float px = static_cast<float>(x), pz = static_cast<float>(y);
        // The offsets depend only on the cell and i, so an object keeps its place from frame to
        // frame and between the two drawing ways. Cell (10, 4) with small jitter reads treejit[754
        // % 256], entry 242, for x.
        if (!(t.flags & tf_nojitter)) {
            if (t.flags & tf_smalljitter) {
                px += treejit[(75 * x + y + 750 * i) % 256];
                pz += treejit[(225 * y + 2 * x + 675 * i) % 256];
            } else {
                px += treejitx[(75 * x + y + 11 * i) % 256];
                pz += treejitz[(67 * x + y + 11 * i) % 256];
            }
        }
        // Taken after the jitter, so the object stands on the slope where it really is and not at
        // the cell's own height.
        const float g = getheight(px, pz);
        const float s = t.flags & tf_nosize ? 1 : treescale[(100 * x + 2 * y + 900 * i) % 64];
        float b = treebright[(69 * x + y + 483 * i) % 64];
        // Lifts the dark end and keeps 1 as it is: 0.4 becomes 0.76.
        if (t.flags & tf_bright) b = 0.4f * b + 0.6f;
        glColor3f(b, b, b);
        if (t.source == src_model) {
            setrendermode(-1, 50);
            if (!kindmodel[kind]) {
                char path[folderlen + 260];
                std::snprintf(path, sizeof path, "%s/%s", datapath, t.file1);
                objmodel *mdl = glmReadOBJ(path);
                glmScaleVertices(mdl, 0.5f);
                if (t.flags & tf_mirror) glmMirrorZ(mdl);
                // Normals depend on the vertices, so they are computed after the scaling and
                // mirroring.
                glmFacetNormals(mdl);
                const float *r = terrrect[kind];
                glmFitTextureRect(mdl, r[0], r[3], r[2], r[1]);
                kindmodel[kind] = mdl;
            }
            const float angle = t.flags & tf_facecamera ? -camera.yaw : 90.0f * (t.flags & tf_quarterturns);
            glPushMatrix();
            glTranslatef(px, g, pz);
            glRotatef(angle, 0, 1, 0);
            glmDraw(kindmodel[kind], 21);
            glPopMatrix();
            setrendermode(-1, 20);
            continue;
        }
        glPushMatrix();
        glTranslatef(px, g, pz);
        if (t.source == src_floor) {
            const float *r = terrrect[kind];
            glBegin(GL_QUADS);
            glTexCoord2f(r[0], r[1]);
            // The 0.01 lifts the tile off the ground surface so the two do not flicker through
            // each other.
            glVertex3f(-0.5f, 0.01f, 0.5f);
            glTexCoord2f(r[2], r[1]);
            glVertex3f(0.5f, 0.01f, 0.5f);
            glTexCoord2f(r[2], r[3]);
            glVertex3f(0.5f, 0.01f, -0.5f);
            glTexCoord2f(r[0], r[3]);
            glVertex3f(-0.5f, 0.01f, -0.5f);
            glEnd();
            glPopMatrix();
            continue;
        }
        const float angle = t.flags & tf_facecamera ? -camera.yaw
                            : t.source == src_images ? treerot[(11 * i + 50 * y + x) % 256]
                                                     : treerot[(50 * y + x + 7 * i) % 256];
        glRotatef(angle, 0, 1, 0);
        const float w1 = s * terrsize[kind][0], h1 = s * terrsize[kind][1];
        const float w2 = s * terrsize[kind][2], h2 = s * terrsize[kind][3];
        glBegin(GL_QUADS);
        quad(-w1 / 2, 0, 0, w1 / 2, h1, 0, terrrect[kind]);
        // Stands at right angles to the first quad, through the same centre.
        if (t.source == src_images && h2 > 0) quad(0, 0, -w2 / 2, 0, h2, w2 / 2, terrrect[kind] + 4);
        glEnd();
        glPopMatrix();
    }
}

// Block 3 covers cells 24 to 31. Cells past the grid's edge read as -1 and draw nothing, so edge
// blocks need no clipping.
void drawtreeblock_imm(int bx, int by, int lod)
{
    walkorder(treeorderof(camera.yaw), bx * 8, bx * 8 + 7, by * 8, by * 8 + 7,
              [lod](int x, int y, int c) { drawterrobj(x, y, lod, c); });
}

void drawtreeblock_dl(int bx, int by, int lod)
{
    // Four entries per block: block (2, 1) at level 3 in a grid 10 blocks wide is (2 + 10) * 4 + 3
    // = 51.
    int32_t &entry = treelists[(static_cast<long>(bx) + static_cast<long>(by) * treebw) * 4 + lod];
    if (entry == 0) return;
    if (entry == -1) {
        if (!blockhasobjects(bx, by, lod)) {
            entry = 0;
            return;
        }
        const GLuint list = glGenLists(1);
        // A list numbered -1 would look like an entry not yet built.
        fatalif(static_cast<int32_t>(list) == -1, "got dl -1");
        // GL_COMPILE only records, so the first use still needs the glCallList below to show
        // anything.
        glNewList(list, GL_COMPILE);
        drawtreeblock_imm(bx, by, lod);
        glEndList();
        entry = static_cast<int32_t>(list);
    }
    glCallList(static_cast<GLuint>(entry));
}

void itb_dl(int lists, int camx, int camy, int camz, int minx, int minz, int maxx, int maxz)
{
    if (!terr.tile) return;
    fatalif(terr.tw > HFCAP || terr.th > HFCAP, "itb_dl bad w");
    // Rounded up so a partial block counts: 100 cells make 13 blocks.
    const int bw = (terr.tw + 7) / 8, bh = (terr.th + 7) / 8;
    if (bw != treebw || bh != treebh) flushtreelists();
    if (!treelists) {
        const long n = static_cast<long>(bw) * bh * 4;
        treelists = static_cast<int32_t *>(mymalloc(n * static_cast<long long>(sizeof(int32_t))));
        for (long i = 0; i < n; i++) treelists[i] = -1;
    }
    // Must follow flushtreelists, which zeroes both, and precede treeblockrange, which clamps to
    // them.
    treebw = bw;
    treebh = bh;
    setrendermode(atlastexture(0), 20);
    int bx0, bx1, by0, by1;
    treeblockrange(minx, minz, maxx, maxz, &bx0, &bx1, &by0, &by1);
    const long long gy = camy - static_cast<int>(getheight(static_cast<float>(camx), static_cast<float>(camz)));
    walkorder(treeorderof(camera.yaw), bx0, bx1, by0, by1, [&](int bx, int by, int) {
        // Measured from the block's low corner, in 64 bits so the squares do not overflow.
        const long long dx = camx - 8LL * bx, dz = camz - 8LL * by;
        const int lod = treeblocklod(dx * dx + dz * dz + gy * gy, settings.gfxlevel);
        if (lod < 0) return;
        if (lists) drawtreeblock_dl(bx, by, lod);
        else drawtreeblock_imm(bx, by, lod);
    });
}

}  // namespace

void treeatlas()
{
    const int last = lastterrkind();
    // Leaves before any GL call and before the variation tables draw from the generator.
    if (settings.textonly) return;
    filltreevariation();
    initatlas(4096, glcaps.npot ? 3072 : 4096, 8);
    // Covers the slots past the last kind too, so none keeps the 0 that would pass for a real
    // page.
    for (int k = 0; k < TERRSLOTS; k++) terrpage[k] = -1;
    for (int k = 0; k < last; k++) {
        const terrobjrec &t = terrobj[k];
        dbg2("tree %s(%d): sf%d s%d tgas:%s & %s\n", t.name, k, t.source, t.sprnr, t.file1, t.file2);
        for (int i = 0; i < 8; i++) terrrect[k][i] = -1;
        for (int i = 0; i < 4; i++) terrsize[k][i] = 0;
        if (t.source == src_images || t.source == src_floor) {
            atlasimage(k, t.file1, 0);
            if (t.source == src_images && t.file2[0]) atlasimage(k, t.file2, 1);
        } else if (t.source == src_model) {
            // The model file itself is read only when the kind is first drawn.
            atlasimage(k, t.file2, 0);
        } else if (t.source > 0) {
            atlassprite(k);
        }
    }
    PrepareAtlas(0, 0);
}

void drawtrees_dl(int camx, int camy, int camz, int minx, int minz, int maxx, int maxz)
{
    itb_dl(1, camx, camy, camz, minx, minz, maxx, maxz);
}

void drawtrees_imm(int camx, int camy, int camz, int minx, int minz, int maxx, int maxz)
{
    itb_dl(0, camx, camy, camz, minx, minz, maxx, maxz);
}

// x1 and y1 are exclusive here, while walkorder takes inclusive ends. Level 0 and c = 0 mean
// nothing is thinned.
void drawtreesrect(int x0, int y0, int x1, int y1)
{
    setrendermode(-1, 20);
    walkorder(treeorderof(camera.yaw), x0, x1 - 1, y0, y1 - 1, [](int x, int y, int) { drawterrobj(x, y, 0, 0); });
}
