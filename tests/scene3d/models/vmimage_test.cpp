// Models built from flat pictures, and the model work that needs no
// context: grouping triangles into draw parts by texture, trimming
// transparent borders, the snapshot billboard's quad and the draw states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "media/gl/texture.h"
#include "media/image/pixops.h"
#include "media/sprite/sprwrite.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "scene3d/models/veskal.h"
#include "scene3d/models/vmdraw.h"
#include "scene3d/models/vmimage.h"

namespace {

// A w x h picture, row 0 at the bottom, with a filled block of visible
// pixels.
struct pic {
    int w, h;
    std::vector<uint8_t> px;
    // All bytes start at 0, alpha included, so the picture is fully transparent until fill is
    // called.
    pic(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0) {}
    // Nothing is clipped: the block has to lie inside the picture, or the writes would leave the
    // vector.
    void fill(int x0, int y0, int bw, int bh, uint8_t r, uint8_t g, uint8_t b)
    {
        for (int y = y0; y < y0 + bh; y++)
            for (int x = x0; x < x0 + bw; x++) {
                uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    }
    uint8_t *data() { return px.data(); }
};

class ImageModels : public testing::Test {
protected:
    void SetUp() override { DeinitVeskalModel(); }
    void TearDown() override { DeinitVeskalModel(); }
};

// Nine floats to a triangle, three to a corner. The pointer leads into the model's own array and
// is good only as long as that array is.
const float *corner(int nr, int tri, int k) { return &vmods[nr].verts[9 * tri + 3 * k]; }

// Smallest and largest of one coordinate over a run of triangles.
void range(int nr, int tri0, int tris, int axis, float &lo, float &hi)
{
    lo = 1e9f, hi = -1e9f;
    for (int t = tri0; t < tri0 + tris; t++)
        for (int k = 0; k < 3; k++) {
            lo = std::fmin(lo, corner(nr, t, k)[axis]);
            hi = std::fmax(hi, corner(nr, t, k)[axis]);
        }
}

TEST_F(ImageModels, ThreeViewsPackIntoOneComposite)
{
    pic front(9, 7), side(9, 7), top(9, 7);
    front.fill(2, 1, 5, 3, 200, 0, 0);
    side.fill(1, 3, 5, 3, 0, 200, 0);
    top.fill(4, 2, 5, 3, 0, 0, 200);
    // The wanted height of 2 is spread over the seven rows of the front picture, 2/7 a pixel, and
    // takes precedence over the 0.5 given before it. Each view is cropped to its visible block of
    // five columns by three rows.
    const int nr = CVMFI_line(front.data(), 9, 7, side.data(), 9, 7, top.data(), 9, 7, 0.5f, 2.0f, 0, 9, 0, 0, 1);
    ASSERT_EQ(nr, 0);
    ASSERT_EQ(highestvtex, 0);
    const vtex &t = vtexs[0];
    EXPECT_EQ(t.w, 8);
    EXPECT_EQ(t.h, 16);
    EXPECT_EQ(t.alpha, 1);
    // Rows: 0 empty, 1..3 the top, 4..6 the front, 7 empty, 8..10 the side.
    const char *want = ".TTTFFF.SSS.....";
    for (int y = 0; y < 16; y++) {
        const uint8_t *p = &t.data[static_cast<size_t>(y) * 8 * 4];
        char got = '.';
        // Each view was filled with one pure colour, so the first channel that isn't 0 names the
        // view a row came from.
        if (p[3]) got = p[0] ? 'F' : p[1] ? 'S' : 'T';
        EXPECT_EQ(got, want[y]) << "row " << y;
        EXPECT_EQ(p[4 * 5 + 3], 0) << "only five columns are used";
        // Column 0 was visible, so column 4 must be too: the crop fills its full width of five.
        if (p[3]) {
            EXPECT_NE(p[4 * 4 + 3], 0);
        }
    }
    // The rectangle holds left, right, bottom and top as fractions of the composite. The front's
    // rows 4 to 6 end at the edge of row 7, hence 4/16 and 7/16.
    EXPECT_FLOAT_EQ(vmirect[view_front][1], 5.0f / 8);
    EXPECT_FLOAT_EQ(vmirect[view_front][2], 4.0f / 16);
    EXPECT_FLOAT_EQ(vmirect[view_front][3], 7.0f / 16);
    EXPECT_FLOAT_EQ(vmirect[view_side][2], 8.0f / 16);
    EXPECT_FLOAT_EQ(vmirect[view_top][2], 1.0f / 16);
    const vmod &m = vmods[nr];
    EXPECT_STREQ(m.name, "fmfi32 proper1");
    EXPECT_EQ(m.tag, 9);
    EXPECT_EQ(m.flags, 2 | 4 | 16);
    // Two triangles for each of the three views.
    EXPECT_EQ(m.numtris, 6);
    // Front box rows 1..3 at 2/7 a row: the height is its top row's.
    EXPECT_FLOAT_EQ(m.height, 3 * 2.0f / 7);
}

TEST_F(ImageModels, SizeComesFromTheFirstGivenView)
{
    pic side(6, 10), top(6, 4);
    side.fill(1, 0, 4, 5, 10, 20, 30);
    top.fill(0, 0, 6, 4, 10, 20, 30);
    const int nr = CVMFI_line(nullptr, 0, 0, side.data(), 6, 10, top.data(), 6, 4, 0.25f, 5.0f, 0, 1, 0, 0, 1);
    float lo, hi;
    // With no front, the side's two triangles come first. Its visible rows are 0 to 4, and the top
    // edge is at row 4, not 5, so the height is 4 * 0.5 = 2.
    range(nr, 0, 2, 1, lo, hi);
    EXPECT_FLOAT_EQ(hi, 4 * 0.5f) << "sizepp from the side: 5 / 10";
    EXPECT_FLOAT_EQ(vmods[nr].height, 0) << "no front, no height";
    DeinitVeskalModel();
    const int nr2 = CVMFI_line(nullptr, 0, 0, nullptr, 0, 0, top.data(), 6, 4, 0.25f, 2.0f, 0, 1, 0, 0, 1);
    range(nr2, 0, 2, 0, lo, hi);
    // Six columns span five steps, from the first column to the last: 5 * 0.5 = 2.5.
    EXPECT_FLOAT_EQ(hi - lo, 5 * 0.5f) << "sizepp from the top: 2 / 4";
}

TEST_F(ImageModels, ACrossMeetsAtTheOriginAndABoxStandsOnItsEdges)
{
    pic front(10, 8), side(6, 8);
    front.fill(2, 0, 6, 5, 50, 60, 70);
    side.fill(1, 0, 4, 5, 50, 60, 70);
    const int cross = CVMFI_line(front.data(), 10, 8, side.data(), 6, 8, nullptr, 0, 0, 1, 8, 0, 0, 0, 0, 1);
    float lo, hi;
    // Triangles 0 and 1 are the front, 2 and 3 the side.
    range(cross, 0, 2, 2, lo, hi);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 0) << "the front plane lies in z = 0";
    range(cross, 2, 2, 0, lo, hi);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 0) << "the side plane lies in x = 0";
    range(cross, 0, 2, 0, lo, hi);
    // Positions count from the middle of the uncropped picture, column 5 of 10, so visible columns
    // 2 to 7 run from -3 to 2.
    EXPECT_FLOAT_EQ(lo, (2 - 5) * 1.0f);
    EXPECT_FLOAT_EQ(hi, (7 - 5) * 1.0f);
    EXPECT_EQ(vmods[cross].norms[2], 1);

