// Gateways between planes, the caves dug under the surface with their
// floods, the terrain of home provinces and what a nation has explored.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "map/graph/graph.h"
#include "newgame/setup/gates.h"
#include "tests/map/setup/setupfx.h"
#include "world/nations/nation.h"
#include "world/provinces/provquery.h"

using namespace setupfx;

namespace {

// Tests what joins the planes of a map: gate numbers paired across planes, gateways opened from
// caves to the surface, and the sea that floods caves. Home terrain and exploration follow on a
// single plane. Each test builds a small world, changes terrain, gates or owners in the global
// tables, calls the function and reads the same tables back. Placement is random, so the seed is
// set first, and the sweeps over many seeds check limits that must hold for each draw, not one
// exact result.
void setnatattr(int n, int key, int64_t value)
{
    // The new entry goes in at the first zero key and a zero key is put after it, so repeated
    // calls add up. A caller that wants a single attribute clears attrkey[0] beforehand.
    int i = 0;
    while (i < NATIONATTRS - 1 && nation[n].attrkey[i] != 0) i++;
    nation[n].attrkey[i] = key;
    nation[n].attrval[i] = value;
    nation[n].attrkey[i + 1] = 0;
}

bool gateway(int l) { return (landmap[l].terrain & tmask(tb_gateway)) != 0; }

// The province's neighbours on another plane.
std::set<int> crosslinks(int l)
{
    std::set<int> r;
    // The neighbour list ends at the first entry that is not positive.
    for (int i = 0; i < MAXNBR && landmap[l].nbr[i] > 0; i++)
        if (land2plane(landmap[l].nbr[i]) != land2plane(l)) r.insert(landmap[l].nbr[i]);
    return r;
}

class Gates : public ::testing::Test {
protected:
    void SetUp() override
    {
        setgamernd(5);
        debuglevel = 0;
    }
    void TearDown() override { debuglevel = 1; }
    // Plane 0 the surface of 4 x 2, plane 1 its caves of 4 x 2 (one area).
    static void caves()
    {
        // Provinces are numbered through the planes: 1 to 8 lie on the surface and 9 to 16 in the
        // caves.
        planesworld(4, 2, 2);
        for (int l = 9; l <= 16; l++) setterrain(l, {tb_cave});
        plane[1].pflags = pf_underground | pf_caveplane;
    }
    static int gatesonplane(int p)
    {
        int n = 0;
        for (int l = plane[p].first; l <= plane[p].last; l++) n += gateway(l);
        return n;
    }
};

TEST_F(Gates, SameNumberOnAnotherPlaneIsLinked)
{
    // Three planes of four provinces: 1 to 4, 5 to 8 and 9 to 12.
    planesworld(2, 2, 3);
    landmap[1].gate = 3;    // plane 0
    landmap[4].gate = 3;    // plane 0, the same number on the same plane
    // The sign plays no part in the match, so -3 pairs with the 3 on the other planes.
    landmap[6].gate = -3;   // plane 1
    landmap[11].gate = 4;   // plane 2, no partner
    landmap[12].gate = 3;   // plane 2
    const int links = connectgateways();
    EXPECT_TRUE(isneighbour(1, 6));
    EXPECT_TRUE(isneighbour(4, 6));
    EXPECT_TRUE(isneighbour(6, 12));
    EXPECT_TRUE(isneighbour(1, 12));
    EXPECT_FALSE(isneighbour(1, 4));
    // A gate number without a partner on another plane leaves the terrain unmarked as well as
    // unlinked.
    EXPECT_FALSE(gateway(11));
    for (int l : {1, 4, 6, 12}) EXPECT_TRUE(gateway(l)) << l;
    // From plane 1: 6-1, 6-4, 6-12; from plane 2: 12-1, 12-4, 12-6 again.
    EXPECT_EQ(links, 6);
    EXPECT_EQ(asymmetriclink(), 0);
}

TEST_F(Gates, OnePlaneLinksNothing)
{
    gridworld(3, 3);
    landmap[1].gate = 2;
    landmap[9].gate = 2;
    EXPECT_EQ(connectgateways(), 0);
    EXPECT_FALSE(gateway(1));
}

TEST_F(Gates, CaveAreaOfEightGetsAtMostThreeGateways)
{
    for (int seed = 1; seed <= 30; seed++) {
        caves();
        // Seed after building the world, so that any draw made while building cannot shift those
        // of gengates.
        setgamernd(seed);
        const int made = gengates(1, 0);
        EXPECT_GE(made, 1) << seed;
        EXPECT_LE(made, 3) << seed;
        EXPECT_EQ(gatesonplane(1), made) << seed;
        EXPECT_EQ(asymmetriclink(), 0) << seed;
        // Two gateways never open next to each other above.
        for (int l = 1; l <= 8; l++)
            if (gateway(l)) {
                // A second link here would mean that two cave gateways lead up to the same surface
                // province.
                EXPECT_EQ(crosslinks(l).size(), 1u);
            }
    }
}

TEST_F(Gates, DryLandFirstThenTheSeaFloodsTheWholeCave)
{
    caves();
    setterrain(10, {tb_cave, tb_forest});
    setterrain(13, {tb_cave, tb_swamp});
    for (int l = 1; l <= 8; l++) setterrain(l, {tb_sea});
    testing::internal::CaptureStdout();
    // Turned on after the capture starts, because the flood message checked below is debug output.
    debuglevel = 1;
    EXPECT_EQ(gengates(1, 0), 1);  // pass 1: one gateway, then the area has one
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("gengates: cave flooded 8"), std::string::npos) << out;
    for (int l = 9; l <= 16; l++) {
        const uint64_t t = landmap[l].terrain;
        EXPECT_TRUE(t & tmask(tb_sea)) << l;
        EXPECT_TRUE(t & tmask(tb_deepsea)) << l;
        EXPECT_TRUE(t & tmask(tb_cave)) << l;
        EXPECT_FALSE(t & (tmask(tb_forest) | tmask(tb_swamp))) << l;
    }
    // With dry land above, the sea is never reached.
    for (int seed = 1; seed <= 20; seed++) {
        caves();
        setgamernd(seed);
        // These four are the left half of the 4 x 2 surface, which leaves 3, 4, 7 and 8 dry.
        // Gateways must then lead to those, and the caves must stay free of sea.
        for (int l : {1, 2, 5, 6}) setterrain(l, {tb_sea});
        gengates(1, 0);
        for (int l = 9; l <= 16; l++) {
            EXPECT_FALSE(landmap[l].terrain & tmask(tb_sea)) << seed;
            for (int up : crosslinks(l)) EXPECT_FALSE(landmap[up].terrain & tmask(tb_sea)) << seed;
        }
    }
}

