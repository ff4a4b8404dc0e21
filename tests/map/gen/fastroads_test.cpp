// The generator's fast loops against their plain forms, kept here as they
// were written first: on many seeds and grids, wrapping or not, both give the
// same owners, counts and levels and leave the cosmetic generator at the same
// number.
#include "genfx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "map/gen/growth.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/provinces/terrain.h"
#include "world/provinces/border.h"
#include "map/gen/grid.h"
#include "map/gen/rivers.h"
#include "world/provinces/land.h"

namespace {

using namespace genfx;

bool seaprov(int l)
{
    return (landmap[l].terrain & tmask(tb_sea)) != 0;
}

int nearland(int x, int y)
{
    return landnear(x, y, static_cast<int>(0.2f * rm.mindist));
}

int plainseedowners(int s)
{
    int claims = 0;
    const long long limit = static_cast<long long>(rm.w) * rm.h;
    for (int i = 1; i <= highestland; i++) {
        int x = landmap[i].x, y = landmap[i].y;
        if (s == 2) {
            x &= ~1;
            y &= ~1;
        }
        x = rmwrapx(x);
        y = rmwrapy(y);
        long long steps = 0;
        bool gaveup = false;
        do {
            const int dx = rnd(3) - 1;
            const int dy = rnd(3) - 1;
            x = rmwrapx(x + s * dx);
            y = rmwrapy(y + s * dy);
            if (++steps > limit) {
                gaveup = true;
                break;
            }
        } while (rmowner[rmidx(x, y)] == i);
        if (gaveup) continue;
        int16_t &o = rmowner[rmidx(x, y)];
        if (o != 0) continue;
        const bool sea = rmsea(x, y);
        if (seaprov(i)) {
            if (!sea) continue;
        } else if (sea && rnd(100) > 14) {
            continue;
        }
        o = static_cast<int16_t>(i);
        claims++;
    }
    return claims;
}

int plaingrowowners(int a, int b)
{
    std::vector<int16_t> copy(rmowner, rmowner + static_cast<long long>(rm.w) * rm.h);
    int unowned = 0;
    for (int y = 0; y < rm.h; y++)
        for (int x = 0; x < rm.w; x++) {
            const int e = copy[rmidx(x, y)];
            if (e == 0) {
                unowned++;
                continue;
            }
            const int dy = rnd(3) - 1;
            const int dx = rnd(3) - 1;
            const int tx = rmwrapx(x + dx), ty = rmwrapy(y + dy);
            int16_t &t = rmowner[rmidx(tx, ty)];
            if (t != 0) continue;
            const bool sea = rmsea(tx, ty);
            bool claim;
            if (seaprov(e)) {
                if (sea && !nearland(tx, ty)) claim = true;
                else claim = rnd(100) < b;
            } else {
                if (!sea) claim = true;
                else claim = rnd(100) < a || nearland(tx, ty);
            }
            if (claim) t = static_cast<int16_t>(e);
        }
    return unowned;
}

int plainexpown(int a, int b)
{
    std::vector<int16_t> copy(rmowner, rmowner + static_cast<long long>(rm.w) * rm.h);
    int unowned = 0;
    for (int y = 0; y < rm.h; y++)
        for (int x = 0; x < rm.w; x++) {
            int16_t &p = rmowner[rmidx(x, y)];
            if (p != 0) continue;
            unowned++;
            const bool sea = rmsea(x, y);
            bool done = false;
            for (int dy = -1; dy <= 1 && !done; dy++)
                for (int dx = -1; dx <= 1 && !done; dx++) {
                    const int nx = rmwrapx(x + dx), ny = rmwrapy(y + dy);
                    const int w = copy[rmidx(nx, ny)];
                    if (w == 0) continue;
                    if (rnd(100) >= a) continue;
                    bool claim;
                    if (!seaprov(w)) {
                        if (!sea) claim = true;
                        else claim = rnd(100) < 25 || nearland(nx, ny);
                    } else {
                        if (sea && !nearland(nx, ny)) claim = true;
                        else claim = rnd(100) < b;
                    }
                    if (claim) {
                        p = static_cast<int16_t>(w);
                        done = true;
                    }
                }
        }
    return unowned;
}

// Border pixels of a and b of one class over the whole of a's box, as the
// scan was before it was narrowed to b's box.
int plainborderlen(int a, int b, int kind)
{
    const rmboxrec &bx = rmbox[a];
    const int y0 = std::max(bx.y0 - 1, 0), y1 = bx.y1 - 1;
    const int x0 = std::max(bx.x0 - 1, 0), x1 = bx.x1 - 1;
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            const int f = rmownerat(x, y);
            int g = rmownerat(x + 1, y);
            if (g == f) {
                g = rmownerat(x, y + 1);
                if (g == f) continue;
            }
            if (!((a == f && b == g) || (a == g && b == f))) continue;
            const float h = rmh[rmidx(x, y)];
            if (kind == 0 ? h >= rm.sealevel : kind == 1 ? h < rm.sealevel : h == RIVERHEIGHT) n++;
        }
    return n;
}