    const int box = CVMFI_line(front.data(), 10, 8, side.data(), 6, 8, nullptr, 0, 0, 1, 8, 0, 0, 0, VMI_BOX, 1);
    // Four planes of two triangles: front, back and the two sides. Each pair is placed at the
    // edges of what the other view shows, where the cross puts both planes through the origin.
    ASSERT_EQ(vmods[box].numtris, 8);
    // Side columns 1..4 of 6 give z from -2 to 1; front columns 2..7 of 10
    // give x from -3 to 2.
    const float zf[4] = {1, -2, 0, 0}, xs[4] = {0, 0, -3, 2};
    for (int plane = 0; plane < 4; plane++) {
        SCOPED_TRACE(plane);
        // The first two planes lie flat in z, the last two in x.
        const int axis = plane < 2 ? 2 : 0;
        range(box, 2 * plane, 2, axis, lo, hi);
        EXPECT_FLOAT_EQ(lo, plane < 2 ? zf[plane] : xs[plane]);
        EXPECT_FLOAT_EQ(hi, lo);
    }
    // The index picks z of the first corner of triangle 2, where the back plane starts. Below, 9 *
    // 6 is x of triangle 6, the start of the fourth plane.
    EXPECT_EQ(vmods[box].norms[9 * 2 + 2], -1) << "the back plane faces back";
    EXPECT_EQ(vmods[box].norms[9 * 6], -1) << "the second side faces the other way";
}

