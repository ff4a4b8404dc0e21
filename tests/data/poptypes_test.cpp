// The population types of the game's own data: every type the rules hand out
// offers troops and a leader, is defended, and the types a sunken province
// takes live in the sea.
#include <gtest/gtest.h>

#include <vector>

#include "tests/data/builtin.h"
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
        {105, false, "a deep cave"},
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

}  // namespace
