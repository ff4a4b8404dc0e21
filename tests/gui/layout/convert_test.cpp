// Item conversion: what each item type becomes in the areas.
#include <cstring>
#include <string>
#include <vector>

#include "../box/boxfixture.h"
#include "gui/areas/primitives.h"
#include "media/sprite/sprstore.h"
#include "media/sprite/sprwrite.h"
#include "tests/runtime/scratchdir.h"

namespace {

// Builds small boxes, lays them out with showbox, and compares the type, place, size and
// parameters of the areas that appear in guiareas. Items come from the box functions or, where a
// test needs exact fields, from item(), whose remaining fields are filled in before the layout
// reads them. Areas are then looked up by type, text or id. clearbox starts a new box within a
// test, while clearareas followed by relayoutboxes lays the same box out again, as the next frame
// would. The fatal cases at the end run in child processes.
constexpr int F = 37;

struct Convert : BoxTest {
    scratchdir dir;
    // One white picture of 64 by 32 pixels at four bytes each; the sizes expected of sprites below
    // follow from it.
    std::vector<uint8_t> wide = std::vector<uint8_t>(64 * 32 * 4, 255);
    void SetUp() override
    {
        const sprpic p[] = {{wide.data(), 64, 32, 0, sprstore::raw}};
        // The file has to be written before initsprites is pointed at its folder.
        ASSERT_EQ(savetrs((dir / "rituals.trs").c_str(), buildtrs(4, p, 1, nullptr, 0, 0)), 1);
        initsprites(dir.path.c_str());
        // Sprites and textures of this file number may still be loaded from an earlier test;
        // without dropping them the layout could use the old picture's size.
        freespritefile(F);
        dropsprtextures(F, 0, 1);
        BoxTest::SetUp();
    }
    void TearDown() override
    {
        BoxTest::TearDown();
        freespritefile(F);
        dropsprtextures(F, 0, 1);
        // Returns to the build's data folder after the test picture has been freed, so later tests
        // load the normal file.
        initsprites(VRN_BUILD_DATA);
    }
    // A left-aligned box 300 wide whose first line's top is at 500: an item
    // of height 15 there is placed at (100, 483.5).
    static void start()
    {
        setboxwidth(300);
        boxcontrol(item_alignleft);
    }
    static void show() { showbox(100, 500); }
    static int item(int type, float w, float h)
    {
        // Adds an item without the box functions, so a test can set any field. The returned index
        // is for filling in the rest before show().
        const int s = newboxitem();
        boxitems[s].type = static_cast<int16_t>(type);
        boxitems[s].w = w;
        boxitems[s].h = h;
        lineacct();
        return s;
    }
    // The area the layout made for an item of a lone box.
    static int areaof(int type)
    {
        // Past the clip, the frame and the band's clip.
        for (int i = 7; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].type == type) return i;
        return -1;
    }
};

TEST_F(Convert, RowsMakeOneAreaPerRow)
{
    start();
    boxrows(4, 5, "%s", "upper");
    show();
    int a = findtext("upper");
    ASSERT_GE(a, 0);
    // Two rows share the item's height of 15, so each is 7.5. The upper one lies at 483.5 + 7.5 =
    // 491 and the lower one at 483.5.
    EXPECT_FLOAT_EQ(guiareas[a].h, 7.5f);
    EXPECT_FLOAT_EQ(guiareas[a].y, 491);
    EXPECT_EQ(guiareas[a].flags, AREA_HIGHHIT);
    EXPECT_EQ(guiareas[a].type, area_text);
    // The text has no second line, so the box's closing clip follows at once and no empty row with
    // id 5 is made.
    EXPECT_EQ(guiareas[a + 1].type, area_clip) << "one row only";

    clearbox();
    start();
    boxrows(4, 5, "%s", "upper\nlower");
    show();
    a = findtext("upper");
    const int b = findtext("lower");
    ASSERT_GE(b, 0);
    EXPECT_EQ(guiareas[b].id, 5);
    EXPECT_FLOAT_EQ(guiareas[b].y, 491 - 7.5f);
    EXPECT_FLOAT_EQ(guiareas[b].x, guiareas[a].x);
    EXPECT_EQ(guiareas[b].flags, AREA_HIGHHIT);

    clearbox();
    start();
    boxrows3(1, 2, 3, "%s", "one\ntwo\nthree");
    show();
    const int r1 = findtext("one"), r2 = findtext("two"), r3 = findtext("three");
    ASSERT_GE(r3, 0);
    // Three rows get 15 / 3 = 5 each and go down from 493.5 in steps of 5.
    EXPECT_FLOAT_EQ(guiareas[r1].h, 5);
    EXPECT_FLOAT_EQ(guiareas[r1].y, 493.5f);
    EXPECT_FLOAT_EQ(guiareas[r2].y, 488.5f);
    EXPECT_FLOAT_EQ(guiareas[r3].y, 483.5f);
    EXPECT_EQ(guiareas[r2].id, 2);
    EXPECT_EQ(guiareas[r3].id, 3);
    // In contrast to a pair of rows, the middle one of three carries no flag.
    EXPECT_EQ(guiareas[r2].flags, 0);
}

