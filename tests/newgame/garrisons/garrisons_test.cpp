// The independent garrisons with the game's own data: every template, named
// leader and guardian host runs without a missing monster, popl stocks
// every kind of province the same way for the same seed (a golden dump),
// and the rules' edge cases hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "mods/core/builtindata.h"
#include "newgame/garrisons/garrisons.h"
#include "newgame/garrisons/gstep.h"
#include "world/tables/namefind.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/squad.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int P = 5;  // the province a test stocks

// Builds a terrain mask by joining the bit of each flag, so {tb_sea, tb_cave} gives a province
// that is both. An empty list would give 0, which the tests use for plains.
uint64_t bits(std::initializer_list<int> b)
{
    uint64_t m = 0;
    for (int x : b) m |= tmask(x);
    return m;
}

// Tests on the game's real monsters and items. Those tables are loaded once and shared by all
// tests here, while the world on top of them is made anew by fresh(), so a test that changes a
// table has to put it back.
class Garrisons : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static local runs the load once in the process, even if the suite's set-up is called
        // again.
        static const bool loaded = (loadbuiltindata(), true);
        (void)loaded;
    }
    void SetUp() override
    {
        debuglevel = 0;
        nocrashbox = 1;
        fresh();
    }
    // Tests that try many seeds call this before each one so that no garrison is left from the
    // last. It also sets garrisonmisses to zero, so misses can be summed only over a stretch
    // without a call to it.
    static void fresh()
    {
        clearworld(1);
        gameinfo.era = 1;
        highestland = 40;
        curcom = -1;
        garrisonmisses = 0;
    }
    // The commanders standing in the province, in commander order.
    static std::vector<int> leaders(int lnr)
    {
        std::vector<int> out;
        for (int c = 0; c <= highestcom; c++) {
            const int u = com[c].unr;
            // The unit number is checked before it is used as an index, since a commander slot may
            // have none. Owner 0 limits the list to independents.
            if (u >= 0 && unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == 0) out.push_back(c);
        }
        return out;
    }
    // Units with a master are left out. The type is that of the last member found and is not
    // written when there is none, so callers set it to 0 first; a negative squad number counts as
    // empty.
    static int members(int squad, int *type = nullptr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (squad >= 0 && unit[u].hp > 0 && unit[u].squad == squad && unit[u].master < 0) {
                n++;
                if (type) *type = unit[u].mnr;
            }
        return n;
    }
    // Goes by type and province only, so leaders and units of any owner or squad are included.
    static int count(int mnr, int lnr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].mnr == mnr && unit[u].lnr == lnr;
        return n;
    }
    // Leader types, squad types and sizes, and the population type.
    static std::string dump(int lnr)
    {
        std::ostringstream o;
        o << "pop " << land[lnr].popnr;
        for (int c : leaders(lnr)) {
            o << " | " << unit[com[c].unr].mnr;
            // A squad that exists but has nobody in it is written as 0:0x0 while a missing squad
            // is left out, so the text tells the two apart. Five units of type 30 in the first
            // squad read 0:30x5.
            for (int s = 0; s < COMSQUADS; s++) {
                int type = 0;
                const int n = members(com[c].squad[s], &type);
                if (com[c].squad[s] >= 0) o << " " << s << ":" << type << "x" << n;
            }
        }
        return o.str();
    }
    // Being a function with a result it can only use EXPECT, so an unknown name marks the test as
    // failed but the bad number is still returned.
    static int type(const char *name)
    {
        const int m = findmonster(name);
        EXPECT_GE(m, 1) << name;
        return m;
    }
};

