// The main menu drawn with a real GL context (the window of
// screens_test.cpp) over the plain background, once its buttons have slid
// in: the logo, the seven buttons on their picture and the version line,
// compared with the reference "menu-main" in tests/fixtures/screens/.
// VRN_REMAKE_SCREENS=1 writes the reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gui/areas/guistep.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "runtime/seam.h"
#include "screens/menu/mainmenu.h"
#include "tests/gl/picture.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"

namespace {

TEST(MenuPicture, TheMainMenuOnceItsButtonsAreIn)
{
    const int clock = testclocknow();
    const int tips = prefs.showtips;
    const int animback = settings.animback;
    prefs.showtips = 0;
    // The test window has no background loader for the animated backdrop's
    // pictures.
    settings.animback = 0;
    seamfix(4);
    SetMainEventMode(4);
    const std::string p = testing::TempDir() + "menu-main.png";
    std::remove(p.c_str());
    // A second of frames lets every button slide in; the next frame is the
    // picture, and 'q' leaves the menu.
    std::string script;
    for (int i = 0; i < 60; i++) script += "-\n";
    script += "shot " + p + "\n-\nkey q\n";
    std::string err;
    ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
    EXPECT_EQ(MainMenu(), 0);
    stopscriptinput();
    matchesreference("menu-main", p);
    clearbox();
    guistep = guistepstate{};
    prefs.showtips = tips;
    settings.animback = animback;
    testclockstart(clock);
}

}  // namespace
