// The window layer behind its seams: the extension probe over fed strings,
// window creation with stand-in calls, the virtual screen, the pads and the
// on-screen keyboard.
#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gui/frame/frame.h"
#include "gui/window/glext.h"
#include "gui/window/glwindow.h"
#include "gui/window/pads.h"
#include "media/gl/glcaps.h"

namespace {

// ---------------------------------------------------------------- extensions

struct fedgl {
    // An empty string stands for a GL that names no extensions. A test sets nullptr for a GL that
    // gives no string at all, which the probe must tell apart from a list to read.
    const char *ext = "";
    const char *renderer = nullptr;
    const char *vendor = "Test";
    const char *version = "2.1";
    // When false, every entry point lookup gives null, whatever the extension string promises.
    bool entries = true;
};
fedgl fed;

// Answers each name with its own address. That is enough for a null check, but the pointer must
// not be called as the GL function asked for, since its signature is another.
void *fakeproc(const char *) { return fed.entries ? reinterpret_cast<void *>(&fakeproc) : nullptr; }
// Reads the fed record at the moment of the call, so a test may change the strings and run
// initglext again without setting the probe anew.
const char *fakestring(unsigned name)
{
    switch (name) {
    case GL_EXTENSIONS: return fed.ext;
    case GL_RENDERER: return fed.renderer;
    case GL_VENDOR: return fed.vendor;
    case GL_VERSION: return fed.version;
    default: return nullptr;
    }
}

class Ext : public testing::Test {
protected:
    void SetUp() override
    {
        // The record, the probe and the results are all globals, so each test starts them afresh.
        // Otherwise a capability found by an earlier test could pass for one found here.
        fed = fedgl{};
        glprobe = glproberec{fakestring, fakeproc};
        glcaps = glcapsrec{};
    }
    void TearDown() override { resetglprobe(); }
};

TEST_F(Ext, TokensMatchWhole)
{
    EXPECT_EQ(hasexttoken("GL_A GL_ARB_point_sprite GL_B", "GL_ARB_point_sprite"), 1);
    // The name is found at the start but runs on into "_more", so it is part of a longer token.
    // The next line has the opposite case, where the match ends well but begins inside a token.
    EXPECT_EQ(hasexttoken("GL_ARB_point_sprite_more GL_B", "GL_ARB_point_sprite"), 0);
    EXPECT_EQ(hasexttoken("GL_XGL_ARB_point_sprite", "GL_ARB_point_sprite"), 0);
    EXPECT_EQ(hasexttoken("GL_ARB_point_sprite", "GL_ARB_point_sprite"), 1);
    EXPECT_EQ(hasexttoken("", "GL_ARB_point_sprite"), 0);
}

TEST_F(Ext, ExtensionsAndTheirEntryPoints)
{
    // Two whole tokens and one that only begins like the point sprite extension. Mipmaps are not
    // named, so their flag must stay 0.
    fed.ext = "GL_ARB_texture_non_power_of_two GL_ARB_vertex_buffer_object GL_ARB_point_sprite_x";
    fed.renderer = "llvmpipe";
    initglext();
    EXPECT_EQ(glcaps.npot, 1);
    EXPECT_EQ(glcaps.vbo, 1);
    EXPECT_NE(glbuf.bindbuffer, nullptr);
    EXPECT_EQ(glcaps.mipmap, 0);
    EXPECT_EQ(glcaps.pointsprite, 0) << "a longer token is not the extension";
    EXPECT_EQ(glcaps.clampok, 1);
    EXPECT_EQ(glcaps.fastdl, 1);
}

TEST_F(Ext, NoExtensionStringMeansNone)
{
    fed.ext = nullptr;
    // The renderer is given, so the extension string is the only thing missing here.
    fed.renderer = "llvmpipe";
    initglext();
    EXPECT_EQ(glcaps.npot + glcaps.vbo + glcaps.mipmap + glcaps.compression + glcaps.pointsprite, 0);
}

TEST_F(Ext, AnonymousRendererSkipsTheQuirks)
{
    fed.ext = "GL_ARB_texture_compression";
    // Without a renderer there is nothing to compare with the quirk table. The extension is still
    // taken, and clamping keeps its usual 1.
    fed.renderer = nullptr;
    initglext();
    EXPECT_EQ(glcaps.compression, 1);
    EXPECT_EQ(glcaps.clampok, 1);
}

TEST_F(Ext, MissingEntryPointsAreFatal)
{
    fed.entries = false;
    fed.ext = "GL_ARB_vertex_buffer_object";
    // The death test runs initglext in a child process, so its exit ends only the child and what
    // it did to the globals is lost with it. The text is matched against the child's stderr.
    EXPECT_EXIT(initglext(), testing::ExitedWithCode(1), "Bad Address, glBindBufferARB");
    // The buffer extension is left out this time, because its missing entry point would end the
    // run before the point sprite one is looked up.
    fed.ext = "GL_ARB_point_sprite";
    EXPECT_EXIT(initglext(), testing::ExitedWithCode(1), "No glPointParameterfARB");
}

TEST_F(Ext, RendererQuirks)
{
    struct row {
        const char *renderer, *version;
        int clampok, pointspriteok, compression, fastdl, outdated;
    };
    // The numbers follow the order of the fields in row. Neighbouring rows often differ by one
    // detail: the Rage128 name loses its clamping quirk as soon as " more" is added, so that name
    // is compared whole.
    const row rows[] = {
        {"Mesa DRI Rage128 20010405 AGP 1x", "1.2", 0, 1, 1, 1, 0},
        {"Mesa DRI Rage128 20010405 AGP 1x more", "1.2", 1, 1, 1, 1, 0},
        {"ATI RADEON X800 XL", "2.0", 1, 0, 1, 1, 0},
        {"ATI RADEON X800 XL PCI-E", "2.0", 1, 1, 1, 1, 0},  // equality, not prefix
        {"Mesa DRI Intel(R) Ivybridge Mobile", "3.0", 1, 1, 0, 1, 0},  // prefix
        {"AMD Radeon RX 580", "4.6.14 Compatibility", 1, 1, 1, 0, 0},
        {"Radeon HD", "4.5 22.20.27.09.230330", 1, 1, 1, 1, 1},
        {"GeForce GTX", "4.6.0", 1, 1, 1, 1, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.renderer);
        fed.ext = "GL_ARB_texture_compression";
        fed.renderer = r.renderer;
        fed.version = r.version;
        // Nothing clears glcaps between rows, so the probe has to write each flag again. The first
        // row leaves clampok at 0 and the second must bring it back to 1.
        initglext();
        EXPECT_EQ(glcaps.clampok, r.clampok);
        EXPECT_EQ(glcaps.pointspriteok, r.pointspriteok);
        EXPECT_EQ(glcaps.compression, r.compression);
        EXPECT_EQ(glcaps.fastdl, r.fastdl);
        EXPECT_EQ(glcaps.outdated, r.outdated);
    }
}

TEST_F(Ext, DisablingKeepsTheDisplayListQuirk)
{
    fed.ext = "GL_ARB_texture_non_power_of_two GL_ARB_texture_compression";
    fed.renderer = "AMD Radeon";
    fed.version = "4.6.1";
    initglext();
    // The probe runs first so that there is something to switch off: npot and compression from the
    // string, and fastdl at 0 from the renderer and version. Only the extensions go; the quirk
    // stays, as it belongs to the driver.
    disableglext();
    EXPECT_EQ(glcaps.npot + glcaps.compression + glcaps.vbo, 0);
    EXPECT_EQ(glcaps.fastdl, 0);
    EXPECT_EQ(glcaps.clampok, 1);
}

// ---------------------------------------------------------------- window

struct winlog {
    // The last value asked for each attribute. Use count to see that one was never set, and do so
    // before indexing, because operator[] adds a missing key with value 0.
    std::map<int, int> attrs;
    std::vector<int> xs;
    int windows = 0, destroyed = 0, contexts = 0;
    int displays = 2;
    bool contextfails = false;
    // The mode the fake display offers as the closest one, whatever size was requested.
    int modew = 1280, modeh = 1024;
    int closestcalls = 0;
    std::string icon;
};
winlog wl;
// A non-null address with no window behind it. It may be compared and passed to the fake calls,
// but never followed or handed to the real SDL.
SDL_Window *const fakewin = reinterpret_cast<SDL_Window *>(0x1000);

// The entries are matched by position, so they must keep the order of the members in wincallsrec.
// The lambdas capture nothing, which lets them become plain function pointers; that is why they
// record into the global wl.
constexpr wincallsrec fakecalls = {
    [](char *, int) { return 1; },
    [](int *w, int *h) { *w = 1920, *h = 1080; return 0; },
    [] { return wl.displays; },
    [](int w, int h, int *cw, int *ch) {
        wl.closestcalls++;
        (void)w, (void)h;
        *cw = wl.modew, *ch = wl.modeh;
        return 0;
    },
    [](int a, int v) { wl.attrs[a] = v; },
    [](const char *, int x, int, int, int, unsigned) {
        wl.windows++;
        // The x position is kept because it carries the chosen display, encoded by the
        // SDL_WINDOWPOS macros.
        wl.xs.push_back(x);
        return fakewin;
    },
    [](SDL_Window *) -> void * {
        // A failing context is not counted, while the window made before it already is.
        if (wl.contextfails) return nullptr;
        wl.contexts++;
        return reinterpret_cast<void *>(0x2000);
    },
    [](SDL_Window *) { wl.destroyed++; },
    [](SDL_Window *, int *w, int *h) { *w = 1200, *h = 800; },
    [](SDL_Window *, const char *f) { wl.icon = f; },
    [] { return 32; },
};

class Window : public testing::Test {
protected:
    void SetUp() override
    {
        wl = winlog{};
        wincalls = fakecalls;
        winstate.win = nullptr;
        winstate.ctx = nullptr;
        winstate.sdlup = 0;
        winstate.display = -1;
        iconpath[0] = 0;
    }
    void TearDown() override
    {
        // The fake pointers are dropped before the real calls come back, so that no later code
        // passes the address 0x1000 to SDL.
        winstate.win = nullptr;
        winstate.ctx = nullptr;
        winstate.live = 0;
        winstate.sdlup = 0;
        resetwincalls();
    }
};

TEST_F(Window, MultisamplingAsksFourSamplesOrNone)
{
    struct row {
        int ms, buffers, samples;
    };
    // The number of samples does not follow the setting: 2, 8 and 16 all ask for one buffer with 4
    // samples, while 1 and 0 ask for none.
    for (const row r : {row{8, 1, 4}, row{2, 1, 4}, row{16, 1, 4}, row{1, 0, 0}, row{0, 0, 0}}) {
        // Without this an attribute the call failed to set could pass on the value left by the row
        // before.
        wl.attrs.clear();
        ASSERT_EQ(opengl_init("t", 1200, 800, 0, 1, 1, 0, r.ms), 1);
        EXPECT_EQ(wl.attrs[SDL_GL_MULTISAMPLEBUFFERS], r.buffers) << r.ms;
        EXPECT_EQ(wl.attrs[SDL_GL_MULTISAMPLESAMPLES], r.samples) << r.ms;
        EXPECT_EQ(wl.attrs[SDL_GL_DEPTH_SIZE], 16) << "a depth request of 1 means 16";
        EXPECT_EQ(wl.attrs[SDL_GL_RED_SIZE], 8) << "colour depth 24 when below 1";
    }
}

TEST_F(Window, SettingsAtTheirBounds)
{
    // After the window size come the colour depth, the depth bits, the largest texture size, the
    // full screen kind and the multisampling. The texture size of 1 is what ends up as 1024 below.
    ASSERT_EQ(opengl_init("t", 1200, 800, 256, 32, 1, 0, 16), 1);
    EXPECT_EQ(wl.attrs.count(SDL_GL_RED_SIZE), 0u) << "a colour depth without sizes sets none";
    EXPECT_EQ(wl.attrs[SDL_GL_DEPTH_SIZE], 32);
    EXPECT_EQ(winstate.multisample, 16);
    EXPECT_EQ(maxtexsize, 1024) << "a maximum texture size below 64 counts as 1024";
    wl.attrs.clear();
    ASSERT_EQ(opengl_init("t", 1200, 800, 16, 0, 1, 0, 99), 1);
    // A colour depth of 16 gives green 6 bits. A depth of 0 sets no depth attribute at all, which
    // is why the log is cleared before this call.
    EXPECT_EQ(wl.attrs[SDL_GL_GREEN_SIZE], 6);
    EXPECT_EQ(wl.attrs.count(SDL_GL_DEPTH_SIZE), 0u);
    EXPECT_EQ(winstate.multisample, 16);
}

TEST_F(Window, ADisplayNumberAtTheCountIsReset)
{
    // The fake reports two displays, so 0 and 1 are the valid numbers and 2 is the first one out
    // of range. It is reset when the window is opened, and the position is then left to SDL.
    setdisplaynbr(2);
    ASSERT_EQ(opengl_init("t", 1200, 800, 24, 16, 1, 0, 0), 1);
    EXPECT_EQ(winstate.display, -1);
    EXPECT_EQ(wl.xs.back(), static_cast<int>(SDL_WINDOWPOS_UNDEFINED));
    setdisplaynbr(1);
    ASSERT_EQ(opengl_init("t", 1200, 800, 24, 16, 1, 0, 0), 1);
    EXPECT_EQ(wl.xs.back(), static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(1)));
    // A negative number becomes -1 at once, with no window opened in between.
    setdisplaynbr(-7);
    EXPECT_EQ(winstate.display, -1);
}

