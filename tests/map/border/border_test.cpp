// The border image: pixel access, the guess from the markers, where a
// plane's image comes from, and the border-distance caches.
#include "../mapfx.h"

#include "map/border/borderimg.h"
#include "runtime/arith.h"
#include "runtime/bands.h"
#include "world/game/settings.h"
#include "runtime/heap.h"

namespace {

using mapfx::mapfolders;

class Borders : public testing::Test {
protected:
    void SetUp() override
    {
        mapfx::emptyworld();
        bigmap[0].width = 40;
        bigmap[0].height = 20;
    }
    void TearDown() override { mapfx::emptyworld(); }
};

TEST_F(Borders, PixelAccess)
{
    const int saved = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(getborderpix(0, 1, 1), -1);  // no image yet: logged
    const std::string nolog = testing::internal::GetCapturedStdout();
    EXPECT_NE(nolog.find("*** no borders for plane 0"), std::string::npos) << nolog;
    ASSERT_EQ(newborderimage(0, 0), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(getborderpix(0, 40, 0), -1);  // x = borderw: outside, silent
    EXPECT_EQ(getborderpix(0, 0, 20), -1);
    EXPECT_EQ(getborderpix(0, -1, 0), -1);
    const std::string quiet = testing::internal::GetCapturedStdout();
    debuglevel = saved;
    EXPECT_EQ(quiet, "");
    setborderpix(0, 3, 4, 40000);
    EXPECT_EQ(getborderpix(0, 3, 4), static_cast<int16_t>(40000 & 0xffff));
    setborderpix(0, 5, 5, 0x10007);
    EXPECT_EQ(getborderpix(0, 5, 5), 7);
    setborderpix(0, 40, 5, 9);  // outside: nothing
    setborderpix(1, 0, 0, 9);   // no image: nothing
    EXPECT_EQ(getborderpix(0, 39, 5), 0);
}

TEST_F(Borders, GuessFromTheMarkers)
{
    highestland = 2;
    plane[0].first = 1;
    plane[0].last = 2;
    landmap[1].x = 9, landmap[1].y = 5;
    landmap[2].x = 29, landmap[2].y = 5;
    GuessBorders(0);
    ASSERT_NE(bigmap[0].border, nullptr);
    // Column 19 lies exactly between the markers: the lower number.
    EXPECT_EQ(getborderpix(0, 19, 5), 1);
    EXPECT_EQ(getborderpix(0, 20, 5), 2);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++) {
            const int want = (x - 9) * (x - 9) <= (x - 29) * (x - 29) ? 1 : 2;
            ASSERT_EQ(getborderpix(0, x, y), want) << x << "," << y;
        }
    // Without provinces every pixel is -1.
    plane[0].last = 0;
    GuessBorders(0);
    for (int x = 0; x < 40; x++) ASSERT_EQ(getborderpix(0, x, 7), -1);
}

// The guess compares every marker of the plane; a picture of many markers
// at fixed places gives the same image as the plain search.
TEST_F(Borders, GuessEqualsThePlainSearch)
{
    bigmap[0].width = 300;
    bigmap[0].height = 200;
    highestland = 120;
    plane[0].first = 1;
    plane[0].last = 120;
    uint32_t s = 12345;
    auto next = [&s](int n) {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 8) % static_cast<uint32_t>(n));
    };
    for (int l = 1; l <= 120; l++) {
        landmap[l].x = static_cast<int16_t>(next(320) - 10);
        landmap[l].y = static_cast<int16_t>(next(220) - 10);
    }
    landmap[7].x = landmap[8].x, landmap[7].y = landmap[8].y;  // two on one spot
    GuessBorders(0);
    auto plain = [](int x, int y) {
        int best = -1;
        long long bd = 0;
        for (int l = 1; l <= 120; l++) {
            const long long dx = landmap[l].x - x, dy = landmap[l].y - y, d = dx * dx + dy * dy;
            if (best < 0 || d < bd) best = l, bd = d;
        }
        return best;
    };
    for (int y = 0; y < 200; y++) {
        int prev = -1;
        for (int x = 3; x < 303; x += 4) {
            const int v = plain(x, y);
            int w[4] = {v, v, v, v};
            if (v != prev) {
                for (int k = 1; k <= 3; k++) w[k] = plain(x - k, y);
                prev = w[3];
            }
            for (int k = 0; k <= 3; k++)
                if (x - k < 300) {
                    ASSERT_EQ(getborderpix(0, x - k, y), w[k]) << x - k << "," << y;
                }
        }
    }
}

