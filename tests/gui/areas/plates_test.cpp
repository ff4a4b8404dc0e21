// Nine-slice plates, the box background, image, outline and scaled text
// buttons, wrapped texts and sparkles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/areas/plates.h"
#include "gui/areas/primitives.h"
#include "gui/box/boxrec.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "media/gl/glcaps.h"
#include "media/image/imgfile.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "scene3d/particles/particle.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Gives each test an empty box on an 800 by 600 virtual screen, with the style reset and texts
// measured by the fixed metric, so that expected positions can be worked out by hand. TearDown
// puts back the font metric and text size 15, which are global.
struct Plates : testing::Test {
    scratchdir dir;
    void SetUp() override
    {
        initsprites(VRN_BUILD_DATA);
        clearbox();
        resetboxstyle();
        FlushGUI();
        // An empty first record and a highest index of -1 leave no open box behind.
        boxes[0] = boxrec{};
        boxhigh = -1;
        boxstate.closeid = 0;
        virtw = 800, virth = 600;
        scrw = scrh = 0;
        settextmetric(textmetric::fixed);
        InitPrint();
        setbasetextsize(20);
    }
    void TearDown() override
    {
        clearbox();
        FlushGUI();
        resetboxstyle();
        boxstate.closeid = 0;
        settextmetric(textmetric::fonts);
        setbasetextsize(15);
    }
    // Writes an opaque white 32-bit image into the scratch folder and returns its path, so a test
    // can name a file that really exists.
    std::string picture(const std::string &name, int w = 8, int h = 8)
    {
        // The cast comes first so that the whole product is computed as size_t and not as int.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        const std::string p = dir / name;
        savetga32(px.data(), w, h, p.c_str(), 0);
        return p;
    }
};

TEST_F(Plates, ANineSlicePlateCutsItsTextureIntoCentreEdgesAndCorners)
{
    // The slices are 0.1 and 0.2 of the texture, so the centre keeps 1 - 2 * 0.1 = 0.8 by 1 - 2 *
    // 0.2 = 0.6 of it. The corners lie outside the given rectangle: the bottom left one starts at
    // 100 - 10 = 90 and 100 - 20 = 80.
    const int last = nineslice(9, 100, 100, 200, 100, 0.1f, 0.2f, 10, 20, 0.3f, 0.9f, 0.1f, 0.5f);
    EXPECT_EQ(last, 0) << "the last clip's answer";
    // areahigh is the highest index, so 8 means nine pieces.
    ASSERT_EQ(areahigh, 8);
    const guiarea &c = guiareas[0];
    EXPECT_EQ(c.type, area_texpart);
    EXPECT_FLOAT_EQ(c.param1, 0.1f);
    EXPECT_FLOAT_EQ(c.param3, 0.8f);
    EXPECT_FLOAT_EQ(c.param4, 0.6f);
    EXPECT_FLOAT_EQ(c.param5, 0.3f);
    EXPECT_FLOAT_EQ(c.param6, 0.9f);
    const guiarea &bl = guiareas[5];  // bottom left
    EXPECT_FLOAT_EQ(bl.x, 90);
    EXPECT_FLOAT_EQ(bl.y, 80);
    EXPECT_FLOAT_EQ(bl.param3, 0.1f);
    EXPECT_FLOAT_EQ(bl.param4, 0.2f);
    EXPECT_FLOAT_EQ(bl.param5, 0.1f);
    // A plate half off the left edge keeps the part on the screen.
    clearbox();
    // The centre runs from -100 to 100 and loses its left half, so its texture window shrinks from
    // 0.8 to 0.4. The corner from -110 to -100 has nothing left, and a height of 0 marks its slot
    // as free.
    nineslice(9, -100, 100, 200, 100, 0.1f, 0.1f, 10, 10, 1, 1, 1, 1);
    EXPECT_EQ(guiareas[0].x, 0);
    EXPECT_FLOAT_EQ(guiareas[0].param3, 0.4f);
    EXPECT_EQ(guiareas[2].h, 0) << "the top-left corner lies wholly off";
}

