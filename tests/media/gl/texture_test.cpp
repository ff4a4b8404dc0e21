// Render modes and texture makers without a context: every GL call goes
// through a recording table.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "media/gl/atlas.h"
#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "runtime/heap.h"

namespace {

// The log that recorder writes to. Tests clear it just before the step they check, so that setup
// calls stay out of the comparison.
std::vector<std::string> calls;
// How many of the coming library mipmap builds report failure; each failed build takes one off.
int failmipmaps = 0;
// Last texture name handed out. SetUp leaves it alone, so a test that expects fixed names such as
// "bind 1" sets it to 0 first.
unsigned nextname = 0;

std::string capname(unsigned c)
{
    switch (c) {
    case GL_CULL_FACE: return "cull";
    case GL_BLEND: return "blend";
    case GL_ALPHA_TEST: return "alphatest";
    case GL_LIGHTING: return "lighting";
    case GL_TEXTURE_2D: return "texture";
    // An unlisted capability is logged by its number, so an unexpected call still shows in a
    // failed comparison.
    default: return std::to_string(c);
    }
}

void add(const std::string &s) { calls.push_back(s); }

// The entries are matched to the members of glfns by position, so their order and signatures must
// follow that struct. The lambdas become plain function pointers and cannot capture, which is why
// the log and the counters live at namespace scope.
const glfns recorder = {
    [](unsigned c) { add("enable " + capname(c)); },
    [](unsigned c) { add("disable " + capname(c)); },
    [](unsigned t) { add("bind " + std::to_string(t)); },
    [](unsigned s, unsigned d) { add(std::string("blend ") + (d == GL_ONE ? "additive" : "alpha")); (void)s; },
    [](int on) { add(on ? "depthwrites on" : "depthwrites off"); },
    [](unsigned, float r) { add("alphafunc " + std::to_string(static_cast<int>(r * 100))); },
    [](int m) { add(m == GL_REPLACE ? "env replace" : "env modulate"); },
    [](unsigned, const float *) { add("material"); },
    [](unsigned, float) { add("shininess"); },
    []() -> unsigned { add("gen"); return ++nextname; },
    [](unsigned t) { add("delete " + std::to_string(t)); },
    [](int level, int internal, int w, int h, unsigned, unsigned, const void *) {
        add("image " + std::to_string(level) + " " + texformatname(internal) + " " + std::to_string(w) + "x" +
            std::to_string(h));
    },
    [](unsigned p, int v) {
        // Just the minifying filter is logged; other texture parameters pass unrecorded, so the
        // expected strings do not list them.
        if (p == GL_TEXTURE_MIN_FILTER)
            add(std::string("min ") + (v == GL_LINEAR ? "linear" : v == GL_NEAREST ? "nearest" : "mipmap"));
    },
    [](unsigned, int) {},
    [](int internal, int w, int h, unsigned, unsigned, const void *) -> int {
        add("mipmaps " + std::string(texformatname(internal)) + " " + std::to_string(w) + "x" + std::to_string(h));
        // Nonzero means failure, as with the GLU mipmap builder: the comma expression counts one
        // failure down and returns 1.
        return failmipmaps > 0 ? (failmipmaps--, 1) : 0;
    },
    [](int x, int y, int w, int h, int, unsigned, unsigned, const void *) {
        add("part " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
    },
};

// Gives each test the recording table, an empty log and known capabilities: sides of any size
// allowed and a largest texture of 4096. Tests change these globals freely, and TearDown sets the
// capabilities and the size limit back.
class GlRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl = &recorder;
        calls.clear();
        failmipmaps = 0;
        // setrendermode skips what is already set, so a mode left over from the test before would
        // hide calls from the log.
        resetrenderstate();
        glcaps = glcapsrec{};
        glcaps.npot = 1;
        maxtexsize = 4096;
    }
    void TearDown() override
    {
        glusecontext(0);
        glcaps = glcapsrec{};
        maxtexsize = 4096;
    }
    static std::string joined()
    {
        std::string s;
        for (const std::string &c : calls) s += (s.empty() ? "" : ", ") + c;
        return s;
    }
};

