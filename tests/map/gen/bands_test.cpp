// Row loops on the map work threads: every row once, however the loop is
// run, and the height field the same bytes on the workers as on one thread.
#include "genfx.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <vector>

#include "map/gen/grid.h"
#include "map/gen/workq.h"
#include "runtime/bands.h"
#include "scene3d/relief/randheight.h"

namespace {

struct bandrun {
    std::vector<std::atomic<int>> seen;
    std::atomic<int> calls{0};
    explicit bandrun(int rows) : seen(static_cast<size_t>(rows)) {}
};

// Runs a loop of `rows` rows in bands of `band` and counts the visits of
// each row and the calls.
void runloop(bandrun &r, int rows, int band)
{
    overrows(rows, band, [&r](int y0, int y1) {
        r.calls.fetch_add(1);
        for (int y = y0; y <= y1; y++) r.seen[static_cast<size_t>(y)].fetch_add(1);
    });
}

class bandloops : public testing::Test {
protected:
    void SetUp() override
    {
        genfx::freshrun(55);
        createworkthreads();
    }
    void TearDown() override { resetsettings(); }
};

TEST_F(bandloops, EveryRowOnceOnTheWorkersAndOnTheCaller)
{
    struct loopcase {
        int nothread, rows, band, calls;
    };
    const loopcase cases[] = {
        {0, 1000, 7, 143}, {0, 64, 64, 1}, {0, 65, 64, 2}, {0, 1, 32, 1}, {0, 5, 0, 5},
        {1, 1000, 7, 1},   {1, 3, 1, 1},
    };
    for (const loopcase &c : cases) {
        settings.nothread = c.nothread;
        EXPECT_EQ(bandthreads() > 1, c.nothread == 0);
        bandrun r(c.rows);
        runloop(r, c.rows, c.band);
        EXPECT_EQ(r.calls.load(), c.calls) << c.rows << " rows in bands of " << c.band;
        for (int y = 0; y < c.rows; y++) ASSERT_EQ(r.seen[static_cast<size_t>(y)].load(), 1) << "row " << y;
    }
    // No rows, no call.
    bandrun none(1);
    runloop(none, 0, 8);
    EXPECT_EQ(none.calls.load(), 0);
}

TEST_F(bandloops, LoopInsideABandRunsOnItsThread)
{
    settings.nothread = 0;
    std::vector<std::atomic<int>> seen(50 * 40);
    std::atomic<int> inner{0};
    overrows(50, 5, [&](int y0, int y1) {
        for (int y = y0; y <= y1; y++)
            overrows(40, 4, [&, y](int x0, int x1) {
                inner.fetch_add(1);
                for (int x = x0; x <= x1; x++) seen[static_cast<size_t>(y * 40 + x)].fetch_add(1);
            });
    });
    EXPECT_EQ(inner.load(), 50) << "each inner loop whole, on the thread of its band";
    for (const auto &s : seen) ASSERT_EQ(s.load(), 1);
}

struct heights {
    std::vector<float> h;
    std::vector<short> mask;
    gamerndstate after;
};

heights relief(int nothread, int flags, int W = 517, int H = 303)
{
    settings.nothread = nothread;
    setgamernd(321);
    heights r{std::vector<float>(W * H), std::vector<short>(W * H, 0), {}};
    CRH(W, H, r.h.data(), 150, 0.3f, 60, 0.2f, flags, 0, nullptr, r.mask.data(), nullptr);
    r.after = gamernd;
    return r;
}

// The bumps of the relief are drawn piece by piece on the work threads,
// each from the generator's state after the bumps before it, and raised
// band by band: the same heights, raised-cell marks and next draw as on
// one thread, with and without dips along the edges, and on a board one
// cell wide (whose bumps draw no column) with many pieces of small bumps.
TEST_F(bandloops, HeightFieldIsTheSameOnTheWorkThreads)
{
    struct reliefcase {
        int flags, w, h;
    };
    for (const reliefcase c : {reliefcase{0, 517, 303}, reliefcase{crh_dips, 517, 303},
                               reliefcase{crh_wrapx | crh_wrapy, 517, 303}, reliefcase{0, 1, 2000},
                               reliefcase{0, 1500, 7}}) {
        const int flags = c.flags;
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const heights alone = relief(1, flags, c.w, c.h), workers = relief(0, flags, c.w, c.h);
        ASSERT_EQ(alone.h.size(), workers.h.size());
        EXPECT_EQ(std::memcmp(alone.h.data(), workers.h.data(), alone.h.size() * sizeof(float)), 0) << "flags " << flags;
        EXPECT_EQ(alone.mask, workers.mask) << "flags " << flags;
        EXPECT_TRUE(alone.after == workers.after) << "flags " << flags;
        int marked = 0;
        for (short m : alone.mask) marked += m;
        // Boards a few cells across have hills of no radius.
        if (c.w > 100 && c.h > 100) EXPECT_GT(marked, 0) << "the hills mark the cells they raise";
    }
}

// Grid copies and clears on the workers give memcpy's and memset's bytes
// and touch nothing past their end: sizes below a piece, below the four
// pieces worth lending, exactly four, and four with a ragged end.
TEST_F(bandloops, GridCopiesAndClearsAreTheLibrarysBytes)
{
    constexpr long long PIECE = 2LL * 1024 * 1024;
    const long long sizes[] = {0, 1, PIECE - 1, 3 * PIECE + 5, 4 * PIECE, 9 * PIECE + 12345};
    for (int nothread : {0, 1}) {
        settings.nothread = nothread;
        for (long long n : sizes) {
            SCOPED_TRACE(testing::Message() << n << " bytes, nothread " << nothread);
            std::vector<uint8_t> src(static_cast<size_t>(n) + 16), dst(src.size(), 0xab);
            for (size_t i = 0; i < src.size(); i++) src[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
            rmgridcopy(dst.data(), src.data(), n);
            EXPECT_TRUE(std::equal(src.begin(), src.begin() + n, dst.begin()));
            for (size_t i = static_cast<size_t>(n); i < dst.size(); i++) ASSERT_EQ(dst[i], 0xab) << "byte " << i;
            rmgridclear(dst.data(), n);
            EXPECT_EQ(std::count(dst.begin(), dst.begin() + n, 0), n);
            for (size_t i = static_cast<size_t>(n); i < dst.size(); i++) ASSERT_EQ(dst[i], 0xab) << "byte " << i;
        }
    }
}

// The samples sorted band by band on the workers answer the share below a
// level as partbelow's plain count does: levels below, among, on and above
// the heights, NaN heights in several bands, a ragged last band.
TEST_F(bandloops, SamplesSortedInBandsGiveTheShareBelowAsPartbelow)
{
    genfx::smallgrid(301, 1001, 5);
    for (long long i = 0; i < 301LL * 1001; i++) rmh[i] = static_cast<float>((i * 7919) % 801) * 0.25f - 60;
    for (int y : {0, 400, 1000}) rmh[rmidx(2, y)] = std::nanf("");
    for (int nothread : {0, 1}) {
        settings.nothread = nothread;
        const rmsamples s = belowsamples();
        if (!nothread) EXPECT_GT(s.parts.size(), 4u);
        for (float level = -70; level <= 150; level += 0.25f) ASSERT_EQ(partbelowin(s, level), partbelow(level)) << level;
        EXPECT_EQ(partbelowin(s, std::nanf("")), partbelow(std::nanf("")));
    }
}

// The owners' boxes found band by band are those of a scan in reading
// order: owners in one band, across many, at the grid's corners, an owner
// with no pixel, the highest slot, and negative owners left out.
TEST_F(bandloops, OwnerBoxesAreThoseOfAPlainScan)
{
    genfx::smallgrid(301, 203, 5);
    for (long long i = 0; i < 301LL * 203; i++) rmowner[i] = static_cast<int16_t>((i * 7919) % 61 == 0 ? -3 : (i / 5) % 40);
    genfx::own(0, 0, 0, 0, 41);
    genfx::own(300, 202, 300, 202, 41);
    genfx::own(150, 10, 160, 190, 42);
    genfx::own(20, 70, 25, 72, MAXLAND - 1);
    std::vector<rmboxrec> plain(MAXLAND, rmboxrec{32001, -1, 32001, -1});
    for (int y = 0; y < rm.h; y++)
        for (int x = 0; x < rm.w; x++) {
            const int o = rmowner[rmidx(x, y)];
            if (o < 0) continue;
            rmboxrec &b = plain[static_cast<size_t>(o)];
            b = {static_cast<int16_t>(std::min<int>(b.x0, x)), static_cast<int16_t>(std::max<int>(b.x1, x)),
                 static_cast<int16_t>(std::min<int>(b.y0, y)), static_cast<int16_t>(std::max<int>(b.y1, y))};
        }
    EXPECT_EQ(plain[43].x1, -1) << "an owner without a pixel";
    EXPECT_EQ(plain[41].x0, 0);
    EXPECT_EQ(plain[41].y1, 202);
    for (int nothread : {0, 1}) {
        settings.nothread = nothread;
        std::vector<rmboxrec> box(MAXLAND);
        ownerboxes(box.data());
        for (int o = 0; o < MAXLAND; o++) {
            const rmboxrec &a = box[static_cast<size_t>(o)], &b = plain[static_cast<size_t>(o)];
            ASSERT_TRUE(a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1) << "owner " << o << " nothread " << nothread;
        }
    }
    freermbuffers();
}

}  // namespace
