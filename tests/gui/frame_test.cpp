// The frame loop under the test clock, without a display: each step of a
// frame is recorded as text, and time passes only by the loop's own sleeps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/frame/frame.h"
#include "gui/frame/scenes.h"
#include "gui/input/events.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/sprite/sprstore.h"
#include "scene3d/particles/particle.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

namespace {

// Drives modechange with pushed SDL events and checks the trace text it leaves in frametrace,
// along with the state it changes in framestate, winstate and modestate. The usual test enters a
// mode with one call, clears the trace, and calls again, so that the lines counted belong to the
// second call. The fixture fixes what a frame depends on: screen size, graphics settings, display
// hooks and clock. count() reads the trace by whole lines.
int count(const std::string &text, const std::string &line)
{
    int n = 0;
    size_t p = 0;
    const std::string l = line + "\n";
    while ((p = text.find(l, p)) != std::string::npos) {
        // A match must begin a line as well as end one: "draw" is also found at the end of "gui
        // draw", but the character before it there is a space, so it is not counted.
        if (p == 0 || text[p - 1] == '\n') n++;
        p += l.size();
    }
    return n;
}

class Frame : public testing::Test {
protected:
    void SetUp() override
    {
        // The event subsystem alone is started, so no video driver is needed.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        // SDL's queue outlives a test, so events left by an earlier one are thrown away here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
        initsprites(datapath);
        settings.animback = 1;
        settings.fastgrx = 0;
        // 50 frames a second makes a frame 20 ms long; the frame count in the time budget test
        // rests on this.
        settings.maxfps = 50;
        input.visible = 1;
        scrw = 1280, scrh = 720;
        framestate.lastw = scrw, framestate.lasth = scrh;
        framestate.framestart = 0;
        winstate.changed = 0;
        // The window as large as the drawable, the mouse in its corner, no
        // click waiting to be read and no mouse place of an earlier frame:
        // the mouse is where this test's events put it, and its first move
        // is a move.
        winstate.winw = scrw, winstate.winh = scrh;
        input.mousex = input.mousey = 0;
        input.pressx = input.pressy = -1;
        framestate.lastmx = framestate.lastmy = -1;
        displayhooks.flush = [] {};
        // Stands in for the real resize: it takes the new size over at once and reports success
        // with 1.
        displayhooks.resize = [](int w, int h, int, int *, int *) {
            scrw = w, scrh = h;
            return 1;
        };
        displayhooks.reload = [] {};
        seamfix(11);
        testclockstart(1000);
        frametrace.clear();
        frametraceon = 1;
        // Copied before the test body can enter a mode, for TearDown to put back.
        keptmode = modestate;
    }
    void TearDown() override
    {
        frametraceon = 0;
        testclockstop();
        seamunfix();
        resetdisplayhooks();
        settings.animback = 1;
        settings.fastgrx = 0;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        // The modes these tests enter (the world map among them, which a
        // wheel or a mouse at the edge scrolls and so ends a wait) are left
        // for the screens of later tests to choose.
        modestate.current = keptmode.current;
        modestate.main = keptmode.main;
        modestate.mode = keptmode.mode;
    }
    modestaterec keptmode{};
};

TEST_F(Frame, ParticleFlightWarmsUpFor999FramesThenDrawsOne)
{
    // modechange with mode 0 enters the main event mode, here 2.
    SetMainEventMode(2);
    EXPECT_EQ(modechange(0, 0), 0);
    EXPECT_EQ(modestate.current, 2);
    EXPECT_EQ(count(frametrace, "mode change"), 1);
    // 999 warm-up frames and the one that draws make 1000; the drawn frame also writes a warm-up
    // line, so that count is 1000 too.
    EXPECT_EQ(count(frametrace, "frame"), 1000);
    EXPECT_EQ(count(frametrace, "warm-up"), 1000);
    EXPECT_EQ(count(frametrace, "gui step"), 0) << "no gui step while warming up";
    EXPECT_EQ(count(frametrace, "draw"), 1);
    EXPECT_GT(liveparticles(), 500) << "the flight's clouds";
    // The last draw line must start right after the frame, tievt and warm-up lines of the last
    // frame, which are 6 + 6 + 8 = 20 characters.
    EXPECT_EQ(frametrace.rfind("\ndraw\n") + 1, frametrace.rfind("frame\n") + std::strlen("frame\ntievt\nwarm-up\n"))
        << "only the last frame draws";
    // The next call of the same mode warms nothing up.
    frametrace.clear();
    modechange(0, 0);
    EXPECT_EQ(count(frametrace, "frame"), 1);
    EXPECT_EQ(count(frametrace, "gui step"), 1);
}

TEST_F(Frame, AWheelMovementEndsAWaitInTheMap)
{
    modechange(0, 6);
    frametrace.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    SDL_PushEvent(&e);
    EXPECT_EQ(modechange(1, 6), 0);
    // One frame is enough for the pump to read the wheel, so the wait is over when that frame
    // ends.
    EXPECT_EQ(count(frametrace, "frame"), 1);
    EXPECT_EQ(count(frametrace, "view changed"), 1);
}

TEST_F(Frame, ATimeBudgetRunsFramesForItsMilliseconds)
{
    modechange(0, 4);
    // Read after the mode has been entered, so the time of that first call is not counted.
    const int before = ticks();
    frametrace.clear();
    modechange(500, 4);
    const int spent = ticks() - before;
    EXPECT_GE(spent, 500);
    // 25 frames of 20 ms use up the 500 ms exactly; the upper bound leaves no room for one more.
    EXPECT_LT(spent, 520);
    EXPECT_EQ(count(frametrace, "frame"), 25) << "20 ms frames at 50 frames a second";
    EXPECT_LE(framestate.looptime, 500);
}

TEST_F(Frame, AResizeEndsAWait)
{
    modechange(0, 4);
    frametrace.clear();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    e.window.data1 = 1000, e.window.data2 = 700;
    SDL_PushEvent(&e);
    modechange(9, 4);
    EXPECT_EQ(count(frametrace, "frame"), 1);
    // The virtual screen stays 600 high and its width follows the window's shape: 600 * 1000 / 700
    // = 857.1, cut to 857.
    EXPECT_EQ(virtw, 857);
    EXPECT_EQ(winstate.changed, 0) << "seen and cleared";
}

TEST_F(Frame, NothingIsDrawnWhileHidden)
{
    modechange(0, 4);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_HIDDEN;
    // Queued before the call, so the pump of the first frame already hides the window and not even
    // that frame draws.
    SDL_PushEvent(&e);
    frametrace.clear();
    modechange(100, 4);
    EXPECT_EQ(count(frametrace, "draw"), 0);
    EXPECT_GT(count(frametrace, "hidden"), 1);
    // If a hidden frame did not sleep, the test clock would stand still and the 100 ms would never
    // run out.
    EXPECT_EQ(count(frametrace, "pace"), count(frametrace, "frame")) << "hidden frames still keep pace";
}

TEST_F(Frame, TheSubstitutions)
{
    struct row {
        int animback, fastgrx, mode, becomes;
    };
    // With animback off, modes 2, 5, 9 and 10 fall back to 4, while 1, 3 and 6 stay. With both
    // settings on, 7, 8, 9 and 11 fall back to 4 and 12 stays.
    const row rows[] = {
        {1, 0, 2, 2},  {0, 0, 2, 4},   {0, 0, 5, 4},   {0, 0, 10, 4},  {1, 0, 10, 10}, {1, 1, 7, 4},
        {1, 1, 8, 4},  {1, 1, 11, 4},  {1, 1, 12, 12}, {1, 0, 8, 8},   {0, 0, 9, 4},   {1, 1, 9, 4},
        {1, 0, 9, 9},  {0, 1, 6, 6},   {0, 1, 1, 1},   {0, 0, 3, 3},
    };
    for (const row &r : rows) {
        settings.animback = r.animback, settings.fastgrx = r.fastgrx;
        EXPECT_EQ(resolvemode(r.mode), r.becomes) << r.animback << r.fastgrx << " mode " << r.mode;
    }
    settings.animback = 0;
    // modechange applies the same substitution itself: mode 5 is asked for and 4 becomes current.
    modechange(0, 5);
    EXPECT_EQ(modestate.current, 4) << "without animated backgrounds the nebula is the plain background";
}

TEST_F(Frame, TheOrderOfADrawnFrame)
{
    modechange(0, 4);
    frametrace.clear();
    // The mode is already current, so the trace compared here holds no line for a mode change.
    modechange(0, 4);
    EXPECT_EQ(frametrace,
              "frame\ntievt\ngui step\ndraw\nscene\nparticles\ngui draw\nswap\nclear\npace\nupdates\n");
    setgamernd(3);
    modechange(0, 9);
    frametrace.clear();
    modechange(0, 9);
    const size_t ground = frametrace.find("ground"), water = frametrace.find("water"),
                 trees = frametrace.find("trees"), sprites = frametrace.find("sprites"),
                 parts = frametrace.find("particles"), gui = frametrace.find("gui draw"),
                 swap = frametrace.find("swap");
    ASSERT_NE(ground, std::string::npos);
    // npos is the largest size_t, so a missing trees line would pass the less-than check below;
    // the assert rules that out first.
    ASSERT_NE(trees, std::string::npos);
    EXPECT_LT(ground, trees);
    // A ground scene may have no water, so its place is checked when the line is there.
    if (water != std::string::npos) {
        EXPECT_TRUE(ground < water && water < trees);
    }
    EXPECT_LT(trees, sprites);
    EXPECT_LT(sprites, parts);
    EXPECT_LT(parts, gui);
    EXPECT_LT(gui, swap);
}

TEST_F(Frame, VirtualMouseAndIdleTime)
{
    modechange(0, 4);
    framestate.idletime = 1000;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 640, e.motion.y = 0;
    SDL_PushEvent(&e);
    modechange(0, 4);
    // 720 pixels of height map to 600 virtual units: 640 * 600 / 720 = 533.3, and the whole part
    // is kept. SDL's y of 0 is the top edge, which is 600 when counted from the bottom.
    EXPECT_FLOAT_EQ(framestate.mousex, 533);
    EXPECT_FLOAT_EQ(framestate.mousey, 600);
    EXPECT_LE(framestate.idletime, 500) << "a mouse move starts the idle time again";
}

}  // namespace
