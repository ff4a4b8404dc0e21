// The generator's grid operations and phases on small grids filled by hand.
#include "genfx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "events/nbors.h"
#include "map/border/borderimg.h"
#include "map/gen/capitals.h"
#include "map/gen/growth.h"
#include "map/gen/rivers.h"
#include "map/gen/terrains.h"
#include "map/gen/territory.h"
#include "map/graph/graph.h"
#include "world/provinces/border.h"
#include "world/provinces/contsize.h"

namespace {

using namespace genfx;

// Fixture for tests that build their own grid: SetUp clears provinces and planes but makes no
// grid, so each test that needs one calls smallgrid. A test may call it several times, since
// smallgrid frees the previous buffers first.
class gengrid : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        // The fixed seed makes the random draws repeat from run to run. Tests that check chance
        // results, such as a land province claiming some sea, rely on this.
        freshrun(99);
        clearlands(1);
        clearplanes();
    }
    void TearDown() override
    {
        freermbuffers();
        seamunfix();
        resetsettings();
    }
};

// The sizes go 8 x 6, 4 x 3 and back to 8 x 6. A marker's odd coordinate is lost on the way: x 5
// halves to 2 and doubles to 4. The spacing follows the scale, from the 20 that smallgrid sets to
// 10 and back.
TEST_F(gengrid, HalveAndDoubleRestoreEvenSizesAndDropAnOddColumn)
{
    smallgrid(8, 6, 1, true);
    provinces(1);
    landmap[1].x = 5;
    landmap[1].y = 3;
    rmowner[rmidx(2, 2)] = 1;
    halvemap();
    EXPECT_EQ(rm.w, 4);
    EXPECT_EQ(rm.h, 3);
    EXPECT_EQ(landmap[1].x, 2);
    EXPECT_EQ(landmap[1].y, 1);
    EXPECT_FLOAT_EQ(rm.mindist, 10);
    EXPECT_EQ(rmowner[rmidx(1, 1)], 1);
    doublemap();
    EXPECT_EQ(rm.w, 8);
    EXPECT_EQ(rm.h, 6);
    EXPECT_EQ(landmap[1].x, 4);
    EXPECT_FLOAT_EQ(rm.mindist, 20);
    // The half-size pixel (1, 1) covers the block from (2, 2) to (3, 3), so an owner set only at
    // (2, 2) fills the whole block after doubling.
    EXPECT_EQ(rmowner[rmidx(3, 3)], 1);
    // An odd size rounds down and doubling cannot bring the lost line back: 9 x 7 becomes 4 x 3,
    // then 8 x 6.
    smallgrid(9, 7, 1, true);
    halvemap();
    doublemap();
    EXPECT_EQ(rm.w, 8);
    EXPECT_EQ(rm.h, 6);
}

TEST_F(gengrid, HalvingAveragesPictureBlocks)
{
    smallgrid(2, 2, 1, true);
    const uint8_t px[4] = {10, 20, 30, 40};
    for (int i = 0; i < 4; i++) rmimage[i * 4] = px[i];
    halvemap();
    // The four first bytes sum to 100, and 102 >> 2 gives 25. Adding 2 before the shift makes the
    // division by four round to nearest.
    EXPECT_EQ(rmimage[0], (10 + 20 + 30 + 40 + 2) >> 2);
}

TEST_F(gengrid, BlendingWhiteNeverGivesTheMarkerColour)
{
    smallgrid(4, 4, 1, true);
    rmsetpixel(1, 1, 10, 20, 30, 77);
    // Even at full strength the blend stops at 254 in each colour byte, so pure white stays free
    // for markers. The fourth byte keeps the value it was set with.
    rmblendpixel(1, 1, 255, 255, 255, 255);
    const uint8_t *p = &rmimage[rmidx(1, 1) * 4];
    EXPECT_EQ(p[0], 254);
    EXPECT_EQ(p[1], 254);
    EXPECT_EQ(p[2], 254);
    EXPECT_EQ(p[3], 77);
    rmblendpixel(-1, 0, 1, 1, 1, 255);  // outside: ignored
    // Colour values past a byte are held at 255, not cut to their low bits: 300 would otherwise
    // turn into 44.
    rmsetpixel(2, 2, 300, 400, 0, 5);
    EXPECT_EQ(rmimage[rmidx(2, 2) * 4], 255);
}

// Counts pixels whose first byte is not 0. This works because smallgrid zeroes the picture and the
// discs counted here are pure first-channel colour; a disc with 0 in that channel would count as
// nothing.
int painted()
{
    int n = 0;
    for (long long i = 0; i < static_cast<long long>(rm.w) * rm.h; i++)
        if (rmimage[i * 4] != 0) n++;
    return n;
}

// The painted radius is the given one times strength over 15: 15 at strength 15, and 5 at strength
// 5. The edge is open, so a pixel at distance 14 is painted and one at exactly 15 is not.
TEST_F(gengrid, DiscStrengthFifteenPaintsTheFullRadiusFiveAThird)
{
    smallgrid(64, 64, 1, true);
    initrmnoise();
    rmdisc(32, 32, 15, 255, 0, 0, 15);
    const int full = painted();
    // Every pixel within the radius along the row is painted.
    EXPECT_NE(rmimage[rmidx(32 + 14, 32) * 4], 0);
    EXPECT_EQ(rmimage[rmidx(32 + 15, 32) * 4], 0);
    smallgrid(64, 64, 1, true);
    rmdisc(32, 32, 15, 255, 0, 0, 5);
    EXPECT_EQ(rmimage[rmidx(32 + 5, 32) * 4], 0) << "strength 5 paints a radius of 5";
    // A third of the radius means about a ninth of the area, well under the quarter allowed here.
    EXPECT_LT(painted(), full / 4);
    // Sea pixels are never painted.
    smallgrid(64, 64, 1, true);
    sea(0, 0, 63, 63);
    rmdisc(32, 32, 15, 255, 0, 0, 15);
    EXPECT_EQ(painted(), 0);
}