TEST_F(Plates, TheBoxBackgroundWithAndWithoutItsFrameAndWithACloseButton)
{
    // Without a frame image: a plain plate and a black frame.
    boxbackground(100, 100, 200, 150);
    // Five areas: the plate and four bars around it. The plate reaches 5 units past the box on
    // each side, hence x 95 and width 210.
    EXPECT_EQ(areahigh, 4);
    EXPECT_EQ(guiareas[0].type, area_rect);
    EXPECT_FLOAT_EQ(guiareas[0].x, 95);
    EXPECT_FLOAT_EQ(guiareas[0].w, 210);
    EXPECT_FLOAT_EQ(guiareas[0].rgba[3], 0.8f);
    EXPECT_FLOAT_EQ(guiareas[1].rgba[0], 0);
    // With the theme's frame: nine pieces with the frame slices.
    clearbox();
    // Loading the theme supplies the frame image; until then the plain plate above is the
    // fallback.
    InitGUI(VRN_BUILD_DATA);
    setborderslice(15, 15, 497, 497);
    boxbackground(100, 100, 200, 150);
    ASSERT_EQ(areahigh, 8);
    EXPECT_EQ(guiareas[0].type, area_texpart);
    EXPECT_NE(guiareas[0].img, 0);
    EXPECT_FLOAT_EQ(guiareas[1].h, 15) << "corners of 15 units";
    // A close button: its frame, the button with the id and its help text.
    clearbox();
    // The nine frame pieces fill slots 0 to 8, so the button's own frame is 9 and the button is
    // 10. Only the button carries the id, so the frame does not answer with it.
    boxstate.closeid = 44;
    boxbackground(100, 100, 200, 150);
    ASSERT_EQ(areahigh, 10);
    EXPECT_EQ(guiareas[9].type, area_sprite);
    EXPECT_EQ(guiareas[9].id, 0);
    EXPECT_EQ(guiareas[10].id, 44);
    EXPECT_EQ(guiareas[10].nr, 35);
    EXPECT_FLOAT_EQ(guiareas[10].x, 274);
    EXPECT_FLOAT_EQ(guiareas[10].y, 252);
    // Checked first because the tip is used as an index into the table on the next line.
    ASSERT_GE(guiareas[10].tip, 0);
    EXPECT_STREQ(tooltiptable[guiareas[10].tip], "Exit this window");
}

TEST_F(Plates, AnImageButtonOfAMissingFileLeavesNoArea)
{
    // The file is looked up before anything stays in the box: on failure the result is -1 and
    // areahigh is still -1.
    EXPECT_EQ(imagebutton(3, 10, 10, 50, 50, 1, 1, 1, 1, "%s/none.tga", dir.path.c_str()), -1);
    EXPECT_EQ(areahigh, -1);
    const std::string p = picture("face.tga");
    const int s = imagebutton(3, 10, 10, 50, 50, 0, 1, 0, 0.5f, "%s", p.c_str());
    ASSERT_EQ(s, 0);
    EXPECT_EQ(guiareas[s].type, area_texpart);
    // A colour value of 1 is stored as 0.99.
    EXPECT_FLOAT_EQ(guiareas[s].rgba[1], 0.99f);
    EXPECT_FLOAT_EQ(guiareas[s].param5, 0.5f);
    EXPECT_EQ(imagebutton(3, 10, 601, 50, 50, 1, 1, 1, 1, "%s", p.c_str()), -1) << "above the screen";
    // A name with format characters is a name, not a format.
    EXPECT_EQ(imagebutton(3, 10, 10, 50, 50, 1, 1, 1, 1, "%s", "%s%n.tga"), -1);
    // In three pieces and turned.
    clearbox();
    // The end pieces are 0.25 * 20 = 5 units high and the middle takes the remaining 100 - 5 - 5 =
    // 90, so the last piece starts at 95. The middle shows the texture from 0.25 to 0.75, a window
    // of 0.5.
    EXPECT_EQ(imagebutton3(4, 0, 0, 40, 100, 1, 1, 1, 1, 0.25f, 0.75f, 20, "%s", p.c_str()), 0);
    ASSERT_EQ(areahigh, 2);
    EXPECT_FLOAT_EQ(guiareas[0].h, 5);
    EXPECT_FLOAT_EQ(guiareas[1].h, 90);
    EXPECT_FLOAT_EQ(guiareas[2].y, 95);
    EXPECT_FLOAT_EQ(guiareas[1].param4, 0.5f);
    const int r = imagebuttonrot(5, 0, 0, 40, 40, 1, 1, 1, 1, 90, 2, "%s", p.c_str());
    EXPECT_EQ(guiareas[r].type, area_rottexture);
    EXPECT_EQ(guiareas[r].step, 2);
}

