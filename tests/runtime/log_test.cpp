/*
 * Tests the leveled print functions and the profiling timers by the text they leave in log.txt or
 * on the standard streams. The logger is steered by the globals debuglevel, logtofile and
 * profiling, so tests save them first and put them back afterwards. The log file is found through
 * the working folder, which the fixture moves to a fresh scratch folder for each test. Timing
 * checks rely on lower bounds or exact zeros, never on an upper limit, so a slow machine does not
 * fail them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// Each test logs into "log.txt" of its own scratch folder.
class LogFile : public testing::Test {
protected:
    void SetUp() override
    {
        old = std::filesystem::current_path();
        char tmpl[] = "/tmp/vrnlogXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        savedlevel = debuglevel;
        savedfile = logtofile;
        savedprof = profiling;
        logtofile = 1;
    }
    // The working folder is moved back before the scratch folder is removed, so the process is not
    // left standing in a deleted one.
    void TearDown() override
    {
        debuglevel = savedlevel;
        logtofile = savedfile;
        profiling = savedprof;
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // Opens the file anew on each call, so a test sees only what has already reached the file when
    // the print function returned.
    static std::string log()
    {
        std::ifstream f("log.txt", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        std::stringstream s(log());
        // getline drops the newline and yields no extra entry after the last one, so the size is
        // the number of lines logged.
        for (std::string l; std::getline(s, l);) out.push_back(l);
        return out;
    }
    std::filesystem::path old, dir;
    int savedlevel = 0, savedfile = 0, savedprof = 0;
};

struct levelcase {
    int level;
    const char *expected;
};

TEST_F(LogFile, LevelGatesEachPrintFunction)
{
    // mess and dbg appear from level 1, dbg2 from 2 and dbg3 from 3; the nodbg functions stay
    // silent at all four levels.
    const levelcase cases[] = {
        {0, ""},
        {1, "mess\ndbg\n"},
        {2, "mess\ndbg\ndbg2\n"},
        {3, "mess\ndbg\ndbg2\ndbg3\n"},
    };
    for (const auto &c : cases) {
        // Without this the text of the previous level would still be in front, as the log is
        // appended to.
        std::filesystem::remove("log.txt");
        debuglevel = c.level;
        mess("mess\n");
        dbg("dbg\n");
        dbg2("dbg2\n");
        dbg3("dbg3\n");
        nodbg("nodbg\n");
        nodbg2("nodbg2\n");
        EXPECT_EQ(log(), c.expected) << "level " << c.level;
    }
}

// The cut applies to the finished text: 6000 characters come in through %s and 4999 are written.
TEST_F(LogFile, LongLineIsCutTo4999)
{
    debuglevel = 1;
    std::string big(6000, 'x');
    dbg("%s", big.c_str());
    EXPECT_EQ(log(), std::string(4999, 'x'));
}

TEST_F(LogFile, LinesAppendToAnExistingLog)
{
    {
        std::ofstream f("log.txt");
        f << "earlier run\n";
    }
    debuglevel = 1;
    dbg("%s %d\n", "turn", 7);
    EXPECT_EQ(log(), "earlier run\nturn 7\n");
}

// A link named log.txt, planted by whoever can write the working folder,
// must not carry the log into the file it points at.
TEST_F(LogFile, NeverWritesThroughALink)
{
    {
        std::ofstream f("victim");
        f << "keep\n";
    }
    // The target is given as a full path, so the link resolves to the victim file in this test's
    // folder.
    std::filesystem::create_symlink(dir / "victim", "log.txt");
    debuglevel = 1;
    testing::internal::CaptureStderr();
    dbg("turn 7\n");
    dbg("turn 8\n");
    const std::string err = testing::internal::GetCapturedStderr();
    std::ifstream f("victim", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "keep\n");
    EXPECT_TRUE(std::filesystem::is_symlink("log.txt"));
    // Said on standard error once per run at most; the lines themselves go
    // nowhere.
    EXPECT_EQ(err.find("turn"), std::string::npos) << err;
    // Equal positions mean the text occurs once or not at all. Both are allowed, because the one
    // warning of the run may have been given before this test.
    EXPECT_EQ(err.find("is a link"), err.rfind("is a link")) << err;
}

// Runs without the fixture, since with logtofile at 0 the lines go to standard output and no
// folder is needed. mess writes to both streams, dbg to standard output alone.
TEST(LogConsole, MessAlsoGoesToStandardError)
{
    int savedlevel = debuglevel, savedfile = logtofile;
    debuglevel = 1;
    logtofile = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    mess("warn %d\n", 1);
    dbg("plain\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warn 1\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "warn 1\nplain\n");
    debuglevel = savedlevel;
    logtofile = savedfile;
}

TEST_F(LogFile, TimersAreSilentWithProfilingOff)
{
    debuglevel = 3;
    profiling = 0;
    timer_start();
    timer_stop("battle");
    timer_accprint(0, "acc");
    EXPECT_EQ(log(), "");
}

// Nine nested sections: the innermost is counted but not reported, the
// other eight report from the inside out, two spaces a level.
TEST_F(LogFile, NineNestedSectionsLogEightLines)
{
    debuglevel = 0;  // profiling lines do not depend on the debug level
    profiling = 1;
    for (int i = 0; i < 9; i++) timer_start();
    // The first stop closes the ninth level and logs nothing. The next closes the eighth, which is
    // indented by 7 * 2 = 14 spaces, and so on down to 0 for the outermost.
    for (int i = 0; i < 9; i++) timer_stop("sec");
    auto l = lines();
    ASSERT_EQ(l.size(), 8u);
    const std::regex form("( *)sec: [0-9]+ ms");
    for (int i = 0; i < 8; i++) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l[i], m, form)) << l[i];
        EXPECT_EQ(m[1].length(), 14 - 2 * i);
    }
    // A stop with nothing open does nothing.
    timer_stop("none");
    EXPECT_EQ(lines().size(), 8u);
}

// The slot collects two sleeps of 10 ms, so the first print shows at least 20. That print also
// clears the slot, which is why the second shows exactly 0, indented by two spaces because a
// section is open.
TEST_F(LogFile, AccumulatedTotalIsPrintedIndentedAndCleared)
{
    profiling = 1;
    timer_accreset(3);
    for (int i = 0; i < 2; i++) {
        timer_accstart(3);
        mysleep(10);
        timer_accstop(3);
    }
    timer_accprint(3, "outside");
    timer_start();
    timer_accprint(3, "inside");
    timer_stop("section");
    auto l = lines();
    ASSERT_EQ(l.size(), 3u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l[0], m, std::regex("outside: ([0-9]+) ms")));
    EXPECT_GE(std::stoi(m[1]), 20);  // sleeping is never shorter than asked
    EXPECT_EQ(l[1], "  inside: 0 ms");
    EXPECT_TRUE(std::regex_match(l[2], std::regex("section: [0-9]+ ms")));
}

// given is the number passed to the print call, used the slot it should end up at.
struct slotcase {
    int given;
    int used;
};

TEST_F(LogFile, SlotNumbersAreClampedToTheTable)
{
    profiling = 1;
    // The slots run from 0 to 15, so -3 lands on 0 and 40 on 15.
    const slotcase cases[] = {{-3, 0}, {40, 15}};
    for (const auto &c : cases) {
        std::filesystem::remove("log.txt");
        timer_accreset(c.used);
        timer_accstart(c.used);
        mysleep(5);
        timer_accstop(c.used);
        timer_accprint(c.given, "clamped");
        // Reading 0 under the proper number shows that the clamped print cleared this very slot
        // and not another.
        timer_accprint(c.used, "after");
        auto l = lines();
        ASSERT_EQ(l.size(), 2u);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l[0], m, std::regex("clamped: ([0-9]+) ms")));
        EXPECT_GE(std::stoi(m[1]), 5) << "slot " << c.given;
        EXPECT_EQ(l[1], "after: 0 ms") << "slot " << c.given;
    }
}

TEST_F(LogFile, IntervalEndingBeforeItsMarkAddsNothing)
{
    profiling = 1;
    timer_accreset(2);
    settickorigin();
    mysleep(5);
    // The mark is taken at about 5 ms on the clock. After the origin is moved the clock restarts
    // near 0, so the difference at the stop is negative and must count as nothing.
    timer_accstart(2);
    // Moving the clock origin to now sets the clock back below the mark.
    settickorigin();
    timer_accstop(2);
    timer_accprint(2, "backwards");
    EXPECT_EQ(log(), "backwards: 0 ms\n");
}

}  // namespace
