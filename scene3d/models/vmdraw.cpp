/*
 * Draws the models of the veskal tables with OpenGL and works out from their triangles what the
 * drawing needs. DrawVmod and its variants have OptimizeVmod prepare a model at first use: it
 * makes the textures, trims sprite quads and compiles one display list for each texture object
 * used, and later calls just replay the lists. DUV goes through the triangles directly and needs
 * no lists. Far views use a single quad, taken from the model's first triangle, from its stored
 * rectangle or from a snapshot that BBVM renders and reads back. Snapshots run in a fixed order:
 * snapscene, the drawing, readsnap, then the buffer swap.
 */
#include "scene3d/models/vmdraw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "media/image/pixops.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/models/veskal.h"
#include "scene3d/view/swaphook.h"

namespace {

// The same greys that blanktexmaterial gives a new texture object, used by DUV for triangles
// without one.
constexpr float greyamb[4] = {0.5f, 0.5f, 0.5f, 1};
constexpr float greydif[4] = {0.35f, 0.35f, 0.35f, 1};
constexpr float greyspec[4] = {0.15f, 0.15f, 0.15f, 1};
// The snapshot's background, the grey 64 of 255 that is keyed out after.
constexpr float snapgrey = 0.2509804f;
constexpr int SNAPSIDE = 64;

// Pairs a model state with the mode number given to setrendermode. A state without a row, such as
// 4, is logged by setvmodstate and leaves the mode as it was.
struct staterow {
    int state;
    int mode;
};
constexpr staterow staterows[] = {{0, 50}, {1, 51}, {2, 20}, {3, 20}, {5, 4}, {6, 21}, {7, 22}, {8, 0}};

// The textures a snapshot or model makes are asked for compressed; the
// setting the rest of the program chose comes back after.
struct compressedtex {
    // Initialised before the constructor body runs, so it holds the setting from before the
    // change.
    int old = texdepth;
    compressedtex()
    {
        // Settings from 1 to 9 are kept: 5 stays 5, while 0 or 12 becomes 1.
        if (texdepth < 1 || texdepth > 9) texdepth = 1;
    }
    ~compressedtex() { texdepth = old; }
};

// Stricter than a test against MAXVMOD: records above the highest model count as bad too.
bool badnr(int nr) { return nr < 0 || nr > highestvmod; }

// Takes a rectangle laid out like bbrect. The corners run top left, bottom left, bottom right, top
// right, which is counter-clockwise seen from positive z as long as left is below right and bottom
// below top.
void drawquad(const float *r)
{
    glBegin(GL_QUADS);
    glTexCoord2f(r[4], r[7]);
    glVertex3f(r[0], r[3], 0);
    glTexCoord2f(r[4], r[6]);
    glVertex3f(r[0], r[2], 0);
    glTexCoord2f(r[5], r[6]);
    glVertex3f(r[1], r[2], 0);
    glTexCoord2f(r[5], r[7]);
    glVertex3f(r[1], r[3], 0);
    glEnd();
}

void snapscene()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half the height of a 60 degree view at the near plane. With the model 8.5 away the view is 2
    // * 8.5 * tan 30, about 9.8 units high, so a model scaled to size 1 spans roughly a tenth of
    // it.
    const double top = 0.1 * std::tan(30.0 * M_PI / 180.0);
    glFrustum(-top, top, -top, top, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // readsnap pops this matrix, so each snapscene needs its readsnap.
    glPushMatrix();
    glTranslatef(0, 0, -8.5f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    const float light[4] = {0.1f, 1, 1, 0};
    // Set before the caller turns the model, so the light stays fixed to the viewer. The last
    // component 0 makes it a direction, which the translation does not shift.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glClearColor(snapgrey, snapgrey, snapgrey, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    // The model is scaled to fit: its normals are made unit length again,
    // so a snapshot is lit alike whatever the frame before left switched on.
    glEnable(GL_NORMALIZE);
}

void readsnap(int x, int y, int w, int h, uint8_t *rgb)
{
    glPopMatrix();
    glDisable(GL_NORMALIZE);
    glFlush();
    // The picture is still in the back buffer, so this has to run before swapscene.
    glReadBuffer(GL_BACK);
    // Rows are packed without padding: with the default alignment of 4 a row of 5 pixels would
    // take 16 bytes instead of 15 and overrun the caller's buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void logglerror()
{
    if (debuglevel < 1) return;
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR)
        dbg("*** veskalmodel OpenGL Error: %s\n", reinterpret_cast<const char *>(gluErrorString(e)));
}

}  // namespace

void setvmodstate(int state)
{
    for (const staterow &r : staterows)
        if (r.state == state) {
            setrendermode(-1, r.mode);
            return;
        }
    dbg("Usupported vmod state %d\n", state);
}

void bindtex(unsigned tex) { setrendermode(static_cast<int>(tex), -1); }

// Makes the GL texture of one texture object. Records without a picture and those already made are
// passed over, so it can be called before each use.
void CrTexObj(int nr)
{
    fatalif(nr < 0 || nr >= MAXVTEX, "CrTexObj");
    vtex &t = vtexs[nr];
    if (t.w < 1 || t.texname || !t.data) return;
    dbg2("Create Texture for TexObj %d, w%d h%d data%p alpha%d\n", nr, t.w, t.h, static_cast<void *>(t.data),
         t.alpha);
    compressedtex c;
    const int oldmip = texmipmaps;
    // Mipmaps are forced on for model textures, and the former setting comes back right after the
    // upload.
    if (texmipmaps == 0) texmipmaps = 1;
    t.texname = rgba2tex_def(t.w, t.h, t.data, t.alpha ? 1 : 0, 0);
    texmipmaps = oldmip;
    fatalif(t.texname == 0, "failed to created texture object");
    dbg2("success\n");
}

void CreateTexObjs()
{
    const int start = ticks();
    for (int i = 0; i <= highestvtex; i++) CrTexObj(i);
    dbg("CreateTexObjs, time %d\n", ticks() - start);
}

// Makes the textures this model's triangles name. The texname test spares a repeated call for
// triangles that share one.
void CrModelTexObjs(int nr)
{
    fatalif(nr < 0 || nr >= MAXVMOD, "CrModelTexObjs: bad nr");
    const vmod &m = vmods[nr];
    if (!m.texs) return;
    for (int i = 0; i < m.numtris; i++) {
        const int t = m.texs[i];
        if (t < 0) continue;
        fatalif(t > highestvtex, "CrModelTexObjs: bad tex");
        if (!vtexs[t].texname) CrTexObj(t);
    }
}

// Sends only the triangles that name tex, so OptimizeVmod calls it once for each part, inside a
// list being compiled. Corner 1 of triangle 2 has its position and normal at float 21 and its
// texture place at 14.
void DrawVmodTex(int nr, int tex, int normals)
{
    fatalif(nr < 0 || nr >= MAXVMOD, "DrawVmodTex: bad nr");
    const vmod &m = vmods[nr];
    if (!glhascontext() || !m.texs || !m.verts || !m.uvs || (normals && !m.norms)) return;
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < m.numtris; i++) {
        if (m.texs[i] != tex) continue;
        for (int k = 0; k < 3; k++) {
            if (normals) glNormal3fv(&m.norms[9 * i + 3 * k]);
            glTexCoord2fv(&m.uvs[6 * i + 2 * k]);
            glVertex3fv(&m.verts[9 * i + 3 * k]);
        }
    }
    glEnd();
}

