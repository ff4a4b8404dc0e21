// The settings a new game starts from: thrones and victory, autohost and
// event rarity by the number of humans, the option flags, the site
// frequency by era, and the game's seed through the run-to-run door.
#include <gtest/gtest.h>

#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/passhash.h"
#include "newgame/create/gameinfo.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

// Each test starts from the default options, a cleared world and a fixed random door, then changes
// entries of settings, calls setgameinfo with a mode and a player count, and reads the result from
// the global gameinfo. Because settings and gameinfo outlive a call, a second setgameinfo in the
// same test still sees the options set before the first.
class GameInfo : public ::testing::Test {
protected:
    // The era is set after clearworld, which wipes the game record; setgameinfo reads it to pick
    // the site frequency. The fixed door makes the seed that setgameinfo draws repeatable.
    void SetUp() override
    {
        resetsettings();
        clearworld(1);
        gameinfo.era = 2;
        seamfix(4711);
    }
    // The password hash sits in its own global, masterhash, apart from settings and gameinfo, so
    // it is reset by its own call.
    void TearDown() override
    {
        seamunfix();
        resetsettings();
        setmasterpassword("");
    }
};

struct throneCase {
    int players;
    int l1, l2, l3, points;
};

}  // namespace

// A level 1, 2 or 3 throne counts 1, 2 or 3 points. Up to 7 players the points required equal all
// the points placed; beyond that they stay at 7 while higher thrones are added, so 16 players get
// 7 + 2 * 2 = 11 points on the map and need 7.
TEST_F(GameInfo, ThronesFollowThePlayers)
{
    const throneCase cases[] = {
        {1, 3, 0, 0, 3}, {3, 3, 0, 0, 3}, {5, 5, 0, 0, 5},   {7, 7, 0, 0, 7},
        {8, 7, 1, 0, 7}, {16, 7, 2, 0, 7}, {24, 7, 3, 0, 7},
    };
    for (const throneCase &c : cases) {
        setgameinfo(GI_ONEHUMAN, c.players);
        SCOPED_TRACE(c.players);
        EXPECT_EQ(gameinfo.thrones[0], c.l1);
        EXPECT_EQ(gameinfo.thrones[1], c.l2);
        EXPECT_EQ(gameinfo.thrones[2], c.l3);
        EXPECT_EQ(gameinfo.victoryval, c.points);
        EXPECT_EQ(gameinfo.victory, vc_thrones);
    }
}

// Explicit thrones replace the whole default set of 7, 2 and 0 for 16 players, zeros included, but
// the points required still come from the player count.
TEST_F(GameInfo, ThronesOptionKeepsThePointsOfThePlayers)
{
    settings.thrones[0] = 0;
    settings.thrones[1] = 0;
    settings.thrones[2] = 2;
    setgameinfo(GI_ONEHUMAN, 16);
    EXPECT_EQ(gameinfo.thrones[0], 0);
    EXPECT_EQ(gameinfo.thrones[1], 0);
    EXPECT_EQ(gameinfo.thrones[2], 2);
    EXPECT_EQ(gameinfo.victoryval, 7);
    EXPECT_EQ(gameinfo.victory, vc_thrones);
}

// The explicit 12 replaces the points derived from four players. It is still set at the second
// call, where conquest decides the victory type all the same.
TEST_F(GameInfo, RequiredPointsAndConquest)
{
    settings.requiredap = 12;
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(gameinfo.victoryval, 12);
    EXPECT_EQ(gameinfo.victory, vc_thrones);

    // Conquest wins over every throne setting, and the thrones stay placed.
    settings.conqall = 1;
    settings.thrones[0] = 4;
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(gameinfo.victory, vc_conquer);
    EXPECT_EQ(gameinfo.thrones[0], 4);
}

// The calls build on each other: what one mode leaves in gameinfo is what the next one starts
// from, so the order of the blocks matters.
TEST_F(GameInfo, AutohostAndRarityByHumans)
{
    // One human among six nations: hosted at once, rare events.
    setgameinfo(GI_ONEHUMAN, 6);
    EXPECT_EQ(gameinfo.autohost, 1);
    EXPECT_EQ(gameinfo.eventfreq, 2);

    // Two humans: the host waits for both, common events.
    setgameinfo(GI_MANYHUMANS, 6);
    EXPECT_EQ(gameinfo.autohost, 0);
    EXPECT_EQ(gameinfo.eventfreq, 1);

    setgameinfo(GI_LOBBY, 6);
    EXPECT_EQ(gameinfo.autohost, 0);
    EXPECT_EQ(gameinfo.eventfreq, 1);

    // Mode 0 keeps what the record holds.
    gameinfo.autohost = 1;
    // Both values differ from the 0 and 1 that the lobby call just left, so a mode that wrote its
    // own defaults here would be noticed.
    gameinfo.eventfreq = 2;
    setgameinfo(GI_KEEPAUTOHOST, 6);
    EXPECT_EQ(gameinfo.autohost, 1);
    EXPECT_EQ(gameinfo.eventfreq, 2);

    // The option's rarity wins over the default of the mode.
    settings.eventrarity = 1;
    setgameinfo(GI_ONEHUMAN, 6);
    EXPECT_EQ(gameinfo.autohost, 1);
    EXPECT_EQ(gameinfo.eventfreq, 1);
}