TEST_F(Convert, FittedSprites)
{
    start();
    int s = item(item_spritesize, 15, 15);
    boxitems[s].file = F, boxitems[s].nr = 0, boxitems[s].param1 = 0;  // counts as 1
    show();
    int a = areaof(area_sprite);
    ASSERT_GE(a, 0);
    EXPECT_FLOAT_EQ(guiareas[a].w, 64 * 15);
    EXPECT_FLOAT_EQ(guiareas[a].h, 32 * 15);
    // The picture is centred on a cell 15 wide: it is 960 wide, so it begins 472.5 to the left of
    // 100, at -372.5.
    EXPECT_FLOAT_EQ(guiareas[a].x, 100 + (1 - 64) * 15 * 0.5f);

    clearbox();
    start();
    s = item(item_spritesizecent, 15, 15);
    // param1 is the picture size that fills the item. At 64 the 64 by 32 picture becomes 15 by
    // 7.5, and half of the 7.5 left over, 3.75, goes below it.
    boxitems[s].file = F, boxitems[s].nr = 0, boxitems[s].param1 = 64;
    show();
    a = areaof(area_sprite);
    ASSERT_GE(a, 0);
    EXPECT_FLOAT_EQ(guiareas[a].w, 15);
    EXPECT_FLOAT_EQ(guiareas[a].h, 7.5f);
    EXPECT_FLOAT_EQ(guiareas[a].y, 483.5f + 3.75f);

    clearbox();
    start();
    s = item(item_spritesizecent, 15, 15);
    // A param2 other than 0 makes the sprite a timed one.
    boxitems[s].file = F, boxitems[s].nr = 0, boxitems[s].param1 = 64, boxitems[s].param2 = 2;
    show();
    a = areaof(area_timedsprite);
    ASSERT_GE(a, 0);
    EXPECT_FLOAT_EQ(guiareas[a].param1, 2);
    // The second parameter is checked as a range from 0 up to, but not including, the 2 given
    // above.
    EXPECT_GE(guiareas[a].param2, 0);
    EXPECT_LT(guiareas[a].param2, 2);
}

