/*
 * Runs the pixel modes, halving, 16-bit packing, conversion and measuring functions on small
 * buffers made by hand and compares exact results. Nothing is read from disk and the tests share
 * no data. The modes and the plain halving work in place, so their tests look at the same buffer
 * they passed in.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "media/image/pixops.h"

namespace {

using px = std::array<uint8_t, 4>;

// The pixel comes in by value, so pixmode32 changes a copy and the table row keeps its input. It
// suits only modes that judge a pixel by itself, as the picture is 1 x 1.
px after(int mode, px p)
{
    pixmode32(p.data(), 1, 1, mode);
    return p;
}

TEST(PixelModes, KeysShadowsAndFolding)
{
    struct row { int mode; px in, out; };
    // The keys allow some distance from the exact colours: red 250 still counts as magenta and (1,
    // 1, 0) as black, while (2, 0, 0) is already an ordinary colour.
    const px magenta = {250, 0, 255, 255}, nearblack = {1, 1, 0, 255}, dark = {2, 0, 0, 255};
    const px shadow = {0, 0, 0, 128}, white = {255, 255, 255, 255};
    // Some results can be worked out by hand. Mode 2 takes the mean as alpha, (30 + 60 + 90) / 3 =
    // 60, and mode 3 its inverse, 255 - 60 = 195. Mode 7 doubles and stops at 255. Mode 31 goes
    // halfway to the grey 90 of mode 5: (100 + 90) / 2 = 95.
    const row rows[] = {
        {4, magenta, shadow},
        {4, nearblack, {1, 1, 0, 0}},
        {4, dark, dark},
        {4, {250, 0, 255, 200}, {250, 0, 255, 200}},  // half-seen magenta is no key
        {14, magenta, shadow},
        {24, nearblack, {1, 1, 0, 0}},
        {6, magenta, magenta},
        {16, nearblack, nearblack},
        {26, white, white},
        {0, {5, 6, 7, 8}, {5, 6, 7, 255}},
        {10, {5, 6, 7, 8}, {5, 6, 7, 255}},
        {1, white, {255, 255, 255, 0}},
        {2, {30, 60, 90, 255}, {30, 60, 90, 60}},
        {3, {30, 60, 90, 255}, {30, 60, 90, 195}},
        {8, {30, 60, 90, 255}, {0, 0, 0, 195}},
        {32, magenta, {250, 0, 255, 0}},
        {32, nearblack, {1, 1, 0, 0}},
        {33, magenta, shadow},
        {33, {100, 100, 100, 255}, {100, 100, 100, 0}},
        {33, {0, 0, 0, 120}, {0, 0, 0, 120}},
        {5, {100, 50, 200, 255}, {90, 90, 90, 255}},
        {7, {100, 50, 200, 255}, {200, 100, 255, 255}},
        {9, {100, 50, 200, 255}, white},
        {9, magenta, {255, 255, 255, 128}},
        {30, {100, 50, 200, 255}, {180, 180, 180, 255}},
        {31, {100, 50, 200, 255}, {95, 70, 145, 255}},
    };
    for (const row &r : rows) EXPECT_EQ(after(r.mode, r.in), r.out) << "mode " << r.mode;
}

TEST(PixelModes, OutlineGlowOnASquare)
{
    // An 11 x 11 square with a border of two transparent pixels.
    const int w = 15, h = 15;
    std::vector<uint8_t> img(w * h * 4, 0);
    for (int y = 2; y <= 12; y++)
        for (int x = 2; x <= 12; x++) {
            uint8_t *p = &img[(y * w + x) * 4];
            p[0] = 90, p[1] = 60, p[2] = 30, p[3] = 255;
        }
    // Mode 34 looks at a pixel's surroundings, so it needs a whole picture with a transparent
    // border. Going inwards along row 7, alpha is 70, then 255, then 70 again, and deep inside the
    // colour also falls to a third: 90, 60, 30 becomes 30, 20, 10.
    pixmode32(img.data(), w, h, 34);
    auto at = [&](int x, int y) { const uint8_t *p = &img[(y * w + x) * 4]; return px{p[0], p[1], p[2], p[3]}; };
    EXPECT_EQ(at(2, 7)[3], 70);           // on the edge
    EXPECT_EQ(at(3, 7), (px{90, 60, 30, 255}));  // two pixels from the outside
    EXPECT_EQ(at(4, 7)[3], 70);           // three pixels from it
    EXPECT_EQ(at(7, 7), (px{30, 20, 10, 70}));   // nothing near: the interior
    EXPECT_EQ(at(0, 0), (px{0, 0, 0, 0}));
}

TEST(Halving, BlocksAndRules)
{
    // One visible red pixel and three transparent ones.
    const px red = {255, 0, 0, 255}, clear = {0, 0, 0, 0};
    std::vector<uint8_t> img;
    for (const px &p : {red, clear, clear, clear}) img.insert(img.end(), p.begin(), p.end());
    uint8_t out[4];
    // The block is columns 0, 1 of rows 0, 1: the pixels go in row order.
    halfimg32ex(img.data(), 2, 2, out, 0);
    // Colour is averaged over the visible pixels only, so red stays 255 and does not darken. Alpha
    // is averaged over all four: 255 / 4 rounds to 64.
    EXPECT_EQ((px{out[0], out[1], out[2], out[3]}), (px{255, 0, 0, 64}));
    // With 1 as the last argument, this block with transparent pixels becomes fully transparent.
    halfimg32ex(img.data(), 2, 2, out, 1);
    EXPECT_EQ(out[3], 0);
    std::vector<uint8_t> none(16, 0);
    halfimg32ex(none.data(), 2, 2, out, 0);
    // With no visible pixel there is no colour to average, and the result is mid grey with alpha
    // 0.
    EXPECT_EQ((px{out[0], out[1], out[2], out[3]}), (px{128, 128, 128, 0}));

    // 5 x 3 gives 2 x 1: the last column and row are dropped.
    std::vector<uint8_t> five(5 * 3 * 4, 0);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++) {
            uint8_t *p = &five[(y * 5 + x) * 4];
            p[0] = static_cast<uint8_t>(x * 10 + y), p[3] = 255;
        }
    halfimg32(five.data(), 5, 3);
    // The 2 added before dividing rounds to nearest: 24 / 4 = 6 here and 104 / 4 = 26 for the next
    // block. The results are packed from the start of the same buffer, so the second pixel is at
    // byte 4.
    EXPECT_EQ(five[0], (0 + 1 + 10 + 11 + 2) / 4);
    EXPECT_EQ(five[4], (20 + 21 + 30 + 31 + 2) / 4);
}

TEST(Packing, CheckerboardDitherLeavesEvenSquaresPlain)
{
    const int colours[][3] = {{4, 2, 4}, {255, 255, 255}, {13, 77, 201}, {0, 0, 0}};
    for (const auto &c : colours)
        for (int rgb15 : {0, 1})
            for (int xy : {0, 2, 6}) {
                // Here x + y is even, as it is in the next check with (1, xy + 1). Dithering must
                // leave such squares as they are in both formats.
                EXPECT_EQ(pack16(xy, 0, c[0], c[1], c[2], 1, rgb15), pack16(0, 0, c[0], c[1], c[2], 0, rgb15));
                EXPECT_EQ(pack16(1, xy + 1, c[0], c[1], c[2], 1, rgb15), pack16(0, 0, c[0], c[1], c[2], 0, rgb15));
            }
    // On an odd square red 4, which plain packing would cut to 0, is raised to 1, while green and
    // blue stay at 0.
    EXPECT_EQ(pack16(1, 0, 4, 0, 0, 1, 0), 1 << 11);
    EXPECT_EQ(pack16(0, 0, 255, 255, 255, 0, 0), 0xFFFF);
    EXPECT_EQ(pack16(0, 0, 255, 0, 0, 0, 1), 0x7C00);
    // Values outside 0 to 255 are clamped first: 300 becomes 255 and -5 becomes 0, so neither
    // spills into the bits of another channel.
    EXPECT_EQ(pack565(300, -5, 255), 0xF81F);
}

TEST(Conversions, ShadowAndTransparentKeysOfSixteenBits)
{
    const uint16_t in[] = {0xF81F, 0, 0x0001, 0xFFFF};
    uint8_t out[16];
    r2rgba(in, out, 4, 1);
    EXPECT_EQ((px{out[0], out[1], out[2], out[3]}), (px{0, 0, 0, 128}));
    EXPECT_EQ((px{out[4], out[5], out[6], out[7]}), (px{0, 0, 0, 0}));
    // Only the exact value 0 is transparent. The smallest blue stays opaque and widens to 1 << 3 =
    // 8. The low bits are not filled, so white comes out as 248, 252, 248.
    EXPECT_EQ((px{out[8], out[9], out[10], out[11]}), (px{0, 0, 8, 255}));
    EXPECT_EQ((px{out[12], out[13], out[14], out[15]}), (px{248, 252, 248, 255}));
}

TEST(Measures, BoundingBoxAndAlpha)
{
    std::vector<uint8_t> img(4 * 3 * 4, 0);
    // Sets only the alpha of column 2, row 1. The colour stays black, so the box has to be found
    // by alpha alone.
    img[(1 * 4 + 2) * 4 + 3] = 9;
    int x0, x1, y0, y1;
    bbox32(img.data(), 4, 3, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(y0, 1);
    EXPECT_EQ(y1, 1);
    EXPECT_EQ(minalpha32(img.data(), 4, 3), 0);
    EXPECT_EQ(hasalpha32(img.data(), 4, 3), 1);
    std::vector<uint8_t> none(16, 0);
    bbox32(none.data(), 2, 2, &x0, &x1, &y0, &y1);
    // An empty picture gives a left edge beyond the right one. Both edges belong to the box, so a
    // caller must test for this before working out a width.
    EXPECT_GT(x0, x1);
}

}  // namespace