// Each strength runs 72 templates, 43 leaders and 38 guardian hosts, 153 calls, so three strengths
// make 459. None of them calls fresh(), which lets garrisonmisses add up over the whole run for
// the single check at the end.
TEST_F(Garrisons, EveryListRunsWithTheGamesOwnData)
{
    landmap[P].terrain = 0;
    for (int a : {0, 1, 5}) {
        for (int g = 1; g <= 73; g++) {
            if (g == 9) {
                EXPECT_FALSE(gtemplateexists(9));
                continue;
            }
            SCOPED_TRACE(testing::Message() << "G" << g << " a " << a);
            // The seed follows from list number and strength, G12 at strength 5 getting 1205, so a
            // failing entry can be run alone with the same draws.
            setgamernd(100 * g + a);
            gtemplate(g, P, a);
            // Empties the province after each entry, or hundreds of garrisons would pile up in it.
            purgeland(P);
        }
        for (int n = 1; n <= 43; n++) {
            SCOPED_TRACE(testing::Message() << "N" << n << " a " << a);
            setgamernd(200 * n + a);
            gleader(n, P, a);
            purgeland(P);
        }
        for (guardset s : {guardset::sea, guardset::ordinary, guardset::evil, guardset::wild, guardset::great})
            for (int h = 1; h <= guardianhosts(s); h++) {
                SCOPED_TRACE(testing::Message() << "guardians " << int(s) << " host " << h << " a " << a);
                setgamernd(300 * h + a);
                guardianhost(s, h, P, a);
                purgeland(P);
            }
    }
    EXPECT_EQ(garrisonmisses, 0);
    // The loops above take their limits from guardianhosts(), so a host that dropped out would
    // simply not be run; the fixed counts catch that.
    EXPECT_EQ(guardianhosts(guardset::sea), 5);
    EXPECT_EQ(guardianhosts(guardset::ordinary), 9);
    EXPECT_EQ(guardianhosts(guardset::evil), 6);
    EXPECT_EQ(guardianhosts(guardset::wild), 8);
    EXPECT_EQ(guardianhosts(guardset::great), 10);
}

TEST_F(Garrisons, StrengthZeroPlacesNoTemplateTroops)
{
    landmap[P].terrain = 0;
    // Templates whose every squad is sized by dice of a (G23's a/3+1 and
    // G60's and G61's a+2 are not).
    for (int g : {1, 3, 16, 39, 42, 62}) {
        SCOPED_TRACE(g);
        fresh();
        setgamernd(g);
        gtemplate(g, P, 0);
        // A squad may have been given out and still hold nobody, so members are counted rather
        // than squad numbers. Squads with battle order 4 are the guards, whose size does not
        // depend on a, and are passed over.
        for (int c : leaders(P))
            for (int s = 0; s < COMSQUADS; s++)
                if (com[c].squad[s] >= 0 && com[c].batorder[s] != 4) {
                    EXPECT_EQ(members(com[c].squad[s]), 0) << "only fixed-size guards";
                }
    }
}