// The disc as first written, a pixel at a time through the grid's calls.
void plaindisc(int x, int y, float c, int r, int g, int b, int s)
{
    // Strengths of 15 and above keep the full radius c, and lower ones shrink it in proportion: c
    // 12 at strength 5 gives 4. A negative strength gives a negative radius and leaves at the next
    // line, before any noise is drawn.
    const float l = std::min(c, c * static_cast<float>(s) / 15.0f);
    if (!(l > 0)) return;
    auto paint = [&](int px, int py, float d) {
        px = rmwrapx(px);
        py = rmwrapy(py);
        // Sea pixels return before the noise is drawn, so they do not move the cursor. A faster
        // form has to skip them in the same way, or every later pixel gets a different noise
        // value.
        if (rmsea(px, py)) return;
        const float n = rmnoisef(0);
        // The strength falls off linearly from s at the centre towards 0 at distance c, with a
        // small shift from the noise. It is measured against c and not against the shrunken radius
        // l, so a weak disc still has some strength left at its edge.
        const int str = static_cast<int>(((n - 0.5f) * 0.1f + (c - d) / c) * static_cast<float>(s));
        rmblendpixel(px, py, r, g, b, str);
    };
    for (int i = 0; static_cast<float>(i) < l; i++)
        for (int j = 0; static_cast<float>(j) < l; j++) {
            // The comparison uses squares and is strict, so pixels at exactly the radius are left
            // out.
            if (static_cast<float>(i * i + j * j) >= l * l) continue;
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            // Only one quadrant is walked and each offset is mirrored into the other three. The
            // tests for 0 keep pixels on the axes from being painted twice, which would blend them
            // twice and draw extra noise. The order of the four calls decides which noise value
            // each pixel gets.
            paint(x - j, y - i, d);
            if (j != 0) paint(x + j, y - i, d);
            if (i != 0) paint(x - j, y + i, d);
            if (i != 0 && j != 0) paint(x + j, y + i, d);
        }
}

// Discs paint the pixels, and move the noise cursor, as the plain disc
// does: in the middle, over the edges clamped and wrapped, over sea, on a
// picture of any colours (white near), at strengths past 15 and below 0,
// and with no picture at all (the noise is drawn all the same); a negative
// strength paints nothing.
TEST_F(gengrid, DiscsPaintAsThePlainDisc)
{
    struct disccase {
        int x, y;
        float c;
        int r, g, b, s, hwrap, vwrap;
        bool image;
    };
    const disccase cases[] = {{32, 32, 15, 255, 0, 0, 15, 0, 0, true},  {2, 60, 20, 104, 96, 88, 50, 0, 0, true},
                              {1, 1, 9.5f, 255, 255, 255, 10, 1, 1, true}, {63, 30, 12, 70, 89, 34, 5, 1, 0, true},
                              {30, 63, 30, 254, 255, 255, 300, 0, 1, true}, {20, 20, 7, 10, 20, 30, -4, 0, 0, true},
                              {40, 10, 14, 103, 125, 51, 8, 0, 0, false}};
    // Both forms start from the same grid, picture, noise table and cursor, with k 0 the plain one
    // and k 1 the fast one. Equal cursors at the end show that both drew the same number of noise
    // values, even where there is no picture to compare.
    for (const disccase &d : cases) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << " c " << d.c << " s " << d.s);
        std::vector<uint8_t> pictures[2];
        int64_t cursors[2];
        for (int k = 0; k < 2; k++) {
            smallgrid(64, 64, 1, d.image);
            rm.hwrap = d.hwrap;
            rm.vwrap = d.vwrap;
            sea(40, 40, 63, 50);
            seamfix(77);  // the same noise table for both
            initrmnoise();
            rmnoisecur[0] = RMNOISELEN - 40;  // the cursor wraps within the disc
            // Every seventh byte is 255 and the others are spread by i * 37, so channels already
            // at the top of the range are blended too.
            if (d.image)
                for (long long i = 0; i < 64LL * 64 * 4; i++) rmimage[i] = static_cast<uint8_t>(i % 7 == 0 ? 255 : i * 37);
            if (k == 0) plaindisc(d.x, d.y, d.c, d.r, d.g, d.b, d.s);
            else rmdisc(d.x, d.y, d.c, d.r, d.g, d.b, d.s);
            if (d.image) pictures[k].assign(rmimage, rmimage + 64 * 64 * 4);
            cursors[k] = rmnoisecur[0];
        }
        EXPECT_EQ(pictures[1], pictures[0]);
        EXPECT_EQ(cursors[1], cursors[0]);
        // Guards against two forms that agree only because neither did anything. Negative
        // strengths are left out, as they draw no noise at all.
        if (d.s > 0) EXPECT_NE(cursors[0], RMNOISELEN - 40) << "the disc drew noise";
    }
}

TEST_F(gengrid, BorderDistanceInTheFirstColumnIsAtMostOne)
{
    for (int wrap = 0; wrap < 2; wrap++) {
        smallgrid(40, 20, 1);
        rm.hwrap = wrap;
        provinces(1);
        own(0, 0, 39, 19, 1);
        precalc(0);
        // The first column counts as lying on the border even when the grid wraps and the province
        // continues on the other side.
        EXPECT_LE(borderdist(1, 0, 10), 1) << "wrap " << wrap;
        // Rows do not wrap in either round, so from row 10 of 20 the nearest edge is about ten
        // pixels away with or without the horizontal wrap.
        EXPECT_GE(borderdist(1, 20, 10), 8);
        EXPECT_EQ(borderdist(2, 20, 10), 0) << "not the province's pixel";
    }
}

