// The phase drivers: hiding and fading unknown terrain, marker dots, and
// whole pictures painted with and without the work threads.
#include "paintfx.h"

namespace {

using paintfx::painting;
using paintfx::pixel;
using paintfx::rgbacol;

TEST_F(painting, PlaneWithoutHiddenProvincesIsUntouched)
{
    grid();
    // The 256 bytes of the 8 x 8 picture take each value from 0 to 255 once, since 7 is odd, so
    // colours and alphas differ from pixel to pixel and a fade or a cover would show in the sum.
    for (long long i = 0; i < 64 * 4; i++) rmimage[i] = static_cast<uint8_t>(i * 7);
    precalc(0);
    ASSERT_EQ(rmhidden, 0);
    const uint32_t before = paintfx::picturesum();
    FadeUnknownTerr(0);
    hideunknown(0, 0);
    EXPECT_EQ(paintfx::picturesum(), before);
}

TEST_F(painting, UnknownGroundIsTiledFromTheTopLeft)
{
    char path[folderlen + 40];
    groundpicpath(gp_unknown, path, sizeof path);
    paintfx::writepic(path, 2, 2, {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 128}, {255, 255, 255, 255}});
    // SetUp wrote and loaded its one-colour pictures under these same paths, so the cache is
    // emptied to have the 2 x 2 picture read from disk.
    clearimgcache();
    grid(5, 5);
    landmap[1].terrain = tmask(TB_HIDDEN);
    precalc(0);
    hideunknown(0, 0);
    EXPECT_EQ(pixel(0, 0), (rgbacol{200, 0, 0, 255}));
    EXPECT_EQ(pixel(1, 0), (rgbacol{0, 200, 0, 255}));
    EXPECT_EQ(pixel(0, 1), (rgbacol{0, 0, 200, 128}));
    EXPECT_EQ(pixel(1, 1), (rgbacol{254, 254, 254, 255})) << "white becomes 254";
    // The pattern repeats every 2 pixels from the top left: (2, 2) falls on its pixel (0, 0), and
    // (4, 3) on its pixel (0, 1), the blue one with alpha 128.
    EXPECT_EQ(pixel(2, 2), (rgbacol{200, 0, 0, 255}));
    EXPECT_EQ(pixel(4, 3), (rgbacol{0, 0, 200, 128}));
}

TEST_F(painting, CavePlaneHidesUnderCaveRock)
{
    grid(4, 4);
    landmap[1].terrain = tmask(TB_HIDDEN);
    precalc(0);
    // The plane passed below is now the cave plane, so the cover comes from gp_cave instead of
    // gp_unknown; -1 is put back before the check so that later tests do not inherit it.
    ucplane = 1;
    hideunknown(0, 1);
    ucplane = -1;
    EXPECT_EQ(pixel(0, 0), (rgbacol{10 + gp_cave, 20 + gp_cave, 30 + gp_cave, 255}));
}

// A strip of known land on the left, unknown land (hidden or nobody's) to
// the right; the picture opaque grey.
void knownstrip(int w, int h, int knownw, int hwrap = 0, int vwrap = 0)
{
    genfx::smallgrid(w, h, 10, true);
    genfx::provinces(2);
    genfx::own(0, 0, knownw - 1, h - 1, 1);
    // Province 2 takes just the upper rows, so both kinds of unknown land occur: at 420 x 40 with
    // 40 known columns it owns columns 40 to 419 of rows 0 to 20, and rows 21 to 39 there belong
    // to nobody.
    genfx::own(knownw, 0, w - 1, h / 2, 2);
    landmap[2].terrain = tmask(TB_HIDDEN);
    rm.hwrap = hwrap;
    rm.vwrap = vwrap;
    for (long long i = 0; i < static_cast<long long>(w) * h; i++)
        rmimage[i * 4] = rmimage[i * 4 + 1] = rmimage[i * 4 + 2] = 90, rmimage[i * 4 + 3] = 255;
    // Runs last, once owners, hidden terrain and wrap flags are set, because the fade is called
    // straight after it.
    precalc(0);
}

