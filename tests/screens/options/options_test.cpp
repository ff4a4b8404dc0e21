// The options menu of a turn and the preferences: the password change
// against the turn file and the world file's master password, redoing a
// turn, and the settings the preferences store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "media/sprite/sprstore.h"
#include "runtime/folders.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/chunks.h"
#include "screens/games/savedgames.h"
#include "screens/gfxquality.h"
#include "screens/turn/turnloop.h"
#include "screens/options/options.h"
#include "screens/options/prefs.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "tests/screens/turn/turnfix.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"

namespace optionstest {

using scen::GAME;
using scen::HUMAN;
using scen::OPEN;

// Each test works in its own sandbox for game files. The members with initialisers copy the
// globals when the fixture is constructed, before SetUp changes them; savepath is an array and has
// to be copied by hand.
struct Options : testing::Test {
    builtindata data;
    scen::sandbox box;
    char keptsave[sizeof savepath];
    progsettings keptsettings = settings;
    uiprefs keptprefs = prefs;
    void (*keptsaver)() = saveprefs;
    void SetUp() override
    {
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        std::memcpy(keptsave, savepath, sizeof keptsave);
        snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
        // Without a saver, leaving the preferences writes no settings file. The edge scrolling
        // test puts a counter in its place.
        saveprefs = nullptr;
        optionsresult = 0;
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(savepath, keptsave, sizeof savepath);
        settings = keptsettings;
        prefs = keptprefs;
        saveprefs = keptsaver;
        // Ending each string at its first character empties it, so no password change asked for in
        // one test is carried into the orders of the next.
        for (int n = 0; n < MAXNATIONS; n++) pwnew[n][0] = pwold[n][0] = 0;
        optionsresult = 0;
        masterhash[0] = 0;
        clearworld(1);
    }
};

// The password change answers 0 or 1, so -99 shows a run in which the call never returned a value.
int changed = -99;
// This carries the nation of the row into the captureless lambda.
int asked = HUMAN;

TEST_F(Options, ChangingThePassword)
{
    struct row {
        const char *what;
        int nation;
        const char *master;  // of the world file
        const char *script;
        int want;
        const char *newpw, *oldpw;
        const char *shown;
    };
    // OPEN has no password and goes straight to the new one; HUMAN must confirm the old one first.
    // The wrong password is the right one less its last letter, so a match on the beginning alone
    // would fail here. When the master password was typed, pwold keeps that and not the nation's
    // own.
    const row rows[] = {
        {"no old password asked without one", OPEN, "", "-\ntype fresh\nkey return\n-\nkey return\n", 1, "fresh", "",
         "Password will be changed next turn"},
        {"the right old password", HUMAN, "", "-\ntype sesame\nkey return\n-\ntype fresh\nkey return\n-\nkey return\n",
         1, "fresh", "sesame", "Confirm Old Password"},
        {"a wrong old password", HUMAN, "", "-\ntype sesam\nkey return\n-\nkey return\n", 0, "", "",
         "Incorrect password"},
        {"the master password", HUMAN, turnfix::MASTER,
         "-\ntype overseer\nkey return\n-\ntype fresh\nkey return\n-\nkey return\n", 1, "fresh", "overseer",
         "New Password"},
        {"a master password the game does not have", HUMAN, "",
         "-\ntype overseer\nkey return\n-\nkey return\n", 0, "", "", "Incorrect password"},
        {"an empty new password cancels", OPEN, "", "-\nkey return\n", 0, "", "", "New Password"},
        {"a cancelled old password", HUMAN, "", "-\nkey esc\n", 0, "", "", "Confirm Old Password"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The game is written anew for every row, because the master password is part of the world
        // file and differs between rows.
        turnfix::writegame(box.gamedir(), {true, true, true, 0, r.master});
        // A change asked for before is forgotten whatever happens now.
        std::strcpy(pwnew[r.nation], "earlier");
        asked = r.nation;
        changed = -99;
        const std::string got = recordscreen([] { changed = changepassword(asked, GAME); }, r.script);
        EXPECT_EQ(changed, r.want);
        // The rows that fail or are cancelled expect an empty string, which proves that the
        // "earlier" put in above was removed and not merely left unused.
        EXPECT_STREQ(pwnew[r.nation], r.newpw);
        EXPECT_STREQ(pwold[r.nation], r.oldpw);
        EXPECT_NE(got.find(r.shown), std::string::npos) << got;
        // A nation without a password must never be asked for one, whichever way the row ends.
        if (r.nation == OPEN) {
            EXPECT_EQ(got.find("Confirm Old Password"), std::string::npos);
        }
    }
}

// The road of a changed password: asked in the options menu, carried by
// the order file that "Save game and quit" writes, and taken by the host,
// after which the new password opens the nation and the old one does not.
TEST_F(Options, AChangedPasswordIsTakenByTheHost)
{
    struct row {
        const char *what, *old;
    };
    // The two rounds differ only in what is typed as the old password; the game has a master
    // password in both.
    for (const row &r : {row{"the nation's password", scen::PASSWORD}, row{"the master password", turnfix::MASTER}}) {
        SCOPED_TRACE(r.what);
        turnfix::writegame(box.gamedir(), {true, true, true, 0, turnfix::MASTER});
        // An order file left by the round before would satisfy the check on orderturn below, so it
        // goes first.
        std::remove(scen::orderpath(HUMAN).c_str());
        scen::buildworld();
        // The turn counts as opened with the nation's own password in both rounds, also when the
        // master password is what confirms the change.
        std::strcpy(enteredpw[HUMAN], scen::PASSWORD);
        const std::string script = std::string("-\nclickon Change Password\n-\ntype ") + r.old +
                                   "\nkey return\n-\ntype fresh\nkey return\n-\nkey return\n-\n"
                                   "clickon Save game and quit\n";
        const std::string got = recordscreen(
            [] { optionsmenu(HUMAN, GAME, scen::TURN, scen::GAMENR, scen::WORLDKEY); }, script.c_str());
        EXPECT_NE(got.find("Password will be changed next turn"), std::string::npos);
        // Result 2 stands for saving and quitting, as 1 does for loading the turn again and 0 for
        // going on with it.
        EXPECT_EQ(optionsresult, 2);
        // Hosting makes sense only when the orders of this very turn were written, so the round
        // ends here if they were not.
        ASSERT_EQ(turnfix::orderturn(HUMAN), scen::TURN);
        const scen::result host = scen::hostgame(box);
        ASSERT_EQ(host.code, 0) << host.err;
        ASSERT_TRUE(scen::loadhosted());
        // The stored password comes from the hosted world. Both directions are checked, since a
        // host that accepted everything would pass the first line alone.
        EXPECT_EQ(checkpassword(passwd[HUMAN], "fresh"), 1);
        EXPECT_EQ(checkpassword(passwd[HUMAN], scen::PASSWORD), 0);
        // The entered password and the result are cleared so that the second round starts as the
        // first did.
        enteredpw[HUMAN][0] = 0;
        optionsresult = 0;
        clearworld(1);
        dognow(GAME);
    }
}

// "Redo turn from scratch" reloads the turn whether or not orders were
// saved, and removes the orders that were.
TEST_F(Options, RedoingTheTurnReloadsIt)
{
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "with an order file" : "without one");
        turnfix::writegame(box.gamedir(), {});
        // Both rounds start without orders, so the round with saved ones has exactly the file it
        // writes itself.
        std::remove(scen::orderpath(OPEN).c_str());
        if (saved) {
            scen::buildworld();
            save2hfile(OPEN, GAME, scen::TURN, scen::GAMENR, scen::WORLDKEY, "");
            ASSERT_EQ(turnfix::orderturn(OPEN), scen::TURN);
        }
        // The world is built again after saving, so the menu opens on the same state in both
        // rounds and only the order file differs.
        scen::buildworld();
        optionsresult = 0;
        recordscreen([] { optionsmenu(OPEN, GAME, scen::TURN, scen::GAMENR, scen::WORLDKEY); },
                     "-\nclickon Redo turn\n-\nkey return\n");
        EXPECT_EQ(optionsresult, 1);
        // orderturn gives -1 when there is no order file. With saved orders this shows their
        // removal; without them it shows that the menu wrote none.
        EXPECT_EQ(turnfix::orderturn(OPEN), -1);
        optionsresult = 0;
    }
}

