// The recording mode: a fixture screen of text buttons, a toggle, a slider,
// an input field, a scrolled box and shortcuts, run against a script of
// clicks, keys, typed text and the wheel, written frame by frame and
// compared with its golden record under tests/fixtures/gui/. After a change
// that alters what screens build, make the records again on purpose with
//     scripts/remake-gui-records
// (or VRN_REGOLD=1 build/tests/test_gui --gtest_filter='GuiRecord.*:BoxRecord.*') and
// read the diff before committing it.
#include <gtest/gtest.h>

#include "tests/gui/golden.h"
#include "tests/gui/recstart.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "gui/areas/areas.h"
#include "gui/areas/primitives.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/record/record.h"
#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "screens/start.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

namespace {

// The fixture screen's state.
struct fixture {
    int count = 0, saves = 0, toggle = 0, slider = 30, scroll = 0, last = 0;
    char field[24] = "";
} fx;

void setareatextplain(int slot, const char *text)
{
    guiarea &a = guiareas[slot];
    if (a.text) myfree(a.text);
    a.text = static_cast<char *>(mymalloc(static_cast<long long>(std::strlen(text)) + 1));
    std::strcpy(a.text, text);
}

int makearea(int type, int id, float x, float y, float w, float h)
{
    const int a = NGA();
    guiarea &g = guiareas[a];
    g.type = static_cast<int16_t>(type), g.id = id, g.x = x, g.y = y, g.w = w, g.h = h;
    return a;
}

void buildfixture()
{
    clearareas();
    textbutton(1, 50, 500, 20, 1, 1, 1, 1, "%s", "Done");
    textbutton(2, 50, 450, 20, 1, 1, 0, 1, "Count %d", fx.count);
    areatooltip("Adds one to the count");
    const int t = makearea(area_toggle, 6, 100, 400, 120, 15);
    guiareas[t].ptr = &fx.toggle;
    setareatextplain(t, "Show the map");
    const int s = makearea(area_intslider, 7, 100, 350, 210, 20);
    guiarea &sl = guiareas[s];
    sl.ptr = &fx.slider, sl.lo = 0, sl.hi = 100, sl.step = 10, sl.param1 = fx.slider / 100.0f, sl.param2 = 1, sl.nr = 1;
    const int f = makearea(area_input, 8, 100, 300, 300, 15);
    guiarea &in = guiareas[f];
    in.ptr = fx.field, in.hi = sizeof fx.field, in.param1 = 5, in.param2 = 60, in.param3 = 200, in.param4 = 1;
    setareatextplain(f, "Name");
    const int k = makearea(area_knob, -1, 700, 100, 20, 20);
    guiareas[k].ptr = &fx.scroll, guiareas[k].lo = 0, guiareas[k].hi = 200;
    scrollarea = k;
    textbutton(0, 50, 250, 15, -1, -1, -1, 1, "Last %d, saved %d, scroll %d", fx.last, fx.saves, fx.scroll);
}

void fixturescreen()
{
    clearbox();
    addshortcut(1, key_esc);
    addshortcut2(3, 's');
    for (;;) {
        buildfixture();
        const int id = modechange(0, 0);
        if (id != 0) fx.last = id;
        if (id == 1) return;
        if (id == 2) fx.count++;
        if (id == 3) fx.saves++;
    }
}

struct GuiRecord : testing::Test {
    void SetUp() override
    {
        fx = fixture{};
        recordstart();
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
    }
};

constexpr const char *fixturescript = R"(# the help text of the count
move 60 455
click 60 455
# a press is taken once: the next needs a frame without buttons between
-
click 105 405
-
click 150 360
-
click 200 305
type héllo wörld
key backspace key left key left
down ctrl key s up ctrl
wheel -2
key return
key esc
)";

TEST_F(GuiRecord, TheFixtureScreenMatchesItsGoldenRecord)
{
    const std::string got = recordscreen(fixturescreen, fixturescript);
    expectrecord("record_fixture.txt", got);
    // What the screen itself saw of the script.
    EXPECT_EQ(fx.count, 1);
    EXPECT_EQ(fx.toggle, 1);
    EXPECT_EQ(fx.slider, 20);
    EXPECT_STREQ(fx.field, "héllo wörl");
    EXPECT_EQ(fx.saves, 1);
    EXPECT_EQ(fx.scroll, 80);
    EXPECT_EQ(fx.last, 1);
    EXPECT_NE(got.find("screen returned\n"), std::string::npos);
    EXPECT_EQ(recordmode, 0);
}