TEST_F(Plates, OutlinedButtons)
{
    EXPECT_EQ(outlinebutton(1, 0, 0, 10, 10), -1) << "no outline chosen";
    // The last value, 2, is out of range on purpose and has to come back as an alpha of 1.
    SetOutlineTex(27, 5, 4, 2);
    const int s = outlinebutton(1, 0, 0, 10, 10);
    EXPECT_EQ(guiareas[s].id, 0);
    EXPECT_FLOAT_EQ(guiareas[s].rgba[3], 1) << "alpha clamped";
    // The result is the button's slot; the outline lies in the slot before it with id 0. The
    // button is drawn 1 unit in from each side, so 20 units become 18.
    const int b = outlinedspritebutton(7, 27, 6, 4, 0, 0, 20, 20, 0.5f);
    EXPECT_EQ(guiareas[b].id, 7);
    EXPECT_FLOAT_EQ(guiareas[b].x, 1);
    EXPECT_FLOAT_EQ(guiareas[b].w, 18);
    EXPECT_FLOAT_EQ(guiareas[b].param2, 0.5f);
    EXPECT_EQ(guiareas[b - 1].id, 0);
    // The image wins over the sprite outline that is still chosen, and its area keeps the caller's
    // id, where the sprite outline above had 0.
    setoutlineimage(picture("ring.tga").c_str(), 0.5f);
    const int i = outlinebutton(2, 0, 0, 10, 10);
    EXPECT_EQ(guiareas[i].type, area_texpart);
    EXPECT_EQ(guiareas[i].id, 2);
    // The outline choice is global, so it is taken back before the next test.
    SetOutlineTex(-1, -1, 4, 1);
}

TEST_F(Plates, ScaledAndWrappedTexts)
{
    // Fixed metric: 32 pixels a character at the fixed size 64.
    const int s = scaledtextbutton(1, 10, 10, 20, 1, 1, 1, 1, "%s", "Oath");
    ASSERT_GE(s, 0);
    EXPECT_EQ(guiareas[s].type, area_scaledtext);
    // Four characters make 4 * 32 = 128 pixels at size 64; size 20 is drawn at 20 * 0.75 = 15, so
    // the width is 128 * 15 / 64 = 30 and the centred text starts at 400 - 15 = 385.
    EXPECT_FLOAT_EQ(guiareas[s].w, 4 * 32 * 20 * 0.75f / 64);
    const int c = scaledtextbuttoncent(1, 400, 10, 20, 1, 1, 1, 1, "%s", "Oath");
    EXPECT_FLOAT_EQ(guiareas[c].x, 400 - guiareas[s].w / 2);
    // A text starting at the screen's height of 600 is off the top, and one 10 high at -11 ends
    // below 0, so both are refused.
    EXPECT_EQ(scaledtextarea(1, 0, 600, 10, 10, 1, 1, 1, 1, "x"), -1);
    EXPECT_EQ(scaledtextarea(1, 0, -11, 10, 10, 1, 1, 1, 1, "x"), -1);
    // A negative colour value asks for the style's text colour in that channel.
    const int g = scaledtextarea(1, 0, 0, 10, 10, 0, 1, -1, 1, "x");
    EXPECT_FLOAT_EQ(guiareas[g].rgba[1], 0.99f);
    EXPECT_FLOAT_EQ(guiareas[g].rgba[2], boxstyle.text[2]);
    // Wrapped: each line a text button, top down, while above y.
    clearbox();
    // The lines start at the top, 100 + 45 - 20 = 125, then 105. A third would start at 85, below
    // y, and is dropped, although wraplinessize counts all three lines.
    const int last = textbuttonwrap(3, 10, 100, 20, 60, 45, 1, 1, 1, 1, "%s", "one two three four");
    ASSERT_EQ(areahigh, 1) << "two lines fit into 45 units";
    EXPECT_EQ(last, 1);
    EXPECT_FLOAT_EQ(guiareas[0].y, 125);
    EXPECT_FLOAT_EQ(guiareas[1].y, 105);
    EXPECT_STREQ(guiareas[0].text, "one two");
    EXPECT_EQ(wraplinessize("one two three four", 60, 20), 3);
    clearbox();
    checktextarea(1, 1, 0, 0, 15, 1, 1, 1, 1, "Fog");
    checktextarea(1, 0, 0, 0, 15, 1, 1, 1, 1, "Fog");
    EXPECT_STREQ(guiareas[0].text, "\u221a Fog");
    EXPECT_STREQ(guiareas[1].text, "\u25a1 Fog");
}

