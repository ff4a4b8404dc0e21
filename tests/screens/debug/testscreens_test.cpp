// The developer's test screens: a site's terrain box, the flags of every
// nation, the sound list and the heat grid's brightness.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/record/record.h"
#include "media/sound/samples.h"
#include "media/sprite/sprstore.h"
#include "screens/debug/testscreens.h"
#include "tests/builtindata.h"
#include "tests/screens/turn/recsetup.h"
#include "world/provinces/sites.h"

namespace testscreenstest {

struct DevScreens : testing::Test {
    void SetUp() override
    {
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
    }
    void TearDown() override { screenrecstop(); }
};

int shown = 1;

// Every land bit at once reads "anyland", then the water bits follow.
TEST_F(DevScreens, ASiteBoxNamesItsTerrain)
{
    const siterec kept = site[shown];
    std::strcpy(site[shown].name, "Fixture Spring");
    site[shown].loc = 0x1f | (1 << 6) | (1 << 7) | (1 << 5) | (1 << 17);
    const std::string got = recordscreen([] { featlistbox(shown); }, "-\nkey esc\n");
    site[shown] = kept;
    const size_t any = got.find("text'anyland'"), sea = got.find("text'sea'"), shallow = got.find("text'shallow'");
    ASSERT_NE(any, std::string::npos) << got.substr(0, 2000);
    ASSERT_NE(sea, std::string::npos);
    ASSERT_NE(shallow, std::string::npos);
    EXPECT_LT(any, sea);
    EXPECT_LT(sea, shallow);
    EXPECT_EQ(got.find("text'plain'"), std::string::npos);
    EXPECT_NE(got.find("Fixture Spring"), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(DevScreens, TheFlagsOfEveryNation)
{
    builtindata data;
    const std::string got = recordscreen(flagbrowser, "-\nclickon Exit\n");
    EXPECT_NE(got.find("tip'5 "), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(DevScreens, TheSoundListLeavesOutPlaceholders)
{
    soundrec kept[3] = {sound[0], sound[1], sound[2]};
    std::strcpy(sound[0].name, "xxx");
    std::strcpy(sound[1].name, "...");
    std::strcpy(sound[2].name, "horn.wav");
    const std::string got = recordscreen(soundtest, "-\nkey return\n");
    for (int i = 0; i < 3; i++) sound[i] = kept[i];
    EXPECT_NE(got.find("'2  horn.wav'"), std::string::npos);
    EXPECT_EQ(got.find("'0  xxx'"), std::string::npos);
    EXPECT_EQ(got.find("'1  ...'"), std::string::npos);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST(HeatGrid, BrightnessOfACell)
{
    EXPECT_FLOAT_EQ(heatbrightness(0), 0.0f);
    EXPECT_FLOAT_EQ(heatbrightness(1), 0.505f);
    EXPECT_FLOAT_EQ(heatbrightness(100), 1.0f);
}

}  // namespace testscreenstest
