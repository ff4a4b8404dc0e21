// The Game Settings screen's rules: every stepped line at its ends, the
// flags that go round in cycles, the throne sliders' bounds, the start
// marks that "Special start locations are disabled" takes away, and what Ok
// writes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "map/reader/mapfile.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/gisetrules.h"
#include "newgame/create/participants.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace gisetrulestest {

// Drives the screen's rules without a screen: gisetstart fills the state s from gameinfo, gisetcmd
// applies a click by its id, and gisetok writes the state back. Some clicks change gameinfo at
// once while others wait in s for Ok, so tests check one or the other. The rules also touch
// settings, the two layouts and specstart, all globals, which are kept before each test and put
// back after it.
class GiSet : public testing::Test {
protected:
    progsettings kept{};
    int keptlayout = 0, keptcave = 0;
    int keptspec[500] = {};
    gisetstate s;
    void SetUp() override
    {
        kept = settings;
        keptlayout = gslayout;
        keptcave = gscavelayout;
        std::memcpy(keptspec, specstart, sizeof keptspec);
        clearworld(1);
        gameinfo.era = 2;
        setgameinfo(GI_ONEHUMAN, 6);
        gisetstart(s, 2);
    }
    void TearDown() override
    {
        settings = kept;
        gslayout = keptlayout;
        gscavelayout = keptcave;
        std::memcpy(specstart, keptspec, sizeof keptspec);
        clearworld(1);
    }
    // The value after one click (or right click) from the given start.
    int after(int id, int start, uint8_t &field)
    {
        // The field is a reference into gameinfo, so the click works on the start value written
        // here and the changed value is read back through it. The expected 1 says that the id was
        // handled.
        field = uint8_t(start);
        EXPECT_EQ(gisetcmd(s, id), 1) << id;
        return field;
    }
};

TEST_F(GiSet, SteppedLinesGoRoundAtTheirEnds)
{
    gameinforec &g = gameinfo;
    struct row {
        const char *name;
        // A negative id is the right click, which steps the other way.
        int id, start, want;
        uint8_t *field;
    };
    // Most lines wrap: the hall of fame moves by 5, so 20 goes on to 5, its lowest, and not to 0.
    // Mercenaries stop at 0 and 10 instead. The upward click on research is sent as GS_RESEARCH
    // plus 4, the downward one as the bare negative id.
    const row cases[] = {
        {"hall of fame up from 20", GS_HOF, 20, 5, &g.hofsize},
        {"hall of fame down from 5", -GS_HOF, 5, 20, &g.hofsize},
        {"hall of fame up", GS_HOF, 10, 15, &g.hofsize},
        {"independents up from 9", GS_INDEP, 9, 0, &g.indepstr},
        {"independents down from 0", -GS_INDEP, 0, 9, &g.indepstr},
        {"sites up from 75", GS_SITES, 75, 0, &g.sitefreq},
        {"sites down from 0", -GS_SITES, 0, 75, &g.sitefreq},
        {"start provinces up from 9", GS_STARTPROV, 9, 1, &g.startprov},
        {"start provinces down from 1", -GS_STARTPROV, 1, 9, &g.startprov},
        {"globals up from 15", GS_GLOBALS, 15, 3, &g.globslots},
        {"globals down from 3", -GS_GLOBALS, 3, 15, &g.globslots},
        {"research up from very difficult", GS_RESEARCH + 4, 4, 0, &g.research},
        {"research down from very easy", -GS_RESEARCH, 0, 4, &g.research},
        {"mercenaries stop at 10", GS_MERCS, 10, 10, &g.mercslots},
        {"mercenaries stop at 0", -GS_MERCS, 0, 0, &g.mercslots},
    };
    for (const row &c : cases) EXPECT_EQ(after(c.id, c.start, *c.field), c.want) << c.name;
    g.yearning = 100;
    gisetcmd(s, GS_YEARNING);
    EXPECT_EQ(g.yearning, 100);
    g.yearning = 0;
    gisetcmd(s, -GS_YEARNING);
    EXPECT_EQ(g.yearning, 0);
    EXPECT_STREQ(researchname(0), "Magic research is very easy");
    EXPECT_STREQ(researchname(2), "Standard research");
}

