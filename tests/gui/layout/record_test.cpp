// Fixture screens built as boxes, run in the recording mode against scripts
// of clicks, the wheel, keys and drags, and compared with their golden
// records under tests/fixtures/gui/ (box_*.txt). The records list each
// frame's areas, then the box stack and every item of each box. Make them
// again on purpose with scripts/remake-gui-records and read the diff.
//
// With the fixed text metric a character of a size-15 text is 5 units wide
// and a line 16.5 high, so every position in a record can be worked out by
// hand; the tests check a few of them beside the golden text.
#include <gtest/gtest.h>

#include "tests/gui/golden.h"
#include "tests/gui/recstart.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

namespace {

// What the screens saw.
struct screenstate {
    int result = 0;
    int frames = 0;
    int toggle = 0, number = 40;
    char name[32] = "";
    int scroll = -1;
    float left = 0, top = 0;
} st;

int waitid()
{
    for (;;) {
        const int id = modechange(1, 0);
        st.frames++;
        if (id != 0) return id;
    }
}

// A message box with one button.
void messagebox()
{
    clearbox();
    boxtitle("%s", "Tidings");
    boxtext(0, "%s", "The harvest in Eastmarch was plentiful, and the granaries are full.");
    boxvspace(10);
    boxtext(1, "%s", "Ok");
    addshortcut(1, key_return);
    showbox(-1, -1);
    st.result = waitid();
}

// A chronicle of 300 lines below a fixed head; Escape leaves.
void longlist()
{
    clearbox();
    setboxwidth(300);
    boxtext(0, "%s", "Chronicle of the realm");
    boxline();
    boxmark();
    for (int i = 0; i < 300; i++) boxtext(100 + i, "Year %d of the crown", i + 1);
    addshortcut(1, key_esc);
    showbox(-1, -1);
    st.result = waitid();
    st.scroll = boxes[0].scroll;
}

// Settings: a toggle, a number item and a name field made as their
// builders make them; Enter in the field answers 5.
void settingsbox()
{
    clearbox();
    boxtitle("%s", "Settings");
    setboxwidth(400);
    boxcontrol(item_alignleft);
    int s = newboxitem();
    boxitems[s].type = item_toggle, boxitems[s].id = -4, boxitems[s].ptr = &st.toggle;
    boxitems[s].w = 5 * 10 + 20;
    boxitems[s].h = boxtextsize();
    setitemtext(s, "Show roads");
    lineacct();
    s = newboxitem();
    boxitems[s].type = item_intnum, boxitems[s].id = -1, boxitems[s].ptr = &st.number;
    boxitems[s].w = 200, boxitems[s].lo = 0, boxitems[s].hi = 100, boxitems[s].step = 10, boxitems[s].param2 = 1;
    lineacct();
    s = newboxitem();
    boxitems[s].type = item_input, boxitems[s].id = -2, boxitems[s].ptr = st.name, boxitems[s].hi = 31;
    boxitems[s].param1 = 5, boxitems[s].param2 = 20, boxitems[s].param4 = 1;
    boxitems[s].w = 300;
    setitemtext(s, "Name");
    lineacct();
    boxtooltip("%s", "The name of your realm");
    showbox(-1, -1);
    st.result = waitid();
}

// Five boxes, each a dialog over the last; the top one answers 99 for a
// click beside it.
void stacked()
{
    clearbox();
    for (int b = 0; b < 5; b++) {
        boxtitle("Council %d", b + 1);
        boxtext(10 + b, "Seat %d", b + 1);
        if (b == 4) setboxmodalid(99);
        showbox(static_cast<float>(100 + 40 * b), static_cast<float>(500 - 40 * b));
    }
    st.result = waitid();
}

// A box at the mouse: the mouse is taken in one frame, then the box shown.
void atmouse()
{
    clearbox();
    modechange(0, 0);
    grabmousepos();
    boxtext(0, "%s", "Orders");
    boxtext(2, "%s", "March");
    boxtext(3, "%s", "Hold");
    showbox(-2, -2);
    st.left = boxes[0].left, st.top = boxes[0].top;
    st.result = waitid();
}

struct BoxRecord : testing::Test {
    int wheel = 0;
    void SetUp() override
    {
        wheel = input.wheel;
        st = screenstate{};
        recordstart();
        resetdrag();
        setbasetextsize(15);
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        // The scripts' wheel notches stay with these screens.
        input.wheel = wheel;
    }
};

TEST_F(BoxRecord, AMessageBoxWithOk)
{
    // 67 characters: 335 wide; the box is 44 high (16.5 + 11 + 16.5) and
    // centred 40 above the middle: top 362, left 400 - 168.25.
    const std::string got = recordscreen(messagebox, "move 400 300\n-\nclick 397 322\n");
    expectrecord("box_message.txt", got);
    EXPECT_EQ(st.result, 1);
    EXPECT_NE(got.find("box 0 title'Tidings' items 0..2 req -1 -1 at 231.8 318.0 top 362.0 w 336.5 vish 44.0"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("Text x395 y318 w10 h15 text'Ok' | id 1"), std::string::npos);
}

TEST_F(BoxRecord, AListBelowAFixedHeadWithADraggedKnob)
{
    // 302 lines of 16.5 (the line 8.25 + 0.75): 4952 high, 525 shown.
    const std::string got = recordscreen(longlist,
                                         "move 560 560\n"
                                         "hold 1\n"
                                         "move 560 460\n"
                                         "move 560 300\n"
                                         "release\n"
                                         "wheel -1\n"
                                         "-\n"
                                         "key esc\n");
    expectrecord("box_longlist.txt", got);
    EXPECT_EQ(st.result, 1);
    EXPECT_GT(st.scroll, 0);
    EXPECT_NE(got.find("text'Chronicle of the realm'"), std::string::npos);
}

TEST_F(BoxRecord, ASettingsBoxWithToggleSliderAndField)
{
    const std::string got = recordscreen(settingsbox,
                                         "click 230 355\n"
                                         "-\n"
                                         "click 300 340\n"
                                         "-\n"
                                         "type Osric\n"
                                         "key return\n");
    expectrecord("box_settings.txt", got);
    EXPECT_EQ(st.result, 5);
    EXPECT_EQ(st.toggle, 1);
    EXPECT_EQ(st.number, 50);
    EXPECT_STREQ(st.name, "Osric");
    // Left-aligned in a box 400 wide: the toggle's line top is 364.75 (the
    // box 49.5 high, 40 above the middle), the slider's 348.25, the field's
    // 331.75; its label column leaves 380 for the text.
    EXPECT_NE(got.find("Type3 x200 y348 w70 h15 text'Show roads'"), std::string::npos);
    EXPECT_NE(got.find("Type11 x200 y315 w300 h15 text'Name' | id -2 type 11 rgba 1.00 1.00 1.00 1.00 flags 0 "
                       "value'' size 31 enter 5 offset 20 width 380"),
              std::string::npos);
}

TEST_F(BoxRecord, FiveStackedBoxesWithAModalClick)
{
    const std::string got = recordscreen(stacked, "move 700 50\n-\nclick 700 50\n");
    expectrecord("box_stacked.txt", got);
    EXPECT_EQ(st.result, 99);
    EXPECT_NE(got.find("box 4 title'Council 5' items 4..4 req 260 340"), std::string::npos) << got;
}

TEST_F(BoxRecord, ABoxAtTheMouse)
{
    const std::string got = recordscreen(atmouse, "move 790 590\n-\nclick 720 549\n");
    expectrecord("box_atmouse.txt", got);
    // 100 wide and 49.5 high: kept 25 in from the right edge and the top;
    // "March" centred at 725 on the line below the first.
    EXPECT_FLOAT_EQ(st.left, 675);
    EXPECT_FLOAT_EQ(st.top, 575);
    EXPECT_EQ(st.result, 2);
}

}  // namespace
