// The magic-site commands of a mod.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mods/parsers/parsers.h"
#include "mods/parsers/sitekeys.h"
#include "tests/mods/parsers/keyspots.h"
#include "tests/mods/parsers/modrun.h"
#include "world/provinces/sites.h"

namespace {

// Each test starts with a full set of shipped sites that is also the kept copy, so that both new
// rows and changes to old ones can be checked.
class ModSites : public ::testing::Test {
protected:
    void SetUp() override
    {
        restoremoddata();
        resetsites();
        for (int s = 1; s < SITEEND_SHIPPED; s++) {
            setsitename(s, "Shipped " + std::to_string(s));
            // Paths go round 0 to 8, which leaves 9 as a value no shipped site has; the fixture
            // mod gives it to its new site.
            site[s].path = static_cast<int16_t>(s % 9);
            site[s].level = 1;
            // Key 13 is gold, and its value is the site's own number, so a row that was mixed up
            // with another or emptied shows at once.
            setsiteattr(s, static_cast<nkey>(13), s, 1);
        }
        keepbuiltintables();
    }
    void TearDown() override { restoremoddata(); }
};

// Reading stops at the first key that is 0 or negative, so entries behind such a gap are not
// returned.
std::vector<std::pair<int64_t, int64_t>> attrs(int s)
{
    std::vector<std::pair<int64_t, int64_t>> v;
    for (auto &p : site[s].attr) {
        if (p[0] <= 0) break;
        v.push_back({p[0], p[1]});
    }
    return v;
}

TEST_F(ModSites, FixtureModWalksTheNewRowAndTheShippedOne)
{
    runmod(parsemodsites, fixturetext("sites.zqm"));
    const siterec &s = site[1500];
    EXPECT_STREQ(s.name, "Whispering Spring");
    // Key 29 stands twice with different values, so the list keeps both. The value -1 of key 373
    // is stored as given; only the key decides where the list ends.
    const std::vector<std::pair<int64_t, int64_t>> want = {
        {4, 2}, {9, 99}, {29, 12}, {29, 14}, {13, 250}, {15, 1}, {373, -1}};
    EXPECT_EQ(attrs(1500), want);
    EXPECT_EQ(s.rarity, -1);
    EXPECT_EQ(s.path, 9);
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.loc, 3);
    // Site 100 is taken as shipped: not emptied, only its level changed.
    EXPECT_STREQ(site[100].name, "Shipped 100");
    // The level was 1 for every shipped site.
    EXPECT_EQ(site[100].level, 2);
    EXPECT_EQ(attrs(100), (std::vector<std::pair<int64_t, int64_t>>{{13, 100}}));
    // The shipped end row moved to the last row.
    EXPECT_EQ(site[SITEEND_SHIPPED].path, 0);
    // The end mark has to leave its old row, or a walk over the sites would stop before reaching
    // the new one at 1500.
    EXPECT_EQ(site[MAXSITES - 1].path, sitepath_end);
    EXPECT_EQ(site[1501].name[0], 0);
}

TEST_F(ModSites, EmptyingAShippedSiteIsUndoneByTheRestore)
{
    std::vector<char> before(reinterpret_cast<char *>(site), reinterpret_cast<char *>(site) + sizeof site);
    // #newsite with the number of a shipped site empties that row, unlike #selectsite, which keeps
    // it.
    runmod(parsemodsites, "#newsite 800\n#name \"Replaced\"\n#end\n");
    EXPECT_STREQ(site[800].name, "Replaced");
    // The shipped row had gold 800 as its first attribute.
    EXPECT_EQ(site[800].attr[0][0], 0);
    // An emptied site gets this loc, not 0.
    EXPECT_EQ(site[800].loc, 197631);
    runmod(parsemodsites, fixturetext("sites.zqm"));
    restoremoddata();
    EXPECT_EQ(std::memcmp(before.data(), site, sizeof site), 0);
}