// The menu of a human nation and of one the computer plays.
TEST_F(Options, TheMenuOfAHumanAndOfAComputerNation)
{
    turnfix::writegame(box.gamedir(), {});
    scen::buildworld();
    // At -1 the menu has no line for the active mods; at 0, set further down, it has one.
    gameinfo.nmods = -1;
    const std::string human =
        recordscreen([] { optionsmenu(OPEN, GAME, scen::TURN, scen::GAMENR, scen::WORLDKEY); }, "-\nkey esc\n");
    expectrecord("games-options.txt", human);
    // The quotes on both sides make this a match of the whole label, unlike a search for its
    // beginning.
    for (const char *s : {"View game settings", "Preferences", "Map Filters", "Save game and quit",
                          "Quit without saving", "Redo turn from scratch", "Become AI controlled", "Change Password"})
        EXPECT_NE(human.find(std::string("'") + s + "'"), std::string::npos) << s;
    EXPECT_EQ(human.find("View active mods"), std::string::npos);
    EXPECT_EQ(optionsresult, 0);

    // The nation becomes a computer player, with aiset[0] holding the level and aiset[4] the type:
    // 3 is shown as Difficult AI and 2 as Defensive.
    kingdom[OPEN].controller = 2;
    kingdom[OPEN].aiset[0] = 3;
    kingdom[OPEN].aiset[4] = 2;
    gameinfo.nmods = 0;
    const std::string ai =
        recordscreen([] { optionsmenu(OPEN, GAME, scen::TURN, scen::GAMENR, scen::WORLDKEY); }, "-\nkey esc\n");
    EXPECT_NE(ai.find("Player is controlled by Difficult AI"), std::string::npos);
    EXPECT_NE(ai.find("Type: Defensive"), std::string::npos);
    EXPECT_NE(ai.find("View active mods"), std::string::npos);
    EXPECT_EQ(ai.find("Change Password"), std::string::npos);
}

