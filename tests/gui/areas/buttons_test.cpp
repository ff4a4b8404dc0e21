// Sprite and text buttons: their sizes, colours and the off-screen tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "media/gl/glcaps.h"
#include "media/sprite/sprstore.h"
#include "media/sprite/sprwrite.h"
#include "media/text/print.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Checks how the button builders size, place and colour an area, and when they refuse one with -1.
// The fixture writes a two-sprite file into a scratch folder, points the sprite store at it and
// fixes the virtual screen at 800 x 600, so the expected sizes can be worked out by hand. Each
// test calls a builder and reads the guiareas slot whose number it returns.
constexpr int F = 37;

struct Buttons : testing::Test {
    scratchdir dir;
    // One picture is twice as wide as high and the other twice as high as wide, so swapped sides
    // would show in the widths.
    std::vector<uint8_t> wide = std::vector<uint8_t>(64 * 32 * 4, 255), tall = std::vector<uint8_t>(30 * 60 * 4, 255);
    void SetUp() override
    {
        const sprpic p[] = {{wide.data(), 64, 32, 0, sprstore::raw}, {tall.data(), 30, 60, 0, sprstore::raw}};
        ASSERT_EQ(savetrs((dir / "rituals.trs").c_str(), buildtrs(4, p, 2, nullptr, 0, 0)), 1);
        initsprites(dir.path.c_str());
        // Sprites and textures of this file number may still be loaded from an earlier test and
        // would be used in place of the new file.
        freespritefile(F);
        dropsprtextures(F, 0, 1);
        dropsprtextures(F, 1, 1);
        clearbox();
        resetboxstyle();
        virtw = 800, virth = 600;
        scrw = scrh = 0;
        settextmetric(textmetric::fixed);
        InitPrint();
    }
    void TearDown() override
    {
        clearbox();
        resetboxstyle();
        // The scratch sprites are dropped again before later tests read the build data, or they
        // would meet these two pictures.
        freespritefile(F);
        dropsprtextures(F, 0, 1);
        dropsprtextures(F, 1, 1);
        initsprites(VRN_BUILD_DATA);
        settextmetric(textmetric::fonts);
    }
};

TEST_F(Buttons, SpriteButtonsTakeTheSpritesAspect)
{
    // A width of -1 is worked out from the height: 20 * 64 / 32 = 40.
    const int a = spritebutton(5, F, 0, 4, 10, 20, -1, 20);
    ASSERT_GE(a, 0);
    EXPECT_EQ(guiareas[a].w, 40);
    EXPECT_EQ(guiareas[a].type, area_sprite);
    EXPECT_EQ(guiareas[a].id, 5);
    // A width of -2 also keeps the aspect, 30 * 30 / 60 = 15, and centres the sprite in a square
    // as wide as the height: 10 + (30 - 15) / 2 = 17.5.
    const int b = spritebuttoncol(6, F, 1, 4, 10, 20, -2, 30, 1, 1, 1, 0.5f);
    EXPECT_EQ(guiareas[b].w, 15);
    EXPECT_FLOAT_EQ(guiareas[b].x, 17.5f);
    EXPECT_EQ(guiareas[b].variant, 14) << "see-through";
    EXPECT_FLOAT_EQ(guiareas[b].rgba[1], 0.99f);
    const int c = spritebuttoncol(6, F, 1, 4, 0, 0, 10, 10, 1, 1, 1, 7);
    // Alpha 7 is cut to 1, so the button counts as opaque and keeps variant 4, unlike the one
    // above.
    EXPECT_EQ(guiareas[c].variant, 4);
    EXPECT_EQ(guiareas[c].rgba[3], 1) << "alpha clamped";
    // Centred at a fortieth of the pixels times the scale.
    const int d = spritebuttonmid(0, F, 0, 4, 400, 300, 10, 10);
    // 64 * 10 / 40 = 16 wide, and half of that left of 400 gives 392.
    EXPECT_FLOAT_EQ(guiareas[d].w, 16);
    EXPECT_FLOAT_EQ(guiareas[d].x, 392);
    EXPECT_EQ(spritebuttonmid(0, F, 0, 4, 900, 300, 10, 10), -1) << "off the right";
    const int e = spritebuttontopflip(0, F, 0, 4, 100, 0, 10, 10);
    // The width is negative for a mirrored sprite. Its size equals 64 * 10 / 50, smaller than
    // spritebuttonmid gives at the same scale.
    EXPECT_FLOAT_EQ(guiareas[e].w, -12.8f) << "mirrored";
    const int f = spritebuttonblink(0, F, 0, 4, 0, 0, 10, 10, 2);
    EXPECT_EQ(guiareas[f].type, area_timedsprite);
    // Only the range is checked: the starting time lies from 0 up to, but not including, the 2
    // passed last.
    EXPECT_GE(guiareas[f].param2, 0);
    EXPECT_LT(guiareas[f].param2, 2);
}