TEST_F(gengrid, BorderLengthsOfProvincesThatDoNotTouchAreZero)
{
    smallgrid(30, 10, 1);
    provinces(3);
    own(0, 0, 9, 9, 1);
    own(10, 0, 19, 9, 2);
    own(20, 0, 29, 9, 3);
    // The sea lies over the border of 1 and 2 in rows 0 to 4, and the river pixels in rows 7 to 9
    // of column 9. Only rows 5 and 6 of that border stay dry.
    sea(8, 0, 11, 4);
    for (int y = 7; y <= 9; y++) rmh[rmidx(9, y)] = RIVERHEIGHT;
    // The boxes that the border scans run over are made here from the owners, so this has to come
    // after the rectangles are filled.
    precalc(0);
    EXPECT_EQ(LB(1, 3), 0);
    EXPECT_EQ(SB(1, 3), 0);
    EXPECT_EQ(RB(1, 3), 0);
    // A border is counted from the province whose box reaches one column
    // and row before it; the box's own last row and column are not scanned.
    EXPECT_EQ(SB(2, 1), 7) << "river pixels lie below the sea level too";
    EXPECT_EQ(RB(2, 1), 2);
    EXPECT_EQ(LB(2, 1), 2);
    EXPECT_EQ(LB(3, 2), 9);
    // The same border asked from the other side gives 0: the box of province 1 ends at column 9
    // and its scan stops at column 8. The order of the arguments matters.
    EXPECT_EQ(LB(1, 2), 0);
    int l = 0, s = 0;
    EXPECT_EQ(countlandsea(1, &l, &s), 100);
    // Province 1 holds columns 8 and 9 of the sea, two by five pixels, plus the three river
    // pixels: 13 of its 100.
    EXPECT_EQ(s, 4 * 5 / 2 + 3);
    EXPECT_EQ(rmbox[0].x1, -1) << "every pixel is owned";
}

TEST_F(gengrid, OneCapitalIsTriedNearTheCentre)
{
    smallgrid(400, 300, 5);
    CreateCapitals(0, 1, 37);
    ASSERT_EQ(highestland, 1);
    EXPECT_LE(std::abs(landmap[1].x - 200), 2);
    EXPECT_LE(std::abs(landmap[1].y - 150), 2);
    EXPECT_EQ(landmap[1].terrain, 0u);
}

TEST_F(gengrid, CapitalsOnAMapWithoutSeaAreAllLandAndNoSeaCapitalIsAdded)
{
    smallgrid(400, 300, 5);
    rm.seapart = 0;
    CreateCapitals(0, 12, 37);
    ASSERT_EQ(highestland, 12);
    for (int l = 1; l <= 12; l++) EXPECT_EQ(landmap[l].terrain, 0u);
    // mindist: sqrt((300 - 37) * (400 - 37) / 60) = 39
    EXPECT_FLOAT_EQ(rm.mindist, 39);
    CSC(0, 37);
    EXPECT_EQ(highestland, 12);
    EXPECT_EQ(seasquare(100, 100, 40), 0);
    EXPECT_EQ(coastsquare(100, 100, 40), 0);
}

TEST_F(gengrid, SquareTestsCountQuarters)
{
    smallgrid(100, 100, 5);
    sea(0, 0, 99, 49);
    // The square 40..59: 10 of 20 rows are sea.
    EXPECT_EQ(seasquare(50, 50, 20), 0);
    EXPECT_EQ(coastsquare(50, 50, 20), 1);
    EXPECT_EQ(seasquare(50, 20, 20), 1);
    EXPECT_EQ(coastsquare(50, 20, 20), 0);
    // With no samples, a share of sea would be nothing out of nothing, so a square this small must
    // answer 0 even in open sea.
    EXPECT_EQ(seasquare(50, 20, 1), 0) << "a square without samples is not sea";
}