TEST_F(Window, AFailedContextLeavesNoWindowBehind)
{
    wl.contextfails = true;
    EXPECT_EQ(opengl_init("t", 1200, 800, 24, 16, 1, 0, 4), 0);
    // The window has to exist before its context can be made, so one is created and the same
    // number destroyed when the context fails.
    EXPECT_EQ(wl.windows, 1);
    EXPECT_EQ(wl.destroyed, 1);
    EXPECT_EQ(winstate.win, nullptr);
    EXPECT_EQ(winstate.live, 0);
}

TEST_F(Window, DesktopSizeWhenNoneIsGiven)
{
    // A size of -2 by -2 asks for the desktop's, which the fake gives as 1920 by 1080. The
    // drawable is reported as 1200 by 800, so the two cannot be mixed up unseen.
    ASSERT_EQ(opengl_init("t", -2, -2, 24, 16, 1, 1, 0), 1);
    EXPECT_EQ(winstate.fullw, 1920);
    EXPECT_EQ(winstate.winresw, 1920);
    EXPECT_EQ(scrw, 1200) << "the drawable the window really has";
    EXPECT_EQ(winstate.rememberedkind, 1);
    ASSERT_EQ(opengl_init("t", 1200, 800, 24, 16, 1, 2, 0), 1);
    EXPECT_EQ(winstate.rememberedkind, 2);
    EXPECT_EQ(getfullscreen(), 2);
    // A negative state answers 1 rather than the remembered kind, which is 2 at this point.
    winstate.fullscreen = -3;
    EXPECT_EQ(getfullscreen(), 1);
}

