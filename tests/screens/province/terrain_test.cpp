// The words about a province: its terrain's name and description for every
// kind of country and every suffix, and its chronicle text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "screens/province/terrain.h"
#include "tests/world/fixture_common.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

// Checks the wording functions by comparing whole strings: a test writes terrain bits, population
// and scales straight into the global land tables, calls terrainname or provdesc on province P,
// and compares the filled buffer with the expected text. The fixture gives every test the same
// eight named provinces and clears them afterwards, since the tables are shared by the whole
// program. Terrain is replaced through one helper before the call. Scales are written directly,
// and their cache has to be cleared after each write and before the text is asked for.
constexpr int P = 5;

class ProvinceWords : public testing::Test {
protected:
    // The whole world is cleared once for the suite; SetUp then renews only provinces 1 to 8 for
    // each test.
    static void SetUpTestSuite() { clearworld(1); }
    void SetUp() override
    {
        turn = 0;
        highestland = 8;
        for (int l = 1; l <= 8; l++) {
            clearland(l);
            // The number in the name lets a test tell which province a sentence is about: P
            // appears as "Vale 5", its neighbours as "Vale 6" to "Vale 8".
            std::snprintf(land[l].name, sizeof land[l].name, "Vale %d", l);
            land[l].owner = land[l].fortowner = 5;
            clearscalecache(l);
        }
    }
    void TearDown() override
    {
        for (int l = 1; l <= 8; l++) clearland(l);
        highestland = -1;
    }
    // Replaces P's terrain rather than adding to it, so no bit survives from the row before. An
    // empty list leaves 0, which the tables expect to read as plains.
    static void terrain(std::initializer_list<int> bits)
    {
        landmap[P].terrain = 0;
        for (int b : bits) landmap[P].terrain |= tmask(b);
    }
};

// The bits refer to an array that lives as long as the table initialised in place; a row copied
// out of the table would not keep it alive.
struct namecase {
    std::initializer_list<int> bits;
    const char *name, *desc;
};

TEST_F(ProvinceWords, EveryTerrainRowAndEverySuffix)
{
    // Rows with several bits show which name wins: void with cave is just "Void", while cave with
    // forest has a name of its own. Mountains, river and vast are appended, with " & " in the name
    // and ", " in the description; flooded goes in brackets in the name. Some pairs, such as waste
    // with forest, have a name but an empty description, which is why the last row's description
    // starts with a comma.
    const namecase cases[] = {
        {{tb_void, tb_cave}, "Void", "Void (very low income, many magic sites)"},
        {{tb_cave, tb_highlands, tb_sea},
         "Flooded Crystal Cave",
         "Flooded Crystal Cave (low income, excellent resources, many more magic sites)"},
        {{tb_cave, tb_sea}, "Flooded Cave", "Flooded Cave (low income)"},
        {{tb_cave, tb_forest}, "Cave Forest", "Cave Forest (high income, low resources, more magic sites)"},
        {{tb_cave, tb_highlands}, "Crystal Cave", "Crystal Cave (low income, excellent resources, many more magic sites)"},
        {{tb_cave, tb_swamp}, "Drip Cave", "Drip Cave (excellent resources)"},
        {{tb_cave}, "Cave", "Cave (low income)"},
        {{tb_cavewall}, "Cave Wall", "Cave Wall (uninhabitable)"},
        {{tb_forest, tb_sea}, "Kelp Forest", "Kelp Forest (high income)"},
        {{tb_forest, tb_highlands},
         "Forest & Highlands",
         "Forest & Highlands (low income, good resources, hinders movement, more magic sites)"},
        {{tb_waste, tb_forest}, "Waste & Forest", ""},
        {{tb_swamp, tb_forest}, "Swamp & Forest", ""},
        {{tb_swamp, tb_waste}, "Waste & Swamp", ""},
        {{tb_highlands, tb_sea}, "Gorge", "Gorge (low income, more magic sites)"},
        {{tb_forest, tb_farm}, "Farmland & Forest", ""},
        {{tb_waste, tb_farm}, "Farmland & Waste", ""},
        {{tb_highlands}, "Highlands", "Highlands (low income, high resources, hinders movement)"},
        {{tb_forest}, "Forest", "Forest (good resources, hinders movement, more magic sites)"},
        {{tb_swamp}, "Swamp", "Swamp (very low income, hinders movement, more magic sites)"},
        {{tb_waste}, "Waste", "Waste (very low income, hinders movement, many more magic sites)"},
        {{tb_farm}, "Farmland", "Farmland (high income, low resources, fewer magic sites)"},
        {{tb_infernal}, "Infernal Waste", "Infernal Waste (void of life)"},
        {{tb_deepsea, tb_sea}, "Deep sea", "Deep sea (low income, more magic sites)"},
        {{tb_sea}, "Sea", "Sea"},
        {{}, "Plains", "Plains"},
        {{tb_farm, tb_mountains, tb_freshwater},
         "Farmland & Mountains & River",
         "Farmland (high income, low resources, fewer magic sites), Mountains (low income, excellent resources, more "
         "magic sites), River (high income)"},
        {{tb_waste, tb_forest, tb_vast, tb_flooded},
         "Waste & Forest & Vast (flooded)",
         ", Vast (armies will not clash, cannot be owned), Flooded (income reduced)"},
    };
    for (const namecase &k : cases) {
        SCOPED_TRACE(k.name);
        terrain(k.bits);
        // Left uninitialised, so a row with an empty description also proves that the terminator
        // is written.
        char name[100], desc[300];
        terrainname(P, name, sizeof name, desc, sizeof desc);
        EXPECT_STREQ(name, k.name);
        EXPECT_STREQ(desc, k.desc);
    }
}