TEST_F(ImageModels, GroundOptionStandsTheFrontOnZero)
{
    pic front(6, 16);
    front.fill(1, 7, 4, 5, 90, 90, 90);
    // At one unit a pixel (16 / 16) the block in rows 7 to 11 would stand from 7 to 11. The option
    // takes it down by seven, to 0 to 4.
    const int nr = CVMFI_line(front.data(), 6, 16, nullptr, 0, 0, nullptr, 0, 0, 1, 16, 0, 0, 0, VMI_GROUND, 1);
    float lo, hi;
    range(nr, 0, 2, 1, lo, hi);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 4);
    int x0, x1, y0, y1;
    // The caller's buffer is changed by the call, so a picture passed with this option can't be
    // reused as if it were untouched.
    alphabbox32(front.data(), 6, 16, &x0, &x1, &y0, &y1);
    EXPECT_EQ(y0, 0) << "the picture itself moved down";
}

TEST_F(ImageModels, TheSpriteEntryDoublesTheFront)
{
    // A 4 x 3 sprite whose left half is visible: doubled, the visible
    // columns are 0..1 and 4..5, so the crop is six wide.
    std::vector<uint8_t> rgba(4 * 3 * 4, 0);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 2; x++) {
            uint8_t *p = &rgba[(y * 4 + x) * 4];
            p[0] = 248, p[1] = 0, p[2] = 0, p[3] = 255;
        }
    sprpic pics[1];
    pics[0].rgba = rgba.data();
    pics[0].w = 4;
    pics[0].h = 3;
    const std::vector<uint8_t> file = buildtrs(2, pics, 1, nullptr, 0, 0);
    // A height of 3 over three rows makes a pixel one unit. Columns 0 and 1 alone then span 1, and
    // columns 0 to 5 of the doubled picture span 5.
    const int plain = Plindo2Veskal(file.data(), 0, -1, -1, 1, 3, 0, 0, 1);
    const int doubled = Plindo2Veskal(file.data(), 0, -1, -1, 1, 3, 0, 1, 1);
    float lo, hi;
    range(plain, 0, 2, 0, lo, hi);
    EXPECT_FLOAT_EQ(hi - lo, 1);
    range(doubled, 0, 2, 0, lo, hi);
    EXPECT_FLOAT_EQ(hi - lo, 5);
    EXPECT_EQ(vmods[doubled].tag, 2);
    // vmirect is shared and holds the values of the latest model built, so this is the doubled
    // one: six columns in a composite eight wide.
    EXPECT_FLOAT_EQ(vmirect[view_front][1], 6.0f / 8);
}

TEST_F(ImageModels, QuadCornerOrders)
{
    const int nr = NewVmod();
    vmods[nr].numtris = 2;
    // Two triangles of six floats are 48 bytes, just what one quad writes.
    vmods[nr].uvs = static_cast<float *>(mymalloc(48));
    vmirect[view_side][0] = 0.125f, vmirect[view_side][1] = 0.5f;
    vmirect[view_side][2] = 0.25f, vmirect[view_side][3] = 0.75f;
    // Four different values, so swapped corners or swapped axes can't pass unnoticed.
    const float a = 0.125f, b = 0.5f, lo = 0.25f, hi = 0.75f;
    // The result is the number of floats written.
    EXPECT_EQ(uvquad(nr, 0, view_side), 12);
    const float front[12] = {b, lo, b, hi, a, lo, b, hi, a, hi, a, lo};
    for (int i = 0; i < 12; i++) EXPECT_FLOAT_EQ(vmods[nr].uvs[i], front[i]) << i;
    EXPECT_EQ(uvquad_back(nr, 0, view_side), 12);
    // The same diagonal as the front, from left bottom to right top, but the corners run the other
    // way round, which suits a plane seen from behind. The call starts at float 0 again and
    // overwrites the front's values.
    const float back[12] = {a, lo, a, hi, b, hi, a, lo, b, hi, b, lo};
    for (int i = 0; i < 12; i++) EXPECT_FLOAT_EQ(vmods[nr].uvs[i], back[i]) << i;
}