TEST_F(Gates, ProvinceThatIsNeverNearestGetsNoGateway)
{
    planesworld(2, 1, 2);
    // Caves 3 and 4, not linked; 4 sits on 3's marker, so every point near
    // it is as near 3, and the lower number wins.
    setterrain(3, {tb_cave});
    setterrain(4, {tb_cave});
    // Links are stored on both sides, so both are removed. Province 4 thus becomes a cave area of
    // its own, and its lack of a gateway cannot come from sharing an area with 3.
    removenbor(3, 4);
    removenbor(4, 3);
    landmap[4].x = landmap[3].x;
    landmap[4].y = landmap[3].y;
    gengates(1, 0);
    EXPECT_TRUE(gateway(3));
    EXPECT_FALSE(gateway(4));
    EXPECT_TRUE(crosslinks(4).empty());
}

TEST_F(Gates, CaveFillReachesConnectedCavesOnly)
{
    planesworld(4, 1, 1);
    setterrain(1, {tb_cave});
    setterrain(2, {tb_cave, tb_forest});
    setterrain(3, {});  // not a cave: the fill stops here
    setterrain(4, {tb_cave});
    EXPECT_EQ(cavefill(3, tmask(tb_sea), 0), 0);
    EXPECT_EQ(cavefill(0, tmask(tb_sea), 0), 0);
    // The fill starts in 2, takes in 1 and returns 2, the number of caves changed. Cave 4 lies
    // behind province 3 and keeps its terrain.
    EXPECT_EQ(cavefill(2, tmask(tb_sea), tmask(tb_forest)), 2);
    EXPECT_EQ(landmap[1].terrain, tmask(tb_cave) | tmask(tb_sea));
    EXPECT_EQ(landmap[2].terrain, tmask(tb_cave) | tmask(tb_sea));
    EXPECT_EQ(landmap[4].terrain, tmask(tb_cave));
    // A cave on no plane changes alone.
    plane[0].last = 3;
    // Province 4 is now past the plane's last one, yet the cave itself is still changed, hence 1
    // and not 0.
    EXPECT_EQ(cavefill(4, tmask(tb_deepsea), 0), 1);
}