// Every era, every terrain class, strengths 0, 1 and 5, void and throne
// provinces included, with one seed: the dump must stay as it was.
TEST_F(Garrisons, PoplGoldenDump)
{
    struct kind {
        const char *name;
        uint64_t terrain;
        int throne;
    };
    // Nineteen kinds in three eras at three strengths give 171 lines. Names serve only as labels
    // in the dump, but the order matters because it decides which seed each line gets.
    const kind kinds[] = {
        {"plains", 0, 0},
        {"farm", bits({tb_farm}), 0},
        {"farm forest", bits({tb_farm, tb_forest}), 0},
        {"forest", bits({tb_forest}), 0},
        {"highlands", bits({tb_highlands}), 0},
        {"swamp", bits({tb_swamp}), 0},
        {"waste", bits({tb_waste}), 0},
        {"cave", bits({tb_cave}), 0},
        {"sea", bits({tb_sea}), 0},
        {"deep sea", bits({tb_sea, tb_deepsea}), 0},
        {"deep sea cave", bits({tb_sea, tb_deepsea, tb_cave}), 0},
        {"flooded cave", bits({tb_sea, tb_cave}), 0},
        {"coast", bits({tb_coastal}), 0},
        {"void", bits({tb_void}), 0},
        {"cave wall", bits({tb_cavewall}), 0},
        {"throne 1", 0, 1},
        {"throne 2 waste", bits({tb_waste}), 2},
        {"throne 3", bits({tb_forest}), 3},
        {"sea throne", bits({tb_sea}), 2},
    };
    std::ostringstream out;
    // The seed rises by one for every line, so a kind put in or taken out shifts the draws of all
    // lines after it, and the golden file then has to be written anew.
    int seed = 1;
    for (int era = 1; era <= 3; era++)
        for (const kind &k : kinds)
            for (int a : {0, 1, 5}) {
                fresh();
                gameinfo.era = static_cast<int16_t>(era);
                landmap[P].terrain = k.terrain;
                // Throne level and population have to be set after fresh() and before popl(),
                // which reads the province as it stands.
                land[P].lval3 = static_cast<uint8_t>(k.throne);
                land[P].population = 1000;
                setgamernd(seed++);
                popl(P, a);
                out << "era " << era << " " << k.name << " a " << a << ": " << dump(P) << "\n";
            }
    const std::string golden = std::string(VRN_FIXTURES) + "/newgame/popl.golden";
    // With VRN_REGOLD set, the new dump replaces the file and is then compared with itself, so
    // such a run cannot fail on content. The temporary stream closes at the end of the statement,
    // before the file is read. Binary mode keeps the line ends the same on every platform.
    if (std::getenv("VRN_REGOLD")) std::ofstream(golden, std::ios::binary) << out.str();
    std::ifstream in(golden, std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    // If the file cannot be opened, the wanted text stays empty and this fails.
    EXPECT_EQ(out.str(), want.str());
}

TEST_F(Garrisons, StrengthZeroStillSetsPopulationVoidAndThroneLeaders)
{
    // Five terrains with twenty seeds each: at strength 0 the population type is still chosen,
    // though no leader is placed.
    for (uint64_t t : {uint64_t{0}, bits({tb_farm}), bits({tb_sea}), bits({tb_cave}), bits({tb_swamp})}) {
        for (int seed = 1; seed <= 20; seed++) {
            fresh();
            landmap[P].terrain = t;
            setgamernd(seed);
            popl(P, 0);
            EXPECT_GT(land[P].popnr, 0);
            EXPECT_TRUE(leaders(P).empty()) << "no garrison at strength 0";
        }
    }
    fresh();
    landmap[P].terrain = bits({tb_forest});
    // The same strength 0, but the throne level alone is enough to bring leaders.
    land[P].lval3 = 3;
    setgamernd(4);
    popl(P, 0);
    EXPECT_FALSE(leaders(P).empty()) << "a throne keeps its guardian leaders";
}

TEST_F(Garrisons, VoidGetsItsOwnGarrisonWithTheLastSquadEmptyAtStrengthZero)
{
    landmap[P].terrain = bits({tb_void});
    setgamernd(8);
    popl(P, 0);
    EXPECT_EQ(land[P].popnr, 0);
    // Both ends belong to the range, which spans fifty values, 75 to 124.
    EXPECT_GE(land[P].population, 75);
    EXPECT_LE(land[P].population, 124);
    const auto l = leaders(P);
    // The leaders come in commander order, the seer before the lord. The size must be right before
    // the list is indexed, hence the ASSERT.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(unit[com[l[0]].unr].mnr, type("Shadow Seer"));
    EXPECT_EQ(unit[com[l[1]].unr].mnr, type("Grey Lord"));
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].squad == com[l[1]].squad[0]) {
            EXPECT_EQ(unit[u].mnr, type("Grey Knight")) << u;
        }
    EXPECT_EQ(members(com[l[0]].squad[0]), 2) << "two guards";
    EXPECT_GE(members(com[l[1]].squad[0]), 2) << "2 d4 knights";
    // No squad at all is expected here, shown by -1, and not a squad with nobody in it.
    EXPECT_EQ(com[l[1]].squad[1], -1) << "a d4 knights: none at strength 0";
    EXPECT_EQ(garrisonmisses, 0);
}

// Two terrains that choose alike must give the same dump from the same seed, which also means they
// use up the same draws. Three pairs, three eras and thirty seeds make 270 comparisons.
TEST_F(Garrisons, TerrainsThatChooseAsAnother)
{
    const struct {
        const char *what;
        uint64_t a, b;
    } same[] = {
        {"a flooded cave is sea", bits({tb_sea, tb_cave}), bits({tb_sea})},
        {"deep without sea is no deep sea", bits({tb_deepsea}), 0},
        {"farm land that is forest is farm land", bits({tb_farm, tb_forest}), bits({tb_farm})},
    };
    for (const auto &k : same)
        for (int era = 1; era <= 3; era++)
            for (int seed = 1; seed <= 30; seed++) {
                SCOPED_TRACE(testing::Message() << k.what << " era " << era << " seed " << seed);
                fresh();
                gameinfo.era = static_cast<int16_t>(era);
                landmap[P].terrain = k.a;
                setgamernd(seed);
                popl(P, 3);
                const std::string da = dump(P);
                // The second terrain starts from an empty world and the same seed again; without
                // either the dumps would differ for reasons other than terrain.
                fresh();
                gameinfo.era = static_cast<int16_t>(era);
                landmap[P].terrain = k.b;
                setgamernd(seed);
                popl(P, 3);
                EXPECT_EQ(da, dump(P));
            }
}