TEST_F(Convert, NumberItems)
{
    struct Row {
        int value, lo, hi;
        float fraction;
    } rows[] = {{10, 10, 50, 0}, {50, 10, 50, 1}, {30, 10, 50, 0.5f}, {7, 7, 7, 0}, {0, 5, 5, 0}};
    // The fraction is (value - lo) / (hi - lo), so 30 in 10..50 gives 20 / 40 = 0.5. Where lo
    // equals hi there is no range to divide by and the result is 0, even for a value outside it.
    for (const Row &r : rows) {
        clearbox();
        start();
        // The item keeps a pointer to the value, so it must live as long as the box does; a plain
        // local would be gone while the box still pointed at it.
        static int value;
        value = r.value;
        const int s = item(item_intnum, 100, 15);
        boxitems[s].ptr = &value, boxitems[s].lo = r.lo, boxitems[s].hi = r.hi, boxitems[s].step = 5;
        show();
        const int a = areaof(area_intslider);
        ASSERT_GE(a, 0);
        EXPECT_FLOAT_EQ(guiareas[a].param1, r.fraction) << r.value << " in " << r.lo << ".." << r.hi;
        EXPECT_EQ(guiareas[a].lo, r.lo);
        EXPECT_EQ(guiareas[a].step, 5);
        EXPECT_EQ(areatext(a), "|");
    }
    clearbox();
    start();
    static float f = 0.25f;
    const int s = item(item_floatnum, 100, 15);
    boxitems[s].ptr = &f, boxitems[s].lo = 0, boxitems[s].hi = 1;
    show();
    EXPECT_FLOAT_EQ(guiareas[areaof(area_floatslider)].param1, 0.25f);
}

TEST_F(Convert, TheFirstInputFieldTakesTheFocus)
{
    // Static because the items point into these buffers. hi is 49, which leaves the last of the 50
    // bytes for the terminator.
    static char one[50] = "alpha", two[50] = "beta!";
    start();
    int s = item(item_input, 200, 15);
    boxitems[s].ptr = one, boxitems[s].hi = 49, boxitems[s].param2 = 60;
    setitemtext(s, "Name");
    s = item(item_input, 200, 15);
    boxitems[s].ptr = two, boxitems[s].hi = 49, boxitems[s].param2 = 60;
    show();
    const int a = areaof(area_input);
    ASSERT_GE(a, 0);
    EXPECT_EQ(inputarea, a);
    // The cursor starts behind the last letter of "alpha".
    EXPECT_EQ(inputcursor, 5);
    // The field gets what param2 leaves of the box width: 300 - 60 = 240.
    EXPECT_FLOAT_EQ(guiareas[a].param3, 300 - 60);
    EXPECT_EQ(areatext(a), "Name");
    // Moved away from the end, so that a layout which set the focus anew would show by putting it
    // back to 5.
    inputcursor = 2;
    clearareas();
    relayoutboxes();
    EXPECT_EQ(inputarea, a) << "the same field in the next frame";
    EXPECT_EQ(inputcursor, 2);
}

TEST_F(Convert, AMultiLineInputShowsTwelveLinesWithTheCursorMark)
{
    static char text[400];
    text[0] = 0;
    // The pieces are appended at the current end. The longest, "l19" with its newline, needs five
    // bytes with the terminator, and the twenty together use 70 of the 400.
    for (int i = 0; i < 20; i++) std::snprintf(text + std::strlen(text), 10, "l%d\n", i);
    start();
    // 180 high with lines of 15 leaves room for 12 of the 20 lines.
    const int s = item(item_multiline, 300, 180);
    boxitems[s].ptr = text, boxitems[s].hi = 399, boxitems[s].param2 = 15;
    show();
    int count = 0, first = -1;
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].type == area_text && guiareas[i].h == 15) {
            if (first < 0) first = i;
            count++;
        }
    EXPECT_EQ(count, 12);
    ASSERT_GE(first, 0);
    // In this first layout the mark stands before l0, although inputcursor is at the text's end
    // once the layout is done. The next layout draws the mark at inputcursor.
    EXPECT_EQ(areatext(first), "|l0");
    // The item's bottom is 181.8 below the box top, at 318.2; the first line hangs from its upper
    // edge at 318.2 + 180 - 15 = 483.2.
    EXPECT_FLOAT_EQ(guiareas[first].y, 500 - 181.8f + 180 - 15);
    EXPECT_EQ(guiareas[inputarea].type, area_multiline);
    EXPECT_EQ(inputcursor, static_cast<int>(std::strlen(text)));
    // "l0" and its newline are three characters, so position 3 is the start of l1.
    inputcursor = 3;
    clearareas();
    relayoutboxes();
    EXPECT_GE(findtext("|l1"), 0);
    EXPECT_GE(findtext("l0"), 0);
}

