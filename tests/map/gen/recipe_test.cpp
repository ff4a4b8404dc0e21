// Map recipes: the stored heights, the plane's province numbers, loading the
// pixels once, old versions, the preview's size, and recipes from outside
// refused with a clear reason.
#include "genfx.h"

#include <vector>

#include "runtime/binio.h"

namespace {

using genfx::genfolders;

// Checks that map recipes survive being written, loaded and saved again, and that damaged ones are
// refused. Most tests fill a recipe struct, have writerecipe turn it into a file and pass that
// file to LPR, then look at the globals it fills: landmap, plane, bigmap, rm, rmh and rmowner. A
// refused file gives MAPREFUSED, with the reason in maperror. The refusal cases start from the
// valid recipe of twoprovs and spoil one thing, so the reason found belongs to that change. The
// last tests build a map in memory instead, to check the preview and SaveMapRecipe.
struct heightcase {
    float above;
    int16_t stored;
};

class RecipeHeight : public testing::TestWithParam<heightcase> {};

TEST_P(RecipeHeight, StoredLimitedTimesSixteenTowardZero)
{
    EXPECT_EQ(recipeheight(GetParam().above), GetParam().stored);
}

// Heights are stored in sixteenths. 2000.5 * 16 = 32008 is limited to 32000, while 1.99 * 16 =
// 31.84 drops its fraction to 31. The negative cases tell cutting toward zero from rounding down:
// -31.84 gives -31, not -32, and -0.8 gives 0.
INSTANTIATE_TEST_SUITE_P(Heights, RecipeHeight,
                         testing::Values(heightcase{2000.5f, 32000}, heightcase{-3000, -32000}, heightcase{1.99f, 31},
                                         heightcase{-1.99f, -31}, heightcase{0, 0}, heightcase{-0.05f, 0}));

// A recipe written by hand: version, size, provinces (x, y, terrain), one
// height and one owner for every pixel.
struct recipe {
    int version = 3;
    int w = 4, h = 3;
    float mindist = 12.5f;
    std::vector<std::tuple<int, int, uint64_t>> provs;
    // Both may be shorter than w * h: writerecipe fills the remaining pixels with height 16, which
    // is 1.0, and owner 1.
    std::vector<int16_t> heights, owners;
    int magic2 = RECIPEMAGIC2;
    long cut = 0;  // bytes left off the end
    int extra = 0; // bytes added after the end
};

std::string writerecipe(const std::string &path, const recipe &r)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    wrint(RECIPEMAGIC1, f);
    wrint(r.version, f);
    wrint(r.w, f);
    wrint(r.h, f);
    // The layout grows with the version: 2 adds this 64-bit field to the header and 3 adds a
    // 64-bit terrain to each province. The loader has to follow the same rule, or every later
    // field is read from the wrong place.
    if (r.version >= 2) wrint64(0, f);
    wrfixed(r.mindist, f);
    wrint(static_cast<int>(r.provs.size()), f);
    for (auto [x, y, t] : r.provs) {
        wrshort(x, f);
        wrshort(y, f);
        if (r.version >= 3) wrint64(static_cast<int64_t>(t), f);
    }
    // The width is widened before the product. A width of 0 gives no pixels at all, so the two
    // magic numbers then enclose just the header and the provinces.
    const size_t n = static_cast<size_t>(r.w) * r.h;
    for (size_t i = 0; i < n; i++) wrshort(i < r.heights.size() ? r.heights[i] : 16, f);
    for (size_t i = 0; i < n; i++) wrshort(i < r.owners.size() ? r.owners[i] : 1, f);
    wrint(r.magic2, f);
    wrzeros(r.extra, f);
    std::fclose(f);
    // The file is first written whole and closed, then read back and rewritten without its last
    // bytes, so a cut can fall in the middle of a field.
    if (r.cut > 0) {
        std::string bytes = scratchdir::get(path);
        bytes.resize(bytes.size() - static_cast<size_t>(r.cut));
        FILE *g = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), g);
        std::fclose(g);
    }
    return path;
}