TEST_F(ProvinceWords, SmallBuffersAreCutAndANegativeProvinceIsEmpty)
{
    terrain({tb_farm, tb_mountains, tb_freshwater});
    // Twelve bytes hold the 11 characters of "Farmland & " and the terminator; eight hold the 7 of
    // "Farmlan".
    char name[12], desc[8];
    terrainname(P, name, sizeof name, desc, sizeof desc);
    EXPECT_STREQ(name, "Farmland & ");
    EXPECT_STREQ(desc, "Farmlan");
    // Filled beforehand, so that the empty result must come from the call and not from a buffer
    // that was empty already.
    char n2[20] = "stale", d2[20] = "stale";
    terrainname(-1, n2, sizeof n2, d2, sizeof d2);
    EXPECT_STREQ(n2, "");
    EXPECT_STREQ(d2, "");
}

struct desccase {
    const char *what;
    std::initializer_list<int> bits;
    int pop;        // in tens
    // The sign picks the pole: cold 3 is severe cold and -3 severe heat, order -2 is orderly,
    // growth 2 is poor health and luck 2 is unlucky.
    int cold, order, growth, luck;
    const char *want;
};

TEST_F(ProvinceWords, TheChronicleTextBySizeTerrainClimateAndTemper)
{
    // Populations sit on both sides of a limit where it matters: 249 is sparsely populated, while
    // 250, or 2500 people, adds no sentence about size. "Unremarkable" appears only when nothing
    // else is said, so the climate rows at 250 lack it. Climate comes before temper, and of
    // sickness and luck only the first is told.
    const desccase cases[] = {
        {"2500 people and nothing special", {}, 250, 0, 0, 0, 0, "Vale 5 is an unremarkable province. "},
        {"no one left", {}, 9, 0, 0, 0, 0, "Vale 5 is a desolate place and no one lives in the province any longer. "},
        {"almost no one", {tb_forest}, 50, 0, 0, 0, 0,
         "Vale 5 is a desolate place and almost no one lives in the province any longer. "},
        {"a small forest", {tb_forest}, 400, 0, 0, 0, 0, "Vale 5 is a province full of dense forests. "},
        {"a crowded plain", {}, 1000, 0, 0, 0, 0, "Vale 5 is a densely populated province that is rich in taxes. "},
        {"a sparse plain", {}, 249, 0, 0, 0, 0, "Vale 5 is a sparsely populated province. "},
        {"a deep gorge", {tb_sea, tb_highlands, tb_deepsea}, 300, 0, 0, 0, 0,
         "Vale 5 is deep dark sea that contains a gorge that leads even further down into the darkness. "},
        {"a big cave", {tb_cave}, 1500, 0, 0, 0, 0,
         "Vale 5 is an enormous cave that is full of life and houses entire cities. "},
        {"cold and orderly at 2500", {}, 250, 3, -2, 0, 0,
         "The cold here is severe and working or fighting here would be hard for those not used to the harsh "
         "climate. People here are very orderly and if there are any problems they are dealt with swiftly. "},
        {"hot and unlucky", {}, 250, -3, 0, 0, 2,
         "The heat here is severe and working or fighting here would be hard for those not used to the harsh "
         "climate. People here are remarkably unlucky and life often takes an unexpected turn for the worse. "},
        {"sickness goes before luck", {}, 250, 0, 0, 2, -2,
         "People here are in very poor health and a diseased beggar that is not far from death is no uncommon "
         "sight. "},
    };
    for (const desccase &k : cases) {
        SCOPED_TRACE(k.what);
        terrain(k.bits);
        land[P].population = static_cast<int16_t>(k.pop);
        // Each row writes all four scales, zeros included, so none carries over from the row
        // before.
        land[P].scale[0] = static_cast<int8_t>(k.order);
        land[P].scale[2] = static_cast<int8_t>(k.cold);
        land[P].scale[3] = static_cast<int8_t>(k.growth);
        land[P].scale[4] = static_cast<int8_t>(k.luck);
        // Must follow the scale writes, or the text could be built from the previous row's cached
        // values.
        clearscalecache(P);
        char out[2000];
        provdesc(P, out, sizeof out);
        EXPECT_STREQ(out, k.want);
    }
}

