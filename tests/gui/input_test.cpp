// The event pump without a display: SDL's event queue alone, with events
// pushed as the window system would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gui/input/events.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "runtime/busy.h"
#include "runtime/exit.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

namespace {

// Pushes made-up SDL events, runs the pump tievt, and checks what comes out: buffered key codes,
// held keys, mouse and wheel readings, and calls of the display hooks. Queued events have no
// effect until tievt runs, so a test pushes, pumps and then looks. The hooks write what they were
// called with into one shared record, which SetUp clears. Window and input state are global, so
// the fixture saves them before a test and puts them back after it. The key code and chord tests
// call tomykeycode and keydown directly instead of going through the queue.
struct displaycalls {
    int flushes = 0, resizes = 0, reloads = 0;
    int w = 0, h = 0, kind = -99;
};
// At file scope so that the hook lambdas, which capture nothing, can write to it. The starting
// kind of -99 differs from the kinds the tests expect, -1 included, so a hook that never ran
// shows.
displaycalls seen;

class Input : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Saved before the lines below overwrite them; the other order would hand the test's own
        // values back in TearDown.
        keptwin = winstate, keptinput = input, keptw = scrw, kepth = scrh;
        // The values go to inputrec's members by position, so this list has to follow their
        // declared order.
        input = inputrec{{}, {}, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 1};
        winstate.fullscreen = 0;
        winstate.rememberedkind = 1;
        // With no window size known, mouse positions are taken as they come; the scaling test sets
        // a size of its own.
        winstate.winw = winstate.winh = 0;
        winstate.flushed = 0;
        winstate.changed = 0;
        scrw = 800, scrh = 600;
        seen = displaycalls{};
        displayhooks.flush = [] { seen.flushes++; };
        // Records the request and reports success, but leaves scrw, scrh and the two output
        // pointers alone.
        displayhooks.resize = [](int w, int h, int kind, int *, int *) {
            seen.resizes++, seen.w = w, seen.h = h, seen.kind = kind;
            return 1;
        };
        displayhooks.reload = [] { seen.reloads++; };
        testclockstart(1000);
    }
    void TearDown() override
    {
        testclockstop();
        resetdisplayhooks();
        settings.badmouse = 0;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        // The window these tests resized and marked as changed, and the
        // mouse and keys they pressed, are not the next screen's.
        winstate = keptwin, input = keptinput, scrw = keptw, scrh = kepth;
    }
    winstaterec keptwin{};
    inputrec keptinput{};
    int keptw = 0, kepth = 0;
    // Queues a press or a release and no text. A real keyboard sends a text event beside the press
    // of a letter, so tests that want one push it with text().
    static void key(int sym, int mod = 0, bool up = false)
    {
        SDL_Event e{};
        e.type = up ? SDL_KEYUP : SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = static_cast<Uint16>(mod);
        SDL_PushEvent(&e);
    }
    static void text(const char *t)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and at most size - 1 bytes are copied, so the text stays terminated
        // even when it is cut.
        std::strncpy(e.text.text, t, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // x and y are window positions as SDL gives them, with y counted from the top; the readers
    // count it from the bottom.
    static void button(int b, int x, int y, bool up = false)
    {
        SDL_Event e{};
        e.type = up ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
        e.button.button = static_cast<Uint8>(b);
        e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void resized(int w, int h)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESIZED;
        e.window.data1 = w, e.window.data2 = h;
        SDL_PushEvent(&e);
    }
    // Empties the buffer as it reads, so a second call returns just the keys that came in between.
    static std::vector<int> keys()
    {
        std::vector<int> v;
        while (haskey()) v.push_back(getkey());
        return v;
    }
};