void OptimizeVmod(int nr)
{
    fatalif(nr > 999, "OptimizeVmod: bad nr");
    fatalif(nr > highestvmod, "OptimizeVmod: nr too high");
    if (nr < 0) return;
    vmod &m = vmods[nr];
    // 0 is a finished state too: a model with nothing textured is not examined again at each
    // drawing.
    if (m.numparts != -1) return;
    if (m.texs) CrModelTexObjs(nr);
    // Trimming moves corners and texture places, so it has to come before the height is measured
    // and the lists are compiled.
    trimmod(nr);
    if (m.texs && m.numtris > 0) {
        const int t0 = m.texs[0];
        // The first triangle's texture stands for the whole model; without a usable picture the
        // colour becomes middle grey. The fourth component is not touched.
        if (t0 < 0 || !vtexs[t0].data || vtexs[t0].w < 1) {
            m.colour[0] = m.colour[1] = m.colour[2] = 0.5f;
        } else {
            int r = 0, g = 0, b = 0, a = 0;
            AvgCol32(vtexs[t0].data, vtexs[t0].w, vtexs[t0].h, &r, &g, &b, &a);
            m.colour[0] = r / 255.0f;
            m.colour[1] = g / 255.0f;
            m.colour[2] = b / 255.0f;
        }
        fatalif(!m.verts, "CLS: no good model");
        float top = 0;
        // The search starts at 0, so a model wholly below ground gets height 0. A highest corner
        // at 2.5 gives a height of 2.
        for (int i = 0; i < 3 * m.numtris; i++) top = std::max(top, m.verts[3 * i + 1]);
        m.height = 0.8f * top;
    }
    // The texture objects the model uses, in ascending order: one part each.
    int count = 0;
    static bool used[MAXVTEX];
    std::memset(used, 0, sizeof used);
    if (m.texs)
        for (int i = 0; i < m.numtris; i++)
            if (m.texs[i] >= 0 && m.texs[i] <= highestvtex) used[m.texs[i]] = true;
    for (int t = 0; t <= highestvtex; t++)
        if (used[t]) {
            dbg2("model %d, uses tex %d\n", nr, t);
            count++;
        }
    dbg2("Optimizing Model %d/%d, %d textures\n", nr, highestvmod, count);
    if (count == 0) {
        m.numparts = 0;
        return;
    }
    // This sets numparts back to -1, so the new count can be stored only after it.
    delmod(nr);
    m.numparts = count;
    m.partstate = static_cast<int *>(mymalloc(4LL * count));
    m.parttex = static_cast<uint32_t *>(mymalloc(4LL * count));
    // Lists are compiled only where there is a context to hold them.
    m.partlist = glhascontext() ? static_cast<uint32_t *>(mymalloc(4LL * count)) : nullptr;
    int p = 0;
    for (int t = 0; t <= highestvtex; t++) {
        if (!used[t]) continue;
        // CrTexObj passes over an object without a picture, so a model that names an empty one is
        // stopped here.
        fatalif(vtexs[t].texname == 0, "OptimizeVmod: tex not created");
        m.parttex[p] = vtexs[t].texname;
        // Two-sided wins over the state 5 flag, and both win over the shine of the texture. A new
        // object's specular of 0.15 gives state 0, one of 0.3 gives state 1.
        int state = 0;
        if (m.flags & VM_TWOSIDED)
            state = 2;
        else if (m.flags & VM_STATE5)
            state = 5;
        else if (vtexs[t].specular[0] >= 0.22f)
            state = 1;
        m.partstate[p] = state;
        if (m.partlist) {
            m.partlist[p] = glGenLists(1);
            glNewList(m.partlist[p], GL_COMPILE);
            // In state 2 the normals are left out, so a two-sided model needs no normals for its
            // lists.
            DrawVmodTex(nr, t, state != 2);
            glEndList();
        }
        p++;
    }
}

