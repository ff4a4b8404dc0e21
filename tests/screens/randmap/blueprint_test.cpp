// The blueprint paint tool: brush sizes, strokes of five discs between the
// frames' mouse points, the press that opened the tool, discs cut at the
// edges, and painting driven through the tool's own box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "screens/randmap/blueprint.h"
#include "screens/randmap/randmap.h"
#include "screens/randmap/rmcstate.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/prefs.h"

namespace blueprinttest {

// A blank blueprint of land, as the creator makes one.
struct Paint : testing::Test {
    int w = 600, h = 400;
    std::vector<uint8_t> px;
    void SetUp() override { blank(600, 400); }
    void blank(int nw, int nh)
    {
        w = nw;
        h = nh;
        px.assign(static_cast<size_t>(w) * h * 4, 0);
        for (size_t i = 0; i < px.size(); i += 4)
            for (int c = 0; c < 4; c++) px[i + c] = BPLAND[c];
    }
    bool sea(int x, int y) const
    {
        const uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return p[0] == BPSEA[0] && p[1] == BPSEA[1] && p[2] == BPSEA[2] && p[3] == 255;
    }
    int seacount() const
    {
        int n = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) n += sea(x, y);
        return n;
    }
    bptool tool()
    {
        bptool t;
        t.px = px.data();
        t.w = w;
        t.h = h;
        t.sea = 1;
        return t;
    }
};

TEST_F(Paint, BrushRadii)
{
    const struct {
        int w, h, brush, radius;
    } rows[] = {{600, 400, 1, 10}, {600, 400, 2, 20}, {600, 400, 3, 30}, {600, 400, 4, 40}, {30, 20, 1, 1},
                {10, 10, 4, 1},    {5000, 3000, 2, 160}};
    for (const auto &r : rows) EXPECT_EQ(bpbrushradius(r.w, r.h, r.brush), r.radius) << r.w << "x" << r.h;
}

// The small brush on 600 x 400 paints a disc of radius 10: its edge is in,
// a pixel just beyond is not.
TEST_F(Paint, OneFrameHeldPaintsOneDisc)
{
    bptool t = tool();
    t.armed = 1;
    ASSERT_EQ(bpframe(t, 0, 1, 0.5f, 0.5f, 1), 1);
    EXPECT_TRUE(sea(300, 200));
    EXPECT_TRUE(sea(291, 200));
    EXPECT_TRUE(sea(300, 191));
    EXPECT_FALSE(sea(288, 200));
    EXPECT_FALSE(sea(300, 212));
    EXPECT_NEAR(seacount(), 314, 40);
    EXPECT_EQ(t.stale, 1) << "the picture is shown again";
}

// A fast drag paints five discs evenly between the two frames' points;
// letting go ends the line, so the next press starts a new one.
TEST_F(Paint, AFastDragPaintsFiveDiscsAndReleaseEndsTheLine)
{
    bptool t = tool();
    t.armed = 1;
    bpframe(t, 0, 1, 0.1f, 0.5f, 1);
    const int one = seacount();
    bpframe(t, 0, 1, 0.9f, 0.5f, 1);
    for (int x : {60, 180, 300, 420, 540}) EXPECT_TRUE(sea(x, 200)) << x;
    for (int x : {120, 240, 360, 480}) EXPECT_FALSE(sea(x, 200)) << "between discs " << x;
    EXPECT_NEAR(seacount(), 5 * one, one / 2);
    bpframe(t, 0, 1, 0.9f, 0.5f, 0);  // let go
    blank(600, 400);
    t.px = px.data();
    bpframe(t, 0, 1, 0.1f, 0.1f, 1);
    EXPECT_TRUE(sea(60, 40));
    EXPECT_FALSE(sea(540, 200)) << "no line from the last stroke";
    EXPECT_NEAR(seacount(), one, one / 4);
}

