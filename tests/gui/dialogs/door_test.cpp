// The message box that rules below the window call: through the door in the
// runtime to the window's box, a line of text in text-only mode; and no file
// below the window's floor includes a window header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/dialogs/boxmsg.h"
#include "gui/record/record.h"
#include "mods/core/modenable.h"
#include "runtime/boxmsg.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "runtime/platform.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Drives the missing-mod check through the message box hook in both display modes, then scans the
// source tree for forbidden includes. The fixture copies the global hook, settings, mod path, game
// record and log level as its members are built, so the copies predate SetUp. SetUp then installs
// the window's hook and points the mod path at an empty scratch directory. TearDown puts the
// globals back, because every test here writes to state that the rest of the process shares.
struct doorfixture : testing::Test {
    int (*savedhook)(const char *, int) = boxmsghook;
    int savedtextonly = settings.textonly;
    std::string savedmodpath = modpath;
    gameinforec savedinfo = gameinfo;
    int savedlevel = debuglevel;
    scratchdir d;
    void SetUp() override
    {
        // The log would write to standard output beside the message.
        debuglevel = 0;
        dialogsstart();
        mystrcpy(modpath, d.path.c_str(), sizeof modpath);
    }
    void TearDown() override
    {
        boxmsghook = savedhook;
        settings.textonly = savedtextonly;
        mystrcpy(modpath, savedmodpath.c_str(), sizeof modpath);
        gameinfo = savedinfo;
        boxtimeout = 0;
        debuglevel = savedlevel;
    }
};

}  // namespace

TEST_F(doorfixture, AMissingModOfTheGameIsALineOfTextInTextOnlyMode)
{
    // The window's hook is already installed by SetUp, so text on standard output shows that this
    // setting, not the hook's absence, chooses the road.
    settings.textonly = 1;
    // Slot 0 is still looked up with nmods at 0, and the scratch mod path holds no such file.
    gameinfo.nmods = 0;
    mystrcpy(gameinfo.modname[0], "ghost.zqm", sizeof gameinfo.modname[0]);
    mystrcpy(gameinfo.modfolder[0], "ghost", sizeof gameinfo.modfolder[0]);
    setboxtimeout(3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConfirmGameInfoMods(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The following mod needs to be installed:\n\nghost/ghost.zqm\n");
    EXPECT_EQ(boxtimeout, 0);  // the time-out applies to one message only
}

TEST_F(doorfixture, AMissingModOfTheGameIsABoxInTheWindow)
{
    settings.textonly = 0;
    settings.maxfps = 50;
    seamfix(7);
    gameinfo.nmods = 0;
    mystrcpy(gameinfo.modname[0], "ghost.zqm", sizeof gameinfo.modname[0]);
    mystrcpy(gameinfo.modfolder[0], "ghost", sizeof gameinfo.modfolder[0]);
    // A lambda without captures can use a static but not an ordinary local. The static outlives
    // the test, hence the reset on the next line.
    static int answer;
    answer = 0;
    testing::internal::CaptureStdout();
    const std::string got = recordscreen([] { answer = ConfirmGameInfoMods(); }, "-\nkey return\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the message is a box, not a line of text";
    seamunfix();
    EXPECT_EQ(answer, -1);
    EXPECT_NE(got.find("text'The following mod needs to be installed:'"), std::string::npos) << got;
    EXPECT_NE(got.find("text'ghost/ghost.zqm'"), std::string::npos) << got;
    EXPECT_NE(got.find("text'Ok' | id 1"), std::string::npos) << got;
    EXPECT_NE(got.find("result 1\nscreen returned"), std::string::npos) << got;
}

TEST_F(doorfixture, TheWindowsBoxIsWhatTheDoorCalls)
{
    EXPECT_EQ(boxmsghook, windowboxmsg);
    setboxtimeout(3);
    // The argument is in seconds and the stored value in milliseconds: 3 becomes 3000.
    EXPECT_EQ(boxtimeout, 3000);
}

// The floors: runtime/ and world/ include nothing above them, and nothing
// below the window's floor includes a window header.
TEST(Floors, NoFileBelowTheWindowIncludesAWindowHeader)
{
    namespace fs = std::filesystem;
    const char *below[] = {"runtime", "data", "world", "events", "mods", "gamefiles", "media", "common", "magic",
                           "scene3d", "battle", "orders", "host", "ai", "map", "newgame"};
    int files = 0;
    for (const char *dir : below) {
        const fs::path root = fs::path(VRN_SOURCE_DIR) / dir;
        // Skipping an absent directory lets the list name more than the tree holds; the file count
        // at the end keeps that from hiding a wrong source root.
        if (!fs::exists(root)) continue;
        for (const auto &e : fs::recursive_directory_iterator(root)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            files++;
            std::ifstream in(e.path());
            std::string line;
            int n = 0;
            while (std::getline(in, line)) {
                n++;
                // Searching backwards from position 0 can only match at the start of the line, so
                // the same words later in a line do not count.
                EXPECT_EQ(line.rfind("#include \"gui/", 0), std::string::npos) << e.path() << ":" << n << ": " << line;
            }
        }
    }
    // Without this floor, a root that matched nothing would pass with no file read.
    EXPECT_GT(files, 100);
}
