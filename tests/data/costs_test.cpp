// Prices of everything the game's own nations and provinces recruit: gold,
// resources, recruitment points and upkeep in the bands a fair game needs.
#include <gtest/gtest.h>

#include <set>

#include "tests/data/builtin.h"
#include "tests/world/fixture_common.h"
#include "world/nations/nation.h"
#include "world/provinces/poptypes.h"
#include "world/provinces/sites.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/units/unitstrat.h"

namespace {

struct band {
    int lo, hi;
};

struct bands {
    band gold, res, rp;
};

constexpr bands unitbands{{5, 80}, {0, 60}, {1, 60}};
constexpr bands combands{{10, 400}, {0, 60}, {1, 4}};

// Every type offered for recruitment by a nation row, its start site or a
// population type, with 1 for the commander lists.
std::set<std::pair<int, int>> recruitables()
{
    std::set<std::pair<int, int>> out;
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
        if (nation[n].rowstate < 0 || nation[n].era <= 0) continue;
        int section = 0;
        for (int i = 0; i < NATRECS && nation[n].rec[i] != -1; i++) {
            const int v = nation[n].rec[i];
            if (v < 0) section = v;
            // Sections -2, -4 and -6 hold commanders.
            else if (v > 0) out.insert({v, section == -2 || section == -4 || section == -6});
        }
        const int s = nationdefattr(n, static_cast<nkey>(52));
        for (int i = 0; s > 0 && i < siteattrcap && site[s].attr[i][0] > 0; i++) {
            const int64_t k = site[s].attr[i][0];
            if (k == 11 || k == 29) out.insert({static_cast<int>(site[s].attr[i][1]), 0});
            if (k == 12 || k == 30) out.insert({static_cast<int>(site[s].attr[i][1]), 1});
        }
    }
    for (int p = 1; p < MAXPOPTYPES; p++) {
        int com = 0;
        for (int i = 0; i < POPRECS && poptype[p][i] != -1; i++) {
            if (poptype[p][i] == -2) com = 1;
            else if (poptype[p][i] > 0) out.insert({poptype[p][i], com});
        }
    }
    return out;
}

class GameCosts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
    void SetUp() override { fxcommon::clearfixturerows(4, 4); }
};

TEST_F(GameCosts, EveryRecruitableIsPricedInItsBand)
{
    const auto all = recruitables();
    ASSERT_GE(all.size(), 100u);
    for (auto [mnr, com] : all) {
        SCOPED_TRACE(std::string(monster[mnr].name) + (com ? " (commander)" : " (unit)"));
        const bands &b = com ? combands : unitbands;
        const int gold = gmcround(mnr, com, -1);
        const int res = monrescostfull(mnr);
        const int rp = monrpcostfull(mnr, com);
        EXPECT_GE(gold, b.gold.lo);
        EXPECT_LE(gold, b.gold.hi);
        EXPECT_GE(res, b.res.lo);
        EXPECT_LE(res, b.res.hi);
        EXPECT_GE(rp, b.rp.lo);
        EXPECT_LE(rp, b.rp.hi);
        // Upkeep of a recruited one: something, never more than it cost.
        fxcommon::baseunit(1, mnr, monster[mnr].hp, 0, 5);
        unit[1].homelnr = 0;
        if (com) fxcommon::basecom(1, 1);
        const int upkeep = getupkeep(1);
        EXPECT_GE(upkeep, 1);
        EXPECT_LE(upkeep, gold);
        fxcommon::clearfixturerows(4, 4);
    }
}

}  // namespace
