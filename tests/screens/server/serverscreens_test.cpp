// The game server's screens under the recording mode: what each shows and
// what its clicks change, against golden records under tests/fixtures/gui/.
#include <gtest/gtest.h>

#include "tests/gui/golden.h"

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "net/server/schedule.h"
#include "net/server/stats.h"
#include "runtime/seam.h"
#include "screens/server/serverscreens.h"
#include "tests/screens/server/screenrec.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

// Drives the server's status, schedule, specials and recent-activity screens with scripted input,
// then checks both the recorded text and the state left behind. The recorder takes a function
// without parameters, so small wrappers read their arguments from these globals and leave their
// results in chosen and specials. Tests that click first record the screen idle, look up an item's
// position in that record, and play a second script aimed at it. Screens change the schedule and
// the settings in place, so the fixture resets or restores them around each test.
schedulerec sched;
gamestats stats;
int16_t states[500];
int playedby[500];
int chosen;
int specials;
const char *address = "127.0.0.1";

void statusscreen()
{
    // 5400000 is the time left in milliseconds: 90 minutes, shown as "1 hours and 30 minutes". The
    // two arrays are indexed by nation number.
    const serverview v{"g1", address, 3200, 2, 4, 5400000, states, playedby};
    // Cleared first, or a choice left by an earlier recording would end the loop before its first
    // frame.
    chosen = 0;
    // Frames until a choice, as the server's loop runs them.
    for (int i = 0; i < 20 && !chosen; i++) chosen = serverstatusframe(v);
}
// The second argument picks the form: 1 is the running server's, 2 the lobby's, which names the
// time zone and offers no time-left button.
void schedulescreen() { hostschedule(sched, 1); }
void lobbyschedulescreen() { hostschedule(sched, 2); }
void specialsscreen() { specials = hostspecials(sched); }
void activityscreen() { recentactivity(stats, 4); }

class ServerScreens : public testing::Test {
protected:
    void SetUp() override
    {
        // The specials test writes both settings through the screen, so their old values go back
        // in TearDown.
        keepreqap = settings.forcereqap;
        keepcat = settings.forcecataclysm;
        recordstart();
        setbasetextsize(15);
        for (int n = 0; n < 4; n++) {
            keepnation[n] = nation[5 + n];
            keepking[n] = kingdom[5 + n];
        }
        // The status lists every nation in the game: only these four are,
        // whatever nations a test before left playing.
        for (int n = 0; n < MAXNATIONS; n++) {
            keepcontroller[n] = kingdom[n].controller;
            kingdom[n].controller = 0;
        }
        const char *names[4] = {"Haldemar", "Thornmere", "Ashvale", "Kharduun"};
        // Controller 2 is listed as computer controlled; the three nations with 1 are described by
        // their entry in states instead.
        const int ctrl[4] = {1, 1, 1, 2};
        for (int n = 0; n < 4; n++) {
            std::snprintf(nation[5 + n].name, sizeof nation[5 + n].name, "%s", names[n]);
            kingdom[5 + n].controller = static_cast<int16_t>(ctrl[n]);
        }
        for (int n = 0; n < 500; n++) {
            states[n] = 0;
            playedby[n] = -1;
        }
        // State 2 reads as a played turn and 1 as played but marked unfinished. Ashvale, nation 7,
        // stays at 0 and reads as not played, so the four nations give four different lines.
        states[5] = 2;
        states[6] = 1;
        playedby[6] = 0;
        sched = schedulerec{};
        stats = gamestats{};
        address = "127.0.0.1";
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        for (int n = 0; n < 4; n++) {
            nation[5 + n] = keepnation[n];
            kingdom[5 + n] = keepking[n];
        }
        // Covers all nations, because SetUp zeroed every controller and not just those of the four
        // rows restored above.
        for (int n = 0; n < MAXNATIONS; n++) kingdom[n].controller = keepcontroller[n];
        settings.forcereqap = keepreqap;
        settings.forcecataclysm = keepcat;
    }
    nationrec keepnation[4];
    kingdomrec keepking[4];
    int16_t keepcontroller[MAXNATIONS] = {};
    int keepreqap = 0, keepcat = 0;
};

TEST_F(ServerScreens, StatusShowsTheGameAndItsNations)
{
    const std::string first = rec(statusscreen, "-\n");
    // The click needs coordinates, which exist only once a first run has been recorded; hence two
    // runs of the same screen.
    const std::string got = rec(statusscreen, ("-\n" + clickon(first, "Host Specials") + "\n").c_str());
    expectrecord("server_status.txt", got);
    EXPECT_EQ(chosen, SS_SPECIALS);
    EXPECT_NE(got.find("IP address: ???  port: 3200"), std::string::npos);
    EXPECT_NE(got.find("2 active connections"), std::string::npos);
    EXPECT_NE(got.find("Turn number 4"), std::string::npos);
    EXPECT_NE(got.find("1 hours and 30 minutes until next hosting"), std::string::npos);
    EXPECT_NE(got.find("Haldemar has played its turn"), std::string::npos);
    // The record writes an apostrophe inside a text with a backslash before it, so the search
    // string must contain that backslash too.
    EXPECT_NE(got.find("* ? Thornmere has played its turn but it\\'s marked as unfinished"), std::string::npos);
    EXPECT_NE(got.find("- Ashvale has not played its turn"), std::string::npos);
    EXPECT_NE(got.find("Kharduun is computer controlled"), std::string::npos);
    address = "192.0.2.7";
    const std::string other = rec(statusscreen, "-\n");
    EXPECT_NE(other.find("IP address: 192.0.2.7  port: 3200"), std::string::npos);
}

