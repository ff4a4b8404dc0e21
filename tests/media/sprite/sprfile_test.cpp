/*
 * Builds sprite files in memory from small pictures, reads them back through the drawing and query
 * calls and compares the results with what went in. Pictures go through buildtrs, while hand-made
 * runs go through packoldruns or packnewruns and then buildtrsdata, for the cases where the exact
 * bytes matter. Drawing a sprite on an empty canvas turns it back into a picture. A stored pixel
 * has five bits of red, six of green and five of blue, and two of its values are keys for
 * transparent and shadow, so the test colours are chosen to survive that.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "media/image/imgfile.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprwrite.h"
#include "runtime/heap.h"
#include "tests/runtime/scratchdir.h"

namespace {

using px = std::array<uint8_t, 4>;

// Pixels are RGBA, four bytes each, row by row, and start as zeros, which is fully transparent.
// Neither at nor set checks its coordinates, so callers must stay inside w and h.
struct picture {
    int w, h;
    std::vector<uint8_t> p;
    picture(int w_, int h_) : w(w_), h(h_), p(static_cast<size_t>(w_) * h_ * 4, 0) {}
    px at(int x, int y) const { const uint8_t *q = &p[(y * w + x) * 4]; return {q[0], q[1], q[2], q[3]}; }
    void set(int x, int y, px v) { std::memcpy(&p[(y * w + x) * 4], v.data(), 4); }
};

// Colours the writer stores exactly: multiples of 8 (red, blue) and 4.
picture sample(int w, int h, int seed)
{
    picture s(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if ((x + y + seed) % 5 == 0) continue;  // transparent
            // Shadow pixels are black at half alpha. The fixed blue of 64 below keeps opaque
            // pixels away from pure black, which the writer stores as 0x0001 and which would come
            // back with blue 8.
            if ((x * y + seed) % 7 == 0) s.set(x, y, {0, 0, 0, 128});
            else s.set(x, y, {uint8_t((x * 8 + seed * 40) & 0xF8), uint8_t((y * 12) & 0xFC), 64, 255});
        }
    return s;
}

picture decoded(const std::vector<uint8_t> &file, int nr)
{
    picture d(tcswidth(file.data(), nr), tcsheight(file.data(), nr));
    dss(file.data(), nr, d.p.data(), d.w, d.h);
    return d;
}

TEST(SpriteFiles, EveryVersionRoundTripsItsLayout)
{
    const picture a = sample(7, 5, 1), b = sample(3, 9, 2);
    const sprlabelrec labels[] = {{1, "second"}};
    // Versions 0 and 1 have a 10-byte header and 10-byte entries without flags; from 2 on both
    // take 12 bytes, and labels begin with 3. The second sprite's size bytes, 3 and 9, therefore
    // start at 20 or 24.
    struct row { int version; sprstore store; int entryat, entrysize; bool flags, labelled; };
    const row rows[] = {
        {0, sprstore::raw, 10, 10, false, false}, {1, sprstore::packed, 10, 10, false, false},
        {2, sprstore::raw, 12, 12, true, false},  {2, sprstore::packed, 12, 12, true, false},
        {3, sprstore::packed, 12, 12, true, true}, {4, sprstore::packed, 12, 12, true, true},
        {4, sprstore::raw, 12, 12, true, true},
    };
    for (const row &r : rows) {
        const sprpic pics[] = {{a.p.data(), a.w, a.h, 1, r.store}, {b.p.data(), b.w, b.h, 2, r.store}};
        const std::vector<uint8_t> f = buildtrs(r.version, pics, 2, labels, 1, 0);
        ASSERT_EQ(std::memcmp(f.data(), "TCS", 3), 0);
        EXPECT_EQ(sfs(f.data()), 2);
        EXPECT_EQ(tcsversion(f.data()), r.version);
        // The second entry's size bytes sit one entry after the first.
        EXPECT_EQ(f[r.entryat + r.entrysize], 3) << r.version;
        EXPECT_EQ(f[r.entryat + r.entrysize + 1], 9) << r.version;
        EXPECT_EQ(tcsflags(f.data(), 1), r.flags ? 2 : 0) << r.version;
        EXPECT_EQ(STBN(f.data(), 1), r.labelled ? 1 : -1) << r.version;
        EXPECT_EQ(STBN(f.data(), 0), 0);
        EXPECT_EQ(STBN(f.data(), 2), -1);
        EXPECT_EQ(ST(f.data(), "second"), r.labelled ? 1 : -1);
        EXPECT_EQ(ST(f.data(), "Second"), -1);
        const picture da = decoded(f, 0), db = decoded(f, 1);
        EXPECT_EQ(da.p, a.p) << r.version << " sprite 0";
        EXPECT_EQ(db.p, b.p) << r.version << " sprite 1";
    }
}

TEST(SpriteFiles, SizeByteZeroIs256)
{
    picture wide(256, 1);
    wide.set(255, 0, {248, 0, 0, 255});
    const sprpic pics[] = {{wide.p.data(), 256, 1, 0, sprstore::raw}};
    const std::vector<uint8_t> f = buildtrs(2, pics, 1, nullptr, 0, 0);
    // 256 does not fit a byte and is stored as 0, here in the first entry right after the 12-byte
    // header. The pixel at x 255 shows that the full width is decoded.
    EXPECT_EQ(f[12], 0);
    EXPECT_EQ(tcswidth(f.data(), 0), 256);
    EXPECT_EQ(decoded(f, 0).at(255, 0), (px{248, 0, 0, 255}));
}

TEST(SpriteFiles, PixelValuesDecode)
{
    struct row { uint16_t v; px want; };
    // The low bits are not filled in: 31 * 8 is 248 and 63 * 4 is 252, so white does not come back
    // as 255. 0x0000 and 0xF81F are the keys.
    const row rows[] = {{0x0000, {0, 0, 0, 0}}, {0xF81F, {0, 0, 0, 128}}, {0x0001, {0, 0, 8, 255}},
                        {0xFFFF, {248, 252, 248, 255}}, {0xF800, {248, 0, 0, 255}}};
    for (const row &r : rows) {
        uint8_t out[4];
        sprpixel(r.v, out);
        EXPECT_EQ((px{out[0], out[1], out[2], out[3]}), r.want) << r.v;
    }
    // The writer never stores an opaque colour as one of the keys.
    const px black = {0, 0, 0, 255}, magenta = {255, 0, 255, 255};
    // Both colours would collide with a key, so blue moves one step: black goes up from 0 to 1,
    // magenta down from 31 to 30.
    EXPECT_EQ(sprvalue(black.data()), 0x0001);
    EXPECT_EQ(sprvalue(magenta.data()), 0xF81E);
}

std::vector<uint8_t> oldpacked(int w, int h, const std::vector<oldrun> &runs)
{
    std::vector<uint8_t> d;
    packoldruns(d, runs);
    static std::vector<uint8_t> none;
    const sprpic pics[] = {{none.data(), w, h, 0, sprstore::packed}};
    return buildtrsdata(2, pics, 1, nullptr, 0, {d});
}

TEST(SpriteFiles, OldPackingMovesAndCounts)
{
    const uint16_t V = 0x1111, Q = 0x2222, R = 0x3333, S = 0x4444;
    // 401 pixels from (0, 0): only the first four land, but the cursor ends
    // at x 401; 800 goes one line down and 400 back, 1598 one line down and
    // one back; a run counted 0xFFFF moves without pixels.
    const std::vector<oldrun> runs = {
        {0, std::vector<uint16_t>(401, V)}, {800, {Q}}, {1598, {R}}, {2, {}}, {0, {S}}};
    const std::vector<uint8_t> f = oldpacked(4, 3, runs);
    const size_t data = 12 + 12;
    EXPECT_EQ(f[data], 0);
    EXPECT_EQ(f[data + 1], 4);  // five runs stored as 4
    // Two count bytes come first; each run then has two bytes of skip, two of count and two for
    // each pixel. The first three runs take 806, 6 and 6 bytes, which leads to the fourth.
    const size_t empty = data + 2 + (4 + 2 * 401) + 6 + 6;
    EXPECT_EQ(f[empty + 2], 0xFF);
    EXPECT_EQ(f[empty + 3], 0xFF);
    const picture d = decoded(f, 0);
    uint8_t v[4], q[4], r[4], s[4];
    sprpixel(V, v), sprpixel(Q, q), sprpixel(R, r), sprpixel(S, s);
    EXPECT_EQ(d.at(3, 0), (px{v[0], v[1], v[2], v[3]}));
    EXPECT_EQ(d.at(1, 1), (px{q[0], q[1], q[2], q[3]}));
    EXPECT_EQ(d.at(1, 2), (px{r[0], r[1], r[2], r[3]}));
    EXPECT_EQ(d.at(2, 2), (px{0, 0, 0, 0}));
    EXPECT_EQ(d.at(3, 2), (px{s[0], s[1], s[2], s[3]}));

    // A stored count of 0 is one run.
    const std::vector<uint8_t> one = oldpacked(3, 1, {{2, {Q}}});
    EXPECT_EQ(one[24], 0);
    EXPECT_EQ(one[25], 0);
    EXPECT_EQ(decoded(one, 0).at(1, 0), (px{q[0], q[1], q[2], q[3]}));
}

TEST(SpriteFiles, NewPackingLongCountsAndTheEndOfThePicture)
{
    const uint16_t P = 0x8410;
    // 256 x 2 is 512 pixels: a skip of 300 and 255 pixels take the long
    // form; the pixels past 512 are read and dropped.
    const std::vector<newrun> runs = {{300, {P}, {}}, {0, std::vector<uint16_t>(255, P), {}}, {0, {0x07E0}, {}}};
    std::vector<uint8_t> d;
    packnewruns(d, 0, runs);
    // 255 announces the long form, and the three bytes after it run from high to low: 1 * 256 + 44
    // = 300.
    EXPECT_EQ(d[4], 255);
    EXPECT_EQ(d[5], 0);
    EXPECT_EQ(d[6], 1);
    EXPECT_EQ(d[7], 44);  // 300 in 24 bits
    static std::vector<uint8_t> none;
    const sprpic pics[] = {{none.data(), 256, 2, 0, sprstore::packed}};
    const std::vector<uint8_t> f = buildtrsdata(4, pics, 1, nullptr, 0, {d});
    const picture p = decoded(f, 0);
    EXPECT_EQ(p.at(43, 1), (px{0, 0, 0, 0}));
    EXPECT_EQ(p.at(44, 1), (px{128, 128, 128, 255}));
    EXPECT_EQ(p.at(255, 1), (px{128, 128, 128, 255}));

    // Alpha mode 1: the stored byte is the alpha, keys do not apply.
    std::vector<uint8_t> a;
    packnewruns(a, 1, {{1, {0x0000, 0xF81F}, {200, 77}}});
    const sprpic apics[] = {{none.data(), 3, 1, 0, sprstore::packed}};
    const picture ap = decoded(buildtrsdata(4, apics, 1, nullptr, 0, {a}), 0);
    EXPECT_EQ(ap.at(0, 0), (px{0, 0, 0, 0}));
    EXPECT_EQ(ap.at(1, 0), (px{0, 0, 0, 200}));
    EXPECT_EQ(ap.at(2, 0), (px{248, 0, 248, 77}));
}

TEST(SpriteFiles, WritingPicturesIntoRawSprites)
{
    const picture s = sample(4, 3, 0);
    const sprpic pics[] = {{s.p.data(), 4, 3, 0, sprstore::raw}};
    std::vector<uint8_t> f = buildtrs(3, pics, 1, nullptr, 0, 0);
    // Larger than the sprite: only the sprite's area is taken.
    picture big(6, 5);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 6; x++) big.set(x, y, {uint8_t(8 * (x + 1)), 4, 0, 255});
    EXPECT_EQ(RGBA2S(big.p.data(), 6, 5, f.data(), 0), 1);
    picture d = decoded(f, 0);
    EXPECT_EQ(d.at(3, 2), (px{32, 4, 0, 255}));
    // Smaller: only the picture's area changes; a transparent pixel is 0.
    picture small(2, 1);
    small.set(0, 0, {0, 0, 0, 0});
    small.set(1, 0, {248, 252, 248, 255});
    EXPECT_EQ(RGBA2S(small.p.data(), 2, 1, f.data(), 0), 1);
    d = decoded(f, 0);
    EXPECT_EQ(d.at(0, 0), (px{0, 0, 0, 0}));
    EXPECT_EQ(d.at(1, 0), (px{248, 252, 248, 255}));
    // x 2 lies outside the small picture and keeps red 8 * 3 = 24 from the big one.
    EXPECT_EQ(d.at(2, 0), (px{24, 4, 0, 255}));
    EXPECT_EQ(d.at(3, 2), (px{32, 4, 0, 255}));
    // Red 32 is 4 in five bits and green 4 is 1 in six, so the value is 4 * 2048 + 32 = 0x2020.
    EXPECT_EQ(GSP(f.data(), 0, 9, -3), 0x2020);  // clamped to (3, 0)
    EXPECT_EQ(GSP(f.data(), 0, 1, 0), 0xFFFF);
    EXPECT_EQ(countsprpix(f.data(), 0, 0, 0, 3, 0), 3);
    EXPECT_EQ(ISB(f.data(), 0), 0);
}

TEST(SpriteFiles, PackedPixelReadsAndBlankTests)
{
    picture s(3, 2);
    s.set(2, 1, {0, 0, 0, 128});
    const sprpic pics[] = {{s.p.data(), 3, 2, 0, sprstore::packed}};
    std::vector<uint8_t> f = buildtrs(4, pics, 1, nullptr, 0, 0);
    // A shadow is no pixel to count and reads 0.
    EXPECT_EQ(ISB(f.data(), 0), 1);
    EXPECT_EQ(countsprpix(f.data(), 0, 0, 0, 2, 1), 0);
    EXPECT_EQ(GSP(f.data(), 0, 2, 1), 0);
    s.set(0, 0, {8, 0, 0, 255});
    const sprpic pics2[] = {{s.p.data(), 3, 2, 0, sprstore::packed}};
    f = buildtrs(4, pics2, 1, nullptr, 0, 0);
    EXPECT_EQ(ISB(f.data(), 0), 0);
    EXPECT_EQ(countsprpix(f.data(), 0, -5, -5, 9, 9), 1);
    EXPECT_EQ(GSP(f.data(), 0, 0, 0), 0x0800);
}

TEST(SpriteFiles, BandsDrawnOnThreadsMatchOneThread)
{
    std::vector<picture> art;
    std::vector<sprpic> pics;
    for (int k = 0; k < 6; k++) art.push_back(sample(24 + k, 20 + 2 * k, k));
    for (const picture &a : art) pics.push_back({a.p.data(), a.w, a.h, 0, sprstore::packed});
    const std::vector<uint8_t> f = buildtrs(4, pics.data(), 6, nullptr, 0, 0);
    const int cw = 160, ch = 120, bands = 4;
    // Blended modes: a copy with the whole canvas as its clip also copies
    // transparent pixels, which a band's clip does not.
    auto paint = [&](picture &c, int y0, int y1) {
        for (int k = 0; k < 40; k++)
            dss2(f.data(), k % 6, c.p.data(), cw, ch, (k * 37) % 150 - 10, (k * 23) % 130 - 10, 30, 30, k % 3 ? 4 : 9,
                 k % 2 ? 2 : 1, 0, cw - 1, y0, y1);
    };
    picture one(cw, ch), many(cw, ch);
    paint(one, 0, ch - 1);
    std::vector<std::thread> threads;
    // The bands are 30 rows each, 0 to 29, 30 to 59 and so on, both ends included. No row belongs
    // to two threads, so the shared canvas needs no lock. Each band makes all 40 draws in the same
    // order, because blending depends on what lies beneath.
    for (int b = 0; b < bands; b++)
        threads.emplace_back([&, b] { paint(many, b * ch / bands, (b + 1) * ch / bands - 1); });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(one.p, many.p);
    // Two untouched canvases would also be equal, so this makes sure something was drawn.
    EXPECT_NE(one.p, picture(cw, ch).p);
}

TEST(SpriteFiles, ExportedAtTheirOwnSize)
{
    scratchdir d;
    const picture s = sample(5, 4, 3);
    const sprpic pics[] = {{s.p.data(), 5, 4, 0, sprstore::packed}};
    const std::vector<uint8_t> f = buildtrs(4, pics, 1, nullptr, 0, 0);
    const std::string p = d / "spr.png";
    // With -1 for width and height the picture keeps the sprite's own 5 by 4.
    EXPECT_EQ(sprtoimage(f.data(), 0, 1, p.c_str(), 0, -1, -1, 0, 0, 0), 1);
    int w = 0, h = 0;
    EXPECT_EQ(pngfileinfo(p.c_str(), &w, &h), 1);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
}

}  // namespace