TEST_F(gengrid, CentreOfAnEmptyWindowIsTheCorner)
{
    smallgrid(90, 60, 5);
    provinces(2);
    landmap[1].x = 10;
    landmap[1].y = 10;
    landmap[2].x = 80;
    landmap[2].y = 50;
    own(70, 40, 89, 59, 2);
    int x, y;
    // Province 1 has a marker but owns no pixels, so there is nothing to average and the expected
    // centre is 0, 0.
    FC(1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    FC(2, &x, &y);
    // Columns 70 to 89 average 79.5 and rows 40 to 59 average 49.5; both are cut to whole pixels.
    EXPECT_EQ(x, 79);
    EXPECT_EQ(y, 49);
}

// Centring every capital in one walk of the grid gives each province the
// centre FC gives it alone, on every kind of wrap: scattered pixels, some a
// wrap away from their capital and some outside its window, capitals at
// the edges.
TEST_F(gengrid, CentringAllCapitalsGivesEachTheCentreFCGivesIt)
{
    struct wrapcase {
        int hwrap, vwrap;
    };
    for (const wrapcase c : {wrapcase{0, 0}, wrapcase{1, 0}, wrapcase{0, 1}, wrapcase{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "wrap " << c.hwrap << c.vwrap);
        smallgrid(61, 47, 5);
        rm.hwrap = c.hwrap;
        rm.vwrap = c.vwrap;
        constexpr int n = 12;
        provinces(n);
        for (int l = 1; l <= n; l++) {
            landmap[l].x = static_cast<int16_t>((l * 17) % 61);
            // Provinces 1 and 2 are put on the top and bottom rows, and 3 and 4 on the first and
            // last columns just below, so that windows reach over each edge.
            landmap[l].y = static_cast<int16_t>(l == 1 ? 0 : l == 2 ? 46 : (l * 11) % 47);
        }
        landmap[3].x = 0;
        landmap[4].x = 60;
        // A generator of its own, restarted for each kind of wrap, gives the same scattered owners
        // every time without touching the seam's numbers. The high bits are used because the low
        // bits of such a generator repeat after short periods.
        uint32_t k = 12345;
        for (int y = 0; y < 47; y++)
            for (int x = 0; x < 61; x++) {
                k = k * 1103515245u + 12345u;
                // The remainder runs from 0 to 14 with only 12 provinces, so 13 and 14 are owners
                // without a capital, which the single walk must pass over.
                rmowner[rmidx(x, y)] = static_cast<int16_t>((k >> 16) % (n + 3));  // 0 and above n too
            }
        struct centre {
            int x, y;
        };
        // The expected centres are gathered before CenterCapitals runs, because it moves the
        // markers that the single-province centres start from.
        std::vector<centre> want;
        for (int l = 1; l <= n; l++) {
            int x, y;
            FC(l, &x, &y);
            // On a wrapping axis a centre may fall just outside the grid and is brought back by
            // one grid length. The clamp afterwards covers the axes that do not wrap.
            if (rm.hwrap) x = x < 0 ? x + rm.w : x >= rm.w ? x - rm.w : x;
            if (rm.vwrap) y = y < 0 ? y + rm.h : y >= rm.h ? y - rm.h : y;
            want.push_back({std::clamp(x, 0, rm.w - 1), std::clamp(y, 0, rm.h - 1)});
        }
        // CenterCapitals leaves the provinces numbered by row and then column, so the expected
        // centres are put in that order before comparing by number.
        std::sort(want.begin(), want.end(),
                  [](const centre &a, const centre &b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        CenterCapitals(0);
        for (int l = 1; l <= n; l++) {
            EXPECT_EQ(landmap[l].x, want[l - 1].x) << "province " << l;
            EXPECT_EQ(landmap[l].y, want[l - 1].y) << "province " << l;
        }
    }
}

TEST_F(gengrid, MindistKeepsItsFirstValueWhenPlacingNeedsMoreTries)
{
    // Every square of the map is coast: no try is accepted until the
    // spacing has shrunk below a stripe.
    smallgrid(200, 200, 5);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 200; x++)
            if ((x / 3) % 2) rmh[rmidx(x, y)] = -5;
    CreateCapitals(0, 2, 37);
    EXPECT_EQ(highestland, 2);
    // The first spacing is the root of 163 * 163 / 10, about 51.5, cut to 51. The shrinking needed
    // to place the capitals among stripes three pixels wide must not show in rm.mindist, which
    // later phases scale by.
    EXPECT_FLOAT_EQ(rm.mindist, std::trunc(std::sqrt((163.0f * 163.0f) / 10)));
}

TEST_F(gengrid, SortingOrdersByRowThenColumnWithTheirTerrain)
{
    provinces(4);
    const int pos[4][2] = {{5, 9}, {3, 2}, {1, 9}, {8, 2}};
    for (int l = 1; l <= 4; l++) {
        landmap[l].x = static_cast<int16_t>(pos[l - 1][0]);
        landmap[l].y = static_cast<int16_t>(pos[l - 1][1]);
        // The terrain serves as a tag holding the old number, so the check below shows that it
        // travels with its marker. Rows come first: both markers of row 2 go before those of row
        // 9, whatever their columns.
        landmap[l].terrain = static_cast<uint64_t>(l);
    }
    sortcapitals();
    const int want[4][3] = {{3, 2, 2}, {8, 2, 4}, {1, 9, 3}, {5, 9, 1}};
    for (int l = 1; l <= 4; l++) {
        EXPECT_EQ(landmap[l].x, want[l - 1][0]);
        EXPECT_EQ(landmap[l].y, want[l - 1][1]);
        EXPECT_EQ(landmap[l].terrain, static_cast<uint64_t>(want[l - 1][2]));
    }
}

TEST_F(gengrid, SeedOwnersKeepSeaProvincesOffDryLand)
{
    smallgrid(40, 40, 5);
    provinces(2);
    landmap[1].x = 10;
    landmap[1].y = 10;
    landmap[1].terrain = tmask(tb_sea);
    landmap[2].x = 30;
    landmap[2].y = 30;
    sea(0, 0, 19, 39);
    rmowner[rmidx(10, 10)] = 1;
    rmowner[rmidx(30, 30)] = 2;
    // One pass gives each province at most one new pixel, so many passes are needed before the
    // land province has spread from column 30 to the sea at column 19.
    for (int i = 0; i < 2000; i++) seedowners(1);
    int seaondry = 0, landonsea = 0, land = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++) {
            const int o = rmowner[rmidx(x, y)];
            if (o == 1 && !rmsea(x, y)) seaondry++;
            if (o == 2) land++;
            if (o == 2 && rmsea(x, y)) landonsea++;
        }
    EXPECT_EQ(seaondry, 0) << "a sea province never claims a dry pixel";
    EXPECT_GT(land, 1);
    // A land province takes a sea pixel only when a draw of 0 to 99 is at most 14, so 15 times in
    // 100.
    EXPECT_GT(landonsea, 0) << "a land province claims sea now and then";
    // A province that owns all it can reach gives up its walk.
    smallgrid(8, 8, 5);
    provinces(1);
    own(0, 0, 7, 7, 1);
    landmap[1].x = landmap[1].y = 3;
    // The walk can never step off its own pixels here. It is cut off once its steps exceed the 64
    // pixels of the grid; without that limit the pass would never end.
    EXPECT_EQ(seedowners(1), 0);
}

TEST_F(gengrid, GrowOwnersLeavesPixelsOwnedInTheLiveMap)
{
    smallgrid(20, 20, 5);
    provinces(2);
    own(0, 0, 9, 19, 1);
    own(10, 0, 19, 19, 2);
    rmowner[rmidx(5, 5)] = 0;
    // The answer is the number of pixels without an owner when the pass began, not the number
    // claimed. Pixel (5, 5) is left out of the check below, because its neighbours each aim in a
    // random direction and may all miss it.
    EXPECT_EQ(growowners(30, 1), 1);
    // Every pixel owned: nothing to claim, nothing changes hands.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++)
            if (!(x == 5 && y == 5)) {
                EXPECT_EQ(rmowner[rmidx(x, y)], x < 10 ? 1 : 2);
            }
}

TEST_F(gengrid, ExpownFullChanceFillsDryPixelsNextToLandInOnePass)
{
    smallgrid(20, 20, 5);
    provinces(1);
    own(0, 0, 9, 19, 1);
    // Columns 10 to 19 by 20 rows were free when the pass began, which makes 200. At chance 100 no
    // neighbour is passed over, so column 10 is certain to fill.
    EXPECT_EQ(expown(100, 50), 200);
    for (int y = 0; y < 20; y++) {
        EXPECT_EQ(rmowner[rmidx(10, y)], 1);
        // Neighbours are read from a copy of the owners taken at the start. Read from the live
        // grid, a sweep from left to right would carry province 1 across the whole map in one
        // pass.
        EXPECT_EQ(rmowner[rmidx(12, y)], 0) << "only the pixels next to it when the pass began";
    }
}

TEST_F(gengrid, PrettifyKeepsStraightBordersAndSwallowsLonePixels)
{
    smallgrid(20, 20, 5);
    provinces(2);
    own(0, 0, 9, 19, 1);
    own(10, 0, 19, 19, 2);
    rmowner[rmidx(15, 10)] = 1;
    prettifyborders(1, 0);
    EXPECT_EQ(rmowner[rmidx(15, 10)], 2);
    for (int y = 0; y < 20; y++) {
        EXPECT_EQ(rmowner[rmidx(9, y)], 1);
        EXPECT_EQ(rmowner[rmidx(10, y)], 2);
    }
}

TEST_F(gengrid, CornerContactMakesNoNeighbours)
{
    smallgrid(20, 20, 5);
    provinces(4);
    own(0, 0, 9, 9, 1);
    own(10, 10, 19, 19, 2);
    own(10, 0, 19, 9, 3);
    own(0, 10, 9, 19, 4);
    // 1 and 2 meet at one corner only; 3 and 4 likewise.
    FindAllNbors(0);
    EXPECT_EQ(nbrflags(1, 3), 0);
    auto linked = [](int a, int b) {
        for (int k = 0; k < MAXNBR && landmap[a].nbr[k] > 0; k++)
            if (landmap[a].nbr[k] == b) return true;
        return false;
    };
    EXPECT_TRUE(linked(1, 3));
    EXPECT_TRUE(linked(1, 4));
    EXPECT_FALSE(linked(1, 2));
    EXPECT_FALSE(linked(3, 4));
    EXPECT_EQ(asymmetriclink(), 0);
}

TEST_F(gengrid, DisownEdgesOnAnOpaquePictureChangesNothing)
{
    smallgrid(10, 10, 5, true);
    provinces(1);
    own(0, 0, 9, 9, 1);
    // The fourth byte decides ownership here, and smallgrid leaves it 0, so the picture is first
    // made opaque throughout. Then one pixel is lowered to 49, faint enough to lose its owner.
    for (long long i = 0; i < 100; i++) rmimage[i * 4 + 3] = 255;
    rmimage[rmidx(3, 3) * 4 + 3] = 49;
    disownedges(0);
    EXPECT_EQ(rmowner[rmidx(3, 3)], 0);
    EXPECT_EQ(rmowner[rmidx(4, 3)], 1);
}

// Two land provinces side by side with water along their border.
void riverfixture()
{
    // All pixels are dry here; each test lays its own water and then calls precalc. Province 3
    // exists but owns nothing, for tests that need a third one.
    smallgrid(40, 20, 5);
    // This has to follow smallgrid, which sets the spacing to 20. A border that reaches the sea
    // needs dry pixels of at least 0.05 times the spacing to score, so 2 here.
    rm.mindist = 40;
    provinces(3);
    own(0, 0, 19, 19, 1);
    own(20, 0, 39, 19, 2);
    landmap[1].x = 10;
    landmap[1].y = 10;
    landmap[2].x = 30;
    landmap[2].y = 10;
    addnborpair(1, 2);
}

TEST_F(gengrid, RiverCountZeroMakesNoRivers)
{
    riverfixture();
    sea(0, 0, 39, 1);
    precalc(0);
    // The number of tries is worked out from the river count, so 0 gives no tries even though this
    // border reaches the sea.
    CreateRivers(0, 0);
    EXPECT_EQ(nbrflags(1, 2), 0);
}

TEST_F(gengrid, BorderTouchingNeitherWaterNorRiverScoresZero)
{
    riverfixture();
    precalc(0);
    EXPECT_EQ(riverscore(1, 2), 0);
    // With three provinces, 1000 gives 1000 * 4 / 15 = 266 and four times that, 1064, random
    // pairs. None may be flagged while the border scores 0.
    CreateRivers(1000, 0);
    EXPECT_EQ(nbrflags(1, 2), 0);
    sea(0, 0, 39, 1);
    precalc(0);
    // Province 2 is named first because the dry length is counted over the first one's box. Column
    // 19 is dry in rows 2 to 18, which makes 17 pixels against the 2 needed.
    EXPECT_EQ(riverscore(2, 1), 1) << "reaches the sea";
    // No new precalc is needed, since the boxes depend on owners and not on heights. One carved
    // pixel on the border is enough for the higher score, whichever province is named first.
    rmh[rmidx(19, 10)] = RIVERHEIGHT;
    EXPECT_EQ(riverscore(1, 2), 2) << "touches a carved river";
    EXPECT_EQ(riverscore(2, 1), 2);
}

TEST_F(gengrid, TwoRiversPerProvinceAtMost)
{
    riverfixture();
    sea(0, 0, 39, 1);
    precalc(0);
    for (int k = 0; k < MAXNBR; k++) landmap[1].nbrflag[k] = 0;
    landmap[1].nbr[1] = 3;
    landmap[1].nbrflag[1] = bf_river;
    landmap[1].nbr[2] = 3;
    landmap[1].nbrflag[2] = bf_river;
    EXPECT_EQ(riverscore(1, 2), 0) << "two rivers already";
    // Province 1 goes back to a single river and province 2 is given its first, so each now has
    // one.
    landmap[1].nbr[2] = 0;
    landmap[1].nbrflag[2] = 0;
    landmap[2].nbr[1] = 3;
    landmap[2].nbrflag[1] = bf_river;
    EXPECT_EQ(riverscore(1, 2), 0) << "both have a river";
}

TEST_F(gengrid, CarvedRiverTurnsTheBorderToWater)
{
    riverfixture();
    precalc(0);
    dr(1, 2);
    EXPECT_EQ(rmh[rmidx(19, 10)], RIVERHEIGHT);
    EXPECT_EQ(rmh[rmidx(10, 10)], 5);
    // The scan from province 2 covers rows 0 to 18 of the border column, so 19 is the most it can
    // count.
    EXPECT_GT(RB(2, 1), 15);
}

TEST_F(gengrid, NarrowRiverGetsABridgeInPlaceOfItsFlag)
{
    riverfixture();
    settings.bridges = 100;
    for (int y = 0; y < 20; y++) rmh[rmidx(19, y)] = rmh[rmidx(20, y)] = RIVERHEIGHT;
    setborderflag(1, 2, bf_river);
    precalc(0);
    makebridges(0);
    // The whole flag is compared, so this also shows that the river bit is gone and not merely
    // joined by the bridge's.
    EXPECT_EQ(nbrflags(1, 2), 16);
    EXPECT_EQ(nbrflags(2, 1), 16);
}

TEST_F(gengrid, NoBridgeWhenTheWaterAtTheMidpointIsAThirdProvinces)
{
    riverfixture();
    settings.bridges = 100;
    for (int y = 0; y < 20; y++) rmh[rmidx(19, y)] = rmh[rmidx(20, y)] = RIVERHEIGHT;
    // The midpoint of the markers (10, 10) and (30, 10) is (20, 10), which now belongs to province
    // 3. The rest of the river still lies between 1 and 2.
    own(19, 8, 21, 12, 3);
    setborderflag(1, 2, bf_river);
    precalc(0);
    makebridges(0);
    EXPECT_EQ(nbrflags(1, 2), bf_river);
}

TEST_F(gengrid, CaveTunnelTakesTheShorterWayAcrossTheWrap)
{
    smallgrid(100, 20, -10);
    rm.hwrap = 1;
    rm.mindist = 20;
    provinces(2);
    landmap[1].x = 5;
    landmap[1].y = 10;
    landmap[2].x = 95;
    landmap[2].y = 10;
    // The markers are 90 columns apart straight across and 10 apart over the edge.
    connectcaves(1, 2);
    EXPECT_EQ(rmowner[rmidx(0, 10)] != 0 || rmowner[rmidx(99, 10)] != 0, true) << "the tunnel crosses the edge";
    EXPECT_EQ(rmowner[rmidx(50, 10)], 0) << "not the long way round";
    EXPECT_FLOAT_EQ(rmh[rmidx(5, 10)], 100) << "floor at the sea level + 100";
}

void islandfixture()
{
    smallgrid(60, 60, -20);
    rm.mindist = 20;
    provinces(2);
    // Province 2 is laid over the whole grid first and province 1 then cut into it, which leaves 2
    // as a ring ten pixels wide. The other order would wipe out province 1.
    own(0, 0, 59, 59, 2);
    own(10, 10, 49, 49, 1);
    landmap[1].terrain = tmask(tb_sea) | tmask(tb_deepsea);
    landmap[2].terrain = tmask(tb_sea);
    landmap[1].x = landmap[1].y = 30;
    landmap[2].x = landmap[2].y = 2;
    addnborpair(1, 2);
    precalc(0);
}

TEST_F(gengrid, NoIslandsAtPercentageZero)
{
    islandfixture();
    rmextraislands = 0;
    EXPECT_EQ(extraislands(0), 0);
    EXPECT_EQ(landmap[1].terrain, tmask(tb_sea) | tmask(tb_deepsea));
}

TEST_F(gengrid, OpenSeaBecomesAnIslandAboutHalfDryWithItsOwnersKept)
{
    islandfixture();
    rmextraislands = 100;
    std::vector<int16_t> before(rmowner, rmowner + 3600);
    // The open sea around it then has a land neighbour and stays sea.
    EXPECT_EQ(extraislands(0), 1);
    EXPECT_TRUE(landmap[2].terrain & tmask(tb_sea));
    EXPECT_EQ(landmap[1].terrain & (tmask(tb_sea) | tmask(tb_deepsea)), 0u);
    int l = 0, s = 0;
    countlandsea(1, &l, &s);
    EXPECT_GT(l, 0);
    // The difference equals the sum only when one of the counts is 0, so this holds as long as the
    // island is neither all dry nor all wet.
    EXPECT_LT(std::abs(l - s), l + s) << l << " " << s;
    EXPECT_EQ(std::vector<int16_t>(rmowner, rmowner + 3600), before);
}

TEST_F(gengrid, SeaWithALandNeighbourBehindAnImpassableBorderIsNoIsland)
{
    islandfixture();
    landmap[2].terrain = 0;
    setborderflag(1, 2, bf_impassable);
    rmextraislands = 100;
    // A land neighbour rules the island out even when the border to it cannot be crossed.
    EXPECT_EQ(extraislands(0), 0);
    EXPECT_TRUE(landmap[1].terrain & tmask(tb_sea));
}

TEST_F(gengrid, PlainWorldCountsFeatures)
{
    for (int forests : {2, 3}) {
        provinces(10);
        for (int l = 1; l <= forests; l++) landmap[l].terrain = tmask(tb_forest);
        // Of ten provinces, two forests still count as plain and three do not. Each round calls
        // provinces again, which clears the terrain of the round before.
        EXPECT_EQ(PlainWorld(0), forests == 2 ? 1 : 0) << forests;
    }
    EXPECT_EQ(PlainWorld(5), 1) << "a plane not in use";
}

TEST_F(gengrid, CreateTerrainsLeavesCaveWallsAndAddsOnlyBits)
{
    provinces(40);
    for (int l = 1; l <= 20; l++) landmap[l].terrain = tmask(tb_cavewall);
    for (int l = 21; l <= 30; l++) landmap[l].terrain = tmask(tb_sea) | tmask(tb_deepsea);
    for (int l = 31; l <= 40; l++) landmap[l].terrain = tmask(tb_sea);
    settings.gorgepart = 100;
    settings.kelppart = 100;
    createterrains(0);
    for (int l = 1; l <= 20; l++) EXPECT_EQ(landmap[l].terrain, tmask(tb_cavewall));
    for (int l = 21; l <= 30; l++) {
        EXPECT_TRUE(landmap[l].terrain & tmask(tb_highlands)) << "deep sea: a gorge";
        EXPECT_FALSE(landmap[l].terrain & tmask(tb_forest));
    }
    for (int l = 31; l <= 40; l++) {
        EXPECT_TRUE(landmap[l].terrain & tmask(tb_forest)) << "shallow sea: kelp";
        EXPECT_FALSE(landmap[l].terrain & tmask(tb_highlands));
    }
}

TEST_F(gengrid, ContinentSizesByModeAndVictoryPoints)
{
    // The provinces form a chain 1-2-3-4, with the impassable border between 1 and 2 and the river
    // between 2 and 3. From 2, mode 1 reaches 3 and 4, while mode 0 stays where it is.
    provinces(4);
    addnborpair(1, 2);
    addnborpair(2, 3);
    addnborpair(3, 4);
    setborderflag(1, 2, bf_impassable);
    setborderflag(2, 3, bf_river);
    clearcontsize();
    EXPECT_EQ(contsize(1, 1, 1), 1) << "mode 1 stops at the impassable border";
    EXPECT_EQ(contsize(2, 1, 1), 3);
    EXPECT_EQ(contsize(2, 0, 1), 1) << "mode 0 stops at the river too";
    clearcontsize();
    land[3].lval3 = 1;  // victory points
    EXPECT_EQ(contsize(2, 1, 0), 1) << "a province with victory points is not crossed";
    // The last argument lets provinces with victory points be crossed, but it is not part of what
    // the cache remembers. A caller that changes it must call clearcontsize first; after that the
    // same question gives 3.
    EXPECT_EQ(contsize(2, 1, 1), 1) << "the cached answer";
    clearcontsize();
    EXPECT_EQ(contsize(2, 1, 1), 3);
    EXPECT_EQ(contsize(0, 1, 1), 0);
    land[3].lval3 = 0;
}

TEST_F(gengrid, LonelyProvinceIsLinkedToTheNearestMarker)
{
    provinces(3);
    landmap[1].x = 0;
    landmap[2].x = 50;
    landmap[3].x = 20;
    addnborpair(1, 2);
    // Province 3 has no link; its marker is 20 columns from province 1 and 30 from province 2, so
    // it should be joined to 1.
    fixlonelylands();
    EXPECT_NE(nbrflags(3, 1) | 1, 0);
    bool linked = false;
    for (int k = 0; k < MAXNBR && landmap[3].nbr[k] > 0; k++) linked |= landmap[3].nbr[k] == 1;
    EXPECT_TRUE(linked);
    EXPECT_EQ(asymmetriclink(), 0);
}

TEST_F(gengrid, CountBorderPixelsAcrossTheWrap)
{
    smallgrid(20, 10, 5);
    rm.hwrap = 1;
    provinces(2);
    own(0, 0, 17, 9, 1);
    own(18, 0, 19, 9, 2);
    countborderpix(2);
    EXPECT_GT(bordercount[1], 3);
    rm.hwrap = 0;
    own(0, 0, 17, 9, 1);
    countborderpix(2);
    const int eastonly = bordercount[1];
    rm.hwrap = 1;
    // With the wrap on, column 19 also meets column 0, so province 1 touches province 2 on both
    // sides and the count must exceed the one taken at columns 17 and 18 alone.
    countborderpix(2);
    EXPECT_GT(bordercount[1], eastonly);
}

TEST_F(gengrid, BorderMountainsWithTargetZeroMakeNone)
{
    provinces(3);
    addnborpair(1, 2);
    rm.bordermounts = 0;
    bordermountains(0);
    EXPECT_EQ(nbrflags(1, 2), 0);
    // A map of only sea gives up after its attempts.
    for (int l = 1; l <= 3; l++) landmap[l].terrain = tmask(tb_sea);
    rm.bordermounts = 5;
    bordermountains(0);
    EXPECT_EQ(nbrflags(1, 2), 0);
}

}  // namespace

namespace {

using namespace genfx;

class genextra : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        freshrun(5);
        clearlands(1);
        clearplanes();
    }
    void TearDown() override
    {
        freermbuffers();
        seamunfix();
        resetsettings();
    }
};