TEST_F(Convert, ASeparatorSpansTheContentWidth)
{
    setboxwidth(300);
    boxcontrol(item_alignright);
    // Keeps the separator on the text's line, where the pen is no longer at the left edge. The
    // separator has to start at 100 and be 300 wide all the same.
    setnewlinemode(0);
    boxtext(0, "pen moved");
    boxline();
    setnewlinemode(1);
    showbox(100, 500);
    const int l = findtype(area_line);
    ASSERT_GE(l, 0);
    EXPECT_FLOAT_EQ(guiareas[l].x, 100);
    EXPECT_FLOAT_EQ(guiareas[l].w, 300);
    EXPECT_FLOAT_EQ(guiareas[l].h, 7.5f);
}

TEST_F(Convert, PlacedTypes)
{
    struct Row {
        const char *name;
        int type;
        float p1, p2, p3, p4;
        int areatype;
        float x, y, w, h;
    } rows[] = {
        {"scaled sprite", item_spritescaled, 0.5f, 0, 0, 0, area_sprite, 100, 487.25f, 15, 7.5f},
        {"scaled text", item_textscaled, 2, 0.5f, 0, 0, area_text, 100, 491, 15, 30},
        {"sprite offset", item_spriteoffs, 20, 10, 4, 6, area_sprite, 94, 484.5f, 20, 10},
        {"sprite offset from its top", item_spriteoffsb, 20, 10, 4, 6, area_sprite, 94, 479.5f, 20, 10},
        {"text centred on the pen", item_textmid, 0, 0, 0, 0, area_text, 85, 483.5f, 15, 15},
        {"text ending at the pen", item_textbefore, 40, 0, 0, 0, area_text, 60, 483.5f, 15, 15},
        {"text with an offset", item_textat, 7, -3, 0, 0, area_text, 107, 480.5f, 15, 15},
        {"rectangle", item_rect, 0, 0, 0, 0, area_rect, 100, 483.5f, 15, 15},
    };
    for (const Row &r : rows) {
        clearbox();
        start();
        const int s = item(r.type, 15, 15);
        boxitems[s].param1 = r.p1, boxitems[s].param2 = r.p2, boxitems[s].param3 = r.p3, boxitems[s].param4 = r.p4;
        boxitems[s].file = F;
        show();
        int a = -1;
        for (int i = 7; i <= areahigh && a < 0; i++)
            if (guiareas[i].type == r.areatype) a = i;
        ASSERT_GE(a, 0) << r.name;
        EXPECT_FLOAT_EQ(guiareas[a].x, r.x) << r.name;
        EXPECT_FLOAT_EQ(guiareas[a].y, r.y) << r.name;
        EXPECT_FLOAT_EQ(guiareas[a].w, r.w) << r.name;
        EXPECT_FLOAT_EQ(guiareas[a].h, r.h) << r.name;
    }
}

TEST_F(Convert, RectanglesFadeInOrBecomeClickRegions)
{
    start();
    boxrect(6, 50, 1, 0, 0, 0.7f);
    // A last argument of 0 makes an area that can be clicked but is not a rectangle; the 0.7 above
    // is handed on in param5.
    boxrect(7, 50, 1, 0, 0, 0);
    show();
    int r = -1, c = -1;
    for (int i = 0; i <= areahigh; i++) {
        // Found by id, since the type is what the test is about.
        if (guiareas[i].id == 6) r = i;
        if (guiareas[i].id == 7) c = i;
    }
    ASSERT_GE(r, 0);
    ASSERT_GE(c, 0);
    EXPECT_EQ(guiareas[r].type, area_rect);
    EXPECT_FLOAT_EQ(guiareas[r].param5, 0.7f);
    EXPECT_EQ(guiareas[c].type, area_click);
}

