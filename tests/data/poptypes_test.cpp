// The population types of the game's own data: every type the rules hand out
// offers troops and a leader, is defended, and the types a sunken province
// takes live in the sea.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "world/tables/namefind.h"
#include "tests/data/builtin.h"
#include "world/tables/attrkeys.h"
#include "world/units/unitattr.h"
#include "world/provinces/poptypes.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"

namespace {

bool named(int mnr) { return mnr > 0 && mnr < monstercap && monster[mnr].name[0] && !ismonend(mnr); }

bool seaborn(int mnr) { return (monster[mnr].flags & (mf_aquatic | mf_amphibian)) != 0; }

struct poplists {
    std::vector<int> units, coms;
};

poplists lists(int p)
{
    poplists l;
    bool com = false;
    for (int i = 0; i < POPRECS && poptype[p][i] != -1; i++) {
        if (poptype[p][i] == -2) com = true;
        else if (poptype[p][i] > 0) (com ? l.coms : l.units).push_back(poptype[p][i]);
    }
    return l;
}

int64_t defvalue(int p, int key)
{
    for (int i = 0; i < POPTYPEATTRS && poptypedef[p][i][0] > 0; i++)
        if (poptypedef[p][i][0] == key) return poptypedef[p][i][1];
    return 0;
}

class GamePoptypes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

TEST_F(GamePoptypes, EveryTypeTheRulesUseRecruitsAndDefends)
{
    for (int p = 1; p <= 105; p++) {
        SCOPED_TRACE("population type " + std::to_string(p));
        const poplists l = lists(p);
        ASSERT_FALSE(l.units.empty());
        ASSERT_FALSE(l.coms.empty());
        for (int t : l.units) EXPECT_TRUE(named(t)) << t;
        for (int t : l.coms) EXPECT_TRUE(named(t)) << t;
        // defcom1, defunit1 and its multiple
        EXPECT_TRUE(named(static_cast<int>(defvalue(p, 217))));
        EXPECT_TRUE(named(static_cast<int>(defvalue(p, 215))));
        EXPECT_GE(defvalue(p, 216), 1);
    }
}

TEST_F(GamePoptypes, SeaTypesLiveInTheSeaAndLandTypesOnLand)
{
    struct row {
        int pop;
        bool sea;
        const char *why;
    };
    const row rows[] = {
        {31, true, "a sunken province"},
        {65, true, "a sunken province, half the time"},
        {39, false, "a province without a type"},
        {105, true, "a cave under the deep sea"},
        {35, false, "an early cave"},
        {84, false, "a middle cave"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.why);
        const poplists l = lists(r.pop);
        for (const std::vector<int> *v : {&l.units, &l.coms})
            for (int t : *v) EXPECT_EQ(seaborn(t), r.sea) << monster[t].name;
    }
}

// Every population type offers its own people: two types share a roster
// only now and then, and no roster stands for a crowd of types.
TEST_F(GamePoptypes, EachTypeHasARosterOfItsOwn)
{
    std::map<std::pair<std::vector<int>, std::vector<int>>, std::vector<int>> rosters;
    for (int p = 1; p <= 105; p++) {
        poplists l = lists(p);
        std::sort(l.units.begin(), l.units.end());
        std::sort(l.coms.begin(), l.coms.end());
        rosters[{l.units, l.coms}].push_back(p);
    }
    int shared = 0;
    for (const auto &[roster, types] : rosters) {
        std::string who;
        for (int p : types) who += " " + std::to_string(p);
        EXPECT_LE(types.size(), 2u) << "one roster for types" << who;
        shared += static_cast<int>(types.size()) - 1;
    }
    EXPECT_LE(shared, 4);
}

// The types the independent garrisons bring offer the people of their
// garrison: cave dwellers see in the dark, lizards are cold-blooded, the
// desert host flies, the barrow dead are dead, the oni are demons.
TEST_F(GamePoptypes, GarrisonTypesOfferTheirOwnPeople)
{
    auto darksighted = [](int t) { return monattr(t, ukey::darkvision) > 0; };
    auto flag = [](uint64_t f) { return [f](int t) { return (monster[t].flags & f) != 0; }; };
    struct row {
        int pop;
        std::function<bool(int)> trait;
        bool coms;  // the commanders too
        const char *why;
    };
    const row rows[] = {
        {44, darksighted, true, "troglodytes of the caves"},
        {81, darksighted, true, "pale ones of the deep halls"},
        {84, darksighted, true, "cave clans"},
        {93, darksighted, true, "bat temples"},
        {36, flag(mf_coldblood), false, "marsh lizards"},
        {34, flag(mf_flying), true, "the winged host of the desert sun"},
        {35, flag(mf_undead), true, "the barrow dead"},
        {88, flag(mf_demon), true, "oni of the mountains"},
        {94, [](int t) { return monattr(t, ukey::fireres) > 0; }, true, "ashborn of the fire mountains"},
        {105, flag(mf_aquatic | mf_amphibian), true, "the deep cult below the sea"},
        {46, flag(mf_aquatic), true, "the amber clans"},
        {65, flag(mf_aquatic), true, "the shark clans"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.why);
        const poplists l = lists(r.pop);
        ASSERT_FALSE(l.units.empty());
        for (int t : l.units) EXPECT_TRUE(r.trait(t)) << monster[t].name;
        if (r.coms) {
            for (int t : l.coms) EXPECT_TRUE(r.trait(t)) << monster[t].name;
        }
    }
    // No barbarian or slave trooper stands in for a people of its own.
    for (int p : {36, 44, 81, 84, 86, 88, 93, 94, 103, 104, 105}) {
        const poplists l = lists(p);
        for (int t : l.units) EXPECT_TRUE(t != 139 && t != 140 && t != 335) << "type " << p;
    }
}

// Where a population type and the garrison it pairs with are one people, one
// row serves both: the type recruits the very troops and leaders the garrison
// finds by name, not look-alikes of its own.
TEST_F(GamePoptypes, EveryTypeListsRecruitablesOfItsGarrisonsKind)
{
    struct row {
        int pop;
        std::vector<const char *> units, coms;
    };
    const row rows[] = {
        {26, {"Horse Tribe Cavalry"}, {"Horse Tribe Chief"}},
        {36, {"Lizard Warrior"}, {}},
        {44, {"Troglodyte"}, {"Troglodyte Lord"}},
        {57, {"Sea Troll"}, {}},
        {62, {"Deer Tribe Archer", "Deer Tribe Warrior"}, {"Deer Tribe Shaman"}},
        {63, {"Ichtyid", "Ichtyid Warrior"}, {"Ichtyid Shaman"}},
        {64, {"Ichtyid Warrior"}, {"Ichtyid Lord"}},
        {65, {"Shark Tribe Triton", "Shark Knight"}, {}},
        {77, {"Atavi Infantry", "Atavi Archer"}, {"Atavi Chieftain"}},
        {78, {"Wolf Tribe Warrior", "Wolf Tribe Archer"}, {"Wolf Tribe Shaman"}},
        {79, {}, {"Bear Tribe Shaman"}},
        {80, {"Lion Tribe Warrior", "Lion Tribe Archer"}, {"Lion Tribe Witch Doctor"}},
        {81, {"Pale One", "Pale One Soldier"}, {"Pale One Commander"}},
        {82, {"Jaguar Tribe Warrior", "Jaguar Tribe Slinger"}, {"Jaguar Tribe Priest"}},
        {84, {"Caveman"}, {"Caveman Champion"}},
        {86, {}, {"Bakemono Shaman"}},
        {93, {"Zotz"}, {}},
        {94, {"Lava-born"}, {"Lava-born Commander"}},
        {95, {"Turtle Tribe Triton"}, {}},
        {96, {"Bone Tribe Beast Hunter", "Bone Tribe Hunter"}, {"Bone Tribe Head Hunter"}},
        {97, {}, {"Merrow Chieftain"}},
        {98, {"Kulullu"}, {"Kulullu Commander"}},
        {103, {"Cynocephalian Warrior"}, {}},
        {104, {"Bekryde Hunter"}, {}},
        {105, {}, {"Initiate of the Deep"}},
    };
    std::set<int> shown;
    for (const row &r : rows) {
        SCOPED_TRACE("population type " + std::to_string(r.pop));
        const poplists l = lists(r.pop);
        for (auto [names, got] : {std::pair{&r.units, &l.units}, std::pair{&r.coms, &l.coms}})
            for (const char *n : *names) {
                const int m = findmonster(n);
                ASSERT_GT(m, 0) << n;
                EXPECT_NE(std::find(got->begin(), got->end(), m), got->end()) << n;
                shown.insert(m);
            }
    }
    // The look-alikes the rosters used to carry are gone: no type offers
    // them, and no row carries their names.
    const int looks[] = {3400, 3401, 3405, 3406, 3407, 3408, 3421, 3422, 3423, 3428, 3429, 3430, 3431, 3432};
    for (int p = 1; p <= 105; p++) {
        const poplists l = lists(p);
        for (const std::vector<int> *v : {&l.units, &l.coms})
            for (int t : *v)
                for (int old : looks) EXPECT_NE(t, old) << "type " << p << " still offers " << monster[t].name;
    }
    for (const char *n : {"Tunnel Brute", "Cave Clansman", "Pale Delver", "Horse Clan Rider", "Deer Clan Archer"})
        EXPECT_LE(findmonster(n), 0) << n;
    EXPECT_GE(shown.size(), 40u);
}

}  // namespace