void OptimizeVmods()
{
    const int start = ticks();
    for (int i = 0; i <= highestvmod; i++) OptimizeVmod(i);
    dbg("OptimizeVmods, time %d\n", ticks() - start);
}

void DrawVmod(int nr)
{
    if (badnr(nr)) {
        dbg2("*** Failed to draw vmod %d\n", nr);
        return;
    }
    vmod &m = vmods[nr];
    if (m.numparts == -1) OptimizeVmod(nr);
    // Null when nothing is textured, and also when the parts were made without a context. In the
    // second case numparts is no longer -1, so delmod or ReleaseVeskalGL has to run before the
    // lists can be made.
    if (!m.partlist) return;
    for (int p = 0; p < m.numparts; p++) {
        setvmodstate(m.partstate[p]);
        bindtex(m.parttex[p]);
        glCallList(m.partlist[p]);
    }
}

// Like DrawVmod, but the caller's state replaces the one stored with each part, so it is set once
// before the loop.
void DrawVmodState(int nr, int state)
{
    if (badnr(nr)) {
        dbg2("*** Failed to draw vmod %d (rs %d)\n", nr, state);
        return;
    }
    vmod &m = vmods[nr];
    if (m.numparts == -1) OptimizeVmod(nr);
    if (!m.partlist) return;
    setvmodstate(state);
    for (int p = 0; p < m.numparts; p++) {
        bindtex(m.parttex[p]);
        glCallList(m.partlist[p]);
    }
}