TEST_F(Gates, HomeTerrainFitsTheNation)
{
    gridworld(3, 3);
    constexpr int n = 30;
    auto bits = [](std::initializer_list<int> b) {
        uint64_t t = 0;
        for (int x : b) t |= tmask(x);
        return t;
    };
    struct row {
        const char *name;
        std::initializer_list<int> home;
        // Key 0 means that the nation gets no attribute at all. With any other key, the liked or
        // hated terrains are stored as one bit mask.
        int key;
        std::initializer_list<int> liked;
        std::initializer_list<int> want;
    };
    // When several liked terrains are missing, one is placed: waste wins over swamp, and swamp
    // over forest. A liked terrain already there is kept while others go, as when mountains stay
    // and forest is dropped.
    const row rows[] = {
        {"no likes: plain", {tb_highlands, tb_swamp, tb_waste, tb_forest, tb_farm, tb_large}, 0, {}, {tb_large}},
        {"likes mountains", {tb_forest}, 716, {tb_mountains}, {tb_forest}},
        {"likes mountains, has them", {tb_mountains, tb_forest}, 716, {tb_mountains}, {tb_mountains}},
        {"likes waste", {tb_forest}, 716, {tb_waste, tb_swamp}, {tb_waste}},
        {"likes swamp", {}, 716, {tb_swamp, tb_forest}, {tb_swamp}},
        {"likes farmland", {tb_swamp}, 716, {tb_farm}, {tb_farm}},
        {"hates freshwater", {tb_freshwater, tb_forest}, 719, {tb_freshwater, tb_forest}, {}},
        {"hated sea stays", {tb_sea, tb_deepsea}, 719, {tb_sea, tb_deepsea}, {tb_sea, tb_deepsea}},
        {"cave home", {tb_cave, tb_highlands, tb_farm}, 717, {tb_swamp, tb_forest}, {tb_cave, tb_swamp}},
        {"cave, no likes", {tb_cave, tb_forest}, 0, {}, {tb_cave}},
        {"kelp goes", {tb_sea, tb_forest}, 0, {}, {tb_sea}},
        {"kelp liked", {tb_sea}, 718, {tb_forest}, {tb_sea, tb_forest}},
    };
    for (const row &r : rows) {
        // Ends the attribute list at once, so the likes of the row before do not carry over.
        nation[n].attrkey[0] = 0;
        if (r.key) setnatattr(n, r.key, int64_t(bits(r.liked)));
        landmap[5].terrain = bits(r.home);
        setcapterrain(n, 5);
        EXPECT_EQ(landmap[5].terrain, bits(r.want)) << r.name;
    }
    // Liking highlands gives forest or highlands by a draw.
    std::set<uint64_t> got;
    nation[n].attrkey[0] = 0;
    setnatattr(n, 716, int64_t(tmask(tb_highlands)));
    // Forty draws give both results ample chance to turn up, and the seed from SetUp makes the run
    // repeatable.
    for (int i = 0; i < 40; i++) {
        landmap[5].terrain = 0;
        setcapterrain(n, 5);
        got.insert(landmap[5].terrain);
    }
    EXPECT_EQ(got, (std::set<uint64_t>{tmask(tb_forest), tmask(tb_highlands)}));
    // Nothing for a negative nation or province 0.
    landmap[5].terrain = tmask(tb_forest);
    setcapterrain(-1, 5);
    setcapterrain(n, 0);
    EXPECT_EQ(landmap[5].terrain, tmask(tb_forest));
}

TEST_F(Gates, DiscoverMarksWhatTheNationSees)
{
    gridworld(3, 3);
    constexpr int n = 30;
    for (int l = 1; l <= 9; l++) land[l].knows[n] = 0;
    land[5].owner = n;
    land[5].fortowner = n;
    const int first = discover(n);
    EXPECT_GE(first, 1);
    // Read as a signed byte, so a mark with the top bit set would count as negative and fail.
    EXPECT_GT(static_cast<int8_t>(land[5].knows[n]), 0);
    // A second look finds nothing new, so the result counts fresh discoveries and not what is
    // already known.
    EXPECT_EQ(discover(n), 0);
    EXPECT_EQ(discover(-1), 0);
}

}  // namespace