TEST_F(Garrisons, SeaThronesGetSeaGuardians)
{
    // The only leader types allowed at a sea throne, two of them given by monster number. Strength
    // 0 keeps the ordinary garrison away, so the leaders found are the throne's guardians.
    const std::set<int> sea = {type("Hydromancer"), type("Azure Initiate"), 1417, 1521, type("Slave Mage")};
    int placed = 0;
    for (int seed = 1; seed <= 60; seed++) {
        fresh();
        landmap[P].terrain = bits({tb_sea});
        // Runs through the throne levels: seed 1 gives level 2, seed 2 level 3 and seed 3 level 1.
        land[P].lval3 = static_cast<uint8_t>(1 + seed % 3);
        setgamernd(seed);
        popl(P, 0);
        for (int c : leaders(P)) {
            EXPECT_TRUE(sea.count(unit[com[c].unr].mnr)) << unit[com[c].unr].mnr;
            placed++;
        }
    }
    // Keeps the test from passing merely because no guardian ever came.
    EXPECT_GT(placed, 0);
}

// A statistical check with fixed seeds, so its result is the same on every run. Of 300 worlds,
// more than 105 and fewer than 195 must be guarded, a wide band around one half.
TEST_F(Garrisons, ALevelOneThroneHasGuardiansInAboutHalfTheWorlds)
{
    int guarded = 0;
    const int worlds = 300;
    for (int seed = 1; seed <= worlds; seed++) {
        fresh();
        landmap[P].terrain = 0;
        land[P].lval3 = 1;
        setgamernd(seed * 7919);
        popl(P, 0);
        guarded += !leaders(P).empty();
    }
    EXPECT_GT(guarded, worlds * 35 / 100);
    EXPECT_LT(guarded, worlds * 65 / 100);
}

TEST_F(Garrisons, BattlePositionsAlsoMoveIndependentsAlreadyThere)
{
    landmap[P].terrain = 0;
    const int c = popgang(type("Ghoul"), type("Ghoul"), 4, 0, P);
    ASSERT_GE(c, 0);
    // Positions 11 and 12 lie outside everything accepted below, so they can't pass by staying
    // unchanged. The gang has owner 0, like the garrisons that popl() makes.
    com[c].squadx[0] = 11;
    com[c].squady[0] = 11;
    com[c].comx = 12;
    setgamernd(3);
    popl(P, 0);
    EXPECT_TRUE(com[c].squadx[0] == 2 || com[c].squadx[0] == -3) << int(com[c].squadx[0]);
    EXPECT_GE(com[c].squady[0], -6);
    EXPECT_LE(com[c].squady[0], 6);
    // The commander stands either 2 ahead of his squad or 3 behind it: with the squad at 2 he is
    // at 4 or -1, with it at -3 at -1 or -6.
    EXPECT_TRUE(com[c].comx == com[c].squadx[0] + 2 || com[c].comx == com[c].squadx[0] - 3);
}

TEST_F(Garrisons, StrengthOneLeavesTheA1SquadsEmpty)
{
    landmap[P].terrain = 0;
    for (int seed = 1; seed <= 10; seed++) {
        fresh();
        setgamernd(seed);
        // Strength 1 makes the militia's a-1 dice zero, so no unit of type 30 may appear. Their
        // leader, type 34, comes all the same and has -1 in his first squad.
        gtemplate(16, P, 1);
        EXPECT_EQ(count(30, P), 0) << "Militia (30) a-1 d10";
        int lone = 0;
        for (int c : leaders(P)) lone += unit[com[c].unr].mnr == 34 && com[c].squad[0] == -1;
        EXPECT_EQ(lone, 1);
    }
}