// Draws the first part only, the one whose texture object has the lowest number.
void DOVmod(int nr)
{
    if (badnr(nr)) {
        mess("DOVmod bad nr %d(%d)\n", nr, highestvmod);
        return;
    }
    vmod &m = vmods[nr];
    if (m.numparts == -1) OptimizeVmod(nr);
    if (!m.partlist || m.numparts < 1) return;
    setvmodstate(m.partstate[0]);
    bindtex(m.parttex[0]);
    glCallList(m.partlist[0]);
}

// Draws triangle by triangle with the material of each texture object, without building parts.
// Each triangle carries its index as selection name, so a GL selection pass can tell which one was
// hit.
void DUV(int nr)
{
    if (nr > 999 || nr < 0) {
        dbg("DUV: nr %d highest %d\n", nr, highestvmod);
        fatalerror("DUV: bad nr");
        return;
    }
    vmod &m = vmods[nr];
    fatalif(!m.texs, "DUV, no vtex");
    if (!glhascontext() || !m.verts || !m.norms || !m.uvs) return;
    glInitNames();
    glPushName(0);
    glMaterialfv(GL_FRONT, GL_AMBIENT, greyamb);
    glColor4f(0.75f, 0.75f, 0.75f, 1);
    const bool twosided = (m.flags & VM_TWOSIDED) != 0;
    if (twosided) glDisable(GL_CULL_FACE);
    int cur = -1;
    for (int i = 0; i < m.numtris; i++) {
        // A name cannot be loaded between glBegin and glEnd, which is why each triangle gets a
        // pair of its own.
        glLoadName(static_cast<GLuint>(i));
        const int t = m.texs[i];
        if (t >= 0) {
            fatalif(t > highestvtex, "DUV: bad rt");
            if (!vtexs[t].texname) CrTexObj(t);
        }
        glMaterialfv(GL_FRONT, GL_AMBIENT, t >= 0 ? vtexs[t].ambient : greyamb);
        // cur remembers whose material was sent last, so a run of triangles with one texture sends
        // diffuse, specular and shininess just once.
        if (t >= 0 && t != cur) {
            glMaterialfv(GL_FRONT, GL_DIFFUSE, vtexs[t].diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, vtexs[t].specular);
            glMaterialf(GL_FRONT, GL_SHININESS, vtexs[t].shininess);
            cur = t;
        } else if (t < 0 && cur != -1) {
            glMaterialfv(GL_FRONT, GL_DIFFUSE, greydif);
            glMaterialfv(GL_FRONT, GL_SPECULAR, greyspec);
            glMaterialf(GL_FRONT, GL_SHININESS, 0);
            cur = -1;
        }
        // An empty texture object changes only the material; the render mode stays that of the
        // triangle before.
        if (t >= 0 && vtexs[t].w > 0) setrendermode(static_cast<int>(vtexs[t].texname), 4);
        // The render mode turns culling on; a two-sided model keeps it off
        // for the whole drawing.
        if (twosided) glDisable(GL_CULL_FACE);
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; k++) {
            glNormal3fv(&m.norms[9 * i + 3 * k]);
            glTexCoord2fv(&m.uvs[6 * i + 2 * k]);
            glVertex3fv(&m.verts[9 * i + 3 * k]);
        }
        glEnd();
    }
    if (twosided) glEnable(GL_CULL_FACE);
}