TEST_F(Window, AMissingIconIsLoggedAndSkipped)
{
    seticonpath("/nonexistent/vrn6icon.bmp");
    ASSERT_EQ(opengl_init("t", 1200, 800, 24, 16, 1, 0, 0), 1);
    EXPECT_TRUE(wl.icon.empty());
}

TEST_F(Window, CheckDisplayMode)
{
    EXPECT_EQ(checkdisplaymode(-2, -2, 32), 1);
    EXPECT_EQ(wl.closestcalls, 0) << "the desktop's mode needs no question";
    EXPECT_EQ(checkdisplaymode(1280, 1024, 32), 1);
    // The fake offers 1280 by 1024 to every request, so any other size is refused. A single -2 is
    // not the desktop's mode and is asked about like the rest, which makes four questions in all.
    EXPECT_EQ(checkdisplaymode(-2, 600, 32), 0);
    EXPECT_EQ(checkdisplaymode(100000, 100000, 32), 0);
    EXPECT_EQ(checkdisplaymode(1, 1, 32), 0);
    EXPECT_EQ(wl.closestcalls, 4);
}

TEST(NoDisplay, WindowlessDriversAreRefused)
{
    // The dummy driver stands for a start where SDL found no display.
    unsetenv("SDL_VIDEODRIVER");
    // The hint selects the dummy driver without the environment variable, so SDL starts but the
    // driver was not named on purpose. Further down the variable names the same driver and the
    // answer changes.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    winstate.sdlup = 0;
    EXPECT_EQ(initsdl(), 0);
    EXPECT_EQ(opengl_init("t", 1200, 800, 24, 16, 1, 0, 0), 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(initsdl(), 1) << "named on purpose, the driver is taken";
    // SDL was really started here, with no fake calls. It is shut down, and the flag, the variable
    // and the hint are put back, since they would otherwise reach the next tests.
    SDL_Quit();
    winstate.sdlup = 0;
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
}

// ---------------------------------------------------------------- virtual screen

TEST(VirtualScreen, AspectAndBounds)
{
    struct row {
        int w, h, vw, vh;
    };
    // The shorter bound decides. At 1280x720 the height is 600 and the width 600 * 1280 / 720 =
    // 1066.67, cut to 1066. At 1280x1024, narrower than 4:3, the width is 800 and the height 800 *
    // 1024 / 1280 = 640.
    const row rows[] = {
        {1280, 720, 1066, 600}, {1280, 1024, 800, 640}, {800, 600, 800, 600},
        {1, 1, 800, 800},       {16384, 16384, 800, 800}, {1920, 1080, 1066, 600},
    };
    for (const row &r : rows) {
        setvirtualscreen(r.w, r.h);
        EXPECT_EQ(virtw, r.vw) << r.w << "x" << r.h;
        EXPECT_EQ(virth, r.vh) << r.w << "x" << r.h;
    }
    setvirtualscreen(1280, 720);
    setvirtualscreen(0, 0);
    EXPECT_EQ(virtw, 1066) << "an empty drawable keeps the last virtual screen";
    EXPECT_EQ(virth, 600);
    // One side of zero is enough for the size to be ignored.
    setvirtualscreen(0, 500);
    EXPECT_EQ(virtw, 1066);
}

// ---------------------------------------------------------------- pads

struct padlog {
    int joysticks = 0;
    int opened = 0;
    int axis = 0;
    std::vector<std::string> started;
};
padlog pl;

// Matched by position like the window calls. Only index 0 is a game controller, named "Pad" with
// handle 0x10; the others are plain joysticks named "Stick" with handle 0x20. The button answers
// differ too, 1 for a controller and 0 for a joystick.
constexpr padcallsrec fakepads = {
    [] { return 0; },
    [] { return pl.joysticks; },
    [](int i) { return i == 0 ? 1 : 0; },
    [](int) -> void * { pl.opened++; return reinterpret_cast<void *>(0x10); },
    [](int) -> void * { pl.opened++; return reinterpret_cast<void *>(0x20); },
    [](void *) -> const char * { return "Pad"; },
    [](int) -> const char * { return "Stick"; },
    [](void *, int) { return pl.axis; },
    [](void *, int) { return pl.axis; },
    [](void *, int) { return 1; },
    [](void *, int) { return 0; },
    [](void *, int *a, int *b, int *c) { *a = 2, *b = 3, *c = 0; return 0; },
    [](const char *const argv[]) {
        std::string s;
        // Joins the arguments with blanks up to the closing null, so a command can be compared as
        // one string. Nothing is started.
        for (int i = 0; argv[i]; i++) s += std::string(i ? " " : "") + argv[i];
        pl.started.push_back(s);
    },
};

class Pads : public testing::Test {
protected:
    void SetUp() override
    {
        pl = padlog{};
        padcalls = fakepads;
        pads = padtablerec{};
    }
    void TearDown() override
    {
        resetpadcalls();
        pads = padtablerec{};
        winstate.live = 0;
        // The environment belongs to the whole process, so the variable has to go even when a test
        // stopped early.
        unsetenv("SteamDeck");
    }
};

TEST_F(Pads, FiveJoysticksOpenFour)
{
    pl.joysticks = 5;
    EXPECT_EQ(initgamepads(), 4);
    EXPECT_EQ(pl.opened, 4);
    EXPECT_STREQ(gamepadname(0), "Pad");
    EXPECT_STREQ(gamepadname(3), "Stick");
    // The slots run from 0 to 3. An index on either side of them gets a name that can be shown,
    // and a button that is not pressed.
    EXPECT_STREQ(gamepadname(4), "No controller");
    EXPECT_STREQ(gamepadname(-1), "No controller");
    EXPECT_EQ(gamepadbutton(0, 1), 1);
    EXPECT_EQ(gamepadbutton(4, 1), 0);
}

TEST_F(Pads, APadWakesAt7500)
{
    pl.joysticks = 2;
    initgamepads();
    // One below the threshold, read three times: repeated small readings do not add up to a wake.
    pl.axis = 7499;
    for (int i = 0; i < 3; i++) EXPECT_EQ(gamepadaxis(0, 0), 0);
    // The size of the reading counts and not its sign, so a push to the negative side wakes the
    // pad too.
    pl.axis = -8000;
    EXPECT_EQ(gamepadaxis(0, 1), 0) << "the read that wakes it still gives 0";
    EXPECT_EQ(gamepadaxis(0, 1), -8000);
    pl.axis = 120;
    EXPECT_EQ(gamepadaxis(0, 3), 120) << "every axis of a woken pad";
    // Waking is kept for each pad. The same reading of 120 that pad 0 now passes on is still held
    // back for pad 1.
    EXPECT_EQ(gamepadaxis(1, 0), 0) << "the other pad still sleeps";
    EXPECT_EQ(gamepadaxis(7, 0), 0);
}

TEST_F(Pads, OnScreenKeyboardOpensOnceAndOnlyOnTheHandheld)
{
    winstate.live = 1;
    // The window must be live and the desktop 1280 by 800 for the keyboard to open, so both are
    // set first and the missing variable is the only reason left for refusing.
    winstate.maxxres = 1280, winstate.maxyres = 800;
    unsetenv("SteamDeck");
    openosk();
    EXPECT_TRUE(pl.started.empty()) << "without the handheld's variable";
    EXPECT_EQ(closeosk(), 0);
    EXPECT_TRUE(pl.started.empty()) << "closing what was never opened runs nothing";
    setenv("SteamDeck", "1", 1);
    openosk();
    // The second call finds the keyboard already open and runs no command.
    openosk();
    ASSERT_EQ(pl.started.size(), 1u);
    // Searching with rfind from position 0 tests the prefix only. What follows the question mark
    // is left open.
    EXPECT_EQ(pl.started[0].rfind("xdg-open steam://open/keyboard?", 0), 0u) << pl.started[0];
    closeosk();
    ASSERT_EQ(pl.started.size(), 2u);
    EXPECT_EQ(pl.started[1], "xdg-open steam://close/keyboard");
    // The variable is still set and the keyboard is closed, so only the width can hold it back.
    // The count stays at one opening and one closing.
    winstate.maxxres = 1920;
    openosk();
    EXPECT_EQ(pl.started.size(), 2u) << "another desktop size";
}

}  // namespace
