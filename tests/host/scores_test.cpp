// The hall of fame, random heroes' chance, the statistics lines and horror
// seeds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/nations/scores.h"
#include "magic/items/unitfx.h"
#include "runtime/rng.h"
#include "tests/host/scenario.h"
#include "host/world/hordes.h"
#include "mods/core/tableops.h"
#include "world/tables/attrkeys.h"
#include "world/armies/hostorder.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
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

namespace {

// Random heroes: a first roll under the chance calls one from the nation's
// own list, once in a game; a second roll one from the other list, as often
// as it falls; a late hero waits for its turn.
TEST_F(Scores, RandomHeroesComeToTheCapital)
{
    const int cap = kingdom[HUMAN].capital;
    land[cap].scale[4] = -5;  // luck: 55 per mille a roll
    const int c = heroeschance(HUMAN);
    ASSERT_EQ(c, 55);
    int types[2] = {-1, -1};
    for (int t = 100, i = 0; t < 3000 && i < 2; t++)
        if (monster[t].hp > 0 && monster[t].name[0] && monattr(t, ukey::latehero) == 0) types[i++] = t;
    const int own = types[0], other = types[1];
    ASSERT_GT(other, 0);
    remnatattr(HUMAN, -1);
    setnatattr(HUMAN, 139, own, 1);
    setnatattr(HUMAN, 149, other, 1);
    for (int n : {OPEN, COMP}) kingdom[n].controller = 0;
    // Seeds whose first roll calls from the own list, and whose first roll
    // misses and second calls from the other.
    int first = -1, second = -1;
    for (int s = 1; s < 5000 && (first < 0 || second < 0); s++) {
        setgamernd(s);
        const int a = rndn(1000), b = rndn(1000);
        if (a < c && first < 0) first = s;
        if (a >= c && b < c && second < 0) second = s;
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    auto heroes = [&](int t) {
        int n = 0;
        for (int k = 0; k <= highestcom; k++)
            n += com[k].unr >= 0 && unit[com[k].unr].hp > 0 && unit[com[k].unr].mnr == t &&
                 unit[com[k].unr].owner == HUMAN && unit[com[k].unr].lnr == cap;
        return n;
    };
    const struct {
        const char *what;
        int seed, type, want;
    } rows[] = {
        {"own list", first, own, 1},
        {"own list again: seen before", first, own, 1},
        {"other list", second, other, 1},
        {"other list again", second, other, 2},
    };
    for (const auto &r : rows) {
        setgamernd(r.seed);
        randomheroes();
        EXPECT_EQ(heroes(r.type), r.want) << r.what;
    }
    EXPECT_EQ(onceonly(own), 1);
    EXPECT_EQ(onceonly(other), 0);
    EXPECT_NE(messagesfor(HUMAN).find("appeared at the gates of your"), std::string::npos);
    // A late hero waits for its turn.
    setmonattr(other, ukey::latehero, int64_t(turn + 1));
    setgamernd(second);
    randomheroes();
    EXPECT_EQ(heroes(other), 2);
    setmonattr(other, ukey::latehero, int64_t{0});
}

// Independent commanders wander as their kind is given to: one sure to go
// takes a Move order to a neighbour, a flock-mate of its kind follows, a
// commander without the urge stays, and one bound to its throne stays on it.
TEST_F(Scores, IndependentCommandersWanderAndTheirFlockFollows)
{
    constexpr int WANDERER = 40, FLOCKMATE = 41, HOMEBODY = 42;
    const monrec saved[2] = {monster[WANDERER], monster[FLOCKMATE]};
    for (const bool throne : {false, true}) {
        SCOPED_TRACE(throne ? "on a throne" : "in the open");
        SetUp();
        setmonattr(WANDERER, static_cast<ukey>(630), 100);
        setmonattr(WANDERER, static_cast<ukey>(631), 1);
        setmonattr(WANDERER, static_cast<ukey>(633), 1);
        setmonattr(FLOCKMATE, static_cast<ukey>(633), 1);
        const int types[3] = {WANDERER, FLOCKMATE, HOMEBODY};
        for (int i = 0; i < 3; i++) {
            setunit(10 + i, types[i], 10, 2, 0);
            setcom(3 + i, 10 + i, "Fixture Wanderer");
            com[3 + i].hostorder = 0;
        }
        if (throne) {
            site[3000].rarity = 12;
            land[2].sites[0] = 3000;
        }
        indepmoves();
        const int want = throne ? 0 : ho_move;
        EXPECT_EQ(com[3].hostorder, want);
        EXPECT_EQ(com[4].hostorder, want);
        EXPECT_EQ(com[5].hostorder, 0);
        if (!throne) {
            EXPECT_EQ(com[3].orderarg[0], 3);  // the province's one neighbour
            EXPECT_EQ(com[4].orderarg[0], 3);
        }
        site[3000].rarity = 0;
        land[2].sites[0] = 0;
        monster[WANDERER] = saved[0];
        monster[FLOCKMATE] = saved[1];
    }
}

}  // namespace
