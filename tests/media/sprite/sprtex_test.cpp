// The sprite store's textures, sizes and replacements, and the sprite
// drawing's quads, without a GL context: texture names come from a counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/glstate.h"
#include "media/gl/texture.h"
#include "media/image/imgfile.h"
#include "media/imgcache.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "media/sprite/sprwrite.h"
#include "media/sprreplace.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "tests/runtime/scratchdir.h"

namespace {

constexpr int F = 37;  // the test's own sprite file: "rituals.trs" of its folder

// A picture of w x h: transparent, with an opaque block from (x0, y0) to
// (x1, y1) inclusive in the colour (r, g, b).
std::vector<uint8_t> block(int w, int h, int x0, int y0, int x1, int y1, int r = 200, int g = 40, int b = 40)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b), p[3] = 255;
        }
    return px;
}

// Gives a test its own sprite file of four known pictures and an emptied store. Files, textures,
// sizes, replacements and the window size are state of the whole process, so SetUp clears what an
// earlier test left and TearDown clears it again.
struct SpriteTextures : testing::Test {
    scratchdir dir;
    // Owns the pixels; the sprpic rows in SetUp only point into them, so the vectors must stay
    // unchanged until buildtrs has run.
    std::vector<std::vector<uint8_t>> pics;
    void SetUp() override
    {
        // 0: 128 x 96 shown at half size; 1: 127 x 5 at half size; 2: 40 x 30
        // with its pixels from row 4 and columns 6..31; 3: 16 x 16 full.
        pics = {block(128, 96, 0, 0, 127, 95), block(127, 5, 0, 0, 126, 4), block(40, 30, 6, 4, 31, 29),
                block(16, 16, 0, 0, 15, 15, 10, 200, 10)};
        const sprpic p[] = {{pics[0].data(), 128, 96, SPR_HALFSIZE, sprstore::packed},
                            {pics[1].data(), 127, 5, SPR_HALFSIZE, sprstore::packed},
                            {pics[2].data(), 40, 30, 0, sprstore::packed},
                            {pics[3].data(), 16, 16, 0, sprstore::raw}};
        ASSERT_EQ(savetrs((dir / "rituals.trs").c_str(), buildtrs(4, p, 4, nullptr, 0, 0)), 1);
        initsprites(dir.path.c_str());
        clearreplacesprites();
        // Frees any copy of file F loaded from an earlier test's folder, so that its next use
        // reads the file just written.
        freespritefile(F);
        freespritetextures();
        // freespritetextures leaves the sizes known, so the sprites are also dropped one by one;
        // several tests start by expecting an unfetched sprite.
        for (int nr = 0; nr < 8; nr++) dropsprtextures(F, nr, 1);
        glusecontext(0);
        // Window and virtual screen have the same size, so the quads come out in the very numbers
        // the draws are given.
        scrw = 800, scrh = 600;
        setspritevirtual(800, 600);
    }
    void TearDown() override
    {
        clearreplacesprites();
        freespritefile(F);
        freespritetextures();
        for (int nr = 0; nr < 8; nr++) dropsprtextures(F, nr, 1);
        clearimgcache();
        initsprites(VRN_BUILD_DATA);
        scrw = scrh = 0;
    }
    // Writes a white block on a transparent ground into the scratch folder and returns its path.
    // It uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a
    // value.
    std::string png(const char *name, int w, int h, int x0, int y0, int x1, int y1)
    {
        const std::vector<uint8_t> px = block(w, h, x0, y0, x1, y1, 255, 255, 255);
        const std::string path = dir / name;
        EXPECT_EQ(rgba32_2_pngfile(px.data(), w, h, path.c_str()), 1);
        return path;
    }
};

