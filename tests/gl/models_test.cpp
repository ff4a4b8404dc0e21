// The game's own models drawn with a real context: draw parts in texture
// order, the picking drawing, culling of two-sided models, billboards,
// snapshots, and a display change that releases every model's GL objects.
// Pictures are read from the back buffer and compared with the references
// named "scene-model-*".
#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/gl/texture.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "scene3d/models/veskal.h"
#include "scene3d/models/vmdraw.h"
#include "screens/glflush.h"
#include "tests/gl/picture.h"
#include "tests/gl/readback.h"

namespace {

constexpr float clearcol[3] = {0.1f, 0.15f, 0.3f};
// Every picture is this corner of the drawable, whatever size the window
// has after a display change.
constexpr int PW = 640, PH = 400;

// A fixed view: the camera 6 back from the origin looking down -z, one
// light from the upper right front.
void scene()
{
    glViewport(0, 0, PW, PH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double t = 0.1 * std::tan(25.0 * M_PI / 180.0), a = static_cast<double>(PW) / PH;
    glFrustum(-t * a, t * a, -t, t, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, -0.5f, -6);
    const float light[4] = {0.3f, 1, 1, 0}, white[4] = {1, 1, 1, 1}, amb[4] = {0.3f, 0.3f, 0.3f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glEnable(GL_LIGHT0);
    const float matamb[4] = {0.5f, 0.5f, 0.5f, 1}, matdif[4] = {0.6f, 0.6f, 0.6f, 1}, black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, matamb);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, matdif);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // Whatever a frame of the program left on.
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    // A model with an alpha texture blends as a frame's start sets it, not
    // additively as the bright particles left it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The picking drawing's grey, so both drawings colour alike.
    glColor4f(0.75f, 0.75f, 0.75f, 1);
    glClearColor(clearcol[0], clearcol[1], clearcol[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    resetrenderstate();
    setrendermode(0, 20);
}

std::vector<uint8_t> grab()
{
    return readback(0, 0, PW, PH);
}

// Pixels that differ from the clear colour.
long drawn(const std::vector<uint8_t> &px)
{
    long n = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 3; c++)
            if (std::abs(px[i + c] - static_cast<int>(clearcol[c] * 255 + 0.5f)) > 2) {
                n++;
                break;
            }
    return n;
}

void modelpicture(const std::string &name, const std::vector<uint8_t> &px)
{
    // The file runs top row first.
    std::vector<uint8_t> rows(px.size());
    const size_t rb = static_cast<size_t>(PW) * 4;
    for (int y = 0; y < PH; y++) std::memcpy(&rows[rb * y], &px[rb * (PH - 1 - y)], rb);
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    const std::string path = testing::TempDir() + name + ".png";
    ASSERT_EQ(lodepng_encode32_file(path.c_str(), rows.data(), PW, PH), 0u);
    matchesreference(name, path);
}

int texobj(int w, int h, int kind)
{
    const int t = NewVtex();
    vtex &v = vtexs[t];
    v.w = w;
    v.h = h;
    v.alpha = 1;
    v.data = static_cast<uint8_t *>(mymalloc(4LL * w * h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &v.data[(static_cast<size_t>(y) * w + x) * 4];
            const bool odd = ((x / 4) + (y / 4)) % 2;
            p[0] = kind == 0 ? (odd ? 230 : 40) : 40;
            p[1] = kind == 1 ? (odd ? 220 : 60) : 120;
            p[2] = static_cast<uint8_t>(kind == 2 ? 30 + 6 * x : 60);
            p[3] = 255;
        }
    return t;
}

// A model of quads: each (x0, y0, x1, y1, z, texture) gives two front-facing
// triangles with normals toward the viewer.
struct quad {
    float x0, y0, x1, y1, z;
    int tex;
};

int quadmodel(const std::vector<quad> &qs, int flags)
{
    const int nr = NewVmod();
    vmod &m = vmods[nr];
    m.flags = flags;
    m.numtris = static_cast<int>(2 * qs.size());
    m.verts = static_cast<float *>(mymalloc(36LL * m.numtris));
    m.norms = static_cast<float *>(mymalloc(36LL * m.numtris));
    m.uvs = static_cast<float *>(mymalloc(24LL * m.numtris));
    m.texs = static_cast<int *>(mymalloc(4LL * m.numtris));
    for (size_t i = 0; i < qs.size(); i++) {
        const quad &q = qs[i];
        // (x, y, u, v): A right bottom, B right top, C left bottom, D left top.
        const float c[6][4] = {{q.x1, q.y0, 1, 0}, {q.x1, q.y1, 1, 1}, {q.x0, q.y0, 0, 0},
                               {q.x1, q.y1, 1, 1}, {q.x0, q.y1, 0, 1}, {q.x0, q.y0, 0, 0}};
        for (int k = 0; k < 6; k++) {
            float *p = &m.verts[18 * i + 3 * k];
            p[0] = c[k][0], p[1] = c[k][1], p[2] = q.z;
            float *n = &m.norms[18 * i + 3 * k];
            n[0] = 0, n[1] = 0, n[2] = 1;
            m.uvs[12 * i + 2 * k] = c[k][2];
            m.uvs[12 * i + 2 * k + 1] = c[k][3];
        }
        m.texs[2 * i] = m.texs[2 * i + 1] = q.tex;
    }
    return nr;
}

class ModelDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        DeinitVeskalModel();
        // The snapshots read the middle of the whole drawable: the window
        // has the size the pictures were made at, whatever a display change
        // before left.
        if (scrw != PW || scrh != PH) opengl_resize(PW, PH, 0);
        ASSERT_EQ(scrw, PW);
        ASSERT_EQ(scrh, PH);
    }
    void TearDown() override
    {
        DeinitVeskalModel();
        resetrenderstate();
        // As a frame's end leaves it: the light and culling off (the back
        // buffer and the layout's screen are every test's start, in
        // screens_test.cpp).
        glDisable(GL_LIGHT0);
        glDisable(GL_CULL_FACE);
    }
};

// The corners a display list draws, in order, caught in feedback mode.
std::vector<float> corners(unsigned list)
{
    std::vector<float> buf(4096);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const int n = glRenderMode(GL_RENDER);
    std::vector<float> out;
    for (int i = 0; i < n;) {
        if (buf[i] == GL_POLYGON_TOKEN) {
            const int k = static_cast<int>(buf[i + 1]);
            for (int c = 0; c < k; c++) out.push_back(buf[i + 2 + 3 * c]);  // window x of each corner
            i += 2 + 3 * k;
        } else {
            i++;
        }
    }
    return out;
}

TEST_F(ModelDrawing, PartsGoByTextureThenTriangleOrder)
{
    for (int i = 0; i < 6; i++) texobj(8, 8, i % 3);
    // Triangles on textures 5, 2 and 5, each a quad's first half at its own x.
    const int nr = quadmodel({{-2, 0, -1.5f, 1, 0, 5}, {-1, 0, -0.5f, 1, 0, 2}, {0, 0, 0.5f, 1, 0, 5}}, 0);
    vmod &m = vmods[nr];
    m.texs[1] = m.texs[3] = m.texs[5] = -1;  // only the first half of each quad counts
    scene();
    OptimizeVmod(nr);
    ASSERT_EQ(m.numparts, 2);
    EXPECT_EQ(m.parttex[0], vtexs[2].texname);
    EXPECT_EQ(m.parttex[1], vtexs[5].texname);
    ASSERT_NE(m.partlist, nullptr);
    const std::vector<float> two = corners(m.partlist[0]), five = corners(m.partlist[1]);
    ASSERT_EQ(two.size(), 3u);
    ASSERT_EQ(five.size(), 6u);
    EXPECT_LT(five[0], two[0]) << "triangle 0 comes first in its part";
    EXPECT_GT(five[3], two[0]) << "then triangle 2";
}

TEST_F(ModelDrawing, UntexturedTrianglesDrawOnlyByPicking)
{
    const int nr = quadmodel({{-1, 0, 1, 1.5f, 0, -1}}, 0);
    scene();
    DrawVmod(nr);
    EXPECT_EQ(vmods[nr].numparts, 0);
    EXPECT_EQ(drawn(grab()), 0);
    scene();
    setrendermode(0, 20);
    DUV(nr);
    const std::vector<uint8_t> px = grab();
    EXPECT_GT(drawn(px), 1000);
    const uint8_t *mid = &px[(static_cast<size_t>(PH / 2 + 20) * PW + PW / 2) * 4];
    EXPECT_EQ(mid[0], mid[1]) << "grey";
    EXPECT_EQ(mid[1], mid[2]);
}

TEST_F(ModelDrawing, TwoSidedModelsTurnCullingOffOnlyWhileDrawing)
{
    texobj(8, 8, 0);
    // The quad faces away from the camera.
    const int one = quadmodel({{1, 0, -1, 1.5f, 0, 0}}, 0);
    const int two = quadmodel({{1, 0, -1, 1.5f, 0, 0}}, VM_TWOSIDED);
    scene();
    DUV(one);
    EXPECT_EQ(drawn(grab()), 0) << "a back face is culled";
    scene();
    DUV(two);
    EXPECT_GT(drawn(grab()), 1000);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "culling is back on after";
    scene();
    DrawVmod(two);
    ASSERT_EQ(vmods[two].numparts, 1);
    EXPECT_EQ(vmods[two].partstate[0], 2);
    EXPECT_GT(drawn(grab()), 1000);
}

TEST_F(ModelDrawing, TheListAndThePickingDrawingAgree)
{
    const int t = texobj(16, 16, 0);
    texobj(16, 16, 1);
    const int nr = quadmodel({{-1.5f, 0, 0, 1.5f, 0, t}, {0, 0, 1.5f, 1.5f, 0, 1}}, VM_STATE5);
    scene();
    DrawVmod(nr);
    const std::vector<uint8_t> a = grab();
    EXPECT_GT(drawn(a), 1000);
    modelpicture("scene-model-textured", a);
    scene();
    DUV(nr);
    modelpicture("scene-model-textured", grab());
}

TEST_F(ModelDrawing, Billboards)
{
    const int t = texobj(16, 16, 2);
    const int plain = quadmodel({{-1, 0, 1, 1.5f, 0, t}, {-1, 0, 1, 1.5f, -1, t}}, 0);
    scene();
    DrawVmodBillboard(plain);
    EXPECT_EQ(vmods[plain].bbtex, 0u);
    EXPECT_EQ(drawn(grab()), 0) << "neither a billboard flag nor a far billboard";

    const int simple = quadmodel({{-1, 0, 1, 1.5f, 0, t}, {-1, 0, 1, 1.5f, -1, t}}, VM_BILLBOARD);
    scene();
    DrawVmodBillboard(simple);
    EXPECT_EQ(vmods[simple].bbtex, vtexs[t].texname);
    // The first triangle's corners 0 and 2: right bottom and left bottom.
    EXPECT_FLOAT_EQ(vmods[simple].bbrect[0], 1);
    EXPECT_FLOAT_EQ(vmods[simple].bbrect[1], -1);
    modelpicture("scene-model-billboard-simple", grab());

    const int far = quadmodel({{-1, 0, 1, 1.5f, 0, t}}, 0);
    vmods[far].lodkind = 1;
    vmods[far].lodtex = t;
    const float rect[4] = {-1.5f, 0.5f, 0, 2};
    std::memcpy(vmods[far].lodrect, rect, sizeof rect);
    scene();
    DrawVmodBillboard(far);
    EXPECT_FLOAT_EQ(vmods[far].bbrect[3], 2);
    modelpicture("scene-model-billboard-far", grab());

    const int snapped = quadmodel({{-1, 0, 1, 1.5f, 0.5f, t}, {-1, 0, 1, 1.5f, -0.5f, t}}, VM_STATE5);
    scene();
    BBVM(snapped);
    const vmod &m = vmods[snapped];
    ASSERT_NE(m.bbtex, 0u);
    ASSERT_NE(m.bblist, 0u);
    float w, h, d;
    VmodExtent(snapped, &w, &h, &d);
    const float size = std::fmax(w, std::fmax(h, d));
    EXPECT_GE(m.bbrect[0], -size / 2);
    EXPECT_LE(m.bbrect[1], size / 2);
    EXPECT_LT(m.bbrect[0], m.bbrect[1]);
    EXPECT_GE(m.bbrect[2], 0);
    EXPECT_GT(m.bbrect[3], m.bbrect[2]);
    scene();
    DrawVmodBillboard(snapped);
    modelpicture("scene-model-billboard-snapshot", grab());
    scene();
    setrendermode(static_cast<int>(m.bbtex), 20);
    glCallList(m.bblist);
    modelpicture("scene-model-billboard-snapshot", grab());
}

TEST_F(ModelDrawing, ASnapshotStandsOnTransparentGrey)
{
    const int t = texobj(16, 16, 1);
    const int nr = quadmodel({{-0.4f, 0, 0.4f, 0.8f, 0, t}}, 0);
    std::vector<uint8_t> img(64 * 64 * 4, 7);
    snap(nr, 0, 0, 0, 1, 64, 64, img.data());
    int clear = 0, solid = 0;
    for (int i = 0; i < 64 * 64; i++) {
        const uint8_t *p = &img[4 * i];
        if (p[3] == 0) {
            clear++;
            EXPECT_EQ(p[0], 64);
        } else {
            solid++;
        }
    }
    EXPECT_GT(clear, 64 * 64 / 2);
    EXPECT_GT(solid, 50);
    EXPECT_EQ(img[3], 0) << "the lower-left corner is background";
}

TEST_F(ModelDrawing, ADisplayChangeReleasesAndTheNextFrameDrawsAlike)
{
    const int t = texobj(16, 16, 0);
    const int nr = quadmodel({{-1.5f, 0, 1.5f, 1.5f, 0, t}}, VM_STATE5 | VM_BILLBOARD);
    scene();
    DrawVmod(nr);
    const std::vector<uint8_t> before = grab();
    MakeSimpleBillboard(nr);
    ASSERT_NE(vtexs[t].texname, 0u);
    modechange(0, 4);
    for (int i = 0; i < 2; i++) {
        const int f = glflushes;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&e);
        modechange(9, 4);
        EXPECT_EQ(glflushes, f + 1) << "released once";
        EXPECT_EQ(vtexs[t].texname, 0u);
        EXPECT_EQ(vmods[nr].numparts, -1);
        EXPECT_EQ(vmods[nr].partlist, nullptr);
        EXPECT_EQ(vmods[nr].bbtex, 0u);
        EXPECT_EQ(vmods[nr].numtris, 2) << "the triangles stay";
    }
    scene();
    DrawVmod(nr);
    const std::vector<uint8_t> after = grab();
    long differ = 0;
    for (size_t i = 0; i < after.size(); i += 4)
        for (int c = 0; c < 3; c++)
            if (std::abs(after[i + c] - before[i + c]) > 8) {
                differ++;
                break;
            }
    EXPECT_LE(differ, static_cast<long>(PW) * PH / 200);
    EXPECT_NE(vtexs[t].texname, 0u);
    // The window as the other tests find it.
    opengl_resize(PW, PH, 0);
    EXPECT_EQ(scrw, PW);
    EXPECT_EQ(scrh, PH);
    setvirtualscreen(scrw, scrh);
    // The window system tells of the resize a moment later; the events are
    // taken here until it does, or the next test's first frame would
    // reload every texture under the picture it takes.
    for (int i = 0; i < 100 && !winstate.changed; i++) {
        tievt();
        if (!winstate.changed) mysleep(10);
    }
    winstate.changed = 0;  // as the frame loop leaves it
}

}  // namespace
