// The map picture cut into tile textures: tile layout, edge padding, the
// marker dots painted over, transparency and the levels drawn at each zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "../view/viewfx.h"
#include "map/picture/maptex.h"
#include "media/gl/glseam.h"
#include "runtime/heap.h"
#include "world/game/settings.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"

namespace {

// The pixels of every texture made, as uploaded.
struct upload {
    int level, w, h;
    std::vector<uint8_t> px;
};
std::vector<upload> uploads;
bool keeppixels = true;  // off for the largest pictures: their sizes are enough

glfns recording()
{
    glfns f = glnone;
    f.teximage = [](int level, int, int w, int h, unsigned, unsigned, const void *px) {
        const auto *p = static_cast<const uint8_t *>(px);
        if (!keeppixels) p = nullptr;
        uploads.push_back({level, w, h, p ? std::vector<uint8_t>(p, p + static_cast<size_t>(w) * h * 4) : std::vector<uint8_t>()});
    };
    return f;
}
const glfns recfns = recording();

class MapTex : public viewfx::viewworld {
protected:
    const glfns *keepgl = nullptr;
    int keepmip = 1, keepfast = 0;
    void SetUp() override
    {
        viewworld::SetUp();
        keepgl = gl, keepmip = mapmipmaps, keepfast = settings.fastgrx;
        gl = &recfns;
        maptexheadless = 1;
        settings.fastgrx = 0;
        uploads.clear();
    }
    void TearDown() override
    {
        freebigmaptex();
        gl = keepgl;
        maptexheadless = 0;
        keeppixels = true;
        mapmipmaps = keepmip;
        settings.fastgrx = keepfast;
        uploads.clear();
        viewworld::TearDown();
    }
    // An opaque w x h picture of one grey on the active plane, ready drawn.
    static uint8_t *picture(int w, int h)
    {
        bigmaprec &b = bigmap[0];
        b.width = w, b.height = h;
        b.rgba = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
        for (long long i = 0; i < static_cast<long long>(w) * h; i++) {
            b.rgba[i * 4] = b.rgba[i * 4 + 1] = b.rgba[i * 4 + 2] = 100;
            b.rgba[i * 4 + 3] = 255;
        }
        b.imagepath[0] = 'x';
        return b.rgba;
    }
    static const uint8_t *texel(const upload &u, int x, int y) { return &u.px[(static_cast<size_t>(y) * u.w + x) * 4]; }
};

TEST_F(MapTex, OneWholeTile)
{
    picture(1024, 1024);
    CreateMapTextures();
    const bigmaprec &b = bigmap[0];
    EXPECT_EQ(b.texready, 1);
    EXPECT_NE(b.tiletex[0][0][0], 0u);
    EXPECT_EQ(b.tiletex[1][0][0], 0u);
    EXPECT_EQ(b.tiletex[0][1][0], 0u);
    EXPECT_EQ(b.lasttilew, 1024);
    EXPECT_EQ(b.lasttileh, 1024);
    ASSERT_EQ(uploads.size(), 9u);  // 1024 down to 4 pixels
    EXPECT_EQ(uploads[8].w, 4);
    EXPECT_EQ(bigmaptransparent, 0);
    // Ready and current: nothing made again.
    CreateMapTextures();
    EXPECT_EQ(uploads.size(), 9u);
}

TEST_F(MapTex, OnePixelMoreMakesASecondColumnWithPadding)
{
    uint8_t *p = picture(1025, 10);
    for (int y = 0; y < 10; y++) p[(static_cast<size_t>(y) * 1025 + 1024) * 4] = static_cast<uint8_t>(10 + y);
    mapmipmaps = 0;
    CreateMapTextures();
    const bigmaprec &b = bigmap[0];
    EXPECT_NE(b.tiletex[1][0][0], 0u);
    EXPECT_EQ(b.tiletex[0][0][1], 0u);  // no smaller levels
    EXPECT_EQ(b.lasttilew, 1);
    EXPECT_EQ(b.lasttileh, 10);
    ASSERT_EQ(uploads.size(), 2u);
    const upload &u = uploads[1];
    // The single column repeated over 8 more, the last row over 8 more.
    for (int x = 0; x <= 8; x++) EXPECT_EQ(texel(u, x, 3)[0], 13) << x;
    for (int y = 10; y <= 17; y++) EXPECT_EQ(texel(u, 0, y)[0], 19) << y;
    EXPECT_EQ(texel(u, 0, 18)[0], 0);
    // An opaque picture smaller than a tile is not see-through.
    EXPECT_EQ(bigmaptransparent, 0);
}

TEST_F(MapTex, MarkerDotsTakeTheColourBefore)
{
    uint8_t *p = picture(64, 4);
    auto set = [&](int x, int y, int r, int g, int bl) {
        uint8_t *q = p + (static_cast<size_t>(y) * 64 + x) * 4;
        q[0] = static_cast<uint8_t>(r), q[1] = static_cast<uint8_t>(g), q[2] = static_cast<uint8_t>(bl);
    };
    set(0, 0, 255, 255, 255);  // nothing before it: black
    set(10, 1, 0, 0, 200);
    set(11, 1, 255, 255, 255);
    set(12, 1, 255, 255, 255);
    set(63, 1, 0, 0, 201);
    set(0, 2, 255, 255, 255);  // carried over from the row above
    mapmipmaps = 0;
    CreateMapTextures();
    ASSERT_EQ(uploads.size(), 1u);
    const upload &u = uploads[0];
    struct row {
        int x, y, r, b;
    };
    const row rows[] = {{0, 0, 0, 0}, {11, 1, 0, 200}, {12, 1, 0, 200}, {0, 2, 0, 201}, {5, 3, 100, 100}};
    for (const row &r : rows) {
        EXPECT_EQ(texel(u, r.x, r.y)[0], r.r) << r.x << "," << r.y;
        EXPECT_EQ(texel(u, r.x, r.y)[2], r.b) << r.x << "," << r.y;
        EXPECT_EQ(texel(u, r.x, r.y)[3], 255);
    }
    // The picture itself keeps its dots: the provinces are found from them.
    EXPECT_EQ(p[0], 255);
}

TEST_F(MapTex, ASeeThroughTileMarksThePicture)
{
    uint8_t *p = picture(30, 30);
    p[3] = 100;
    CreateMapTextures();
    EXPECT_EQ(bigmaptransparent, 1);
    // Not tested under the fast graphics.
    freebigmaptex();
    bigmaptransparent = 0;
    settings.fastgrx = 1;
    CreateMapTextures();
    EXPECT_EQ(bigmaptransparent, 0);
}

TEST_F(MapTex, TheSmallestAndAWhollyClearPicture)
{
    picture(1, 1);
    CreateMapTextures();
    EXPECT_EQ(bigmap[0].texready, 1);
    EXPECT_EQ(bigmap[0].lasttilew, 1);
    EXPECT_EQ(bigmap[0].lasttileh, 1);
    EXPECT_EQ(bigmaptransparent, 0);
    freebigmaptex();
    FlushBigMap(0);
    uint8_t *p = picture(40, 40);
    for (int i = 0; i < 40 * 40; i++) p[i * 4 + 3] = 0;
    CreateMapTextures();
    EXPECT_EQ(bigmaptransparent, 1);
}

TEST_F(MapTex, AnOpaquePictureAfterASeeThroughOneClearsTheMark)
{
    uint8_t *p = picture(30, 30);
    p[3] = 100;
    CreateMapTextures();
    EXPECT_EQ(bigmaptransparent, 1);
    // The next map's picture is already in memory, so no load runs before
    // its tiles are made.
    freebigmaptex();
    FlushBigMap(0);
    picture(30, 30);
    CreateMapTextures();
    EXPECT_EQ(bigmap[0].texready, 1);
    EXPECT_EQ(bigmaptransparent, 0);
}

TEST_F(MapTex, LevelForTheZoom)
{
    struct row {
        float zoom;
        int level;
    };
    const row rows[] = {{4, 0}, {1, 0}, {0.25f, 0}, {0.2f, 1}, {0.1f, 2}, {0.01f, 5}, {0.0001f, 8}};
    for (const row &r : rows) {
        EXPECT_EQ(maptexlevel(r.zoom, 1), r.level) << r.zoom;
        EXPECT_EQ(maptexlevel(r.zoom, 0), 0) << r.zoom;
    }
}

TEST_F(MapTex, FreedWithTheirPlanes)
{
    picture(100, 100);
    CreateMapTextures();
    ASSERT_EQ(bigmap[0].texready, 1);
    freebigmaptex();
    EXPECT_EQ(bigmap[0].texready, 0);
    EXPECT_EQ(bigmap[0].tiletex[0][0][0], 0u);
    // An outdated picture is cut again.
    CreateMapTextures();
    EXPECT_EQ(bigmap[0].texready, 1);
}

TEST_F(MapTex, TheCacheFreesThePlanesACleanedWorldNoLongerHas)
{
    // Pictures, borders and overlays of three planes; then the world is
    // cleared, which leaves the highest plane at 0, and the cache is freed.
    for (int p = 0; p < 3; p++) {
        bigmap[p].rgba = static_cast<uint8_t *>(mymalloc(64));
        bigmap[p].border = static_cast<int16_t *>(mymalloc(64));
        bigmap[p].overlay = static_cast<uint16_t *>(mymalloc(64));
        bigmap[p].ovmode = 2;
    }
    highestplane = 2;
    clearworld(1);
    ASSERT_LT(highestplane, 2);
    FlushBigMapCache();
    for (int p = 0; p < 3; p++) {
        EXPECT_EQ(bigmap[p].rgba, nullptr) << p;
        EXPECT_EQ(bigmap[p].border, nullptr) << p;
        EXPECT_EQ(bigmap[p].overlay, nullptr) << p;
        EXPECT_EQ(bigmap[p].ovmode, 0) << p;
    }
}

// The tiles of the largest pictures: the big world's 5400 x 3600, and the
// widest and highest any map may have, 64 tiles of 1024.
TEST_F(MapTex, TilesOfLargePictures)
{
    struct row {
        int w, h, cols, rows, lastw, lasth;
    };
    const row rows[] = {
        {5400, 3600, 6, 4, 280, 528},
        {65536, 1, 64, 1, 1024, 1},
        {1, 65536, 1, 64, 1, 1024},
    };
    mapmipmaps = 0;
    keeppixels = false;
    for (const row &r : rows) {
        uploads.clear();
        picture(r.w, r.h);
        CreateMapTextures();
        const bigmaprec &b = bigmap[0];
        EXPECT_EQ(static_cast<int>(uploads.size()), r.cols * r.rows) << r.w << "x" << r.h;
        EXPECT_NE(b.tiletex[r.cols - 1][r.rows - 1][0], 0u);
        if (r.cols < MAPTILES) {
            EXPECT_EQ(b.tiletex[r.cols][0][0], 0u);
        }
        if (r.rows < MAPTILES) {
            EXPECT_EQ(b.tiletex[0][r.rows][0], 0u);
        }
        EXPECT_EQ(b.lasttilew, r.lastw) << r.w << "x" << r.h;
        EXPECT_EQ(b.lasttileh, r.lasth) << r.w << "x" << r.h;
        for (const upload &u : uploads) EXPECT_EQ(u.w, 1024);
        freebigmaptex();
        FlushBigMap(0);
    }
}

// Reading a map refuses a picture past the tiles, so these stops are never
// reached from a file; they stay to catch a picture made some other way.
TEST_F(MapTex, APicturePastTheTilesStops)
{
    mapmipmaps = 0;
    keeppixels = false;
    picture(65537, 1);
    EXPECT_EXIT(CreateMapTextures(), testing::ExitedWithCode(1), "cmt: map too wide");
    FlushBigMap(0);
    picture(1, 65537);
    EXPECT_EXIT(CreateMapTextures(), testing::ExitedWithCode(1), "cmt: map too high");
}

TEST_F(MapTex, NothingWithoutAContext)
{
    maptexheadless = 0;
    picture(100, 100);
    CreateMapTextures();
    EXPECT_EQ(bigmap[0].texready, 0);
    EXPECT_TRUE(uploads.empty());
}

// Tiles made again where the picture changed are the tiles a whole making
// gives for the changed picture, in the pixels drawn (the tile's own and
// its padding): marker dots at a tile's first pixel take the colour carried
// from the tile cut before it, and the other tiles keep their textures.
// With the smaller levels every tile is made again whole.
TEST_F(MapTex, TilesMadeAgainMatchAWholeMaking)
{
    constexpr int W = 2500, H = 1500, COLS = 3;
    struct row {
        const char *what;
        int x0, y0, x1, y1;
        int mip;
    };
    const row rows[] = {
        {"inside one tile", 1100, 1100, 1200, 1200, 0},
        {"across four tiles", 1000, 1000, 1050, 1050, 0},
        {"the last tile, to the picture's edge", 2400, 1400, 2499, 1499, 0},
        {"beyond the picture", 2400, 1400, 4000, 4000, 0},
        {"with the smaller levels", 1000, 10, 1030, 20, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        mapmipmaps = r.mip;
        freebigmaptex();
        if (bigmap[0].rgba) myfree(bigmap[0].rgba);
        uint8_t *px = picture(W, H);
        auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * W + x) * 4; };
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                at(x, y)[0] = static_cast<uint8_t>(x * 7 + y);
                at(x, y)[1] = static_cast<uint8_t>(y * 3);
                at(x, y)[2] = static_cast<uint8_t>(x ^ y);
            }
        // Dots where a tile begins, and the last pixel of the tile before
        // one of them a dot too.
        for (auto [x, y] : {std::pair{1024, 1024}, std::pair{0, 1024}, std::pair{1023, 1499}, std::pair{2048, 0},
                            std::pair{2499, 1023}})
            at(x, y)[0] = at(x, y)[1] = at(x, y)[2] = 255;
        CreateMapTextures();
        const bigmaprec before = bigmap[0];
        uploads.clear();
        for (int y = r.y0; y <= std::min(r.y1, H - 1); y++)
            for (int x = r.x0; x <= std::min(r.x1, W - 1); x++) at(x, y)[0] = 9, at(x, y)[1] = 200;
        refreshmaptiles(0, r.x0, r.y0, r.x1, r.y1);
        if (r.mip) {
            EXPECT_TRUE(uploads.empty());
            EXPECT_EQ(bigmap[0].texready, 0) << "made whole at the next drawing";
            continue;
        }
        const std::vector<upload> again = uploads;
        std::vector<std::pair<int, int>> touched;
        for (int tr = 0; tr * MAPTILE < H; tr++)
            for (int tc = 0; tc * MAPTILE < W; tc++) {
                const bool in = tc >= r.x0 / MAPTILE && tc <= std::min(r.x1, W - 1) / MAPTILE &&
                                tr >= r.y0 / MAPTILE && tr <= std::min(r.y1, H - 1) / MAPTILE;
                if (in)
                    touched.push_back({tc, tr});
                else
                    EXPECT_EQ(bigmap[0].tiletex[tc][tr][0], before.tiletex[tc][tr][0]) << tc << " " << tr;
            }
        ASSERT_EQ(again.size(), touched.size());
        freebigmaptex();
        uploads.clear();
        CreateMapTextures();
        for (size_t k = 0; k < touched.size(); k++) {
            const auto [tc, tr] = touched[k];
            const upload &whole = uploads[static_cast<size_t>(tr) * COLS + tc];
            const int a = std::min(W - tc * MAPTILE, MAPTILE), b = std::min(H - tr * MAPTILE, MAPTILE);
            int differ = 0;
            for (int y = 0; y < std::min(b + 8, MAPTILE); y++)
                for (int x = 0; x < std::min(a + 8, MAPTILE); x++)
                    if (std::memcmp(texel(again[k], x, y), texel(whole, x, y), 4)) differ++;
            EXPECT_EQ(differ, 0) << "tile " << tc << " " << tr;
        }
    }
}

// Before the tiles are made nothing is made for a change: the next drawing
// makes them all.
TEST_F(MapTex, NoTilesMadeAgainBeforeTheFirst)
{
    picture(1500, 800);
    refreshmaptiles(0, 0, 0, 100, 100);
    EXPECT_TRUE(uploads.empty());
    EXPECT_EQ(bigmap[0].texready, 0);
}

}  // namespace
