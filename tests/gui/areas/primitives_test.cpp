// The small area builders, cutting texts and clipping texture areas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/areas/primitives.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"

namespace {

// Fixes the screen at 800 by 600 and the text measure at the fixed metric, because the expected
// cuts and the off-screen check depend on both.
struct Primitives : testing::Test {
    void SetUp() override
    {
        clearbox();
        virtw = 800, virth = 600;
        scrw = scrh = 0;
        settextmetric(textmetric::fixed);
        InitPrint();
        setbasetextsize(20);
    }
    void TearDown() override
    {
        clearbox();
        settextmetric(textmetric::fonts);
        setbasetextsize(15);
    }
};

TEST_F(Primitives, CuttingTexts)
{
    // The fixed measure: half the pixel size a character, at 0.75 of the size.
    EXPECT_STREQ(cuttext("Warden", 1000), "Warden") << "fits whole";
    EXPECT_STREQ(cuttext("Warden", 0), "");
    // Size 20 gives 15 pixels, and half of that is cut to 7 units a character: two take 14 of the
    // 15 units, three would need 21.
    EXPECT_STREQ(cuttextsize("Warden", 15, 20), "Wa") << "7 units a character at size 20";
    // Two letters fill the 14 units exactly, and the third loses both of its bytes, so no half
    // character remains.
    EXPECT_STREQ(cuttextsize("a\xC3\xA9\xC3\xA9", 14, 20), "a\xC3\xA9") << "whole letters come off";
    EXPECT_STREQ(cuttextsize("x", 10, 0), "");
}

TEST_F(Primitives, ClippingATextureArea)
{
    const int a = NGA();
    guiarea &t = guiareas[a];
    // The area spans 100 to 300 and the clip ends at 200, so half remains. A plain texture has no
    // window, which is why its type changes to one that has.
    t.type = area_texture, t.x = 100, t.y = 0, t.w = 200, t.h = 50;
    EXPECT_EQ(cliptexarea(a, 0, 0, 200, 100), 0);
    EXPECT_EQ(t.type, area_texpart);
    EXPECT_FLOAT_EQ(t.param3, 0.5f);
    EXPECT_FLOAT_EQ(t.w, 100);
    // A nine-slice piece with a window 0.1 wide cut to its half.
    const int b = texareafade(5, 1, 1, 0, 0, 40, 10, 0.2f, 0, 0.3f, 1);
    EXPECT_EQ(cliptexarea(b, 20, 0, 100, 100), 0);
    EXPECT_FLOAT_EQ(guiareas[b].param3, 0.05f);
    EXPECT_FLOAT_EQ(guiareas[b].param1, 0.25f);
    EXPECT_FLOAT_EQ(guiareas[b].x, 20);
    // Wholly outside: the slot is free again; inside: unchanged.
    EXPECT_EQ(cliptexarea(b, 500, 500, 10, 10), 1);
    EXPECT_EQ(guiareas[b].h, 0);
    // It lies outside the clip rectangle, yet stays whole because only texture areas are cut.
    const int c = clickarea(1, 0, 0, 10, 10);
    EXPECT_EQ(cliptexarea(c, 50, 50, 1, 1), 0) << "not a texture area";
    EXPECT_EQ(guiareas[c].h, 10);
}

TEST_F(Primitives, FramesAndArrows)
{
    framearea(10, 10, 100, 50, 2, 1, 0, 0, 1);
    const int first = areahigh - 3;
    clearbox();
    // From 110 with width -100 the frame covers 10 to 110, the same as above. With bars 2 thick it
    // starts at 8 and is 50 + 2 * 2 = 54 high.
    framearea(110, 10, -100, 50, 2, 1, 0, 0, 1);
    EXPECT_EQ(areahigh - 3, first);
    EXPECT_FLOAT_EQ(guiareas[0].x, 8) << "the same frame as with the width made positive";
    EXPECT_FLOAT_EQ(guiareas[0].h, 54);
    EXPECT_FLOAT_EQ(guiareas[3].y, 60);
    EXPECT_EQ(guiareas[0].type, area_rect);
    EXPECT_FLOAT_EQ(guiareas[0].param5, 1);
    clearbox();
    EXPECT_EQ(arrowarea(-10, 5, -20, 50, 1, 1, 1, 1, 1), -1);
    EXPECT_EQ(areahigh, -1) << "off the screen adds nothing";
    EXPECT_GE(arrowarea(10, 10, 100, 10, 1, 1, 1, 1, 3), 0);
    EXPECT_EQ(areahigh, 2) << "a shaft and two head lines";
    EXPECT_NEAR(guiareas[0].param1, 10, 1e-3) << "the shaft runs back to the start";
}

TEST_F(Primitives, AnglesAndKeypadCharacters)
{
    float a = 0, l = 0;
    // A 3-4-5 triangle, so the length is exactly 5.
    angleto(0, 0, 3, 4, &a, &l);
    EXPECT_NEAR(a, std::atan(4.0f / 3), 1e-6);
    EXPECT_FLOAT_EQ(l, 5);
    // The length pointer may be null when only the angle is wanted.
    angleto(0, 0, -1, 0, &a, nullptr);
    EXPECT_NEAR(a, 3.14159265f, 1e-6);
    // Two equal points have no direction; the answer is a fixed angle, about minus half of pi.
    angleto(0, 0, 0, 0, &a, nullptr);
    EXPECT_FLOAT_EQ(a, -1.5707965f);
    EXPECT_EQ(keypadchar(key_kp0 + 3), '3');
    EXPECT_EQ(keypadchar(key_kpperiod), '.');
    EXPECT_EQ(keypadchar('z'), 'z');
    EXPECT_EQ(newshortcut(), 0);
    EXPECT_EQ(shortcuthigh, 0);
}

}  // namespace