// Draws one line a corner, from the corner to corner plus normal. Normals are not scaled with the
// model, so on a small model the lines look long.
void DrawVmodNormals(int nr)
{
    fatalif(nr < 0 || nr >= MAXVMOD, "DrawVmodNormals: bad nr");
    const vmod &m = vmods[nr];
    if (!glhascontext() || !m.verts || !m.norms) return;
    glColor3f(1, 1, 0.1f);
    glBegin(GL_LINES);
    for (int i = 0; i < 3 * m.numtris; i++) {
        const float *p = &m.verts[3 * i];
        const float *n = &m.norms[3 * i];
        glVertex3f(p[0], p[1], p[2]);
        glVertex3f(p[0] + n[0], p[1] + n[1], p[2] + n[2]);
    }
    glEnd();
}

void MakeSimpleBillboard(int nr)
{
    fatalif(badnr(nr), "MSB: bad nr");
    vmod &m = vmods[nr];
    // Keeps a billboard already made, a snapshot included, and wants the two triangles of a quad.
    if (m.bbtex || m.numtris < 2 || !m.verts) return;
    fatalif(!m.texs, "MSB: no vtex");
    const int rt = m.texs[0];
    dbg("MakeSimpleBillboard %d rt %d\n", nr, rt);
    fatalif(rt < 0 || rt > highestvtex, "MakeSimpleBillboard: error");
    CrTexObj(rt);
    // The name is borrowed from the texture object; freebillboard finds it there and does not
    // delete it.
    m.bbtex = vtexs[rt].texname;
    // Two opposite corners of the quad's first half: corners 0 and 2 when
    // they differ in x and in y, else 1 and 2 (a quad's first triangle
    // often shares its bottom edge between 0 and 2, which would leave the
    // billboard without height).
    auto opposite = [&](int a, int b) {
        return m.verts[3 * a] != m.verts[3 * b] && m.verts[3 * a + 1] != m.verts[3 * b + 1];
    };
    const int a = opposite(0, 2) ? 0 : opposite(1, 2) ? 1 : 0;
    // A third case uses corners 0 and 1, as for (0,0), (1,1), (1,0), where only that pair differs
    // both ways. When no pair does, 0 and 2 remain.
    const int b = a == 0 && !opposite(0, 2) && opposite(0, 1) ? 1 : 2;
    // The two corners are not sorted by height or side. Each brings its own u and v, so the
    // picture stays in place on the quad.
    m.bbrect[0] = m.verts[3 * a];
    m.bbrect[1] = m.verts[3 * b];
    m.bbrect[2] = m.verts[3 * a + 1];
    m.bbrect[3] = m.verts[3 * b + 1];
    m.bbrect[4] = m.uvs[2 * a];
    m.bbrect[5] = m.uvs[2 * b];
    m.bbrect[6] = m.uvs[2 * a + 1];
    m.bbrect[7] = m.uvs[2 * b + 1];
}

void MakeLODBillboard(int nr)
{
    fatalif(badnr(nr), "MLODB: bad nr");
    vmod &m = vmods[nr];
    if (m.bbtex || (m.lodkind != 1 && m.lodkind != 2)) return;
    const int rt = m.lodtex;
    dbg("MakeLODBillboard %d rt %d\n", nr, rt);
    fatalif(rt < 0 || rt > highestvtex, "MakeSimpleBillboard: error");
    CrTexObj(rt);
    m.bbtex = vtexs[rt].texname;
    // lodrect has the order of bbrect's first four values; the other four are set to show the
    // whole texture.
    std::memcpy(m.bbrect, m.lodrect, sizeof m.lodrect);
    m.bbrect[4] = 0;
    m.bbrect[5] = 1;
    m.bbrect[6] = 0;
    m.bbrect[7] = 1;
}

