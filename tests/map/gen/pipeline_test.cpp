// Whole maps made by the generator, written and read back through the world
// map's reader; the size rules and the levels of the pipeline.
#include "genfx.h"

#include <set>

#include "map/border/borderimg.h"
#include "world/provinces/border.h"

namespace {

using genfx::genfolders;

// One province as the generator left it, kept for comparison after the globals have been read
// anew. The links are a set, so two neighbour lists with the same entries in different slots
// compare equal.
struct savedprov {
    int x, y;
    uint64_t terrain;
    std::set<std::pair<int, int>> links;  // neighbour, flags
};

// Copies the provinces out of landmap, indexed by province number with entry 0 unused. Take it
// after the map is made and before it is loaded, because loading fills the same globals.
std::vector<savedprov> snapshot()
{
    std::vector<savedprov> v(static_cast<size_t>(highestland) + 1);
    for (int l = 1; l <= highestland; l++) {
        v[l] = {landmap[l].x, landmap[l].y, landmap[l].terrain, {}};
        // A neighbour list ends at its first entry of 0 or less, or at MAXNBR when it is full.
        for (int k = 0; k < MAXNBR && landmap[l].nbr[k] > 0; k++) v[l].links.insert({landmap[l].nbr[k], landmap[l].nbrflag[k]});
    }
    return v;
}

// What every generated map must show when it is read back: provinces
// 1..n, each marker on a pixel it owns, links symmetric with equal flags,
// every province with a neighbour, and no start where fewer than two
// borders are open.
void checkreadback(const std::string &key, const std::string &name, const std::string &folder,
                   const std::vector<savedprov> &made)
{
    findmaps("", 0, 0);
    ASSERT_NE(mapfx::loadmap(key.c_str(), name), MAPREFUSED) << maperror;
    const int n = static_cast<int>(made.size()) - 1;
    // This has to be fatal, since the loops below index both made and landmap up to n. A fatal
    // failure leaves only this function, and the calling test carries on.
    ASSERT_EQ(highestland, n);
    EXPECT_EQ(plane[0].first, 1);
    EXPECT_EQ(plane[0].last, n);
    mapfx::expectsymmetric();
    for (int l = 1; l <= n; l++) {
        SCOPED_TRACE(l);
        EXPECT_EQ(landmap[l].x, made[l].x);
        EXPECT_EQ(landmap[l].y, made[l].y);
        EXPECT_EQ(landmap[l].terrain, made[l].terrain);
        std::set<std::pair<int, int>> links;
        int open = 0;
        for (int k = 0; k < MAXNBR && landmap[l].nbr[k] > 0; k++) {
            links.insert({landmap[l].nbr[k], landmap[l].nbrflag[k]});
            // A border counts as open unless it carries bf_pass or 32.
            if (!(landmap[l].nbrflag[k] & (bf_pass | 32))) open++;
        }
        EXPECT_EQ(links, made[l].links);
        EXPECT_GE(links.size(), 1u) << "a province without neighbours";
        // Checked in one direction only: a province with two or more open borders may carry the
        // no-start bit as well.
        if (open < 2) {
            EXPECT_TRUE(landmap[l].terrain & tmask(tb_nostart)) << "fewer than two open borders";
        }
    }
    // The owner map of the recipe: every marker on its own pixel, every
    // pixel owned by a province of the map or nobody.
    const std::string path = folder + "/" + name + ".zmp";
    // Comes after the map has been loaded, so markers taken from the .map file are held against
    // owners taken from the .zmp file.
    ASSERT_EQ(LPR(path.c_str(), 0, 1), 1) << maperror;
    for (int l = 1; l <= n; l++)
        EXPECT_EQ(rmowner[rmidx(landmap[l].x, landmap[l].y)], l) << "marker of " << l << " off its province";
    const long long npix = static_cast<long long>(rm.w) * rm.h;
    // Fatal, so a bad owner map gives one failure and not one for each pixel.
    for (long long i = 0; i < npix; i++) ASSERT_TRUE(rmowner[i] >= 0 && rmowner[i] <= n);
}

TEST_F(genfolders, GeneratedMapReadsBackToTheSameGraphAndTerrain)
{
    makemap("gen", 1024, 768, 60);
    // 60 provinces are asked for, but the generator may end with another number, so only a lower
    // bound is set.
    ASSERT_GE(highestland, 40);
    const auto made = snapshot();
    checkreadback("__choosemap", "gen", mapdir("gen"), made);
}

TEST_F(genfolders, NonWrappingMapReadsBackAndGrowsByTheMargins)
{
    makemap("flat", 640, 480, 30, 0, 0, 0);
    // Without wrapping each side grows by 384, so 640 x 480 becomes 1024 x 864.
    EXPECT_EQ(rm.w, 640 + 384);
    EXPECT_EQ(rm.h, 480 + 384);
    EXPECT_EQ(plane[0].wrap, 0);
    checkreadback("__choosemap", "flat", mapdir("flat"), snapshot());
}

TEST_F(genfolders, MapWrappingBothWaysKeepsItsSize)
{
    makemap("round", 1024, 512, 30, 0, 1, 1);
    // Both sides are already multiples of 512, so rounding for the wrap leaves them alone, and no
    // margin is added.
    EXPECT_EQ(rm.w, 1024);
    EXPECT_EQ(rm.h, 512);
    EXPECT_EQ(plane[0].wrap, 3);
    const std::string text = scratchdir::get(mapdir("round") + "/round.map");
    EXPECT_NE(text.find("#wraparound\n"), std::string::npos);
    checkreadback("__choosemap", "round", mapdir("round"), snapshot());
}

TEST_F(genfolders, CaveMapHasNoSeaAndWallsBehindImpassableBorders)
{
    makemap("cave", 1024, 768, 60, 1);
    int walls = 0, caves = 0;
    for (int l = 1; l <= highestland; l++) {
        SCOPED_TRACE(l);
        const uint64_t t = landmap[l].terrain;
        EXPECT_FALSE(t & tmask(tb_sea));
        EXPECT_TRUE(t & tmask(tb_cavelook));
        // Each province is either a wall or an open cave, never both, and every link of a wall
        // must be impassable.
        if (t & tmask(tb_cavewall)) {
            walls++;
            EXPECT_FALSE(t & tmask(tb_cave));
            for (int k = 0; k < MAXNBR && landmap[l].nbr[k] > 0; k++) EXPECT_TRUE(landmap[l].nbrflag[k] & bf_impassable);
        } else {
            caves++;
            EXPECT_TRUE(t & tmask(tb_cave));
        }
    }
    // Both counts must be above zero, or one branch of the loop would have passed without checking
    // anything.
    EXPECT_GT(walls, 0);
    EXPECT_GT(caves, 0);
    checkreadback("__choosemap", "cave", mapdir("cave"), snapshot());
}

// The same seed gives the same files, byte for byte: these sums change only
// when the generator's draws or the file formats change.
TEST_F(genfolders, FixedSeedGivesTheKnownFiles)
{
    settings.tgapreview = 1;
    const std::string f = makemap("gold", 768, 512, 25);
    const uint32_t map = genfx::filesum(f + "/gold.map");
    const uint32_t zmp = genfx::filesum(f + "/gold.zmp");
    const uint32_t tga = genfx::filesum(f + "/gold.tga");
    // Made again from the same seed: the same bytes.
    genfx::freshrun(1234);
    // Set again after freshrun so that both runs use the same settings and the second also writes
    // the preview.
    settings.tgapreview = 1;
    makemap("gold", 768, 512, 25);
    EXPECT_EQ(genfx::filesum(f + "/gold.map"), map);
    EXPECT_EQ(genfx::filesum(f + "/gold.zmp"), zmp);
    EXPECT_EQ(genfx::filesum(f + "/gold.tga"), tga);
    // These catch a change that alters both runs alike, which the comparisons above cannot see.
    // The added message shows the sum in hexadecimal, while the constants are decimal.
    EXPECT_EQ(map, 3406376433u) << std::hex << map;
    EXPECT_EQ(zmp, 2224071103u) << std::hex << zmp;
    EXPECT_EQ(tga, 1632778999u) << std::hex << tga;
}

TEST_F(genfolders, WithoutWaterProvincesNumbersStayContiguous)
{
    settings.nowaterprov = 1;
    makemap("dry", 768, 512, 30);
    ASSERT_GT(highestland, 5);
    for (int l = 1; l <= highestland; l++) EXPECT_FALSE(landmap[l].terrain & tmask(tb_sea)) << l;
    const std::string path = mapdir("dry") + "/dry.zmp";
    ASSERT_EQ(LPR(path.c_str(), 0, 1), 1) << maperror;
    std::set<int> owners;
    for (long long i = 0; i < static_cast<long long>(rm.w) * rm.h; i++) owners.insert(rmowner[i]);
    // The set is sorted, so its last element is the highest owner. Together with the loop below,
    // this shows that the numbers run from 1 to highestland without gaps after the sea provinces
    // are taken out.
    EXPECT_EQ(*owners.rbegin(), highestland);
    for (int l = 1; l <= highestland; l++) EXPECT_TRUE(owners.count(l)) << "province " << l << " owns no pixel";
    EXPECT_TRUE(owners.count(0)) << "the removed sea provinces' pixels belong to nobody";
}

// The size asked for, whether each axis wraps, and the size rmgridsize must leave in its two
// arguments.
struct sizecase {
    int w, h, hwrap, vwrap, wantw, wanth;
};

class GridSize : public testing::TestWithParam<sizecase> {};

TEST_P(GridSize, RoundsAsTheGridsNeed)
{
    const sizecase c = GetParam();
    int w = c.w, h = c.h;
    rmgridsize(&w, &h, c.hwrap, c.vwrap);
    EXPECT_EQ(w, c.wantw);
    EXPECT_EQ(h, c.wanth);
}

// A wrapping axis goes to the nearest multiple of 512, but at least 512: 700 becomes 512, 800
// becomes 1024 and 100 becomes 512. The axes are treated apart, so 600 stays beside a wrapping
// 1000. A width of 0 brings the default 2048 x 1536 and drops the height given.
INSTANTIATE_TEST_SUITE_P(Sizes, GridSize,
                         testing::Values(sizecase{1000, 600, 1, 0, 1024, 600}, sizecase{700, 600, 1, 0, 512, 600},
                                         sizecase{800, 600, 1, 0, 1024, 600}, sizecase{3002, 2000, 0, 0, 3000, 2000},
                                         sizecase{600, 1000, 0, 1, 600, 1024}, sizecase{0, 700, 0, 0, 2048, 1536},
                                         sizecase{301, 203, 0, 0, 300, 200}, sizecase{100, 100, 1, 1, 512, 512}));

TEST(GridSizeDeath, TooSmallAMapStops)
{
    // Set before EXPECT_EXIT so that it also holds in the child process that runs the call.
    nocrashbox = 1;
    int w = 49, h = 400;
    EXPECT_EXIT(rmgridsize(&w, &h, 0, 0), testing::ExitedWithCode(1), "maparea too small");
}

TEST_F(genfolders, SeaFractionZeroLeavesTheLowestLevelAndNoSea)
{
    settings.seapart = 0;
    makemap("nosea", 768, 512, 20);
    for (int l = 1; l <= highestland; l++) EXPECT_FALSE(landmap[l].terrain & tmask(tb_sea)) << l;
    // The fraction must be exactly zero too, not merely too small to yield a sea province.
    EXPECT_FLOAT_EQ(rm.seapart, 0);
}

TEST_F(genfolders, SeaFractionAboveOneFillsAsForOne)
{
    settings.seapart = 100;
    const std::string folder = mapdir("wet");
    // CreateRandomMap is called directly here, so the test makes the folder itself first.
    mkdirs(folder.c_str());
    CreateRandomMap("wet", folder.c_str(), 768, 512, 20, 0.3f, 1.5f, 0.2f, 0, 100, 1, 0, 150, 3.5f, nullptr, 0, 0, 2, 0);
    EXPECT_GE(rm.seapart, 0.99f);
    // The deep share is still 0.4 times the value given.
    EXPECT_GE(rm.deeppart, 0.55f);
    EXPECT_LT(rm.deeppart, 0.6f);
}

}  // namespace
