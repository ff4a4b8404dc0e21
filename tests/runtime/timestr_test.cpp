/*
 * Checks the wording of durations given in milliseconds, and that the variant writing to a
 * caller's buffer keeps to its size.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/timestr.h"

namespace {

struct timecase {
    int ms;
    const char *text;
};

TEST(Timestr, DurationsReadAsThePlayersSeeThem)
{
    // Minutes round to the nearest, so 90000 (1.5 minutes) reads 2. From an hour on the smaller
    // unit is cut: the largest int is 24 days and about 20.5 hours, and reads 20.
    static constexpr timecase cases[] = {
        {0, "0 seconds"},
        {499, "0 seconds"},
        {500, "1 second"},
        {1000, "1 second"},
        {59400, "59 seconds"},
        {60000, "1 minute"},
        {89999, "1 minute"},
        {90000, "2 minutes"},
        {3599999, "60 minutes"},
        {3600000, "1 hours and 0 minutes"},
        {5400000, "1 hours and 30 minutes"},
        {86399999, "23 hours and 59 minutes"},
        {86400000, "1 days and 0 hours"},
        {90000000, "1 days and 1 hours"},
        {-5, "0 seconds"},
        {2147483647, "24 days and 20 hours"},
    };
    for (const timecase &c : cases) EXPECT_STREQ(timestr(c.ms), c.text) << c.ms;
}

TEST(Timestr, CallerBufferIsBoundedAndIndependent)
{
    char small[8];
    // The full text is "1 days and 1 hours"; eight bytes keep seven characters, the last a space,
    // and the closing zero.
    timestrbuf(90000000, small, sizeof small);
    EXPECT_EQ(std::string(small), "1 days ");
    const std::string first = timestr(60000);
    char mine[64];
    timestrbuf(1000, mine, sizeof mine);
    EXPECT_EQ(first, "1 minute");
    EXPECT_STREQ(mine, "1 second");
}

}  // namespace