TEST_F(GameInfo, DefaultsOfTheOptions)
{
    // Leftovers of an earlier game, which setgameinfo must overwrite: the hall of fame count goes
    // back to 0 and gmode becomes 2.
    gameinfo.hofnow = 3;
    gameinfo.gmode = 1;
    setgameinfo(GI_ONEHUMAN, 4);
    const gameinforec &g = gameinfo;
    EXPECT_EQ(g.gmode, 2);
    EXPECT_EQ(g.hofnow, 0);
    EXPECT_EQ(g.indepstr, 4);
    EXPECT_EQ(g.sitefreq, 55);
    EXPECT_EQ(g.research, 2);
    EXPECT_EQ(g.startprov, 1);
    EXPECT_EQ(g.globslots, 5);
    EXPECT_EQ(g.hofsize, 10);
    EXPECT_EQ(g.humanai, 2);
    EXPECT_EQ(g.mercslots, 5);
    EXPECT_EQ(g.resmult[0], 100);
    EXPECT_EQ(g.resmult[1], 100);
    EXPECT_EQ(g.resmult[2], 100);
    EXPECT_EQ(g.resmult4, 100);
    EXPECT_EQ(g.cataclysm, 0);
    EXPECT_EQ(g.yearning, 50);
    EXPECT_EQ(g.gameflags, gf_randres | gf_artrest | gf_lvl9rest);
}

// The values differ from the defaults, and the four percentages differ from one another, so an
// option landing in a neighbour's field fails. Recruitment goes to resmult4, while richness,
// resources and supplies fill resmult[0] to [2].
TEST_F(GameInfo, OptionsReachTheirFields)
{
    settings.indepstr = 9;
    settings.research = 4;
    settings.startprov = 3;
    settings.globals = 9;
    settings.hofsize = 20;
    settings.newailvl = -1;
    // Zero is a real choice here and must arrive as 0, not be taken for an option left unset,
    // which would give 5.
    settings.mercsize = 0;
    settings.richness = 250;
    settings.resources = 60;
    settings.recruitment = 150;
    settings.supplies = 75;
    // A negative turn limit is stored as 0, the same as no cataclysm; the second call below shows
    // a positive one passing unchanged.
    settings.cataclysm = -5;
    settings.yearning = 15;
    setgameinfo(GI_ONEHUMAN, 4);
    const gameinforec &g = gameinfo;
    EXPECT_EQ(g.indepstr, 9);
    EXPECT_EQ(g.research, 4);
    EXPECT_EQ(g.startprov, 3);
    EXPECT_EQ(g.globslots, 9);
    EXPECT_EQ(g.hofsize, 20);
    EXPECT_EQ(g.humanai, 255);  // quitters never become computer players
    EXPECT_EQ(g.mercslots, 0);
    EXPECT_EQ(g.resmult[0], 250);
    EXPECT_EQ(g.resmult[1], 60);
    EXPECT_EQ(g.resmult4, 150);
    EXPECT_EQ(g.resmult[2], 75);
    EXPECT_EQ(g.cataclysm, 0);
    EXPECT_EQ(g.yearning, 15);

    settings.cataclysm = 80;
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(gameinfo.cataclysm, 80);
}

TEST_F(GameInfo, SiteFrequencyByEra)
{
    // Indexed by era, so entry 0 is filler that the loop from 1 to 3 does not read.
    const int byera[4] = {55, 65, 55, 45};
    for (int era = 1; era <= 3; era++) {
        gameinfo.era = int16_t(era);
        setgameinfo(GI_ONEHUMAN, 4);
        EXPECT_EQ(gameinfo.sitefreq, byera[era]) << "era " << era;
    }
    // The era is still 3 from the loop, whose own value would be 45, so getting 0 shows that an
    // explicit zero beats the era's default.
    settings.magicsites = 0;
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(gameinfo.sitefreq, 0);
    settings.magicsites = 75;
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(gameinfo.sitefreq, 75);
}