TEST_F(SpriteTextures, TheSameVariantKeepsItsSlotAndTheTwentiesShareTheTens)
{
    const int made = sprtexturecount();
    const int s0 = fetchspr(F, 3, 0);
    const int s8 = fetchspr(F, 3, 8);
    EXPECT_NE(s0, s8);
    EXPECT_EQ(sprtexturecount(), made + 2);
    EXPECT_EQ(fetchspr(F, 3, 0), s0);
    // For the texture, 10 counts as 0 and 18 as 8. The ten changes just the drawing mode, as the
    // last test of the file checks.
    EXPECT_EQ(fetchspr(F, 3, 10), s0);
    EXPECT_EQ(fetchspr(F, 3, 18), s8);
    EXPECT_EQ(fetchspr(F, 3, 8), s8);
    EXPECT_EQ(sprtexturecount(), made + 2) << "nothing made again";
    EXPECT_NE(sprtexture(F, 3, s0), 0u);
    EXPECT_NE(sprtexture(F, 3, s0), sprtexture(F, 3, s8));
}

TEST_F(SpriteTextures, ANinthVariantTakesARandomSlot)
{
    // A sprite has eight texture slots, and a fresh one fills them in order, so variant v lands in
    // slot v.
    for (int v = 0; v < 8; v++) EXPECT_EQ(fetchspr(F, 3, v), v);
    const int made = sprtexturecount();
    unsigned before[8];
    for (int s = 0; s < 8; s++) before[s] = sprtexture(F, 3, s);
    // Draws the slot to expect, then sets the seed again so that the fetch draws the same number.
    // This holds only while rnd(8) is the first random draw fetchspr makes.
    setrnd(5);
    const int want = rnd(8);
    setrnd(5);
    const int s9 = fetchspr(F, 3, 9);
    EXPECT_EQ(s9, want);
    EXPECT_EQ(sprtexturecount(), made) << "the evicted texture is deleted";
    // Names come from a counter, so a texture made anew in the same slot has a different name.
    EXPECT_NE(sprtexture(F, 3, s9), before[s9]);
    EXPECT_EQ(fetchspr(F, 3, 9), s9);
    for (int s = 0; s < 8; s++)
        if (s != s9) {
            EXPECT_EQ(sprtexture(F, 3, s), before[s]);
        }
}

TEST_F(SpriteTextures, HalfSizeSpritesShowHalfTheirPixels)
{
    // For an unfetched sprite spriteheight answers 0, whereas spritewidth ends the program.
    EXPECT_EQ(spriteheight(F, 0), 0) << "unfetched";
    fetchspr(F, 0, 0);
    fetchspr(F, 1, 0);
    fetchspr(F, 2, 0);
    int w = 0, h = 0;
    // spritedim returns the height and stores the width: 96 / 2 = 48 and 128 / 2 = 64.
    EXPECT_EQ(spritedim(F, 0, &w, &h), 48);
    EXPECT_EQ(w, 64);
    // Halving rounds down: 127 gives 63 and 5 gives 2.
    EXPECT_EQ(spritewidth(F, 1), 63);
    EXPECT_EQ(spriteheight(F, 1), 2);
    EXPECT_EQ(spritewidth(F, 2), 40);
    EXPECT_EQ(spriteheight(F, 2), 30);
    rsprsize(F, 0, &w, &h);
    EXPECT_EQ(w, 128) << "the full size is not halved";
    EXPECT_EQ(h, 96);
}

TEST_F(SpriteTextures, SizesOutliveTheTexturesButNotAReplacement)
{
    fetchspr(F, 2, 0);
    freespritetextures();
    EXPECT_EQ(sprtexture(F, 2, 0), 0u);
    EXPECT_EQ(spritewidth(F, 2), 40);
    fetchspr(F, 2, 0);
    EXPECT_NE(sprtexture(F, 2, 0), 0u);
    // No file of this name exists, yet the entry is taken, because the image is not read until a
    // fetch. Naming it already discards the sprite's texture and size.
    EXPECT_GE(replacesprite(F, 2, 0, (dir / "gone.png").c_str()), 0);
    EXPECT_EQ(sprtexture(F, 2, 0), 0u);
    EXPECT_EQ(spriteheight(F, 2), 0);
    EXPECT_EXIT(spritewidth(F, 2), testing::ExitedWithCode(1), "spritewidth: unfetched spr");
    // Fetched once more so that there is a size to lose: taking the replacement away must forget
    // it too.
    fetchspr(F, 2, 0);
    clearreplacesprites();
    EXPECT_EQ(spriteheight(F, 2), 0);
}