TEST_F(GlRecord, RenderModeTransitionsTouchOnlyWhatChanges)
{
    // want is the whole log of the change from one mode to the other; an empty string means that
    // no GL call is made.
    struct row { int from, to; const char *want; };
    const row rows[] = {
        {22, 24, "blend additive"},
        {24, 22, "blend alpha"},
        {6, 22, "disable cull, enable blend, disable alphatest, env modulate"},
        {6, 0, "depthwrites on, enable cull, disable blend, disable alphatest, env replace"},
        {0, 6, "disable cull, disable blend, disable alphatest, env replace, depthwrites off"},
        {23, 0, "depthwrites on, alphafunc 25, enable cull, disable blend, disable alphatest, env replace"},
        {50, 3, "disable lighting, enable cull, disable blend, disable alphatest, env modulate"},
        {2, 50, "enable cull, disable blend, disable alphatest, enable lighting, material, material, material, "
                "shininess"},
        {3, 3, ""},
        {3, -1, ""},
        {3, 12, ""},
    };
    for (const row &r : rows) {
        // Forgetting the state makes the first call set up r.from in full. Its calls are then
        // cleared, so the log holds the step to r.to alone. Texture -1 keeps binds out of it.
        resetrenderstate();
        setrendermode(-1, r.from);
        calls.clear();
        setrendermode(-1, r.to);
        EXPECT_EQ(joined(), r.want) << r.from << " -> " << r.to;
    }
}

TEST_F(GlRecord, TextureMinusOneKeepsTheBindingAndZeroTurnsTexturingOff)
{
    setrendermode(5, 3);
    EXPECT_EQ(calls.front(), "enable texture");
    EXPECT_EQ(calls[1], "bind 5");
    calls.clear();
    setrendermode(-1, 3);
    // Texture 5 is still bound and mode -1 keeps the mode, so neither argument causes a call.
    setrendermode(5, -1);
    EXPECT_EQ(joined(), "");
    setrendermode(0, -1);
    EXPECT_EQ(joined(), "disable texture");
    EXPECT_EQ(currendermode, 3);
}

