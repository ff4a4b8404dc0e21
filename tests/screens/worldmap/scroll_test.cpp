// Moving the world map by keys, the wheel, dragging and the screen's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../../map/view/viewfx.h"
#include "gui/input/events.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "screens/worldmap/mapscroll.h"
#include "world/game/settings.h"

namespace {

class Scroll : public viewfx::viewworld {
protected:
    inputrec keepinput{};
    int keepedge = 0, keepfull = 0, keepscrh = 0;
    mapmouseprefs keepprefs;
    void SetUp() override
    {
        viewworld::SetUp();
        keepinput = input, keepedge = settings.edgescroll, keepfull = winstate.fullscreen, keepscrh = scrh;
        keepprefs = mapprefs;
        std::memset(input.keystate, 0, sizeof input.keystate);
        input.pressx = input.pressy = -1;
        input.clicks = 0, input.held = 0;
        scrh = 600;
        mapv.draww = 800, mapv.drawh = 600;
        // A 2000 x 1000 picture that wraps east-west.
        viewfx::makeplane(0, 2000, 1000, 1, 1, 1, [](int, int) { return 1; });
        mapv.cx = 1000, mapv.cy = 500, mapv.zoom = 1;
        mouse(400, 300);
        scrollmapmouse(0, -1);
    }
    void TearDown() override
    {
        input = keepinput;
        settings.edgescroll = keepedge, winstate.fullscreen = keepfull, scrh = keepscrh;
        mapprefs = keepprefs;
        viewworld::TearDown();
    }
    // The mouse at (x, y) of the map's screen, y from the top.
    static void mouse(int x, int y) { input.mousex = x, input.mousey = y; }
};

TEST_F(Scroll, AZoomKeyForOneFrame)
{
    input.keystate[key_pageup] = 1;
    EXPECT_EQ(scrollmapkeys(0.02f), 1);
    float want = 1;
    for (int i = 0; i < 15; i++) want *= 0.999f;
    EXPECT_FLOAT_EQ(mapv.zoom, want);
    EXPECT_FLOAT_EQ(mapv.cx, 1000);
    input.keystate[key_pageup] = 0;
    input.keystate[key_pagedown] = 1;
    input.keystate[key_lshift] = 1;  // fast: twice the steps
    mapv.zoom = 1;
    scrollmapkeys(0.02f);
    want = 1;
    for (int i = 0; i < 30; i++) want *= 1.001f;
    EXPECT_FLOAT_EQ(mapv.zoom, want);
}

TEST_F(Scroll, UpWithTheZoomModifierZoomsOut)
{
    input.keystate[key_up] = 1;
    input.keystate[key_lctrl] = 1;
    EXPECT_EQ(scrollmapkeys(0.02f), 1);
    EXPECT_LT(mapv.zoom, 1);
    EXPECT_FLOAT_EQ(mapv.cy, 500);
    input.keystate[key_lctrl] = 0;
    mapv.zoom = 1;
    scrollmapkeys(0.02f);
    EXPECT_FLOAT_EQ(mapv.zoom, 1);
    EXPECT_FLOAT_EQ(mapv.cy, 500 - 15 / 1.25f);
}

TEST_F(Scroll, PastTheRightEdgeOfAWrappingPlane)
{
    mapv.cx = 1995;
    input.keystate[key_right] = 1;
    scrollmapkeys(0.02f);
    EXPECT_NEAR(mapv.cx, 1995 + 12 - 2000, 1e-3);
    // Held at the edge where the plane does not wrap.
    plane[0].wrap = 0;
    mapv.cx = 1995;
    scrollmapkeys(0.02f);
    EXPECT_FLOAT_EQ(mapv.cx, 2000);
}

TEST_F(Scroll, AWheelImpulseDecays)
{
    input.wheel += 2;
    EXPECT_EQ(scrollmapmouse(0.01f, 1), 1);
    // Two steps of 5 ms: 1 + 0.015 h with h 2 and then 1.86.
    const float first = (1 + 0.015f * 2) * (1 + 0.015f * 1.86f);
    EXPECT_NEAR(mapv.zoom, first, 1e-5);
    // The rest keeps zooming in the next frame, less each time.
    scrollmapmouse(0.005f, 1);
    EXPECT_NEAR(mapv.zoom, first * (1 + 0.015f * 2 * 0.93f * 0.93f), 1e-5);
    mapprefs.wheelzoom = 0;
    scrollmapmouse(0, -1);
    const float z = mapv.zoom;
    input.wheel += 3;
    scrollmapmouse(0.02f, 1);
    EXPECT_FLOAT_EQ(mapv.zoom, z);
}

TEST_F(Scroll, EdgeScrollingByWindowKind)
{
    struct row {
        int fullscreen, setting, mx;
        float dx;
    };
    const float v = 0.1f * 750 / 1.5f;
    const row rows[] = {
        {0, 1, 0, 0},     // a window with the setting 1: never
        {2, 1, 0, 0},     // borderless likewise
        {1, 1, 0, -v},    // exclusive: within 1 of the edge
        {1, 1, 1, 0},
        {1, 1, 799, v},
        {0, 2, 14, -v},   // setting 2 in a window: within 15
        {0, 2, 15, 0},
        {0, 0, 0, 0},     // off
    };
    for (const row &r : rows) {
        winstate.fullscreen = r.fullscreen;
        settings.edgescroll = r.setting;
        mapv.cx = 1000, mapv.cy = 500;
        mouse(r.mx, 300);
        scrollmapmouse(0, -1);
        scrollmapmouse(0.1f, 1);
        EXPECT_NEAR(mapv.cx - 1000, r.dx, 1e-3) << r.fullscreen << " " << r.setting << " " << r.mx;
    }
}

TEST_F(Scroll, DraggingMovesTheMapWithTheMouse)
{
    input.held = 1;
    scrollmapmouse(0.01f, 1);
    mouse(420, 290);
    EXPECT_EQ(scrollmapmouse(0.01f, 1), 1);
    EXPECT_FLOAT_EQ(mapv.cx, 980);
    EXPECT_FLOAT_EQ(mapv.cy, 510);  // the mouse went up the screen
    // Not with the left button when the player turned that off.
    mapprefs.leftdrag = 0;
    mouse(440, 290);
    scrollmapmouse(0.01f, 1);
    EXPECT_FLOAT_EQ(mapv.cx, 980);
}

}  // namespace
