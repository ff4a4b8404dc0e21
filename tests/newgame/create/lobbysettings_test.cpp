// A lobby game's settings travel between the Game Settings screen's game
// info and the lobby's record: what the creator set comes back whole, the
// random map's size has its default, the master password travels only as
// its hash, and a cancelled screen leaves the record alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gamefiles/fileheader.h"
#include "gamefiles/passhash.h"
#include "net/lobby/lobbygame.h"
#include "newgame/create/cngasks.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/gisetrules.h"
#include "newgame/create/lobbysettings.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"

namespace {

// The code under test works on globals, so SetUp copies each one these tests change and TearDown
// puts the copies back. A test that changes another global must add it to both. The record g
// starts empty: fillgame fills only the globals, and nothing reaches g before gs2lg is called.
class LobbySettings : public ::testing::Test {
protected:
    gameinforec keepgi{};
    progsettings keepset{};
    int keeplayout = 0, keepcave = 0;
    char keephash[HDRSTRLEN]{};
    int (*keepdoor)(int) = nullptr;
    std::unique_ptr<lobbygame> g = std::make_unique<lobbygame>();

    void SetUp() override
    {
        keepgi = gameinfo;
        keepset = settings;
        keeplayout = gslayout;
        keepcave = gscavelayout;
        std::memcpy(keephash, masterhash, sizeof keephash);
        keepdoor = choosegameinfodoor;
        *g = lobbygame{};
        fillgame();
    }
    void TearDown() override
    {
        gameinfo = keepgi;
        settings = keepset;
        gslayout = keeplayout;
        gscavelayout = keepcave;
        std::memcpy(masterhash, keephash, sizeof keephash);
        choosegameinfodoor = keepdoor;
    }
    // A game set up unlike every default of the record.
    static void fillgame()
    {
        // The fresh record drops whatever an earlier fill or fakesettings left, so calling
        // fillgame again inside a loop gives the same start.
        gameinfo = gameinforec{};
        gameinforec &gi = gameinfo;
        gi.era = 3;
        gi.indepstr = 7;
        gi.sitefreq = 40;
        gi.eventfreq = 2;
        gi.research = 4;
        gi.startprov = 3;
        gi.globslots = 9;
        gi.hofsize = 15;
        gi.humanai = 4;
        gi.mercslots = 7;
        gi.victory = vc_thrones;
        gi.victoryval = 11;
        gi.resmult[0] = 150;
        gi.resmult[1] = 80;
        gi.resmult[2] = 125;
        gi.resmult4 = 175;
        gi.cataclysm = 120;
        gi.yearning = 35;
        // East-west wrap is the only random-wrap flag here, which is why the round trip expects
        // hwrap 1 and vwrap 0.
        gi.gameflags = gf_disciples | gf_randwrapew | gf_anyonestarts | gf_weakdiplo;
        gi.thrones[0] = 5;
        gi.thrones[1] = 2;
        gi.thrones[2] = 1;
        settings.randmap = 20;
        settings.mapfile[0] = 0;
        gslayout = 3;
        gscavelayout = 4;
        // The plain word is searched for in the record's raw bytes later, so it must be a string
        // that no other field holds.
        setmasterpassword("sternwatch");
    }
    static std::string gibytes()
    {
        // The raw bytes of the whole object are compared, so a field added to gameinforec later is
        // covered without a change here.
        return std::string(reinterpret_cast<const char *>(&gameinfo), sizeof gameinfo);
    }
};

TEST_F(LobbySettings, WhatTheCreatorSetComesBackWhole)
{
    gs2lg(*g);
    const std::string before = gibytes();
    const std::string hash = masterhash;
    // What the record carries is wiped from the globals between saving and loading. Without this
    // the checks below would pass on values that never left the globals.
    gameinfo = gameinforec{};
    settings.randmap = 0;
    gslayout = gscavelayout = GS_NOLAYOUT;
    masterhash[0] = 0;
    lgload(*g);
    EXPECT_EQ(gibytes(), before);
    EXPECT_EQ(settings.randmap, 20);
    EXPECT_EQ(gslayout, 3);
    EXPECT_EQ(gscavelayout, 4);
    EXPECT_EQ(std::string(masterhash), hash);
    // fillgame sets neither wrap field: the expected pair agrees with the flags that came through
    // the record.
    EXPECT_EQ(settings.hwrap, 1);
    EXPECT_EQ(settings.vwrap, 0);
}

TEST_F(LobbySettings, TheRecordHoldsTheSettingsByTheLobbysNames)
{
    gs2lg(*g);
    const lgsettings &st = g->set;
    EXPECT_EQ(st.era, 3);
    EXPECT_EQ(st.indep, 7);
    EXPECT_EQ(st.magicsites, 40);
    EXPECT_EQ(st.hofsize, 15);
    EXPECT_EQ(st.newailvl, 4);
    EXPECT_EQ(st.mercsize, 7);
    // The number is written out instead of vc_thrones, which pins the value that stands in the
    // record.
    EXPECT_EQ(st.victory, 6);
    EXPECT_EQ(st.ascpoints, 11);
    // The four multipliers were given different values (150, 80, 125, 175), so two fields swapped
    // in the conversion would show.
    EXPECT_EQ(st.richness, 150);
    EXPECT_EQ(st.resources, 80);
    EXPECT_EQ(st.supplies, 125);
    EXPECT_EQ(st.recruitment, 175);
    EXPECT_EQ(st.gameflags, gf_disciples | gf_randwrapew | gf_anyonestarts | gf_weakdiplo);
    EXPECT_EQ(st.mapsize, 20);
    EXPECT_EQ(st.maplayout, 3);
    EXPECT_EQ(st.cavelayout, 4);
    // Only the hash travels: the typed password is nowhere in the record.
    EXPECT_TRUE(ispasswordhash(g->masterpass));
    EXPECT_TRUE(checkpassword(g->masterpass, "sternwatch"));
    // The string is built with an explicit length, so zero bytes inside the record do not end the
    // search early.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(g.get()), sizeof *g).find("sternwatch"), std::string::npos);
}

TEST_F(LobbySettings, RandomMapSizeMapFileAndLayoutsAsTheScreenKnowsThem)
{
    struct row {
        int randmap;
        const char *mapfile;
        int layout, cave;
        int wantsize;
        const char *wantfile;
        int wantlayout, wantcave;
    };
    // One record serves all the rows, so each conversion must overwrite the one before: after
    // "isles.map" the last row expects an empty name again. An unchosen layout is stored as 0 on
    // the surface but as 1 for the caves.
    const row rows[] = {
        {0, "", 2, 3, 15, "", 2, 3},                        // no size set: the default
        {5, "", 0, 0, 5, "", 0, 0},
        {50, "", 7, 5, 50, "", 7, 5},
        {0, "isles.map", 1, 1, 15, "isles.map", 1, 1},      // a map of its own
        {25, "", GS_NOLAYOUT, GS_NOLAYOUT, 25, "", 0, 1},   // layouts never chosen
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.randmap);
        settings.randmap = r.randmap;
        std::snprintf(settings.mapfile, sizeof settings.mapfile, "%s", r.mapfile);
        gslayout = r.layout;
        gscavelayout = r.cave;
        gs2lg(*g);
        EXPECT_EQ(g->set.mapsize, r.wantsize);
        EXPECT_STREQ(g->set.mapfile, r.wantfile);
        EXPECT_EQ(g->set.maplayout, r.wantlayout);
        EXPECT_EQ(g->set.cavelayout, r.wantcave);
    }
}