TEST_F(painting, FadeReachesAHundredAndFiftyPixels)
{
    knownstrip(420, 40, 40);
    FadeUnknownTerr(0);
    EXPECT_EQ(pixel(10, 10)[3], 255) << "known land stays opaque";
    EXPECT_EQ(pixel(38, 20)[3], 255);
    EXPECT_GE(pixel(39, 20)[3], 200) << "the very edge takes the mean with its neighbour";
    EXPECT_GT(pixel(60, 20)[3], 0) << "near the known land the fade is partial";
    EXPECT_LT(pixel(60, 20)[3], 255);
    // Column 39 is the last known one, so column 191 lies 152 pixels away, just past the reach of
    // the fade.
    for (int x = 40 + 151; x < 420; x += 7) EXPECT_EQ(pixel(x, 20)[3], 0) << x;
    EXPECT_EQ(pixel(10, 10)[0], 90) << "colours are kept";
}

TEST_F(painting, FadeCrossesTheSeamOfAWrappingPlane)
{
    // With wrapping, column 599 is one step from column 0; without it, the nearest known column is
    // 39, 560 pixels away.
    knownstrip(600, 40, 40, 1, 0);
    FadeUnknownTerr(0);
    EXPECT_GT(pixel(599, 20)[3], 0) << "the far edge lies next to the known land";
    // The strip is built again in full because the first fade has lowered alphas, and the second
    // must start from an opaque picture.
    knownstrip(600, 40, 40, 0, 0);
    FadeUnknownTerr(0);
    EXPECT_EQ(pixel(599, 20)[3], 0);
}

TEST_F(painting, MarkerDotsArePureWhite)
{
    grid(10, 10);
    genfx::provinces(3);
    genfx::own(0, 0, 9, 9, 1);
    landmap[1].x = 2, landmap[1].y = 3;
    landmap[2].x = 9, landmap[2].y = 9;
    // Row by row, an unclipped dot here would land at 3 * 10 + 12 = 42, which is pixel (2, 4), and
    // the count below would find a third white pixel.
    landmap[3].x = 12, landmap[3].y = 3;  // outside the picture
    rm.genplane = 0;
    drawcapitaldots();
    EXPECT_EQ(pixel(2, 3), (rgbacol{255, 255, 255, 255}));
    EXPECT_EQ(pixel(9, 9), (rgbacol{255, 255, 255, 255}));
    int white = 0;
    for (int i = 0; i < 100; i++) white += rmimage[i * 4] == 255;
    EXPECT_EQ(white, 2);
}

// A picture of borders and fades over a plane of many small provinces, some
// of them hidden, painted on the calling thread or the work threads.
uint32_t borderfadepicture(int threads, int hwrap, int vwrap)
{
    settings.nothread = threads ? 0 : 1;
    if (threads) createworkthreads();
    seamfix(99);
    genfx::smallgrid(512, 700, 10, true);
    rm.hwrap = hwrap;
    rm.vwrap = vwrap;
    genfx::provinces(60);
    for (int y = 0; y < 700; y++)
        for (int x = 0; x < 512; x++) {
            // Cells of 90 x 70 pixels, six to a row, with (x * y) % 3 mixing up to three owners
            // inside a cell. For x 100, y 75: 1 + 6 + 0 = 7, so province 8. The % 60 keeps the
            // result within 1 to 60.
            rmowner[rmidx(x, y)] = static_cast<int16_t>(1 + ((x / 90 + (y / 70) * 6 + (x * y) % 3) % 60));
            rmimage[rmidx(x, y) * 4] = static_cast<uint8_t>(x), rmimage[rmidx(x, y) * 4 + 3] = 255;
        }
    for (int l = 1; l <= 60; l += 4) landmap[l].terrain = tmask(TB_HIDDEN);
    precalc(0);
    settings.borderwidth = 300;
    drawborders(0, 0);
    drawborders(0, 1);
    FadeUnknownTerr(0);
    return paintfx::picturesum();
}

TEST_F(painting, BordersAndFadesAreTheSameOnTheWorkThreads)
{
    // Bit 0 of wrap is the horizontal flag and bit 1 the vertical one, so 0 to 3 cover the four
    // combinations.
    for (int wrap = 0; wrap < 4; wrap++) {
        const uint32_t alone = borderfadepicture(0, wrap & 1, wrap >> 1);
        // The order in which threads take their work can differ between runs, so one matching
        // picture would prove little.
        for (int run = 0; run < 3; run++)
            EXPECT_EQ(borderfadepicture(1, wrap & 1, wrap >> 1), alone) << "wrap " << wrap << " run " << run;
    }
}

}  // namespace
