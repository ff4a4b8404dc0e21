// The main menu and the saved-game list in the recording mode: the buttons
// and keys, hiding and showing the menu, and "Continue Old Game" opening a
// game of the save folder in the turn loop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <GL/gl.h>

#include "gui/window/glext.h"
#include "media/gl/glcaps.h"
#include "platform/unix/gldriver.h"
#include "screens/games/savedgames.h"
#include "screens/start.h"
#include "screens/menu/mainmenu.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/net/nethelp.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/settings.h"
#include "tests/screens/turn/turnfix.h"
#include "world/game/prefs.h"

namespace {

int menuanswer = -99;
void menu() { menuanswer = MainMenu(); }

struct Menu : testing::Test {
    // The game's own nations, whatever a test before left in the tables:
    // their names make the file names of the game.
    builtindata data;
    scen::sandbox box;
    char keptsave[sizeof savepath];
    char keptdata[sizeof datapath];
    int kepttips = prefs.showtips;
    int keptanimback = settings.animback;
    void SetUp() override
    {
        screenrecstart();
        // Game Tools waits over the animated title view, which makes a
        // random world of its own: the plain background keeps the tables
        // as the next test expects them.
        settings.animback = 0;
        // The nations' flags come from the program's own sprite files.
        initsprites(VRN_BUILD_DATA);
        std::memcpy(keptsave, savepath, sizeof keptsave);
        snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
        std::memcpy(keptdata, datapath, sizeof keptdata);
        snprintf(datapath, sizeof datapath, "%s", VRN_BUILD_DATA);
        prefs.showtips = 0;
        menuanswer = -99;
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memcpy(datapath, keptdata, sizeof datapath);
        prefs.showtips = kepttips;
        settings.animback = keptanimback;
        clearworld(1);
    }
    void touch(const std::string &rel)
    {
        FILE *f = std::fopen((box.save() + "/" + rel).c_str(), "wb");
        ASSERT_NE(f, nullptr) << rel;
        std::fputs("x", f);
        std::fclose(f);
    }
};

// The frames of a record, each from its "frame" line on.
std::vector<std::string> frames(const std::string &rec)
{
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = rec.find("frame ", at)) != std::string::npos) {
        size_t next = rec.find("\nframe ", at + 1);
        out.push_back(rec.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return out;
}

TEST_F(Menu, ShowsItsButtonsAndQuitsOnQ)
{
    const std::string got = recordscreen(menu, "-\n-\nkey q\n");
    expectrecord("menu_main.txt", got);
    EXPECT_EQ(menuanswer, 0);
    for (const char *b : {"Create World", "Continue Old Game", "Network", "Tools & Manuals", "Mods", "Preferences",
                          "Quit", "version 6.05 (64-bit)"})
        EXPECT_NE(got.find(std::string("'") + b + "'"), std::string::npos) << b;
}

// The lobby entry connects to the lobby ("Connecting to Lobby", here to a
// port nobody listens on) and Cancel comes back to the menu.
TEST_F(Menu, TheLobbyEntryConnectsAndCancelComesBack)
{
    int port = 0;
    close(nethelp::rawlisten(&port));
    const progsettings kept = settings;
    std::snprintf(settings.ipadr, sizeof settings.ipadr, "127.0.0.1");
    settings.port = port;
    const std::string got = recordscreen(menu, "-\nkey o\n-\nkey esc\n-\nkey q\n");
    settings = kept;
    EXPECT_NE(got.find("'Connecting to Lobby'"), std::string::npos);
    EXPECT_NE(got.find("'Port number: " + std::to_string(port) + "'"), std::string::npos);
    EXPECT_NE(got.find("'Cancel'"), std::string::npos);
    EXPECT_EQ(menuanswer, 0);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

// 'h' hides the buttons; Escape or 'h' again brings them back.
TEST_F(Menu, HidingAndShowing)
{
    const std::string got = recordscreen(menu, "-\nkey h\n-\nkey esc\n-\nkey h\n-\nkey h\n-\nkey q\n");
    const std::vector<std::string> f = frames(got);
    ASSERT_GE(f.size(), 9u);
    const bool want[] = {true, true, false, false, true, true, false, false, true};
    for (size_t i = 0; i < std::size(want); i++)
        EXPECT_EQ(f[i].find("'Continue Old Game'") != std::string::npos, want[i]) << "frame " << i + 1;
    EXPECT_EQ(menuanswer, 0);
}

// Each entry opens its screen, and Escape comes back to the menu.
TEST_F(Menu, EntriesOpenTheirScreensAndComeBack)
{
    struct row {
        const char *key, *title;
    };
    const row rows[] = {{"g", "Game Tools"}, {"m", "Mod Preferences"},
                        {"p", "Preferences"}, {"e", "Map Editor"}, {"a", "Random Map Creator"}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.title);
        const std::string got = recordscreen(menu, (std::string("-\nkey ") + r.key + "\n-\nkey esc\n-\nkey q\n").c_str());
        EXPECT_NE(got.find(std::string("'") + r.title + "'"), std::string::npos);
        EXPECT_NE(got.find("'Exit'"), std::string::npos);
        EXPECT_EQ(menuanswer, 0);
        EXPECT_NE(got.find("screen returned"), std::string::npos);
    }
}

// "Create World" starts a new game with the choice of its map: with no map
// to choose the creation is cancelled and the menu is back.
TEST_F(Menu, CreateWorldWithoutAMapComesBackToTheMenu)
{
    const std::string got = recordscreen(menu, "-\nkey c\n-\nkey q\n");
    EXPECT_EQ(menuanswer, 0);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
    EXPECT_NE(got.find("'Continue Old Game'"), std::string::npos);
}

TEST_F(Menu, TheNetworkEntryOpensTheNetworkMenu)
{
    const std::string got = recordscreen(menu, "-\nkey n\n-\nkey esc\n-\nkey q\n");
    EXPECT_NE(got.find("'Network'"), std::string::npos);
    EXPECT_NE(got.find("'Connect to a Game Server'"), std::string::npos);
    EXPECT_EQ(menuanswer, 0);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(Menu, TheSaveFolderListsTheFoldersNamedLikeGames)
{
    for (const char *d : {"alpha", "beta", "empty", "newlords", "bad name", "Maps", "dotted.game"})
        mkdir((box.save() + "/" + d).c_str(), 0700);
    touch("alpha/ftherlnd");
    touch("beta/someone.trn");
    touch("empty/notes.txt");
    touch("newlords/ftherlnd");
    touch("bad name/ftherlnd");
    touch("Maps/ftherlnd");
    touch("dotted.game/ftherlnd");
    touch("gamma");
    // Every folder a game may be named like is listed, files or not: one
    // whose files are gone is listed so that it can be deleted.
    findgames(savepath);
    std::set<std::string> got;
    for (int i = 0; i <= gamelist.hgh; i++) got.insert(gamelist.name[i]);
    const std::set<std::string> want = {"alpha", "beta", "empty"};
    EXPECT_EQ(got, want);
}

TEST_F(Menu, NoGamesYet)
{
    static char out[100];
    std::strcpy(out, "stale");
    const std::string got = recordscreen([] { choosegame(out, sizeof out); }, "-\nkey return\n");
    EXPECT_NE(got.find("No games have been created"), std::string::npos) << got;
    EXPECT_STREQ(out, "");
}

// "Continue Old Game" lists the game, plays the one chosen in the turn loop
// and comes back to the menu.
TEST_F(Menu, ContinueOldGameOpensTheTurnLoop)
{
    turnfix::writegame(box.gamedir(), {});
    const std::string got =
        recordscreen(menu, "-\nkey l\n-\nkey return\n-\nclickon fixgame\n-\nkey return\n-\nkey esc\n-\nkey q\n");
    expectrecord("menu_continue.txt", got);
    EXPECT_NE(got.find("'Choose Game'"), std::string::npos);
    EXPECT_NE(got.find("'Play a Nation'"), std::string::npos);
    EXPECT_EQ(menuanswer, 0);
}

// The window's GL strings as a driver of the platform's problem list shows
// them: the probe asks the platform, and the start road warns once.
const char *problemgl(unsigned name)
{
    switch (name) {
    case GL_RENDERER: return "Stand-in Renderer";
    case GL_VENDOR: return "Stand-in";
    case GL_VERSION: return "1.0";
    case GL_EXTENSIONS: return "";
    default: return nullptr;
    }
}
void *noproc(const char *) { return nullptr; }
int onthelist(const char *vendor, const char *, const char *) { return vendor && !std::strcmp(vendor, "Stand-in"); }

TEST_F(Menu, AProblemDriverIsWarnedAboutUnlessWarningsAreOff)
{
    const char *warning = "Your current graphics driver is out of date";
    const glcapsrec keepcaps = glcaps;
    EXPECT_EQ(problemdriver("Mesa", "llvmpipe", "4.5"), 0) << "this platform knows of none";
    const int keepwarnings = settings.nowarnings;
    struct row {
        const char *what;
        bool listed;
        int nowarnings;
        bool warned;
    };
    const row rows[] = {{"a driver on the list", true, 0, true},
                        {"--nowarnings", true, 1, false},
                        {"the platform's own answer", false, 0, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        glprobe = glproberec{problemgl, noproc};
        problemdriverhook = r.listed ? onthelist : nullptr;
        initglext();
        EXPECT_EQ(glcaps.outdated, r.listed ? 1 : 0);
        settings.nowarnings = r.nowarnings;
        const std::string got = recordscreen(driverwarning, "-\nkey return\n");
        EXPECT_EQ(got.find(warning) != std::string::npos, r.warned) << got;
    }
    problemdriverhook = nullptr;
    resetglprobe();
    glcaps = keepcaps;
    settings.nowarnings = keepwarnings;
}

}  // namespace