TEST_F(ProvinceWords, APassAndAFrozenStraitInNeighbourOrder)
{
    terrain({});
    land[P].population = 250;
    // The links are made in the order 6, 7, 8, and the text is expected to follow it; 7 gets no
    // border flag and serves as the silent neighbour.
    fxcommon::linkprovs(P, 6, bf_river);
    fxcommon::linkprovs(P, 7);
    fxcommon::linkprovs(P, 8, bf_pass);
    // Deep winter everywhere: the water has frozen and the pass is snowed in.
    for (int l : {P, 6, 7, 8}) {
        land[l].scale[2] = 3;
        clearscalecache(l);
    }
    char out[3000];
    provdesc(P, out, sizeof out);
    const std::string s = out;
    const size_t strait = s.find("The stretch of water between this province and Vale 6 has frozen");
    const size_t pass = s.find("There is a mountain pass between this province and Vale 8, but it is currently covered "
                               "in snow and cannot be used. ");
    ASSERT_NE(strait, std::string::npos) << s;
    // Has to stop the test here: a missing pass would be npos, the largest size_t, and the order
    // check below would then succeed wrongly.
    ASSERT_NE(pass, std::string::npos) << s;
    EXPECT_LT(strait, pass) << "the neighbours' order decides";
    EXPECT_EQ(s.find("Vale 7"), std::string::npos) << "a plain border has nothing to say";
    // A short buffer keeps what fits.
    char cut[30];
    provdesc(P, cut, sizeof cut);
    // Thirty bytes leave room for 29 characters and the terminator, so the cut text must equal the
    // first 29 of the full one.
    EXPECT_EQ(std::string(cut), s.substr(0, 29));
}

}  // namespace