TEST_F(LobbySettings, AMapNameTooLongForTheLobbyIsNeverCutShort)
{
    std::string name(300, 'm');
    name += ".map";
    std::snprintf(settings.mapfile, sizeof settings.mapfile, "%s", name.c_str());
    // The record already holds a name, so the empty result proves that an overlong name clears the
    // field. Skipping the copy would leave "old.map", and cutting the name would leave a string of
    // m's.
    std::snprintf(g->set.mapfile, sizeof g->set.mapfile, "old.map");
    gs2lg(*g);
    EXPECT_STREQ(g->set.mapfile, "");
}

TEST_F(LobbySettings, PlayersWhoLeaveStayHumanWhenTheLevelIsDisabled)
{
    struct row {
        int humanai;
        int wantbyte;
    };
    // The trip is not symmetrical: 0 and 255 are both stored as LGNONEWAI and both load as 255,
    // while the levels 1 to 6 come back unchanged.
    const row rows[] = {{255, LGNONEWAI}, {1, 1}, {6, 6}, {0, LGNONEWAI}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.humanai);
        gameinfo.humanai = uint8_t(r.humanai);
        gs2lg(*g);
        // The byte is compared as unsigned, because a signed field gives a value above 127 back as
        // negative.
        EXPECT_EQ(uint8_t(g->set.newailvl), r.wantbyte);
        // 99 is a value no row expects, so a load that leaves the field alone fails the check.
        gameinfo.humanai = 99;
        lgload(*g);
        EXPECT_EQ(gameinfo.humanai, r.humanai >= 1 && r.humanai <= 6 ? r.humanai : 255);
    }
    // The server's "no new AI" byte keeps the level it had beside the bit.
    g->set.newailvl = int8_t(LGNONEWAI | 3);
    lgload(*g);
    EXPECT_EQ(gameinfo.humanai, 255);
}

