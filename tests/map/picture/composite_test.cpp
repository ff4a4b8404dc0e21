// The picture of a tga map as a player sees it: changed terrain and cold
// provinces, unexplored land hidden and faded, rendered alike on one thread
// and on the work threads; and when a rendered picture is outdated.
#include "../paint/paintfx.h"

#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "map/picture/composite.h"

namespace {

using paintfx::rgbacol;

// A plane 0 of w x h pixels: the file's picture in a colour per province,
// and the border image giving provinces 1 (left third), 2 (middle third)
// and 3 (right third).
class compositing : public paintfx::painting {
protected:
    // Path of the plane's picture file. The ground textures lie beside it under the same stem, as
    // m_forest.tga does for m.tga.
    std::string pic;
    // Size of the plane, set by makeplane. owner divides by w, and at uses it as the row length,
    // so makeplane has to run before either.
    int w = 0, h = 0;
    void SetUp() override
    {
        // The base comes first because it makes the data folder and ground pictures; the world and
        // the big maps are then emptied so that makeplane builds on nothing old.
        paintfx::painting::SetUp();
        clearlands(1);
        clearplanes();
        for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
    }
    void TearDown() override
    {
        resetbigmaps();
        paintfx::painting::TearDown();
    }
    // Red tells the provinces apart: 40, 80 and 120 for provinces 1, 2 and 3.
    static rgbacol filecolour(int p) { return {40 * p, 0, 255 - 40 * p, 255}; }
    void makeplane(int pw, int ph, uint8_t wrap = 0, int pflags = 0)
    {
        // Set before the loops below, because owner reads w.
        w = pw, h = ph;
        highestland = 3;
        plane[0].first = 1;
        plane[0].last = 3;
        plane[0].wrap = wrap;
        plane[0].pflags = pflags;
        std::vector<rgbacol> px;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) px.push_back(filecolour(owner(x)));
        pic = d / "m.tga";
        paintfx::writepic(pic, w, h, px);
        bigmaprec &b = bigmap[0];
        mystrcpy(b.imagepath, pic.c_str(), BIGMAPPATHLEN);
        // A test may lay a second plane over its first: the old border goes.
        FlushBigMap(0);
        b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
        b.borderw = w, b.borderh = h;
        b.width = w, b.height = h;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) b.border[static_cast<long long>(y) * w + x] = static_cast<int16_t>(owner(x));
        for (int l = 1; l <= 3; l++) {
            // Equal terrain and mapterrain mean the province is unchanged since the map was made.
            // A test that sets terrain alone makes a changed province; one that sets both keeps it
            // unchanged.
            landmap[l].terrain = landmap[l].mapterrain = 0;
            land[l].scale[sc_cold] = -3;  // warm whatever the season
        }
    }
    // Integer division cuts the width into thirds: at width 30, columns 0 to 9 give 1, 10 to 19
    // give 2 and 20 to 29 give 3.
    int owner(int x) const { return 1 + x * 3 / w; }
    void texture(const char *suffix, rgbacol c)
    {
        // A single pixel is enough, since the texture then has the same colour wherever it is
        // sampled. The cache is emptied so that the new file is found.
        paintfx::writepic(d / (std::string("m_") + suffix + ".tga"), 1, 1, {c});
        clearimgcache();
    }
    rgbacol at(const uint8_t *img, int x, int y) const
    {
        const uint8_t *p = img + (static_cast<long long>(y) * w + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The caller owns the returned pixels and must release them with myfree. The size is checked
    // here because at relies on w and h matching the buffer.
    uint8_t *render()
    {
        int rw = 0, rh = 0;
        uint8_t *img = RenderMapTGA(0, pic.c_str(), &rw, &rh);
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        return img;
    }
};

TEST_F(compositing, UnchangedWarmProvinceKeepsTheFilePixels)
{
    makeplane(30, 10);
    // All three textures are there to be picked, so file colours in the result show that an
    // unchanged warm province takes none of them.
    texture("plain", {1, 2, 3, 255});
    texture("plainw", {4, 5, 6, 255});
    texture("winter", {7, 8, 9, 255});
    uint8_t *img = render();
    for (int x : {0, 15, 29}) EXPECT_EQ(at(img, x, 5), filecolour(owner(x))) << x;
    myfree(img);
}

TEST_F(compositing, ColdProvinceWithoutTexturesIsWhitened)
{
    makeplane(30, 10);
    std::vector<rgbacol> px;
    // Province 1 covers columns 0 to 9, so it holds black (0 to 4) and white (5 to 9), and one
    // render shows both ends of the whitening.
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 30; x++) px.push_back(x < 5 ? rgbacol{0, 0, 0, 255} : rgbacol{255, 255, 255, 255});
    paintfx::writepic(pic, 30, 10, px);
    land[1].scale[sc_cold] = 4;
    uint8_t *img = render();
    EXPECT_EQ(at(img, 2, 2), (rgbacol{100, 100, 100, 255})) << "black becomes grey 100";
    EXPECT_EQ(at(img, 7, 2), (rgbacol{255, 255, 255, 255})) << "white stays white";
    EXPECT_EQ(at(img, 12, 2), (rgbacol{255, 255, 255, 255})) << "a warm province is left";
    myfree(img);
}