TEST_F(ImageModels, BoxesOfNothingRunBackwards)
{
    pic none(5, 4);
    int x0, x1, y0, y1;
    alphabbox32(none.data(), 5, 4, &x0, &x1, &y0, &y1);
    // A first column greater than the last is how a picture with nothing visible is told from one
    // with a single visible pixel, where both are equal.
    EXPECT_GT(x0, x1);
    EXPECT_GT(y0, y1);
    std::vector<uint8_t> grey(5 * 4 * 3, 64);
    keybbox24(grey.data(), 64, 5, 4, &x0, &x1, &y0, &y1);
    EXPECT_GT(x0, x1);
    // One channel of the pixel in column 3, row 2 is off by one, and that is enough to make it
    // visible: the key has to match exactly in all three channels.
    grey[(2 * 5 + 3) * 3] = 65;
    keybbox24(grey.data(), 64, 5, 4, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, 3);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y0, 2);
    EXPECT_EQ(y1, 2);
}

using ImageModelsDeathTest = ImageModels;

TEST_F(ImageModelsDeathTest, EmptyViewsEndTheProgram)
{
    pic flat(5, 4);
    // The picture has visible pixels, but a height counted from first to last row would be 0, and
    // such a view is refused as empty.
    flat.fill(0, 2, 5, 1, 1, 1, 1);  // one visible row only
    // EXPECT_EXIT runs the call in a child process, so the exit ends that one and the tables here
    // stay as they are.
    EXPECT_EXIT(CVMFI_line(flat.data(), 5, 4, nullptr, 0, 0, nullptr, 0, 0, 1, 1, 0, 0, 0, 0, 1),
                testing::ExitedWithCode(1), "empty front img");
    EXPECT_EXIT(CVMFI_line(nullptr, 0, 0, flat.data(), 5, 4, nullptr, 0, 0, 1, 1, 0, 0, 0, 0, 1),
                testing::ExitedWithCode(1), "empty side img");
    // A null picture means that the view is left out. A picture that is given but has no width is
    // an error, with a message of its own.
    EXPECT_EXIT(CVMFI_line(flat.data(), 0, 4, nullptr, 0, 0, nullptr, 0, 0, 1, 1, 0, 0, 0, 0, 1),
                testing::ExitedWithCode(1), "bad front img");
}

TEST_F(ImageModels, TheKeyedEntryMakesADisplayListModel)
{
    std::vector<uint8_t> rgb(6 * 5 * 3, 0);
    for (int i = 0; i < 6 * 5; i++) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = 30;
    // The background is the key colour 30, and only column 2 in rows 1 to 3 differs. At 5 / 5 = 1
    // unit a pixel the top row gives the height of 3 checked below.
    for (int y = 1; y < 4; y++) rgb[3 * (y * 6 + 2)] = 200;
    const int nr = CVMFI_rgb(rgb.data(), 6, 5, nullptr, 0, 0, nullptr, 0, 0, 1, 5, 30, 4);
    const vmod &m = vmods[nr];
    EXPECT_STREQ(m.name, "fmfi32 proper0");
    // The model can be drawn, with one part, but keeps no triangles in memory, so code that walks
    // numtris finds nothing to work on.
    EXPECT_EQ(m.numparts, 1);
    EXPECT_EQ(m.partstate[0], 2);
    EXPECT_EQ(m.numtris, 0);
    EXPECT_EQ(highestvtex, -1) << "no texture object for a list model";
    EXPECT_EQ(m.tag, 4);
    EXPECT_FLOAT_EQ(m.height, 3);
}

// Triangles over texture objects 5, 2 and 5.
int partmodel(int flags)
{
    // The table is empty here, so the six records get indices 0 to 5 and the triangles below can
    // name 5 and 2.
    for (int i = 0; i < 6; i++) {
        const int t = NewVtex();
        // Set before the next round, or NewVtex would find this record still free and return it
        // again.
        vtexs[t].w = vtexs[t].h = 2;
        vtexs[t].alpha = 1;
        vtexs[t].data = static_cast<uint8_t *>(mymalloc(16));
        // White and opaque throughout: there is no transparent border to trim, and the colour
        // taken from the texture is 1.
        std::memset(vtexs[t].data, 255, 16);
    }
    // The specular value is what sets texture 5 apart from texture 2, and it shows as draw state 1
    // instead of 0 when no flag decides.
    vtexs[5].specular[0] = 0.3f;
    const int nr = NewVmod();
    vmod &m = vmods[nr];
    m.flags = flags;
    m.numtris = 3;
    m.verts = static_cast<float *>(mymalloc(108));
    m.norms = static_cast<float *>(mymalloc(108));
    m.uvs = static_cast<float *>(mymalloc(72));
    m.texs = static_cast<int *>(mymalloc(12));
    // The values run from 0 to 4, so the highest corner is at 4, from which the test expects a
    // height of 0.8 * 4 = 3.2.
    for (int i = 0; i < 27; i++) m.verts[i] = static_cast<float>(i % 5), m.norms[i] = 0;
    for (int i = 0; i < 18; i++) m.uvs[i] = 0.5f;
    m.texs[0] = 5, m.texs[1] = 2, m.texs[2] = 5;
    return nr;
}