TEST_F(SpriteTextures, TheVisibleExtentTrimsTheTopAndBothSidesAlike)
{
    fetchspr(F, 2, 0);
    int w = 0, h = 0;
    // The block spans columns 6 to 31, leaving six empty columns on the left and eight on the
    // right. Taking the left six off both sides gives 28, not the block's own 26, and keeps the
    // sprite's middle where it was.
    rsprdim(F, 2, &w, &h);
    EXPECT_EQ(h, 26) << "rows 4..29";
    EXPECT_EQ(w, 40 - 2 * 6) << "the left side's six empty columns come off both sides";
    EXPECT_EXIT(rsprdim(F, 3, &w, &h), testing::ExitedWithCode(1), "rsprdim: unfetched spr");
}

TEST_F(SpriteTextures, AReplacementImageGivesTheTextureSizeAndPixels)
{
    const std::string p = png("big.png", 50, 20, 10, 5, 39, 19);
    ASSERT_GE(replacesprite(F, 3, 0, p.c_str()), 0);
    fetchspr(F, 3, 0);
    EXPECT_EQ(spritewidth(F, 3), 50);
    EXPECT_EQ(spriteheight(F, 3), 20);
    int w = 0, h = 0;
    // Five empty rows at the top leave 20 - 5 = 15, and ten empty columns on the left leave 50 - 2
    // * 10 = 30.
    rsprdim(F, 3, &w, &h);
    EXPECT_EQ(h, 15);
    EXPECT_EQ(w, 30);
    rsprsize(F, 3, &w, &h);
    EXPECT_EQ(w, 50);
    // GetSpritePix answers in 5-6-5 bits, where white is 0xFFFF; a transparent pixel gives 0.
    EXPECT_EQ(GetSpritePix(F, 3, 10, 5), 0xFFFF);
    EXPECT_EQ(GetSpritePix(F, 3, 0, 0), 0);
    EXPECT_EQ(GetSpritePix(F, 3, 500, 5), 0) << "outside the image";
    // Replacing again forgets the size, so a fetch has to come before it is asked for: 50 x 20 now
    // shows as 25 x 10.
    ASSERT_GE(replacesprite(F, 3, 1, p.c_str()), 0);
    fetchspr(F, 3, 0);
    EXPECT_EQ(spritewidth(F, 3), 25) << "value bit 0 halves";
    EXPECT_EQ(spriteheight(F, 3), 10);
}

TEST_F(SpriteTextures, AnUnreadableReplacementShowsTheFilesOwnSpriteWithOneLogLine)
{
    const std::string p = png("later.png", 8, 8, 0, 0, 7, 7);
    ASSERT_GE(replacesprite(F, 3, 0, p.c_str()), 0);
    std::remove(p.c_str());  // deleted after the mod named it
    // The capture spans two fetches, both size queries and a pixel read, so a second log line from
    // any of them would be counted below.
    testing::internal::CaptureStdout();
    fetchspr(F, 3, 0);
    fetchspr(F, 3, 5);
    int w = 0, h = 0;
    rsprdim(F, 3, &w, &h);
    const int pix = GetSpritePix(F, 3, 2, 2);
    rsprsize(F, 3, &w, &h);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(spritewidth(F, 3), 16);
    EXPECT_EQ(w, 16);
    // The green of the file's own sprite 3, so the pixel read falls back just as the fetch does.
    EXPECT_EQ(pix, rgb565(10, 200, 10));
    size_t n = 0;
    for (size_t at = out.find("cannot be read"); at != std::string::npos; at = out.find("cannot be read", at + 1))
        n++;
    EXPECT_EQ(n, 1u) << out;
    EXPECT_NE(out.find("later.png"), std::string::npos);
    // Not an image at all.
    const std::string junk = dir.put("junk.png", "not a picture");
    // This file exists but cannot be decoded, and it falls back in the same way to the 40 pixels
    // of sprite 2.
    ASSERT_GE(replacesprite(F, 2, 0, junk.c_str()), 0);
    fetchspr(F, 2, 0);
    EXPECT_EQ(spritewidth(F, 2), 40);
}