void DrawVmodBillboard(int nr)
{
    if (badnr(nr)) {
        dbg2("*** Failed to draw vmod %d\n", nr);
        return;
    }
    vmod &m = vmods[nr];
    // Made at the first drawing and kept. The flag for a simple billboard goes before the far one,
    // and a snapshot from BBVM is used as it is.
    if (!m.bbtex) {
        if (m.flags & VM_BILLBOARD)
            MakeSimpleBillboard(nr);
        else if (m.lodkind > 0)
            MakeLODBillboard(nr);
    }
    if (!m.bbtex || !glhascontext()) return;
    setrendermode(static_cast<int>(m.bbtex), 20);
    drawquad(m.bbrect);
}

// Measures a box centred on the y axis and standing on y = 0, not the tightest one: x from -1 to 3
// gives a width of 6. Corners below 0 add nothing to the height.
void VmodExtent(int nr, float *w, float *h, float *d)
{
    fatalif(nr < 0 || nr >= MAXVMOD, "VmodExtent: bad nr");
    const vmod &m = vmods[nr];
    float ax = 0, ay = 0, az = 0;
    if (m.verts)
        for (int i = 0; i < 3 * m.numtris; i++) {
            ax = std::max(ax, std::fabs(m.verts[3 * i]));
            ay = std::max(ay, m.verts[3 * i + 1]);
            az = std::max(az, std::fabs(m.verts[3 * i + 2]));
        }
    *w = 2 * ax;
    *h = ay;
    *d = 2 * az;
}

// Turns a pixel box of the snapshot into model units, the 64 pixels standing for d units, with x
// centred and y counted from the ground. With d 4, pixels 16 to 48 across give x -1 to 1 and u
// 0.25 to 0.75; 0 to 32 up gives y 0 to 2.
void bbvmquad(int minx, int maxx, int miny, int maxy, float d, float out[8])
{
    const float l = minx / static_cast<float>(SNAPSIDE), r = maxx / static_cast<float>(SNAPSIDE);
    const float b = miny / static_cast<float>(SNAPSIDE), t = maxy / static_cast<float>(SNAPSIDE);
    out[0] = l * d - d / 2;
    out[1] = r * d - d / 2;
    out[2] = b * d;
    out[3] = t * d;
    out[4] = l;
    out[5] = r;
    out[6] = b;
    out[7] = t;
}