TEST_F(LobbySettings, ARecordFromOutsideIsHeldToTheScreensRanges)
{
    lgsettings &st = g->set;
    st.research = 200;
    st.startprov = 0;
    st.eventrarity = 9;
    st.mercsize = 99;
    st.yearning = -5;
    st.cataclysm = -3;
    st.maplayout = 12;
    st.cavelayout = -4;
    st.mapsize = 200;
    st.victory = 77;
    std::memset(st.mapfile, 'x', sizeof st.mapfile);  // no end inside the field
    std::snprintf(g->masterpass, sizeof g->masterpass, "plain words");
    lgload(*g);
    // Numbers outside a range move to its nearer end: research 200 becomes 4, start provinces 0
    // becomes 1, layout 12 becomes 7 and map size 200 becomes 50. The unknown victory number 77
    // becomes vc_conquer.
    EXPECT_EQ(gameinfo.research, 4);
    EXPECT_EQ(gameinfo.startprov, 1);
    EXPECT_EQ(gameinfo.eventfreq, 2);
    EXPECT_EQ(gameinfo.mercslots, 10);
    EXPECT_EQ(gameinfo.yearning, 0);
    EXPECT_EQ(gameinfo.cataclysm, 0);
    EXPECT_EQ(gameinfo.victory, vc_conquer);
    EXPECT_EQ(gslayout, 7);
    EXPECT_EQ(gscavelayout, 0);
    // A name with no terminating zero inside its field is taken as no map at all.
    EXPECT_STREQ(settings.mapfile, "");
    EXPECT_EQ(settings.randmap, 50);
    // A master password that is not a hash is never taken as one.
    EXPECT_STREQ(masterhash, "");
}

int doorcalls = 0, doormode = 0, dooranswer = 1;

// It changes the globals whatever it answers. The cancelled case therefore has edits pending that
// must not reach the record.
int fakesettings(int mode)
{
    doorcalls++;
    doormode = mode;
    gameinfo.hofsize = 20;  // the creator's click
    gslayout = 6;
    return dooranswer;
}

TEST_F(LobbySettings, OkOnTheScreenWritesTheRecordCancelLeavesIt)
{
    choosegameinfodoor = fakesettings;
    struct row {
        int answer;
        int wanthof, wantlayout;
    };
    // Ok expects the values fakesettings wrote, 20 and 6. Cancel expects those of fillgame, 15 and
    // 3.
    const row rows[] = {{1, 20, 6}, {0, 15, 3}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.answer);
        fillgame();
        gs2lg(*g);
        // The snapshot is taken after gs2lg, so the cancelled row is compared with the filled
        // record and not with an empty one.
        const std::string before(reinterpret_cast<const char *>(g.get()), sizeof *g);
        gameinfo.hofsize = 5;  // the game info is loaded from the record first
        doorcalls = 0;
        dooranswer = r.answer;
        EXPECT_EQ(lg2gs(g.get()), r.answer);
        EXPECT_EQ(doorcalls, 1);
        EXPECT_EQ(doormode, 4);
        EXPECT_EQ(g->set.hofsize, r.wanthof);
        EXPECT_EQ(g->set.maplayout, r.wantlayout);
        if (!r.answer) {
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(g.get()), sizeof *g), before);
        }
    }
    // Without a record the screen shows the game info as it stands.
    gameinfo.hofsize = 10;
    dooranswer = 1;
    // The template argument is spelled out because nullptr gives the compiler no record type to
    // deduce.
    EXPECT_EQ(lg2gs<lobbygame>(nullptr), 1);
    EXPECT_EQ(gameinfo.hofsize, 20);
}

}  // namespace
