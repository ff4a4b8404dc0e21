// The history replay on the world map under the recording mode: the months
// step on by the clock and stop at the last one, pause keeps the month, the
// bar jumps, the worker (or the main thread without threads) prepares the
// overlay of the month shown and is done before the screen returns, and
// the independents' provinces show no flag unless they hold a throne.
#include "tests/screens/turn/screenfix.h"

#include "map/picture/bigmap.h"
#include "map/picture/overlay.h"
#include "screens/history/history.h"
#include "screens/history/histwork.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/messages/msglist.h"

using namespace turnfx;

namespace historytest {

class History : public TurnWorld {
protected:
    int keptthread = 0;
    void SetUp() override
    {
        TurnWorld::SetUp();
        screenrecstart();
        keptthread = settings.nothread;
        clearendstats();
    }
    void TearDown() override
    {
        settings.nothread = keptthread;
        clearendstats();
        screenrecstop();
        TurnWorld::TearDown();
    }
    // Months 0..last: A holds its provinces, B takes province 1 from month 2.
    static void months(int last)
    {
        for (int t = 0; t <= last; t++)
            for (int l = 1; l <= 6; l++) endstats.landval[0][t][l] = int16_t(l == 3 ? nat_b : nat_a);
        for (int t = 2; t <= last; t++) endstats.landval[0][t][1] = int16_t(nat_b);
        endstats.turns = int16_t(last);
    }
    static std::string frames(int n)
    {
        std::string s;
        for (int i = 0; i < n; i++) s += "-\n";
        return s;
    }
    // The record's last frame.
    static std::string lastframe(const std::string &rec)
    {
        const size_t p = rec.rfind("\nframe ");
        return p == std::string::npos ? rec : rec.substr(p);
    }
    static bool shows(const std::string &frame, int month)
    {
        return frame.find(std::string("text'") + datestr(month) + "'") != std::string::npos;
    }
};

void replay() { playhistory(); }

TEST_F(History, WithNoRecordedMonthItShowsTheFirstAndStaysThere)
{
    settings.nothread = 1;
    const std::string rec = recordscreen(replay, (frames(250) + "key esc\n").c_str());
    const std::string last = lastframe(rec);
    EXPECT_TRUE(shows(last, 0)) << last;
    EXPECT_FALSE(shows(rec, 1));
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
    EXPECT_EQ(overlaymode, overlay_none);
}

TEST_F(History, TheClockStepsTheMonthsUnlessPaused)
{
    months(3);
    const struct {
        const char *what;
        std::string start;
        int first, last;  // months the last frame may show
    } rows[] = {
        {"playing", "-\n", 3, 3},
        {"paused", "key p\n", 0, 0},
        {"paused with space", "key 32\n", 0, 0},
    };
    for (int threads : {0, 1})
        for (const auto &r : rows) {
            SCOPED_TRACE(std::string(r.what) + (threads ? " with the worker" : " without threads"));
            settings.nothread = !threads;
            const std::string rec = recordscreen(replay, (r.start + frames(400) + "key esc\n").c_str());
            const std::string last = lastframe(rec);
            bool any = false;
            for (int m = r.first; m <= r.last; m++) any = any || shows(last, m);
            EXPECT_TRUE(any) << last.substr(0, 400);
            EXPECT_NE(rec.find("screen returned"), std::string::npos);
        }
}

TEST_F(History, AClickAtTheBarsEndJumpsToTheLastMonth)
{
    months(6);
    settings.nothread = 1;
    const std::string probe = recordscreen(replay, "-\nkey esc\n");
    const std::string mid = areamiddle(probe, 2);
    ASSERT_FALSE(mid.empty()) << "no bar";
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(mid.c_str(), "%d %d", &x, &y), 2);
    const std::string end = std::to_string(x + 148) + " " + std::to_string(y);
    for (int threads : {0, 1}) {
        SCOPED_TRACE(threads ? "with the worker" : "without threads");
        settings.nothread = !threads;
        // Out on the frame after the click: a month still being painted is
        // finished before the screen returns.
        const std::string rec = recordscreen(replay, ("key p\nclick " + end + "\n-\nkey esc\n").c_str());
        EXPECT_NE(rec.find("result 2\n"), std::string::npos);
        EXPECT_TRUE(shows(lastframe(rec), 6)) << lastframe(rec).substr(0, 400);
        EXPECT_EQ(bigmap[0].ovturn, 6) << "the overlay of the month jumped to";
        EXPECT_EQ(overlaymode, overlay_none);
    }
}