recipe twoprovs()
{
    recipe r;
    // The second terrain has bits 40 and 8 set, so a loader that kept only 32 bits would lose part
    // of it.
    r.provs = {{1, 1, 4}, {3, 2, (uint64_t{1} << 40) | 0x100}};
    r.heights = {16, -32, 320, 0, 8, 8, 8, 8, -16, -16, -16, -16};
    // Owners count from 1 within the recipe. Pixel 5 has owner 0, which must stay 0 after loading.
    r.owners = {1, 1, 2, 2, 1, 0, 2, 2, 1, 1, 2, 2};
    return r;
}

TEST_F(genfolders, RecipeGivesMarkersTerrainHeightsAndOwners)
{
    const std::string p = writerecipe(d / "a.zmp", twoprovs());
    ASSERT_EQ(LPR(p.c_str(), 0, 3), 1) << maperror;
    EXPECT_EQ(highestland, 2);
    EXPECT_EQ(plane[0].first, 1);
    EXPECT_EQ(plane[0].last, 2);
    EXPECT_EQ(landmap[2].x, 3);
    EXPECT_EQ(landmap[2].y, 2);
    EXPECT_EQ(landmap[2].terrain, (uint64_t{1} << 40) | 0x100);
    EXPECT_EQ(bigmap[0].width, 4);
    EXPECT_EQ(bigmap[0].height, 3);
    EXPECT_EQ(rm.w, 4);
    EXPECT_FLOAT_EQ(rm.mindist, 12.5f);
    EXPECT_FLOAT_EQ(rm.sealevel, 0);
    // The stored 16, -32 and 320 are divided by 16 again, giving 1, -2 and 20.
    EXPECT_FLOAT_EQ(rmh[0], 1.0f);
    EXPECT_FLOAT_EQ(rmh[1], -2.0f);
    EXPECT_FLOAT_EQ(rmh[2], 20.0f);
    EXPECT_EQ(rmowner[5], 0);
    EXPECT_EQ(rmowner[6], 2);
}

TEST_F(genfolders, RecipeOfASecondPlaneTakesTheNextNumbers)
{
    // Plane 0 holds 120 provinces; the recipe's 40 become 121..160.
    highestland = 120;
    plane[0].first = 1;
    plane[0].last = 120;
    highestplane = 1;
    recipe r;
    r.w = 8;
    r.h = 5;
    // Markers go row by row across the 8 x 5 picture, so the last one, i = 39, stands at 39 % 8 =
    // 7 and 39 / 8 = 4.
    for (int i = 0; i < 40; i++) r.provs.push_back({i % 8, i / 8, 0});
    // The file numbers its own provinces 1 to 40. Loading must add the 120 already in use, so
    // owner 1 becomes 121 and owner 40 becomes 160.
    for (int i = 0; i < 40; i++) r.owners.push_back(static_cast<int16_t>(i + 1));
    const std::string p = writerecipe(d / "b.zmp", r);
    ASSERT_EQ(LPR(p.c_str(), 1, 1), 1) << maperror;
    EXPECT_EQ(plane[1].first, 121);
    EXPECT_EQ(plane[1].last, 160);
    EXPECT_EQ(highestland, 160);
    EXPECT_EQ(rmowner[0], 121);
    EXPECT_EQ(rmowner[39], 160);
    EXPECT_EQ(landmap[160].x, 7);
    EXPECT_EQ(landmap[160].y, 4);
}

TEST_F(genfolders, RecipeLoadedTwiceReadsItsPixelsOnce)
{
    const std::string p = writerecipe(d / "c.zmp", twoprovs());
    ASSERT_EQ(LPR(p.c_str(), 0, 1), 1);
    // An unchanged pointer after the second load shows that the pixel buffer was kept and not
    // allocated anew.
    const float *first = rmh;
    // Capturing starts after the first load, so the message looked for below can come only from
    // the second.
    testing::internal::CaptureStdout();
    debuglevel = 1;
    ASSERT_EQ(LPR(p.c_str(), 0, 1), 1);
    debuglevel = 0;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rmh, first);
    EXPECT_NE(log.find("rmdata already loaded"), std::string::npos) << log;
}