// One option and its effect on the flag word. The setter is a plain function pointer, which the
// lambdas of the table can convert to because they capture nothing.
struct flagCase {
    const char *option;
    void (*set)(progsettings &);
    int32_t bits;  // bits this option sets in a game of the defaults
    int32_t cleared;  // default bits it clears
};

TEST_F(GameInfo, OptionFlags)
{
    const flagCase cases[] = {
        {"--nonationinfo", [](progsettings &s) { s.nonationinfo = 1; }, gf_nonationinfo, 0},
        {"--scoregraphs", [](progsettings &s) { s.scoregraphs = 1; }, gf_scoregraphs, 0},
        {"--renaming", [](progsettings &s) { s.renaming = 1; }, gf_renaming, 0},
        {"--nocheatdet", [](progsettings &s) { s.nocheatdet = 1; }, gf_nocheatdet, 0},
        {"--noartrest", [](progsettings &s) { s.artrest = 0; }, 0, gf_artrest},
        {"--teamgame", [](progsettings &s) { s.teamgame = 1; }, gf_disciples, 0},
        {"--clustered", [](progsettings &s) { s.startpos = 1; }, gf_clustered, 0},
        {"--edgestart", [](progsettings &s) { s.startpos = 2; }, gf_edgestart, 0},
        {"--storyevents", [](progsettings &s) { s.storyevents = 1; }, gf_storyminor, 0},
        {"--allstoryevents", [](progsettings &s) { s.storyevents = 2; }, gf_storyall, 0},
        {"--norandres", [](progsettings &s) { s.randres = 0; }, 0, gf_randres},
        {"--nolvl9rest", [](progsettings &s) { s.lvl9rest = 0; }, 0, gf_lvl9rest},
        {"--weakdiplo", [](progsettings &s) { s.diplomacy = 1; }, gf_weakdiplo, 0},
        {"--nodiplo", [](progsettings &s) { s.diplomacy = 0; }, gf_nodiplo, 0},
    };
    const int32_t defaults = gf_randres | gf_artrest | gf_lvl9rest;
    for (const flagCase &c : cases) {
        // Options must not pile up from row to row, as the expected word assumes that just one
        // differs from the defaults.
        resetsettings();
        c.set(settings);
        gameinfo.gameflags = 0x7fffffff;  // nothing of an earlier game stays
        setgameinfo(GI_ONEHUMAN, 4);
        // The whole word is compared, so a stray bit fails too. For --noartrest the default
        // gf_artrest is removed and nothing added, leaving gf_randres | gf_lvl9rest.
        EXPECT_EQ(gameinfo.gameflags, (defaults & ~c.cleared) | c.bits) << c.option;
    }
}

// The test draws the two numbers itself, fixes the door to the same value again and expects
// setgameinfo to draw them in the same order, high half first. With 1 and 2 the seed would be
// 65536 ^ 2 = 65538. The shift is done unsigned because a large high half reaches the sign bit.
TEST_F(GameInfo, SeedComesThroughTheDoor)
{
    seamfix(99);
    const int hi = rnd(65535);
    const int lo = rnd(65535);
    seamfix(99);
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(gameinfo.gameseed, int32_t((uint32_t(hi) << 16) ^ uint32_t(lo)));

    // The same door gives the same seed; the game's own generator is not
    // drawn from.
    const int32_t first = gameinfo.gameseed;
    seamfix(99);
    setgamernd(5);
    // Peeking before and after setgameinfo compares the next number of the game's generator; one
    // draw from it in between would move it on.
    const int next = rndnpeek(1000);
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(gameinfo.gameseed, first);
    EXPECT_EQ(rndnpeek(1000), next);

    seamfix(100);
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_NE(gameinfo.gameseed, first);
}

TEST_F(GameInfo, MasterPasswordIsKeptHashed)
{
    std::snprintf(settings.masterpass, sizeof settings.masterpass, "plumgrove");
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_NE(masterhash[0], 0);
    EXPECT_EQ(std::strstr(masterhash, "plumgrove"), nullptr);
    EXPECT_TRUE(checkpassword(masterhash, "plumgrove"));
    // The wrong password is the right one without its last letter, so a check that accepted a
    // matching beginning would fail.
    EXPECT_FALSE(checkpassword(masterhash, "plumgrov"));

    settings.masterpass[0] = 0;
    setgameinfo(GI_ONEHUMAN, 4);
    EXPECT_EQ(masterhash[0], 0);
}