TEST_F(SpriteTextures, AHugeReplacementHalvesToTheLargestTextureSide)
{
    // Start-up's --maxtexsize 8.
    maxtexsize = 8;
    // Noise, so that the picture's data is as large as its size claims.
    const int W = 1024, H = 512;
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    uint32_t v = 1;
    // Takes the top byte, since the low bits of a generator of this form repeat after short runs.
    for (uint8_t &b : px) b = static_cast<uint8_t>((v = v * 1664525u + 1013904223u) >> 24);
    const std::string p = dir / "huge.png";
    ASSERT_EQ(rgba32_2_pngfile(px.data(), W, H, p.c_str()), 1);
    ASSERT_GE(replacesprite(F, 3, 0, p.c_str()), 0);
    std::vector<std::string> seen;
    // The hooks below capture nothing; being static, this pointer can be used in them without a
    // capture.
    static std::vector<std::string> *rec;
    rec = &seen;
    glfns g = glnone;
    g.teximage = [](int level, int, int w, int h, unsigned, unsigned, const void *) {
        rec->push_back(std::to_string(level) + ":" + std::to_string(w) + "x" + std::to_string(h));
    };
    g.buildmipmaps = [](int, int w, int h, unsigned, unsigned, const void *) {
        rec->push_back("mip:" + std::to_string(w) + "x" + std::to_string(h));
        return 0;
    };
    gl = &g;
    fetchspr(F, 3, 0);
    // Put back before the ASSERT, which may leave the test early: g and seen are locals, and later
    // tests must not call hooks that write into them.
    gl = &glnone;
    maxtexsize = 4096;
    ASSERT_EQ(seen.size(), 1u);
    // Seven halvings take 1024 x 512 to 8 x 4. Either upload path will do, but the size reported
    // afterwards is still that of the image.
    EXPECT_TRUE(seen[0] == "0:8x4" || seen[0] == "mip:8x4") << seen[0];
    EXPECT_EQ(lastimgw, 1024);
    EXPECT_EQ(spritewidth(F, 3), 1024);
}

TEST_F(SpriteTextures, BadNumbersAndAFullListAnswerAsTheyShould)
{
    EXPECT_EQ(replacesprite(38, 0, 0, "x.png"), -1);
    EXPECT_EQ(replacesprite(F, 0x6000, 0, "x.png"), -1);
    // Both numbers are checked before any loading, with -3 for a bad sprite number and -2 for a
    // bad file number.
    EXPECT_EQ(ES(F, 0x6000, 0, (dir / "a.png").c_str()), -3);
    EXPECT_EQ(sprfiledata(F), nullptr) << "nothing loaded";
    EXPECT_EQ(ES(38, 0, 0, (dir / "a.png").c_str()), -2);
    // Replacing the same sprite twice keeps one entry; a null path keeps it used.
    EXPECT_EQ(replacesprite(F, 1, 0, "a.png"), 0);
    EXPECT_EQ(replacesprite(F, 1, 0, "b.png"), 0);
    EXPECT_STREQ(replacedsprite(F, 1), "b.png");
    EXPECT_EQ(replacesprite(F, 1, 0, nullptr), 0);
    EXPECT_EQ(replacedsprite(F, 1), nullptr);
    EXPECT_EQ(replspritecount(), 1);
    // Entry 0 is taken by sprite 1 of file F. The changing sprite number makes each pair new, so
    // pair i takes entry i until the list is full.
    for (int i = 1; i < MAXREPLSPR; i++) ASSERT_EQ(replacesprite(i % 38, i, 0, "c.png"), i);
    // 0x5FFF is one below the refused 0x6000, so this -1 comes from the full list and not from the
    // number.
    EXPECT_EQ(replacesprite(5, 0x5FFF, 0, "d.png"), -1);
    EXPECT_EQ(replacesprite(1, 1, 0, "e.png"), 1) << "an entry in use is still replaced";
}