TEST_F(Borders, DistancePainting)
{
    // Province 1 on the left half, 2 on the right, 3 in a notch at the top
    // right.
    bigmap[0].width = 60;
    bigmap[0].height = 40;
    ASSERT_EQ(newborderimage(0, 0), 1);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 60; x++) setborderpix(0, x, y, x < 30 ? 1 : (y < 3 && x >= 50 ? 3 : 2));
    createcoarsemapborder(0);
    bigmaprec &b = bigmap[0];
    ASSERT_NE(b.borddist, nullptr);
    auto at = [&](int x, int y) { return static_cast<long long>(y) * 60 + x; };
    // A marked border pixel itself (the checkerboard marks where x + y is
    // even): distance 0 towards the other side; its row neighbours 2.
    EXPECT_EQ(b.borddist[at(29, 21)], 0);
    EXPECT_EQ(b.bordland[at(29, 21)], 2);
    EXPECT_EQ(b.borddist[at(30, 21)], 0);
    EXPECT_EQ(b.bordland[at(30, 21)], 1);
    EXPECT_EQ(b.borddist[at(29, 20)], 2);
    // 12 columns from the border: isqrt(4 * 144) = 24; nothing beyond 12.
    EXPECT_EQ(b.borddist[at(17, 21)], 24);
    EXPECT_EQ(b.borddist[at(16, 21)], 255);
    EXPECT_EQ(b.bordland[at(16, 21)], -1);
    // Next to one neighbour only: the second cache stays none.
    EXPECT_EQ(b.borddist2[at(20, 20)], 255);
    EXPECT_EQ(b.bordland2[at(20, 20)], -1);
    // Near both 1 and 3, province 2 keeps both.
    EXPECT_EQ(b.bordland[at(31, 1)], 1);
    EXPECT_EQ(b.bordland[at(40, 1)], 3);  // 9 columns from 3, 10 from 1
    EXPECT_EQ(b.borddist[at(40, 1)], 18);
    EXPECT_EQ(b.bordland2[at(40, 1)], 1);
    EXPECT_EQ(b.borddist2[at(40, 1)], 20);
    EXPECT_EQ(isqrt(1152), 33);
}

TEST_F(Borders, DiagonalDistanceAndMarkingTwice)
{
    bigmap[0].width = 40;
    bigmap[0].height = 40;
    ASSERT_EQ(newborderimage(0, 5), 1);
    bigmaprec &b = bigmap[0];
    const long long n = 40 * 40;
    b.borddist = static_cast<uint8_t *>(mymalloc(n));
    b.borddist2 = static_cast<uint8_t *>(mymalloc(n));
    b.bordland = static_cast<int16_t *>(mymalloc(n * 2));
    b.bordland2 = static_cast<int16_t *>(mymalloc(n * 2));
    std::memset(b.borddist, 255, n), std::memset(b.borddist2, 255, n);
    std::memset(b.bordland, 255, n * 2), std::memset(b.bordland2, 255, n * 2);
    markborderdist(0, 20, 20, 9);
    EXPECT_EQ(b.borddist[20 * 40 + 20], 0);
    EXPECT_EQ(b.borddist[32 * 40 + 32], 33);  // 12 columns and 12 rows away
    EXPECT_EQ(b.borddist[8 * 40 + 8], 33);
    EXPECT_EQ(b.borddist[33 * 40 + 20], 255);
    EXPECT_EQ(b.borddist[20 * 40 + 7], 255);
    std::vector<uint8_t> d1(b.borddist, b.borddist + n), d2(b.borddist2, b.borddist2 + n);
    std::vector<int16_t> l1(b.bordland, b.bordland + n), l2(b.bordland2, b.bordland2 + n);
    markborderdist(0, 20, 20, 9);
    EXPECT_TRUE(std::equal(d1.begin(), d1.end(), b.borddist));
    EXPECT_TRUE(std::equal(d2.begin(), d2.end(), b.borddist2));
    EXPECT_TRUE(std::equal(l1.begin(), l1.end(), b.bordland));
    EXPECT_TRUE(std::equal(l2.begin(), l2.end(), b.bordland2));
    // A second border nearer to some pixels: the first moves to second place.
    markborderdist(0, 24, 20, 8);
    EXPECT_EQ(b.bordland[20 * 40 + 25], 8);
    EXPECT_EQ(b.bordland2[20 * 40 + 25], 9);
    EXPECT_EQ(b.borddist2[20 * 40 + 25], isqrt(4 * 25));
}