// "Become AI controlled" hands the nation to the level the game gives
// quitters, Normal AI when it gives none; a game that forbids it shows the
// line disabled.
TEST_F(Options, BecomingAComputerPlayer)
{
    struct row {
        int humanai, level;
    };
    // Level 4 is taken as given, while 0 means that the game names no level and becomes 2, Normal
    // AI.
    for (const row &r : {row{4, 4}, row{0, 2}}) {
        // The round before turned the nation into a computer player, so the world is built again
        // to have a human one.
        scen::buildworld();
        gameinfo.humanai = static_cast<uint8_t>(r.humanai);
        recordscreen([] { optionsmenu(OPEN, GAME, scen::TURN, scen::GAMENR, scen::WORLDKEY); },
                     "-\nclickon Become AI\n-\nclickon Go ahead\n-\nkey esc\n");
        EXPECT_EQ(kingdom[OPEN].controller, 2);
        EXPECT_EQ(kingdom[OPEN].aiset[0], r.level);
    }
    scen::buildworld();
    // 255 is the value that forbids the change. The click then has no effect and the controller
    // stays 1, a human.
    gameinfo.humanai = 255;
    const std::string got = recordscreen(
        [] { optionsmenu(OPEN, GAME, scen::TURN, scen::GAMENR, scen::WORLDKEY); }, "-\nclickon Become AI\n-\nkey esc\n");
    EXPECT_NE(got.find("Becoming AI controlled is disabled in this game"), std::string::npos);
    EXPECT_EQ(kingdom[OPEN].controller, 1);
}

// Leaving the preferences stores the edge scrolling as 0, 1 or 2.
TEST_F(Options, EdgeScrollingIsStoredOnExit)
{
    struct row {
        int before;
        const char *script;
        int after;
    };
    // A click switches between 1 and 2 in either direction. The rows without a click show that
    // each of the three values survives opening and leaving the screen.
    const row rows[] = {
        {0, "-\nkey esc\n", 0},
        {1, "-\nkey esc\n", 1},
        {2, "-\nkey esc\n", 2},
        {1, "-\nclickon Map edge scrolling in\n-\nkey esc\n", 2},
        {2, "-\nclickon Map edge scrolling in\n-\nkey esc\n", 1},
    };
    // The counter is static so that the captureless lambda below can reach it and still be stored
    // as a plain function pointer.
    static int saves = 0;
    saveprefs = [] { saves++; };
    for (const row &r : rows) {
        settings.edgescroll = r.before;
        saves = 0;
        const std::string got = recordscreen(preferences, r.script);
        EXPECT_EQ(settings.edgescroll, r.after) << r.before << " " << r.script;
        EXPECT_EQ(saves, 1) << "the settings file is written when the screen is left";
    }
    // The store function is also called directly: with a first argument of 0 it gives 0, although
    // the second is 1.
    EXPECT_EQ(edgescrollstore(0, 1), 0);
}

TEST_F(Options, EachPreferencesTab)
{
    // The unset opacity must be in place before the first visit to the preferences, which replaces
    // it.
    settings.opacity = -1;
    const char *tabs[] = {"Gameplay", "Graphics", "3D", "Sound"};
    const char *items[] = {"Zoom map with scrollwheel", "Fullscreen resolution: default", "Graphics Detail Level",
                           "Music Volume"};
    for (int t = 0; t < 4; t++) {
        SCOPED_TRACE(tabs[t]);
        // The size is reset for every tab, because the Graphics tab is expected to name the
        // resolution as default.
        settings.fullxres = settings.fullyres = -2;
        const std::string got =
            recordscreen(preferences, (std::string("-\nclickon ") + tabs[t] + "\n-\n-\nkey esc\n").c_str());
        // The stored records are numbered by the position of the tab, so changing the order of the
        // names above would compare tabs with the wrong files.
        expectrecord(std::string("games-prefs-") + std::to_string(t) + ".txt", got);
        EXPECT_NE(got.find(items[t]), std::string::npos);
    }
    EXPECT_EQ(settings.opacity, 85) << "an opacity never set starts at 85";
}