TEST_F(SpriteTextures, ASpriteWrittenAsAPictureFile)
{
    // The extension picks the format whatever its case; pngfileinfo confirms that a PNG was
    // written.
    const std::string p = dir / "out.PNG";
    EXPECT_EQ(ES(F, 2, 0, p.c_str()), 1);
    int w = 0, h = 0;
    EXPECT_EQ(pngfileinfo(p.c_str(), &w, &h), 1);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    const std::string t = dir / "out.tga";
    EXPECT_EQ(ES(F, 2, 0, t.c_str()), 1);
    EXPECT_GT(tgafileinfo(t.c_str(), &w, &h), 0);
}

using SpriteTexturesDeath = SpriteTextures;

TEST_F(SpriteTexturesDeath, NumbersPastTheFileEndTheProgram)
{
    // The file holds sprites 0 to 3. Numbers 4 and 5 are both past its end but stop with different
    // messages.
    EXPECT_EXIT(fetchspr(F, 5, 0), testing::ExitedWithCode(1), "sprnbr too high for this file");
    EXPECT_EXIT(fetchspr(F, 4, 0), testing::ExitedWithCode(1), "cst: bad sprnr");
    EXPECT_EXIT(spritewidth(F, 3), testing::ExitedWithCode(1), "spritewidth: unfetched spr");
    EXPECT_EXIT(dsa(38, 0, 0, 0, 0, 1, 1, 1, 1), testing::ExitedWithCode(1), "bad sprite filenbr");
    EXPECT_EXIT(dcsp_std(F, 0x6000, 0, 0, 0, 1, 1, 0), testing::ExitedWithCode(1), "dcsp: bad spritenbr 37 24576");
    EXPECT_EXIT(dsp(40, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1), testing::ExitedWithCode(1),
                "dsp: bad sprite filenbr 40");
    EXPECT_EXIT(d3dgs(F, -1, 0, 0, 0, 0, 1, 1), testing::ExitedWithCode(1), "d3dgs: bad spritenbr 37 -1");
}

TEST_F(SpriteTexturesDeath, AMissingSpriteFileEndsTheProgramByName)
{
    scratchdir empty;
    initsprites(empty.path.c_str());
    EXPECT_EXIT(fetchspr(27, 5, 0), testing::ExitedWithCode(1), "Sprite file 27 '.*/misc.trs' not found");
}

// The quads, as the drawing emits them.
std::string quad()
{
    // Writes a corner as (x,y u,v), going round from the corner where both texture coordinates
    // start. %g drops trailing zeros, so the expected strings can say 40 and 0.5.
    std::string s;
    char b[64];
    for (int i = 0; i < 4; i++) {
        std::snprintf(b, sizeof b, "%s(%g,%g %g,%g)", i ? " " : "", lastsprquad.v[i][0], lastsprquad.v[i][1],
                      lastsprquad.t[i][0], lastsprquad.t[i][1]);
        s += b;
    }
    return s;
}