TEST_F(ModSites, NewSiteMinusOneTakesNoCopy)
{
    runmod(parsemodsites, "#newsite -1\n#name \"x\"\n#end\n");
    // The site table does not count as touched, although a #name and an #end follow the refused
    // number.
    EXPECT_EQ(modtouched(modtab::site), 0);
}

TEST_F(ModSites, SelectByNameTidiesTheAttributes)
{
    // Makes a gap: attribute 0 is {13, 7}, attribute 1 has a negative key, and attribute 2 is cut
    // off behind it.
    site[7].attr[1][0] = -3;
    site[7].attr[2][0] = 44;
    runmod(parsemodsites, "#selectsite \"Shipped 7\"\n#gold 5\n#end\n");
    // #gold replaces the value under key 13, so 7 becomes 5 and no second entry is added.
    EXPECT_EQ(attrs(7), (std::vector<std::pair<int64_t, int64_t>>{{13, 5}}));
    // Looked at directly, because attrs stops at the gap and would not show an entry left behind
    // it.
    EXPECT_EQ(site[7].attr[2][0], 0);
}

using ModSitesDeath = ModSites;

TEST_F(ModSitesDeath, FatalCommands)
{
    struct row {
        const char *mod, *msg;
    };
    // 4000 is one more than 3999, the highest site number the nation and spell keys take. Commands
    // such as #path with no value are refused, not read as 0.
    const row rows[] = {
        {"#selectsite \"Nowhere Pool\"\n", "Bad #selectsite command \\[\"Nowhere Pool\"\\]"},
        {"#selectsite 4000\n", "Bad #selectsite command \\[4000\\]"},
        {"#newsite 4000\n", "bad #newsite command \\[4000\\]"},
        {"#newsite\n#name \"\"\n", "#name, empty name"},
        {"#newsite\n#path\n", "bad path for site"},
        {"#newsite\n#level\n", "bad level for site"},
        {"#newsite\n#rarity\n", "bad rarity for site"},
        {"#newsite\n#loc\n", "bad loc for site"},
        {"#newsite\n#gems\n", "bad gems for site"},
        {"#newsite\n#newsite\n", "You must end modding the site before using a #new"},
        {"#newsite\n#homemon \"Nobody\"\n", "Bad #homemon command, no monster called 'Nobody'"},
    };
    // Each mod stops a child process with exit code 1, so the shipped sites stay as they were for
    // the next row.
    for (const row &r : rows) EXPECT_EXIT(runmod(parsemodsites, r.mod), ::testing::ExitedWithCode(1), r.msg) << r.mod;
}

TEST(SiteKeys, TableRowsAsTheCommandsList)
{
    // A change in the number of site commands fails here first, as a reminder to look at the
    // samples below.
    ASSERT_EQ(NSITEKEYS, 87);
    // One row of each range and kind, first and last of every group.
    expectkeyspots(sitekeys, {
        {"lab", 15, 1, 1, 0},           {"wild", 292, 1, 1, 0},       {"incscale", 103, 0, 5, 10},
        {"decscale", 102, 0, 5, 10},    {"fort", 17, 0, 49, 0},       {"conjcost", 60, 0, 100, 0},
        {"domwar", 42, 0, 100, 0},      {"wallmult", 346, 0, 100, 10}, {"voidgate", 57, 1, 100, 0},
        {"adventureruin", 192, 1, 100, 0}, {"cluster", 278, 0, 1000, 0}, {"xp", 22, 0, 1000, 0},
        {"goddomchaos", 281, -10, 10, 0}, {"goddomdrain", 286, -10, 10, 0}, {"decunrest", 19, -100, 100, 0},
        {"blessprec", 1016, -100, 100, 0}, {"gold", 13, -10000, 10000, 0}, {"supply", 20, -10000, 10000, 0},
        {"homemon", 29, 0, 19999, 11},  {"com", 12, 0, 19999, 11},    {"summon", 550, -100000, 19999, 11},
        {"natmon", 374, -100000, 19999, 11}, {"defcom", 231, -100000, 19999, 1}, {"defmult", 225, -100000, 19999, 1},
        {"nat", 373, -1, 499, 6},
    });
}

}  // namespace
