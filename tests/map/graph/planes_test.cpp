// Map planes: membership, flags, adding planes from map files and the two
// built-in planes.
#include "../mapfx.h"

#include "runtime/rng.h"
#include "world/provinces/landnames.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "mods/core/builtindata.h"

namespace {

using mapfx::mapfolders;

// Checks how provinces are assigned to planes and how planes are added. A plane owns the numbers
// from first to last, and the first tests set these ranges by hand to try membership, exploration
// and the cave flag. The later ones add planes through AddPlane, addvoid and addundercaves, and
// check the limit on planes, the built-in Void and the caves drawn from the game generator. All of
// this is global state, so the later tests call emptyworld before they build.
TEST_F(mapfolders, PlaneMembershipAfterClearing)
{
    highestland = 30;
    clearplanes();
    // With no ranges set, even ordinary numbers such as 1 and 5 belong to no plane, although
    // highestland is 30.
    for (int l : {0, 1, 5, 1989, 1990}) EXPECT_EQ(land2plane(l), -1) << l;
    EXPECT_EQ(highestplane, 0);
    EXPECT_EQ(planelands(0), 0);
    plane[0].first = 1;
    plane[0].last = 20;
    highestplane = 1;
    // The second range starts right after the first, so 20 and 21 test both sides of the boundary.
    plane[1].first = 21;
    plane[1].last = 30;
    EXPECT_EQ(land2plane(1), 0);
    EXPECT_EQ(land2plane(21), 1);
    EXPECT_EQ(land2plane(1990), -1);
    EXPECT_EQ(sameplane(2, 20), 1);
    EXPECT_EQ(sameplane(20, 21), 0);
    EXPECT_EQ(sameplane(40, 50), 1);  // both on no plane
    EXPECT_EQ(planelands(1), 10);
    EXPECT_EQ(planelands(2), 0);
    EXPECT_EQ(planelands(-1), 0);
    EXPECT_EQ(planeexplored(7, 1), 0);
    // Province 25 lies in 21 to 30, so knowing this single province makes plane 1 explored for
    // nation 7, while plane 0 stays unexplored.
    land[25].knows[7] = 1;
    EXPECT_EQ(planeexplored(7, 1), 1);
    EXPECT_EQ(planeexplored(7, 0), 0);
    EXPECT_EQ(planeexplored(-1, 1), 0);
}

TEST_F(mapfolders, CavePlaneFlag)
{
    plane[0].first = 1;
    plane[0].last = 3;
    for (int l = 1; l <= 3; l++) landmap[l].terrain = tmask(tb_cave);
    // Province 2 has only the cave wall bit, so the flag set below shows that a wall counts as
    // cave too.
    landmap[2].terrain = tmask(tb_cavewall);
    updatecaveplane(0);
    EXPECT_EQ(plane[0].pflags & pf_caveplane, pf_caveplane);
    landmap[3].terrain = tmask(tb_forest);  // one open province
    updatecaveplane(0);
    EXPECT_EQ(plane[0].pflags & pf_caveplane, 0);
    plane[0].last = 0;  // no provinces: no cave plane
    // The flag is set by hand so that the update must clear it, not merely leave it unset.
    plane[0].pflags |= pf_caveplane;
    updatecaveplane(0);
    EXPECT_EQ(plane[0].pflags & pf_caveplane, 0);
    updatecaveplane(-1);
}

TEST(PlanesDeath, AnEleventhPlaneStops)
{
    // This style runs the test binary again for the child process instead of only forking, which
    // is more dependable when threads may exist.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    nocrashbox = 1;
    // Plane 0 exists already, so nine calls bring the total to ten and the next one must end the
    // program with code 1. Code 3 marks a wrong count beforehand, so that it cannot pass for the
    // expected stop.
    EXPECT_EXIT(
        {
            mapfx::emptyworld();
            for (int i = 0; i < 9; i++) AddPlane("Extra", "", "", 0, "");
            if (highestplane != 9) std::exit(3);
            AddPlane("One too many", "", "", 0, "");
        },
        testing::ExitedWithCode(1), "too many planes");
}

// The Void from the program's own files: its provinces, their marks, names
// and sites.
TEST_F(mapfolders, TheVoidFromTheBuiltInFiles)
{
    // The static initialiser runs the load once per process, even if the test is repeated; the
    // comma operator drops the call's result and stores true.
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    mapfx::emptyworld();
    ASSERT_GT(sitename2nr("Nexus"), 0) << "the built-in sites are not loaded";
    highestland = 0;
    const int p = addvoid("nexus.tga", "nexus.map", "");
    voidplane = p;
    ASSERT_EQ(p, 1);
    EXPECT_EQ(plane[p].pflags, 420);
    EXPECT_STREQ(plane[p].name, "The Void");
    ASSERT_EQ(planelands(p), 7);
    const int grey = sitename2nr("The Grey Tower of Nexus"), nexus = sitename2nr("Nexus");
    for (int l = plane[p].first; l <= plane[p].last; l++) {
        const uint64_t t = landmap[l].terrain;
        for (int bit : {9, 27, 35, 40}) EXPECT_TRUE(t & (uint64_t{1} << bit)) << l << " bit " << bit;
        EXPECT_EQ(land[l].population, 0);
        EXPECT_EQ(land[l].lval2, 0);
        EXPECT_NE(land[l].name[0], 0) << l;
        // A count of 1 means that no other province shares the name.
        EXPECT_EQ(namecount(land[l].name), 1) << land[l].name;
        EXPECT_EQ(land[l].sites[0], grey) << l;
        EXPECT_EQ(land[l].sites[1], nexus) << l;
        EXPECT_EQ(isvoid(l), 1);
        EXPECT_EQ(isunderground(l), 1);
        EXPECT_GT(landmap[l].nbr[0], 0) << l;
    }
    mapfx::expectsymmetric();
    EXPECT_EQ(std::string(bigmap[p].imagepath), std::string(VRN_BUILD_DATA) + "/nexus.tga");
    EXPECT_EQ(bigmap[p].width, 512);
}

// The caves come from the game generator: the same seed gives the same
// caves, and no province of the plane loses the terrain its map gave.
TEST_F(mapfolders, RealmBeneathDrawsFromTheGameGenerator)
{
    auto caves = [] {
        mapfx::emptyworld();
        highestland = 0;
        // Reseeding inside the lambda gives both runs the same start; without it the second would
        // go on from where the first left the generator.
        setgamernd(77);
        const int p = addundercaves("nexus.tga", "nexus.map", "");
        std::vector<uint64_t> t;
        for (int l = plane[p].first; l <= plane[p].last; l++) t.push_back(landmap[l].terrain);
        EXPECT_EQ(plane[p].pflags, 20 | pf_nohide);  // the map file's own flag is kept
        EXPECT_STREQ(plane[p].name, "The Realm Beneath");
        return t;
    };
    const std::vector<uint64_t> a = caves(), b = caves();
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a, b);
    // What the draws give, replayed from the same seed.
    setgamernd(77);
    // The terrain expected from the map file for the seven provinces, before any cave terrain is
    // added.
    const uint64_t base[] = {0, 128, 64, 0, 16, 32, 0};
    for (size_t i = 0; i < a.size(); i++) {
        uint64_t t = base[i];
        // Each draw happens only if the one before it missed, so a province uses one to three
        // numbers and every later province depends on that count. The replay must therefore keep
        // both this order and the order of provinces. Highlands come up in 0.75 * 0.35, about 26
        // of 100 cases.
        if (rndn(100) < 25) t |= tmask(tb_forest);
        else if (rndn(100) < 35) t |= tmask(tb_highlands);
        else if (rndn(100) < 50) t |= tmask(tb_swamp);
        EXPECT_EQ(a[i], t) << i;
    }
}

}  // namespace
