/*
 * Checks the random height fields that CRH and CRH2 build on the global randboard, and the tools
 * they are made of: blueprint classes, bumps, flattening and slope limits. The heights depend on
 * the game generator, so the helpers crh and crh2 seed it before each call and equal arguments
 * must give equal fields. Some tests pin a hash, others compare two runs that differ in one flag,
 * and the bump tests hold the fast code against a plain version. Tests that call InitRandboard
 * themselves must also free the board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "fixture_field.h"
#include "runtime/rng.h"
#include "scene3d/relief/randheight.h"
#include "runtime/exit.h"

namespace {

using fieldfx::heighthash;

// Level, roughness and hill height stay fixed, so a test varies only what it is about. Heights
// come back row by row, cell (x, y) at y * w + x. A null sea is allowed unless coasts are asked
// for.
std::vector<float> crh(int w, int h, int flags, float seafrac, float *sea, int hills = 6, int seed = 77)
{
    setgamernd(seed);
    std::vector<float> out(static_cast<size_t>(w) * h);
    CRH(w, h, out.data(), 10, 0.1f, hills, 0.15f, flags, seafrac, sea, nullptr, nullptr);
    return out;
}

// A 16 x 8 blueprint: green land on the west half, blue sea on the east,
// with one grey column of each kind.
std::vector<unsigned char> blueprintimage()
{
    // Four bytes a pixel: red, green, blue and an opaque alpha. Classes split evenly, eight
    // columns of land and eight of sea, which is why the sea share comes out as 0.5.
    std::vector<unsigned char> img(16 * 8 * 4);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++) {
            unsigned char *p = &img[(x + y * 16) * 4];
            if (x == 0) p[0] = p[1] = p[2] = 200;       // light grey: land
            else if (x == 15) p[0] = p[1] = p[2] = 20;  // dark grey: sea
            else if (x < 8) p[0] = 40, p[1] = 160, p[2] = 40;
            else p[0] = 30, p[1] = 60, p[2] = 200;
            p[3] = 255;
        }
    return img;
}

std::vector<float> crh2(int w, int h, int accuracy, float *bpsea, int hills = 0)
{
    // The image lives until the end of this function, so CRH2 may read it throughout the call. The
    // seed is fixed here, so calls differ only in size, accuracy and hills.
    const std::vector<unsigned char> img = blueprintimage();
    setgamernd(31);
    std::vector<float> out(static_cast<size_t>(w) * h);
    CRH2(w, h, out.data(), 10, 0.1f, hills, 0.15f, 0, 0, nullptr, nullptr, nullptr, img.data(), 16, 8, accuracy,
         bpsea);
    return out;
}

TEST(RandomHeights, SameSeedSameHeights)
{
    const std::vector<float> a = crh(96, 64, 0, 0, nullptr);
    const std::vector<float> b = crh(96, 64, 0, 0, nullptr);
    EXPECT_EQ(a, b);
    // Pins the exact bits of the field. Any change to the number or order of draws, or to the
    // rounding, alters the hash even when the ground still looks right.
    EXPECT_EQ(heighthash(a.data(), a.size()), 0x11f25de2u);
    EXPECT_NE(crh(96, 64, 0, 0, nullptr, 6, 78), a);
    EXPECT_EQ(randboard.cells, nullptr);  // the board is freed afterwards
}

TEST(RandomHeights, BlueprintHeightsRepeat)
{
    float sea = 0;
    const std::vector<float> a = crh2(64, 32, 2, &sea, 4);
    // The second run passes no place for the sea share; leaving it out must not change the
    // heights.
    EXPECT_EQ(a, crh2(64, 32, 2, nullptr, 4));
    EXPECT_EQ(heighthash(a.data(), a.size()), 0xa6cc9a62u);
    EXPECT_EQ(blueprint.classes, nullptr);
}

TEST(RandomHeights, FlagsAndSeaLevelCases)
{
    struct row {
        const char *name;
        int flags;
        float seafrac;
        bool wantsea;
    };
    // The flags are bits: 2 wraps along y, 4 along x and 8 adds dips, so 6 is both wraps and 10 is
    // dips with the y edges joined.
    const row rows[] = {
        {"plain", 0, 0, false},         {"wrap along y", 2, 0, false}, {"wrap along x", 4, 0, false},
        {"wrap both", 6, 0.1f, true},   {"sea share", 0, 0.2f, true},  {"dips", 8, 0, false},
        {"dips without y edges", 10, 0, false},
    };
    const int w = 80, h = 60;
    for (const row &r : rows) {
        // A value no field would give, so that a sea level left unwritten is noticed.
        float sea = -12345;
        const std::vector<float> v = crh(w, h, r.flags, r.seafrac, r.wantsea ? &sea : nullptr);
        auto at = [&](int x, int y) { return v[static_cast<size_t>(y) * w + x]; };
        if (r.flags & 2) {
            for (int x = 0; x < w; x++) EXPECT_EQ(at(x, 0), at(x, h - 1)) << r.name << " x " << x;
        }
        if (r.flags & 4) {
            for (int y = 0; y < h; y++) EXPECT_EQ(at(0, y), at(w - 1, y)) << r.name << " y " << y;
        }
        if (r.wantsea) {
            EXPECT_NE(sea, -12345) << r.name;
            // Only every eighth cell is counted: 10 columns by 8 rows make 80 samples, so a share
            // of 0.2 needs at least 16 of them below the sea. Counting all cells could give a
            // slightly different share.
            int below = 0, all = 0;
            for (int y = 0; y < h; y += 8)
                for (int x = 0; x < w; x += 8) all++, below += at(x, y) < sea;
            EXPECT_GE(static_cast<float>(below) / all, r.seafrac) << r.name;
        }
    }
}

TEST(RandomHeights, CoastsLowerEachEdgeBelowTheSea)
{
    const int w = 80, h = 60;
    float sea, coastsea;
    const std::vector<float> plain = crh(w, h, 0, 0.2f, &sea);
    const std::vector<float> coast = crh(w, h, 1, 0.2f, &coastsea);
    EXPECT_EQ(sea, coastsea);  // the coasts draw nothing
    auto at = [&](const std::vector<float> &v, int x, int y) { return v[static_cast<size_t>(y) * w + x]; };
    auto diff = [&](int x, int y) { return at(coast, x, y) - at(plain, x, y); };
    // The north side is measured first, on the untouched relief: its outer
    // row moves by the whole amount that brings the highest of rows 0,
    // h / 8 and h / 10 to 3 below the sea.
    float m = -99999;
    // For a height of 60 these are rows 0, 7 and 6.
    for (int y : {0, h / 8, h / 10})
        for (int x = 0; x < w; x++) m = std::max(m, at(plain, x, y));
    EXPECT_NEAR(diff(w / 2, 0), sea - m - 3, 1e-4);
    // The coast band is 0.3 * 60 = 18 rows deep and the lowering fades linearly across it, so row
    // 9 moves by half of what row 0 does.
    EXPECT_NEAR(diff(w / 2, 9), (sea - m - 3) * (0.3 * h - 9) / (0.3 * h), 1e-4);
    // The middle lies outside every coast band.
    EXPECT_EQ(diff(w / 2, h / 2), 0);
    // For the other sides only the direction is checked, because they are measured on ground that
    // earlier sides may already have lowered.
    EXPECT_LT(diff(0, h / 2), 0);
    EXPECT_LT(diff(w - 1, h / 2), 0);
    EXPECT_LT(diff(w / 2, h - 1), 0);
}

TEST(RandomHeights, EdgeDipsOnlyLowerTheGround)
{
    float plainsea, dipsea;
    const std::vector<float> plain = crh(80, 60, 0, 0, &plainsea);
    const std::vector<float> dips = crh(80, 60, 8, 0, &dipsea);
    // Equal sea levels show that the dips have no part in finding the level.
    EXPECT_EQ(plainsea, dipsea);
    int lowered = 0;
    for (size_t i = 0; i < plain.size(); i++) {
        ASSERT_LE(dips[i], plain[i] + 1e-4f) << i;
        lowered += dips[i] < plain[i] - 1e-4f;
    }
    // Without this the test would also pass if the dips did nothing at all.
    EXPECT_GT(lowered, 0);
    // With both edges wrapping there is nowhere to dip.
    EXPECT_EQ(crh(80, 60, 2 | 4 | 8, 0, nullptr), crh(80, 60, 2 | 4, 0, nullptr));
}

TEST(RandomHeights, SeaLevelWithoutAFractionIsBelowTheLowest)
{
    float sea;
    const std::vector<float> v = crh(64, 64, 0, 0, &sea);
    EXPECT_FLOAT_EQ(sea, *std::min_element(v.begin(), v.end()) - 0.5f);
    // A share above everything still ends once every sampled cell is sea.
    float all;
    // A share of 1.5 can never be reached, so the search for the level needs its own end. The
    // margin of 1 allows for the highest cell lying between the sampled ones.
    const std::vector<float> w = crh(64, 64, 0, 1.5f, &all);
    EXPECT_GT(all, *std::max_element(w.begin(), w.end()) - 1);
}

TEST(RandomHeights, BlueprintAccuracyCases)
{
    struct row {
        int accuracy;
        float minrise;  // land mean minus sea mean at least
    };
    // The higher the accuracy, the more the blueprint outweighs the random relief. At 9 the gap is
    // the full 90 - (-90) = 180, tested with a little room for rounding.
    const row rows[] = {{0, 0.01f}, {1, 5}, {2, 10}, {5, 50}, {8, 100}, {9, 179.99f}};
    for (const row &r : rows) {
        float bpsea = -1;
        const std::vector<float> v = crh2(64, 32, r.accuracy, &bpsea);
        EXPECT_FLOAT_EQ(bpsea, 0.5f) << r.accuracy;
        double land = 0, sea = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 64; x++) (x < 32 ? land : sea) += v[static_cast<size_t>(y) * 64 + x];
        // Each half has 32 * 32 cells, so dividing the difference of the sums by that gives the
        // difference of the means.
        EXPECT_GT((land - sea) / (32 * 32), r.minrise) << r.accuracy;
    }
    // Accuracy 9 keeps the pure imprint: 90 on land, -90 at sea.
    const std::vector<float> pure = crh2(64, 32, 9, nullptr);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++) ASSERT_EQ(pure[static_cast<size_t>(y) * 64 + x], x < 32 ? 90 : -90) << x;
}

TEST(Blueprint, PixelClassesAndSeaShare)
{
    struct row {
        unsigned char r, g, b;
        int cls;
    };
    // Greys are 2 or -2, split between 63 and 64; (50, 64, 79), with a spread of 29, still counts
    // as grey. Coloured pixels are 1 or -1: blue above or equal to green is sea, as in (0, 80,
    // 80), while 99 against 100 is land. Five of the ten are sea, hence the share of 0.5.
    const row rows[] = {
        {100, 100, 100, 2}, {10, 20, 25, -2},  {63, 63, 63, -2}, {64, 64, 64, 2},  {50, 64, 79, 2},
        {40, 160, 40, 1},   {30, 60, 200, -1}, {90, 60, 80, -1}, {200, 100, 99, 1}, {0, 80, 80, -1},
    };
    std::vector<unsigned char> img;
    for (const row &r : rows) img.insert(img.end(), {r.r, r.g, r.b, 255});
    float sea = -1;
    setblueprint(img.data(), 10, 1, &sea);
    // The board gets the size of the blueprint, so cell i reads pixel i.
    InitRandboard(10, 1, 0, 0);
    for (int i = 0; i < 10; i++) EXPECT_EQ(bpclass(i, 0), rows[i].cls) << i;
    EXPECT_FLOAT_EQ(sea, 0.5f);
    EXPECT_EQ(bpclass(-7, 0), rows[0].cls);  // clamped to the blueprint
    EXPECT_EQ(bpclass(99, 3), rows[9].cls);
    freeblueprint();
    EXPECT_EQ(bpclass(3, 0), 0);
    // An image without pixels must give a share of 0 and not divide by its size.
    setblueprint(img.data(), 0, 0, &sea);
    EXPECT_FLOAT_EQ(sea, 0);
    freerandboard();
}

TEST(Randboard, OutsideLevelAndCopies)
{
    setgamernd(5);
    InitRandboard(4, 3, 7.5f, 0);
    // Reading outside the board gives the start level instead of failing, and writing there does
    // nothing.
    EXPECT_FLOAT_EQ(GetLevel(-1, 0), 7.5f);
    EXPECT_FLOAT_EQ(GetLevel(4, 2), 7.5f);
    EXPECT_FLOAT_EQ(GetLevel(3, 2), 7.5f);
    PutLevel(9, 9, 1);  // ignored
    const float src[6] = {1, 2, 3, 4, 5, 6};
    // Loading an array replaces the board, size included: it is now 3 by 2 and the level outside
    // is 0. Cell (2, 1) is element 1 * 3 + 2 = 5.
    heightarray2randboard(src, 3, 2);
    EXPECT_FLOAT_EQ(GetLevel(-1, 0), 0);
    EXPECT_FLOAT_EQ(GetLevel(2, 1), 6);
    PutLevel(0, 1, 40);
    float dst[6];
    // Copying out also frees the board, so there is no freerandboard in this test.
    randboard2heightarray(dst, 3, 2);
    EXPECT_FLOAT_EQ(dst[3], 40);
    EXPECT_FLOAT_EQ(dst[5], 6);
    EXPECT_EQ(randboard.cells, nullptr);
}

TEST(Randboard, NoiseDrawsOneFractionPerCell)
{
    setgamernd(9);
    InitRandboard(5, 2, 10, 4);
    // The same seed again replays the numbers the board was filled with, one per cell along x
    // first. With a noise of 4 the heights lie between 8 and 12.
    setgamernd(9);
    for (int i = 0; i < 10; i++) EXPECT_FLOAT_EQ(GetLevel(i % 5, i / 5), 10 + (frnd() - 0.5f) * 4) << i;
    freerandboard();
}

TEST(Randboard, BumpIsAParabolaInsideItsRadius)
{
    InitRandboard(21, 21, 0, 0);
    std::vector<short> mask(21 * 21, 0);
    // Centre (10, 10), radius 4, height 2. Two cells away the squared distance is 4, leaving 2 *
    // (16 - 4) / 16 = 1.5; at four cells nothing is left. The mask marks cells raised by more than
    // 0.5.
    addbump(10, 10, 4, 2, mask.data());
    EXPECT_FLOAT_EQ(GetLevel(10, 10), 2);
    EXPECT_FLOAT_EQ(GetLevel(12, 10), 2 * 12.0f / 16);
    EXPECT_FLOAT_EQ(GetLevel(14, 10), 0);
    EXPECT_FLOAT_EQ(GetLevel(13, 13), 0);
    EXPECT_EQ(mask[10 + 10 * 21], 1);
    EXPECT_EQ(mask[11 + 10 * 21], 1);   // 2 * 15 / 16 > 0.5
    EXPECT_EQ(mask[13 + 11 * 21], 1);   // 2 * 6 / 16 = 0.75
    EXPECT_EQ(mask[13 + 12 * 21], 0);   // 2 * 3 / 16 = 0.375
    addbump(0, 0, 3, -1, mask.data());  // clamped at the corner, lowers only
    EXPECT_FLOAT_EQ(GetLevel(0, 0), -1);
    addbump(5, 5, 0, 100, nullptr);     // no radius, no bump
    EXPECT_FLOAT_EQ(GetLevel(5, 5), 0);
    freerandboard();
}

namespace {

// The bump as first written: every cell of the square tested and raised by
// itself.
void plainbump(int cx, int cy, int r, float a, short *mask)
{
    if (r < 1 || !randboard.cells) return;
    const long long r2 = static_cast<long long>(r) * r;
    const int xa = std::max(cx - r, 0), xb = std::min(cx + r, randboard.rbw - 1);
    const int ya = std::max(cy - r, 0), yb = std::min(cy + r, randboard.rbh - 1);
    for (int y = ya; y <= yb; y++)
        for (int x = xa; x <= xb; x++) {
            // Widened before multiplying so that large distances cannot overflow.
            const long long d2 = static_cast<long long>(x - cx) * (x - cx) + static_cast<long long>(y - cy) * (y - cy);
            if (d2 >= r2) continue;
            // Worked out in double and rounded once to float before it is added. The comparison is
            // bit for bit, so regrouping this expression would break it even where the result is
            // just as good.
            const float change = static_cast<float>(a * static_cast<double>(r2 - d2) / static_cast<double>(r2));
            randboard.cells[x + static_cast<long>(y) * randboard.rbw] += change;
            if (mask && change > 0.5f) mask[static_cast<long>(x) + static_cast<long>(y) * randboard.rbw] = 1;
        }
}

}  // namespace

// Bumps raised a row of cells at a time leave every cell and mark as the
// plain bump does, bit for bit: many seeds, radii from 1 to past the board,
// centres inside, on and beyond the edges, with and without a mask.
TEST(Randboard, RowBumpsEqualThePlainBumpBitForBit)
{
    constexpr int w = 53, h = 37;
    for (int seed = 1; seed <= 40; seed++) {
        setgamernd(seed);
        InitRandboard(w, h, 100, 30);
        // Copied after the noise is in place, so both versions raise the same ground.
        std::vector<float> plain(randboard.cells, randboard.cells + w * h);
        std::vector<short> plainmask(w * h, 0), mask(w * h, 0);
        float *fast = randboard.cells;
        for (int k = 0; k < 60; k++) {
            // Every seventh bump may have a radius up to 70, larger than the whole 53 by 37 board;
            // centres reach about 15 cells beyond each edge.
            const int r = k % 7 == 0 ? 1 + rndn(70) : 1 + rndn(12);
            const int cx = rndn(w + 30) - 15, cy = rndn(h + 30) - 15;
            const float a = (frnd() - 0.5f) * 2 * static_cast<float>(r) * 0.37f;
            const bool withmask = k % 3 == 0;
            // plainbump writes to whatever randboard.cells points at, so the pointer is turned to
            // the copy for this call only. It must be turned back before addbump, and before
            // freerandboard, which would otherwise be handed the vector's memory.
            randboard.cells = plain.data();
            plainbump(cx, cy, r, a, withmask ? plainmask.data() : nullptr);
            randboard.cells = fast;
            addbump(cx, cy, r, a, withmask ? mask.data() : nullptr);
        }
        for (int i = 0; i < w * h; i++) {
            // Comparing bytes also tells 0 from -0, which == would treat as equal.
            ASSERT_EQ(std::memcmp(&plain[i], &fast[i], sizeof(float)), 0) << "seed " << seed << " cell " << i;
            ASSERT_EQ(plainmask[i], mask[i]) << "seed " << seed << " cell " << i;
        }
        freerandboard();
    }
}

// The octaves of the height field, drawn in batches ahead of their raising,
// give the heights of octaves drawn and raised one bump at a time.
TEST(RandomHeights, BatchedOctavesEqualBumpByBump)
{
    struct boardcase {
        int w, h;
        float rough;
    };
    // Boards one cell wide or high draw no number for that side.
    for (const boardcase c : {boardcase{300, 200, 0.3f}, boardcase{97, 131, 1.7f}, boardcase{64, 64, 0.05f},
                              boardcase{1, 300, 0.3f}, boardcase{257, 1, 0.3f}})
        for (int seed = 1; seed <= 5; seed++) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " seed " << seed);
            setgamernd(seed);
            InitRandboard(c.w, c.h, 150, c.rough * 0.2f);
            // Each octave halves the radius and makes four times as many bumps: a 300 by 200 board
            // starts with 1 bump of radius 150, then 4 of 75 and 16 of 37.
            int n = 1;
            for (int r = std::max(c.w, c.h) / 2; r > 0; r /= 2) {
                for (int i = 0; i < n; i++) {
                    // Drawn in separate statements to fix the order x, y, height. As arguments of
                    // one call the order would be up to the compiler.
                    const int x = rndn(c.w);
                    const int y = rndn(c.h);
                    const float a = (frnd() - 0.5f) * 2 * r * c.rough;
                    plainbump(x, y, r, a, nullptr);
                }
                n *= 4;
            }
            const std::vector<float> plain(randboard.cells, randboard.cells + c.w * c.h);
            // Heights and generator state are saved before CRH starts over on a board of its own.
            // The state must match as well, or whatever draws next in the game would change.
            const gamerndstate after = gamernd;
            freerandboard();
            setgamernd(seed);
            std::vector<float> out(c.w * c.h);
            CRH(c.w, c.h, out.data(), 150, c.rough, 0, 0.2f, 0, 0, nullptr, nullptr, nullptr);
            ASSERT_EQ(std::memcmp(out.data(), plain.data(), out.size() * sizeof(float)), 0);
            EXPECT_EQ(gamernd.i, after.i);
            EXPECT_EQ(gamernd.s, after.s);
        }
}

TEST(Randboard, FlattenPullsASpikeTowardsThePlane)
{
    InitRandboard(30, 30, 5, 0);
    PutLevel(10, 10, 50);
    // Starts at -1 so that either answer, 1 or 0, shows that the function wrote it.
    int changed = -1;
    flattenrect(5, 5, 10, 10, 1, 1.5f, &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_LT(GetLevel(10, 10), 8);
    EXPECT_GT(GetLevel(10, 10), 5);
    // A rectangle without width has nothing to flatten and reports 0.
    flattenrect(5, 5, 0, 10, 1, 1.5f, &changed);
    EXPECT_EQ(changed, 0);
    freerandboard();
}

// Flattening along x alone leans the plane only by the left and right
// edges and leaves the ground outside the rectangle as it was; the full
// flattening also eases that ground into the new edges.
TEST(Randboard, FlattenAlongXKeepsTheSurround)
{
    struct row {
        const char *name;
        void (*flatten)(int, int, int, int, float, float, int *);
        float outside;  // the cell left of the rectangle afterwards
    };
    const row rows[] = {
        {"along x", flattenx, 40},
        {"whole rectangle", flattenrect, 5.5f},
    };
    for (const row &r : rows) {
        InitRandboard(30, 30, 5, 0);
        PutLevel(10, 10, 50);
        // Cell (4, 10) lies just left of the rectangle, which begins at x = 5. It is raised to 40
        // so that easing it towards the new edge is plain to see.
        PutLevel(4, 10, 40);
        int changed = -1;
        r.flatten(5, 5, 10, 10, 1, 1.5f, &changed);
        EXPECT_EQ(changed, 1) << r.name;
        EXPECT_LT(GetLevel(10, 10), 8) << r.name;
        EXPECT_FLOAT_EQ(GetLevel(4, 10), r.outside) << r.name;
        freerandboard();
    }
}

TEST(Randboard, ConeKeepsSlopesAroundACell)
{
    InitRandboard(9, 9, 0, 0);
    PutLevel(7, 4, 10);
    PutLevel(4, 7, -10);
    // Both spikes are three cells from the centre, so at a slope of 0.5 they may differ from its
    // level 0 by 1.5 at most. The limit works upwards and downwards.
    conelimit(4, 4, 0, 0.5f, 4);
    EXPECT_FLOAT_EQ(GetLevel(7, 4), 1.5f);
    EXPECT_FLOAT_EQ(GetLevel(4, 7), -1.5f);
    freerandboard();
}

TEST(RandomHeightsDeath, MissingBoardAndBadArguments)
{
    struct row {
        const char *name;
        void (*run)();
        const char *msg;
    };
    // Each entry runs in a child process of its own and first frees the board where it needs none,
    // so the order of the rows does not matter.
    const row rows[] = {
        {"get", [] { freerandboard(); GetLevel(0, 0); }, "GetLevel: init randboard first"},
        {"put", [] { freerandboard(); PutLevel(0, 0, 1); }, "PutLevel: init randboard first"},
        {"copy out", [] { freerandboard(); float d[1]; randboard2heightarray(d, 1, 1); },
         "randboard2heightarray: no randboard"},
        {"size", [] { InitRandboard(0, 5, 1, 0); }, "InitRandboard, bad!"},
        {"no output", [] { CRH(8, 8, nullptr, 0, 0.1f, 0, 0, 0, 0, nullptr, nullptr, nullptr); },
         "CRH: bad array"},
        {"coasts without sea level", [] {
             // Large enough for 8 by 8 heights, so the null sea level is the only thing wrong with
             // the call.
             float out[64];
             CRH(8, 8, out, 0, 0.1f, 0, 0, 1, 0, nullptr, nullptr, nullptr);
         },
         "sealevel null"},
    };
    // No fixture does this here, so it is set before the first child starts.
    nocrashbox = 1;
    for (const row &r : rows) EXPECT_EXIT(r.run(), testing::ExitedWithCode(1), r.msg) << r.name;
}

}  // namespace
