// The population types of the game's own data: every type the rules hand out
// offers troops and a leader, is defended, and the types a sunken province
// takes live in the sea.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
        {44, darksighted, true, "tunnel brutes of the caves"},
        {81, darksighted, true, "pale delvers of the deep halls"},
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
        if (r.coms)
            for (int t : l.coms) EXPECT_TRUE(r.trait(t)) << monster[t].name;
    }
    // No barbarian or slave trooper stands in for a people of its own.
    for (int p : {36, 44, 81, 84, 86, 88, 93, 94, 103, 104, 105}) {
        const poplists l = lists(p);
        for (int t : l.units) EXPECT_TRUE(t != 139 && t != 140 && t != 335) << "type " << p;
    }
}

}  // namespace