// The wheel counter never goes back; a record starts with no turn of it
// pending, whatever the gui step saw last.
TEST_F(GuiRecord, AWheelTurnedBeforeTheRecordIsNoTurnInIt)
{
    input.wheel = -3;
    const std::string got = recordscreen(fixturescreen, "-\nkey esc\n");
    EXPECT_EQ(fx.scroll, 0);
    EXPECT_EQ(fx.last, 1);
    input.wheel = 0;
    guistep = guistepstate{};
}

TEST_F(GuiRecord, AScriptThatRunsOutEndsTheScreen)
{
    const std::string got = recordscreen(fixturescreen, "move 10 10\n\n-\n");
    EXPECT_NE(got.find("frame 3 "), std::string::npos);
    EXPECT_EQ(got.find("frame 4 "), std::string::npos);
    EXPECT_EQ(got.substr(got.size() - 13), "script ended\n");
    EXPECT_EQ(recordmode, 0);
}

TEST_F(GuiRecord, TheRecordKeepsTheVirtualScreenAndTheClockItWasGiven)
{
    const int w0 = virtw, h0 = virth, clock = testclockon();
    const std::string got = recordscreen(
        [] {
            clearbox();
            textbutton(1, 900, 700, 20, 1, 1, 1, 1, "%s", "Far corner");
            modechange(0, 0);
            modechange(0, 0);
        },
        "\n\n", 1024, 768);
    EXPECT_NE(got.find("guiarea 0 Text x900 y700"), std::string::npos) << got;
    EXPECT_NE(got.find("frame 1 tick 1000 "), std::string::npos) << got;
    EXPECT_NE(got.find("frame 2 tick 1020 "), std::string::npos) << "50 frames a second on the test clock\n" << got;
    EXPECT_EQ(virtw, w0);
    EXPECT_EQ(virth, h0);
    EXPECT_EQ(testclockon(), clock);
}

// A drag: pressed on the slider by its code, held, moved by steps from
// there and let go; the value follows to where the mouse is let go.
TEST_F(GuiRecord, ASliderIsDraggedFromWhereItWasPressed)
{
    const std::string got = recordscreen(fixturescreen, "clickid 7 hold 1\nmoveby -25 0\nmoveby -25 5\nrelease\nmoveby 80 0\n");
    EXPECT_EQ(fx.slider, 30) << got;
    EXPECT_EQ(fx.last, 7);
}

TEST_F(GuiRecord, BadScriptsAreRefusedByLine)
{
    const struct {
        const char *script, *message;
    } cases[] = {
        {"move 10\n", "script: 'move 10': needs X and Y\n"},
        {"key nosuchkey\n", "script: 'key nosuchkey': unknown key\n"},
        {"jump 3\n", "script: 'jump 3': unknown word\n"},
        {"press 9\n", "script: 'press 9': buttons are 1 to 7\n"},
        {"key 400\n", "script: 'key 400': unknown key\n"},
        {"clickid\n", "script: 'clickid': needs an area's code\n"},
        {"rclickid x\n", "script: 'rclickid x': needs an area's code\n"},
        {"moveby 3\n", "script: 'moveby 3': needs DX and DY\n"},
    };
    for (const auto &c : cases) EXPECT_EQ(recordscreen(fixturescreen, c.script), c.message) << c.script;
    EXPECT_EQ(recordmode, 0);
}

// An area is found by its code, clicked with either button; a code the
// frame does not show clicks nothing.
TEST_F(GuiRecord, AreasAreClickedByTheirCodes)
{
    const std::string got = recordscreen(fixturescreen, "clickid 2\n-\nrclickid 2\n-\nclickid 99\n-\nclickid 1\n");
    EXPECT_EQ(fx.count, 1) << got;
    EXPECT_NE(got.find("result -2\n"), std::string::npos) << "the right click answers the negated code";
    EXPECT_EQ(fx.last, 1) << "the last click ends the screen";
    EXPECT_NE(got.find("screen returned\n"), std::string::npos);
}