int plainriverscore(int a, int b)
{
    const rmboxrec &bx = rmbox[a];
    int found = 0;
    for (int y = bx.y0 - 1; y <= bx.y1 + 1; y++) {
        if (y < 0 || y + 1 >= rm.h) continue;
        for (int x = bx.x0 - 1; x <= bx.x1 + 1; x++) {
            if (x < 0 || x + 1 >= rm.w) continue;
            const int f = rmowner[rmidx(x, y)];
            int g = rmowner[rmidx(x + 1, y)];
            if (g == f) {
                g = rmowner[rmidx(x, y + 1)];
                if (g == f) continue;
            }
            if (!((a == f && b == g) || (a == g && b == f))) continue;
            const float ht = rmh[rmidx(x, y)];
            if (ht == RIVERHEIGHT) return 2;
            if (ht < rm.sealevel) found = 1;
        }
    }
    if (found && static_cast<float>(plainborderlen(a, b, 0)) >= 0.05f * rm.mindist) return 1;
    return 0;
}

class gengridfast : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        freshrun(99);
    }
    void TearDown() override
    {
        freermbuffers();
        seamunfix();
        resetsettings();
    }

    // A grid of blobs of sea and land, n provinces (every fourth a sea
    // province) with markers anywhere, the markers' pixels owned.
    void world(uint32_t seed, int w, int h, int n, int hwrap, int vwrap)
    {
        seamfix(seed);
        smallgrid(w, h, 5);
        rm.hwrap = hwrap;
        rm.vwrap = vwrap;
        rm.mindist = 12;
        for (int k = 0; k < 6; k++) {
            const int x = rnd(w), y = rnd(h), r = 2 + rnd(w / 4);
            sea(std::max(0, x - r), std::max(0, y - r), std::min(w - 1, x + r), std::min(h - 1, y + r));
        }
        provinces(n);
        for (int l = 1; l <= n; l++) {
            landmap[l].x = static_cast<int16_t>(rnd(w));
            landmap[l].y = static_cast<int16_t>(rnd(h));
            if (l % 4 == 0) landmap[l].terrain = tmask(tb_sea);
            rmowner[rmidx(landmap[l].x, landmap[l].y)] = static_cast<int16_t>(l);
        }
    }
    std::vector<int16_t> owners() const
    {
        return std::vector<int16_t>(rmowner, rmowner + static_cast<long long>(rm.w) * rm.h);
    }
    void setowners(const std::vector<int16_t> &o) { std::copy(o.begin(), o.end(), rmowner); }
};

struct gridcase {
    int w, h, n, hwrap, vwrap;
};
constexpr gridcase grids[] = {{61, 47, 9, 0, 0}, {64, 48, 14, 1, 0}, {52, 60, 11, 0, 1}, {40, 40, 7, 1, 1}};