TEST(KeyCodes, EachRowOfTheTranslation)
{
    struct row {
        int sym, code;
    };
    // Function keys run on from 328 for F1 and keypad digits from 256 for 0. Symbol 228 needs a
    // row of its own: its low eleven bits would give 228, which is right Ctrl's code below.
    const row rows[] = {
        {228, 351},
        {SDLK_CAPSLOCK, 348},
        {SDLK_F1, 328},
        {SDLK_F12, 339},
        {SDLK_INSERT, 277},
        {SDLK_HOME, 343},
        {SDLK_PAGEUP, 341},
        {SDLK_END, 342},
        {SDLK_PAGEDOWN, 340},
        {SDLK_RIGHT, 347},
        {SDLK_LEFT, 346},
        {SDLK_DOWN, 345},
        {SDLK_UP, 344},
        {SDLK_KP_ENTER, 271},
        {SDLK_KP_1, 257},
        {SDLK_KP_9, 265},
        {SDLK_KP_0, 256},
        {SDLK_APPLICATION, 349},
        {SDLK_LALT, 230},
        {SDLK_RALT, 230},
        {SDLK_LGUI, 366},
        {SDLK_RGUI, 367},
        // Every other key keeps its low eleven bits: ASCII as it is, the
        // scan-code keys as their scan code.
        {'a', 97},
        {SDLK_LCTRL, 224},
        {SDLK_LSHIFT, 225},
        {SDLK_RCTRL, 228},
        {SDLK_RSHIFT, 229},
        {SDLK_KP_DIVIDE, 84},
        {SDLK_PRINTSCREEN, 70},
        {SDLK_PAUSE, 72},
        {229, 229},  // å shares right Shift's code
    };
    // SDL marks scan-code keys with bit 30, which the low eleven bits drop: SDLK_KP_DIVIDE is
    // 0x40000054, and 0x54 is 84.
    for (const row &r : rows) EXPECT_EQ(tomykeycode(r.sym), r.code) << "SDL key " << r.sym;
}

