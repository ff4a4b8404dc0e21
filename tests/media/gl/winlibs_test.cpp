#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "media/gl/winlibs.h"
#include "tests/runtime/scratchdir.h"

namespace {

// In a fresh process (the test binary run again for this test alone),
// nothing has opened the window's libraries; the first call of one of
// their functions opens them and reaches the function with both of its
// arguments intact: the file it names opens, with the size written.
TEST(WindowLibs, FirstCallOpensTheLibrariesAndReachesTheFunctionWithItsArguments)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    scratchdir dir;
    const std::string path = dir / "five.bin";
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("abcde", f);
    std::fclose(f);
    EXPECT_EXIT(
        {
            const int before = windowlibsopen();
            SDL_RWops *rw = SDL_RWFromFile(path.c_str(), "rb");
            const long long size = rw ? rw->size(rw) : -1;
            if (rw) rw->close(rw);
            std::fprintf(stderr, "before %d after %d size %lld\n", before, windowlibsopen(), size);
            _exit(0);
        },
        testing::ExitedWithCode(0), "before 0 after 1 size 5");
}

TEST(WindowLibs, OpeningTwiceKeepsThemOpen)
{
    openwindowlibs();
    EXPECT_EQ(windowlibsopen(), 1);
    openwindowlibs();
    EXPECT_EQ(windowlibsopen(), 1);
    // A function of each library answers.
    SDL_version v{};
    SDL_GetVersion(&v);
    EXPECT_EQ(v.major, 2);
}

}  // namespace
