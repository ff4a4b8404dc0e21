/*
 * Follows weather particles from the choice of a kind through spawning and moving to culling. They
 * live in the global array weather, where hweather is the highest index in use and not a count,
 * and setweathertype must come before spawning because it sets the shared kind. The fixture clears
 * the pool before and after, so slot numbers start at 0 in each test.
 */
#include <gtest/gtest.h>

#include "runtime/seam.h"
#include "scene3d/fxcalls.h"
#include "scene3d/weather.h"

namespace {

class Weather : public testing::Test {
protected:
    void SetUp() override
    {
        seamfix(3);
        resetfxcalls();
        clearweather();
    }
    void TearDown() override
    {
        clearweather();
        seamunfix();
    }
};

}  // namespace

TEST_F(Weather, StillMotesNeverMoveYetTheTopIsLowered)
{
    setweathertype(27, 223, 0, 0, 0, weather_forever);
    EXPECT_TRUE(weatherkind.still);
    spawnweather(5, 0, 0, 0, 10, 10, 10);
    ASSERT_EQ(hweather, 4);
    const weatherpart before = weather[2];
    // Killing the two top slots leaves 2 as the highest live one; moveweather must lower hweather
    // to it although still motes keep their place.
    weather[4].life = 0;
    weather[3].life = 0;
    moveweather(10);
    EXPECT_FLOAT_EQ(weather[2].x, before.x);
    EXPECT_FLOAT_EQ(weather[2].life, weather_forever);
    EXPECT_EQ(hweather, 2);
}

TEST_F(Weather, TumblingSnowAgesEvenWhenEndless)
{
    setweathertype(27, 73, 0, -3, 0, weather_forever);
    EXPECT_TRUE(weatherkind.tumble);
    EXPECT_FALSE(weatherkind.still);
    spawnweather(1, 0, 10, 0, 0, 0, 0);
    moveweather(1);
    EXPECT_FLOAT_EQ(weather[0].life, weather_forever - 1);
    // One second at a speed of -3 takes the height from 10 to 7.
    EXPECT_FLOAT_EQ(weather[0].y, 7);
    setweathertype(27, 74, -18, -30, 0, 0.6f);
    spawnweather(1, 0, 10, 0, 0, 0, 0);
    // Longer than the life of 0.6, so the second particle, in slot 1, ends below zero.
    moveweather(0.7f);
    EXPECT_LE(weather[1].life, 0);
    EXPECT_EQ(weathercursor, 1);
}

TEST_F(Weather, DrawnOnlyBetweenTheCameraAndHalfTheFog)
{
    struct row {
        float z;
        bool shows;
    };
    // Camera at z 50, fog end 40: drawn for 30 < z < 50.
    const row rows[] = {{49, true}, {31, true}, {50, false}, {55, false}, {30, false}, {0, false}};
    for (const row &r : rows)
        EXPECT_EQ(weathershows(r.z, 50, 40), r.shows) << r.z;
}

TEST_F(Weather, ClearReusesTheLowestSlotsAndCullFreesBelowGround)
{
    setweathertype(27, 74, -18, -30, 0, 0.6f);
    spawnweather(10, 0, 1, 0, 1, 1, 1);
    clearweather();
    EXPECT_EQ(newweather(1, 1, 1), 0);
    EXPECT_EQ(newweather(1, -1, 1), 1);
    EXPECT_EQ(hweather, 1);
    // With the ground at 0, the particle at height -1 is culled and the one at height 1 stays.
    fxcalls.height = [](float, float) { return 0.0f; };
    EXPECT_EQ(cullweather(), 1);
    EXPECT_EQ(hweather, 0);
    EXPECT_EQ(newweather(2, 2, 2), 1);
    // A negative slot is ignored.
    killweather(-1);
    killweather(1);
    EXPECT_EQ(hweather, 0);
}