TEST_F(SpriteTextures, QuadsOfTheScreenDraws)
{
    dsa(F, 3, 0, 10, 20, 30, 40, 1, 1);
    EXPECT_EQ(quad(), "(10,20 0,0) (40,20 1,0) (40,60 1,1) (10,60 0,1)");
    EXPECT_EQ(lastsprquad.mode, 0);
    // A negative width share mirrors the sprite: u runs from 1 to 0, and the height share of 0.25
    // is not applied.
    dsa(F, 3, 4, 10, 20, 30, 40, -1, 0.25f);
    EXPECT_EQ(quad(), "(10,20 1,0) (40,20 0,0) (40,60 0,1) (10,60 1,1)") << "mirrored at full height";
    // The quad keeps its full width of 30 and takes its texture from the left half.
    dsa(F, 3, 4, 10, 20, 30, 40, 0.5f, 1);
    EXPECT_EQ(quad(), "(10,20 0,0) (40,20 0.5,0) (40,60 0.5,1) (10,60 0,1)");
    // A window of twice the virtual size.
    scrw = 1600, scrh = 1200;
    // The scale is 1600 / 800 = 2, so the right edge is (10 + 30) * 2 = 80 and the lower one (20 +
    // 40) * 2 = 120.
    dsa_std(F, 3, 0, 10, 20, 30, 40);
    EXPECT_EQ(quad(), "(20,40 0,0) (80,40 1,0) (80,120 1,1) (20,120 0,1)");
    scrw = 800, scrh = 600;
    // The shown size stands in for a width and height of 0, centred.
    dcsp(F, 2, 0, 100, 100, 0, 0, 90, 0, 1, 0, 1, 0, 1, 0, 1);
    EXPECT_EQ(quad(), "(-20,-15 0,0) (20,-15 1,0) (20,15 1,1) (-20,15 0,1)");
    EXPECT_EQ(lastsprquad.tx, 100);
    EXPECT_EQ(lastsprquad.angle, 90);
    // The first four shares cut the 40 x 20 box: 0.5 to 1 across gives 20 to 40, and 0 to 0.5 down
    // gives 0 to 10. The last four choose the part of the texture in the same way.
    dsp(F, 2, 14, 50, 60, 40, 20, 0.5f, 1, 0, 0.5f, 0.5f, 1, 0, 0.5f);
    EXPECT_EQ(quad(), "(20,0 0.5,0) (40,0 1,0) (40,10 1,0.5) (20,10 0.5,0.5)");
    EXPECT_EQ(lastsprquad.tx, 50);
    EXPECT_EQ(lastsprquad.mode, 5);
    // The depth of 6 is centred on z = 3, so z runs from 0 to 6.
    d3dgs(F, 3, 0, 1, 2, 3, 4, 6);
    EXPECT_EQ(lastsprquad.v[0][2], 0) << "z - d/2";
    EXPECT_EQ(lastsprquad.v[2][2], 6);
    EXPECT_EQ(lastsprquad.mode, 20);
    // Here x is centred, 1 - 4 / 2 = -1 to 3, while y starts at the given 2 and rises by 6.
    d3ds(F, 3, 0, 1, 2, 3, 4, 6);
    EXPECT_EQ(quad(), "(-1,2 0,0) (3,2 1,0) (3,8 1,1) (-1,8 0,1)");
}

TEST_F(SpriteTextures, VariantEighteenDrawsTheTextureOfEightInItsOwnMode)
{
    dsa_std(F, 3, 8, 0, 0, 1, 1);
    const int tex8 = lastsprquad.texture;
    EXPECT_EQ(lastsprquad.mode, 5);
    dsa_std(F, 3, 18, 0, 0, 1, 1);
    EXPECT_EQ(lastsprquad.texture, tex8);
    EXPECT_EQ(lastsprquad.mode, 2);
    struct row { int variant, dsa, part; };
    // Packs both modes into one number, so variant 14 must give 505 and variant 15 must give 502.
    for (const row &r : {row{0, 0, 0}, row{4, 2, 2}, row{8, 5, 2}, row{14, 5, 5}, row{15, 5, 2}, row{19, 5, 2},
                         row{24, 24, 2}, row{18, 2, 2}})
        EXPECT_EQ(dsarendermode(r.variant) * 100 + dcsprendermode(r.variant), r.dsa * 100 + r.part) << r.variant;
}

}  // namespace
