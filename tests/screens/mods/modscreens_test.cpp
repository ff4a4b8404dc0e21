// The mod screens: enabling and disabling with a left click and its check,
// a mod's page on a right click, the check screen, "Active Mods", and the
// choice kept in the settings file across a restart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "mods/core/modenable.h"
#include "mods/core/modfiles.h"
#include "mods/modlist.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "screens/mods/modscreens.h"
#include "startup/config.h"
#include "tests/gui/golden.h"
#include "tests/runtime/scratchdir.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"

namespace modscreenstest {

// Replays scripted clicks and keys through recordscreen against the mod screens, then checks both
// the recorded text and the globals the screens change. The fixture points the mod and settings
// paths into a scratch folder with one clean and one faulty mod, and starts with no mod enabled.
// Since the paths, preferences and list of enabled mods are globals shared with other tests, they
// are copied first and put back afterwards.
struct ModScreens : testing::Test {
    scratchdir d;
    char keptmods[sizeof modpath], keptconf[sizeof confpath], keptdata[sizeof datapath];
    // These initialisers run when the fixture is built, before SetUp overwrites the globals; the
    // arrays need the memcpy calls in SetUp instead.
    uiprefs keptprefs = prefs;
    progsettings keptsettings = settings;
    void (*keptsaver)() = saveprefs;
    int kepthem = hem;
    char keptnames[maxmods][modnamesize], keptdirs[maxmods][modnamesize];
    void SetUp() override
    {
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        std::memcpy(keptmods, modpath, sizeof keptmods);
        std::memcpy(keptconf, confpath, sizeof keptconf);
        std::memcpy(keptdata, datapath, sizeof keptdata);
        std::memcpy(keptnames, modname, sizeof keptnames);
        std::memcpy(keptdirs, moddir, sizeof keptdirs);
        std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
        std::snprintf(confpath, sizeof confpath, "%s", d.path.c_str());
        std::snprintf(datapath, sizeof datapath, "%s", VRN_BUILD_DATA);
        prefs.workshoppath[0] = 0;
        settings.nomods = 0;
        hem = -1;
        // The restart check reads the choice back with loadconfig, so saving has to reach the
        // settings file, which confpath now places in the scratch folder.
        saveprefs = saveconfig;
        mkdirs((d / "mods/clean").c_str());
        mkdirs((d / "mods/broken").c_str());
        d.put("mods/clean/clean.zqm", "#modname \"Clean Banners\"\n#description \"Brighter banners.\"\n");
        // The ".." in the sprite path is the one error the check is expected to count, so adding
        // another fault here changes the "1 error(s)" and the ECM results below.
        d.put("mods/broken/broken.zqm",
              "#modname \"Broken Beasts\"\n#newmonster\n#spr1 \"../elsewhere/beast.tga\"\n#end\n");
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(modpath, keptmods, sizeof modpath);
        std::memcpy(confpath, keptconf, sizeof confpath);
        std::memcpy(datapath, keptdata, sizeof datapath);
        std::memcpy(modname, keptnames, sizeof keptnames);
        std::memcpy(moddir, keptdirs, sizeof keptdirs);
        hem = kepthem;
        prefs = keptprefs;
        settings = keptsettings;
        saveprefs = keptsaver;
        // Comes last so that it runs with the original paths and settings back in place.
        GetModInfo();
    }
};

// The middle of the first area with the text, as "X Y".
std::string middleof(const std::string &rec, const std::string &text)
{
    // The closing quote makes this match a whole label, not a prefix. An area at x10 y20 with w100
    // h15 gives "60 27", as the halves are cut to whole numbers. Text that is not in the record
    // gives "".
    const size_t p = rec.find("text'" + text + "'");
    if (p == std::string::npos) return "";
    // On the first line rfind finds no newline and returns npos, which plus 1 wraps to 0, the
    // start of the record.
    const size_t start = rec.rfind('\n', p) + 1;
    float x = 0, y = 0, w = 0, h = 0;
    const size_t at = rec.find(" x", start);
    if (std::sscanf(rec.c_str() + at, " x%f y%f w%f h%f", &x, &y, &w, &h) != 4) return "";
    char b[40];
    std::snprintf(b, sizeof b, "%d %d", static_cast<int>(x + w / 2), static_cast<int>(y + h / 2));
    return b;
}

TEST_F(ModScreens, ALeftClickTogglesARightClickOnlyShows)
{
    const std::string look = recordscreen(modprefs, "-\n");
    // The banner is named by the build's data folder: the record keeps it
    // as "<data>" so it holds in any checkout.
    std::string kept = look;
    // Searches from the start again after each replacement, until no occurrence is left.
    for (size_t at; (at = kept.find(VRN_BUILD_DATA)) != std::string::npos;)
        kept.replace(at, std::strlen(VRN_BUILD_DATA), "<data>");
    expectrecord("games-modprefs.txt", kept);
    const std::string broken = middleof(look, "Broken Beasts  (local)");
    ASSERT_NE(broken, "");

    // The first esc closes the mod's page and the second the list.
    const std::string right = recordscreen(modprefs, ("-\nrclick " + broken + "\n-\nkey esc\n-\nkey esc\n").c_str());
    EXPECT_NE(right.find("Error Check"), std::string::npos) << "the mod's page";
    EXPECT_EQ(hem, -1) << "a right click enables nothing";

    // Return accepts the warning, so a mod with an error can still be enabled. hem then goes from
    // -1, no mod, to 0, the index of the one mod in modname.
    const std::string left = recordscreen(modprefs, "-\nclickon Broken Beasts\n-\nkey return\n-\nkey esc\n");
    EXPECT_NE(left.find("Warning: The mod contains 1 error(s)."), std::string::npos);
    ASSERT_EQ(hem, 0);
    EXPECT_STREQ(modname[0], "broken.zqm");

    // The choice comes back after a restart, from the settings file.
    clearenabledmods();
    // The list in memory was just cleared, so a name found now must have come from the file.
    loadconfig();
    ASSERT_EQ(hem, 0);
    EXPECT_STREQ(modname[0], "broken.zqm");

    // A second click disables the mod. The reload below shows that this was saved too; otherwise
    // the file would bring broken.zqm back.
    recordscreen(modprefs, "-\nclickon Broken Beasts\n-\nkey esc\n");
    EXPECT_EQ(hem, -1);
    clearenabledmods();
    loadconfig();
    EXPECT_EQ(hem, -1);
}

// The lambdas given to recordscreen capture nothing, so the result leaves through this global. -99
// cannot be mistaken for a count of errors.
int problems = -99;

TEST_F(ModScreens, TheCheckScreen)
{
    const std::string clean = (d / "mods/clean/clean.zqm");
    // Static, so that the captureless lambdas below can read it.
    static std::string file;
    file = clean;
    const std::string ok = recordscreen([] { problems = ECM(file.c_str(), 0); }, "-\nkey return\n");
    EXPECT_NE(ok.find("Mod seems ok"), std::string::npos);
    EXPECT_NE(ok.find("crc: "), std::string::npos);
    EXPECT_EQ(problems, 0);
    file = d / "mods/broken/broken.zqm";
    const std::string bad = recordscreen([] { problems = ECM(file.c_str(), 0); }, "-\nclickon Refresh\n-\nkey esc\n");
    EXPECT_NE(bad.find("File paths containing .. are not allowed"), std::string::npos);
    EXPECT_EQ(bad.find("Mod seems ok"), std::string::npos);
    // Still 1 after the click on Refresh, so errors must not add up from one check to the next.
    EXPECT_EQ(problems, 1);
    // Runs outside recordscreen, with no script to press a key, and must give the same count.
    EXPECT_EQ(ECM(file.c_str(), 1), 1);
}

TEST_F(ModScreens, ActiveModsOfTheGame)
{
    const gameinforec kept = gameinfo;
    // The index of the last mod, not their number: with 1, entries 0 and 1 are both expected on
    // the screen.
    gameinfo.nmods = 1;
    std::strcpy(gameinfo.modname[0], "clean.zqm");
    gameinfo.modval[0][0] = 1;
    // The second number is shown with two digits, so 1 and 5 read "1.05" while 2 and 15 read
    // "2.15".
    gameinfo.modval[0][1] = 5;
    gameinfo.modint[0][0] = 0x1f2e;
    std::strcpy(gameinfo.modname[1], "broken.zqm");
    gameinfo.modval[1][0] = 2;
    gameinfo.modval[1][1] = 15;
    const std::string got = recordscreen(activemods, "-\nkey return\n");
    gameinfo = kept;
    for (const char *s : {"Active Mods", "clean.zqm", "    version 1.05", "    crc 0x1f2e", "    version 2.15",
                          "    spec 0x0"})
        EXPECT_NE(got.find(s), std::string::npos) << s;
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

}  // namespace modscreenstest
