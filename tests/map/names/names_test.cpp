// Province names by terrain, their uniqueness, the reset of provinces and
// the count of start provinces.
#include "../mapfx.h"

#include <cstdlib>
#include <set>

#include "map/names/landnaming.h"
#include "runtime/rng.h"
#include "world/provinces/border.h"
#include "world/provinces/landnames.h"
#include "world/provinces/terrain.h"

namespace {

using mapfx::mapfolders;

// Which list a name comes from; -1 for none.
int listof(const char *name)
{
    for (int k = 0; k < NLANDNAMELISTS; k++)
        for (int i = 0; i <= landnamelast[k]; i++)
            if (landnameword(k, i) == name) return k;
    return -1;
}

class Naming : public testing::Test {
protected:
    void SetUp() override
    {
        mapfx::emptyworld();
        countlandnames();
        highestland = 10;
        plane[0].first = 1;
        plane[0].last = 10;
    }
    void TearDown() override { mapfx::emptyworld(); }
    // The lists the province's names come from over many draws.
    static std::set<int> kinds(int lnr, uint64_t terrain)
    {
        landmap[lnr].terrain = terrain;
        std::set<int> k;
        setgamernd(3);
        for (int i = 0; i < 200; i++) {
            setlandname(lnr);
            k.insert(listof(land[lnr].name));
        }
        return k;
    }
};

TEST_F(Naming, ListsOpenWithTheirOldestNames)
{
    struct row {
        int list;
        const char *first[3];
    };
    const row rows[] = {
        {LN_GENERIC, {"Andoria", "Epernia", "Ferra"}},
        {LN_FARM, {"Glimmering Fields", "The Promised Land", "Summerlands"}},
        {LN_COASTFARM, {"Baypond", "Grain Gate", "Bright Gate"}},
        {LN_FOREST, {"Feldan Forest", "Silvania", "Dendra Nigra"}},
        {LN_HIGHLAND, {"Nifel", "Muspel", "Birman Highs"}},
        {LN_SWAMP, {"Ogdan Mirks", "Diluphe", "Emain"}},
        {LN_WASTE, {"Lost Lands", "Witherland", "Western Plains"}},
        {LN_SEA, {"Underhome", "Smallsea", "Blue Water"}},
        {LN_DEEPSEA, {"The Darks", "Mu", "Sea of Silence"}},
        {LN_CAVE, {"Underdark", "Silent Cavern", "The Hole"}},
    };
    for (const row &r : rows)
        for (int i = 0; i < 3; i++) EXPECT_EQ(landnameword(r.list, i), r.first[i]) << r.list;
}

TEST_F(Naming, NoPickerGivesTheEndMarker)
{
    void (*pickers[])(char *) = {randgenericname, randfarmname, randcoastfarmname, randforestname, randhighlandname,
                                 randswampname,   randwastename, randseaname,      randdeepseaname, randcavename};
    setgamernd(11);
    for (auto pick : pickers)
        for (int i = 0; i < 300; i++) {
            char name[36];
            std::memset(name, 'x', sizeof name);
            pick(name);
            ASSERT_STRNE(name, "end");
            ASSERT_EQ(name[35], 0);
            ASSERT_GE(listof(name), 0) << name;
        }
}

TEST_F(Naming, RulesByTerrain)
{
    const uint64_t sea = tmask(tb_sea), deep = tmask(tb_deepsea), forest = tmask(tb_forest);
    const uint64_t high = tmask(tb_highlands), farm = tmask(tb_farm);
    EXPECT_EQ(kinds(1, sea | deep), (std::set<int>{LN_DEEPSEA}));  // never the plain sea list
    EXPECT_EQ(kinds(1, sea), (std::set<int>{LN_SEA}));
    EXPECT_EQ(kinds(1, tmask(tb_cave) | forest), (std::set<int>{LN_CAVE}));
    EXPECT_EQ(kinds(1, tmask(tb_swamp)), (std::set<int>{LN_SWAMP}));
    EXPECT_EQ(kinds(1, high), (std::set<int>{LN_HIGHLAND}));
    EXPECT_EQ(kinds(1, high | forest), (std::set<int>{LN_HIGHLAND, LN_FOREST}));
    EXPECT_EQ(kinds(1, tmask(tb_waste)), (std::set<int>{LN_WASTE}));
    EXPECT_EQ(kinds(1, forest), (std::set<int>{LN_FOREST}));
    EXPECT_EQ(kinds(1, 0), (std::set<int>{LN_GENERIC}));
    EXPECT_EQ(kinds(1, farm), (std::set<int>{LN_FARM}));  // not coastal
    addnborpair(1, 2);
    landmap[2].terrain = sea;
    EXPECT_EQ(kinds(1, farm), (std::set<int>{LN_FARM, LN_COASTFARM}));
}

// Farmland away from the coast and highland without forest make one draw
// only, the draw of the name itself.
TEST_F(Naming, NoDrawBeyondTheName)
{
    for (uint64_t t : {tmask(tb_farm), tmask(tb_highlands)}) {
        landmap[1].terrain = t;
        setgamernd(21);
        const int list = t == tmask(tb_farm) ? LN_FARM : LN_HIGHLAND;
        const int i = rndn(landnamelast[list] + 1);
        setgamernd(21);
        setlandname(1);
        EXPECT_EQ(landnameword(list, i), land[1].name);
    }
}

TEST_F(Naming, UniqueNamesAndTheGenericFallback)
{
    landmap[1].terrain = tmask(tb_sea) | tmask(tb_deepsea);
    setlandname(1);
    EXPECT_EQ(namecount(land[1].name), 1);
    // More deep seas than the list has names: the tries run out and the
    // generic list is drawn from, with the two log lines.
    const int deepnames = landnamelast[LN_DEEPSEA] + 1;
    highestland = deepnames + 5;
    plane[0].last = highestland;
    for (int l = 1; l <= highestland; l++) landmap[l].terrain = tmask(tb_sea) | tmask(tb_deepsea);
    const int saved = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    setgamernd(9);
    for (int l = 1; l <= highestland; l++) setlandname(l);
    const std::string log = testing::internal::GetCapturedStdout();
    debuglevel = saved;
    EXPECT_NE(log.find(", dup2 tries25"), std::string::npos) << log;
    EXPECT_NE(log.find("  setlandname generic "), std::string::npos) << log;
    // At the latest the province after the last free name runs out of
    // tries; with a long list a draw can miss the few free names earlier.
    const size_t at = log.find(", dup2 tries25");
    const size_t from = log.rfind("setlandname ", at);
    ASSERT_NE(from, std::string::npos) << log;
    EXPECT_LE(std::atoi(log.c_str() + from + 12), deepnames + 1) << log;
    for (int l = 1; l <= highestland; l++) EXPECT_EQ(namecount(land[l].name), 1) << land[l].name;
    EXPECT_EQ(namecount("Nowhere at all"), 0);
    setlandname(-1);
}

TEST_F(Naming, StartProvincesOfTheFirstPlane)
{
    highestland = 8;
    plane[0].last = 5;
    highestplane = 1;
    plane[1].first = 6;
    plane[1].last = 8;
    landmap[1].terrain = tmask(tb_sea);
    landmap[2].terrain = tmask(tb_sea) | tmask(tb_nostart);
    landmap[3].terrain = tmask(tb_forest);
    landmap[4].terrain = tmask(tb_nostart);
    landmap[5].terrain = 0;
    landmap[6].terrain = tmask(tb_sea);
    countstartlands();
    EXPECT_EQ(maxseaplayers, 1);
    EXPECT_EQ(maxlandplayers, 2);
    plane[0].last = 0;
    countstartlands();
    EXPECT_EQ(maxseaplayers, 0);
    EXPECT_EQ(maxlandplayers, 0);
}

// A map kept for the next game keeps its links and terrain but not its
// gates and team starts.
TEST_F(mapfolders, KeepingTheMapDropsGatesAndTeamStarts)
{
    put("k", "k.map", "#vrn2title Kept\n#neighbour 1 2\n#terrain 1 4\n#gate 1 3\n#teamstart 2 1\n");
    const std::string path = mapdir("k") + "/k.map";
    highestland = 2;
    plane[0].last = 2;
    ASSERT_EQ(ParseMapFile("__", path.c_str(), mp_terrain, 0), 1);
    ASSERT_EQ(landmap[1].gate, 3);
    ASSERT_EQ(landmap[2].teamstart, 1);
    clearlands(0);
    EXPECT_EQ(landmap[1].nbr[0], 2);
    EXPECT_EQ(landmap[2].nbr[0], 1);
    EXPECT_EQ(landmap[1].terrain, tmask(tb_sea) | tmask(tb_gateway));
    EXPECT_EQ(landmap[1].gate, 0);
    EXPECT_EQ(landmap[2].teamstart, -1);
    EXPECT_EQ(highestland, 2);
}

}  // namespace
