// The province graph: neighbour lists and their flags, random neighbours,
// distances, what a nation sees of a province, and map-point searches.
#include "../mapfx.h"

#include <set>

#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/provinces/border.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"

namespace {

// Builds small province graphs by hand and checks what the link, distance, terrain and marker
// functions make of them. The graph lives in globals, so the world is emptied before and after
// each test, and SetUp then puts provinces 1 to 60 on plane 0. Tests link provinces with addnbor,
// which is one-sided, or addnborpair, which links both sides, and then read the result through
// list and flags or through the query under test.
class Graph : public testing::Test {
protected:
    void SetUp() override
    {
        mapfx::emptyworld();
        highestland = 60;
        plane[0].first = 1;
        plane[0].last = 60;
    }
    void TearDown() override { mapfx::emptyworld(); }
    static std::vector<int> list(int a)
    {
        std::vector<int> v;
        // Entries are packed from slot 0 and a 0 ends the list, so the result shows the stored
        // order as well as the members.
        for (int i = 0; i < MAXNBR && landmap[a].nbr[i] > 0; i++) v.push_back(landmap[a].nbr[i]);
        return v;
    }
    static std::vector<int> flags(int a)
    {
        std::vector<int> v;
        // The end is found from the neighbour and not from the flag, because a flag of 0 is an
        // ordinary border.
        for (int i = 0; i < MAXNBR && landmap[a].nbr[i] > 0; i++) v.push_back(landmap[a].nbrflag[i]);
        return v;
    }
    // A chain 1 - 2 - ... - n.
    static void chain(int n)
    {
        for (int i = 1; i < n; i++) addnborpair(i, i + 1);
    }
};

using V = std::vector<int>;

// Each case starts from an empty graph, runs its operations and compares
// the lists of provinces 1, 2 and 3 and what the log said.
TEST_F(Graph, OperationCases)
{
    struct row {
        const char *name;
        // A function pointer without captures: each case works on the global graph alone.
        void (*run)();
        V l1, l2, l3;
        const char *logs;  // a text the log must hold, "" for a silent case
        bool pairs = false;  // only two-sided operations: every link symmetric after
    };
    const row rows[] = {
        {"b added to a twice is one entry", [] { addnbor(1, 2); addnbor(1, 2); }, {2}, {}, {}, ""},
        {"a added to a changes nothing", [] { addnbor(1, 1); addnborpair(2, 2); }, {}, {}, {}, ""},
        {"a pair is added on both sides", [] { addnborpair(1, 2); }, {2}, {1}, {}, "", true},
        {"a 21st neighbour is refused",
         [] {
             // Twenty entries, 10 to 29, fill every slot of province 1, so adding 2 must fail and
             // leave the list as it was.
             for (int b = 10; b < 30; b++) addnbor(1, b);
             addnbor(1, 2);
         },
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, {}, {},
         "*** failed to add nbor to 1 (plane 0)"},
        {"a pair with a full side is made on neither",
         [] {
             // Province 2 has room but province 1 is full. Adding 2's half alone would leave a
             // one-sided link, so the expected list of 2 is empty.
             for (int b = 10; b < 30; b++) addnborpair(1, b);
             addnborpair(2, 1);
         },
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, {}, {},
         "*** failed to add nbor to 1 (plane 0)", true},
        {"a number outside the map is refused", [] { addnbor(1, 1989); addnborpair(0, 2); }, {}, {}, {},
         "*** failed to add nbor to 1 (plane 0)"},
        {"removing the first of three keeps the order",
         [] {
             addnborpair(1, 2);
             addnborpair(1, 3);
             addnborpair(1, 4);
             setborderflag(1, 3, 4);
             setborderflag(1, 4, 2);
             removenbor(1, 2);
         },
         {3, 4}, {1}, {1}, ""},
        {"removenbor is one-sided", [] { addnborpair(1, 2); removenbor(1, 2); }, {}, {1}, {}, ""},
        {"removing what is not listed", [] { removenbor(1, 3); }, {}, {}, {}, "*** removenbor 1 - 3 failed"},
    };
    for (const row &r : rows) {
        // SetUp runs once for the whole test, not once per row, so each row needs its own fresh
        // world.
        mapfx::emptyworld();
        highestland = 60;
        plane[0].first = 1;
        plane[0].last = 60;
        const int saved = debuglevel;
        // Logging is switched on around the capture so that the silent rows prove something: with
        // an empty text expected, the log must be empty too.
        debuglevel = 1;
        testing::internal::CaptureStdout();
        r.run();
        const std::string log = testing::internal::GetCapturedStdout();
        debuglevel = saved;
        EXPECT_EQ(list(1), r.l1) << r.name;
        EXPECT_EQ(list(2), r.l2) << r.name;
        EXPECT_EQ(list(3), r.l3) << r.name;
        // Rows built with one-sided calls would fail this check by design, so only the marked ones
        // are tested.
        if (r.pairs) mapfx::expectsymmetric();
        if (r.logs[0]) EXPECT_NE(log.find(r.logs), std::string::npos) << r.name << ": " << log;
        else EXPECT_EQ(log, "") << r.name;
    }
}

TEST_F(Graph, RemovalMovesTheFlagsAlongAndClearsTheFreedSlots)
{
    addnborpair(1, 2);
    addnborpair(1, 3);
    addnborpair(1, 4);
    setborderflag(1, 3, bf_impassable);
    setborderflag(1, 4, bf_river);
    // Provinces 3 and 4 move from slots 1 and 2 to 0 and 1, and their flags must move with them.
    // Slot 2 then has to be cleared, or 4 would be listed twice; slot 19 is looked at because it
    // is the last one a shift could reach.
    removenbor(1, 2);
    EXPECT_EQ(flags(1), (V{bf_impassable, bf_river}));
    EXPECT_EQ(landmap[1].nbr[2], 0);
    EXPECT_EQ(landmap[1].nbrflag[2], 0);
    EXPECT_EQ(landmap[1].nbr[19], 0);
    EXPECT_EQ(landmap[1].nbrflag[19], 0);
    addnbor(2, 1);  // the other side never lost it
    EXPECT_EQ(list(2), (V{1}));
}

TEST_F(Graph, BorderFlagsOnBothSides)
{
    addnborpair(1, 2);
    setborderflag(1, 2, bf_impassable);
    EXPECT_EQ(nbrflags(1, 2), bf_impassable);
    EXPECT_EQ(nbrflags(2, 1), bf_impassable);
    // Set from one side and cleared from the other, the flag must be gone from both.
    clearborderflag(2, 1, bf_impassable);
    EXPECT_EQ(nbrflags(1, 2), 0);
    EXPECT_EQ(nbrflags(1, 3), 0);  // not neighbours
    EXPECT_EQ(nbrflags(-1, 2), 0);
    mapfx::expectsymmetric();
}

TEST_F(Graph, RandomNeighbour)
{
    addnborpair(1, 2);
    addnborpair(1, 3);
    addnborpair(1, 4);
    landmap[3].terrain = tmask(tb_sea);
    setborderflag(1, 4, bf_impassable);
    // Without sea and impassable borders only 2 is left: no draw is made.
    setgamernd(5);
    // The generator's position is kept for comparison: with a single candidate, the choice must
    // not use up a random number, which would change later draws.
    const gamerndstate before = gamernd;
    for (int i = 0; i < 20; i++) EXPECT_EQ(randnbor(1, 0, 0), 2);
    EXPECT_EQ(gamernd.i, before.i);
    // With both allowed, every one turns up, drawn from the game generator.
    std::set<int> seen;
    for (int i = 0; i < 60; i++) seen.insert(randnbor(1, 1, 1));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // Now 2 and 4 lie behind impassable borders and 3 is sea, so nothing is left to choose from.
    setborderflag(1, 2, bf_impassable);
    EXPECT_EQ(randnbor(1, 0, 0), -1);  // every neighbour excluded
    EXPECT_EQ(randnbor(5, 1, 1), -1);  // none at all
}

TEST_F(Graph, CountingNeighbours)
{
    addnborpair(1, 2);
    addnborpair(1, 3);
    addnborpair(1, 4);
    landmap[3].terrain = tmask(tb_sea);
    setborderflag(1, 2, bf_river);
    setborderflag(1, 4, bf_impassable);
    EXPECT_EQ(countnbrs(1, 1, 1, 1), 3);
    // Leaves out the sea province 3 and the impassable border to 4. The river border to 2 does not
    // exclude it.
    EXPECT_EQ(countnbrs(1, 0, 1, 0), 1);  // passable and of its own kind
    EXPECT_EQ(countnbrs(1, 1, 0, 1), 2);
    EXPECT_EQ(countnbrs(-1, 1, 1, 1), 0);
}

TEST_F(Graph, Distances)
{
    chain(9);
    struct row {
        int a, b, want;
    };
    // Six steps are found, but 1 to 8 would take seven and counts as 999, the same as no way at
    // all. A province is 2 from itself: out to a neighbour and back.
    const row rows[] = {
        {1, 2, 1}, {1, 3, 2}, {1, 7, 6}, {1, 8, 999}, {1, 1, 2}, {4, 4, 2}, {1, 40, 999}, {0, 2, 999},
    };
    for (const row &r : rows) EXPECT_EQ(landdist(r.a, r.b), r.want) << r.a << "-" << r.b;
    // A way round a ring is found when it is shorter.
    addnborpair(1, 9);
    // The new link closes the ring, so the way 1 - 9 - 8 takes two steps in place of seven.
    EXPECT_EQ(landdist(1, 8), 2);
    EXPECT_EQ(landdist(1, 9), 1);
}

TEST_F(Graph, DistanceToTheNearestVictoryPoint)
{
    chain(9);
    EXPECT_EQ(vpdist(1), 999);
    // Province 5 lies four links along the chain from 1.
    land[5].lval3 = 1;
    EXPECT_EQ(vpdist(1), 4);
    land[1].lval3 = 2;  // its own level does not count
    EXPECT_EQ(vpdist(1), 4);
    // Province 2, one step away, now beats province 5 at four steps.
    land[2].lval3 = 3;
    EXPECT_EQ(vpdist(1), 1);
}

TEST_F(Graph, KnownTerrain)
{
    settings.hiddenmap = 1;
    const uint64_t t = tmask(tb_forest) | tmask(tb_sea) | tmask(tb_cavewall) | tmask(tb_farm) | tmask(60);
    landmap[7].terrain = t;
    // What nation 5 gets before it knows the province: forest and farm are left out, sea, cave
    // wall and bit 60 stay, and bit 32 is added although the real terrain lacks it.
    const uint64_t unseen = tmask(tb_sea) | tmask(tb_cavewall) | tmask(60) | tmask(32);
    // Nations 0 to 4 see the full terrain even with the hidden map on.
    for (int n = 0; n < 5; n++) EXPECT_EQ(knownterrain(n, 7), t) << n;
    EXPECT_EQ(knownterrain(5, 7), unseen);
    land[7].knows[5] = 1;
    EXPECT_EQ(knownterrain(5, 7), t);
    settings.hiddenmap = 0;
    EXPECT_EQ(knownterrain(6, 7), t);
    settings.hiddenmap = 1;
    EXPECT_EQ(knownterrain(6, -1), 0u);
}

TEST_F(Graph, NearestMarkerAcrossTheWrap)
{
    bigmap[0].width = 100;
    bigmap[0].height = 50;
    landmap[1].x = 95, landmap[1].y = 20;
    landmap[2].x = 10, landmap[2].y = 20;
    plane[0].last = 2;
    // Without wrapping, -3 is 13 pixels from marker 2 at 10 and 98 from marker 1 at 95. With it,
    // marker 1 also counts at -5, only 2 pixels away.
    EXPECT_EQ(nearestland(-3.0f, 20.0f, 0), 2);
    plane[0].wrap = 1;
    EXPECT_EQ(nearestland(-3.0f, 20.0f, 0), 1);  // 95 - 100 lies at -5
    EXPECT_EQ(nearestland(50.0f, 20.0f, -1), -1);
    plane[0].last = 0;
    EXPECT_EQ(nearestland(50.0f, 20.0f, 0), -1);
}

TEST_F(Graph, MarkersTooClose)
{
    // Only three provinces get markers here, so the range is cut down from the 60 of SetUp.
    highestland = 3;
    plane[0].last = 3;
    landmap[1].x = 10, landmap[1].y = 10;
    landmap[2].x = 13, landmap[2].y = 14;  // 7 pixels from 1
    landmap[3].x = 80, landmap[3].y = 80;
    testing::internal::CaptureStdout();
    EXPECT_EQ(landdistwarn(), 0);
    // The distance is the sum of both offsets: 3 + 4 = 7 passes and 3 + 3 = 6 warns. A straight
    // line would have made the first pair 5 apart.
    landmap[2].y = 13;  // 6 pixels
    EXPECT_EQ(landdistwarn(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: Land 1 and 2 are only 6 pixels from each other"), std::string::npos) << out;
}

}  // namespace
