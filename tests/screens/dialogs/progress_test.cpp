// The progress box: its percentages, how often it draws and prints, and
// what it records while the map maker's own thread reports.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "gui/areas/guistep.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "screens/dialogs/progress.h"
#include "tests/gui/recstart.h"
#include "world/game/progress.h"
#include "world/game/settings.h"

namespace {

// Checks what the progress box prints, draws and remembers. The progressbox calls work on one
// shared record of text, percent and time, which decides whether the next call shows anything;
// tests read it with progressread or through a progressguard. As that record outlives a test, the
// fixture resets it before and after, restores the two settings and stops the test clock if one
// runs. The text-only tests go through printed, the window test counts recorded frames, and the
// last test has two threads use the record at once.
class Progress : public testing::Test {
protected:
    void SetUp() override
    {
        textonly = settings.textonly;
        quiet = settings.quiet;
        resetprogressrec();
    }
    void TearDown() override
    {
        settings.textonly = textonly;
        settings.quiet = quiet;
        resetprogressrec();
        if (testclockon()) testclockstop();
    }
    int textonly = 0, quiet = 0;
};

// What one call prints in text-only mode.
std::string printed(int pct, const char *text)
{
    testing::internal::CaptureStdout();
    progressbox(1, "Map", pct, "%s", text);
    return testing::internal::GetCapturedStdout();
}

TEST_F(Progress, PercentagesAreHeldToTheBar)
{
    settings.textonly = 1;
    settings.quiet = 0;
    struct row {
        int pct;
        const char *text;
        const char *want;
    };
    // The rows build on each other: -1 repeats the last percent, 42, while -5 is held to 0 and 150
    // to 100. Each row needs a new text, as the same one within a second would print nothing.
    const row rows[] = {
        {42, "Hills", "Map, Hills [42]\n"},
        {-1, "Rivers", "Map, Rivers [42]\n"},
        {-5, "Lakes", "Map, Lakes [0]\n"},
        {150, "Roads", "Map, Roads [100]\n"},
    };
    for (const row &r : rows) EXPECT_EQ(printed(r.pct, r.text), r.want) << r.pct;
}

TEST_F(Progress, TextOnlyPrintsTheSameTextOnceASecond)
{
    settings.textonly = 1;
    settings.quiet = 0;
    testclockstart(5000);
    EXPECT_EQ(printed(10, "Hills"), "Map, Hills [10]\n");
    // mysleep moves the test clock: the calls come at 5000, 5010, 5020 and 6020. The second is
    // silent for its unchanged text, the third prints at once for its new one, the fourth because
    // a full second has passed.
    mysleep(10);
    EXPECT_EQ(printed(20, "Hills"), "");
    mysleep(10);
    EXPECT_EQ(printed(30, "Rivers"), "Map, Rivers [30]\n");
    mysleep(1000);
    EXPECT_EQ(printed(-1, "Rivers"), "Map, Rivers [30]\n");
}

TEST_F(Progress, QuietPrintsNothingYetTheTextAndTimeMoveOn)
{
    settings.textonly = 1;
    settings.quiet = 1;
    testclockstart(5000);
    EXPECT_EQ(printed(10, "Hills"), "");
    {
        progressguard g;
        EXPECT_STREQ(g.rec.lasttext, "Hills");
        EXPECT_EQ(g.rec.lastdraw, 5000);
        EXPECT_EQ(g.rec.lastpct, 10);
    }
    mysleep(20);
    EXPECT_EQ(printed(20, "Rivers"), "");
    progressguard g;
    EXPECT_STREQ(g.rec.lasttext, "Rivers");
    EXPECT_EQ(g.rec.lastdraw, 5020);
}

TEST_F(Progress, DrawingOffRecordsAndAnEmptyTextKeepsTheOld)
{
    settings.textonly = 1;
    settings.quiet = 0;
    progressrecordonly(1);
    EXPECT_EQ(printed(30, "Coasts"), "") << "nothing is printed while the work's thread reports";
    // An empty text leaves the remembered one in place, but the percent still moves to 60.
    EXPECT_EQ(printed(60, ""), "");
    progressrecordonly(0);
    char text[200];
    int pct = -1;
    progressread(text, sizeof text, &pct);
    EXPECT_STREQ(text, "Coasts");
    EXPECT_EQ(pct, 60);
    progressbox(0, "Map", 70, "%s", "");
    progressread(text, sizeof text, &pct);
    EXPECT_STREQ(text, "Coasts");
    EXPECT_EQ(pct, 70);
}

TEST_F(Progress, LongTextsAreCutWhenRemembered)
{
    settings.textonly = 1;
    settings.quiet = 1;
    const std::string longtext(3000, 'x');
    progressbox(0, "Map", 1, "%s", longtext.c_str());
    progressbox(1, "Map", 1, "%s", longtext.c_str());
    // Far larger than the 199 characters wanted, so the cut comes from the record and not from
    // this buffer.
    char text[500];
    progressread(text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text), std::string(199, 'x'));
    progressguard g;
    EXPECT_EQ(std::string(g.rec.lasttext), std::string(199, 'x'));
}