TEST_F(Garrisons, TheKrakenJoinsTheTritonCommander)
{
    landmap[P].terrain = bits({tb_sea});
    for (int seed = 1; seed <= 5; seed++) {
        fresh();
        landmap[P].terrain = bits({tb_sea});
        setgamernd(seed);
        gtemplate(52, P, 3);
        const int kraken = type("Kraken");
        int found = 0;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].mnr != kraken) continue;
            // Goes from the unit through its squad back to the commander. The result is checked
            // before use because a unit outside any commander's squad would give no valid index.
            const int c = squad2com(unit[u].squad);
            ASSERT_GE(c, 0);
            EXPECT_EQ(unit[com[c].unr].mnr, type("Triton Commander"));
            found++;
        }
        // Exactly one for every seed, so a missing kraken fails as well as one under the wrong
        // leader.
        EXPECT_EQ(found, 1);
    }
}

TEST_F(Garrisons, TheLastMarkataArchersJoinTheLastAtaviChieftain)
{
    landmap[P].terrain = bits({tb_forest});
    int seen = 0;
    for (int seed = 1; seed <= 40; seed++) {
        fresh();
        landmap[P].terrain = bits({tb_forest});
        setgamernd(seed);
        gtemplate(73, P, 4);
        const int archer = type("Markata Archer"), chief = type("Atavi Chieftain");
        int lastchief = -1;
        // Leaders come in rising commander order, so the last match is the chieftain with the
        // highest number.
        for (int c : leaders(P))
            if (unit[com[c].unr].mnr == chief) lastchief = c;
        for (int c : leaders(P))
            for (int s = 0; s < COMSQUADS; s++) {
                int t = 0;
                // t is 0 again for each squad, so an empty one can't pass for archers. Squads with
                // battle order 4 are guards and may belong to other leaders.
                if (members(com[c].squad[s], &t) > 0 && t == archer && com[c].batorder[s] != 4) {
                    EXPECT_EQ(c, lastchief);
                    seen++;
                }
            }
    }
    // Archers need not come with every seed; over forty of them at least one such squad must have
    // been checked.
    EXPECT_GT(seen, 0);
}

// G43 is the same run of calls as written out: the chance, then the size,
// then the squad it turns out to be.
TEST_F(Garrisons, G43DrawsItsLastSizeBeforeItsSquad)
{
    landmap[P].terrain = bits({tb_sea});
    const int shaman = type("Ichtyid Shaman"), lord = type("Ichtyid Lord"), ichtyid = type("Ichtyid"),
              warrior = type("Ichtyid Warrior");
    for (int seed = 1; seed <= 12; seed++) {
        fresh();
        landmap[P].terrain = bits({tb_sea});
        setgamernd(seed);
        gtemplate(43, P, 4);
        // The template's result is kept as text, then the same seed is played again through single
        // calls. One draw too many, too few or in another order would change the later numbers and
        // so the dump.
        const std::string want = dump(P);
        fresh();
        landmap[P].terrain = bits({tb_sea});
        setgamernd(seed);
        popgang(ichtyid, shaman, drnsum(8, 4), 0, P);
        randcomboost(1);
        // The chance is drawn first and the size second, in both branches, and only then is the
        // gang made. Below 50 the lord leads warriors and gets a boost; otherwise he leads plain
        // ichtyids and gets none.
        const int r = rndn(100);
        const int size = drnsum(8, 4);
        if (r < 50) {
            popgang(warrior, lord, size, 0, P);
            randcomboost(1);
        } else {
            popgang(ichtyid, lord, size, 0, P);
        }
        EXPECT_EQ(dump(P), want) << seed;
    }
}

TEST_F(Garrisons, NamedLeadersEdgeCases)
{
    landmap[P].terrain = 0;
    setgamernd(5);
    gleader(22, P, 3);
    // The commander is found by name, since other leaders may stand in the province too.
    int shatter = -1;
    for (int c : leaders(P))
        if (std::strcmp(com[c].name, "Shattermouth") == 0) shatter = c;
    ASSERT_GE(shatter, 0);
    for (int s = 0; s < 4; s++) {
        int t = 0;
        EXPECT_GT(members(com[shatter].squad[s], &t), 0);
        // The four squads hold types 191, 192, 193 and 194 in that order, and the check after the
        // loop makes sure there is no fifth.
        EXPECT_EQ(t, 191 + s);
    }
    EXPECT_EQ(com[shatter].squad[4], -1);

    // Each part starts with an empty world, as its exact count of leaders would otherwise include
    // those placed before.
    fresh();
    setgamernd(6);
    gleader(34, P, 3);
    const int lord = type("Ichtyid Lord");
    int lords = 0;
    for (int c : leaders(P))
        if (unit[com[c].unr].mnr == lord) {
            lords++;
            EXPECT_EQ(com[c].squad[0], -1);
        }
    EXPECT_EQ(lords, 1);

    fresh();
    setgamernd(7);
    gleader(33, P, 3);
    const int initiate = type("Initiate of the Deep");
    int initiates = 0;
    for (int c : leaders(P))
        if (unit[com[c].unr].mnr == initiate) {
            initiates++;
            EXPECT_EQ(com[c].squad[0], -1);
        }
    EXPECT_EQ(initiates, 2);
}