TEST_F(genextra, SeaRegionWithoutACapitalGetsOneUnlessSmallerThanAQuarterSquare)
{
    smallgrid(400, 300, 5);
    provinces(12);
    for (int l = 1; l <= 12; l++) {
        landmap[l].x = static_cast<int16_t>(40 + (l % 4) * 90);
        landmap[l].y = static_cast<int16_t>(40 + (l / 4) * 80);
    }
    // The pattern puts province 5 at (130, 120), inside the large sea laid next. Left there, that
    // region would already hold a capital and none would be added.
    landmap[5].x = landmap[5].y = 250;  // clear of both seas
    sea(100, 100, 159, 159);            // 60 x 60: room for a capital
    sea(300, 50, 306, 56);              // 7 x 7: smaller than a quarter spacing
    for (int l = 1; l <= 12; l++) ASSERT_FALSE(rmsea(landmap[l].x, landmap[l].y)) << l;
    CSC(0, 37);
    ASSERT_EQ(highestland, 13);
    EXPECT_GE(landmap[13].x, 100);
    EXPECT_LE(landmap[13].x, 159);
    EXPECT_GE(landmap[13].y, 100);
    EXPECT_LE(landmap[13].y, 159);
    EXPECT_TRUE(landmap[13].terrain & tmask(tb_sea));
    // Run again: the region now has its capital.
    CSC(0, 37);
    // The pass can be repeated without adding a second capital to the same region.
    EXPECT_EQ(highestland, 13);
    // Dry regions all hold a capital already.
    CEC(0, 37);
    EXPECT_EQ(highestland, 13);
}