TEST_F(GlRecord, TexturesAreMadeAsTheSettingsAsk)
{
    // Sized for the largest row, 6000 x 3000 texels of four bytes, and shared by the smaller ones.
    std::vector<uint8_t> px(6000 * 3000 * 4, 0);
    struct row { int w, h, npot, alpha, mipmaps, minfilt, depth, compress; const char *want; };
    // A picture above maxtexsize is halved: 6000 x 3000 becomes 3000 x 1500, which fits in 4096.
    // The alpha flag chooses between the RGB and RGBA formats, and depth picks a smaller or, where
    // compression is available, a compressed one. With mipmaps 2 the levels are uploaded one by
    // one down to 1 x 1.
    const row rows[] = {
        // Without sizes of any power the library resamples while building mipmaps.
        {100, 60, 0, 0, 0, 1, 0, 0, "gen, bind 1, min mipmap, mipmaps GL_RGB 100x60"},
        {100, 60, 1, 0, 0, 1, 0, 0, "gen, bind 2, min linear, image 0 GL_RGB 100x60"},
        {6000, 3000, 1, 0, 0, 0, 0, 0, "gen, bind 3, min nearest, image 0 GL_RGB 3000x1500"},
        {64, 64, 1, 1, 0, 0, 5, 0, "gen, bind 4, min nearest, image 0 GL_RGBA4 64x64"},
        {64, 64, 1, 1, 0, 0, 5, 1, "gen, bind 5, min nearest, image 0 GL_COMPRESSED_RGBA_ARB 64x64"},
        {64, 64, 1, 0, 0, 0, 12, 1, "gen, bind 6, min nearest, image 0 GL_RGB5 64x64"},
        {4, 2, 1, 1, 2, 1, 0, 0,
         "gen, bind 7, min mipmap, image 0 GL_RGBA 4x2, image 1 GL_RGBA 2x1, image 2 GL_RGBA 1x1"},
    };
    // The rows run in order and each makes one texture, so row n expects the name n.
    nextname = 0;
    for (const row &r : rows) {
        calls.clear();
        glcaps.npot = r.npot;
        glcaps.compression = r.compress;
        const unsigned t = rgba2tex(r.w, r.h, px.data(), r.alpha, 0, r.mipmaps, r.minfilt, 1, 0, r.depth);
        EXPECT_NE(t, 0u);
        EXPECT_EQ(joined(), r.want) << r.w << "x" << r.h;
    }
    calls.clear();
    // A picture without width gives 0 before a name is generated, so the log stays empty.
    EXPECT_EQ(rgba2tex(0, 5, px.data(), 1, 0, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(joined(), "");
}

TEST_F(GlRecord, SixteenBitTexturesOfTheBigMapImages)
{
    std::vector<uint16_t> px(6000 * 3000, 0x1234);
    struct row { int w, h, npot, alpha, mipmaps, depth, compress; const char *want; };
    // Without compression, depth 0 already gives the 16-bit formats here: GL_RGBA4 with alpha and
    // GL_RGB5 without. rgba2tex gives GL_RGBA and GL_RGB for the same depth.
    const row rows[] = {
        {64, 64, 1, 1, 0, 0, 0, "gen, bind 1, min linear, image 0 GL_RGBA4 64x64"},
        {64, 64, 1, 0, 0, 0, 0, "gen, bind 2, min linear, image 0 GL_RGB5 64x64"},
        {64, 64, 1, 1, 0, 3, 1, "gen, bind 3, min linear, image 0 GL_COMPRESSED_RGBA_ARB 64x64"},
        {6000, 3000, 1, 0, 0, 0, 0, "gen, bind 4, min linear, image 0 GL_RGB5 3000x1500"},
        {100, 60, 0, 0, 0, 0, 0, "gen, bind 5, min mipmap, mipmaps GL_RGB5 100x60"},
        {4, 2, 1, 1, 2, 0, 0,
         "gen, bind 6, min mipmap, image 0 GL_RGBA4 4x2, image 1 GL_RGBA4 2x1, image 2 GL_RGBA4 1x1"},
    };
    nextname = 0;
    for (const row &r : rows) {
        calls.clear();
        glcaps.npot = r.npot;
        glcaps.compression = r.compress;
        EXPECT_NE(r4444tex(r.w, r.h, px.data(), r.alpha, 0, r.mipmaps, 1, 1, 0, r.depth), 0u);
        EXPECT_EQ(joined(), r.want) << r.w << "x" << r.h;
    }
    calls.clear();
    EXPECT_EQ(r4444tex(5, 0, px.data(), 1, 0, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(joined(), "");
}

TEST_F(GlRecord, SixteenBitTransparentTexelsTakeTheirNeighboursMeanEvenUnfiltered)
{
    // Visible texels of red nibbles 2 and 4 beside one transparent texel.
    std::vector<uint16_t> px = {0x2F0F, 0x0000, 0x4F0F, 0x0000, 0x0000, 0x0000};
    // The nibbles are red, green, blue and alpha from the top down. The fill is written into the
    // caller's picture, and it happens with both filters 0, where rgba2tex leaves the picture as
    // it is.
    r4444tex(3, 2, px.data(), 1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(px[1], 0x3F00) << "red (2 + 4) / 2, green 15, blue 0, alpha 0";
    EXPECT_EQ(px[3], 0x2F00) << "only the texel above is visible";
    EXPECT_EQ(px[0], 0x2F0F);
}

TEST_F(GlRecord, FailedMipmapsAreRetriedAndASecondFailureUploadsOneLevel)
{
    std::vector<uint8_t> px(100 * 60 * 4, 0);
    glcaps.npot = 0;
    // One failed build is enough to give mipmaps up: the texture is deleted and a new one gets a
    // single level with a linear filter instead of a mipmap one.
    failmipmaps = 1;
    nextname = 0;
    rgba2tex(100, 60, px.data(), 0, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(joined(), "gen, bind 1, min mipmap, mipmaps GL_RGB 100x60, delete 1, gen, bind 2, min linear, "
                        "image 0 GL_RGB 100x60");
    calls.clear();
    // More failures are ready than are used up. The log shows one build and then the single level,
    // so the library is not asked a second time.
    failmipmaps = 5;
    rgba2tex(64, 64, px.data(), 0, 0, 1, 1, 1, 0, 0);
    EXPECT_EQ(joined(), "gen, bind 3, min mipmap, mipmaps GL_RGB 64x64, delete 3, gen, bind 4, min linear, "
                        "image 0 GL_RGB 64x64");
}

TEST_F(GlRecord, TheBleedFillsTransparentTexelsWithTheirNeighboursMean)
{
    // 3 x 2: one transparent texel between two visible ones.
    uint8_t px[] = {10, 20, 30, 255, 0, 0, 0, 0, 50, 60, 70, 255, 0, 0, 0, 255, 9, 9, 9, 0, 100, 100, 100, 255};
    // The maker bleeds in the buffer it is given, so the untouched bytes are kept for the
    // comparison.
    uint8_t keep[sizeof px];
    std::copy(px, px + sizeof px, keep);
    rgba2tex(3, 2, px, 1, 0, 0, 0, 0, 0, 0);  // no mipmaps, nearest: no bleed
    EXPECT_TRUE(std::equal(px, px + sizeof px, keep));
    // A linear minifying filter turns the bleed on. Diagonal neighbours count too, and transparent
    // ones are left out: red at (1, 0) is (10 + 50 + 0 + 100) / 4 = 40.
    rgba2tex(3, 2, px, 1, 0, 0, 1, 0, 0, 0);
    // (1, 0): mean of (10,20,30), (50,60,70), (0,0,0), (100,100,100).
    EXPECT_EQ(px[4], 40);
    EXPECT_EQ(px[5], 45);
    EXPECT_EQ(px[6], 50);
    // The bleed fills in colour and leaves alpha at 0, so the texel stays invisible.
    EXPECT_EQ(px[7], 0);
    // (1, 1): the same neighbours.
    EXPECT_EQ(px[16], 40);
}

TEST_F(GlRecord, WithoutAContextNamesComeFromACounter)
{
    // Takes away the table that SetUp installed. The makers still return distinct nonzero names,
    // so callers can treat 0 as failure with or without a context.
    glusecontext(0);
    std::vector<uint8_t> px(16 * 16 * 4, 0);
    const unsigned a = rgba2tex(16, 16, px.data(), 1, 0, 1, 1, 1, 0, 0);
    const unsigned b = rgba2tex(16, 16, px.data(), 1, 0, 1, 1, 1, 0, 0);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(calls.size(), 0u);
    EXPECT_EQ(glhascontext(), 0);
}

TEST_F(GlRecord, ASpriteTextureOfModeZeroIsOpaque)
{
    const std::string path = std::string(VRN_BUILD_DATA) + "/tree.trs";
    uint8_t *file = static_cast<uint8_t *>(myloadmalloc(path.c_str()));
    calls.clear();
    ASSERT_NE(cst(file, 12, 0, 0, 100, 0), 0u);  // a boulder with transparent corners
    EXPECT_EQ(lastimgw, 64);
    bool rgb = false;
    // Searches the log because other calls surround the upload. The space after the format name
    // keeps "GL_RGB 64x64" from matching an RGBA upload.
    for (const std::string &c : calls) rgb = rgb || c.find("GL_RGB 64x64") != std::string::npos;
    EXPECT_TRUE(rgb) << joined();
    calls.clear();
    ASSERT_NE(cst(file, 12, 1, 0, 100, 0), 0u);
    bool rgba = false;
    for (const std::string &c : calls) rgba = rgba || c.find("GL_RGBA 64x64") != std::string::npos;
    EXPECT_TRUE(rgba) << joined();
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_EXIT(cst(file, 49, 0, 0, 100, 0), testing::ExitedWithCode(1), "cst: bad sprnr \\(49/49 a0\\)");
    myfree(file);
}

// The atlas packs shelf by shelf.
class Atlas : public GlRecord {
protected:
    // Opaque white, with more texels than the largest picture the tests pack, so one buffer serves
    // them all.
    std::vector<uint8_t> img = std::vector<uint8_t>(1024 * 1024 * 4, 255);
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Hides the logging add() inside this fixture. The page and the corner coordinates land in the
    // members above and are overwritten by the next call.
    int add(int w, int h) { return addtoatlas(img.data(), w, h, &page, &u0, &v0, &u1, &v1); }
    // Each test packs a fresh atlas, and its pages go with the test.
    void SetUp() override
    {
        // The base goes first, so the recording table is in place before the atlas is freed.
        GlRecord::SetUp();
        freeatlas();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the atlas goes while the recording table is still in use.
        freeatlas();
        GlRecord::TearDown();
    }
};

TEST_F(Atlas, RowsByHeightClassAndPagesInTurn)
{
    // A height is rounded up to a power of two, 32 being the smallest seen here. Pictures of one
    // class share a row.
    EXPECT_EQ(atlasclass(20), 32);
    EXPECT_EQ(atlasclass(33), 64);
    EXPECT_EQ(atlasclass(64), 64);
    EXPECT_EQ(atlasclass(65), 128);
    EXPECT_EQ(atlasclass(129), 256);
    // Pages of 256 x 128 with a gap of 8 between pictures and between rows. A picture 50 wide at x
    // 0 therefore puts the next one in its row at 50 + 8 = 58.
    initatlas(256, 128, 8);
    initatlas(999, 999, 1);  // only the first start counts
    EXPECT_EQ(atlas.w, 256);
    ASSERT_EQ(add(50, 20), 1);
    EXPECT_EQ(page, 0);
    EXPECT_FLOAT_EQ(v0, 0);
    ASSERT_EQ(add(50, 30), 1);  // the same class-32 row
    EXPECT_FLOAT_EQ(u0, 58.0f / 256);
    EXPECT_FLOAT_EQ(v0, 0);
    ASSERT_EQ(add(50, 40), 1);  // a class-64 row below at 32 + 8
    EXPECT_FLOAT_EQ(u0, 0);
    EXPECT_FLOAT_EQ(v0, 40.0f / 128);
    // The class-64 row starts at 40 and takes 64 and the gap of 8, so the next row would start at
    // 112.
    EXPECT_EQ(atlas.nextrow, 40 + 72);
    ASSERT_EQ(add(60, 60), 1);  // room left in the class-64 row
    EXPECT_EQ(page, 0);
    EXPECT_FLOAT_EQ(u0, 58.0f / 256);
    // Height 100 is class 128, and 112 + 128 runs past the page height of 128.
    ASSERT_EQ(add(60, 100), 1);  // the page is full: (0, 0) of the next
    EXPECT_EQ(page, 1);
    EXPECT_FLOAT_EQ(u0, 0);
    EXPECT_FLOAT_EQ(v0, 0);
    // 128 + 8 lies beyond the page height, so no further row can start on this page.
    EXPECT_EQ(atlas.nextrow, 136);
    // A width of 250 fits once in a row of 256, and a class-128 row takes the whole page, so each
    // picture opens a new page until ATLASPAGES are in use.
    for (int p = 2; p < ATLASPAGES; p++) {
        ASSERT_EQ(add(250, 100), 1);
        EXPECT_EQ(page, p);
    }
    EXPECT_EQ(add(250, 100), 0);  // the ninth page is refused
    EXPECT_EQ(page, -1);
    EXPECT_EQ(add(300, 10), 0);   // wider than a page
    EXPECT_EQ(add(0, 10), 0);
    // Packing makes no texture: the name stays 0 until PrepareAtlas has run.
    EXPECT_EQ(atlastexture(0), 0u);
    PrepareAtlas(0, 0);
    EXPECT_NE(atlastexture(0), 0u);
}

TEST_F(Atlas, APathIsPackedOnce)
{
    initatlas(1024, 1024, 8);
    const std::string path = std::string(VRN_BUILD_DATA) + "/../progdata/placeholder.tga";
    int w = 0, h = 0;
    const int p1 = tgaatlas(path.c_str(), &u0, &v0, &u1, &v1, &w, &h);
    // The second call writes to the same variables, so the first result is copied for the
    // comparison.
    const float first[4] = {u0, v0, u1, v1};
    const int rowx = atlas.rowx[atlasclass(h)];
    const int p2 = tgaatlas(path.c_str(), &u0, &v0, &u1, &v1, &w, &h);
    EXPECT_EQ(p1, 0);
    EXPECT_EQ(p2, 0);
    // The row's next free x has not moved, so the second call found the picture and packed
    // nothing.
    EXPECT_EQ(atlas.rowx[atlasclass(h)], rowx);
    EXPECT_FLOAT_EQ(u1, first[2]);
    EXPECT_FLOAT_EQ(v1, first[3]);
    EXPECT_GT(w, 0);
    EXPECT_EXIT(tgaatlas("", &u0, &v0, &u1, &v1, &w, &h), testing::ExitedWithCode(1), "no imgfile");
}

}  // namespace

namespace {

// The pixels of each uploaded level, indexed by level. It stands at namespace scope because the
// recording lambda cannot capture.
std::vector<std::vector<uint8_t>> levels;

}  // namespace

TEST_F(GlRecord, TheOwnMipmapChainHalvesFromThePictureItself)
{
    glfns keep = recorder;
    keep.teximage = [](int level, int, int w, int h, unsigned, unsigned, const void *px) {
        const auto *p = static_cast<const uint8_t *>(px);
        // Copies the texels, since the pointer is relied on just during the call. Levels are
        // accepted in order, starting from 0.
        if (level == static_cast<int>(levels.size())) levels.emplace_back(p, p + static_cast<size_t>(w) * h * 4);
    };
    // keep is local, so the uploads below must happen before this test body ends.
    gl = &keep;
    levels.clear();
    // 4 x 2: two opaque blocks of 2 x 2, red and half-transparent blue.
    std::vector<uint8_t> px(4 * 2 * 4, 0);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++) {
            uint8_t *p = px.data() + (y * 4 + x) * 4;
            if (x < 2)
                p[0] = 200, p[3] = 255;
            else
                p[2] = 100, p[3] = x == 2 ? 255 : 100;
        }
    const std::vector<uint8_t> before = px;
    ASSERT_NE(rgba2tex(4, 2, px.data(), 1, 0, 2, 1, 1, 1, 0), 0u);
    ASSERT_EQ(levels.size(), 3u) << "4x2, 2x1, 1x1";
    EXPECT_EQ(levels[0], before) << "level 0 is the picture as given";
    EXPECT_EQ(px, before) << "no texel of the picture was transparent, so nothing was bled";
    ASSERT_EQ(levels[1].size(), 8u);
    EXPECT_EQ(levels[1][0], 200);
    EXPECT_EQ(levels[1][3], 255);
    EXPECT_EQ(levels[1][6], 100);
    // The four alphas add up to 255 + 100 + 255 + 100 = 710.
    EXPECT_EQ(levels[1][7], 255) << "all or nothing: 255 + 100 twice is above 397";
    ASSERT_EQ(levels[2].size(), 4u);
    // Level 1 is 2 x 1, with red on the left and blue on the right. Its height cannot halve again,
    // so the left texel is taken unmixed and blue stays 0.
    EXPECT_EQ(levels[2][0], 200) << "one side already 1: the first of every two texels";
    EXPECT_EQ(levels[2][2], 0);
    // A picture one texel high keeps every other texel down the chain.
    levels.clear();
    std::vector<uint8_t> row(4 * 4);
    for (int i = 0; i < 4; i++) row[i * 4] = static_cast<uint8_t>(10 * (i + 1)), row[i * 4 + 3] = 255;
    // Reds 10, 20, 30, 40 become 10, 30 and then 10. An average would have given 15 and 35.
    rgba2tex(4, 1, row.data(), 1, 0, 2, 1, 1, 1, 0);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1][0], 10);
    EXPECT_EQ(levels[1][4], 30);
    EXPECT_EQ(levels[2][0], 10);
}

namespace {

// What a 4444 texture holds, as the recorded uploads left it.
struct texels {
    int w = 0, h = 0;
    std::vector<uint16_t> t;
    // Partial uploads received since held was last reset.
    int parts = 0;
};
texels held;

glfns partrecorder()
{
    glfns f = recorder;
    // Replaces the held picture whatever the level, so it suits textures uploaded as a single
    // level. It logs nothing.
    f.teximage = [](int, int, int w, int h, unsigned, unsigned, const void *px) {
        const auto *p = static_cast<const uint16_t *>(px);
        held.w = w, held.h = h;
        held.t.assign(p, p + static_cast<size_t>(w) * h);
    };
    f.texsubimage = [](int x, int y, int w, int h, int stride, unsigned, unsigned, const void *px) {
        const auto *p = static_cast<const uint16_t *>(px);
        // Source rows lie stride texels apart, which may be more than w when the part is cut from
        // a wider picture. at() throws if a texel would land beyond the held buffer.
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++)
                held.t.at(static_cast<size_t>(y + r) * held.w + x + c) = p[static_cast<size_t>(r) * stride + c];
        held.parts++;
        add("part " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
            std::to_string(h));
    };
    return f;
}
// Defined below recorder in the same file, so recorder is initialised before it is copied here.
const glfns partfns = partrecorder();

// Opaque in every other column, each texel its own colour: every
// transparent texel has opaque neighbours to take its colour from.
std::vector<uint16_t> striped(int w, int h, int shift)
{
    // For example, shift 0 at (2, 1) gives red (6 + 5) % 16 = 11, blue 2 and alpha 15, which is
    // 0xB02F. Odd columns are 0.
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            px[static_cast<size_t>(y) * w + x] =
                x % 2 ? 0 : static_cast<uint16_t>(((x * 3 + y * 5 + shift) % 16) << 12 | ((x + shift) % 16) << 4 | 15);
    return px;
}

}  // namespace

TEST_F(GlRecord, APartReplacedInPlaceLeavesTheTextureAsIfMadeAnew)
{
    gl = &partfns;
    held = {};
    std::vector<uint16_t> px = striped(16, 8, 0);
    // r4444tex bleeds into its input, so it gets a copy and px keeps its transparent texels at 0.
    std::vector<uint16_t> scratch = px;
    const unsigned tex = r4444tex(16, 8, scratch.data(), 1, 1, 0, 1, 1, 0, 0);
    ASSERT_NE(tex, 0u);
    // The picture changes at (6, 2)..(9, 4); its neighbours bleed anew.
    const std::vector<uint16_t> next = striped(16, 8, 7);
    for (int y = 2; y <= 4; y++)
        for (int x = 6; x <= 9; x++) px[y * 16 + x] = next[y * 16 + x];
    calls.clear();
    // The changed texels also alter the bled colour of transparent ones next to them, so the
    // upload grows by one texel on each side: from (6, 2) sized 4 x 3 to (5, 1) sized 6 x 5.
    EXPECT_EQ(r4444update(tex, 16, 8, px.data(), 6, 2, 4, 3, 1, 0), 1);
    EXPECT_EQ(held.parts, 1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "part 5,1 6x5"), calls.end()) << "one texel around the part";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "gen"), 0) << "no texture made";
    const std::vector<uint16_t> updated = held.t;
    scratch = px;
    held = {};
    ASSERT_NE(r4444tex(16, 8, scratch.data(), 1, 1, 0, 1, 1, 0, 0), 0u);
    EXPECT_TRUE(updated == held.t);
    // Half of the 16 x 8 texels are transparent, which makes 64. Opaque ones have alpha 15 and
    // cannot be 0, and a bleed into px would lower the count.
    EXPECT_EQ(std::count(px.begin(), px.end(), 0), 64) << "the picture given stays unbled";
}