// Five items, 200 heroes: each item must turn up more than 30 and fewer than 110 times. The two
// totals at the end rule out other schemes, since some heroes get nothing and others two or more.
TEST_F(Garrisons, EachOptionalItemOfN9IsItsOwnChance)
{
    landmap[P].terrain = 0;
    const char *optional[] = {"Boots of the Messenger", "Pendant of Luck", "Bear Claw Talisman",
                              "Bracers of Protection", "Astral Serpent"};
    int got[5] = {}, none = 0, several = 0;
    const int runs = 200;
    for (int seed = 1; seed <= runs; seed++) {
        fresh();
        setgamernd(seed * 31);
        gleader(9, P, 1);
        int hero = -1;
        for (int c : leaders(P))
            if (std::strcmp(com[c].name, "Oberführer") == 0) hero = c;
        ASSERT_GE(hero, 0);
        int n = 0;
        for (int i = 0; i < 5; i++) {
            const int it = itemname2nr(optional[i]);
            // An item name that isn't found ends the test here, before its number is compared with
            // the hero's slots.
            ASSERT_GT(it, 0);
            bool has = false;
            // Joining the slots with |= counts an item once even if it were held twice.
            for (int s = 0; s < ITEMSLOTS; s++) has |= com[hero].itemslot[s] == it;
            got[i] += has;
            n += has;
        }
        none += n == 0;
        several += n >= 2;
    }
    for (int i = 0; i < 5; i++) {
        EXPECT_GT(got[i], runs * 15 / 100) << optional[i];
        EXPECT_LT(got[i], runs * 55 / 100) << optional[i];
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(several, 0);
}

TEST_F(Garrisons, AMissingItemOnlyWarns)
{
    landmap[P].terrain = 0;
    const int brand = itemname2nr("Fire Brand");
    ASSERT_GT(brand, 0);
    // The renamed item can no longer be found under the name that the leader's list asks for,
    // which brings about the missing item without touching the list.
    setitemname(brand, "Fire Brand of Old");
    debuglevel = 1;
    testing::internal::CaptureStdout();
    setgamernd(9);
    gleader(14, P, 2);
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    // The item table is shared by the suite, so the old name goes back before the checks and later
    // tests find the item again.
    setitemname(brand, "Fire Brand");
    EXPECT_NE(out.find("*** Warning: additem, No item called Fire Brand"), std::string::npos);
    bool lucidor = false;
    for (int c : leaders(P)) lucidor |= std::strcmp(com[c].name, "Lucidor") == 0;
    // The leader must have been placed despite the missing item, so the warning doesn't cut his
    // creation short.
    EXPECT_TRUE(lucidor);
}

TEST_F(Garrisons, SeaGuardiansOfTheFirstHostHaveNoGuardsAtStrengthOne)
{
    landmap[P].terrain = bits({tb_sea});
    for (int seed = 1; seed <= 10; seed++) {
        fresh();
        landmap[P].terrain = bits({tb_sea});
        setgamernd(seed);
        guardianhost(guardset::sea, 1, P, 1);
        EXPECT_EQ(count(type("Triton Guard"), P), 0);
        // Both leaders stay although their guards are missing, so an empty province can't pass for
        // one without guards.
        EXPECT_EQ(leaders(P).size(), 2u);
    }
}

// Hosts 8 and 9 bring one leader for certain and further ones by strength: exactly one at 0,
// between one and six at 9. The sum at the end shows that the further ones do come at times.
TEST_F(Garrisons, TheFirstElementalWizardAlwaysComes)
{
    landmap[P].terrain = 0;
    int more = 0;
    for (int seed = 1; seed <= 20; seed++) {
        for (int host : {8, 9}) {
            fresh();
            setgamernd(seed);
            guardianhost(guardset::ordinary, host, P, 0);
            EXPECT_EQ(leaders(P).size(), 1u) << "strength 0: the first alone";
            fresh();
            setgamernd(seed);
            guardianhost(guardset::ordinary, host, P, 9);
            const size_t n = leaders(P).size();
            EXPECT_GE(n, 1u);
            EXPECT_LE(n, 6u);
            more += n > 1;
        }
    }
    EXPECT_GT(more, 0);
}

// A seed whose chooser draws give the band and index wanted.
int seedfor(int common, bool rare, int bandsize, int index)
{
    // Repeats the chooser's three draws: the first must reach the common limit, the second is rare
    // from 98 up, and the third is the place in the band. For (70, false, 3, 1) that means at
    // least 70, below 98, then 1. Rare places fit roughly one seed in 500 to 750, far within the
    // search limit. The search uses up draws, so callers must set the seed again.
    for (int seed = 1; seed < 200000; seed++) {
        setgamernd(seed);
        if (rndn(100) < common) continue;
        const int second = rndn(100);
        if ((second >= 98) != rare) continue;
        if (rndn(bandsize) == index) return seed;
    }
    return -1;
}

TEST_F(Garrisons, CaveRaresGivePopulationTypesByEra)
{
    landmap[P].terrain = bits({tb_cave});
    // Indexed by the place in the rare band: place 1 gives type 36 in the early era but 84 in the
    // middle one.
    const int middle[] = {84, 84, 84}, early[] = {84, 36, 35};
    for (int i = 0; i < 3; i++) {
        for (int era : {1, 2}) {
            fresh();
            landmap[P].terrain = bits({tb_cave});
            // The common band ends at 70 in the early era and at 80 in the middle one, so each
            // needs its own seed.
            const int seed = seedfor(era == 1 ? 70 : 80, true, 3, i);
            ASSERT_GT(seed, 0);
            setgamernd(seed);
            // Called directly after seeding, so that the chooser's draws are the first ones, just
            // as seedfor() assumed.
            eragarrison(era, terrainclass::cave, P, 0);
            EXPECT_EQ(land[P].popnr, era == 1 ? early[i] : middle[i]) << "era " << era << " rare " << i;
        }
    }
}

TEST_F(Garrisons, G60QuartersThePopulation)
{
    landmap[P].terrain = bits({tb_cave});
    const int seed = seedfor(70, false, 3, 1);  // early cave, uncommon: G60 q
    ASSERT_GT(seed, 0);
    land[P].population = 1003;
    setgamernd(seed);
    eragarrison(1, terrainclass::cave, P, 1);
    // Whole-number division: 1003 / 4 is 250.75 and becomes 250.
    EXPECT_EQ(land[P].population, 250);
    EXPECT_EQ(land[P].popnr, 84);
    // Not placed at strength 0: the population stays.
    fresh();
    landmap[P].terrain = bits({tb_cave});
    land[P].population = 1003;
    // The same seed picks the same garrison as before, so strength is the only difference between
    // the two results.
    setgamernd(seed);
    eragarrison(1, terrainclass::cave, P, 0);
    EXPECT_EQ(land[P].population, 1003);
}

TEST_F(Garrisons, BadProvinceAndEraStop)
{
    EXPECT_EXIT(popl(-1, 1), testing::ExitedWithCode(1), "pl: bad lnr");
    // The statement runs in a child process, so era 7 never reaches this one and the exit doesn't
    // end the test.
    EXPECT_EXIT(
        {
            gameinfo.era = 7;
            landmap[P].terrain = 0;
            popl(P, 1);
        },
        testing::ExitedWithCode(1), "popl: Bad Era");
    // Era 4 takes the middle era's road.
    gameinfo.era = 4;
    landmap[P].terrain = 0;
    setgamernd(2);
    popl(P, 1);
    EXPECT_GT(land[P].popnr, 0);
    // G9 is the gap in the numbering that gtemplateexists() also reports; asking for it stops the
    // program.
    EXPECT_EXIT(gtemplate(9, P, 1), testing::ExitedWithCode(1), "no G9");
}

}  // namespace