// This takes the place of the window system's search for a display mode: it grants whatever size
// is asked for and returns 0, so the test does not depend on the machine's screen.
int closest(int w, int h, int *cw, int *ch)
{
    *cw = w;
    *ch = h;
    return 0;
}

// Sizes larger than the desktop are shown dimmed and cannot be chosen.
TEST_F(Options, LargerResolutionsAreDimmed)
{
    // The whole window state is copied, since the test then pretends to have a desktop of 1280 x
    // 1024.
    const winstaterec keptwin = winstate;
    winstate.sdlup = 1;
    winstate.live = 0;
    winstate.maxxres = 1280;
    winstate.maxyres = 1024;
    wincalls.closestmode = closest;
    settings.fullxres = settings.fullyres = -2;
    // The size equal to the desktop is clicked first and the larger one after it. Had the second
    // click counted, the settings would hold 1920 x 1080 at the end.
    const std::string got = recordscreen(resolutionmenu, "-\nclickon 1280 x 1024\n-\nclickon 1920 x 1080\n-\nkey esc\n");
    // The window calls and state are put back before the checks, which read only the settings, the
    // record and the table.
    resetwincalls();
    winstate = keptwin;
    EXPECT_EQ(settings.fullxres, 1280);
    EXPECT_EQ(settings.fullyres, 1024);
    // A size that can be chosen has a positive id, here 1028, and a dimmed one has 0.
    EXPECT_NE(got.find("'1280 x 1024' | id 1028"), std::string::npos) << got.substr(0, 3000);
    EXPECT_NE(got.find("'1920 x 1080' | id 0"), std::string::npos);
    EXPECT_EQ(resolutiontable[0].w, 640);
    EXPECT_EQ(resolutiontable[RESOLUTIONS - 1].h, 3240);
}

// This test has no fixture, so it keeps and restores the amount, the particle limit and the
// quality record itself.
TEST(GraphicsQuality, LevelsAndParticleAmounts)
{
    struct row {
        int level, amount, budget;
    };
    // With an amount of -1 the level decides, from 62500 at level 6 to 250000 at 14 and above. An
    // amount from 0 to 9 overrides the level, and the rows fit 250000 x amount / 9: 4 gives
    // 111111, 9 gives 250000 even at level 6, and 0 gives none.
    const row rows[] = {{-1, -1, 62500},  {6, -1, 62500},    {8, -1, 83333},  {10, -1, 125000}, {12, -1, 166666},
                        {14, -1, 250000}, {16, -1, 250000},  {10, 4, 111111}, {-1, 4, 111111},  {16, 0, 0},
                        {6, 9, 250000}};
    for (const row &r : rows) EXPECT_EQ(particlebudget(r.level, r.amount), r.budget) << r.level << " " << r.amount;
    const int keptamount = settings.partamount;
    const int keptlimit = partpool.limit;
    const gfxquality keptq = gfxq;
    settings.partamount = -1;
    SetGraphicsQuality(-1);
    EXPECT_EQ(gfxq.particles, 62500);
    // Setting the quality must also reach the particle pool, not just the quality record.
    EXPECT_EQ(partpool.limit, 62500);
    EXPECT_EQ(gfxq.viewdist, 550) << "a level of -1 sees as far as level 10";
    // The amount is changed before the level is set again, because the budget is worked out during
    // that call.
    settings.partamount = 4;
    SetGraphicsQuality(10);
    EXPECT_EQ(partpool.limit, 111111);
    settings.partamount = keptamount;
    setviewdistances(keptq.level);
    // The record is copied back after the view distances are set, so anything that call changes in
    // it is overwritten by the kept values.
    gfxq = keptq;
    setparticlelimit(keptlimit);
    struct name {
        int level;
        const char *text;
    };
    // Level 11 shows that levels between the even steps have a name too. The level -1 is named by
    // its own number, and 3, below the named range, gives an empty string.
    for (const name &n : {name{18, "Too High"}, name{14, "Very High"}, name{11, "Normal"}, name{6, "Very Low"},
                          name{-1, "-1"}, name{3, ""}})
        EXPECT_STREQ(qualityname(n.level), n.text);
}

}  // namespace optionstest