TEST_F(compositing, ColdProvinceTakesItsWinterTexture)
{
    makeplane(30, 10);
    texture("forestw", {9, 99, 199, 255});
    // Terrain and mapterrain get the same bit, so the province counts as unchanged and the cold
    // alone brings in the texture.
    landmap[2].terrain = landmap[2].mapterrain = tmask(tb_forest);
    land[2].scale[sc_cold] = 4;
    uint8_t *img = render();
    EXPECT_EQ(at(img, 15, 5), (rgbacol{9, 99, 199, 255}));
    myfree(img);
}

TEST_F(compositing, ChangedForestHighlandShowsTheHighlandTexture)
{
    makeplane(30, 10);
    texture("forest", {10, 200, 10, 255});
    texture("highland", {150, 140, 100, 255});
    // mapterrain stays 0, which makes the province changed. Textures exist for both of its bits,
    // and the highland one wins.
    landmap[2].terrain = tmask(tb_forest) | tmask(tb_highlands);
    uint8_t *img = render();
    EXPECT_EQ(at(img, 15, 5), (rgbacol{150, 140, 100, 255}));
    EXPECT_EQ(at(img, 2, 5), filecolour(1));
    myfree(img);
}

TEST_F(compositing, UnexploredLandIsHiddenAndFadedUnlessTheMapSaysNo)
{
    makeplane(600, 20);
    landmap[3].terrain = tmask(TB_HIDDEN);
    landmap[2].terrain = tmask(TB_HIDDEN);
    uint8_t *img = render();
    EXPECT_EQ(at(img, 10, 10), filecolour(1)) << "explored land keeps its look";
    // The fourth value is left out and becomes 0; the loop compares just the red.
    const rgbacol unknown = {10 + gp_unknown, 20 + gp_unknown, 30 + gp_unknown};
    // Explored land ends at column 199, so column 351 is 152 pixels away and beyond the fade. The
    // pattern's colour is still there under an alpha of 0.
    for (int x = 200 + 151; x < 600; x += 13) {
        EXPECT_EQ(at(img, x, 10)[3], 0) << x;
        EXPECT_EQ(at(img, x, 10)[0], unknown[0]) << "covered with the unknown pattern";
    }
    EXPECT_EQ(at(img, 100, 10)[3], 255);
    myfree(img);
    // Provinces 2 and 3 are still hidden, so only the flag can account for the second render
    // showing the file's colour at full alpha.
    plane[0].pflags = pf_nohide;
    img = render();
    EXPECT_EQ(at(img, 500, 10), filecolour(3)) << "#mapnohide keeps pixels and alpha";
    myfree(img);
}

TEST_F(compositing, FadeOfAWrappingPlaneReachesTheFarEdge)
{
    for (uint8_t wrap : {0, 1}) {
        // Provinces are 300 columns wide here. Column 898 is two steps from column 0 across the
        // seam, but 599 from column 299, the nearest explored one when the plane does not wrap.
        makeplane(900, 20, wrap);
        landmap[2].terrain = landmap[3].terrain = tmask(TB_HIDDEN);
        uint8_t *img = render();
        if (wrap) EXPECT_GT(at(img, 898, 10)[3], 0) << "the far edge lies beside the explored land";
        else EXPECT_EQ(at(img, 898, 10)[3], 0);
        myfree(img);
    }
}