TEST_F(GlRecord, APartAtTheEdgeStopsAtTheEdge)
{
    gl = &partfns;
    held = {};
    std::vector<uint16_t> px = striped(8, 4, 1), scratch = px;
    const unsigned tex = r4444tex(8, 4, scratch.data(), 1, 1, 0, 1, 1, 0, 0);
    calls.clear();
    // The 64 x 64 part is clipped to columns 6 to 7 and rows 2 to 3. One more texel to the left
    // and above gives 3 x 3 from (5, 1), with nothing past the right and bottom edges.
    EXPECT_EQ(r4444update(tex, 8, 4, px.data(), 6, 2, 64, 64, 1, 0), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"bind " + std::to_string(tex), "part 5,1 3x3"}));
    calls.clear();
    // Column 8 is the first one outside. The result is still 1, because 0 would tell the caller to
    // make the texture anew.
    EXPECT_EQ(r4444update(tex, 8, 4, px.data(), 8, 0, 4, 4, 1, 0), 1) << "nothing of it inside: nothing to do";
    EXPECT_TRUE(calls.empty());
}

TEST_F(GlRecord, WhatCannotChangeInPlaceIsToBeMadeAnew)
{
    gl = &partfns;
    // Twelve by six: no side a power of two.
    std::vector<uint16_t> px = striped(12, 6, 0);
    // No texture is made in this test, so the held picture is set up by hand with 12 x 6 = 72
    // texels for the last update to write into.
    held = {12, 6, std::vector<uint16_t>(72), 0};
    struct row {
        const char *what;
        int maxsize, npot, compression, depth;
        unsigned tex;
        bool nofn;
    };
    // Each row breaks one condition for an update in place and keeps the others, so a refusal can
    // be traced to what the row names.
    const row rows[] = {
        {"above the largest texture", 8, 1, 0, 0, 5, false},
        {"mipmaps for a side not a power of two", 4096, 0, 0, 0, 5, false},
        {"a compressed texture", 4096, 1, 1, 3, 5, false},
        {"no texture", 4096, 1, 0, 0, 0, false},
        {"no call for parts", 4096, 1, 0, 0, 5, true},
    };
    for (const row &r : rows) {
        maxtexsize = r.maxsize;
        glcaps.npot = r.npot;
        glcaps.compression = r.compression;
        glfns f = partfns;
        if (r.nofn) f.texsubimage = nullptr;
        gl = &f;
        calls.clear();
        EXPECT_EQ(r4444update(r.tex, 12, 6, px.data(), 0, 0, 4, 4, 1, r.depth), 0) << r.what;
        EXPECT_TRUE(calls.empty()) << r.what;
        // f ends with this pass of the loop, so gl must stop pointing at it.
        gl = &partfns;
    }
    maxtexsize = 4096, glcaps.npot = 1, glcaps.compression = 0;
    // With every condition met the same call succeeds, which shows that the refusals came from the
    // rows and not from the arguments they share.
    EXPECT_EQ(r4444update(5, 12, 6, px.data(), 0, 0, 4, 4, 1, 0), 1);
    EXPECT_EQ(held.parts, 1);
}