// The press that opened the tool paints nothing until it is let go.
TEST_F(Paint, AButtonHeldAtOpeningPaintsNothingUntilReleased)
{
    bptool t = tool();
    bpframe(t, 0, 1, 0.5f, 0.5f, 1);
    bpframe(t, 0, 1, 0.6f, 0.5f, 1);
    EXPECT_EQ(seacount(), 0);
    bpframe(t, 0, 0, 0.6f, 0.5f, 0);
    EXPECT_EQ(t.armed, 1);
    bpframe(t, 0, 1, 0.5f, 0.5f, 1);
    EXPECT_TRUE(sea(300, 200));
}

// Discs over the edge are cut there: nothing wraps to the far side.
TEST_F(Paint, DiscsAreCutAtTheEdges)
{
    bptool t = tool();
    t.armed = 1;
    t.brush = 4;
    bpframe(t, 0, 1, 0.0f, 0.0f, 1);
    EXPECT_TRUE(sea(0, 0));
    EXPECT_TRUE(sea(30, 0));
    EXPECT_FALSE(sea(599, 0));
    EXPECT_FALSE(sea(0, 399));
    EXPECT_FALSE(sea(599, 399));
    EXPECT_NEAR(seacount(), 1257, 150) << "a quarter of a disc of radius 40";
    bpframe(t, 0, 1, 1.0f, 1.0f, 0);
    bpframe(t, 0, 1, 1.0f, 1.0f, 1);
    EXPECT_TRUE(sea(599, 399));
    EXPECT_FALSE(sea(0, 399));
}

TEST_F(Paint, ChoicesSetColourAndBrush)
{
    bptool t = tool();
    const struct {
        int id, sea, brush, going;
    } rows[] = {{2, 0, 1, 1}, {3, 1, 1, 1}, {4, 0, 1, 1}, {4, 1, 1, 1}, {12, 1, 2, 1}, {14, 1, 4, 1}, {11, 1, 1, 1},
                {1, 1, 1, 0}};
    for (const auto &r : rows) {
        EXPECT_EQ(bpframe(t, r.id, 1, 0.5f, 0.5f, 1), r.going) << r.id;
        EXPECT_EQ(t.sea, r.sea) << r.id;
        EXPECT_EQ(t.brush, r.brush) << r.id;
    }
    EXPECT_EQ(seacount(), 0) << "a choice never paints";
}

// ---- the tool's box ----

std::vector<uint8_t> *canvas = nullptr;

void opentool()
{
    editblueprint(canvas->data(), 600, 400);
}

struct Tool : Paint {
    int keptscroll = prefs.leftscroll;
    void SetUp() override
    {
        Paint::SetUp();
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        canvas = &px;
        prefs.leftscroll = 1;
    }
    void TearDown() override
    {
        screenrecstop();
        canvas = nullptr;
        prefs.leftscroll = keptscroll;
    }
};

TEST_F(Tool, ThePanelAndPicture)
{
    const std::string got = recordscreen(opentool, "-\nkey esc\n");
    expectrecord("randmap_blueprint.txt", got);
    EXPECT_EQ(prefs.leftscroll, 1) << "the scroll preference is given back";
}

// Sea chosen by its key, then a press on the middle of the picture paints
// a disc there.
TEST_F(Tool, APressOnThePicturePaintsUnderTheMouse)
{
    const std::string first = recordscreen(opentool, "-\nkey esc\n");
    const size_t at = first.find(" id 20 ");
    ASSERT_NE(at, std::string::npos);
    const size_t line = first.rfind('\n', at);
    float x = 0, y = 0, aw = 0, ah = 0;
    const char *p = std::strstr(first.c_str() + line, " x");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(std::sscanf(p, " x%f y%f w%f h%f", &x, &y, &aw, &ah), 4);
    char script[300];
    // A quarter from the left and a quarter from the top of the picture.
    std::snprintf(script, sizeof script, "-\nkey s\nmove %.0f %.0f\nhold 1\n-\nrelease\nkey esc\n", x + aw / 4,
                  y + ah * 3 / 4);
    recordscreen(opentool, script);
    EXPECT_TRUE(sea(150, 100));
    EXPECT_FALSE(sea(450, 300));
    EXPECT_GT(seacount(), 100);
}

}  // namespace blueprinttest
