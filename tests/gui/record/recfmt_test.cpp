// The record's own printf writes every line byte for byte as the C library's
// printf does: goldens made before it and after it are the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "gui/record/recfmt.h"

namespace {

// Checks recformat and recappend against the C library's snprintf, comparing the text they
// produce. The two helpers print one number through either road into equal buffers, and the tests
// compare the strings. Single numbers come first, as chosen edge cases and then in bulk, followed
// by whole lines, a short buffer and conversions other than fixed decimals.
std::string libc(const char *fmt, double v)
{
    // 1e300 with %.3f takes 301 digits, a point and 3 decimals, 305 characters, so 400 bytes hold
    // the longest case uncut.
    char b[400];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

std::string ours(const char *fmt, double v)
{
    char b[400];
    recformat(b, sizeof b, fmt, v);
    return b;
}

constexpr const char *fixedformats[] = {"%.0f", "%.1f", "%.2f", "%.3f"};

TEST(RecordFormat, FixedDecimalsAsPrintfOnTiesSignsAndEdges)
{
    // 0.125 is exact in binary, so %.2f meets a true tie and gives the even 0.12, while 2.675 is
    // stored slightly low and gives 2.67. -0.0004 with %.3f must keep its sign as -0.000. The
    // float constants bring their float error along when widened.
    const double cases[] = {0.0,     -0.0,   0.5,     1.5,    2.5,      -2.5,     0.125,   0.375,  -0.125,
                            0.05,    0.1,    0.15,    0.25,   0.35,     1.005,    2.675,   -0.001, -0.0004,
                            0.9995,  9.9996, 99.995,  0.0625, 1e-9,     -1e-9,    123456.0, 1e14,   -1e14,
                            1e15,    1e20,   -3.75e7, 1e300,  0.000499, 0.0005,   0.0015,  0.6f,   0.8f,
                            0.05f,   0.1f,   0.3f,    0.7f,   1.0f / 3, -2.0f / 3, 11.75,   470.0 / 40};
    for (const char *f : fixedformats)
        for (double v : cases) EXPECT_EQ(ours(f, v), libc(f, v)) << f << " of " << v;
}

TEST(RecordFormat, NonFiniteNumbersAsPrintf)
{
    for (const char *f : fixedformats) {
        EXPECT_EQ(ours(f, std::numeric_limits<double>::infinity()), libc(f, std::numeric_limits<double>::infinity()));
        EXPECT_EQ(ours(f, -std::numeric_limits<double>::infinity()), libc(f, -std::numeric_limits<double>::infinity()));
    }
}

TEST(RecordFormat, ManyRandomFloatsAndDoublesAsPrintf)
{
    std::mt19937_64 g(93);
    std::uniform_real_distribution<double> wide(-5000, 5000);
    std::uniform_int_distribution<int> cents(-200000, 200000);
    for (int i = 0; i < 20000; i++) {
        const double d = wide(g);
        const double f = static_cast<float>(d);
        // Screen positions are often whole or half steps of a scale.
        const double step = cents(g) / 1000.0;
        // Rounding to eighths makes true ties, such as 0.125 at two decimals; the thousandths in
        // step fall close to ties without mostly being exact.
        const double steps[] = {d, f, step, static_cast<float>(step), std::round(d), std::round(d * 8) / 8};
        // ASSERT stops at the first mismatch, where 480000 comparisons could otherwise each report
        // one.
        for (const char *fmt : fixedformats)
            for (double v : steps) ASSERT_EQ(ours(fmt, v), libc(fmt, v)) << fmt << " of " << v;
    }
}

TEST(RecordFormat, WholeLinesAsPrintfAndCutLikeIt)
{
    char a[200], b[200];
    const char *name = "Hit points";
    // 18.5 is a tie and prints as 18, -0.0 prints as -0, and %% must come out as a single sign.
    recformat(a, sizeof a, "guiarea %d x%.0f y%.0f w%.0f h%.0f text '%s' 100%% rgba %.2f", -7, 18.5, -0.0, 1e3,
              0.49, name, 0.6f);
    std::snprintf(b, sizeof b, "guiarea %d x%.0f y%.0f w%.0f h%.0f text '%s' 100%% rgba %.2f", -7, 18.5, -0.0, 1e3,
                  0.49, name, 0.6f);
    EXPECT_STREQ(a, b);
    // A short buffer is cut as snprintf cuts it, and both tell the whole
    // length.
    char c[40], d[40];
    volatile size_t cut = 10;  // read at run time: the cut is the point
    // The whole text is 18 characters, which both calls return, while the 10 bytes hold "value
    // 123" and the closing zero.
    const int n1 = recformat(c, cut, "value %d lo %d", 123456, -4);
    const int n2 = std::snprintf(d, cut, "value %d lo %d", 123456, -4);
    EXPECT_EQ(n1, n2);
    EXPECT_STREQ(c, d);
}

TEST(RecordFormat, OtherConversionsGoThroughTheLibrary)
{
    char a[100], b[100];
    recformat(a, sizeof a, "%5d|%x|%-4s|%g", 42, 255, "ab", 0.5);
    std::snprintf(b, sizeof b, "%5d|%x|%-4s|%g", 42, 255, "ab", 0.5);
    EXPECT_STREQ(a, b);
    std::string s = "line ";
    // recappend adds behind what the string already holds; the second call below must leave the
    // first one's text alone.
    recappend(s, "%d %.2f %s", 3, 0.125, "end");
    EXPECT_EQ(s, "line 3 0.12 end");
    recappend(s, " %03d", 7);
    EXPECT_EQ(s, "line 3 0.12 end 007");
}

}  // namespace
