/*
 * Turns up to three pictures of an object into a model slot in vmods. Each picture is cropped to
 * its visible box, the crops are stacked in one composite image, and textured quads sized from the
 * crops are stood up in world units. Plindo2Veskal and CVMFI_rgb prepare private RGBA copies and
 * pass them to CVMFI_line, which does the building. Depending on proper, the composite ends as a
 * GL texture behind a display list or as the data of a vtexs entry used by triangle arrays. The
 * rectangles in vmirect are rewritten by each build, so uvquad and uvquad_back must run before the
 * next one.
 */
#include "scene3d/models/vmimage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "media/image/blit.h"
#include "media/image/pixops.h"
#include "media/sprite/sprfile.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/models/veskal.h"

float vmirect[3][4];

namespace {

// The bounds are inclusive: minx 16 and maxx 47 make a width of 32. A missing view keeps given
// false and its bounds at 0, so given has to be tested before a quad is made from the box.
struct viewbox {
    bool given = false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    int width = 0, rows = 0;
    int firstrow = 0;  // where the crop starts in the composite
};

// Finds the visible box of one view, standing it on its lowest visible row
// first when asked.
viewbox measure(uint8_t *img, int w, int h, bool ground, const char *bad, const char *empty)
{
    fatalif(w < 1 || h < 1 || !img, bad);
    viewbox b;
    b.given = true;
    alphabbox32(img, w, h, &b.minx, &b.maxx, &b.miny, &b.maxy);
    // The shift moves rows in the caller's own buffer, which is why the box is measured again
    // afterwards. A box with miny above maxy skips the shift and stops at the check below.
    if (ground && b.miny > 0 && b.miny <= b.maxy) {
        shiftimg32y(img, w, h, -b.miny);
        alphabbox32(img, w, h, &b.minx, &b.maxx, &b.miny, &b.maxy);
    }
    // Equal bounds fail too, so a view needs at least two visible rows; the quad's height comes
    // from maxy - miny and would otherwise be 0.
    fatalif(b.miny >= b.maxy, empty);
    b.width = std::max(0, b.maxx - b.minx + 1);
    b.rows = b.maxy - b.miny + 1;
    return b;
}

// Rounds a side up to a power of two from 8 to 2048: 5 gives 8 and 132 gives 256. A side above
// 2048 comes back unchanged, so the composite still holds all the rows and columns.
int pow2side(int n)
{
    int s = 8;
    while (s < n && s < 2048) s *= 2;
    return std::max(s, n);
}

// Copies the crop to the left edge of the composite, starting at b.firstrow. The two images have
// different row lengths, W and iw pixels, so the copy goes row by row. The composite must already
// be large enough for the crop.
void pack(uint8_t *comp, int W, const uint8_t *img, int iw, const viewbox &b)
{
    for (int y = 0; y < b.rows; y++)
        std::memcpy(comp + (static_cast<size_t>(b.firstrow + y) * W) * 4,
                    img + (static_cast<size_t>(b.miny + y) * iw + b.minx) * 4, static_cast<size_t>(b.width) * 4);
}

void setcorner(float *p, float x, float y, float z)
{
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

// One triangle of a plane: three corners, one normal for all.
void settri(vmod &m, int tri, const float c[3][3], const float n[3], int tex)
{
    // Corners and normals both take 9 floats a triangle, so triangle 2 starts at index 18.
    for (int k = 0; k < 3; k++) {
        setcorner(&m.verts[9 * tri + 3 * k], c[k][0], c[k][1], c[k][2]);
        setcorner(&m.norms[9 * tri + 3 * k], n[0], n[1], n[2]);
    }
    m.texs[tri] = tex;
}

void uvcorners(vmod &m, int offset, const float (&c)[6][2])
{
    for (int i = 0; i < 6; i++) {
        m.uvs[offset + 2 * i] = c[i][0];
        m.uvs[offset + 2 * i + 1] = c[i][1];
    }
}

}  // namespace

// The offset counts floats, not triangles: a triangle has 6, so triangle 4 starts at 24. The
// model's uvs must be allocated and numtris set first, since the bounds check uses both.
int uvquad(int nr, int offset, int view)
{
    fatalif(nr < 0 || nr >= MAXVMOD || view < 0 || view > 2, "uvquad: bad nr");
    vmod &m = vmods[nr];
    fatalif(!m.uvs || offset < 0 || offset + 12 > 6 * m.numtris, "uvquad: bad offset");
    const float ua = vmirect[view][0], ub = vmirect[view][1], va = vmirect[view][2], vb = vmirect[view][3];
    // For the front and side walls the corners run right bottom, right top, left bottom, then
    // right top, left top, left bottom. CVMFI_line lists its corners in the same order; changing
    // one without the other twists the picture.
    uvcorners(m, offset, {{ub, va}, {ub, vb}, {ua, va}, {ub, vb}, {ua, vb}, {ua, va}});
    return 12;
}

// Same contract as uvquad, but the corners start at left bottom and run left top, right top, then
// left bottom, right top, right bottom. This matches the reversed winding of the b1 and b2
// triangles, so the rear wall shows the picture at the same x or z positions as the front one.
int uvquad_back(int nr, int offset, int view)
{
    fatalif(nr < 0 || nr >= MAXVMOD || view < 0 || view > 2, "uvquad: bad nr");
    vmod &m = vmods[nr];
    fatalif(!m.uvs || offset < 0 || offset + 12 > 6 * m.numtris, "uvquad: bad offset");
    const float ua = vmirect[view][0], ub = vmirect[view][1], va = vmirect[view][2], vb = vmirect[view][3];
    uvcorners(m, offset, {{ua, va}, {ua, vb}, {ub, vb}, {ua, va}, {ub, vb}, {ub, va}});
    return 12;
}

// Builds the model and returns its index in vmods. The caller keeps ownership of the three
// pictures, but with VMI_GROUND the front and side buffers may be shifted in place. Crops are
// copied into the composite, so the pictures can be freed on return.
int CVMFI_line(uint8_t *front, int fw, int fh, uint8_t *side, int sw, int sh, uint8_t *top, int tw, int th,
               float topy, float worldh, int key, int tag, int billboard, int opts, int proper)
{
    int avg[4] = {128, 128, 128, 255};
    float sizepp = -1;
    int planes = 0, width = 0, rows = 0;
    const bool box = (opts & VMI_BOX) != 0;
    viewbox fb, sb, tb;
    if (front) {
        fb = measure(front, fw, fh, opts & VMI_GROUND, "bad front img", "empty front img");
        AvgCol32(front, fw, fh, &avg[0], &avg[1], &avg[2], &avg[3]);
        width = fb.width;
        rows = fb.rows;
        // World units per pixel come from the full picture height, not the crop: worldh 2 over 64
        // rows gives 0.03125. The first given view in the order front, side, top sets this scale
        // for all the views, so a side or top picture must be drawn at the front's scale.
        sizepp = worldh / fh;
        dbg2("w %d h %d (%d %d)\n", fb.width, fb.rows, fb.miny, fb.maxy);
        planes += box ? 2 : 1;
    }
    if (side) {
        sb = measure(side, sw, sh, opts & VMI_GROUND, "bad side img", "empty side img");
        width = std::max(width, sb.width);
        rows += sb.rows + 1;
        if (sizepp < 0) sizepp = worldh / sh;
        dbg2("w %d h %d (%d %d)\n", sb.width, sb.rows, sb.miny, sb.maxy);
        planes += box ? 2 : 1;
    }
    if (top) {
        tb = measure(top, tw, th, false, "bad top img", "empty top img");
        width = std::max(width, tb.width);
        rows += tb.rows + 1;
        if (sizepp < 0) sizepp = worldh / th;
        dbg2("w %d h %d\n", width, rows);
        planes += 1;
    }
    dbg2("Composite tex %d %d\n", width, rows);
    const int W = pow2side(width), H = pow2side(rows);
    uint8_t *comp = static_cast<uint8_t *>(mymalloc(4LL * W * H));
    // Texels outside the crops stay at alpha 0, so unused parts of the composite are invisible.
    std::memset(comp, 0, 4ULL * W * H);
    int row = 0;
    // The stacking order is top, front, side, with row 0 left blank when there is a top and one
    // blank row before the side. With 20 top, 60 front and 50 side rows, they start at 1, 21 and
    // 82 and end at row 131, which fits the 60 + 51 + 21 = 132 rows counted above.
    if (tb.given) {
        tb.firstrow = 1;
        row = 1 + tb.rows;
    }
    if (fb.given) {
        fb.firstrow = row;
        row += fb.rows;
    }
    if (sb.given) sb.firstrow = row + 1;
    const viewbox *boxes[3] = {&fb, &sb, &tb};
    uint8_t *imgs[3] = {front, side, top};
    const int widths[3] = {fw, sw, tw};
    for (int v = 0; v < 3; v++) {
        const viewbox &b = *boxes[v];
        if (!b.given) {
            std::memset(vmirect[v], 0, sizeof vmirect[v]);
            continue;
        }
        pack(comp, W, imgs[v], widths[v], b);
        vmirect[v][0] = 0;
        vmirect[v][1] = static_cast<float>(b.width) / W;
        vmirect[v][2] = static_cast<float>(b.firstrow) / H;
        vmirect[v][3] = static_cast<float>(b.firstrow + b.rows) / H;
    }
    // The top's rectangle is as wide as the front's, so its plane lines up
    // with the walls.
    if (tb.given) vmirect[view_top][1] = fb.given ? static_cast<float>(fb.width) / W : 1.0f / W;

    unsigned gltex = 0;
    // The texture must be made here, while comp still exists: below, comp is either freed or
    // handed to the vtexs entry, which then keeps the pointer.
    if (!proper || billboard)
        gltex = rgba2tex(W, H, comp, key != -1 ? 1 : 0, 0, 0, texminfilt, texmagfilt, 0, 0);
    int vt = -1;
    if (proper) {
        vt = NewVtex();
        fatalif(vt < 0, "out of vtex");
        vtexs[vt].w = W;
        vtexs[vt].h = H;
        vtexs[vt].alpha = 1;
        vtexs[vt].data = comp;
    } else {
        myfree(comp);
    }
    const int nr = NewVmod();
    fatalif(nr < 0, "too many vmods");
    vmod &m = vmods[nr];
    std::snprintf(m.name, VMODCOPYNAME + 1, "fmfi32 proper%d", proper);
    // The two-sided flag is left off only for a box whose top sits at full height or above;
    // crosses and boxes without such a top keep it.
    m.flags = box && tb.given && topy >= 1.0f ? VM_STATE5 : (VM_TWOSIDED | VM_STATE5);
    if (proper) m.flags |= VM_BILLBOARD;
    m.tag = tag;

    const float s = sizepp;
    // x is centred on the full picture and y counts from its bottom row. With fw 64 and s 0.03125,
    // minx 16 gives -0.5 and maxx 47 gives 0.46875. Any empty border therefore still affects where
    // the crop stands.
    const float ftx0 = (fb.minx - fw / 2.0f) * s, ftx1 = (fb.maxx - fw / 2.0f) * s;
    const float fty0 = fb.miny * s, fty1 = fb.maxy * s;
    const float sz0 = (sb.minx - sw / 2.0f) * s, sz1 = (sb.maxx - sw / 2.0f) * s;
    const float sy0 = sb.miny * s, sy1 = sb.maxy * s;
    const float tx0 = (tb.minx - tw / 2.0f) * s, tx1 = (tb.maxx - tw / 2.0f) * s;
    const float tz0 = (tb.miny - tw / 2.0f) * s, tz1 = (tb.maxy - tw / 2.0f) * s;
    const float *fr = vmirect[view_front], *sr = vmirect[view_side], *tr = vmirect[view_top];

    auto frontquad = [&]() {
        glTexCoord2f(fr[0], fr[2]), glVertex3f(ftx0, fty0, 0);
        glTexCoord2f(fr[1], fr[2]), glVertex3f(ftx1, fty0, 0);
        glTexCoord2f(fr[1], fr[3]), glVertex3f(ftx1, fty1, 0);
        glTexCoord2f(fr[0], fr[3]), glVertex3f(ftx0, fty1, 0);
        dbg2("XFront %f %f  tex %f %f\n", ftx0, ftx1, fr[0], fr[1]);
        dbg2("YFront %f %f  tex %f %f\n", fty0, fty1, fr[2], fr[3]);
    };
    // The display list form puts the front at z 0 and the side at x 0, crossing each other,
    // whatever VMI_BOX says. Without a context the part arrays are still filled, but no list is
    // generated.
    if (!proper) {
        delmod(nr);
        m.numparts = 1;
        m.partstate = static_cast<int *>(mymalloc(4));
        m.parttex = static_cast<uint32_t *>(mymalloc(4));
        m.partstate[0] = 2;
        m.parttex[0] = gltex;
        if (glhascontext()) {
            m.partlist = static_cast<uint32_t *>(mymalloc(4));
            m.partlist[0] = glGenLists(1);
            glNewList(m.partlist[0], GL_COMPILE);
            glBegin(GL_QUADS);
            if (fb.given) frontquad();
            if (sb.given) {
                glTexCoord2f(sr[0], sr[2]), glVertex3f(0, sy0, sz0);
                glTexCoord2f(sr[1], sr[2]), glVertex3f(0, sy0, sz1);
                glTexCoord2f(sr[1], sr[3]), glVertex3f(0, sy1, sz1);
                glTexCoord2f(sr[0], sr[3]), glVertex3f(0, sy1, sz0);
            }
            if (tb.given) {
                const float y = topy * worldh;
                glTexCoord2f(tr[0], tr[2]), glVertex3f(tx0, y, tz0);
                glTexCoord2f(tr[0], tr[3]), glVertex3f(tx0, y, tz1);
                glTexCoord2f(tr[1], tr[3]), glVertex3f(tx1, y, tz1);
                glTexCoord2f(tr[1], tr[2]), glVertex3f(tx1, y, tz0);
            }
            glEnd();
            glEndList();
        }
    } else {
        dbg("Making proper image32 model with %d planes, sizepp %f\n", planes, sizepp);
        // The plane count taken while measuring must match the quads written below. A box with all
        // three views has 5 planes, so 10 triangles: 360 bytes each for corners and normals, 40
        // for textures and 240 for texture coordinates.
        m.numtris = 2 * planes;
        m.verts = static_cast<float *>(mymalloc(36LL * m.numtris));
        m.norms = static_cast<float *>(mymalloc(36LL * m.numtris));
        m.texs = static_cast<int *>(mymalloc(4LL * m.numtris));
        m.uvs = static_cast<float *>(mymalloc(24LL * m.numtris));
        int tri = 0;
        if (fb.given) {
            // In box form the front picture is used twice, at the side crop's largest and smallest
            // z. Without a side there is no depth to use, so both walls lie at z 0.
            const float zf = box && sb.given ? sz1 : 0;
            const float A[3] = {ftx1, fty0, zf}, B[3] = {ftx1, fty1, zf}, C[3] = {ftx0, fty0, zf},
                        D[3] = {ftx0, fty1, zf};
            const float n[3] = {0, 0, 1};
            const float t1[3][3] = {{A[0], A[1], A[2]}, {B[0], B[1], B[2]}, {C[0], C[1], C[2]}};
            const float t2[3][3] = {{B[0], B[1], B[2]}, {D[0], D[1], D[2]}, {C[0], C[1], C[2]}};
            settri(m, tri, t1, n, vt);
            settri(m, tri + 1, t2, n, vt);
            uvquad(nr, 6 * tri, view_front);
            tri += 2;
            if (box) {
                const float zb = sb.given ? sz0 : 0;
                const float nb[3] = {0, 0, -1};
                const float b1[3][3] = {{C[0], C[1], zb}, {D[0], D[1], zb}, {B[0], B[1], zb}};
                const float b2[3][3] = {{C[0], C[1], zb}, {B[0], B[1], zb}, {A[0], A[1], zb}};
                settri(m, tri, b1, nb, vt);
                settri(m, tri + 1, b2, nb, vt);
                uvquad_back(nr, 6 * tri, view_front);
                tri += 2;
            }
        }
        if (sb.given) {
            // The side picture is likewise placed at both x edges of the front crop, or at x 0
            // when there is no front.
            const float xs = box && fb.given ? ftx0 : 0;
            // P, Q, R, S as (z, y).
            const float P[2] = {sz1, sy0}, Q[2] = {sz1, sy1}, R[2] = {sz0, sy0}, S[2] = {sz0, sy1};
            const float n[3] = {1, 0, 0};
            const float t1[3][3] = {{xs, P[1], P[0]}, {xs, Q[1], Q[0]}, {xs, R[1], R[0]}};
            const float t2[3][3] = {{xs, Q[1], Q[0]}, {xs, S[1], S[0]}, {xs, R[1], R[0]}};
            settri(m, tri, t1, n, vt);
            settri(m, tri + 1, t2, n, vt);
            uvquad(nr, 6 * tri, view_side);
            tri += 2;
            if (box) {
                const float xb = fb.given ? ftx1 : 0;
                const float nb[3] = {-1, 0, 0};
                const float b1[3][3] = {{xb, R[1], R[0]}, {xb, S[1], S[0]}, {xb, Q[1], Q[0]}};
                const float b2[3][3] = {{xb, R[1], R[0]}, {xb, Q[1], Q[0]}, {xb, P[1], P[0]}};
                settri(m, tri, b1, nb, vt);
                settri(m, tri + 1, b2, nb, vt);
                uvquad_back(nr, 6 * tri, view_side);
                tri += 2;
            }
        }
        if (tb.given) {
            // A topy of exactly 1 rests the top on the side's highest visible row instead of the
            // full height: with s 0.03125 and maxy 55 that is 1.71875, not 2, so no gap opens
            // above the wall.
            const float y = topy == 1.0f && sb.given ? sy1 : topy * worldh;
            // Without a front or a side the top's own box gives the edges.
            const float x0 = fb.given ? ftx0 : tx0, x1 = fb.given ? ftx1 : tx1;
            const float z0 = sb.given ? sz0 : tz0, z1 = sb.given ? sz1 : tz1;
            const float n[3] = {0, 1, 0};
            const float t1[3][3] = {{x0, y, z1}, {x1, y, z1}, {x0, y, z0}};
            const float t2[3][3] = {{x1, y, z1}, {x1, y, z0}, {x0, y, z0}};
            settri(m, tri, t1, n, vt);
            settri(m, tri + 1, t2, n, vt);
            uvquad(nr, 6 * tri, view_top);
            tri += 2;
        }
    }
    // The billboard reuses the front crop. In the display list form bbtex and parttex[0] name the
    // same GL texture, so it must not be deleted twice.
    if (billboard && fb.given) {
        m.bbrect[0] = ftx0;
        m.bbrect[1] = ftx1;
        m.bbrect[2] = fty0;
        m.bbrect[3] = fty1;
        m.bbrect[4] = fr[0];
        m.bbrect[5] = fr[1];
        m.bbrect[6] = fr[2];
        m.bbrect[7] = fr[3];
        m.bbtex = gltex;
        if (glhascontext()) {
            m.bblist = glGenLists(1);
            glNewList(m.bblist, GL_COMPILE);
            glBegin(GL_QUADS);
            frontquad();
            glEnd();
            glEndList();
        }
    } else if (billboard && proper && gltex) {
        // Made for a billboard that has no front to show.
        deletetex(gltex);
    }
    // The height reaches the front's highest visible row, after any ground shift, and is 0 without
    // a front. The colour likewise comes from the front alone and stays mid grey otherwise.
    m.height = fb.given ? fb.maxy * s : 0;
    for (int c = 0; c < 3; c++) m.colour[c] = avg[c] / 255.0f;
    dbg2("CVMFI_line: h %f col %d %d %d %d\n", m.height, avg[0], avg[1], avg[2], avg[3]);
    return nr;
}

// Loads the chosen sprites into RGBA buffers of its own, builds the model from them and frees them
// again.
int Plindo2Veskal(const uint8_t *file, int front, int side, int top, float topy, float worldh, int billboard,
                  int opts, int proper)
{
    const int nrs[3] = {front, side, top};
    const char *bad[3] = {"P2V: bad front", "P2V: bad side", "P2V: bad top"};
    uint8_t *imgs[3] = {nullptr, nullptr, nullptr};
    int ws[3] = {0, 0, 0}, hs[3] = {0, 0, 0};
    for (int v = 0; v < 3; v++) {
        if (nrs[v] < 0) continue;
        const int w = tcswidth(file, nrs[v]), h = tcsheight(file, nrs[v]);
        fatalif(w < 1 || w > 4096 || h < 1 || h > 4096, bad[v]);
        imgs[v] = static_cast<uint8_t *>(mymalloc(4LL * w * h));
        dss(file, nrs[v], imgs[v], w, h);
        // CVMFI_line expects row 0 at the bottom, so the loaded rows are flipped before anything
        // is measured.
        flipimg32(imgs[v], w, h);
        ws[v] = w;
        hs[v] = h;
    }
    // Bit 1 means a doubled front here but VMI_GROUND in CVMFI_line, which is why only VMI_BOX is
    // passed on below. The buffer takes 8 bytes a source pixel: 4 for RGBA, times two widths.
    if ((opts & 1) && imgs[0]) {
        uint8_t *wide = static_cast<uint8_t *>(mymalloc(8LL * ws[0] * hs[0]));
        TileImage32(wide, 2 * ws[0], hs[0], imgs[0], ws[0], hs[0]);
        myfree(imgs[0]);
        imgs[0] = wide;
        ws[0] *= 2;
    }
    dbg2("Plindo2Veskal %dx%d %dx%d %dx%d\n", ws[0], hs[0], ws[1], hs[1], ws[2], hs[2]);
    const int nr = CVMFI_line(imgs[0], ws[0], hs[0], imgs[1], ws[1], hs[1], imgs[2], ws[2], hs[2], topy, worldh, 0, 2,
                              billboard, opts & VMI_BOX, proper);
    for (uint8_t *img : imgs)
        if (img) myfree(img);
    return nr;
}

// The sources are const, so the key is applied while converting into temporary copies. The result
// is a plain cross in a display list, with no billboard, ground shift or box.
int CVMFI_rgb(const uint8_t *front, int fw, int fh, const uint8_t *side, int sw, int sh, const uint8_t *top, int tw,
              int th, float topy, float worldh, int key, int tag)
{
    const uint8_t *src[3] = {front, side, top};
    const int ws[3] = {fw, sw, tw}, hs[3] = {fh, sh, th};
    const char *bad[3] = {"bad front img", "bad side img", "bad top img"};
    uint8_t *imgs[3] = {nullptr, nullptr, nullptr};
    for (int v = 0; v < 3; v++) {
        if (!src[v]) continue;
        fatalif(ws[v] < 1 || hs[v] < 1, bad[v]);
        imgs[v] = static_cast<uint8_t *>(mymalloc(4LL * ws[v] * hs[v]));
        rgb2rgba(src[v], imgs[v], ws[v], hs[v], key);
    }
    const int nr =
        CVMFI_line(imgs[0], fw, fh, imgs[1], sw, sh, imgs[2], tw, th, topy, worldh, key, tag, 0, 0, 0);
    for (uint8_t *img : imgs)
        if (img) myfree(img);
    return nr;
}
