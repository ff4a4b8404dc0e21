/*
 * Checks what the program learns from its machine and clock: processor count, memory, kernel
 * release, date stamps and the wording of time spans. Values that differ between machines are held
 * to ranges, while the text rules are run over tables with exact answers. The clock tests go
 * through a fixture that pins the time and the time zone, because the stamps are local time. Where
 * a call also prints a message, the output is captured and compared too.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "runtime/seam.h"
#include "runtime/sysinfo.h"

TEST(SysInfo, ProcessorCountIsSaneAndKept)
{
    int first = numcpus();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 64);
    EXPECT_EQ(cpucount(), first);
    EXPECT_EQ(numcpus(), first);
}

// A run pinned to some processors counts those: the work threads of a
// program started on two cores are two.
TEST(SysInfo, APinnedRunCountsTheProcessorsItMayUse)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = -1;
    for (int c = 0; c < CPU_SETSIZE && first < 0; c++)
        if (CPU_ISSET(c, &all)) first = c;
    ASSERT_GE(first, 0);
    // The child narrows its own processor set, so the test program keeps all of its processors.
    // The count comes back as the exit status, which has room for 0 to 255, and 99 marks a failed
    // pin. The child leaves by _exit so that it runs none of the test program's exit handlers.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(99);
        _exit(cpucount());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(SysInfo, ProcessorCountTextRule)
{
    // Numbers are held to 1 to 64, so "-3" gives 1 and "128" gives 64. Text without a number gives
    // 4, as does a missing text, which also prints a line.
    struct row {
        const char *text;
        int cpus;
    } rows[] = {{"0", 1}, {"-3", 1}, {"1", 1}, {"12", 12}, {"64", 64}, {"128", 64}, {"many", 4}, {"", 4}};
    for (const row &r : rows) EXPECT_EQ(cpusfromtext(r.text), r.cpus) << r.text;
    testing::internal::CaptureStderr();
    EXPECT_EQ(cpusfromtext(nullptr), 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "NUMBER_OF_PROCESSORS env var not found\n");
}

TEST(SysInfo, MemoryIsSane)
{
    int total = memorymb();
    int free = freememmb();
    // Total counts physical memory twice (once alone, once in the commit
    // limit), so it is at least two of any real machine's 64 MiB.
    EXPECT_GE(total, 128);
    EXPECT_GE(free, 0);
    EXPECT_LT(free, total);
}

// The release number from the release text: major x 10000 + minor x 100
// + patch, missing numbers 0, and -1 with its line when there is no digit.
TEST(SysInfo, ReleaseNumber)
{
    struct row {
        const char *text;
        int want;
        const char *says;
    };
    // Reading starts at the first digit, which skips the "kern.osrelease: " prefix, and ends after
    // the third number: 6.18.44-1 is 60000 + 1800 + 44 = 61844, without the "-1".
    const row rows[] = {
        {"22.6.0", 220600, ""},
        {"22.6", 220600, ""},
        {"6.18.44-1-amd64", 61844, ""},
        {"kern.osrelease: 13.2.1-RELEASE", 130201, ""},
        {"7", 70000, ""},
        {"release unknown", -1, "*** no number in kern.osrelease\n"},
        {"", -1, "*** no number in kern.osrelease\n"},
    };
    for (const row &r : rows) {
        testing::internal::CaptureStdout();
        const int got = osrelease(r.text);
        fflush(stdout);
        EXPECT_EQ(got, r.want) << r.text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.says) << r.text;
    }
}

TEST(SysInfo, ReleaseText)
{
    char text[100];
    int v = osversion(text, sizeof text);
    // Every kernel this runs on has a major number of at least 2.
    EXPECT_GE(v, 20000);
    EXPECT_NE(text[0], 0);
    EXPECT_NE(text[strlen(text) - 1], ' ');
    // Four bytes hold three characters and the closing zero, so a length of 3 shows that a cut
    // text is still terminated.
    char tiny[4];
    osversion(tiny, sizeof tiny);
    EXPECT_EQ(strlen(tiny), 3u);
}

class FixedClock : public testing::Test {
protected:
    std::string oldtz;
    // Tells an unset TZ from one set to an empty text, so that TearDown can restore either.
    bool hadtz = false;
    void SetUp() override
    {
        if (const char *tz = getenv("TZ")) {
            hadtz = true;
            // Copied, because the setenv below may invalidate the pointer getenv gave.
            oldtz = tz;
        }
        setenv("TZ", "UTC", 1);
        tzset();
        seamfix(1709913845);  // 2024-03-08 16:04:05 UTC
    }
    void TearDown() override
    {
        seamunfix();
        if (hadtz)
            setenv("TZ", oldtz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

TEST_F(FixedClock, NumbersAndStamps)
{
    EXPECT_EQ(nowminute(), 4);
    EXPECT_EQ(nowhour(), 16);
    EXPECT_EQ(nowday(), 8);
    EXPECT_EQ(nowmonth(), 3);
    EXPECT_EQ(nowyear(), 2024);
    // Exactly the 14 characters of the stamp and the closing zero.
    char stamp[15];
    datestamp(stamp, sizeof stamp);
    EXPECT_STREQ(stamp, "20240308-16:04");
    char day[9];
    datestamp_day(day, sizeof day);
    EXPECT_STREQ(day, "20240308");
    // A short buffer is cut, never overrun.
    char shortbuf[6];
    datestamp(shortbuf, sizeof shortbuf);
    EXPECT_STREQ(shortbuf, "20240");
}

TEST(SysInfo, TimespanRounding)
{
    // The form is chosen from the unrounded time, hence "60 seconds" and "60 minutes". Below an
    // hour the number is rounded to the nearest; from an hour on the smaller unit is cut, so
    // 5399999 still reads 29 minutes. Negative times add the half second and then cut towards
    // zero: -5000 + 500 = -4500 gives -4.
    struct row {
        long long ms;
        const char *text;
    } rows[] = {
        {0, "0 seconds"},
        {499, "0 seconds"},
        {500, "1 second"},
        {1499, "1 second"},
        {1500, "2 seconds"},
        {59499, "59 seconds"},
        {59500, "60 seconds"},  // rounds up without switching forms
        {59999, "60 seconds"},
        {60000, "1 minute"},
        {89999, "1 minute"},
        {90000, "2 minutes"},
        {3599999, "60 minutes"},
        {3600000, "1 hours and 0 minutes"},
        {5399999, "1 hours and 29 minutes"},
        {86399999, "23 hours and 59 minutes"},
        {86400000, "1 days and 0 hours"},
        {90000000, "1 days and 1 hours"},
        {-5000, "-4 seconds"},
        {-400, "0 seconds"},
        {-1600, "-1 seconds"},
        {864000000000000LL, "10000000 days and 0 hours"},
    };
    for (const row &r : rows) EXPECT_STREQ(timespantext(r.ms), r.text) << r.ms;
    EXPECT_STREQ(timespantext(INT64_MIN), "-9223372036854775 seconds");
    // Both calls answer the same buffer, so the first pointer reads the second text. A caller that
    // needs two spans at once must copy the first.
    const char *a = timespantext(1000);
    timespantext(2000);
    EXPECT_STREQ(a, "2 seconds");
}