// Renders the model into the back buffer, reads a square of it back as the billboard's texture and
// compiles a quad over the part that was drawn.
void BBVM(int nr)
{
    fatalif(badnr(nr), "BBVM: bad nr");
    if (!glhascontext()) return;
    compressedtex c;
    vmod &m = vmods[nr];
    float w = 0, h = 0, dp = 0;
    VmodExtent(nr, &w, &h, &dp);
    float d = std::max(w, std::max(h, dp));
    // A model without size would scale by infinity; it is drawn as it is.
    if (!(d > 0)) d = 1;
    snapscene();
    glRotatef(33, 0, 1, 0);
    // Calls nearer the drawing act on the corners first: the model is shrunk so that its largest
    // side is 1, then turned, then moved away.
    glScalef(1 / d, 1 / d, 1 / d);
    DrawVmod(nr);
    uint8_t rgb[SNAPSIDE * SNAPSIDE * 3];
    // The model stands on y = 0, which falls on the middle of the screen, so the square starts
    // there and reaches up, centred from left to right.
    readsnap(scrw / 2 - SNAPSIDE / 2, scrh / 2, SNAPSIDE, SNAPSIDE, rgb);
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    keybbox24(rgb, 64, SNAPSIDE, SNAPSIDE, &minx, &maxx, &miny, &maxy);
    if (m.bbtex) deletetex(m.bbtex);
    if (m.bblist) glDeleteLists(m.bblist, 1);
    const int oldmip = texmipmaps;
    // The snapshot gets no mipmaps, unlike the textures made in CrTexObj.
    texmipmaps = 0;
    m.bbtex = rgb2t(SNAPSIDE, SNAPSIDE, rgb, 4, 0);
    texmipmaps = oldmip;
    logglerror();
    swapscene();
    // The drawn box: the quad covers it and the billboard drawing uses the
    // same rectangle as the list.
    bbvmquad(minx, maxx, miny, maxy, d, m.bbrect);
    // Compiled only now, as the list copies the corner values of bbrect at this moment.
    m.bblist = glGenLists(1);
    glNewList(m.bblist, GL_COMPILE);
    const float *q = m.bbrect;
    glBegin(GL_QUADS);
    glTexCoord2f(q[4], q[6]);
    glVertex3f(q[0], q[2], 0);
    glTexCoord2f(q[5], q[6]);
    glVertex3f(q[1], q[2], 0);
    glTexCoord2f(q[5], q[7]);
    glVertex3f(q[1], q[3], 0);
    glTexCoord2f(q[4], q[7]);
    glVertex3f(q[0], q[3], 0);
    glEnd();
    glEndList();
    // snapscene left its grey as the clear colour, which would otherwise show in the next frame.
    glClearColor(0, 0, 0, 0);
}

void BBVMs()
{
    for (int i = 0; i <= highestvmod; i++) BBVM(i);
}

// Renders a model at the given angles and scale into out, which must hold w * h * 4 bytes. Without
// a context out is not written.
void snap(int nr, int swap, float anglex, float angley, float scale, int w, int h, uint8_t *out)
{
    fatalif(nr > 999 || nr < 0, "snap: bad nr");
    fatalif(!out, "snap: bad img");
    fatalif(w < 1 || h < 1, "snap: bad size");
    if (!glhascontext()) return;
    snapscene();
    glRotatef(anglex, 1, 0, 0);
    glRotatef(angley, 0, 1, 0);
    glScalef(scale, scale, scale);
    // DUV leaves the parts alone, so a picture can be taken of a model not yet prepared for
    // drawing, without trimming it.
    DUV(nr);
    uint8_t *rgb = static_cast<uint8_t *>(trymalloc(3LL * w * h));
    fatalif(!rgb, "out of mem");
    readsnap(scrw / 2 - w / 2, scrh / 2, w, h, rgb);
    // 64 is the grey that snapscene cleared with, the same key BBVM gives to keybbox24.
    rgb2rgba(rgb, out, w, h, 64);
    myfree(rgb);
    logglerror();
    if (swap) swapscene();
}

// Handles two-sided models of 4 to 6 triangles as two quads, triangles 0 and 1, then 2 and 3, both
// judged by the first triangle's texture. A fifth and sixth triangle stay as they are.
void trimmod(int nr)
{
    fatalif(nr < 0, "trimmod: bad nr");
    fatalif(nr >= MAXVMOD, "trimmod: bad nr");
    const vmod &m = vmods[nr];
    if (!m.texs || !(m.flags & VM_TWOSIDED) || m.numtris < 4 || m.numtris > 6 || m.texs[0] < 0) return;
    trimmodrect(nr, 0, m.texs[0]);
    trimmodrect(nr, 2, m.texs[0]);
}

