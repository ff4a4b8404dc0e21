// The title view's province, its intro camera path and the battle camera's
// steering, at fixed seeds and on fixed ground.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "scene3d/view/bvstate.h"
#include "gui/input/events.h"
#include "gui/scene/steer.h"
#include "gui/scene/titleview.h"
#include "media/gl/glcaps.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/view/camera.h"
#include "world/battle/battlefield.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

namespace {

// Checks the province RandomizeLand rolls for the title view, the camera flights of
// followintropath, the steering by keycamera and movecamera, and the ground rectangle found by
// viewboundswith. All of these work on globals such as landmap, battlefield, camera and the height
// field. The fixtures therefore put the ground and camera in a known state first, and tests that
// switch on a special scene switch it off again. Expected positions are worked out from the speeds
// and path points given here.
constexpr uint64_t sea = 0x4, forest = 0x80, swamp = 0x20, coast = uint64_t{1} << 28;

// Replaces the shared height field by a square of one height. Tests that depend on the ground call
// it first, since another test may have left a different size or height.
void flatground(int size, float h)
{
    hfdata.w = hfdata.h = size;
    for (int x = 0; x < size; x++)
        for (int y = 0; y < size; y++) hfat(x, y) = h;
}

TEST(TitleView, BenchmarkScenesAreFixedWhateverTheRolls)
{
    // Scene 1 must give forest and scene 2 swamp, each with the coast bit and nothing else,
    // whatever the seed.
    for (int scene : {1, 2}) {
        benchscene = scene;
        for (int seed = 1; seed <= 40; seed++) {
            setgamernd(seed * 7919);
            RandomizeLand(0);
            EXPECT_EQ(landmap[0].terrain, coast | (scene == 1 ? forest : swamp)) << seed;
            EXPECT_EQ(land[0].scale[sc_cold], 0);
            EXPECT_EQ(battlefield.snow, 0);
            EXPECT_EQ(battlefield.rain, 0);
        }
    }
    // Left set, this would fix the provinces of the later tests as well. The checks above are
    // EXPECTs, so a failure still gets here.
    benchscene = 0;
}

TEST(TitleView, CreditsAreNeverAtSeaAndAlwaysSnowy)
{
    creditsrunning = 1;
    for (int seed = 1; seed <= 60; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        EXPECT_FALSE(landmap[0].terrain & sea) << seed;
        EXPECT_EQ(battlefield.snow, 1);
        EXPECT_EQ(battlefield.rain, 0);
        EXPECT_EQ(land[0].scale[sc_cold], 3);
    }
    creditsrunning = 0;
}

TEST(TitleView, RandomProvincesVaryAndRepeat)
{
    int seas = 0, forts = 0, coasts = 0;
    uint64_t first[20];
    for (int seed = 0; seed < 200; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        const uint64_t t = landmap[0].terrain;
        // The first 20 results are kept so that the same seeds can be rolled again below and
        // compared.
        if (seed < 20) first[seed] = t;
        seas += (t & sea) != 0;
        coasts += (t & coast) != 0;
        forts += land[0].fortnr > 0;
        EXPECT_FALSE((t & sea) && (t & coast)) << "a sea is no coast";
        EXPECT_EQ(landmap[0].groundcol[0], -1);
    }
    // The counts only need to show that each kind turns up within 200 seeds; how often is left
    // open.
    EXPECT_GT(seas, 0);
    EXPECT_GT(forts, 0);
    EXPECT_GT(coasts, 0);
    for (int seed = 0; seed < 20; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        EXPECT_EQ(landmap[0].terrain, first[seed]) << "the game generator repeats";
    }
    // A negative province number ends the program with code 1 and "rndlnd" on the error output.
    // EXPECT_EXIT runs the call in a child process, so the test itself goes on.
    EXPECT_EXIT(RandomizeLand(-1), testing::ExitedWithCode(1), "rndlnd");
}

class Intro : public testing::Test {
protected:
    void SetUp() override
    {
        flatground(200, 0);
        // With the sea this low and the ground at 0, nothing lifts the camera off the path, and
        // the tests see the plain interpolation.
        terr.sealevel = -9999;
        intropath = intropathrec{};
        intropath.way[0] = {10, 20, 100, 8, 4, 2};
        intropath.way[1] = {30, 40, 50, 16, 8, 4};
        for (int i = 2; i < 8; i++) intropath.way[i] = {static_cast<float>(i), 30, 60, 0, 0, 0};
        // A flight uses two neighbouring points, start and start + 1, so the 8 points make 4
        // flights.
        intropath.flights = 4;
    }
};

TEST_F(Intro, HalfASecondAdvancesHalfOf145)
{
    followintropath(0.5f);
    // u is about 0.00345, so x has gone from 10 to about 10.07 on its way to 30.
    const float u = 0.5f / 145;
    EXPECT_FLOAT_EQ(intropath.progress, u);
    EXPECT_FLOAT_EQ(camera.x, 10 + 20 * u);
    EXPECT_FLOAT_EQ(camera.y, 20 + 20 * u);
    EXPECT_FLOAT_EQ(camera.z, 50 + 50 * u) << "z runs from the second point back to the first";
    EXPECT_FLOAT_EQ(camera.yaw, 4 + 4 * u);
    EXPECT_FLOAT_EQ(camera.roll, 2 + 2 * u);
    EXPECT_FLOAT_EQ(camera.oy, 0);
}

TEST_F(Intro, FlightsFollowEvery145Seconds)
{
    // A step of exactly 145 seconds ends the flight: progress returns to 0 and start moves on by
    // 2. Three such steps reach 6 and the fourth wraps to 0.
    followintropath(145);
    EXPECT_EQ(intropath.start, 2);
    EXPECT_FLOAT_EQ(intropath.progress, 0);
    for (int i = 0; i < 2; i++) followintropath(145);
    EXPECT_EQ(intropath.start, 6);
    followintropath(145);
    EXPECT_EQ(intropath.start, 0) << "back to the first flight after 580 s";
}

TEST_F(Intro, TheCameraStaysAboveWaterAndGround)
{
    intropath.way[0].y = intropath.way[1].y = 1;
    terr.sealevel = 10;
    // A step of no time places the camera without moving it along. The path lies at height 1, so
    // the water at 10 lifts it to 13, 3 above the surface, and the ground at 25 later lifts it to
    // 28.
    followintropath(0);
    EXPECT_FLOAT_EQ(camera.y, 13);
    terr.sealevel = -9999;
    flatground(200, 25);
    followintropath(0);
    EXPECT_FLOAT_EQ(camera.y, 28);
    // The pitch is limited by the height over the ground: at 28 above ground of 25 it may be at
    // most 1.5.
    EXPECT_LE(camera.pitch, (camera.y - 25) / 2);
}

TEST_F(Intro, WayPointsKeepClearOfTheGround)
{
    seamfix(5);
    setintropath(2, forest);
    EXPECT_EQ(intropath.flights, 4);
    for (const introwayrec &w : intropath.way) {
        // Points are placed in the middle fifth of the ground, from 80 up to but not including 120
        // on a field of 200.
        EXPECT_GE(w.x, 200 * 0.4f);
        EXPECT_LT(w.x, 200 * 0.6f);
        EXPECT_GE(w.y, 4);
        EXPECT_EQ(w.roll, 0);
        if (w.y < 10) {
            EXPECT_EQ(w.pitch, 0);
        }
    }
    // Ground that rises everywhere around every point: after a hundred tries
    // the lowest candidate is kept instead of searching for ever.
    for (int x = 0; x < 200; x++)
        for (int y = 0; y < 200; y++) hfat(x, y) = ((x + y) % 2) * 100.0f;
    // That this call returns at all is part of the check, as no point on this ground of
    // alternating 0 and 100 can pass.
    setintropath(2, forest);
    EXPECT_EQ(intropath.flights, 4);
    seamunfix();
}

class Steer : public testing::Test {
protected:
    void SetUp() override
    {
        flatground(400, 0);
        clearkeystate();
        camera = camerarec{};
        camera.x = 200, camera.z = 300;
        cammotion = cammotionrec{};
        // freemove 2 lets the camera leave the battlefield's surroundings; the bounds test sets it
        // to 0. Motion carries over from call to call, so cammotion is cleared above as well.
        bvsw.freemove = 2;
        bvsw.camkeys = 1;
        camshake = 0;
    }
    void TearDown() override
    {
        clearkeystate();
        bvsw.freemove = 0;
    }
};

TEST_F(Steer, UpForOneSecondMoves20TowardsMinusZ)
{
    input.keystate[key_up] = 1;
    // 50 steps of 0.02 s make one second; at 20 a second each step moves 0.4.
    for (int i = 0; i < 50; i++) keycamera(0.02f);
    EXPECT_NEAR(camera.z, 300 - 20, 1e-3);
    EXPECT_NEAR(camera.x, 200, 1e-3);
    input.keystate[key_up] = 0;
    const float z = camera.z;
    // The key is up, so the last step of 0.4 fades by 0.93 for these 5 ms, and the camera still
    // moves 0.372.
    keycamera(0.005f);
    EXPECT_NEAR(z - camera.z, 0.4f * 0.93f, 1e-5) << "0.93 per 5 ms once released";
    keycamera(0.02f);
    // 20 ms are four more periods of 5 ms, five in all since the release, which leaves about
    // 0.278. The sign is negative because up moves towards minus z.
    EXPECT_NEAR(cammotion.dz, -0.4f * std::pow(0.93f, 5), 1e-5);
}

TEST_F(Steer, ShiftMovesAQuarter)
{
    input.keystate[key_up] = 1;
    input.keystate[key_lshift] = 1;
    // A quarter of 0.4 is 0.1 a step, so 5 in the second.
    for (int i = 0; i < 50; i++) keycamera(0.02f);
    EXPECT_NEAR(camera.z, 300 - 5, 1e-3);
}

TEST_F(Steer, TheBattleCameraStaysNearTheField)
{
    bvsw.freemove = 0;
    bforiginx = 100, bforiginy = 100;
    // The field now runs from 100 to 130 both ways. Moving by -50 from 120 would reach 70 and is
    // held at 105; moving to 410 is held at 395 on ground of 400.
    battlefield.width = battlefield.height = 30;
    camera.z = 120;
    movecamera(0, 0, -50);
    EXPECT_FLOAT_EQ(camera.z, 105) << "no nearer than 5 past the near edge";
    camera.z = 400;
    movecamera(0, 0, 10);
    EXPECT_FLOAT_EQ(camera.z, 395) << "nor within 5 of the ground's far side";
    camera.z = 170;  // 40 beyond the far edge
    camera.x = 100;
    // Sideways the camera may go 5 outside the field: 80 is held at 95, and 195 at 135.
    movecamera(-20, 0, 0);
    EXPECT_FLOAT_EQ(camera.x, 95);
    movecamera(100, 0, 0);
    EXPECT_FLOAT_EQ(camera.x, 135);
    EXPECT_FLOAT_EQ(clampbattlex(0, 170), 95);
    EXPECT_GE(camera.oy + camera.y, 2) << "the eye stays above the ground";
}

TEST_F(Steer, ASleepingPadDoesNotMove)
{
    // No pad is open in this test binary: the camera holds still.
    for (int i = 0; i < 10; i++) keycamera(0.02f);
    EXPECT_FLOAT_EQ(camera.z, 300);
}

TEST(ViewBounds, TheGroundTheViewSees)
{
    flatground(512, 0);
    scrw = 800, scrh = 600;
    // A camera 50 above (100, 100) looking straight down.
    double proj[16], model[16];
    const int view[4] = {0, 0, 800, 600};
    // The cotangent of half the view angle, for a view 60 degrees high; the width follows from the
    // aspect of 4 to 3.
    const double f = 1 / std::tan(30 * M_PI / 180);
    const double a = 800.0 / 600, n = 1, fa = 1000;
    // Both matrices are written column by column, as OpenGL stores them, so the last four numbers
    // here are the fourth column and not the bottom row.
    const double p[16] = {f / a, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa), 0};
    std::copy(p, p + 16, proj);
    // Rotate 90 degrees about x (looking down), then translate by -(100, 50, 100).
    const double m[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, -100, 100, -50, 1};
    std::copy(m, m + 16, model);
    viewboundswith(model, proj, view, 0, 10);
    // Half the view at 50 below spans 50 * tan(30) = 28.9 along z and 38.5 along x.
    EXPECT_NEAR(viewrect.x0, 100 - 38.5 - 1, 1.5);
    // The rectangle is expected one unit wider on each side than the view itself, so x runs from
    // about 60.5 to 139.5.
    EXPECT_NEAR(viewrect.x1, 100 + 38.5 + 1, 1.5);
    EXPECT_NEAR(viewrect.z0, 100 - 28.9 - 1, 1.5);
    EXPECT_NEAR(viewrect.z1, 100 + 28.9 + 1, 1.5);
    // The z range is reversed on purpose, with its low end past its high end. It must come out as
    // 0 to 0, while x is cut to the last index, 511.
    viewrect = {-50, 900, 700, -3};
    clampviewbounds();
    EXPECT_EQ(viewrect.x0, 0);
    EXPECT_EQ(viewrect.x1, 511);
    EXPECT_EQ(viewrect.z0, 0);
    EXPECT_EQ(viewrect.z1, 0);
}

}  // namespace
