// The start-up check of the data tables, run table by table over the game's
// own data: each must pass (a failing check ends its child with code 1 and
// the message of the row it stopped at).
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/datacheck/checks.h"
#include "tests/data/builtin.h"

namespace {

TEST(GameStartCheck, EveryTableOfTheGameDataPasses)
{
    loadgamedata();
    struct part {
        const char *table;
        void (*check)();
    };
    const part parts[] = {
        {"monsters", checkmonsters}, {"resource costs", checkrescosts}, {"monster paths", checkmonpaths},
        {"sites", checksites},       {"items", checkitems},             {"nations", checknations},
        {"name lists", checknamelists},
    };
    for (const part &p : parts)
        EXPECT_EXIT(
            {
                p.check();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << p.table;
}

}  // namespace