// The box in the window, one frame a drawing: the calls of one test.
void twocalls(const char *first, const char *second)
{
    // The percent rises from 10 to 20 in both uses, so a second frame can only come from the
    // changed text.
    progressbox(1, "Map", 10, "%s", first);
    mysleep(10);
    progressbox(1, "Map", 20, "%s", second);
}
void sametexts() { twocalls("Hills", "Hills"); }
void othertexts() { twocalls("Hills", "Rivers"); }

int frames(const std::string &record)
{
    int n = 0;
    for (size_t at = record.find("\nframe "); at != std::string::npos; at = record.find("\nframe ", at + 1)) n++;
    // The loop misses a frame at the very start, which has no line break before it; rfind from
    // position 0 looks just there.
    return n + (record.rfind("frame ", 0) == 0 ? 1 : 0);
}

TEST_F(Progress, TheWindowDrawsOnceAnIntervalUnlessTheTextChanges)
{
    settings.textonly = 0;
    recordstart();
    const std::string same = recordscreen(sametexts, "-\n-\n-\n-\n");
    EXPECT_EQ(frames(same), 1) << same;
    EXPECT_NE(same.find("text'Hills'"), std::string::npos);
    // Without this the second run would find Hills remembered as just drawn, and its first call
    // could stay undrawn.
    resetprogressrec();
    recordstart();
    const std::string other = recordscreen(othertexts, "-\n-\n-\n-\n");
    EXPECT_EQ(frames(other), 2) << other;
    EXPECT_NE(other.find("text'Rivers'"), std::string::npos);
    stoprecording();
    clearbox();
    guistep = guistepstate{};
    seamunfix();
}

// The map maker's thread reports while the main thread reads what it shows.
TEST_F(Progress, AWriterAndAReaderShareTheRecord)
{
    settings.textonly = 1;
    settings.quiet = 1;
    progressrecordonly(1);
    // The writer starts only once the reader reads, so that on a busy
    // machine the two still overlap and the reader reads at least once.
    std::atomic<int> done{0}, reading{0};
    std::thread writer([&] {
        while (!reading.load()) std::this_thread::yield();
        char t[40];
        for (int i = 0; i < 2000; i++) {
            std::snprintf(t, sizeof t, "Step %d", i % 7);
            progressbox(1, "Map", i % 101, "%s", t);
        }
        done.store(1);
    });
    int reads = 0;
    reading.store(1);
    do {
        char text[200];
        int pct = 0;
        progressread(text, sizeof text, &pct);
        // The first read may come before any write, so the reset record must hold a percent within
        // 0 to 100 too.
        EXPECT_GE(pct, 0);
        EXPECT_LE(pct, 100);
        reads++;
    } while (!done.load());
    // After the join the record rests at the last report, i = 1999: Step 4 at 80 per cent.
    writer.join();
    progressrecordonly(0);
    char text[200];
    progressread(text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text).rfind("Step ", 0), 0u);
    EXPECT_GT(reads, 0);
}

}  // namespace