TEST_F(Plates, SubBoxPlatesAndTheirPlainFallBack)
{
    // Without the theme loaded there is no border image, so a single plain rectangle stands in for
    // the nine pieces.
    const int s = subboxframe(1, 10, 10, 100, 50, 0.7f);
    EXPECT_EQ(guiareas[s].type, area_rect) << "no such image in this folder";
    EXPECT_FLOAT_EQ(guiareas[s].rgba[2], 0.8f);
    clearbox();
    InitGUI(VRN_BUILD_DATA);
    subboxframe(4, 10, 10, 100, 50, 0.7f);
    EXPECT_EQ(areahigh, 8);
    EXPECT_FLOAT_EQ(guiareas[1].h, 4);
    clearbox();
    // Dropping the borders brings the plain rectangle back even after InitGUI.
    clearsubborders();
    subboxframe(9, 10, 10, 100, 50, 0.7f);
    EXPECT_EQ(guiareas[0].type, area_rect);
}

TEST_F(Plates, ALineIsClippedToItsRectangle)
{
    const int l = linearea(-50, 50, 150, 50, 1, 1, 1, 1, 1, 0);
    // The result is 0 while part of the line remains and 1 when none does; in that case the height
    // becomes 0, which frees the slot.
    EXPECT_EQ(cliplinearea(l, 0, 0, 100, 100), 0);
    EXPECT_FLOAT_EQ(guiareas[l].x, 0);
    EXPECT_FLOAT_EQ(guiareas[l].param1, 100);
    EXPECT_EQ(cliplinearea(l, 200, 200, 10, 10), 1);
    EXPECT_EQ(guiareas[l].h, 0);
}

TEST_F(Plates, SparklesRiseFromTheSpritesOwnPixels)
{
    // The particle pool is global, and the checks below read slots 0 and 1, so it has to start
    // empty.
    resetparticles2d();
    const int s = spritebutton(0, 27, 5, 4, 100, 100, 32, 32);
    guiareas[s].nr2 = 10;
    areasparkle(s, 10);
    ASSERT_EQ(part2dpool.highest, 1) << "a spark and its smoke";
    EXPECT_EQ(part2d[0].type, 0);
    EXPECT_EQ(part2d[1].type, 1);
    // The button spans 100 to 132 in virtual units, and particles use scaled ones, hence the
    // factor part2dsx.
    EXPECT_GE(part2d[0].x, 100 * part2dsx);
    EXPECT_LE(part2d[0].x, 132 * part2dsx);
    // A second argument of 0 or 99 adds no particle here, so the highest index stays 1.
    areasparkle(s, 0);
    areasparkle(s, 99);
    EXPECT_EQ(part2dpool.highest, 1);
    resetparticles2d();
}

}  // namespace