TEST_F(genextra, IslandStopsAfterTwoHundredStepsAndLosesItsSeaBitsAllTheSame)
{
    smallgrid(60, 60, -100000);
    rm.mindist = 20;
    provinces(1);
    own(0, 0, 59, 59, 1);
    landmap[1].terrain = tmask(tb_sea) | tmask(tb_deepsea);
    landmap[1].x = landmap[1].y = 30;
    precalc(0);
    rmextraislands = 100;
    EXPECT_EQ(extraislands(0), 1);
    // The province stops being sea even though no pixel came up dry, so land terrain does not
    // prove that a province has land pixels.
    EXPECT_EQ(landmap[1].terrain, 0u);
    int l = 0, s = 0;
    countlandsea(1, &l, &s);
    EXPECT_EQ(l, 0) << "200 raises of 10 cannot lift a sea this deep";
    // 200 raises of 10 add at most 2000, which brings the centre to -98000; the 1 is slack.
    EXPECT_LE(rmh[rmidx(30, 30)], -100000 + 2000 + 1);
}

TEST_F(genextra, ContinentSizeModeZeroAnswersFromItsCacheWhateverTheVictoryPoints)
{
    provinces(3);
    addnborpair(1, 2);
    addnborpair(2, 3);
    land[2].lval3 = 2;
    // The order of the calls below matters: the first fills the mode 0 cache, the second reads it
    // back despite its different last argument, and the third counts all three provinces in mode
    // 1.
    clearcontsize();
    EXPECT_EQ(contsize(1, 0, 0), 1) << "the province with victory points is not crossed";
    EXPECT_EQ(contsize(1, 0, 1), 1) << "asked again with them: the cached answer";
    EXPECT_EQ(contsize(1, 1, 1), 3) << "mode 1 has its own cache";
    land[2].lval3 = 0;
}

}  // namespace

