// The game's own nations survive the first world reset of a program: the
// reset that follows the data load at start must find the nation table as
// the data left it, not empty it behind the end row the program image held.
// Each case runs in a new process, the only place where the first reset
// happens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "mods/core/builtindata.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"

namespace {

// Loads the data one way, resets the world twice and answers 0 when the
// data's nation rows came through byte for byte, first-era nations and
// their gods included.
int loadthenreset(bool atstart)
{
    nocrashbox = 1;
    debuglevel = 0;
    if (worldprepruns() != 0) return 2;
    if (atstart)
        loadbuiltindataatstart();
    else
        loadbuiltindata();
    int end = -1;
    for (int i = 0; i < MAXNATIONS && end < 0; i++)
        if (nation[i].rowstate == NATROW_END) end = i;
    if (end <= 5) {
        std::fprintf(stderr, "the data's end row is %d\n", end);
        return 3;
    }
    const uint32_t loaded = checksum(nation.data(), end * sizeof(nationrec));
    const int nations = maxnationsinera(1);
    if (nations < 1 || nation[5].god[0] == 0) {
        std::fprintf(stderr, "the data gave no first-era nation with gods\n");
        return 4;
    }
    for (int k = 0; k < 2; k++) {
        clearworld(1);
        if (checksum(nation.data(), end * sizeof(nationrec)) != loaded || maxnationsinera(1) != nations) {
            std::fprintf(stderr, "reset %d changed the nation rows (%d nations left)\n", k + 1,
                         maxnationsinera(1));
            return 5;
        }
    }
    // From the end row on, the rows are free for the nations of mods.
    for (int i = end; i < MAXNATIONS; i++)
        if (nation[i].rowstate != NATROW_EMPTY) return 6;
    return 0;
}

TEST(BuiltinReset, TheFirstResetKeepsTheDatasNations)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(loadthenreset(false)), ::testing::ExitedWithCode(0), "");
}

TEST(BuiltinReset, TheFirstResetAfterTheStartReadKeepsTheDatasNations)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(loadthenreset(true)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
