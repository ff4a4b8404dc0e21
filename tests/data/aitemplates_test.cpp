// The pretender templates of the game's own data: a few for nations of each
// era, each a whole design with the spells and rituals that guide its
// computer player.
#include <gtest/gtest.h>

#include <map>

#include "world/tables/aitemplate.h"
#include "tests/data/builtin.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"

namespace {

class GameTemplates : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

TEST_F(GameTemplates, EachEraHasDesignsWithGoalsAndRituals)
{
    std::map<int, int> perera;
    ASSERT_GE(aitemplatebase, 0);
    for (int t = 0; t <= aitemplatebase; t++) {
        const aitemplaterec &a = aitemplate[t];
        SCOPED_TRACE(nation[a.nation].name);
        ASSERT_TRUE(nation[a.nation].name[0]);
        perera[nation[a.nation].era]++;
        // The form is a chassis the nation offers.
        ASSERT_GT(a.form, 0);
        bool offered = false;
        for (int i = 0; i < NATGODS && nation[a.nation].god[i] != 0; i++) offered |= nation[a.nation].god[i] == a.form;
        EXPECT_TRUE(offered) << monster[a.form].name;
        int paths = 0;
        for (int p = 0; p < 9; p++) paths += a.magic[p];
        EXPECT_GE(paths, 3);
        // Every name the text gave was found: the lists hold as many entries.
        int goals = 0, rituals = 0;
        while (goals < 20 && a.researchgoal[goals] != 0) goals++;
        while (rituals < 20 && a.favrit[rituals] != 0) rituals++;
        EXPECT_EQ(goals, 3);
        EXPECT_GE(rituals, 2);
    }
    for (int era = 1; era <= 3; era++) EXPECT_GE(perera[era], 2) << "era " << era;
}

}  // namespace
