// The modal boxes drawn with a real GL context (the window of
// screens_test.cpp) in the theme's frames: the message box as the rules
// call it through the door, the confirmation, and the file browser over a
// fixture folder. Each box's first frame is compared with its reference in
// tests/fixtures/screens/; then a key pressed from outside closes the box
// the way a player would. VRN_REMAKE_SCREENS=1 writes the references.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/dialogs/browser.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "runtime/boxmsg.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "tests/gl/picture.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Presses the key once the picture of the box's first frame is on the disk:
// until then the box waits for the player, frame after frame.
struct presskeyaftershot {
    std::thread t;
    presskeyaftershot(const std::string &shot, SDL_Keycode key)
        : t([shot, key] {
              struct stat st {};
              for (int i = 0; i < 6000 && !(stat(shot.c_str(), &st) == 0 && st.st_size > 0); i++)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              SDL_Event e{};
              e.type = SDL_KEYDOWN;
              e.key.keysym.sym = key;
              SDL_PushEvent(&e);
          })
    {
    }
    ~presskeyaftershot() { t.join(); }
};

std::string shotpath(const std::string &name)
{
    const std::string p = testing::TempDir() + name + ".png";
    std::remove(p.c_str());
    return p;
}

// The theme's frames and style; the clock and the style start-up gave put
// back afterwards.
struct DialogScreens : testing::Test {
    int clock = 0;
    boxstylerec style{};
    int animon = 0, animstart = 0;
    void SetUp() override
    {
        clock = testclocknow();
        style = boxstyle;
        // The boxes appear as at start-up, before any prompt started their
        // appear animation: the browser starts it, and with it the boxes
        // after are drawn with depth.
        animon = boxstate.animon, animstart = boxstate.animstart;
        boxstate.animon = boxstate.animstart = 0;
        InitGUI(datapath);
        guistep = guistepstate{};
        dialogsstart();
        // The boxes lie over the plain background of display mode 4.
        clearbox();
        modechange(0, 4);
    }
    void TearDown() override
    {
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        boxmsghook = nullptr;
        boxstate.animon = animon, boxstate.animstart = animstart;
        testclockstart(clock);
        FlushGUI();
    }
};

TEST_F(DialogScreens, TheMessageBoxTheRulesCall)
{
    const std::string p = shotpath("dialog-boxmsg-theme");
    shotnextframe(p.c_str());
    int r = 0;
    {
        presskeyaftershot press(p, SDLK_RETURN);
        r = boxmsg("%s", "The bridge at Harrowford has fallen.\n\nYour armies must find another crossing.");
    }
    EXPECT_EQ(r, 1);
    matchesreference("dialog-boxmsg-theme", p);
}

TEST_F(DialogScreens, TheConfirmation)
{
    const std::string p = shotpath("dialog-confirm-theme");
    shotnextframe(p.c_str());
    int r = -1;
    {
        presskeyaftershot press(p, SDLK_ESCAPE);
        r = confirm("Are you sure you want to delete '%s'", "harrowford.map");
    }
    EXPECT_EQ(r, 0);
    matchesreference("dialog-confirm-theme", p);
}

TEST_F(DialogScreens, TheFileBrowser)
{
    scratchdir d;
    char cwd[4096] = "";
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    mkdir((d / "maps").c_str(), 0755);
    mkdir((d / "maps/old").c_str(), 0755);
    time_t t = 1700000000;
    for (const char *f : {"harrowford.map", "Eastmarch.map", "notes.txt", "salt flats.map"}) {
        d.put(std::string("maps/") + f, "x");
        struct utimbuf u{t, t};
        utime((d / (std::string("maps/") + f)).c_str(), &u);
        t += 86400;
    }
    const char *tz = std::getenv("TZ");
    const std::string oldtz = tz ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    ASSERT_EQ(chdir(d.path.c_str()), 0);
    static const char *const filter[] = {".map", "END"};
    char chosen[300] = "";
    const std::string p = shotpath("dialog-browser-theme");
    shotnextframe(p.c_str());
    int r = -9;
    {
        presskeyaftershot press(p, SDLK_ESCAPE);
        r = filebrowser("Choose map", -2, 1, 1, 1, "maps", filter, "", chosen, sizeof chosen);
    }
    EXPECT_EQ(chdir(cwd), 0);
    if (tz)
        setenv("TZ", oldtz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(r, 0) << "Escape cancels";
    matchesreference("dialog-browser-theme", p);
}

}  // namespace
