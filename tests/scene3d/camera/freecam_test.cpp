/*
 * Checks the free camera: wrapping its yaw, placing it, steering by keys and looking around with
 * the mouse. The functions work on the globals camera and freecam, which the fixture saves, resets
 * for each test and puts back. Keys are asked for through the hook freecamkeyheld, here answered
 * from a set that the tests fill. Mouse movement is the difference between two calls, so a mouse
 * test first makes a call that sets the starting point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "media/gl/glcaps.h"
#include "scene3d/camera/freecam.h"
#include "scene3d/view/camera.h"

namespace {

std::set<camkey> heldkeys;
int heldfixed = -1;  // the fixedkeys the last question came with

int fakekeys(camkey k, int fixedkeys)
{
    heldfixed = fixedkeys;
    return heldkeys.count(k) ? 1 : 0;
}

class FreeCamera : public testing::Test {
protected:
    // These initialisers run when the fixture is built, before SetUp, so they catch the values
    // from before the reset.
    camerarec keptcamera = camera;
    freecamrec keptfree = freecam;
    int (*kepthook)(camkey, int) = freecamkeyheld;
    int keptw = scrw, kepth = scrh;
    void SetUp() override
    {
        camera = camerarec{};
        freecam = freecamrec{};
        freecamkeyheld = fakekeys;
        heldkeys.clear();
    }
    void TearDown() override
    {
        camera = keptcamera;
        freecam = keptfree;
        freecamkeyheld = kepthook;
        scrw = keptw, scrh = kepth;
        heldkeys.clear();
    }
};

TEST_F(FreeCamera, YawWrapsByWholeTurns)
{
    struct row {
        float in, out;
    };
    // Both 180 and -180 are allowed and stay as they are. Others move by whole turns: 725 - 720 =
    // 5, and -540 + 360 = -180.
    const row rows[] = {{190, -170}, {-540, -180}, {180, 180}, {-180, -180}, {0, 0}, {725, 5}, {-190, 170}};
    for (const row &r : rows) {
        camera.yaw = r.in;
        EXPECT_FLOAT_EQ(wrapyaw(), r.out) << r.in;
        EXPECT_FLOAT_EQ(camera.yaw, r.out) << r.in;
    }
    // At this size neighbouring floats lie much further apart than 360, so taking off one turn at
    // a time would leave the value unchanged and loop for ever.
    camera.yaw = 3e30f;
    const float big = wrapyaw();
    EXPECT_TRUE(big >= -180 && big <= 180) << "a huge yaw comes back at once: " << big;
    camera.yaw = NAN;
    EXPECT_EQ(wrapyaw(), 0) << "a broken yaw comes back to the north";
}

TEST_F(FreeCamera, PlacingKeepsTheAnglesOnlyForTheNoYawMark)
{
    camera.pitch = 30, camera.yaw = 45, camera.roll = 5;
    // The yaw -9999 means keep all three angles. A real yaw, as in the second call, also sets
    // pitch and roll to 0.
    placefreecam(10, 20, 30, -9999);
    EXPECT_EQ(camera.x, 10);
    EXPECT_EQ(camera.y, 20);
    EXPECT_EQ(camera.z, 30);
    EXPECT_EQ(camera.pitch, 30);
    EXPECT_EQ(camera.yaw, 45);
    EXPECT_EQ(camera.roll, 5);
    EXPECT_EQ(camera.ox, 0);
    EXPECT_EQ(camera.oy, 10);
    EXPECT_EQ(camera.oz, 20);
    placefreecam(1, 2, 3, 90);
    EXPECT_EQ(camera.yaw, 90);
    EXPECT_EQ(camera.pitch, 0);
    EXPECT_EQ(camera.roll, 0);
}

TEST_F(FreeCamera, SettingGivesTheOffsetsSpeedAndBob)
{
    setfreecam(7, 12, 40, 3);
    // The offsets are stored twice: in camera, where keys and drags then change oy, and in
    // freecam.
    EXPECT_EQ(camera.oy, 7);
    EXPECT_EQ(camera.oz, 12);
    EXPECT_EQ(freecam.speed, 40);
    EXPECT_EQ(freecam.bob, 3);
    EXPECT_EQ(freecam.yofs, 7);
    EXPECT_EQ(freecam.zofs, 12);
}

TEST_F(FreeCamera, DirectionOnItsThreeAxes)
{
    struct row {
        float yaw, pitch, x, y, z;
    };
    // The axes are sin(yaw), -sin(pitch) and -cos(yaw). Pitch does not shorten the level part: at
    // yaw -90 and pitch 30 the x is still a full -1.
    const row rows[] = {{0, 0, 0, 0, -1}, {90, 0, 1, 0, 0}, {-90, 30, -1, -0.5f, 0}, {180, -90, 0, 1, 1}};
    for (const row &r : rows) {
        camera.yaw = r.yaw, camera.pitch = r.pitch;
        EXPECT_NEAR(freecamdir(0), r.x, 1e-5) << r.yaw;
        EXPECT_NEAR(freecamdir(1), r.y, 1e-5) << r.pitch;
        EXPECT_NEAR(freecamdir(2), r.z, 1e-5) << r.yaw;
    }
    EXPECT_EQ(freecamdir(3), 0);
}

TEST_F(FreeCamera, KeysMoveAlongAndAcrossTheHeading)
{
    // Up and down move the eye at half the speed, 1.25 a step. Turning goes at 50 degrees a
    // second, so 5 a step, and with fixed set the turn key does nothing, as the last row shows.
    struct row {
        camkey k;
        float yaw, dx, dz, doy, dyaw;
        int fixed;
    };
    // Speed 25 for 0.1 s: steps of 2.5.
    const row rows[] = {
        {camkey::forward, 0, 0, -2.5f, 0, 0, 1},  {camkey::back, 0, 0, 2.5f, 0, 0, 1},
        {camkey::left, 0, -2.5f, 0, 0, 0, 1},     {camkey::right, 0, 2.5f, 0, 0, 0, 0},
        {camkey::forward, 90, 2.5f, 0, 0, 0, 0},  {camkey::up, 0, 0, 0, 1.25f, 0, 1},
        {camkey::down, 0, 0, 0, -1.25f, 0, 0},    {camkey::turnleft, 0, 0, 0, 0, -5, 0},
        {camkey::turnright, 0, 0, 0, 0, 5, 0},    {camkey::turnleft, 0, 0, 0, 0, 0, 1},
    };
    for (const row &r : rows) {
        camera = camerarec{};
        // Starting at 100 keeps the steps clear of the lower limit of -2, which would hide part of
        // a movement.
        camera.x = camera.z = 100, camera.yaw = r.yaw;
        heldkeys = {r.k};
        steerfreecam(r.fixed, 0.1f);
        EXPECT_NEAR(camera.x, 100 + r.dx, 1e-4) << static_cast<int>(r.k);
        EXPECT_NEAR(camera.z, 100 + r.dz, 1e-4) << static_cast<int>(r.k);
        EXPECT_NEAR(camera.oy, r.doy, 1e-5) << static_cast<int>(r.k);
        EXPECT_NEAR(camera.yaw, r.yaw + r.dyaw, 1e-4) << static_cast<int>(r.k);
        EXPECT_EQ(heldfixed, r.fixed);
    }
}

TEST_F(FreeCamera, SteeringNeverTakesXOrZBelowMinusTwo)
{
    camera.x = camera.z = 0;
    // Each step of 2.5 takes about 1.77 off both x and z, so the limit is reached on the second
    // step and must hold for the rest.
    camera.yaw = -135;  // to the right runs towards smaller x and smaller z
    heldkeys = {camkey::right};
    for (int i = 0; i < 50; i++) {
        steerfreecam(1, 0.1f);
        EXPECT_GE(camera.x, -2);
        EXPECT_GE(camera.z, -2);
    }
    EXPECT_EQ(camera.x, -2);
    EXPECT_EQ(camera.z, -2);
    freecamkeyheld = nullptr;  // no window: nothing is held
    camera.x = 5;
    steerfreecam(0, 1);
    EXPECT_EQ(camera.x, 5);
}

TEST_F(FreeCamera, SteeringWrapsTheYaw)
{
    camera.yaw = 178;
    heldkeys = {camkey::turnright};
    // 178 + 5 = 183, which wraps to -177.
    steerfreecam(0, 0.1f);
    EXPECT_NEAR(camera.yaw, -177, 1e-4);
}

TEST_F(FreeCamera, DraggingWithTheLookButtonSetsTheLookSpeedAndItDecaysAfter)
{
    mousefreecam(0, 100, 100, 2, 0.1f);  // the drag starts
    EXPECT_EQ(freecam.lastx, 100);
    EXPECT_EQ(camera.yaw, 0);
    // The movement of 10 and -4 becomes the look speed, and 0.1 s of it turns the yaw by 1 and,
    // with the sign reversed, the pitch by 0.4.
    mousefreecam(0, 110, 96, 2, 0.1f);
    EXPECT_EQ(freecam.lookx, 10);
    EXPECT_EQ(freecam.looky, -4);
    EXPECT_NEAR(camera.yaw, 1, 1e-5);
    EXPECT_NEAR(camera.pitch, 0.4f, 1e-5);
    mousefreecam(0, 110, 96, 0, 0.1f);  // released: the start is forgotten
    EXPECT_EQ(freecam.lastx, -1);
    // Released, the look speed is divided by 5 dt + 1, here 1.5.
    EXPECT_NEAR(freecam.lookx, 10 / 1.5f, 1e-4);
    EXPECT_NEAR(freecam.looky, -4 / 1.5f, 1e-4);
}

TEST_F(FreeCamera, DraggingWithTheDriftButtonLowersTheEyeAndThePitch)
{
    mousefreecam(0, 50, 50, 4, 0.5f);
    mousefreecam(0, 50, 70, 4, 0.5f);
    EXPECT_EQ(freecam.drifty, 20);
    // Twenty points down over half a second lower the eye by 10 and the pitch by 0.5.
    EXPECT_NEAR(camera.oy, -20 * 25 * 0.04f * 0.5f, 1e-4);
    EXPECT_NEAR(camera.pitch, -20 * 0.05f * 0.5f, 1e-5);
    mousefreecam(0, 50, 70, 0, 0.5f);
    EXPECT_NEAR(freecam.drifty, 20 / 6.0f, 1e-4) << "drift decays by 1 / (10 dt + 1)";
}

TEST_F(FreeCamera, FollowingTheMouseAddsTwiceItsMovementWhileHeld)
{
    mousefreecam(1, 200, 200, 0, 0.1f);
    EXPECT_EQ(freecam.lookx, 0) << "the first point only remembers";
    mousefreecam(1, 205, 190, 2, 0.1f);
    // Moved by 5 and -10, counted twice.
    EXPECT_NEAR(freecam.lookx, 10, 1e-5);
    EXPECT_NEAR(freecam.looky, -20, 1e-5);
    EXPECT_NEAR(camera.yaw, 1, 1e-5);
    EXPECT_NEAR(camera.pitch, 2, 1e-5);
    mousefreecam(1, 300, 300, 0, 0.1f);
    // This kind of mouse divides by 10 dt + 1, here 2, where the drag above divided by 1.5.
    EXPECT_NEAR(freecam.lookx, 5, 1e-5) << "without the button it only decays";
    // The point is still followed without the button, so the next press does not start with a
    // jump.
    EXPECT_EQ(freecam.lastx, 300);
}

TEST_F(FreeCamera, ARecentredMouseReadsItsMovementFromTheMiddle)
{
    scrw = 640, scrh = 400;
    mousefreecam(2, 10, 10, 0, 0.1f);
    // The middle of the 640 x 400 screen is remembered instead of the point passed in, so 330 and
    // 195 below count as 10 and -5, doubled to 20 and -10 with no button held.
    EXPECT_EQ(freecam.lastx, 320);
    EXPECT_EQ(freecam.lasty, 200);
    mousefreecam(2, 330, 195, 0, 0.1f);
    EXPECT_NEAR(freecam.lookx, 20, 1e-5);
    EXPECT_NEAR(freecam.looky, -10, 1e-5);
    const float lx = freecam.lookx;
    mousefreecam(7, 0, 0, 2, 0.1f);
    EXPECT_EQ(freecam.lookx, lx) << "an unknown kind leaves the look alone";
}

TEST_F(FreeCamera, TheEyeBobsWithThePhase)
{
    setfreecam(0, 0, 20, 5);
    // A quarter turn, where the sine is 1 and the bob at its highest: 20 x 5 x 0.0004 = 0.04. The
    // height is taken from this phase before the call moves it on by dt.
    freecam.phase = 3.14159265f / 2;
    mousefreecam(7, 0, 0, 0, 0.25f);
    EXPECT_NEAR(camera.oy, 20 * 5 * 0.0004f, 1e-6);
    EXPECT_NEAR(freecam.phase, 3.14159265f / 2 + 0.25f, 1e-6);
}

}  // namespace