TEST_F(Input, ChordsSwitchTheWindowAndAreNotBuffered)
{
    struct row {
        const char *what;
        // kind is the window's state before the key: 0 a window, 1 fullscreen, 2 borderless. At -1
        // the chords that would switch do nothing of the kind.
        int sym, mod, kind;
        int pending;   // -1 none
        int buffered;  // -1 nothing
        int held;      // key marked held
    };
    // A switch leaves kind 1 or 2 for 0, and leaves 0 for the remembered kind, which the loop sets
    // to 2. A swallowed chord is neither buffered nor marked held; a plain letter is held, but its
    // code comes with the text event.
    const row rows[] = {
        {"alt+tab in fullscreen minimises", SDLK_TAB, KMOD_LALT, 1, -1, -1, 0},
        {"ctrl+tab in fullscreen to a window", SDLK_TAB, KMOD_LCTRL, 1, 0, -1, 0},
        {"ctrl+tab in borderless to a window", SDLK_TAB, KMOD_LCTRL, 2, 0, -1, 0},
        {"ctrl+tab in a window to fullscreen", SDLK_TAB, KMOD_LCTRL, 0, 2, -1, 0},
        {"alt+tab at kind -1", SDLK_TAB, KMOD_LALT, -1, -1, -1, 0},
        {"alt+tab in borderless is a Tab", SDLK_TAB, KMOD_LALT, 2, -1, 9, 1},
        {"plain tab", SDLK_TAB, 0, 0, -1, 9, 1},
        {"alt+return in a window", SDLK_RETURN, KMOD_RALT, 0, 2, -1, 0},
        {"altgr+return in fullscreen", SDLK_RETURN, KMOD_MODE, 1, 0, -1, 0},
        {"alt+return at kind -1 is a Return", SDLK_RETURN, KMOD_LALT, -1, -1, 13, 1},
        {"plain return", SDLK_RETURN, 0, 0, -1, 13, 1},
        {"gui+m in fullscreen", SDLK_m, KMOD_LGUI, 2, 0, -1, 0},
        {"gui+m in a window is swallowed", SDLK_m, KMOD_LGUI, 0, -1, -1, 0},
        {"m alone waits for its text", SDLK_m, 0, 0, -1, -1, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one fixture, so each starts with an empty buffer, no held keys and no
        // pending switch.
        input.keyhigh = -1;
        clearkeystate();
        winstate.fullscreen = r.kind;
        winstate.rememberedkind = 2;
        winstate.pending = -1;
        SDL_Keysym ks{};
        ks.sym = r.sym;
        ks.mod = static_cast<Uint16>(r.mod);
        // Called directly because a pump would go on to carry out the switch; here the request
        // itself is read from pending.
        keydown(ks);
        EXPECT_EQ(winstate.pending, r.pending);
        EXPECT_EQ(haskey() ? getkey() : -1, r.buffered);
        EXPECT_EQ(input.keystate[tomykeycode(r.sym)], r.held);
    }
}

TEST_F(Input, AltF4EndsTheProgramInOrder)
{
    SDL_Keysym ks{};
    ks.sym = SDLK_F4;
    ks.mod = KMOD_LALT;
    // EXPECT_EXIT runs the statement in a child process, so the exit does not take the test
    // program with it.
    EXPECT_EXIT(keydown(ks), testing::ExitedWithCode(0), "");
}

TEST_F(Input, AQuitDuringAGameFileWriteWaitsForTheWrite)
{
    // The exit code tells the endings apart: 5 means the quit was not kept pending, 4 that busyend
    // returned without quitting, and 0 is the program's own quit.
    auto run = [] {
        busybegin();
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        tievt();
        if (!quitpending()) std::_Exit(5);
        // Still here: the write goes on and ends before the quit.
        busyend();
        std::_Exit(4);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST_F(Input, TypedTextAndKeyPresses)
{
    text("a");
    tievt();
    EXPECT_EQ(keys(), std::vector<int>{97});

    // Ctrl+1: the press is buffered and its digit's text suppressed.
    key(SDLK_LCTRL);
    key('1', KMOD_LCTRL);
    text("1");
    tievt();
    EXPECT_EQ(keys(), std::vector<int>{49});
    key(SDLK_LCTRL, 0, true);
    tievt();

    // Ctrl+A gives the press and its text both.
    key(SDLK_LCTRL);
    key('a', KMOD_LCTRL);
    text("a");
    tievt();
    // One 97 comes from the press and the other from the text event; digits differ, as the 1 above
    // came once.
    EXPECT_EQ(keys(), (std::vector<int>{97, 97}));
    key(SDLK_LCTRL, 0, true);
    tievt();

    text("é");
    tievt();
    // The two UTF-8 bytes of é become one key code, outside the ASCII range.
    EXPECT_EQ(keys(), std::vector<int>{362});
    text("ß");  // no code of its own, first byte from 128 up
    text("");
    tievt();
    EXPECT_TRUE(keys().empty());

    key(SDLK_F5);
    tievt();
    EXPECT_EQ(keys(), std::vector<int>{332});

    key(SDLK_LSHIFT);
    tievt();
    EXPECT_TRUE(keys().empty());
    // 225 is left Shift's code. Modifiers are marked in the held table but never enter the buffer
    // here.
    EXPECT_EQ(input.keystate[225], 1);
    key(SDLK_LSHIFT, 0, true);
    tievt();
    EXPECT_EQ(input.keystate[225], 0);
    EXPECT_EQ(getkey(), -1) << "an empty buffer answers -1";
}

TEST_F(Input, TheFiftyFirstKeyIsDropped)
{
    for (int i = 0; i < 51; i++) key(SDLK_F1 + (i % 12));
    tievt();
    const std::vector<int> got = keys();
    ASSERT_EQ(got.size(), 50u);
    // Index 49 is 49 % 12 = 1, so F2 with code 329. Had the oldest key been dropped instead, the
    // 51st press, F3 with code 330, would stand here.
    EXPECT_EQ(got[49], 328 + 49 % 12);
}

TEST_F(Input, DoubleClickIsAtMost250MsApart)
{
    for (int gap : {250, 251}) {
        button(SDL_BUTTON_LEFT, 5, 5);
        tievt();
        // The gap exists only on the test clock, so the limit can be tested to the millisecond.
        testclockadvance(gap);
        button(SDL_BUTTON_LEFT, 5, 5);
        tievt();
        EXPECT_EQ(isdoubleclick(), gap == 250 ? 1 : 0) << gap;
        // Moves well past the limit, so that the next round's first click does not pair with this
        // round's last.
        testclockadvance(1000);
    }
}

TEST_F(Input, PinchStepsTheWheelAndKeepsTheRest)
{
    SDL_Event e{};
    e.type = SDL_MULTIGESTURE;
    e.mgesture.dDist = 0.02f;
    SDL_PushEvent(&e);
    tievt();
    EXPECT_EQ(getwheel(), 2);
    // A step is 0.008: 0.02 holds two of them, 0.016, and the remaining 0.004 is kept for the next
    // pinch.
    EXPECT_NEAR(input.pinch, 0.004f, 1e-6);
    // A pinch far beyond one step moves the wheel by five at most.
    e.mgesture.dDist = 3;
    SDL_PushEvent(&e);
    tievt();
    // Reading does not reset the wheel: 2 from before plus the limit of 5. Without the limit a
    // distance of 3 would be some 375 steps.
    EXPECT_EQ(getwheel(), 7);
}

TEST_F(Input, MouseYCountsFromTheBottomUnlessBadMouseInAWindow)
{
    motion(30, 100);
    tievt();
    EXPECT_EQ(getmousey(), 500);
    // No event is pumped between the reads, so the y axis is turned when it is read, not when the
    // motion arrives. 600 - 100 = 500 from the bottom, or 100 as stored.
    settings.badmouse = 1;
    EXPECT_EQ(getmousey(), 100);
    winstate.fullscreen = 1;
    EXPECT_EQ(getmousey(), 500) << "badmouse applies only in a window";
}

TEST_F(Input, AClickReportsWhereTheButtonWentDownOnce)
{
    button(SDL_BUTTON_LEFT, 10, 20);
    // The pointer moves on within the same pump, so the press place and the current place differ
    // when they are read.
    motion(50, 60);
    tievt();
    EXPECT_EQ(getmousex(), 10);
    EXPECT_EQ(getmousey(), 600 - 20);
    // The press place is used up by one read on each axis; from here the readers give the
    // pointer's current place.
    EXPECT_EQ(getmousex(), 50);
    EXPECT_EQ(getmousey(), 600 - 60);
    EXPECT_EQ(getmousebuttons(), 1) << "the click since the last read";
    button(SDL_BUTTON_LEFT, 50, 60, true);
    tievt();
    EXPECT_EQ(getmousebuttons(), 0);
}

TEST_F(Input, MousePositionsScaleToTheDrawable)
{
    winstate.winw = 640, winstate.winh = 400;
    scrw = 1280, scrh = 800;
    motion(100, 50);
    tievt();
    // The drawable is twice the window in both directions, so (100, 50) becomes (200, 100). The
    // stored y still counts from the top.
    EXPECT_EQ(input.mousex, 200);
    EXPECT_EQ(input.mousey, 100);
}

TEST_F(Input, AResizeStormGivesOneDisplayChange)
{
    for (int i = 1; i <= 1000; i++) resized(400 + i, 300 + i);
    tievt();
    EXPECT_EQ(seen.flushes, 1);
    EXPECT_EQ(seen.resizes, 1);
    EXPECT_EQ(seen.reloads, 1);
    // Just the last size of the storm reaches the hook: 400 + 1000 by 300 + 1000.
    EXPECT_EQ(seen.w, 1400);
    EXPECT_EQ(seen.h, 1300);
    // A plain resize asks for no change of window kind and passes -1.
    EXPECT_EQ(seen.kind, -1);
    EXPECT_EQ(winstate.changed, 1);
}

TEST_F(Input, FiftyAltReturnsSwitchOnce)
{
    winstate.fullscreen = 0;
    winstate.rememberedkind = 2;
    winstate.fullw = 1920, winstate.fullh = 1080;
    // The two stored sizes differ, so the width the hook receives shows which of them was used.
    winstate.winresw = 1200, winstate.winresh = 800;
    // Fifty is even: if each press toggled the last one's result, the presses would cancel out.
    // They are gathered into one request, which the pump carries out once.
    for (int i = 0; i < 50; i++) key(SDLK_RETURN, KMOD_LALT);
    tievt();
    EXPECT_EQ(seen.resizes, 1);
    EXPECT_EQ(seen.kind, 2);
    EXPECT_EQ(seen.w, 1200) << "borderless takes the stored window size; the switch sizes it to the desktop";
    EXPECT_TRUE(keys().empty());

    // The second half starts with a fresh record and in a window again, with plain fullscreen as
    // the remembered kind.
    seen = displaycalls{};
    winstate.fullscreen = 0;
    winstate.rememberedkind = 1;
    key(SDLK_RETURN, KMOD_LALT);
    tievt();
    EXPECT_EQ(seen.kind, 1);
    EXPECT_EQ(seen.w, 1920) << "fullscreen takes the stored fullscreen resolution";
}

TEST_F(Input, NoDisplayChangeWithoutAnEvent)
{
    tievt();
    EXPECT_EQ(seen.flushes + seen.resizes + seen.reloads, 0);
}

TEST_F(Input, HiddenAndShownWindow)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    tievt();
    EXPECT_EQ(input.visible, 0);
    // The same event is sent again with another window event in it; SDL_PushEvent copies it, so
    // the queued one is not affected.
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    tievt();
    EXPECT_EQ(input.visible, 1);
    // Holds a key down so that losing the focus has something to forget.
    key(SDLK_LSHIFT);
    tievt();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    tievt();
    EXPECT_EQ(input.keystate[225], 0) << "losing the focus forgets held keys";
}

}  // namespace