// The caches made in bands of rows on the work threads are the bytes the
// whole picture marked in one walk (--nothread) gives: ties between provinces
// at one distance keep the province that reached the pixel first either
// way, also across the bands' edges.
TEST_F(Borders, TheCachesInBandsAreTheCachesOfOneWalk)
{
    constexpr int W = 200, H = 700;
    // Cells 17 rows tall and 40 columns wide, their rows shifted from column
    // to column of cells, so that some border lies 12 and 13 rows from
    // every band's edge; with stray pixels of other provinces, often (where
    // the marks of one side of a band reach it alone) or seldom (where
    // those of a far border do).
    for (const int stray : {23, 500}) {
        SCOPED_TRACE(testing::Message() << "one stray pixel in " << stray);
        bigmap[0].width = W;
        bigmap[0].height = H;
        ASSERT_EQ(newborderimage(0, 0), 1);
        uint32_t r = 12345;
        const auto next = [&r] { return r = r * 1103515245u + 12345u, (r >> 16) & 0x7fff; };
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const int cell = ((y + (x / 40) * 5) / 17 + (x / 40) * 3) % 17 + 1;
                setborderpix(0, x, y, next() % stray == 0 ? static_cast<int>(next() % 20) : cell);
            }
        struct caches {
            std::vector<uint8_t> d1, d2;
            std::vector<int16_t> l1, l2;
            bool operator==(const caches &) const = default;
        };
        const auto made = [] {
            freeoverlay(0);
            createcoarsemapborder(0);
            const bigmaprec &b = bigmap[0];
            const size_t n = static_cast<size_t>(W) * H;
            return caches{{b.borddist, b.borddist + n}, {b.borddist2, b.borddist2 + n},
                          {b.bordland, b.bordland + n}, {b.bordland2, b.bordland2 + n}};
        };
        const int keep = settings.nothread;
        settings.nothread = 1;
        const caches whole = made();
        settings.nothread = 0;
        const caches banded = made();
        EXPECT_GT(bandthreads(), 1) << "the caches were made in bands on the work threads";
        settings.nothread = keep;
        EXPECT_TRUE(banded == whole);
        long second = 0;
        for (uint8_t d : whole.d2) second += d != 255;
        EXPECT_GT(second, W * H / 10);
    }
}

// Where a shown plane's border image comes from.
TEST_F(mapfolders, EachShownPlaneGetsItsImage)
{
    put("g", "g.map", "#vrn2title Guess\n#imagefile g.tga\n#neighbour 1 2\n");
    put("g", "g_plane2.map", "#vrn2title Runs\n#imagefile g_plane2.tga\n#mapsize 10 4\n#pb 0 0 10 1\n");
    mapfx::writepicture(mapdir("g") + "/g.tga", 30, 10, {{5, 5}, {24, 5}});
    mapfx::writepicture(mapdir("g") + "/g_plane2.tga", 10, 4, {{2, 2}});
    findmaps("", 0, 0);
    ASSERT_NE(mapfx::loadmap("__choosemap", "g"), MAPREFUSED) << maperror;
    ASSERT_EQ(highestplane, 1);
    // Loading a map gives its runs an image; the first plane has none.
    EXPECT_EQ(bigmap[0].border, nullptr);
    FlushBigMap(1);
    plane[1].pflags |= pf_hidden;
    ASSERT_EQ(maybeloadmapborder(), 1) << maperror;
    // No runs and no recipe: a guess; every pixel holds a province.
    ASSERT_NE(bigmap[0].border, nullptr);
    EXPECT_EQ(getborderpix(0, 14, 3), 1);
    EXPECT_EQ(getborderpix(0, 15, 3), 2);
    EXPECT_EQ(bigmap[1].border, nullptr);  // hidden: none
    plane[1].pflags &= ~pf_hidden;
    ASSERT_EQ(maybeloadmapborder(), 1) << maperror;
    EXPECT_EQ(getborderpix(1, 9, 0), 3);  // from the plane file's run
    EXPECT_EQ(getborderpix(1, 9, 1), 0);
}

}  // namespace