TEST_F(genfolders, VersionOneRecipeLoadsWithTerrainZero)
{
    recipe r = twoprovs();
    r.version = 1;
    // A version 1 file holds no terrain, so this old value must be overwritten with 0 and not left
    // standing.
    landmap[1].terrain = 77;
    const std::string p = writerecipe(d / "v1.zmp", r);
    ASSERT_EQ(LPR(p.c_str(), 0, 3), 1) << maperror;
    EXPECT_EQ(landmap[1].terrain, 0u);
    EXPECT_EQ(landmap[2].terrain, 0u);
    EXPECT_EQ(landmap[2].x, 3);
    EXPECT_FLOAT_EQ(rm.mindist, 12.5f);
    EXPECT_EQ(rmowner[2], 2);
}

struct refusal {
    const char *name;
    // A plain function pointer is enough because the lambdas below capture nothing; each one
    // changes the valid recipe in place before it is written.
    void (*spoil)(recipe &);
    const char *reason;
};

// The fixture genfolders already brings in testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class RecipeRefused : public genfolders, public testing::WithParamInterface<refusal> {};

TEST_P(RecipeRefused, WithAClearReasonAndNothingLoaded)
{
    recipe r = twoprovs();
    GetParam().spoil(r);
    const std::string p = writerecipe(d / "bad.zmp", r);
    EXPECT_EQ(LPR(p.c_str(), 0, 3), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find(GetParam().reason), std::string::npos) << maperror;
    // Neither buffer may remain after a refusal. The bad owner tests this hardest, since owners
    // come after the heights in the file.
    EXPECT_EQ(rmh, nullptr);
    EXPECT_EQ(rmowner, nullptr);
}

// A file that is too short and one that is too long share the same reason. The closing lambda
// turns each name into part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bad, RecipeRefused,
    testing::Values(refusal{"cut", [](recipe &r) { r.cut = 5; }, "is cut or damaged"},
                    refusal{"longer", [](recipe &r) { r.extra = 24; }, "is cut or damaged"},
                    refusal{"magic2", [](recipe &r) { r.magic2 = 7; }, "bad magic2"},
                    refusal{"version", [](recipe &r) { r.version = 4; }, "version 4"},
                    refusal{"size", [](recipe &r) { r.w = 0; }, "size of 0 x 3"},
                    refusal{"owner", [](recipe &r) { r.owners[3] = 3; }, "to province 3 of 2"},
                    refusal{"toomany",
                            [](recipe &r) {
                                r.provs.assign(1989, {0, 0, 0});
                            },
                            "1989 provinces"}),
    [](const testing::TestParamInfo<refusal> &i) { return std::string(i.param.name); });

TEST_F(genfolders, RecipePastTheLastProvinceAfterThePlanesOffsetIsRefused)
{
    // With 1950 numbers taken, 38 are left up to 1988, so the recipe's 40 provinces do not fit
    // although 40 alone would be fine. The count in highestland must not move on refusal.
    highestland = 1950;
    plane[0].first = 1;
    plane[0].last = 1950;
    highestplane = 1;
    recipe r;
    r.w = 8;
    r.h = 5;
    for (int i = 0; i < 40; i++) r.provs.push_back({0, 0, 0});
    const std::string p = writerecipe(d / "far.zmp", r);
    EXPECT_EQ(LPR(p.c_str(), 1, 2), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("more than the 38 left for plane 1"), std::string::npos) << maperror;
    EXPECT_EQ(highestland, 1950);
}

TEST_F(genfolders, MissingRecipeOrAFolderIsRefused)
{
    EXPECT_EQ(LPR((d / "none.zmp").c_str(), 0, 2), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("Failed to open"), std::string::npos);
    EXPECT_EQ(LPR(d.path.c_str(), 0, 2), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("is a dir"), std::string::npos);
    const std::string junk = d.put("junk.zmp", "not a recipe at all");
    EXPECT_EQ(LPR(junk.c_str(), 0, 2), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("bad magic1"), std::string::npos);
}

