// The magic sites of the game's own data: the rows the rules find by number,
// thrones of every level, and gems, recruits and summons on every path.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/data/builtin.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"

namespace {

constexpr int anywhere = 0x303ff;

class GameSites : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

int64_t attr(int s, int key)
{
    for (int i = 0; i < siteattrcap && site[s].attr[i][0] > 0; i++)
        if (site[s].attr[i][0] == key) return site[s].attr[i][1];
    return 0;
}

bool named(int mnr) { return mnr > 0 && mnr < monstercap && monster[mnr].name[0] && !ismonend(mnr); }

// Every row up to the end row.
template <typename F>
void eachsite(F f)
{
    for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++)
        if (site[s].name[0]) f(s);
}

TEST_F(GameSites, RowsTheRulesFindByNumber)
{
    struct row {
        int snr;
        const char *name;
        int rarity;  // -2: any
    };
    const row rows[] = {
        {112, "The Chamber of the Seal", -2},     {165, "The Chamber of the Broken Seal", -2},
        {233, "Great Mine of the Deep", -2},      {234, "Great Mine of the Deep", -2},
        {437, "Dragon Forest", -2},               {771, "Crypt in the Sand", -2},
        {1083, "House of Disfigurement", -2},     {1359, "The Throne of the First Age", 13},
        {1392, "The Throne of Destiny", 13},
    };
    for (const row &r : rows) {
        EXPECT_STREQ(site[r.snr].name, r.name) << r.snr;
        if (r.rarity != -2) {
            EXPECT_EQ(site[r.snr].rarity, r.rarity) << r.snr;
        }
    }
    for (int s : {211, 216, 217}) EXPECT_TRUE(site[s].name[0]) << s;
    // The table ends right behind the last throne.
    EXPECT_EQ(site[1393].path, sitepath_end);
    EXPECT_EQ(sitename2nr("Nexus"), 1101);
    EXPECT_GT(sitename2nr("The Grey Tower of Nexus"), 0);
}

TEST_F(GameSites, EveryRowPassesTheStartCheck)
{
    int rows = 0;
    eachsite([&](int s) {
        SCOPED_TRACE(site[s].name);
        rows++;
        EXPECT_GE(site[s].rarity, -1);
        EXPECT_LE(site[s].rarity, 13);
        if (site[s].rarity >= 0 && site[s].rarity <= 3) {
            EXPECT_NE(site[s].loc & anywhere, 0);
        }
        for (int i = 0; i < siteattrcap && site[s].attr[i][0] > 0; i++) {
            EXPECT_LE(site[s].attr[i][0], 1100);
            EXPECT_NE(site[s].attr[i][0], 74);
        }
    });
    EXPECT_GE(rows, 150);
}

TEST_F(GameSites, ThronesOfEveryLevelCanBeClaimed)
{
    std::map<int, int> count, universal;
    eachsite([&](int s) {
        const int r = site[s].rarity;
        if (r < 11 || r > 13) return;
        SCOPED_TRACE(site[s].name);
        EXPECT_EQ(attr(s, 276), 1);
        EXPECT_GE(attr(s, 277), 1);
        EXPECT_LE(attr(s, 277), 10);
        count[r]++;
        if ((site[s].loc & anywhere) == anywhere) universal[r]++;
    });
    // Enough of each level for a map full of thrones, and some that fit any province.
    EXPECT_GE(count[11], 10);
    EXPECT_GE(count[12], 6);
    EXPECT_GE(count[13], 5);
    for (int r = 11; r <= 13; r++) EXPECT_GE(universal[r], 2) << "level " << r - 10;
}

TEST_F(GameSites, GemsRecruitsAndSummonsOnEveryPath)
{
    std::map<int, std::set<int>> gemlevels;  // path -> search levels of its gem sites
    std::set<int> recruits, summons;         // paths with such a site
    eachsite([&](int s) {
        const int p = site[s].path;
        for (int i = 0; i < siteattrcap && site[s].attr[i][0] > 0; i++) {
            const int64_t k = site[s].attr[i][0], v = site[s].attr[i][1];
            if (k >= 1 && k <= 9 && k - 1 == p && site[s].rarity <= 2) gemlevels[p].insert(site[s].level);
            if (k == 11 || k == 12) {
                EXPECT_TRUE(named(static_cast<int>(v))) << site[s].name;
                recruits.insert(p);
            }
            if (k == 550) {
                EXPECT_TRUE(named(static_cast<int>(v))) << site[s].name;
                summons.insert(p);
            }
        }
    });
    for (int p = 0; p <= 8; p++) {
        SCOPED_TRACE("path " + std::to_string(p));
        // Blood has no gems of its own: its sites give slaves and range.
        if (p != 8) {
            EXPECT_EQ(gemlevels[p], (std::set<int>{0, 1, 2, 3, 4}));
        }
        EXPECT_TRUE(recruits.count(p));
        EXPECT_TRUE(summons.count(p));
    }
}

}  // namespace
