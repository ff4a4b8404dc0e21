/*
 * Checks that a percentage becomes a level from 1 to 128, rounded down (3 percent is 3.84, kept as
 * 3), and that sound_init returns 0 with soundopen 0.
 */
#include <gtest/gtest.h>

#include "media/sound/mixer.h"

namespace {

TEST(Mixer, MasterLevelFromPercent)
{
    struct row { int percent, want; };
    const row rows[] = {{50, 64}, {100, 128}, {0, 1}, {-20, 1}, {250, 128}, {1, 1}, {3, 3}};
    for (const row &r : rows) {
        setmastervolume(r.percent);
        EXPECT_EQ(mastervol, r.want) << r.percent;
    }
}

TEST(Mixer, NoDeviceMeansSilence)
{
    EXPECT_EQ(sound_init("Varnholde 6", 8, ".", "./vrn6icon32.png", 32, "game", "vrn6"), 0);
    EXPECT_EQ(soundopen, 0);
}

}  // namespace