namespace {

using namespace genfx;

class genkeep : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        freshrun(6);
        clearlands(1);
        clearplanes();
    }
    void TearDown() override
    {
        // The saved heights are dropped as well, so that no later test can restore them into its
        // own grid.
        freermhbackup();
        freermbuffers();
        seamunfix();
        resetsettings();
    }
};

TEST_F(genkeep, HeightBackupComesBackOnlyToAGridOfItsSize)
{
    smallgrid(10, 8, 3);
    SaveRMH();
    rmh[5] = 99;
    RestoreRMH();
    EXPECT_FLOAT_EQ(rmh[5], 3);
    rmh[5] = 99;
    smallgrid(12, 8, 7);
    // The backup holds 80 heights and the grid now has 96, so copying it in would leave the grid
    // mixed; it must be left alone.
    RestoreRMH();
    EXPECT_FLOAT_EQ(rmh[5], 7) << "another size keeps its own heights";
    freermhbackup();
    RestoreRMH();
    EXPECT_FLOAT_EQ(rmh[5], 7);
}

TEST_F(genkeep, NearestMarkerOfThePlane)
{
    provinces(3);
    landmap[1].x = 0;
    landmap[1].y = 0;
    landmap[2].x = 10;
    landmap[2].y = 0;
    landmap[3].x = 10;
    landmap[3].y = 0;
    int out = 0;
    // From (7, 4) the markers at (10, 0) are 3 and 4 away along the axes, so 5, while the one at
    // the origin is about 8.
    EXPECT_FLOAT_EQ(nearestlanddist(0, 7, 4, &out), 5);
    EXPECT_EQ(out, 2) << "the first of equal markers";
    EXPECT_FLOAT_EQ(nearestlanddist(-1, 7, 4, &out), -1);
    EXPECT_EQ(out, -1);
    highestplane = 1;
    // A last number below the first makes a plane in use without provinces. The search then finds
    // nothing and answers a huge distance, so callers should look for -1 in the province instead.
    plane[1].first = 1;
    plane[1].last = 0;
    EXPECT_FLOAT_EQ(nearestlanddist(1, 7, 4, &out), std::sqrt(99999999.0f));
    EXPECT_EQ(out, -1);
}