TEST_F(GiSet, CycledLinesVisitEachStateAndComeBack)
{
    struct row {
        const char *name;
        int id;
        int32_t mask;
        // The states in click order, starting with the one the loop sets.
        int32_t states[3];
    };
    const row cases[] = {
        {"nation information", GS_GRAPHSOFF, gf_nonationinfo | gf_scoregraphs,
         {gf_nonationinfo, 0, gf_scoregraphs}},
        {"diplomacy", GS_DIPLOMACY, gf_weakdiplo | gf_nodiplo, {gf_weakdiplo, gf_nodiplo, 0}},
        {"start positions", GS_STARTPOS, gf_clustered | gf_edgestart, {gf_clustered, gf_edgestart, 0}},
        {"story events", GS_STORY, gf_storyall, {0, gf_storyminor, gf_storyall}},
    };
    for (const row &c : cases) {
        gameinfo.gameflags = c.states[0] | gf_artrest;
        // Three clicks close the circle: i % 3 gives 1, 2 and 0, so the last check expects the
        // starting state again. Nation information goes from hidden to normal to score graphs and
        // back to hidden.
        for (int i = 1; i <= 3; i++) {
            gisetcmd(s, c.id);
            EXPECT_EQ(gameinfo.gameflags & c.mask, c.states[i % 3]) << c.name << " step " << i;
        }
        EXPECT_TRUE(gameinfo.gameflags & gf_artrest) << c.name << " leaves other flags alone";
    }
    gameinfo.gameflags = 0;
    gisetcmd(s, GS_ARTFREE);
    EXPECT_EQ(gameinfo.gameflags, gf_artrest);
    gisetcmd(s, GS_CHEATS);
    EXPECT_EQ(gameinfo.gameflags, gf_artrest | gf_nocheatdet);
    // 2 is the rare frequency and 1 the common one, so each of these ids leads to the opposite of
    // its name.
    gisetcmd(s, GS_EVENTSCOMMON);
    EXPECT_EQ(gameinfo.eventfreq, 2);
    gisetcmd(s, GS_EVENTSRARE);
    EXPECT_EQ(gameinfo.eventfreq, 1);
}

// The points-required slider reaches 50, or what the thrones give when that
// is more; a stored value above is shown at the top.
TEST_F(GiSet, PointsRequiredSliderRange)
{
    struct row {
        int l1, l2, l3, max;
    };
    // Thrones count 1, 2 and 3 points by level: 30 + 15 * 2 = 60, and 20 + 30 + 30 = 80. Ten level
    // 1 thrones give just 10, so the top stays at 50.
    const row cases[] = {{10, 0, 0, 50}, {30, 15, 0, 60}, {20, 15, 10, 80}, {0, 0, 0, 50}};
    for (const row &c : cases) {
        gameinfo.thrones[0] = uint8_t(c.l1);
        gameinfo.thrones[1] = uint8_t(c.l2);
        gameinfo.thrones[2] = uint8_t(c.l3);
        EXPECT_EQ(apmax(), c.max) << c.l1 << " " << c.l2 << " " << c.l3;
        EXPECT_EQ(clampap(0), 1);
        EXPECT_EQ(clampap(1000), c.max);
    }
    gameinfo.thrones[0] = 30;
    gameinfo.thrones[1] = 15;
    gameinfo.thrones[2] = 0;
    gameinfo.victory = vc_thrones;
    // More than the 60 points these thrones give, so it shows at the top of the slider and Ok
    // stores 60. The thrones themselves are left as they are.
    gameinfo.victoryval = 70;
    gisetstart(s, 2);
    EXPECT_EQ(clampap(s.ap), 60);
    gisetok(s);
    EXPECT_EQ(gameinfo.victoryval, 60);
    EXPECT_EQ(gameinfo.thrones[0], 30);
}

TEST_F(GiSet, OkWritesTheCataclysmAndDropsThronesOfAConquestGame)
{
    gameinfo.victory = vc_thrones;
    s.cataclysm = 1;
    s.turnlimit = 120;
    gisetok(s);
    EXPECT_EQ(gameinfo.cataclysm, 120);
    // The turn limit is still 120 in s; the switch alone decides whether it is written.
    s.cataclysm = 0;
    gisetok(s);
    EXPECT_EQ(gameinfo.cataclysm, 0);
    gisetcmd(s, GS_CONQUER);
    // Switched on again so that the 0 below can only come from the conquest rule. Ok also clears
    // the thrones here, whereas setgameinfo leaves them placed in a conquest game.
    s.cataclysm = 1;
    gisetok(s);
    EXPECT_EQ(gameinfo.victory, vc_conquer);
    EXPECT_EQ(gameinfo.cataclysm, 0);
    EXPECT_EQ(gameinfo.thrones[0] + gameinfo.thrones[1] + gameinfo.thrones[2], 0);
    EXPECT_EQ(gameinfo.victoryval, 0);
}