TEST_F(Convert, OptionsLineUpWhenCentred)
{
    setboxwidth(300);
    boxcheckitem(1, 0, 0, "a");          // 25 wide
    boxcheckitem(2, 1, 0, "longer one");  // 70 wide
    showbox(100, 500);
    int a = -1, b = -1;
    for (int i = 0; i <= areahigh; i++) {
        if (guiareas[i].type != area_option) continue;
        (a < 0 ? a : b) = i;
    }
    ASSERT_GE(b, 0);
    // The options share the left edge of the widest: 70 / 2 = 35 left of the middle at 250, so
    // 215. Centred on its own, the short one would start at 237.5.
    EXPECT_FLOAT_EQ(guiareas[a].x, 100 + 150 - 35);
    EXPECT_FLOAT_EQ(guiareas[b].x, 100 + 150 - 35);
    EXPECT_FLOAT_EQ(guiareas[b].param1, 1);
}

TEST_F(Convert, ATooltipOnAnInertItemLetsClicksThrough)
{
    boxtext(0, "label");
    boxtooltip("%s", "help");
    boxtext(8, "button");
    boxtooltip("%s", "more");
    showbox(-1, -1);
    // The label has id 0 and so no action of its own; the tooltip gives it this special id,
    // whereas the button keeps its 8.
    EXPECT_EQ(guiareas[findtext("label")].id, ID_TIPONLY);
    EXPECT_EQ(guiareas[findtext("button")].id, 8);
    // Tooltips are numbered from 0, and the button's is the second.
    EXPECT_EQ(guiareas[findtext("button")].tip, 1);
}

TEST_F(Convert, BarsWithASprite)
{
    start();
    // An item 200 wide and 35 high: the first 30 hold the sprite, and the bars begin at 130 with a
    // full width of 200 - 35 = 165.
    const int s = item(item_spritebar2, 200, 35);
    boxitems[s].file = F, boxitems[s].nr = 0, boxitems[s].param1 = 0.25f, boxitems[s].param2 = 0.5f;
    setitemtext(s, "Hedda");
    show();
    // Placed at (100, 500 - 35 - 1.8).
    const float y = 463.2f, H = 35, W = 165, X = 130;
    int t = -1;
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].type == area_text && areatext(i) == "Hedda") t = i;
    ASSERT_GE(t, 0);
    EXPECT_FLOAT_EQ(guiareas[t].x, X);
    EXPECT_NEAR(guiareas[t].y, y + H / 2, 1e-3);
    int green = -1, blue = -1;
    for (int i = 0; i <= areahigh; i++) {
        const guiarea &a = guiareas[i];
        // The bar fills are told from other rectangles by their alpha of 0.75, and from each other
        // by their green or blue channel.
        if (a.type != area_rect || a.rgba[3] != 0.75f) continue;
        if (a.rgba[1] == 1) green = i;
        if (a.rgba[2] == 1) blue = i;
    }
    ASSERT_GE(green, 0);
    ASSERT_GE(blue, 0);
    // param1 fills the green bar to 165 * 0.25 = 41.25 and param2 the blue one to 82.5; the blue
    // bar lies 6 lower.
    EXPECT_NEAR(guiareas[green].w, W * 0.25f, 1e-3);
    EXPECT_NEAR(guiareas[green].y, y + H / 4 + 1, 1e-3);
    EXPECT_NEAR(guiareas[blue].w, W * 0.5f, 1e-3);
    EXPECT_NEAR(guiareas[blue].y, y + H / 4 - 5, 1e-3);
    const int sp = findtype(area_sprite);
    ASSERT_GE(sp, 0);
    EXPECT_NEAR(guiareas[sp].w, 35 * 64 / 70.0f, 1e-3);
    // The sprite is 32 wide and centred in the 30 before the bars: 100 + 15 - 16 = 99.
    EXPECT_NEAR(guiareas[sp].x, 100 + 15 - 16, 1e-3);
}

