// The hall of fame, random heroes' chance, the statistics lines and horror
// seeds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/nations/scores.h"
#include "magic/items/unitfx.h"
#include "runtime/rng.h"
#include "tests/host/scenario.h"
#include "world/tables/attrkeys.h"
#include "world/units/unitattr.h"

using namespace scen;

namespace {

class Scores : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        remmsg(1, 1);
    }
};

TEST_F(Scores, TheHallOfFameStaysEmptyOnTurnOne)
{
    turn = 1;
    gameinfo.hofnow = 0;
    for (int c = 0; c <= highestcom; c++) com[c].heroabilityval = 100;
    updatescorelist();
    for (int i = 0; i < HOFLEN; i++) EXPECT_EQ(hoflist[i], -1) << i;
    EXPECT_EQ(gameinfo.hofnow, 0);
    turn = 2;
    updatescorelist();
    EXPECT_EQ(gameinfo.hofnow, 1);
}

TEST_F(Scores, RandomHeroChanceFollowsTheCapitalsLuck)
{
    const struct {
        int scale, want;
    } rows[] = {{5, 5}, {-5, 55}, {0, 30}};
    for (const auto &r : rows) {
        land[kingdom[HUMAN].capital].scale[4] = int8_t(r.scale);
        EXPECT_EQ(heroeschance(HUMAN), r.want) << r.scale;
    }
}

TEST_F(Scores, StatisticsLinesPadShortNamesWithTwoTabs)
{
    char line[200];
    statsline(line, sizeof line, "Eldern", 4, 90);
    EXPECT_STREQ(line, "Eldern \t\t provinces 4 \t inc 90\n");
    statsline(line, sizeof line, "Eldernx", 4, 90);
    EXPECT_STREQ(line, "Eldernx \t provinces 4 \t inc 90\n");
}

// Seeds of 1 only grow their own mark; seeds of 2 spread marks and
// seedlings but never hatch.
TEST_F(Scores, HorrorSeeds)
{
    const ukey seedkey = static_cast<ukey>(289), mark = static_cast<ukey>(261);
    for (int seed : {1, 2}) {
        SetUp();
        for (int u = 100; u < 130; u++) {
            setunit(u, 30, 10, 2, OPEN);
            unit[u].cnr = -1;
        }
        setunitfx(100, seedkey, seed);
        if (seed == 2) setunitfx(100, mark, 5);
        setgamernd(7);
        for (int month = 0; month < (seed == 1 ? 3 : 40); month++) horrorseeds();
        int marked = 0;
        for (int u = 101; u < 130; u++) marked += getunitfx(u, mark) > 0;
        if (seed == 1) {
            EXPECT_EQ(marked, 0);
        } else {
            EXPECT_GT(marked, 0);
            EXPECT_GT(unit[100].hp, 0);  // never hatches
        }
    }
}

}  // namespace