// The walks, the growing and the filling of the dividing, pass after pass
// from the same start: the same owners, answers and next number.
TEST_F(gengridfast, DividingDrawsAsThePlainLoops)
{
    for (uint32_t seed = 1; seed <= 12; seed++)
        for (const gridcase &g : grids) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " grid " << g.w << "x" << g.h << " wrap " << g.hwrap
                                            << g.vwrap);
            world(seed, g.w, g.h, g.n, g.hwrap, g.vwrap);
            const std::vector<int16_t> start = owners();
            const uint32_t from = 1000 + seed;
            std::vector<int> plain, fast;
            seamsrand(from);
            for (int pass = 0; pass < 40; pass++) plain.push_back(plainseedowners(pass % 3 == 2 ? 2 : 1));
            for (int pass = 0; pass < 3; pass++) plain.push_back(plaingrowowners(30 + 20 * pass, 1 + pass * 2));
            for (int pass = 0; pass < 3; pass++) plain.push_back(plainexpown(60 + 20 * pass, 15 + pass * 17));
            // Growing on over a grid nearly full: most owned pixels aim at owned ones.
            for (int pass = 0; pass < 8; pass++) plain.push_back(plaingrowowners(75, 5));
            plain.push_back(seamrand());
            const std::vector<int16_t> plaingrid = owners();
            // With and without the sea and near-land answers held.
            for (const bool held : {false, true}) {
                SCOPED_TRACE(held ? "held" : "asked");
                fast.clear();
                setowners(start);
                seamsrand(from);
                if (held) holdheights();
                for (int pass = 0; pass < 40; pass++) fast.push_back(seedowners(pass % 3 == 2 ? 2 : 1));
                for (int pass = 0; pass < 3; pass++) fast.push_back(growowners(30 + 20 * pass, 1 + pass * 2));
                for (int pass = 0; pass < 3; pass++) fast.push_back(expown(60 + 20 * pass, 15 + pass * 17));
                for (int pass = 0; pass < 8; pass++) fast.push_back(growowners(75, 5));
                freeheights();
                fast.push_back(seamrand());
                EXPECT_EQ(fast, plain);
                EXPECT_TRUE(owners() == plaingrid);
            }
        }
}

// A province owning all it can reach gives its walk up after as many steps
// as the grid has pixels, in both forms.
TEST_F(gengridfast, WalkThatCannotLeaveGivesUpAsThePlainOne)
{
    smallgrid(8, 8, 5);
    provinces(1);
    own(0, 0, 7, 7, 1);
    landmap[1].x = landmap[1].y = 3;
    seamsrand(5);
    EXPECT_EQ(plainseedowners(1), 0);
    const int plainnext = seamrand();
    seamsrand(5);
    EXPECT_EQ(seedowners(1), 0);
    EXPECT_EQ(seamrand(), plainnext);
}

// Border lengths and river scores scanned over both provinces' boxes give
// what the scan over the first province's box gives, for every pair and
// owner 0.
TEST_F(gengridfast, BorderScansNarrowedToBothBoxesCountAsTheWholeBox)
{
    int rivers = 0, lands = 0;
    for (uint32_t seed = 1; seed <= 6; seed++)
        for (const gridcase &g : grids) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " grid " << g.w << "x" << g.h);
            world(seed, g.w, g.h, g.n, g.hwrap, g.vwrap);
            for (int pass = 0; pass < 60; pass++) seedowners(1);
            while (expown(100, 50) > 0) {
            }
            for (int k = 0; k < 40; k++) rmh[rmidx(rnd(g.w), rnd(g.h))] = RIVERHEIGHT;
            precalc(0);
            for (int a = 0; a <= g.n; a++)
                for (int b = 0; b <= g.n + 1; b++) {
                    if (rmbox[a].x1 < 0) continue;
                    SCOPED_TRACE(testing::Message() << a << "-" << b);
                    EXPECT_EQ(LB(a, b), plainborderlen(a, b, 0));
                    EXPECT_EQ(SB(a, b), plainborderlen(a, b, 1));
                    EXPECT_EQ(RB(a, b), plainborderlen(a, b, 2));
                    if (a >= 1 && b >= 1) {
                        const int r = riverscore(a, b);
                        EXPECT_EQ(r, plainriverscore(a, b));
                        if (r == 2) rivers++;
                        if (r == 1) lands++;
                    }
                }
        }
    EXPECT_GT(rivers, 0);
    EXPECT_GT(lands, 0);
}