TEST_F(genkeep, EnclosedProvinceOpensOneOfItsMountainBorders)
{
    provinces(3);
    addnborpair(1, 2);
    addnborpair(1, 3);
    // Both links of province 1 are closed, so it has no way out until at least one of them loses
    // its impassable bit.
    setborderflag(1, 2, bf_impassable | 32);
    setborderflag(1, 3, bf_impassable | 32);
    openenclosedlands();
    const int open2 = !(nbrflags(1, 2) & bf_impassable), open3 = !(nbrflags(1, 3) & bf_impassable);
    EXPECT_GE(open2 + open3, 1);
    EXPECT_EQ(asymmetriclink(), 0);
}

TEST_F(genkeep, BorderBlockAloneCountsItsRuns)
{
    clearplanes();
    highestplane = 1;
    plane[1].first = 11;
    plane[1].last = 12;
    bigmap[1].width = 6;
    bigmap[1].height = 2;
    ASSERT_EQ(newborderimage(1, 0), 1);
    // Three pixels in a row make one run in each of the two rows; the pixels left unset must give
    // no run.
    for (int x = 0; x < 3; x++) setborderpix(1, x, 0, 11);
    for (int x = 3; x < 6; x++) setborderpix(1, x, 1, 12);
    scratchdir d;
    const std::string p = d / "b.txt";
    FILE *f = std::fopen(p.c_str(), "wb");
    EXPECT_EQ(b2mf(1, f), 2);
    // Closed before reading back, since text still held in the stream's buffer would be missing
    // from the file.
    std::fclose(f);
    // Provinces are written by their place within the plane: 11 is the plane's first and becomes
    // 1, and 12 becomes 2. The numbers before it are column, row and run length.
    EXPECT_EQ(scratchdir::get(p), "#pb 0 0 3 1\n#pb 3 1 3 2\n");
    FlushBigMap(1);
}

}  // namespace