// Cuts fully transparent columns at both sides and rows at the high v edge off one quad, moving
// corners and texture places together so that the picture does not stretch. This fits when u runs
// from 0 to 1 along growing x or z, and v along growing y.
void trimmodrect(int nr, int trioffs, int tex)
{
    fatalif(nr < 0 || nr >= MAXVMOD, "trimmodrect: bad nr");
    fatalif(trioffs < 0, "trimmodrect: bad trioffs");
    fatalif(tex < 0 || tex >= MAXVTEX, "trimmodrect: bad rt");
    vmod &m = vmods[nr];
    fatalif(trioffs + 1 >= m.numtris, "trimmodrect: bad trioffs");
    const vtex &t = vtexs[tex];
    if (!m.verts || !m.uvs || !t.data || t.w < 1 || t.h < 1) return;
    float umin = 1, umax = 0, vmin = 1, vmax = 0;
    float lo[3] = {999, 999, 999}, hi[3] = {-999, -999, -999};
    for (int c = 0; c < 6; c++) {
        const float *uv = &m.uvs[6 * trioffs + 2 * c];
        const float *p = &m.verts[9 * trioffs + 3 * c];
        umin = std::min(umin, uv[0]), umax = std::max(umax, uv[0]);
        vmin = std::min(vmin, uv[1]), vmax = std::max(vmax, uv[1]);
        for (int k = 0; k < 3; k++) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    const int W = t.w, H = t.h;
    auto clampto = [](int v, int top) { return std::max(0, std::min(v, top)); };
    // The last row and column are the ones the quad's edge closes, not the
    // first one past it: a quad trimmed once then finds nothing more.
    const int y0 = clampto(static_cast<int>(vmin * H), H - 1);
    const int y1 = clampto(static_cast<int>(vmax * H + 0.99f) - 1, H - 1);
    int x0 = clampto(static_cast<int>(umin * W), W - 1);
    // With a width of 64, umax 1 gives 64.99, cut to 64, less one: column 63. An umax of 0.5 gives
    // column 31.
    const int x1 = clampto(static_cast<int>(umax * W + 0.99f) - 1, W - 1);
    auto alpha = [&](int x, int y) { return t.data[(static_cast<size_t>(y) * W + x) * 4 + 3]; };
    auto clearcol = [&](int x) {
        // One pixel with an alpha above 0 is enough to keep the column.
        for (int y = y0; y <= y1; y++)
            if (alpha(x, y)) return false;
        return true;
    };
    // Both side counts stop while one column is left, so a wholly transparent picture does not
    // shrink to nothing.
    int left = 0;
    while (x0 + left < x1 && clearcol(x0 + left)) left++;
    x0 += left;
    int right = 0;
    while (x1 - right > x0 && clearcol(x1 - right)) right++;
    auto clearrow = [&](int y) {
        // Looks only at the columns that remain after the sides were cut.
        for (int x = x0; x <= x1 - right; x++)
            if (alpha(x, y)) return false;
        return true;
    };
    int top = 0;
    while (y1 - top > y0 && y1 - top >= 1 && clearrow(y1 - top)) top++;
    dbg2("Trimvmod%d left %d right %d top %d\n", nr, left, right, top);
    // The cuts become shares of the whole texture: 8 clear columns of 64 make 0.125.
    const float fl = static_cast<float>(left) / W, fr = static_cast<float>(right) / W;
    const float ft = static_cast<float>(top) / H;
    for (int c = 0; c < 6; c++) {
        float *uv = &m.uvs[6 * trioffs + 2 * c];
        float *p = &m.verts[9 * trioffs + 3 * c];
        // umin and umax were copied from these same floats, so comparing for equality is exact.
        // The else keeps a corner from moving twice when both are equal.
        if (uv[0] == umin)
            uv[0] += fl;
        else if (uv[0] == umax)
            uv[0] -= fr;
        if (uv[1] == vmax) uv[1] -= ft;
        // A quad standing along x has no extent in z, so its z shift is 0, and the other way
        // round. With a width of 4 and a cut of 0.125 the low side moves in by 0.5.
        for (int k : {0, 2}) {
            if (p[k] == lo[k])
                p[k] += fl * (hi[k] - lo[k]);
            else if (p[k] == hi[k])
                p[k] -= fr * (hi[k] - lo[k]);
        }
        if (p[1] == hi[1]) p[1] -= ft * (hi[1] - lo[1]);
    }
}