TEST_F(Convert, LayoutCallbacksOncePerLayoutAndNeverAboveTheScreen)
{
    // Static so that a lambda without captures, which is what converts to a plain function
    // pointer, can reach them.
    static int calls;
    static float seen[5];
    // Statics keep their values when the test is repeated in one run, so the count is set back
    // first.
    calls = 0;
    drawfn f = [](float x, float y, float w, float h, int v) {
        calls++;
        seen[0] = x, seen[1] = y, seen[2] = w, seen[3] = h, seen[4] = static_cast<float>(v);
        // A layout callback may add areas; adding box items is fatal, as a later test shows.
        colorarea(0, x, y, w, h, 1, 1, 1, 1);
    };
    start();
    boxcallback3(80, 12, f);
    show();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(seen[0], 100);
    EXPECT_FLOAT_EQ(seen[1], 483.5f);
    EXPECT_FLOAT_EQ(seen[2], 80);
    EXPECT_EQ(seen[4], 12);
    // The callback has already run during the layout, so no custom area is left behind to run it
    // while drawing.
    EXPECT_EQ(findtype(area_custom), -1);
    clearareas();
    relayoutboxes();
    EXPECT_EQ(calls, 2);
    clearbox();
    start();
    boxcallback3(80, 12, f);
    // The virtual screen is 600 high, so a box with its top at 700 puts this item above it and the
    // callback is left out.
    showbox(100, 700);
    EXPECT_EQ(calls, 2);
}

TEST_F(Convert, CullingDropsTabsAndTextOffTheScreen)
{
    boxtab(10);
    boxtext(0, "gone");
    // The box top is 300 above the screen's upper edge, which leaves both items out of sight.
    showbox(100, 900);
    EXPECT_EQ(findtype(item_tab), -1);
    EXPECT_EQ(findtext("gone"), -1);
}

TEST_F(Convert, ClipItems)
{
    start();
    boxclip();
    boxunclip();
    show();
    int box = -1, screen = -1;
    // Counting starts behind the areas the box makes for itself, so the first clip found is from
    // boxclip and the second from boxunclip.
    for (int i = 7; i <= areahigh; i++) {
        if (guiareas[i].type != area_clip) continue;
        if (box < 0)
            box = i;
        else if (screen < 0)
            screen = i;
    }
    ASSERT_GE(screen, 0);
    EXPECT_FLOAT_EQ(guiareas[box].y, boxes[0].bottom);
    EXPECT_FLOAT_EQ(guiareas[box].h, boxes[0].vish);
    // Ending the clip sets it back to the whole screen, 0 to 600.
    EXPECT_FLOAT_EQ(guiareas[screen].y, 0);
    EXPECT_FLOAT_EQ(guiareas[screen].h, 600);
}

TEST_F(Convert, AWidthPartNarrowsTheFollowingLines)
{
    setboxwidth(300);
    boxwidthpart(0, 0.5f);
    boxcontrol(item_alignright);
    boxtext(0, "right");
    showbox(100, 500);
    // Half of 300 puts the right edge at 100 + 150 = 250, and "right" is 25 wide, so it starts at
    // 225.
    EXPECT_FLOAT_EQ(guiareas[findtext("right")].x, 100 + 150 - 25);
}

// The fatal ends, each in a child process.
void badclip()
{
    clearbox();
    const int s = boxclip();
    // A clip item that has been given a width is refused by the layout, which ends the program.
    boxitems[s].w = 5;
    showbox(-1, -1);
}

void addingcallback()
{
    clearbox();
    // The callback runs in the middle of the layout's walk over the items, so an item added there
    // changes the item count under it. The layout notices and ends the program.
    boxcallback3(10, 0, [](float, float, float, float, int) { boxtext(0, "more"); });
    showbox(-1, -1);
}

TEST(ConvertDeath, FatalItems)
{
    // This suite does not use the fixture, so the fixed text widths and the screen size are set by
    // hand.
    settextmetric(textmetric::fixed);
    InitPrint();
    virtw = 800, virth = 600;
    // The child must end with code 1, and its error output must contain the message.
    EXPECT_EXIT(badclip(), testing::ExitedWithCode(1), "bad clip box");
    EXPECT_EXIT(addingcallback(), testing::ExitedWithCode(1), "hbi changed in _guicallback");
    // Back to font widths, since the metric is global and later tests would inherit the fixed one.
    settextmetric(textmetric::fonts);
}

}  // namespace