TEST_F(ServerScreens, SpecialsForceHostAndDecrees)
{
    const std::string first = rec(specialsscreen, "-\n");
    // All three clicks take their positions from the idle record, so the items must stay in place
    // while the script runs. Force Host comes last because its result, 2, is what the screen is
    // expected to return.
    const std::string script = "-\n" + clickon(first, "Force a Cataclysm") + "\n-\n" +
                               clickon(first, "Set number of Ascension") + "\n-\ntype 7\nkey return\n-\n" +
                               clickon(first, "Force Host") + "\n";
    const std::string got = rec(specialsscreen, script.c_str());
    expectrecord("server_specials.txt", got);
    EXPECT_EQ(settings.forcecataclysm, 1);
    EXPECT_EQ(settings.forcereqap, 7);
    EXPECT_EQ(specials, 2);
    EXPECT_EQ(sched.timeleft, 5000);
    // Leaving by the escape key returns 1, which tells a plain exit from the 2 of a forced
    // hosting.
    rec(specialsscreen, "-\nkey esc\n");
    EXPECT_EQ(specials, 1);
}

TEST_F(ServerScreens, ScheduleIntervalFixedHoursAndLimits)
{
    // Hours are indexed by weekday, with 1 for Monday and 2 for Tuesday; -1 means no fixed hour.
    sched.hosttime[1] = 18;
    const std::string first = rec(schedulescreen, "-\n");
    EXPECT_NE(first.find("Host Time for Monday: 18:00"), std::string::npos);
    // An interval clears the fixed hours; hour 24 stores none.
    std::string script = "-\n" + clickon(first, "Set Host Interval in hours") + "\n-\ntype 2\nkey return\n-\n";
    std::string got = rec(schedulescreen, (script + "key esc\n").c_str());
    expectrecord("server_schedule.txt", got);
    // The form asks for hours but the interval is stored in minutes: 2 typed becomes 120.
    EXPECT_EQ(sched.hostinterval, 120);
    EXPECT_EQ(sched.hosttime[1], -1);
    EXPECT_NE(got.find("Host Interval: 2 hours and 0 minutes (120)"), std::string::npos);
    // A real hour is put in first, so the -1 checked below must come from typing 24. The interval
    // of 120 from the step before also has to fall to 0.
    sched.hosttime[2] = 9;
    script = "-\n" + clickon(first, "Set Host Time for Tuesday") + "\n-\ntype 24\nkey return\n-\nkey esc\n";
    rec(schedulescreen, script.c_str());
    EXPECT_EQ(sched.hosttime[2], -1);
    EXPECT_EQ(sched.hostinterval, 0);
    // The lobby's form names the time zone and has no time-left button.
    const std::string lobby = rec(lobbyschedulescreen, "-\nkey esc\n");
    EXPECT_NE(lobby.find("All times are in the Swedish timezone (CET)"), std::string::npos);
    EXPECT_EQ(lobby.find("Set current time left in hours"), std::string::npos);
}

TEST_F(ServerScreens, ScheduleClosesAfterFiveMinutes)
{
    // One frame a second on the test clock: five minutes pass within the
    // script.
    settings.maxfps = 1;
    std::string script = "-\n";
    // With the line above this makes 321 idle frames, or 321 seconds at one frame a second, just
    // past the 300 after which the screen closes by itself.
    for (int i = 0; i < 320; i++) script += "-\n";
    const std::string got = rec(schedulescreen, script.c_str());
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(ServerScreens, RecentActivityEmptyAndWithRows)
{
    std::string got = rec(activityscreen, "-\nkey esc\n");
    EXPECT_NE(got.find("No statistics collected yet"), std::string::npos);
    // Rows 0 and 1 are in use. Seen from turn 4, the highest row is Turn 3 and row 0 is Turn 2.
    stats.highest = 1;
    // In a row, 1 prints the plain name, 0 puts a dash before it, -1 puts it in brackets and -2
    // leaves the nation out. Row 0 holds 1, 0 and -1 for nations 5, 6 and 8, which gives "Haldemar
    // -Thornmere (Kharduun)".
    for (auto &row : stats.row) row.fill(-2);
    stats.row[0][5] = 1;
    stats.row[0][6] = 0;
    stats.row[0][8] = -1;
    stats.row[1][5] = 0;
    stats.row[1][6] = 1;
    got = rec(activityscreen, "-\nkey esc\n");
    expectrecord("server_activity.txt", got);
    EXPECT_NE(got.find("text'Turn 3: -Haldemar Thornmere'"), std::string::npos);
    EXPECT_NE(got.find("Turn 2: Haldemar -Thornmere (Kharduun)"), std::string::npos);
}

}  // namespace
