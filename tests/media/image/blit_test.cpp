/*
 * Draws tiny pictures with the copy, tile, canvas and rotation functions and compares chosen
 * destination pixels with exact values. The table test does most of the work: each row holds its
 * own draw function, the size and fill of its destination, and the pixels wanted afterwards. The
 * canvas functions take no destination argument. They paint into whatever buffer setcanvas was
 * last given, so it has to be called before them and reset once that buffer is gone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "media/image/blit.h"

namespace {

using px = std::array<uint8_t, 4>;

// Pixels are stored row by row from the top left of the array, four bytes each, with no padding.
// Neither at nor set checks its range, so a wrong coordinate in a case reads or writes outside the
// vector instead of failing the test.
struct image {
    int w, h;
    std::vector<uint8_t> p;
    image(int w_, int h_, px fill = {0, 0, 0, 0}) : w(w_), h(h_), p(static_cast<size_t>(w_) * h_ * 4)
    {
        for (int i = 0; i < w * h; i++) std::memcpy(&p[i * 4], fill.data(), 4);
    }
    px at(int x, int y) const { const uint8_t *q = &p[(y * w + x) * 4]; return {q[0], q[1], q[2], q[3]}; }
    void set(int x, int y, px v) { std::memcpy(&p[(y * w + x) * 4], v.data(), 4); }
};

// The colour bytes of clear are 0 as well as its alpha, so a copied transparent pixel differs from
// grey in all four bytes and cannot be taken for an untouched one.
const px red = {255, 0, 0, 255}, blue = {0, 0, 255, 255}, clear = {0, 0, 0, 0}, grey = {50, 50, 50, 255};

// Each row draws into a fresh destination and checks a few pixels.
struct blitcase {
    const char *name;
    // A plain function pointer accepts only lambdas without captures, so each case has to build
    // its source picture inside its own draw function.
    void (*draw)(image &dst);
    int dw, dh;
    px fill;
    // Pairs of {x, y} and the pixel wanted there. Pixels that are not listed are not checked.
    std::vector<std::pair<std::array<int, 2>, px>> want;
};

// Red is 10 times the column plus 10, so a value names its source column: 40 is column 3. That
// shows the clipping at dx -3, where columns 3 and 4 land at 0 and 1 and column 2 of the
// destination stays grey.
image row5()
{
    image s(5, 1);
    for (int x = 0; x < 5; x++) s.set(x, 0, {uint8_t(10 * x + 10), 0, 0, 255});
    return s;
}

image halfclear()
{
    image s(2, 1);
    s.set(0, 0, red);
    s.set(1, 0, clear);
    return s;
}

TEST(Blits, Cases)
{
    // An alpha of 51 is a fifth of 255, so red over blue gives 255 / 5 = 51 red and 255 * 4 / 5 =
    // 204 blue. The mode 3 case with F = 50 takes half of each colour, (200 + 0) / 2 = 100 for
    // red, and ends with the source's alpha of 128, not an opaque pixel.
    const blitcase cases[] = {
        {"blit32 at dx -3 keeps the source columns that land at 0 and beyond",
         [](image &d) { const image s = row5(); blit32(s.p.data(), 5, 1, 0, 0, 5, 1, d.p.data(), d.w, d.h, -3, 0, 0); },
         4, 1, grey,
         {{{0, 0}, {40, 0, 0, 255}}, {{1, 0}, {50, 0, 0, 255}}, {{2, 0}, grey}}},
        {"blitrgba blending mixes a half-seen pixel by its alpha and makes it opaque",
         [](image &d) { image s(1, 1, {255, 0, 0, 51}); blitrgba(s.p.data(), 1, 1, d.p.data(), 1, 1, 0, 0, 1, 1, 1); },
         1, 1, {0, 0, 255, 100}, {{{0, 0}, {51, 0, 204, 255}}}},
        {"blitrgba blending leaves the destination under a transparent pixel",
         [](image &d) { const image s = halfclear(); blitrgba(s.p.data(), 2, 1, d.p.data(), 2, 1, 0, 0, 2, 1, 1); },
         2, 1, {9, 9, 9, 40}, {{{0, 0}, red}, {{1, 0}, {9, 9, 9, 40}}}},
        {"blitrgba without blending copies transparent pixels too",
         [](image &d) { const image s = halfclear(); blitrgba(s.p.data(), 2, 1, d.p.data(), 2, 1, 0, 0, 2, 1, 0); },
         2, 1, grey, {{{0, 0}, red}, {{1, 0}, clear}}},
        {"blitrgba clips a block that runs past the destination",
         [](image &d) { const image s = row5(); blitrgba(s.p.data(), 5, 1, d.p.data(), d.w, d.h, 2, 0, 5, 1, 1); },
         3, 1, grey, {{{1, 0}, grey}, {{2, 0}, {10, 0, 0, 255}}}},
        {"sblit32 mode 0 with a whole-destination clip copies transparent pixels",
         [](image &d) { const image s = halfclear(); sblit32(s.p.data(), 2, 1, 0, 0, 2, 1, d.p.data(), d.w, d.h, 0, 0, 2, 1, 0, 0, 1, 0, 0); },
         2, 1, grey, {{{0, 0}, red}, {{1, 0}, clear}}},
        {"sblit32 mode 0 with a smaller clip skips them",
         [](image &d) { const image s = halfclear(); sblit32(s.p.data(), 2, 1, 0, 0, 2, 1, d.p.data(), d.w, d.h, 0, 0, 2, 1, 0, 0, 1, 0, 0); },
         3, 1, grey, {{{0, 0}, red}, {{1, 0}, grey}}},
        {"sblit32 mode 3 onto a transparent destination copies the source",
         [](image &d) { image s(1, 1, {200, 100, 0, 128}); sblit32(s.p.data(), 1, 1, 0, 0, 1, 1, d.p.data(), 1, 1, 0, 0, 1, 1, 3, 0, 0, 0, 0); },
         1, 1, clear, {{{0, 0}, {200, 100, 0, 128}}}},
        {"sblit32 mode 3 onto an opaque destination mixes at F = 50",
         [](image &d) { image s(1, 1, {200, 100, 0, 128}); sblit32(s.p.data(), 1, 1, 0, 0, 1, 1, d.p.data(), 1, 1, 0, 0, 1, 1, 3, 0, 0, 0, 0); },
         1, 1, {0, 0, 200, 255}, {{{0, 0}, {100, 50, 100, 128}}}},
        {"sblit32 mode 1 blends and makes the destination opaque",
         [](image &d) { image s(1, 1, {255, 0, 0, 51}); sblit32(s.p.data(), 1, 1, 0, 0, 1, 1, d.p.data(), 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0); },
         1, 1, {0, 0, 255, 100}, {{{0, 0}, {51, 0, 204, 255}}}},
        {"sblit32x factor 2 draws twice the size and halves once",
         [](image &d) {
             // Each pair of neighbours is one red and one blue, so averaging gives 255 / 2,
             // rounded up to 128, in both channels. A nearest-pixel copy could not produce that
             // value.
             image s(4, 1);
             for (int x = 0; x < 4; x++) s.set(x, 0, x % 2 ? blue : red);
             sblit32x(s.p.data(), 4, 1, 0, 0, 4, 1, d.p.data(), d.w, d.h, 0, 0, 2, 1, 0, 2, 0, 1, 0, 0);
         },
         2, 1, clear, {{{0, 0}, {128, 0, 128, 255}}, {{1, 0}, {128, 0, 128, 255}}}},
        {"sblit32x factor 1 is the plain nearest pixel",
         [](image &d) {
             // The same stripes without averaging: the two destination pixels take columns 0 and
             // 2, which are both red.
             image s(4, 1);
             for (int x = 0; x < 4; x++) s.set(x, 0, x % 2 ? blue : red);
             sblit32x(s.p.data(), 4, 1, 0, 0, 4, 1, d.p.data(), d.w, d.h, 0, 0, 2, 1, 0, 1, 0, 1, 0, 0);
         },
         2, 1, clear, {{{0, 0}, red}, {{1, 0}, red}}},
        {"TileImage32 of 10 x 10 over 25 x 15 cuts the last tiles",
         [](image &d) {
             // Red holds the column and green the row within the tile, so a wanted pixel is its
             // position modulo 10: (24, 14) must show (4, 4) and (19, 14) must show (9, 4).
             image t(10, 10);
             for (int y = 0; y < 10; y++)
                 for (int x = 0; x < 10; x++) t.set(x, y, {uint8_t(x), uint8_t(y), 7, 255});
             TileImage32(d.p.data(), 25, 15, t.p.data(), 10, 10);
         },
         25, 15, clear,
         {{{0, 0}, {0, 0, 7, 255}}, {{9, 9}, {9, 9, 7, 255}}, {{10, 0}, {0, 0, 7, 255}}, {{20, 10}, {0, 0, 7, 255}},
          {{24, 14}, {4, 4, 7, 255}}, {{19, 14}, {9, 4, 7, 255}}}},
        {"cline (0, 0)-(3, 0) leaves out its end point",
         [](image &d) { setcanvas(d.p.data(), d.w, d.h); cline(0, 0, 3, 0, 255, 0, 0, 255); },
         5, 1, clear, {{{0, 0}, red}, {{1, 0}, red}, {{2, 0}, red}, {{3, 0}, clear}}},
        {"cfillrect with h = -4 at y = 10 fills rows 6 to 9",
         [](image &d) { setcanvas(d.p.data(), d.w, d.h); cfillrect(0, 10, 2, -4, 0, 0, 255, 255); },
         2, 12, clear,
         {{{0, 5}, clear}, {{0, 6}, blue}, {{1, 9}, blue}, {{0, 10}, clear}}},
        {"cfillrect blends and clamps the colour",
         [](image &d) { setcanvas(d.p.data(), d.w, d.h); cfillrect(0, 0, 1, 1, 300, 0, 0, 51); },
         1, 1, {0, 0, 255, 255}, {{{0, 0}, {51, 0, 204, 255}}}},
        {"a canvas clip limits lines and rectangles",
         [](image &d) {
             setcanvas(d.p.data(), d.w, d.h);
             // The clip includes both its ends: columns 1 and 2 are painted. The line alone would
             // cover 0 to 3, so columns 0 and 3 stay clear only because of the clip.
             canvasclip(1, 0, 2, 0);
             cline(0, 0, 4, 0, 255, 0, 0, 255);
         },
         4, 1, clear, {{{0, 0}, clear}, {{1, 0}, red}, {{2, 0}, red}, {{3, 0}, clear}}},
    };
    for (const blitcase &c : cases) {
        // A new destination for every case keeps one case's pixels out of the next one's checks.
        image d(c.dw, c.dh, c.fill);
        c.draw(d);
        for (const auto &[xy, want] : c.want) EXPECT_EQ(d.at(xy[0], xy[1]), want) << c.name << " at " << xy[0] << "," << xy[1];
    }
    // The canvas was last pointed at a destination that ended with its pass of the loop, so the
    // pointer is dropped before another test can draw through it.
    setcanvas(nullptr, 0, 0);
}

TEST(Blits, DiscIsSymmetricAndFilled)
{
    image d(21, 21);
    setcanvas(d.p.data(), 21, 21);
    cdisc(10, 10, 6, 255, 0, 0, 255);
    EXPECT_EQ(d.at(10, 10), red);
    // The points 5 away from the centre must be filled, and the one 8 away at (10, 2) must not.
    // Distances 6 and 7 are left unchecked, so the exact rim of the disc is not fixed here.
    EXPECT_EQ(d.at(10, 5), red);
    EXPECT_EQ(d.at(10, 15), red);
    EXPECT_EQ(d.at(5, 10), red);
    EXPECT_EQ(d.at(0, 0), clear);
    EXPECT_EQ(d.at(10, 2), clear);
    setcanvas(nullptr, 0, 0);
}

TEST(Blits, RotatedCopyByAHalfTurn)
{
    image s(3, 3);
    // Each pixel gets its own value from 0 to 8, so a wrong source position always shows.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++) s.set(x, y, {uint8_t(x * 3 + y), 0, 0, 255});
    image d(3, 3);
    EXPECT_EQ(rotblit32(s.p.data(), 3, 3, d.p.data(), 3, 3, 1, 1, 1.0f, 180.0f, 0, 0), 1);
    // A half turn about (1, 1) sends (x, y) to (2 - x, 2 - y), so (0, 0) shows (2, 2) and (2, 1)
    // shows (0, 1).
    EXPECT_EQ(d.at(0, 0), s.at(2, 2));
    EXPECT_EQ(d.at(2, 1), s.at(0, 1));
    // A scale of 0 gives 0 and a null source gives -1, so a caller can tell the two apart from
    // each other and from the 1 of a finished copy.
    EXPECT_EQ(rotblit32(s.p.data(), 3, 3, d.p.data(), 3, 3, 1, 1, 0.0f, 0, 0, 0), 0);
    EXPECT_EQ(rotblit32(nullptr, 3, 3, d.p.data(), 3, 3, 1, 1, 1.0f, 0, 0, 0), -1);
}

}  // namespace
