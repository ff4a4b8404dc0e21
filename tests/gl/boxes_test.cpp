// Boxes drawn with a real GL context (the window of screens_test.cpp): a
// message box and a scrolled chronicle below a fixed head with two
// sub-boxes, each plain (the simple GUI: no frame texture) and with the
// theme's frames, title plate and sub-box plates, compared with reference
// pictures in tests/fixtures/screens/ with the tolerance of the other
// pictures. VRN_REMAKE_SCREENS=1 writes the references instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "tests/gl/picture.h"

namespace {

// The box drawn over the plain background of display mode 4.
void boxpicture(const std::string &name) { modepicture(name, 4); }

void theme(bool plain)
{
    if (plain) {
        plainpicture(false);
        return;
    }
    InitGUI(datapath);
    guistep = guistepstate{};
}

// The pictures of the other screens follow on the test clock: these take
// no time from it.
// The style start-up gave is kept and put back, and the clock.
struct BoxScreens : testing::Test {
    int clock = 0;
    boxstylerec style{};
    int animon = 0, animstart = 0;
    void SetUp() override
    {
        clock = testclocknow();
        style = boxstyle;
        // The boxes appear as at start-up, before any prompt started their
        // appear animation (which draws them with depth).
        animon = boxstate.animon, animstart = boxstate.animstart;
        boxstate.animon = boxstate.animstart = 0;
    }
    void TearDown() override
    {
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        boxstate.animon = animon, boxstate.animstart = animstart;
        testclockstart(clock);
        // The textures these boxes loaded are dropped, to load again as the
        // next picture asks for them.
        FlushGUI();
    }
};

void messagebox()
{
    clearbox();
    boxtitle("%s", "Tidings");
    boxtext(0, "%s", "The harvest in Eastmarch was plentiful, and the granaries are full.");
    boxvspace(10);
    boxtext(1, "%s", "Ok");
    showbox(-1, -1);
}

void chronicle()
{
    clearbox();
    setboxwidth(420);
    boxtitle("%s", "Chronicle");
    boxtext(0, "%s", "Chronicle of the realm");
    boxline();
    boxmark();
    startsubbox(2);
    boxtext(0, "%s", "The first age");
    startsubbox(1);
    for (int i = 0; i < 4; i++) boxtext(0, "Year %d: the river keep is raised", i + 1);
    endsubbox();
    endsubbox();
    for (int i = 0; i < 300; i++) boxtext(10 + i, "Year %d of the crown", i + 5);
    showbox(-1, -1);
    boxes[0].scroll = 40;
    relayoutboxes();
}

TEST_F(BoxScreens, MessageBoxPlain)
{
    theme(true);
    messagebox();
    boxpicture("box-message-plain");
    clearbox();
}

TEST_F(BoxScreens, MessageBoxThemed)
{
    theme(false);
    ASSERT_NE(boxstyle.frame[0], 0);
    messagebox();
    boxpicture("box-message-theme");
    clearbox();
}

TEST_F(BoxScreens, ScrolledListPlain)
{
    theme(true);
    chronicle();
    ASSERT_GE(scrollarea, 0);
    boxpicture("box-list-plain");
    clearbox();
}

TEST_F(BoxScreens, ScrolledListThemed)
{
    theme(false);
    chronicle();
    // The sub-boxes found their plates in the theme.
    int plates = 0;
    for (int i = 0; i <= itemhigh; i++)
        if (boxitems[i].type == item_subbox && boxitems[i].img != 0) plates++;
    EXPECT_EQ(plates, 2);
    boxpicture("box-list-theme");
}

}  // namespace