// Playing, the worker paints the months as they come; the player jumps to
// the last month, perhaps while a month is still being painted. The last
// frame shows the month jumped to, the overlay left is a month of the
// record painted whole (the worker may lag the months shown, never mix
// them), and nothing is left painting once the screen returns.
TEST_F(History, AJumpWhileTheMonthsPlayEndsOnTheMonthJumpedTo)
{
    months(6);
    settings.nothread = 1;
    const std::string mid = areamiddle(recordscreen(replay, "-\nkey esc\n"), 2);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(mid.c_str(), "%d %d", &x, &y), 2);
    const std::string end = std::to_string(x + 148) + " " + std::to_string(y);
    for (int playing : {250, 330, 410}) {
        SCOPED_TRACE(playing);
        settings.nothread = 0;
        const std::string rec = recordscreen(replay, (frames(playing) + "click " + end + "\n" + frames(4) + "key esc\n").c_str());
        const std::string before = rec.substr(0, rec.find("result 2\n"));
        int shown = -1;
        for (int m = 0; m <= 6; m++)
            if (shows(before, m)) shown = m;
        EXPECT_GE(shown, 1) << "months played before the jump";
        EXPECT_TRUE(shows(lastframe(rec), 6)) << lastframe(rec).substr(0, 400);
        EXPECT_GE(bigmap[0].ovturn, 0);
        EXPECT_LE(bigmap[0].ovturn, 6);
        EXPECT_EQ(takehistorymonth(), -1) << "nothing left outstanding";
        EXPECT_EQ(waithistorymonth(), -1);
        EXPECT_EQ(overlaymode, overlay_none);
    }
}

TEST_F(History, IndependentsShowNoFlagWithoutAThrone)
{
    months(0);
    settings.nothread = 1;
    endstats.landval[0][0][4] = 2;   // held by independents
    endstats.landval[0][0][5] = 4;   // a special nation on a throne
    endstats.landbyte[1][0][5] = hm_throne;
    endstats.landval[0][0][6] = 0;
    const std::string rec = recordscreen(replay, "-\nkey esc\n");
    const std::string first = rec.substr(0, rec.find("\nframe 1 "));
    EXPECT_EQ(first.find("sprite 8 3 "), std::string::npos) << "no flag of the independents";
    EXPECT_NE(first.find("sprite 8 5 "), std::string::npos) << "the throne's holder has its flag";
    EXPECT_NE(first.find("sprite 27 11 variant 5"), std::string::npos) << "an unclaimed throne glows";
    EXPECT_NE(first.find("sprite 8 " + std::to_string(nat_a + 1) + " "), std::string::npos);
}

TEST_F(History, TheBoxAndItsToggles)
{
    months(2);
    settings.nothread = 1;
    // Names off, thrones and forts off, the box hidden and shown, help shut.
    const std::string rec = recordscreen(replay, "key p\nkey n\n-\nkey i\n-\nkey h\n-\nkey h\n-\nkey esc\n");
    expectrecord("history_box.txt", rec);
}

TEST_F(History, TheWorkerPaintsTheMonthAskedFor)
{
    months(4);
    settings.nothread = 0;
    overlaymode = overlay_history;
    ASSERT_EQ(starthistoryworker(), 1);
    EXPECT_EQ(takehistorymonth(), -1) << "nothing asked yet";
    askhistorymonth(3);
    EXPECT_EQ(waithistorymonth(), 3);
    EXPECT_EQ(bigmap[0].ovturn, 3);
    EXPECT_EQ(takehistorymonth(), -1) << "taken once";
    overlaymode = overlay_none;
    freeoverlay(-1);
}

}  // namespace historytest