// The rivers as first drawn: every pair one rnd(h) after another, the
// neighbour lists walked, the score asked afresh.
void plaincreaterivers(int r)
{
    const int h = highestland;
    const long long a = static_cast<long long>(r) * (h + 1) / 15;
    const long long d = static_cast<long long>(h + 1) * a;
    auto neighbours = [](int f, int g) {
        for (int k = 0; k < MAXNBR && landmap[f].nbr[k] > 0; k++)
            if (landmap[f].nbr[k] == g) return true;
        return false;
    };
    auto sea = [](int l) { return (landmap[l].terrain & tmask(tb_sea)) != 0; };
    for (long long t = 0; t < d; t++) {
        const int f = rnd(h) + 1;
        const int g = rnd(h) + 1;
        if (!neighbours(f, g) || sea(f) || sea(g)) continue;
        const int s = riverscore(f, g);
        if (s > 1 || (s > 0 && t < a)) {
            setborderflag(f, g, bf_river);
            dr(f, g);
        }
    }
}

// Rivers drawn with the pairs' numbers as runs and the neighbours as bits
// carve the heights, flag the borders and leave the generator as the plain
// drawing does, on grids wrapping and not, few rivers and many.
TEST_F(gengridfast, RiversDrawAsThePlainLoop)
{
    int carved = 0;
    for (uint32_t seed = 1; seed <= 6; seed++)
        for (const gridcase &g : grids)
            for (int many : {15, 600}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " grid " << g.w << "x" << g.h << " rivers " << many);
                world(seed, g.w, g.h, g.n, g.hwrap, g.vwrap);
                for (int pass = 0; pass < 60; pass++) seedowners(1);
                while (expown(100, 50) > 0) {
                }
                FindAllNbors(0);
                precalc(0);
                const std::vector<float> heights(rmh, rmh + g.w * g.h);
                std::vector<landmaprec> lands(landmap.begin(), landmap.begin() + g.n + 1);
                std::vector<float> result[2];
                std::vector<int> flags[2];
                int next[2];
                for (int k = 0; k < 2; k++) {
                    std::copy(heights.begin(), heights.end(), rmh);
                    std::copy(lands.begin(), lands.end(), landmap.begin());
                    seamsrand(500 + seed);
                    if (k == 0) plaincreaterivers(many);
                    else CreateRivers(many, 0);
                    result[k].assign(rmh, rmh + g.w * g.h);
                    for (int l = 1; l <= g.n; l++)
                        for (int j = 0; j < MAXNBR; j++) flags[k].push_back(landmap[l].nbrflag[j]);
                    next[k] = seamrand();
                }
                EXPECT_EQ(result[1], result[0]);
                EXPECT_EQ(flags[1], flags[0]);
                EXPECT_EQ(next[1], next[0]);
                if (result[0] != heights) carved++;
            }
    EXPECT_GT(carved, 0) << "some rivers were carved";
}

