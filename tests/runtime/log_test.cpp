#include <gtest/gtest.h>

#include "runtime/log.h"

TEST(Log, NothingBelowLevel)
{
    debuglevel = 0;
    testing::internal::CaptureStdout();
    dbg("hidden %d\n", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    debuglevel = 1;
}