// A plane of many provinces in stripes, a third unexplored, rendered on one
// thread or the work threads.
TEST_F(compositing, WorkThreadsRenderTheSamePicture)
{
    for (uint8_t wrap : {0, 1, 2, 3}) {
        uint32_t sums[2] = {0, 0};
        for (int threads = 0; threads < 2; threads++) {
            settings.nothread = threads ? 0 : 1;
            if (threads) createworkthreads();
            makeplane(700, 1000, wrap);
            bigmaprec &b = bigmap[0];
            // makeplane sets up three provinces, so the highest land and the plane's last land are
            // raised after it, and the border is then filled again.
            highestland = 60;
            plane[0].last = 60;
            // Stripes of 70 x 100 pixels, ten to a row: x 75, y 250 gives 1 + 20 = 21, so province
            // 22. The % 60 makes the lower rows use provinces 1 to 40 a second time.
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    b.border[static_cast<long long>(y) * w + x] =
                        static_cast<int16_t>(1 + (x / 70 + (y / 100) * 10) % 60);
            // Every third province is hidden, 20 of the 60. All are made warm again, as makeplane
            // did so for the first three alone.
            for (int l = 1; l <= 60; l++) {
                landmap[l].terrain = l % 3 == 0 ? tmask(TB_HIDDEN) : 0;
                landmap[l].mapterrain = 0;
                land[l].scale[sc_cold] = -3;
            }
            uint8_t *img = render();
            sums[threads] = checksum(img, static_cast<int64_t>(w) * h * 4);
            myfree(img);
        }
        EXPECT_EQ(sums[1], sums[0]) << "wrap " << int(wrap);
    }
}

TEST_F(compositing, LoadBigMapRendersAndNotesTheProvinces)
{
    makeplane(30, 10);
    landmap[3].terrain = tmask(TB_HIDDEN);
    activeplane = 0;
    ASSERT_EQ(LoadBigMap(), 1) << maperror;
    ASSERT_NE(bigmap[0].rgba, nullptr);
    EXPECT_EQ(bigmap[0].width, 30);
    EXPECT_EQ(bigmap[0].outdated, 0);
    // The terrain the picture was rendered from is noted per province, the hidden bit included.
    EXPECT_EQ(snapterrain[3], tmask(TB_HIDDEN));
    const uint8_t *first = bigmap[0].rgba;
    EXPECT_EQ(LoadBigMap(), 1);
    // The same address shows that the second call returned 1 without rendering a new picture.
    EXPECT_EQ(bigmap[0].rgba, first) << "an up-to-date picture is kept";
}

TEST_F(compositing, OutdatedByExploringNotByTheColdOfTheUnknown)
{
    makeplane(30, 10);
    landmap[3].terrain = tmask(TB_HIDDEN);
    activeplane = 0;
    ASSERT_EQ(LoadBigMap(), 1) << maperror;
    // The unexplored province turns cold: nothing to show yet.
    land[3].scale[sc_cold] = 4;
    // Scales are read through a cache, so a changed scale counts only after the cache is cleared.
    clearallscales();
    checkoutdated();
    EXPECT_EQ(bigmap[0].outdated, 0);
    // Bits outside the look (rivers, sizes) never outdate.
    landmap[1].terrain |= tmask(tb_freshwater) | tmask(tb_large);
    checkoutdated();
    EXPECT_EQ(bigmap[0].outdated, 0);
    // Exploring it does.
    landmap[3].terrain = 0;
    checkoutdated();
    EXPECT_EQ(bigmap[0].outdated, 1);
    // Rendering again resets the mark; without this the last check would pass on the mark left by
    // the exploring.
    ASSERT_EQ(LoadBigMap(), 1);
    EXPECT_EQ(bigmap[0].outdated, 0);
    // A known province growing cold does too.
    land[1].scale[sc_cold] = 4;
    clearallscales();
    checkoutdated();
    EXPECT_EQ(bigmap[0].outdated, 1);
}

}  // namespace
