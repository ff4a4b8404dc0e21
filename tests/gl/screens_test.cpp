// Drawing with a real GL context: a window on a virtual screen with
// software GL, the seam and the test clock fixed, and the pictures of the
// display modes compared with reference pictures in tests/fixtures/screens/
// (each channel within 8 on at least 99.5 % of the pixels). With
// VRN_REMAKE_SCREENS=1 the run writes the references instead
// (scripts/remake-screens).
#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/frame/scenes.h"
#include "gui/frame/shot.h"
#include "gui/scene/titleview.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/gl/texture.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "screens/gfxquality.h"
#include "screens/glflush.h"
#include "startup/folders.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"

namespace {

constexpr int W = 640, H = 400;

class Window : public testing::Environment {
public:
    void SetUp() override
    {
        resetsettings();
        settings.fullscreen = 0;
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
        initsprites(datapath);
        seamfix(1);
        testclockstart(1000);
        seticonpath((std::string(datapath) + "/vrn6icon.bmp").c_str());
        ASSERT_EQ(opengl_init("Varnholde 6", W, H, 24, 16, 1, 0, 0), 1);
        setfullres(-2, -2);
        setwinres(W, H);
        SetGraphicsQuality(10);
        InitGLStuff();
    }
};
const auto *env = testing::AddGlobalTestEnvironment(new Window);

// Compares the picture with its reference, or makes the reference.
void matches(const std::string &name, const std::string &shot)
{
    const std::string ref = std::string(VRN_FIXTURES) + "/screens/" + name + ".png";
    unsigned char *a = nullptr, *b = nullptr;
    unsigned aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_EQ(lodepng_decode32_file(&a, &aw, &ah, shot.c_str()), 0u) << "no picture was taken";
    if (const char *r = std::getenv("VRN_REMAKE_SCREENS"); r && *r == '1') {
        ASSERT_EQ(lodepng_encode32_file(ref.c_str(), a, aw, ah), 0u);
        std::free(a);
        return;
    }
    ASSERT_EQ(lodepng_decode32_file(&b, &bw, &bh, ref.c_str()), 0u) << "missing reference " << ref;
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    long bad = 0;
    for (size_t i = 0; i < static_cast<size_t>(aw) * ah; i++)
        for (int c = 0; c < 3; c++)
            if (std::abs(a[i * 4 + c] - b[i * 4 + c]) > 8) {
                bad++;
                break;
            }
    EXPECT_LE(bad, static_cast<long>(aw) * ah / 200) << name << ": " << bad << " pixels differ";
    std::free(a);
    std::free(b);
}

std::string shotpath(const std::string &name) { return testing::TempDir() + name + ".png"; }

void picture(const std::string &name, int mode)
{
    const std::string p = shotpath(name);
    std::remove(p.c_str());
    shotnextframe(p.c_str());
    modechange(0, mode);
    matches(name, p);
}

bool hasmodels()
{
    for (int y = 0; y < terr.th; y++)
        for (int x = 0; x < terr.tw; x++) {
            const int k = getterraintile(x, y);
            if (k >= 0 && k < TERRKINDS && terrobj[k].source == src_model) return true;
        }
    return false;
}

TEST(Screens, TitleViewForestWithAFort)
{
    // The benchmark's first scene is always forest by a coast; its fort
    // and whether the ground lets the walls stand come from the seed.
    benchscene = 1;
    int seed = 1;
    for (; seed < 400; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        if (land[0].fortnr == 0) continue;
        seamfix(7);
        setgamernd(seed);
        SetMainEventMode(-1);
        modechange(0, 9);
        if (hasmodels()) break;
    }
    ASSERT_LT(seed, 400) << "no seed below 400 builds a fort";
    seamfix(7);
    setgamernd(seed);
    SetMainEventMode(-1);
    picture("title-forest-fort", 9);
    benchscene = 0;
}

TEST(Screens, TitleViewAtSea)
{
    int seed = 1;
    for (; seed < 400; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        if (landmap[0].terrain & 4) break;
    }
    ASSERT_LT(seed, 400);
    seamfix(9);
    setgamernd(seed);
    SetMainEventMode(-1);
    picture("title-sea", 9);
}

TEST(Screens, ParticleFlightAfterItsWarmUp)
{
    seamfix(3);
    SetMainEventMode(2);
    picture("flight", 0);
}

TEST(Screens, PlainBackground)
{
    picture("plain", 4);
}

// A flat screen for 2D drawings as the GUI has it: pixels from the bottom
// left, y up, no depth test.
void flatscreen()
{
    ASSERT_EQ(scrw, W);
    ASSERT_EQ(scrh, H);
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.18f, 0.22f, 0.28f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    resetrenderstate();
}

void screenpicture(const std::string &name)
{
    const std::string p = shotpath(name);
    std::remove(p.c_str());
    ASSERT_EQ(savescreenshot(p.c_str()), 1);
    matches(name, p);
    glEnable(GL_DEPTH_TEST);
    setspritevirtual(800, 600);
}

TEST(Screens, SpritesInTheirVariantsMirroredRotatedAndInParts)
{
    flatscreen();
    // The virtual screen is half the window: every sprite shows twice as
    // large in pixels.
    setspritevirtual(W / 2, H / 2);
    const int variants[] = {0, 4, 8, 14, 18, 24};
    for (int k = 0; k < 6; k++) {
        dsa_std(27, 0, variants[k], 5 + 50.0f * k, 155, 40, 40);
        dsa_std(0, 51 + k % 5, variants[k], 5 + 50.0f * k, 126, 24, 24);
        dsa_std(28, 47, variants[k], 5 + 50.0f * k, 102, 20, 20);
    }
    dsa(28, 27, 0, 5, 75, 40, 20, 1, 1);
    dsa(28, 27, 0, 50, 75, 40, 20, -1, 0.5f);  // mirrored
    dsa(28, 27, 0, 95, 75, 40, 20, 0.5f, 1);   // the left half stretched
    for (int k = 0; k < 4; k++) dcsp_std(28, 27, 2, 170 + 35.0f * k, 85, 0, 0, 30.0f * k);
    dsp(27, 5, 2, 5, 5, 50, 50, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f);
    dsp(27, 5, 2, 60, 5, 50, 50, 0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 1);
    dsa_std(28, 59, 4, 120, 5, 60, 60);
    dsa_std(27, 73, 4, 190, 20, 16, 16);
    dsa_std(27, 74, 4, 215, 10, 8, 32);
    dsa_std(0, 62, 2, 235, 20, 8, 8);
    screenpicture("sprites");
}

TEST(Screens, TextInThreeFontsScaledCentredAndIn3D)
{
    flatscreen();
    const std::string fonts[] = {std::string(datapath) + "/guifont.ttf", std::string(datapath) + "/guifont_fancy.ttf",
                                 std::string(datapath) + "/guifont_texty.ttf"};
    const int sizes[] = {8, 10, 12, 16, 20, 24};
    for (int f = 0; f < 3; f++) {
        float y = H - 4;
        for (int sz : sizes) {
            y -= sz + 4;
            printtext(fonts[f].c_str(), 6 + 212.0f * f, y, static_cast<float>(sz), 0, 1, 1, 0.85f, 1,
                      ("Varnholde " + std::to_string(sz)).c_str());
        }
    }
    printtext(fonts[1].c_str(), 6, H - 180, 64, 0, 0.9f, 0.7f, 0.3f, 1, "Gate 64");
    printtext(fonts[2].c_str(), 300, H - 165, 40, 4, 0.6f, 0.9f, 0.6f, 1, "scaled 40");
    printtextc(fonts[0].c_str(), W / 2.0f, H - 215, 28, 0, 1, 1, 1, 1, "centred on the window");
    printtextc(fonts[2].c_str(), W / 2.0f, H - 255, 32, 4, 0.8f, 0.8f, 1, 1, "centred and scaled");
    // Text standing in a small 3D scene, seen from in front.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.1, 0.1, -0.0625, 0.0625, 0.2, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, -1.6f, -8);
    textcamheading = 20;
    printtext3d(fonts[1].c_str(), 0, 0, 0, 0.8f, 0, 1, 0.5f, 0.3f, 1, "in the world");
    textcamheading = 0;
    printtext3d(fonts[0].c_str(), -1.5f, 0.9f, -3, 0.6f, 4, 0.5f, 0.8f, 1, 1, "far and scaled");
    screenpicture("text");
}

TEST(Screens, AWindowSwitchFlushesAndReloadsOnceAndEndsTheWait)
{
    modechange(0, 4);
    for (int i = 0; i < 2; i++) {
        const int f = glflushes, r = glreloads;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&e);
        modechange(9, 4);  // ends only by the display change
        EXPECT_EQ(glflushes, f + 1);
        EXPECT_EQ(glreloads, r + 1);
        EXPECT_EQ(winstate.flushed, 0);
    }
    EXPECT_EQ(winstate.fullscreen, 0) << "window, Alt+Return, window";
}

TEST(ScreensDeath, AGLErrorAtDebugLevelThreeEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fail = [] {
        nocrashbox = 1;
        debuglevel = 3;
        glEnable(0xFFFF);
        glcheck("test");
        std::_Exit(7);
    };
    EXPECT_EXIT(fail(), testing::ExitedWithCode(1), "OpenGL error");
}

}  // namespace
