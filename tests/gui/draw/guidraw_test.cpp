// What the gui drawing decides, without pixels: each drawing step is traced
// as a line, and the tests read the lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/guistep.h"
#include "gui/areas/primitives.h"
#include "gui/box/boxrec.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/draw/guidraw.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "media/gl/glcaps.h"
#include "media/gl/quadbatch.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/heap.h"
#include "runtime/seam.h"

namespace {

// Builds gui areas by hand, runs the gui step where hover or time matters, and checks the text
// trace that the drawing pass appends to a string. The fixture resets the shared areas, box and
// step state, fixes the virtual screen at 800 by 600 and replaces the clock, so positions and
// fades come out the same each run. Most checks count or find trace lines; the last test reads the
// quad counters instead. Vertical positions grow upwards throughout.
int count(const std::string &text, const std::string &piece)
{
    int n = 0;
    for (size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) n++;
    return n;
}

// SetUp loads the sprites before anything is drawn and hands the drawing code a pointer to this
// fixture's string; TearDown must clear that pointer before the string dies. The clock starts at a
// chosen time and moves only when a test advances it, which lets the fade be checked without
// waiting.
struct GuiDraw : testing::Test {
    std::string trace;
    void SetUp() override
    {
        initsprites(VRN_BUILD_DATA);
        clearbox();
        resetboxstyle();
        guistep = guistepstate{};
        boxes[0] = boxrec{};
        boxhigh = -1;
        virtw = 800, virth = 600;
        scrw = scrh = 0;
        settextmetric(textmetric::fixed);
        InitPrint();
        testclockstart(5000);
        guidrawtrace = &trace;
    }
    void TearDown() override
    {
        guidrawtrace = nullptr;
        testclockstop();
        clearbox();
        guistep = guistepstate{};
        settextmetric(textmetric::fonts);
    }
    // Takes a new area slot and returns its index, so a test can set further fields in guiareas
    // before drawing. Fields not set here keep what NGA gave them.
    int area(int type, int id, float x, float y, float w, float h)
    {
        const int a = NGA();
        guiarea &g = guiareas[a];
        g.type = static_cast<int16_t>(type), g.id = id, g.x = x, g.y = y, g.w = w, g.h = h;
        return a;
    }
    // Empties the trace first, so the result holds this pass alone and one test can draw several
    // times.
    std::string draw()
    {
        trace.clear();
        drawguiareas();
        return trace;
    }
};

TEST_F(GuiDraw, ATimedSpriteWithAPeriodOfOneSecondShowsInTheSecondHalf)
{
    const int s = area(area_timedsprite, 0, 10, 10, 32, 32);
    guiareas[s].file = 27, guiareas[s].nr = 5, guiareas[s].param1 = 1, guiareas[s].param2 = 1;
    // The gui step runs the phase down by the frame time.
    int shown = 0;
    std::string when;
    for (int frame = 0; frame < 20; frame++) {
        // The pointer lies outside every area, so no hover highlight enters the trace. From 1,
        // four steps of 0.1 leave the phase at 0.6 with the sprite hidden; the fifth brings it to
        // about 0.5 and shows it; the tenth wraps it and hides it again.
        gui(0.1f, -50, -50, 0, 0, 1);
        const bool on = count(draw(), "sprite 27 5") == 1;
        shown += on;
        when += on ? '1' : '0';
    }
    EXPECT_EQ(when, "00001111100000111110") << "the phase starts at 1 and wraps each second";
    EXPECT_EQ(shown, 10);
}

TEST_F(GuiDraw, AFullScreenClipSwitchesScissoringOff)
{
    // A clip as large as the virtual screen cuts nothing, and lists use it to lift an earlier
    // clip.
    area(area_clip, 0, 0, 0, 800, 600);
    std::string t = draw();
    EXPECT_EQ(t.find("scissor on"), std::string::npos);
    EXPECT_NE(t.find("scissor off"), std::string::npos);
    clearbox();
    area(area_clip, 0, 100, 50, 300, 200);
    t = draw();
    EXPECT_NE(t.find("scissor 100.0 50.0 300.0 200.0\nscissor on\n"), std::string::npos) << t;
    // The last 12 characters are "scissor off" and its newline, so nothing may be traced after it.
    EXPECT_EQ(t.substr(t.size() - 12), "scissor off\n") << "and off again after the pass";
}

// The rows of a scrolled list that lie above or below its clip, or off the
// screen, are not drawn; a row the clip cuts through is, and so is one drawn
// after the clip is lifted.
TEST_F(GuiDraw, RowsOutOfTheClipAreNotDrawn)
{
    // The clip covers y 100 to 300 and each row is 15 high. The row at 290 reaches 305 and crosses
    // the top edge, the one at 92 reaches 107 and crosses the bottom edge, while the one at 80
    // ends at 95, outside.
    area(area_clip, 0, 100, 100, 300, 200);
    const struct {
        float y;
        const char *text;
    } rows[] = {{310, "above"}, {80, "below"}, {290, "cut at the top"}, {150, "inside"}, {92, "cut at the bottom"}};
    for (const auto &r : rows) setareatext(area(area_text, 0, 120, r.y, 100, 15), r.text);
    area(area_clip, 0, 0, 0, 800, 600);
    setareatext(area(area_text, 0, 120, 500, 100, 15), "unclipped");
    setareatext(area(area_text, 0, 120, 620, 100, 15), "off the screen");
    const std::string t = draw();
    for (const char *shown : {"'cut at the top'", "'inside'", "'cut at the bottom'", "'unclipped'"})
        EXPECT_NE(t.find(shown), std::string::npos) << shown << "\n" << t;
    for (const char *hidden : {"'above'", "'below'", "'off the screen'"})
        EXPECT_EQ(t.find(hidden), std::string::npos) << hidden << "\n" << t;
}

TEST_F(GuiDraw, TwoParticleLayersDrawTheParticlesOnce)
{
    EXPECT_EQ(count(draw(), "particles"), 0);
    particlelayerarea();
    area(area_rect, 0, 0, 0, 10, 10);
    particlelayerarea();
    EXPECT_EQ(count(draw(), "particles"), 1);
}

TEST_F(GuiDraw, HighlightsFollowTheHoverButNeverATooltipOnlyArea)
{
    const int plain = area(area_rect, 3, 0, 0, 100, 100);
    guiareas[plain].rgba[0] = 0.5f, guiareas[plain].rgba[1] = 0.9f;
    float c[4];
    // The hover is set directly, without a gui step, so the colour rule is tested apart from the
    // choice of the hovered area. Red goes from 0.5 to 0.75; green at 0.9 would pass 1 and is
    // capped.
    guistep.hoverarea = plain;
    areadrawcolour(plain, c);
    EXPECT_FLOAT_EQ(c[0], 0.75f);
    EXPECT_FLOAT_EQ(c[1], 1.0f) << "capped at 1";
    EXPECT_FLOAT_EQ(c[3], 1.0f);
    guiareas[plain].id = ID_TIPONLY;
    areadrawcolour(plain, c);
    EXPECT_FLOAT_EQ(c[0], 0.5f);
    guiareas[plain].id = 3;
    guiareas[plain].flags = AREA_NOHOVER;
    areadrawcolour(plain, c);
    EXPECT_FLOAT_EQ(c[0], 0.5f);
    // A hovered sprite shows in grey in variant 14; with no highlight it
    // keeps its own tint.
    const int s = area(area_sprite, 4, 200, 200, 32, 32);
    guiareas[s].file = 27, guiareas[s].nr = 5, guiareas[s].rgba[0] = 0.2f;
    guistep.hoverarea = s;
    EXPECT_NE(draw().find("sprite 27 5 variant 14 200.0 200.0 32.0 32.0 colour 0.80 0.80 0.80 1.00"), std::string::npos);
    guiareas[s].flags = AREA_NOHOVER;
    EXPECT_NE(draw().find("sprite 27 5 variant 4 200.0 200.0 32.0 32.0 colour 0.20 1.00 1.00 1.00"), std::string::npos);
}

TEST_F(GuiDraw, ASpriteWithGreenAboveOneGlows)
{
    const int s = area(area_sprite, 0, 10, 20, 30, 40);
    // Green above 1 adds a second draw in variant 24 over the same place. Its alpha here is 0.5,
    // the amount by which 1.5 exceeds 1.
    guiareas[s].file = 27, guiareas[s].nr = 5, guiareas[s].rgba[1] = 1.5f;
    const std::string t = draw();
    EXPECT_NE(t.find("sprite 27 5 variant 4 10.0 20.0 30.0 40.0 colour 1.00 1.50 1.00 1.00\n"
                     "sprite 27 5 variant 24 10.0 20.0 30.0 40.0 colour 1.00 1.00 1.00 0.50\n"),
              std::string::npos)
        << t;
    guiareas[s].w = -30;
    EXPECT_NE(draw().find("sprite 27 5 variant 4 10.0 20.0 -30.0 40.0"), std::string::npos) << "mirrored";
}

TEST_F(GuiDraw, AThreeLinePopupSitsAtTenAndFadesInOverHalfASecond)
{
    // The arguments are lines, width and milliseconds shown. A width of 200 centred on 800 starts
    // at 300. Alpha climbs from 0.5 to 0.75 over 500 ms, so 250 ms gives 0.625, and then it holds.
    popupplace p = placepopup(3, 200, 0);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_FLOAT_EQ(p.x, 300);
    EXPECT_FLOAT_EQ(p.alpha, 0.5f);
    EXPECT_FLOAT_EQ(placepopup(3, 200, 250).alpha, 0.625f);
    EXPECT_FLOAT_EQ(placepopup(3, 200, 500).alpha, 0.75f);
    EXPECT_FLOAT_EQ(placepopup(3, 200, 5000).alpha, 0.75f);
    // With the fade off, the popup has its final alpha from the first moment.
    popupfade = 0;
    EXPECT_FLOAT_EQ(placepopup(3, 200, 0).alpha, 0.75f);
    // The switch is global, and the drawn popup below expects the fade to be on.
    popupfade = 1;
    // Through the gui step's choice and the drawing.
    const int b = area(area_click, 5, 0, 0, 100, 100);
    guiareas[b].tip = areatooltip("First line\nsecond\nthird");
    gui(0.02f, 50, 50, 0, 0, 1);
    ASSERT_EQ(guistep.popuptip, guiareas[b].tip);
    trace.clear();
    drawpopup();
    EXPECT_NE(trace.find("popup 3 lines at "), std::string::npos) << trace;
    EXPECT_NE(trace.find(" 10.0 width "), std::string::npos) << trace;
    EXPECT_NE(trace.find("alpha 0.50"), std::string::npos) << trace;
    testclockadvance(500);
    trace.clear();
    drawpopup();
    EXPECT_NE(trace.find("alpha 0.75"), std::string::npos) << trace;
    // The last line lowest, the first on top.
    const size_t third = trace.find("'third'"), first = trace.find("'First line'");
    ASSERT_NE(third, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(third, first);
}

TEST_F(GuiDraw, ALongHelpTextStopsAtTwoHundredLines)
{
    std::string text;
    // Every second character is a newline, which makes 2500 lines of one letter, far above the
    // limit.
    for (int i = 0; i < 5000; i++) text += i % 2 ? "\n" : "x";
    const int b = area(area_click, 5, 0, 0, 100, 100);
    guiareas[b].tip = areatooltip(text.c_str());
    gui(0.02f, 50, 50, 0, 0, 1);
    trace.clear();
    drawpopup();
    EXPECT_NE(trace.find("popup 200 lines"), std::string::npos) << trace.substr(0, 200);
}

TEST_F(GuiDraw, FormatCharactersInATextAreDrawnAsText)
{
    // The percent signs arrive through the argument, so they are still in the stored text. Using
    // that text as a format again while drawing would read arguments that do not exist.
    textbutton(1, 10, 10, 15, 1, 1, 1, 1, "%s", "Lord %s of %n");
    EXPECT_NE(draw().find("'Lord %s of %n'"), std::string::npos);
}

TEST_F(GuiDraw, AnInputFieldShowsItsValueMaskedAndItsBox)
{
    char value[32] = "secret";
    const int f = area(area_input, 0, 100, 100, 300, 15);
    // The field's box starts param2 to the right of the area, 100 + 60 = 160, and is param3 wide.
    // The six letters of the value must appear as six stars.
    guiareas[f].ptr = value, guiareas[f].hi = 32, guiareas[f].param2 = 60, guiareas[f].param3 = 200,
    guiareas[f].param4 = 2;
    const std::string t = draw();
    EXPECT_NE(t.find("rect 160.0 100.0 200.0 15.0 colour 0.00 0.00 0.00 0.50"), std::string::npos) << t;
    EXPECT_NE(t.find("'******'"), std::string::npos) << t;
}

TEST_F(GuiDraw, AMissingImageDrawsNothing)
{
    const int i = area(area_image, 1, 10, 10, 50, 50);
    const char name[] = "/nonexistent/picture.tga";
    // The area gets its own heap copy of the name; sizeof includes the terminator.
    guiareas[i].text = static_cast<char *>(mymalloc(sizeof name));
    std::memcpy(guiareas[i].text, name, sizeof name);
    const std::string t = draw();
    EXPECT_EQ(t.find("texture"), std::string::npos) << t;
    // A failed load must leave no entry for the name in the texture table.
    EXPECT_EQ(findtex(name), -1);
}

}  // namespace

// Sprite and text areas in a row share one begin and end while their
// texture and render mode stay; any other area, another texture or another
// mode starts a new run, and nothing stays open after the pass.
TEST_F(GuiDraw, SpritesOfOneTextureInARowDrawInOneRun)
{
    // Each letter of a row becomes one area, in drawing order. The rectangle breaks a run without
    // counting as one, so five sprites, a rectangle and five sprites make 2; a text has its own
    // texture and counts, so three sprites, a text and three sprites make 3.
    struct row {
        const char *name;
        const char *areas;  // a, b: sprites 27#5 and 27#6 in variant 4; h: 27#5 in variant 14; r: a rectangle; t: a text
        long runs;
    };
    const row rows[] = {
        {"ten of one sprite", "aaaaaaaaaa", 1},
        {"two sprites taking turns", "ababababab", 10},
        {"a rectangle between", "aaaaaraaaaa", 2},
        {"another variant's mode between", "aaahaaa", 3},
        {"one text among sprites", "aaataaa", 3},
        {"the same text twice", "tt", 1},
    };
    for (const row &r : rows) {
        clearbox();
        float x = 0;
        for (const char *c = r.areas; *c; c++, x += 20) {
            if (*c == 'r') {
                colorarea(0, x, 0, 10, 10, 1, 0, 0, 1);
            } else if (*c == 't') {
                textbutton(0, x, 40, 12, 1, 1, 1, 1, "Holm");
            } else {
                const int a = area(area_sprite, 0, x, 0, 16, 16);
                guiareas[a].file = 27, guiareas[a].nr = static_cast<int16_t>(*c == 'b' ? 6 : 5);
                guiareas[a].variant = static_cast<int8_t>(*c == 'h' ? 14 : 4);
                for (float &v : guiareas[a].rgba) v = 1;
            }
        }
        draw();  // the textures are made in the first pass
        // Zeroed after the first pass, so that the counts belong to the second one alone.
        quadstats = quadcounts{};
        draw();
        EXPECT_EQ(quadstats.runs, r.runs) << r.name;
        EXPECT_EQ(quadrunopen(), 0) << r.name;
    }
    // Outside the pass every quad is drawn alone.
    quadstats = quadcounts{};
    // The same sprite twice would share a run inside the pass; here it must count as two.
    dsa(27, 5, 4, 0, 0, 10, 10, 1, 1);
    dsa(27, 5, 4, 20, 0, 10, 10, 1, 1);
    EXPECT_EQ(quadstats.runs, 2);
    EXPECT_EQ(quadrunopen(), 0);
}
