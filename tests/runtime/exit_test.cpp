#include <gtest/gtest.h>

#include "startup/exit.h"

TEST(ExitDeath, FatalEndsWithCodeOne)
{
    nocrashbox = 1;
    EXPECT_EXIT(fatalerror("c2u: bad cnr"), testing::ExitedWithCode(1), "Något gick fel!\nc2u: bad cnr");
}

TEST(ExitDeath, EmptyMessageIsOrderlyQuit)
{
    EXPECT_EXIT(fatalerror(""), testing::ExitedWithCode(0), "");
}