TEST_F(GiSet, DisablingSpecialStartsClearsEveryStartMark)
{
    // Just three provinces exist for this test, each with a mark of every kind: a good start, a
    // forbidden start and a team start. The forest bit is there to show that other terrain
    // survives.
    highestland = 3;
    for (int p = 1; p <= 3; p++) {
        landmap[p].terrain = setterrainbit(setterrainbit(0, tb_goodstart), tb_forest);
        landmap[p].mapterrain = setterrainbit(0, tb_nostart);
        landmap[p].teamstart = 2;
    }
    std::memset(specstart, 0, sizeof specstart);
    // Good-start terrain does not count for this answer, as all three provinces carry it at this
    // point; a nonzero entry in specstart does.
    EXPECT_EQ(mapstartprovinces(), 0);
    specstart[12] = 2;
    EXPECT_EQ(mapstartprovinces(), 1);
    gisetcmd(s, GS_STARTON);
    EXPECT_EQ(s.specstart, 0);
    gisetok(s);
    for (int p = 1; p <= 3; p++) {
        EXPECT_EQ(landmap[p].terrain, setterrainbit(0, tb_forest)) << p;
        EXPECT_EQ(landmap[p].mapterrain, 0u) << p;
        // -1 stands for no team start, so 0 would not do as the cleared value.
        EXPECT_EQ(landmap[p].teamstart, -1) << p;
    }
    EXPECT_EQ(mapstartprovinces(), 0);
}

TEST_F(GiSet, TogglesOwnTheirFlagsAndTheDiscipleToggleForgetsTeamWishes)
{
    gameinfo.gameflags = gf_randres | gf_artrest;
    gisetstart(s, 4);
    EXPECT_EQ(s.randres, 1);
    EXPECT_EQ(s.disciples, 0);
    s.randres = 0;
    s.disciples = 1;
    s.anyone = 1;
    gisettoggles(s);
    // Each toggle owns one flag: randres is cleared, the two switched on are set, and gf_artrest,
    // which has no toggle among them, passes through untouched.
    EXPECT_EQ(gameinfo.gameflags, gf_disciples | gf_anyonestarts | gf_artrest);
    // Wishes left for one seat; a click on the disciple line has to clear both the team and the
    // disciple mark.
    newteam[40] = 2;
    newdisciple[40] = 1;
    gisetcmd(s, GS_DISCIPLES);
    EXPECT_EQ(newteam[40], 0);
    EXPECT_EQ(newdisciple[40], 0);
    EXPECT_EQ(settings.teamgame, 1);
}

TEST_F(GiSet, NetworkModesWriteTheRandomMapChoice)
{
    // A size left from before. Starting the screen in mode 3 resets it to 0, so the 10 checked
    // after Ok comes from the small map click.
    settings.randmap = 20;
    settings.riverpart = 0;
    gisetstart(s, 3);
    EXPECT_EQ(s.mapchoice, 3);
    EXPECT_EQ(settings.randmap, 0);
    gisetcmd(s, GS_SMALLMAP);
    s.rivers = 1;
    s.wrapew = 1;
    s.layout = 0;
    gisetcmd(s, GS_MANYWATER);
    gisetok(s);
    EXPECT_EQ(settings.randmap, 10);
    EXPECT_EQ(settings.riverpart, 100);
    EXPECT_EQ(settings.hwrap, 1);
    EXPECT_EQ(settings.seapart, 55);
    // The wrap goes to two places, settings.hwrap and this flag in the game record. North-south
    // wrap was not chosen, so its flag must stay off.
    EXPECT_TRUE(gameinfo.gameflags & gf_randwrapew);
    EXPECT_FALSE(gameinfo.gameflags & gf_randwrapns);
    EXPECT_EQ(gslayout, 0);
    EXPECT_EQ(gscavelayout, 1);
    EXPECT_STREQ(layoutname(6), "No Mans Land (can only start on the west & east edges)");
    EXPECT_STREQ(cavelayoutname(0), "None (no underground plane will be created)");
    EXPECT_STREQ(layoutname(8), "");
}

TEST_F(GiSet, HumanAiLevelDisabledIsStoredAsNone)
{
    // The record's field is an unsigned byte, so -1 is held as 255 and humanailevel turns it back
    // into -1. A level of 9 is outside the range and also reads as -1, not as the highest level.
    sethumanailevel(-1);
    EXPECT_EQ(gameinfo.humanai, 255);
    EXPECT_EQ(humanailevel(), -1);
    sethumanailevel(6);
    EXPECT_EQ(humanailevel(), 6);
    sethumanailevel(9);
    EXPECT_EQ(humanailevel(), -1);
}

}  // namespace gisetrulestest