TEST_F(ImageModels, PartsFollowTheTexturesInAscendingOrder)
{
    struct row {
        int flags;
        int state2, state5;
    };
    // The flags take precedence over the material: VM_STATE5 gives both parts state 5, and
    // VM_TWOSIDED wins over it with state 2.
    const row rows[] = {{0, 0, 1}, {VM_STATE5, 5, 5}, {VM_TWOSIDED | VM_STATE5, 2, 2}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.flags);
        DeinitVeskalModel();
        const int nr = partmodel(r.flags);
        OptimizeVmod(nr);
        const vmod &m = vmods[nr];
        ASSERT_EQ(m.numparts, 2);
        // The triangles name 5 first, yet texture 2 makes part 0. Both triangles of texture 5 go
        // into one part, so three triangles make two.
        EXPECT_EQ(m.parttex[0], vtexs[2].texname);
        EXPECT_EQ(m.parttex[1], vtexs[5].texname);
        EXPECT_NE(vtexs[2].texname, vtexs[5].texname);
        EXPECT_EQ(m.partstate[0], r.state2);
        EXPECT_EQ(m.partstate[1], r.state5);
        EXPECT_FLOAT_EQ(m.colour[0], 1) << "the first triangle's texture is white";
        EXPECT_FLOAT_EQ(m.height, 0.8f * 4);
        EXPECT_EQ(vtexs[0].texname, 0u) << "only the textures the model names";
    }
    // Untextured triangles alone make no part.
    DeinitVeskalModel();
    const int nr = partmodel(0);
    for (int i = 0; i < 3; i++) vmods[nr].texs[i] = -1;
    OptimizeVmod(nr);
    // 0 and not -1: the model has been optimised and has nothing to draw with a texture, which
    // differs from not having been optimised yet.
    EXPECT_EQ(vmods[nr].numparts, 0);
    EXPECT_FLOAT_EQ(vmods[nr].colour[1], 0.5f);
}

// A two-sided quad of two triangles over a W x H texture whose left three
// columns and top two rows are transparent.
int trimquad(int W, int H)
{
    const int t = NewVtex();
    vtexs[t].w = W;
    vtexs[t].h = H;
    vtexs[t].data = static_cast<uint8_t *>(mymalloc(4LL * W * H));
    std::memset(vtexs[t].data, 0, 4ULL * W * H);
    // Row 0 is the bottom one, so stopping two rows early leaves the top transparent. Alpha is the
    // only channel that is set.
    for (int y = 0; y < H - 2; y++)
        for (int x = 3; x < W; x++) vtexs[t].data[(y * W + x) * 4 + 3] = 255;
    const int nr = NewVmod();
    vmod &m = vmods[nr];
    m.flags = VM_TWOSIDED;
    m.numtris = 4;
    m.verts = static_cast<float *>(mymalloc(36 * 4));
    m.norms = static_cast<float *>(mymalloc(36 * 4));
    m.uvs = static_cast<float *>(mymalloc(24 * 4));
    m.texs = static_cast<int *>(mymalloc(16));
    // (x, y, u, v) of the corners A(2,0) B(2,4) C(-2,0) D(-2,4), twice.
    const float A[4] = {2, 0, 1, 0}, B[4] = {2, 4, 1, 1}, C[4] = {-2, 0, 0, 0}, D[4] = {-2, 4, 0, 1};
    const float *order[6] = {A, B, C, B, D, C};
    for (int q = 0; q < 2; q++)
        for (int c = 0; c < 6; c++) {
            // Each quad takes 18 corner floats, and 12 texture coordinates below, so the second
            // copy starts right behind the first.
            float *p = &m.verts[9 * 2 * q + 3 * c];
            p[0] = order[c][0], p[1] = order[c][1], p[2] = 0;
            m.uvs[6 * 2 * q + 2 * c] = order[c][2];
            m.uvs[6 * 2 * q + 2 * c + 1] = order[c][3];
        }
    for (int i = 0; i < 4; i++) m.texs[i] = t;
    std::memset(m.norms, 0, 36 * 4);
    return nr;
}