// A recipe's picture must fit the 64 x 64 tiles of 1024 pixels the map is
// cut into; one pixel more either way is refused when it is read.
TEST_F(genfolders, RecipesLargerThanTheTilesAreRefused)
{
    struct row {
        int w, h;
        const char *message;
    };
    // The limit is 64 * 1024 = 65536 pixels a side, so 65537 is the first size refused. Keeping
    // the other side at 1 keeps the written file small.
    const row rows[] = {
        {65537, 1, "has a size of 65537 x 1 pixels"},
        {1, 65537, "has a size of 1 x 65537 pixels"},
        {0, 4, "has a size of 0 x 4 pixels"},
    };
    for (const row &r : rows) {
        recipe big;
        big.w = r.w, big.h = r.h;
        big.provs = {{0, 0, 0}};
        const std::string p = writerecipe(d / "big.zmp", big);
        EXPECT_EQ(LPR(p.c_str(), 0, 2), MAPREFUSED) << r.w << "x" << r.h;
        EXPECT_NE(std::string(maperror).find(r.message), std::string::npos) << maperror;
    }
}

TEST_F(genfolders, PreviewOfA3000By2000MapIs750By500)
{
    genfx::smallgrid(3000, 2000, 5);
    // Both corners belong to the rectangle, so rows 0 to 999 of the 2000 become sea.
    genfx::sea(0, 0, 2999, 999);
    int w = 0, h = 0;
    uint8_t *img = makepreview(&w, &h);
    EXPECT_EQ(w, 750);
    EXPECT_EQ(h, 500);
    // Top half sea, bottom half land.
    EXPECT_EQ(img[2], 155);
    // The preview has four bytes a pixel; this is byte 1 of the first pixel in the last row, 499.
    EXPECT_EQ(img[(499 * 750) * 4 + 1], 125);
    myfree(img);
    const std::string p = d / "prev.tga";
    EXPECT_EQ(SaveMapPreview(p.c_str()), 1);
    int tw = 0, th = 0;
    EXPECT_GE(tgafileinfo(p.c_str(), &tw, &th), 0);
    EXPECT_EQ(tw, 750);
    EXPECT_EQ(th, 500);
}

TEST_F(genfolders, SavedRecipeReadsBack)
{
    genfx::smallgrid(16, 8, 3);
    genfx::sea(0, 0, 15, 3, -2.5f);
    genfx::provinces(2);
    genfx::own(0, 0, 7, 7, 1);
    genfx::own(8, 0, 15, 7, 2);
    landmap[1] = {};
    landmap[1].x = 3;
    landmap[1].y = 5;
    landmap[1].terrain = uint64_t{1} << 45;
    landmap[2].x = 12;
    landmap[2].y = 1;
    landmap[2].terrain = 4;
    // The save takes the sea level off each height: -2.5 - 1 = -3.5 for the sea and 3 - 1 = 2 for
    // the land.
    rm.sealevel = 1;
    rm.mindist = 7.25f;
    const std::string p = d / "s.zmp";
    ASSERT_EQ(SaveMapRecipe(p.c_str()), 1);
    // The provinces and pixels are dropped before loading. Otherwise the old buffers could be
    // taken as already loaded, and the checks would pass without reading the file.
    genfx::provinces(0);
    freermbuffers();
    ASSERT_EQ(LPR(p.c_str(), 0, 3), 1) << maperror;
    EXPECT_EQ(highestland, 2);
    EXPECT_EQ(landmap[1].terrain, uint64_t{1} << 45);
    EXPECT_EQ(landmap[2].x, 12);
    EXPECT_FLOAT_EQ(rm.mindist, 7.25f);
    EXPECT_FLOAT_EQ(rmh[0], -3.5f);
    EXPECT_FLOAT_EQ(rmh[rmidx(0, 7)], 2.0f);
    EXPECT_EQ(rmowner[rmidx(15, 7)], 2);
}

}  // namespace
