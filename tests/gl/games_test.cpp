// The screens around the game drawn with a real GL context (the window of
// screens_test.cpp) over the plain background: "Choose Game" with its
// flags, the options menu, each Preferences tab, Mod Preferences and Game
// Tools, compared with their references "games-*" in
// tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "mods/core/modfiles.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/games/savedgames.h"
#include "screens/mods/modscreens.h"
#include "screens/options/options.h"
#include "screens/options/prefs.h"
#include "screens/tools/gametools.h"
#include "tests/builtindata.h"
#include "tests/gl/picture.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace gamespictures {

struct GamesPicture : testing::Test {
    themedwindow window;
    scratchdir d;
    char keptsave[sizeof savepath], keptmods[sizeof modpath];
    uiprefs keptprefs = prefs;
    void (*keptsaver)() = saveprefs;
    void SetUp() override
    {
        std::memcpy(keptsave, savepath, sizeof keptsave);
        std::memcpy(keptmods, modpath, sizeof keptmods);
        std::snprintf(savepath, sizeof savepath, "%s", (d / "save").c_str());
        std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
        mkdir((d / "save").c_str(), 0700);
        mkdir((d / "mods").c_str(), 0700);
        saveprefs = nullptr;
        window.start();
    }
    void TearDown() override
    {
        window.end();
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memcpy(modpath, keptmods, sizeof modpath);
        prefs = keptprefs;
        saveprefs = keptsaver;
        GetModInfo();
    }
    // Runs the screen with idle frames before the picture, then the rest of
    // the script.
    void shoot(void (*screen)(), const std::string &name, const std::string &before, const std::string &after)
    {
        scriptedpicture(screen, name, before, 30, after);
    }
};

char chosen[100];

TEST_F(GamesPicture, ChooseGameWithFlags)
{
    // The game's own nations, whose flags the list shows.
    builtindata data;
    mkdir((d / "save/Riverlands").c_str(), 0700);
    int made = 0;
    for (int n = 5; n < MAXNATIONS && made < 5 && nation[n].rowstate != NATROW_END; n++) {
        if (!nation[n].filestem[0] || nation[n].rowstate == NATROW_EMPTY) continue;
        d.put(std::string("save/Riverlands/") + nation[n].filestem + ".trn", "x");
        made++;
    }
    shoot([] { choosegame(chosen, sizeof chosen); }, "games-choosegame", "", "key esc\n");
}

TEST_F(GamesPicture, TheOptionsMenu)
{
    // Only the nation's controller is set: emptying the world would take
    // the ground the title view's pictures after this one stand on.
    // The game's mod list is read (with no mod in it), so the menu offers
    // "View active mods" whatever an earlier test left of the game record.
    const int16_t kept = kingdom[7].controller;
    const auto keptmods = gameinfo.nmods;
    kingdom[7].controller = 1;
    gameinfo.nmods = 0;
    shoot([] { optionsmenu(7, "fixgame", 3, 4242, 1); }, "games-options", "", "key esc\n");
    kingdom[7].controller = kept;
    gameinfo.nmods = keptmods;
}

TEST_F(GamesPicture, EachPreferencesTab)
{
    const char *tabs[] = {"Gameplay", "Graphics", "3D", "Sound"};
    for (int t = 0; t < 4; t++) {
        SCOPED_TRACE(tabs[t]);
        shoot(preferences, std::string("games-prefs-") + std::to_string(t),
              std::string("-\nclickon ") + tabs[t] + "\n", "key esc\n");
    }
}

TEST_F(GamesPicture, ModPreferences)
{
    mkdir((d / "mods/banners").c_str(), 0700);
    mkdir((d / "mods/beasts").c_str(), 0700);
    d.put("mods/banners/banners.zqm", "#modname \"Bright Banners\"\n");
    d.put("mods/beasts/beasts.zqm", "#modname \"Marsh Beasts\"\n");
    shoot(modprefs, "games-modprefs", "", "key esc\n");
}

TEST_F(GamesPicture, GameTools) { shoot(gametools, "games-gametools", "", "key esc\n"); }

}  // namespace gamespictures