// Codes past what a float holds exactly are aimed at as written: a unit's
// code beside its neighbour's.
TEST_F(GuiRecord, LargeCodesAreClickedExactly)
{
    const std::string got = recordscreen(
        [] {
            clearbox();
            for (;;) {
                clickarea(200000016, 10, 10, 20, 20);
                clickarea(200000017, 40, 10, 20, 20);
                const int id = modechange(0, 0);
                if (id != 0) {
                    fx.last = id;
                    return;
                }
            }
        },
        "-\nclickid 200000017\n-\n");
    EXPECT_EQ(fx.last, 200000017) << got;
    EXPECT_NE(recordscreen(fixturescreen, "clickid 99999999999\n").find("needs an area's code"), std::string::npos);
}

TEST_F(GuiRecord, FormatCharactersInNamesAreRecordedAsText)
{
    const std::string got = recordscreen(
        [] {
            clearbox();
            textbutton(1, 10, 10, 15, 1, 1, 1, 1, "%s", "Lord %s of %n'\n");
            modechange(0, 0);
        },
        "-\n");
    EXPECT_NE(got.find("text'Lord %s of %n\\'\\n'"), std::string::npos) << got;
}

TEST_F(GuiRecord, TheMainMenuEndsOnQuitNotOnEscape)
{
    // No batch road asked for: the main menu waits for the player; Escape
    // only shows the menu again, 'q' quits.
    resetsettings();
    settings.maxfps = 50;
    setgamernd(3);
    const std::string got = recordscreen(start, "move 400 300\n-\nkey esc\n-\nkey q\n");
    EXPECT_NE(got.find("shortcut 11 key 27 id 12\n"), std::string::npos) << got;
    EXPECT_NE(got.find("key 113 id 6\n"), std::string::npos) << got;
    EXPECT_NE(got.find("frame 5 "), std::string::npos);
    EXPECT_EQ(got.substr(got.size() - 25), "result 6\nscreen returned\n") << got;
    EXPECT_NE(recordscreen(start, "-\n-\nkey esc\n").find("script ended"), std::string::npos)
        << "nothing else ends it";
}

}  // namespace

// The whole program's script holds on an await until the screen shows the
// item, then acts on that same frame; an await with its item already up
// passes at once.
TEST(ScriptAwait, HoldsUntilTheItemShowsThenActsOnThatFrame)
{
    std::string err;
    ASSERT_EQ(startscriptinput("await Retry\nkey return\nawait Retry\nkey esc\n", &err), 1) << err;
    clearbox();
    input.keyhigh = -1;
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(scriptinput(), 1);
        EXPECT_EQ(input.keyhigh, -1) << "a key went out before the item showed";
    }
    const int a = NGA();
    guiareas[a].h = 20;
    static char text[] = "Retry the connection";
    guiareas[a].text = text;
    ASSERT_EQ(scriptinput(), 1);
    ASSERT_EQ(input.keyhigh, 0);
    EXPECT_EQ(input.keybuf[0], key_return);
    input.keyhigh = -1;
    // Still shown: the second await passes in the next frame.
    ASSERT_EQ(scriptinput(), 1);
    ASSERT_EQ(input.keyhigh, 0);
    EXPECT_EQ(input.keybuf[0], key_esc);
    input.keyhigh = -1;
    EXPECT_EQ(scriptinput(), 0) << "the script is used up";
    guiareas[a].text = nullptr;
    clearbox();
    stopscriptinput();
}

namespace {

std::atomic<int> peerready{0};

// A wait on another thread, as the client waits on its transport: the box
// says "Waiting" until the thread is done, then offers "Done".
void waitonpeer()
{
    for (;;) {
        clearbox();
        boxtitle("Peer");
        if (peerready.load()) {
            boxtext(5, "Done");
        } else {
            boxtext(0, "Waiting");
        }
        showbox(-1, -1);
        const int r = modechange(0, 0);
        clearbox();
        if (r == 5) return;
    }
}

}  // namespace

// In the recording mode an await holds the record until the screen shows
// the item, however long the other thread takes; the next line acts on
// that frame.
TEST(ScriptAwait, TheRecordHoldsUntilAnotherThreadsResultShows)
{
    peerready = 0;
    std::thread peer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        peerready = 1;
    });
    const std::string got = recordscreen(waitonpeer, "-\nawait Done\nclickon Done\n");
    peer.join();
    EXPECT_NE(got.find("screen returned"), std::string::npos) << got.substr(got.size() > 400 ? got.size() - 400 : 0);
    EXPECT_NE(got.find("text'Waiting'"), std::string::npos) << "the wait was seen";
    peerready = 0;
}
