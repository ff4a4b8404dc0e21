// The developer's console and its history file, and the flag row other
// lists draw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "screens/debug/console.h"
#include "tests/runtime/scratchdir.h"
#include "tests/screens/turn/recsetup.h"

namespace consoletest {

// Drives the console through scripted key presses under the recording mode, then checks the
// recorded frames, the history file and the lines held in conshistory. The fixture points confpath
// at a scratch folder, so the history file is read and written there, and afterwards it puts the
// path back and clears conshistory, which would otherwise carry lines into the next test.
struct Console : testing::Test {
    scratchdir d;
    char keptconf[sizeof confpath];
    void SetUp() override
    {
        screenrecstart();
        std::memcpy(keptconf, confpath, sizeof keptconf);
        std::snprintf(confpath, sizeof confpath, "%s", d.path.c_str());
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(confpath, keptconf, sizeof confpath);
        std::memset(conshistory, 0, sizeof conshistory);
    }
    std::string history() const { return fileexists((d / ".vrn6history").c_str()) ? scratchdir::get(d / ".vrn6history") : "<none>"; }
};

void console() { debugconsole(-1); }

TEST_F(Console, TypedLinesBecomeTheHistory)
{
    struct row {
        const char *what, *script, *file;
    };
    const row rows[] = {
        {"exit writes nothing", "-\ntype exit\nkey return\n", "<none>"},
        {"an empty line leaves", "-\nkey return\n", "<none>"},
        {"hello then exit", "-\ntype hello\nkey return\n-\ntype exit\nkey return\n", "hello"},
        {"the Exit button records the typed line", "-\ntype hello\n-\nclickon Exit\n", "hello"},
        {"Escape records it too", "-\ntype again\nkey esc\n", "again"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one folder, so a file left by an earlier row could pass for this row's
        // result.
        std::remove((d / ".vrn6history").c_str());
        const std::string got = recordscreen(console, r.script);
        EXPECT_NE(got.find("Debug Console (-1)"), std::string::npos);
        EXPECT_NE(got.find("screen returned"), std::string::npos) << got;
        EXPECT_EQ(history(), r.file);
    }
}

// "!!" brings the newest line back into the field and does nothing else;
// leaving with it there records it as any typed line.
TEST_F(Console, BangBangTakesTheNewestLine)
{
    d.put(".vrn6history", "older\n");
    const std::string got = recordscreen(console, "-\ntype !!\nkey return\n-\n-\nkey esc\n");
    const size_t second = got.find("frame 3 ");
    // Must stop here on failure: with npos the substr below would take the whole recording instead
    // of the frames before the third.
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(got.find("older", second), std::string::npos) << "the field holds the newest line";
    EXPECT_EQ(got.substr(0, second).find("older"), std::string::npos);
    EXPECT_EQ(history(), "older");
    // The line loaded from the file moved down one place when the same text was recorded again, so
    // a repeat is not merged.
    EXPECT_STREQ(conshistory[1], "older");
}

TEST_F(Console, ALongHistoryFileGivesItsFirst127Characters)
{
    d.put(".vrn6history", std::string(300, 'h'));
    loadhistory();
    EXPECT_EQ(std::string(conshistory[0]), std::string(127, 'h'));
    // Loading stops at the line end and drops the carriage return too.
    d.put(".vrn6history", "first\r\nsecond\n");
    loadhistory();
    EXPECT_STREQ(conshistory[0], "first");
    std::remove((d / ".vrn6history").c_str());
    // With no file the load must still empty the first entry, which held "first" until now.
    loadhistory();
    EXPECT_STREQ(conshistory[0], "");
}

TEST_F(Console, TheHistoryShiftsDown)
{
    recordscreen(console, "-\ntype one\nkey return\n-\ntype two\nkey return\n-\ntype three\nkey return\n-\nkey esc\n");
    EXPECT_STREQ(conshistory[0], "three");
    EXPECT_STREQ(conshistory[1], "two");
    EXPECT_STREQ(conshistory[2], "one");
    // Memory keeps all three lines, but the file holds just the newest, without a line end.
    EXPECT_EQ(history(), "three");
}

}  // namespace consoletest