TEST_F(ImageModels, TrimmingCutsTransparentBordersOnce)
{
    const int W = 16, H = 8;
    const int nr = trimquad(W, H);
    OptimizeVmod(nr);
    const vmod &m = vmods[nr];
    for (int q = 0; q < 2; q++) {
        SCOPED_TRACE(q);
        // Corner C (left, bottom) and D (left, top).
        const float *c = &m.verts[9 * 2 * q + 3 * 2], *d = &m.verts[9 * 2 * q + 3 * 4];
        // The quad is 4 wide over 16 columns, 0.25 each, so three empty columns move the left edge
        // from -2 to -1.25. Two of eight rows take 1 off the top, from 4 to 3. The texture
        // coordinates follow to 0.1875 and 0.75, which keeps the picture unstretched.
        EXPECT_FLOAT_EQ(c[0], -2 + 3.0f / W * 4);
        EXPECT_FLOAT_EQ(d[1], 4 - 2.0f / H * 4);
        EXPECT_FLOAT_EQ(m.uvs[6 * 2 * q + 2 * 2], 3.0f / W);
        EXPECT_FLOAT_EQ(m.uvs[6 * 2 * q + 2 * 4 + 1], 1 - 2.0f / H);
        EXPECT_FLOAT_EQ(m.uvs[6 * 2 * q], 1) << "nothing on the right";
        EXPECT_FLOAT_EQ(m.verts[9 * 2 * q + 1], 0) << "the bottom stays";
    }
    const std::vector<float> once(m.verts, m.verts + 36), uvonce(m.uvs, m.uvs + 24);
    // The release sets numparts back to -1, so the second call works on an unbuilt model. Its
    // coordinates already start at the visible pixels, and trimming must find nothing left to cut.
    ReleaseVeskalGL();
    OptimizeVmod(nr);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), m.verts)) << "a second optimisation trims nothing more";
    EXPECT_TRUE(std::equal(uvonce.begin(), uvonce.end(), m.uvs));
}

TEST_F(ImageModels, SnapshotQuadFromTheDrawnBox)
{
    float q[8];
    // The numbers work out over a snapshot of 64 pixels: columns 16 to 48 are half of it, at size
    // 2 one unit wide and centred on 0. Rows 0 to 40 reach 40/64 = 0.625, which is the upper
    // texture coordinate and, doubled, the height.
    bbvmquad(16, 48, 0, 40, 2, q);
    EXPECT_FLOAT_EQ(q[0], -0.5f);
    EXPECT_FLOAT_EQ(q[1], 0.5f);
    EXPECT_FLOAT_EQ(q[2], 0);
    EXPECT_FLOAT_EQ(q[3], 0.625f * 2);
    EXPECT_FLOAT_EQ(q[4], 0.25f);
    EXPECT_FLOAT_EQ(q[7], 0.625f);
}

TEST_F(ImageModels, DrawStatesSetTheirRenderModes)
{
    // The mode is global and would carry over into later tests, so it is put back at the end.
    const int saved = currendermode;
    // Pairs of draw state and expected render mode. States 2 and 3 share mode 20. State 4 is left
    // out here because it is refused, as checked below.
    const int rows[][2] = {{0, 50}, {1, 51}, {2, 20}, {3, 20}, {5, 4}, {6, 21}, {7, 22}, {8, 0}};
    for (const auto &r : rows) {
        setvmodstate(r[0]);
        EXPECT_EQ(currendermode, r[1]) << r[0];
    }
    const int before = currendermode;
    const int level = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    setvmodstate(4);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Usupported vmod state 4"), std::string::npos);
    debuglevel = level;
    // An unknown state only logs: the mode stays what state 8 had set.
    EXPECT_EQ(currendermode, before);
    currendermode = saved;
}

TEST_F(ImageModels, BadIndicesOnlyLogWhenDrawing)
{
    const int level = debuglevel;
    debuglevel = 2;
    testing::internal::CaptureStdout();
    // The table is empty, so none of the three indices names a model. The first two calls must log
    // their failure; of the billboard call, the test asks only that it returns.
    DrawVmod(3);
    DrawVmodState(-1, 2);
    DrawVmodBillboard(7);
    const std::string said = testing::internal::GetCapturedStdout();
    debuglevel = level;
    EXPECT_NE(said.find("*** Failed to draw vmod 3"), std::string::npos);
    EXPECT_NE(said.find("*** Failed to draw vmod -1 (rs 2)"), std::string::npos);
}

}  // namespace