// The share below a level read from the sorted samples is partbelow's, for
// levels below, between, on and above the heights, NaN heights among them.
TEST_F(gengridfast, SortedSamplesGiveTheShareBelowAsPartbelow)
{
    for (uint32_t seed = 1; seed <= 8; seed++)
        for (const gridcase &g : grids) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " grid " << g.w << "x" << g.h);
            world(seed, g.w, g.h, g.n, g.hwrap, g.vwrap);
            for (int i = 0; i < g.w * g.h; i++) rmh[i] = static_cast<float>(rnd(400)) * 0.5f - 60;
            if (seed % 2) rmh[rmidx(0, 0)] = rmh[rmidx(2, 4)] = std::nanf("");
            const rmsamples s = belowsamples();
            for (float level = -70; level <= 150; level += 0.25f) ASSERT_EQ(partbelowin(s, level), partbelow(level)) << level;
            EXPECT_EQ(partbelowin(s, std::nanf("")), partbelow(std::nanf("")));
        }
}

// Padding and centring in one copy gives the grids and markers of padding
// and then centring.
TEST_F(gengridfast, PaddingAroundIsPaddingThenCentring)
{
    for (const int pad : {0, 2, 6, 7}) {
        SCOPED_TRACE(pad);
        world(3, 30, 20, 5, 0, 0);
        rmimage = static_cast<uint8_t *>(mymalloc(30 * 20 * 4));
        for (int i = 0; i < 30 * 20 * 4; i++) rmimage[i] = static_cast<uint8_t>(rnd(256));
        padmap(pad, pad + 1);
        padmapcentred(pad / 2, (pad + 1) / 2);
        const std::vector<int16_t> o = owners();
        const std::vector<float> hgt(rmh, rmh + rm.w * rm.h);
        const std::vector<uint8_t> img(rmimage, rmimage + rm.w * rm.h * 4);
        std::vector<int> marks;
        for (int l = 1; l <= 5; l++) marks.push_back(landmap[l].x * 1000 + landmap[l].y);
        const int w = rm.w, h = rm.h;
        world(3, 30, 20, 5, 0, 0);
        rmimage = static_cast<uint8_t *>(mymalloc(30 * 20 * 4));
        for (int i = 0; i < 30 * 20 * 4; i++) rmimage[i] = static_cast<uint8_t>(rnd(256));
        padmaparound(pad, pad + 1);
        ASSERT_EQ(rm.w, w);
        ASSERT_EQ(rm.h, h);
        EXPECT_TRUE(owners() == o);
        EXPECT_TRUE(std::equal(hgt.begin(), hgt.end(), rmh));
        EXPECT_TRUE(std::equal(img.begin(), img.end(), rmimage));
        for (int l = 1; l <= 5; l++) EXPECT_EQ(landmap[l].x * 1000 + landmap[l].y, marks[l - 1]);
    }
}

// While the pool is on a grid given back comes out again for the next grid
// of its size, small blocks and other sizes do not; turned off, it frees
// what it holds and hands out nothing.
TEST_F(gengridfast, GridPoolHandsBackGridsOfTheSameSizeOnlyWhileOn)
{
    const long long big = 512 * 1024;
    rmgridpool(1);
    void *a = rmgridalloc(big);
    freeif(a);
    void *other = rmgridalloc(big + 2);
    EXPECT_NE(other, a);
    EXPECT_EQ(rmgridalloc(big), a);
    void *small = rmgridalloc(1000);
    freeif(small);
    const int frees = heapfrees();
    freeif(a);
    EXPECT_EQ(heapfrees(), frees) << "a grid waits in the pool";
    std::vector<void *> many;
    for (int k = 1; k <= 12; k++) many.push_back(rmgridalloc(big + 16 * k));
    for (void *p : many) freeif(p);
    freeif(other);
    rmgridpool(0);
    void *after = rmgridalloc(big + 2);
    EXPECT_NE(after, other);
    freeif(after);
    // `a`, twelve more and `other` into a pool of eight: six freed on the
    // way, eight when it is turned off, then `after` itself.
    EXPECT_EQ(heapfrees(), frees + 6 + 8 + 1) << "the pool keeps at most eight";
}

}  // namespace
