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
#include "media/sprite/sprstore.h"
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
