// The gui step over a fixture screen: the hit test's choices, presses of
// each kind of area, drags, the wheel and keys.
#include <gtest/gtest.h>

#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/input/events.h"
#include "media/sprite/sprstore.h"

namespace {

struct GuiStep : testing::Test {
    int toggle = 0, slider = 0, scroll = 0;
    void SetUp() override
    {
        initsprites(VRN_BUILD_DATA);
        clearbox();
        clearkeystate();
        clearkeys();
        guistep = guistepstate{};
        popupson = 1;
        boxes[0] = boxrec{};
        boxhigh = -1;
    }
    void TearDown() override
    {
        clearbox();
        clearkeys();
        guistep = guistepstate{};
        popupson = 1;
        boxes[0] = boxrec{};
        boxhigh = -1;
    }
    int area(int type, int id, float x, float y, float w, float h)
    {
        const int a = NGA();
        guiarea &g = guiareas[a];
        g.type = static_cast<int16_t>(type), g.id = id, g.x = x, g.y = y, g.w = w, g.h = h;
        return a;
    }
    // One frame with the left button pressed at (x, y), after a frame with
    // the mouse elsewhere and no button.
    int click(float x, float y, int buttons = 1)
    {
        gui(0.02f, -100, -100, guistep.lastwheel, 0, 1);
        return gui(0.02f, x, y, guistep.lastwheel, buttons, 1);
    }
};

TEST_F(GuiStep, TheHitTestsChoices)
{
    const int panel = area(area_click, 1, 0, 0, 400, 300);  // a large panel added first
    const int small = area(area_click, 2, 50, 50, 40, 20);
    const int a = area(area_click, 3, 200, 200, 50, 20);
    const int b = area(area_click, 4, 200, 200, 50, 20);  // the same size on top
    const int label = area(area_text, ID_INERT, 300, 100, 60, 20);
    guiareas[panel].flags = AREA_LOWHIT;
    (void)small, (void)a;
    EXPECT_EQ(hitarea(60, 55, 1), small) << "the small button in the panel";
    EXPECT_EQ(hitarea(210, 210, 1), b) << "the higher of two equal buttons";
    EXPECT_EQ(hitarea(310, 110, 1), panel) << "inert labels are skipped";
    EXPECT_EQ(hitarea(310, 110, 0), label);
    EXPECT_EQ(hitarea(500, 500, 0), -1);
    // Below a clip area's range only a knob is found.
    area(area_clip, 0, 0, 150, 400, 150);
    const int below = area(area_click, 5, 10, 10, 20, 20);
    EXPECT_EQ(hitarea(15, 15, 1), panel) << "the panel came before the clip";
    const int knob = area(area_knob, -1, 380, 10, 10, 20);
    EXPECT_EQ(hitarea(385, 15, 1), knob);
    (void)below;
}

TEST_F(GuiStep, ARoundSpriteButtonsTransparentCornerFallsToTheAreaBeneath)
{
    // Sprite 5 of the screen symbols is a disc of radius 13 in 32 x 32.
    fetchspr(27, 5, 4);
    const int under = area(area_click, 9, 0, 0, 200, 200);
    const int spr = area(area_sprite, 8, 100, 100, 32, 32);
    guiareas[spr].file = 27, guiareas[spr].nr = 5;
    EXPECT_EQ(hitarea(116, 116, 1), spr) << "its middle";
    EXPECT_EQ(hitarea(101, 131, 1), under) << "the top left corner is see-through";
    guiareas[under].h = 0;
    EXPECT_EQ(hitarea(101, 131, 1), spr) << "near its pixels with nothing better";
    EXPECT_EQ(hitarea(99, 99, 1), spr) << "within the margin";
}

TEST_F(GuiStep, PressesOfEachKind)
{
    const int button = area(area_click, 7, 0, 0, 50, 20);
    const int t = area(area_toggle, 3, 100, 0, 50, 20);
    guiareas[t].ptr = &toggle;
    const int dis = area(area_toggle, ID_DISABLED, 200, 0, 50, 20);
    guiareas[dis].ptr = &toggle;
    const int label = area(area_text, ID_INERT, 300, 0, 50, 20);
    const int tipbutton = area(area_click, 12, 400, 0, 50, 20);
    area(area_click, ID_TIPONLY, 390, 0, 20, 20);  // help over part of it
    (void)button, (void)label, (void)tipbutton;

    EXPECT_EQ(click(10, 10), 7);
    EXPECT_EQ(gui(0.02f, 10, 10, 0, 1, 1), 0) << "a held button fires once";
    EXPECT_EQ(click(10, 10, 2), -7) << "right click";
    EXPECT_EQ(click(110, 10), 3);
    EXPECT_EQ(toggle, 1);
    EXPECT_EQ(click(110, 10, 2), 0) << "a right click leaves a toggle";
    EXPECT_EQ(toggle, 1);
    EXPECT_EQ(click(210, 10), ID_DISABLED);
    EXPECT_EQ(toggle, 1) << "disabled";
    EXPECT_EQ(click(310, 10), 0);
    EXPECT_EQ(gethoverid(), 0) << "the inert label is seen";
    EXPECT_EQ(click(402, 10), 12) << "the help area lets the click through";
    EXPECT_EQ(click(402, 10, 2), -12);
}

TEST_F(GuiStep, AnIntSliderSnapsToItsStep)
{
    const int s = area(area_intslider, -1, 0, 0, 110, 20);  // a slider that ends nothing
    guiareas[s].ptr = &slider;
    guiareas[s].lo = 0, guiareas[s].hi = 100, guiareas[s].step = 10;
    EXPECT_EQ(click(5 + 0.44f * 100, 10), 0);
    EXPECT_EQ(slider, 40);
    click(5 + 0.46f * 100, 10);
    EXPECT_EQ(slider, 50);
    guiareas[s].id = 4;
    EXPECT_EQ(click(108, 10), 4);
    EXPECT_EQ(slider, 100);
}

// The value follows the mouse while the button stays down, past the
// slider's ends too, and stops following when it is let go; a slider with
// an id answers it for every change the drag makes.
TEST_F(GuiStep, ASliderFollowsADrag)
{
    const int s = area(area_intslider, -1, 0, 0, 110, 20);
    guiareas[s].ptr = &slider;
    guiareas[s].lo = 0, guiareas[s].hi = 100, guiareas[s].step = 1;
    click(55, 10);
    EXPECT_EQ(slider, 50);
    EXPECT_EQ(gui(0.02f, 25, 10, 0, 1, 1), 0);
    EXPECT_EQ(slider, 20);
    gui(0.02f, -40, 60, 0, 1, 1);
    EXPECT_EQ(slider, 0) << "held beyond the left end, above the slider";
    gui(0.02f, 95, 10, 0, 1, 1);
    EXPECT_EQ(slider, 90);
    gui(0.02f, 95, 10, 0, 0, 1);
    gui(0.02f, 15, 10, 0, 0, 1);
    EXPECT_EQ(slider, 90) << "let go, the mouse moves on alone";
    float f = 0;
    const int fs = area(area_floatslider, 6, 0, 100, 100, 20);
    guiareas[fs].ptr = &f, guiareas[fs].lo = 0, guiareas[fs].hi = 10;
    EXPECT_EQ(click(50, 110), 6);
    EXPECT_EQ(gui(0.02f, 80, 110, 0, 1, 1), 6);
    EXPECT_FLOAT_EQ(f, 8);
    EXPECT_EQ(gui(0.02f, 80, 110, 0, 1, 1), 0) << "no change, no answer";
    // A press that lands on a button drags nothing.
    area(area_click, 9, 300, 0, 50, 20);
    click(310, 10);
    gui(0.02f, 30, 10, 0, 1, 1);
    EXPECT_EQ(slider, 90);
}

TEST_F(GuiStep, TheWheelScrollsWithinTheRange)
{
    const int k = area(area_knob, -1, 390, 0, 10, 20);
    guiareas[k].ptr = &scroll, guiareas[k].lo = 0, guiareas[k].hi = 500;
    scrollarea = k;
    boxes[0].top = 300, boxes[0].track = 200;
    gui(0.02f, 10, 10, 0, 0, 1);
    gui(0.02f, 10, 10, 1, 0, 1);  // a notch up at the top
    EXPECT_EQ(scroll, 0);
    gui(0.02f, 10, 10, -2, 0, 1);
    EXPECT_EQ(scroll, 120);
    EXPECT_FLOAT_EQ(boxes[0].knob, 300 - 120 * 200 / 500.0f);
    gui(0.02f, 10, 10, -1000, 0, 1);
    EXPECT_EQ(scroll, 500);
    // Dragging the knob half way down its track.
    gui(0.02f, 395, 10, -1000, 1, 1);
    gui(0.02f, 395, 200, -1000, 1, 1);
    EXPECT_EQ(scroll, 250);
    // A range of nothing keeps the knob at the top.
    guiareas[k].hi = 0;
    scroll = 0;
    placeknob(k);
    EXPECT_EQ(boxes[0].knob, 300);
}

TEST_F(GuiStep, AKeyAndAClickInOneFrameTheKeyWins)
{
    area(area_click, 7, 0, 0, 50, 20);
    addshortcut(33, 'q');
    gui(0.02f, -100, -100, 0, 0, 1);
    input.keybuf[0] = 'q';
    input.keyhigh = 0;
    EXPECT_EQ(gui(0.02f, 10, 10, 0, 1, 1), 33);
    EXPECT_EQ(gui(0.02f, 10, 10, 0, 1, 1), 7) << "the click still reported comes next";
}

TEST_F(GuiStep, HelpTextsPopUnlessTurnedOff)
{
    area(area_click, 7, 0, 0, 50, 20);
    areatooltip("the button");
    gui(0.02f, 10, 10, 0, 0, 1);
    EXPECT_EQ(guistep.popuptip, 0);
    gui(0.02f, 100, 100, 0, 0, 1);
    EXPECT_EQ(guistep.popuptip, -1);
    setpagetooltip("the screen");
    gui(0.02f, 101, 100, 0, 0, 1);
    EXPECT_EQ(guistep.popuptip, pagetooltip);
    popupson = 0;
    guistep.popuptip = -1;
    gui(0.02f, 10, 10, 0, 0, 1);
    EXPECT_EQ(guistep.popuptip, -1);
}

TEST_F(GuiStep, AnimationsRunByTheFrameTime)
{
    const int r = area(area_rect, 0, 0, 0, 10, 10);
    guiareas[r].rgba[3] = 0, guiareas[r].param5 = 0.5f;
    const int t = area(area_timedsprite, 0, 0, 0, 10, 10);
    guiareas[t].param1 = 1, guiareas[t].param2 = 0.1f;
    gui(1.0f, -50, -50, 0, 0, 1);
    EXPECT_FLOAT_EQ(guiareas[r].rgba[3], 0.35f);
    EXPECT_FLOAT_EQ(guiareas[t].param2, 0.1f);
    gui(1.0f, -50, -50, 0, 0, 1);
    EXPECT_FLOAT_EQ(guiareas[r].rgba[3], 0.5f);
}

}  // namespace
