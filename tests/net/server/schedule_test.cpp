// The hosting timer with the clock fixed: the computed time left for
// intervals, paused days and fixed weekday hours, and the admin's command
// file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "net/server/schedule.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "runtime/seam.h"

namespace {

// Times here are in milliseconds, and the longest expected, a week and some hours, still fits an
// int. The timer tests fix the clock through the fixture, fill a fresh schedulerec, let calcmsleft
// or a command line change it and compare timeleft. The quick hosting and console tests need no
// clock, as their results depend only on the values passed in.
constexpr int MIN = 60000, HOUR = 60 * MIN, DAY = 24 * HOUR;

// The clock fixed at a local time (the zone fixed to UTC for the test).
class HostClock : public testing::Test {
protected:
    void SetUp() override
    {
        // The old zone is copied into a string because the pointer from getenv may not survive the
        // setenv below. hadtz keeps an unset TZ apart from one set to nothing, so TearDown can put
        // back either state.
        const char *tz = std::getenv("TZ");
        hadtz = tz != nullptr;
        if (tz) oldtz = tz;
        setenv("TZ", "UTC", 1);
        // The C library takes up a changed TZ reliably only after tzset, hence the call here and
        // again in TearDown.
        tzset();
        wasfixed = seamfixed();
    }
    void TearDown() override
    {
        if (hadtz)
            setenv("TZ", oldtz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // A clock that was already fixed before the test is not released.
        if (!wasfixed) seamunfix();
    }
    // 2026-12-19 is a Saturday, 2026-12-21 a Monday.
    static void at(int mday, int hour, int minute, int second = 0)
    {
        // tm counts years from 1900 and months from 0, so 11 is December. timegm reads the fields
        // as UTC, which matches local time only because SetUp has set the zone.
        tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = mday;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        seamfix(static_cast<uint32_t>(timegm(&t)));
    }
    bool hadtz = false, wasfixed = false;
    std::string oldtz;
};

// Weekdays count from Sunday as 0, so fixedday 1 is Monday. mode goes straight to calcmsleft: -1
// is the ordinary calculation, -2 the one after a hosting, which passes over the fixed hour about
// to come.
struct timercase {
    const char *name;
    int mday, hour, minute;
    int interval;        // minutes
    int pausedday;       // -1 none
    int fixedday, fixedhour;  // -1 none
    int mode;
    int expect;
};

TEST_F(HostClock, TimeLeftFollowsTheSchedule)
{
    // Saturday 23:30 plus an hour lands at 00:30 on the paused Sunday, so a day is added: 25
    // hours. From Sunday 10:00 it is 14 hours to midnight and then the full interval, 15 in all. A
    // fixed hour that is exactly now counts as past and gives a whole week.
    static constexpr timercase cases[] = {
        {"hour interval, Sunday paused, Saturday 23:30", 19, 23, 30, 60, 0, -1, -1, -1, 25 * HOUR},
        {"hour interval, nothing paused", 19, 23, 30, 60, -1, -1, -1, -1, HOUR},
        {"hour interval on the paused day itself", 20, 10, 0, 60, 0, -1, -1, -1, 14 * HOUR + HOUR},
        {"fixed Monday 18:00 at 17:58", 21, 17, 58, 0, -1, 1, 18, -1, 2 * MIN},
        {"fixed Monday 18:00 at 17:58 after a hosting", 21, 17, 58, 0, -1, 1, 18, -2, 7 * DAY + 2 * MIN},
        {"fixed Monday 18:00 at 18:00 waits a week", 21, 18, 0, 0, -1, 1, 18, -1, 7 * DAY},
        {"fixed Monday 18:00 from Saturday noon", 19, 12, 0, 0, -1, 1, 18, -1, 2 * DAY + 6 * HOUR},
        {"no timer", 19, 12, 0, 0, -1, -1, -1, -1, 0},
    };
    for (const timercase &c : cases) {
        at(c.mday, c.hour, c.minute);
        schedulerec s;
        s.hostinterval = c.interval;
        // -1 means not set and must not be used as an index, so the record keeps its default.
        if (c.pausedday >= 0) s.pauseday[c.pausedday] = 1;
        if (c.fixedday >= 0) s.hosttime[c.fixedday] = c.fixedhour;
        calcmsleft(s, c.mode);
        EXPECT_EQ(s.timeleft, c.expect) << c.name;
    }
}

TEST_F(HostClock, FirstHostDelayAndKeepingInStep)
{
    at(19, 12, 0);
    schedulerec s;
    s.firsthostdelay = 2;
    s.hostinterval = 60;
    calcmsleft(s, -1);
    // The first-host delay is in hours and wins over the 60-minute interval; ten seconds are added
    // on top.
    EXPECT_EQ(s.timeleft, 2 * HOUR + 10000);
    // Mode 5000 corrects a running timer only when it is close already.
    s.firsthostdelay = -1;
    // The target is one hour. Being 3000 ms off is within the 5000 and gets corrected, while 9000
    // ms off is left alone.
    s.timeleft = HOUR + 3000;
    calcmsleft(s, 5000);
    EXPECT_EQ(s.timeleft, HOUR);
    s.timeleft = HOUR + 9000;
    calcmsleft(s, 5000);
    EXPECT_EQ(s.timeleft, HOUR + 9000);
}

TEST_F(HostClock, UsedDayIsSkippedOnce)
{
    at(21, 12, 0);  // Monday noon, fixed Monday 18:00 already served
    schedulerec s;
    s.hosttime[1] = 18;
    s.usedday = 1;
    calcmsleft(s, -1);
    // Tonight's 18:00 is six hours away but already used, so the next Monday counts: six hours
    // plus seven days. usedday is cleared so that the following calculation skips nothing.
    EXPECT_EQ(s.timeleft, 7 * DAY + 6 * HOUR);
    EXPECT_EQ(s.usedday, -1);
}

TEST_F(HostClock, OverlongIntervalStopsTheTimer)
{
    at(19, 12, 0);
    schedulerec s;
    s.hostinterval = 60;
    // With each weekday paused there is no day to host on, and the result is 0, no timer.
    for (int d = 0; d < 7; d++) s.pauseday[d] = 1;
    calcmsleft(s, -1);
    EXPECT_EQ(s.timeleft, 0);
}

struct commandcase {
    const char *line;
    int recognised;
    int timeleft, interval, pausesunday, quickhost;
};

TEST_F(HostClock, CommandLines)
{
    at(19, 12, 0);
    // settimeleft takes seconds and turns a negative value into -1; a negative interval becomes 0.
    // setpause recalculates the timer, which gives 0 here as no interval is set, and day 9 is
    // recognised but leaves Sunday's flag alone.
    static constexpr commandcase cases[] = {
        {"settimeleft 90", 1, 90000, 0, 0, 1},
        {"SetTimeLeft 5", 1, 5000, 0, 0, 1},
        {"settimeleft -5", 1, -1, 0, 0, 1},
        {"setinterval 30", 1, 30 * MIN, 30, 0, 1},
        {"setinterval -4", 1, 0, 0, 0, 1},
        {"setpause 0 1", 1, 0, 0, 1, 1},
        {"setpause 9 1", 1, 0, 0, 0, 1},
        {"setquickhost 0", 1, 7, 0, 0, 0},
        {"hostnow", 0, 7, 0, 0, 1},
        {"", 0, 7, 0, 0, 1},
    };
    for (const commandcase &c : cases) {
        schedulerec s;
        // 7 is a marker: a line that leaves the timer alone must still show it afterwards.
        s.timeleft = 7;
        EXPECT_EQ(servercommandline(s, c.line), c.recognised) << c.line;
        EXPECT_EQ(s.timeleft, c.timeleft) << c.line;
        EXPECT_EQ(s.hostinterval, c.interval) << c.line;
        EXPECT_EQ(s.pauseday[0], c.pausesunday) << c.line;
        EXPECT_EQ(s.quickhost, c.quickhost) << c.line;
    }
}

TEST_F(HostClock, CommandFileIsReadAndDeleted)
{
    const std::string keep = savepath;
    char dir[] = "/tmp/vrnschedXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // savepath is shared by the whole program and has to be restored below. Only EXPECT checks
    // follow, so a failed one does not return early and skip that.
    mystrcpy(savepath, dir, sizeof savepath);
    schedulerec s;
    s.timeleft = 7;
    EXPECT_EQ(readservercommand(s, "g1"), 0);
    const std::string cmd = std::string(dir) + "/g1/vrncmd";
    savefilestr(cmd.c_str(), "nonsense\nsettimeleft 120\n");
    // The result tells that a file was found, not that its lines were understood: the unknown
    // first line is passed over and the second still acts.
    EXPECT_EQ(readservercommand(s, "g1"), 1);
    EXPECT_EQ(s.timeleft, 120000);
    EXPECT_FALSE(fileexists(cmd.c_str()));
    savefilestr(cmd.c_str(), "nothing we know\n");
    EXPECT_EQ(readservercommand(s, "g1"), 1);
    EXPECT_FALSE(fileexists(cmd.c_str()));
    EXPECT_EQ(s.timeleft, 120000);
    mystrcpy(savepath, keep.c_str(), sizeof savepath);
    std::system((std::string("rm -rf ") + dir).c_str());
}

}  // namespace

namespace {

// missed runs parallel to humans and needs the same length, whereas played lists nation numbers.
struct quickcase {
    const char *name;
    int maxholdups;
    std::vector<int> humans;     // nations 5.. with controller 1
    std::vector<int> played;     // of those, state 2
    std::vector<int> missed;     // turns missed in a row, per human
    int expect;
};

TEST(QuickHost, EveryoneOrTheHoldupsOnly)
{
    // 3000 comes back when all humans have played, 10000 when those still waiting have missed at
    // least maxholdups turns, and 0 when there is nothing to hurry. Long absences alone are not
    // enough: someone must have played.
    const quickcase cases[] = {
        {"0 hold-ups, two of three played", 0, {5, 6, 7}, {5, 6}, {0, 0, 0}, 0},
        {"0 hold-ups, all three played", 0, {5, 6, 7}, {5, 6, 7}, {0, 0, 0}, 3000},
        {"2 hold-ups, the waiting one missed two", 2, {5, 6, 7}, {5, 6}, {0, 0, 2}, 10000},
        {"2 hold-ups, the waiting one missed one", 2, {5, 6, 7}, {5, 6}, {0, 0, 1}, 0},
        {"2 hold-ups, nobody played", 2, {5, 6}, {}, {3, 3}, 0},
        {"no human seats", 0, {}, {}, {}, 0},
    };
    for (const quickcase &c : cases) {
        short controller[500] = {}, states[500] = {};
        int missed[500] = {};
        // A computer nation that has not played must not hold up the hosting.
        controller[9] = 2;
        for (size_t i = 0; i < c.humans.size(); i++) {
            controller[c.humans[i]] = 1;
            missed[c.humans[i]] = c.missed[i];
        }
        for (int n : c.played) states[n] = 2;
        schedulerec s;
        s.maxholdups = c.maxholdups;
        EXPECT_EQ(quickhosttime(s, controller, states, missed), c.expect) << c.name;
    }
}

TEST(ConsoleLine, HoursAndMinutes)
{
    // Hours are shown only above 3600000 ms, so exactly one hour reads 60m. 90000 ms is a minute
    // and a half and reads 2m; 1 ms or less counts as no timer.
    const std::pair<int, const char *> cases[] = {
        {5400000, "Time 2h "}, {3600001, "Time 1h "}, {3600000, "Time 60m "}, {90000, "Time 2m "},
        {2, "Time 0m "}, {1001, "Time 1m "}, {1, "No timer "},      {0, "No timer "},       {-1, "No timer "},
    };
    for (const auto &[ms, text] : cases) {
        char buf[40];
        consoletime(ms, buf, sizeof buf);
        EXPECT_STREQ(buf, text) << ms;
    }
}

}  // namespace
