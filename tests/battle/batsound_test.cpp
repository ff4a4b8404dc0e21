// The battle-sound queue: nothing while no battle is shown, delays and
// volume by battle speed, free entries reused, the pitch rules and the
// stereo position.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/batsound.h"
#include "world/battle/battlefield.h"
#include "scene3d/view/camera.h"
#include "media/sound/mixer.h"
#include "media/sound/samples.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

namespace {

// Runs each test against the one global sound queue, starting it empty with a battle shown at
// speed 100 and no slowdown. The tests push sounds with batsound, let batambient take out those
// that are due, and read entries back by index. TearDown empties the queue and closes the battle
// view so that later tests don't inherit them.
class BatSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        seamfix(17);
        clearbatsounds();
        batview_open = 1;
        batspeed = 100;
        batland = -1;
        soundslowdown = 0;
    }
    void TearDown() override
    {
        clearbatsounds();
        batview_open = 0;
        batspeed = 100;
        soundslowdown = 0;
        seamunfix();
    }
};

TEST_F(BatSound, NothingQueuedWhileNotShown)
{
    batview_open = 0;
    batspeed = 10000;
    batsound(20, 200, 128, 350);
    EXPECT_EQ(batsoundswaiting(), 0);
    EXPECT_EQ(batsoundhighest(), -1);
}

TEST_F(BatSound, FastBattlesShortenDelaysAndSoften)
{
    batspeed = 3000;
    for (int i = 0; i < 20; i++) batsound(20, 150, 128, 350);
    EXPECT_EQ(batsoundswaiting(), 20);
    for (int i = 0; i < 20; i++) {
        int vol = 0, pan = 0, due = 0;
        EXPECT_EQ(batsoundat(i, &vol, &pan, &due), 20);
        EXPECT_EQ(vol, 100);  // 150 x 100 / 150
        // 350 x 100 / 3000 is 11 in whole numbers.
        EXPECT_LE(due, 11);
    }
    // The earlier 20 sounds still wait, so this one lands at index 20. Dividing by 116.67 instead
    // of 116 would give 99.
    batspeed = 200;  // 100 / (100/6 + 100): 16 is the integer part
    batsound(20, 116, 128, 0);
    int vol = 0;
    batsoundat(20, &vol, nullptr, nullptr);
    EXPECT_EQ(vol, 100);
}

TEST_F(BatSound, FullQueueDropsTheNewSound)
{
    // The long delay keeps every entry waiting, so the last five calls find no free one.
    for (int i = 0; i < BATSOUNDS + 5; i++) batsound(20, 100, 128, 100000);
    EXPECT_EQ(batsoundswaiting(), BATSOUNDS);
}

TEST_F(BatSound, FreeEntriesAreReusedAndTheTopFalls)
{
    batsound(20, 100, 128, 100000);  // not due for a long time
    batsound(21, 100, 128, 0);       // due now
    batsound(22, 100, 128, 100000);
    batambient();
    // A free entry reads as -1; the top stays at 2 because entry 2 still waits above the gap.
    EXPECT_EQ(batsoundat(1, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(batsoundhighest(), 2);
    batsound(23, 100, 128, 100000);
    EXPECT_EQ(batsoundat(1, nullptr, nullptr, nullptr), 23);

    clearbatsounds();
    batsound(20, 100, 128, 100000);
    batsound(21, 100, 128, 0);
    batsound(22, 100, 128, 0);
    batambient();
    // Entries 1 and 2 both came free, so the top drops past the two of them to entry 0.
    EXPECT_EQ(batsoundhighest(), 0);
    EXPECT_EQ(batsoundswaiting(), 1);
}

TEST_F(BatSound, PitchByModeAndTimeSlow)
{
    const int saved = settings.randpitch;
    // With no random spread the expected pitches are exact; TearDown doesn't restore this setting,
    // so the test does.
    settings.randpitch = 0;
    struct row {
        int mode;
        int slowdown;
        // A slowdown of 3 divides the pitch by 3 in modes 0 and 5, while mode 2 ignores it.
        float expect;
    } rows[] = {{0, 0, 1.0f}, {3, 0, 1.0f}, {5, 0, 1.0f}, {0, 3, 1.0f / 3}, {5, 3, 1.0f / 3}, {2, 3, 1.0f}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " slow " << r.slowdown);
        sound[40].smpmode = static_cast<int16_t>(r.mode);
        soundslowdown = r.slowdown;
        EXPECT_FLOAT_EQ(soundpitch(40), r.expect);
    }
    EXPECT_FLOAT_EQ(soundpitch(-1), 1.0f);
    settings.randpitch = 100;
    sound[40].smpmode = 5;
    soundslowdown = 0;
    for (int i = 0; i < 50; i++) {
        const float p = soundpitch(40);
        EXPECT_GE(p, 1.0f - 100 * 0.5f * 0.05f - 1e-4f);
        EXPECT_LE(p, 1.0f + 100 * 0.5f * 0.05f + 1e-4f);
    }
    settings.randpitch = saved;
    sound[40].smpmode = 0;
}

TEST_F(BatSound, StereoPositionFromTheColumn)
{
    battlefield.width = 100;
    bforiginx = 10;
    camera.x = 60;  // looks at column 50
    EXPECT_EQ(soundpan(9999), 128);
    EXPECT_EQ(soundpan(50), 128);
    // One column right of centre adds 128 / 100, cut to 1.
    EXPECT_EQ(soundpan(51), 129);
    EXPECT_EQ(soundpan(-50), 0);  // 100 columns left
    // 150 columns right would give 128 + 192 = 320, so the result is held at 255.
    EXPECT_EQ(soundpan(200), 255);
    // Without a width there is nothing to scale by, and the sound stays centred.
    battlefield.width = 0;
    EXPECT_EQ(soundpan(50), 128);
}

}  // namespace