TEST_F(Buttons, TextButtonsGreenRuleAndBoxColour)
{
    struct row { float r, g, b, a, wantr, wantg; };
    setboxtextcolor(0.5f, 1, 0.2f, 1);
    // Full green is lowered to 0.99 in the second and third rows, while white keeps its 1 and a
    // green of 0.5 is left alone. The row of -1 takes the box text colour set above, 0.5 and 1,
    // and the green rule then applies to that.
    for (const row &c : {row{1, 1, 1, 1, 1, 1}, row{0, 1, 0, 1, 0, 0.99f}, row{-1, -1, -1, -1, 0.5f, 0.99f},
                         row{1, 0.5f, 1, 1, 1, 0.5f}}) {
        const int s = textbutton(1, 0, 0, 15, c.r, c.g, c.b, c.a, "%s", "text");
        ASSERT_GE(s, 0);
        EXPECT_FLOAT_EQ(guiareas[s].rgba[0], c.wantr);
        EXPECT_FLOAT_EQ(guiareas[s].rgba[1], c.wantg);
    }
}

TEST_F(Buttons, TextButtonsOffTheScreenAreNotMade)
{
    EXPECT_EQ(textbutton(1, 0, 600, 15, 1, 1, 1, 1, "x"), -1);
    // At size 15 a text at -20 lies wholly outside, while one at -10 still reaches into the
    // screen.
    EXPECT_EQ(textbutton(1, 0, -20, 15, 1, 1, 1, 1, "x"), -1);
    EXPECT_GE(textbutton(1, 0, -10, 15, 1, 1, 1, 1, "x"), 0);
    EXPECT_GE(textbuttonfancy(1, 0, 900, 15, 1, 1, 1, 1, "x"), 0) << "the fancy font is not tested";
    // Two areas exist, so the refused buttons used up no slot.
    EXPECT_EQ(areahigh, 1);
}

TEST_F(Buttons, ACentredButtonIsAsWideAsAPlainOne)
{
    const int a = textbutton(1, 0, 0, 20, 1, 1, 1, 1, "%s %d", "Gold", 12);
    const int b = textbuttoncent(1, 300, 0, 20, 1, 1, 1, 1, "%s %d", "Gold", 12);
    EXPECT_GT(guiareas[a].w, 0);
    EXPECT_EQ(guiareas[a].w, guiareas[b].w);
    // The x passed to the centred button is its middle, so the area starts half a width to the
    // left of 300.
    EXPECT_FLOAT_EQ(guiareas[b].x, 300 - guiareas[a].w / 2);
    EXPECT_STREQ(guiareas[b].text, "Gold 12");
    // A name carrying format characters is shown as it is.
    const int c = textbutton(1, 0, 0, 20, 1, 1, 1, 1, "%s", "%n%s");
    EXPECT_STREQ(guiareas[c].text, "%n%s");
    const int d = textbutton(1, 0, 0, 20, 1, 1, 1, 1, "%s", "");
    // An empty text still makes an area, but one with no string and no width.
    EXPECT_EQ(guiareas[d].text, nullptr);
    EXPECT_EQ(guiareas[d].w, 0);
}

TEST_F(Buttons, TextureAreas)
{
    const int a = texbutton(3, 77, 10, 10, 50, 50);
    EXPECT_EQ(guiareas[a].type, area_texpart);
    EXPECT_EQ(guiareas[a].img, 77);
    EXPECT_EQ(guiareas[a].param3, 1);
    EXPECT_EQ(guiareas[a].param5, 1);
    // From -60 a width of 50 ends at -10, left of the screen.
    EXPECT_EQ(texbutton(3, 77, -60, 10, 50, 50), -1);
}

}  // namespace
