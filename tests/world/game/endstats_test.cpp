// The end-of-game statistics as the program starts with them are the
// emptied statistics of a reset: no turn recorded, every value zero.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "world/game/endstats.h"

namespace {

int loadedasemptied()
{
    auto atload = std::make_unique<endstatsrec>();
    std::memcpy(atload.get(), &endstats, sizeof endstats);
    // Whatever a game left behind is gone again after the reset.
    endstats.natval[3][7][11] = 5;
    endstats.landbyte[1][2][3] = 9;
    endstats.turns = 40;
    clearendstats();
    if (atload->turns != -1) return 2;
    return std::memcmp(atload.get(), &endstats, sizeof endstats) == 0 ? 0 : 1;
}

TEST(EndStats, AtLoadTheyAreTheEmptiedStatistics)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(loadedasemptied()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
