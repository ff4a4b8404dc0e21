/*
 * Builds the windowed server's screens afresh for every frame and turns clicks and keys into item
 * ids. The status and set-up screens run a single frame and return the choice, so the caller has
 * to keep calling them and act on the answer. The schedule, specials and activity screens loop by
 * themselves until Exit or the time limit. Schedule edits go straight into the caller's record,
 * while the specials change the global settings, apart from a forced host, which shortens the
 * record's time left. Rows with id 0 are plain text, since 0 also means that nothing was chosen.
 */
#include "screens/server/serverscreens.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "net/server/schedule.h"
#include "net/server/stats.h"
#include "runtime/platform.h"
#include "runtime/timestr.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

// The admin's screens close by themselves after five minutes, so a server
// left on a screen goes on hosting.
constexpr int SCREENLIMIT = 300000;
// Kept clear of the rows' own ids, which reach 31 in the host schedule.
constexpr int EXITID = 999;

constexpr const char *DAYNAMES[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char *PAUSENAMES[7] = {"Pause time on Sundays",   "Pause time on Mondays", "Pause time on Tuesdays",
                                       "Pause time on Wednesdays", "Pause time on Thursdays", "Pause time on Fridays",
                                       "Pause time on Saturdays"};

bool timedout(int opened)
{
    const int now = ticks();
    // A tick count below the opening time means the counter has started over; the screen then
    // closes instead of waiting for a difference that may take very long to come.
    return now - opened > SCREENLIMIT || now < opened;
}

// One frame of a modal screen: its choice, 0 none.
int frame() { return modechange(0, 4); }

// The screen's last line, "Exit" (Esc and Return choose it too), then the
// box shown for one frame: the choice, 0 none.
int exitframe()
{
    boxtext(EXITID, "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
    return frame();
}

}  // namespace

int serverstatusframe(const serverview &v)
{
    clearbox();
    boxtitle("%s", v.gname);
    // A loopback address is of no use to players on other machines, so question marks stand in its
    // place.
    if (std::strncmp(v.address, "127.0.", 6) == 0)
        boxtext(0, "IP address: ???  port: %d", v.port);
    else
        boxtext(0, "IP address: %s  port: %d", v.address, v.port);
    boxtext(0, "%d active connections", v.connections);
    boxtext(0, "Turn number %d", v.turn);
    if (v.timeleft > 1) boxtext(0, "%s until next hosting", timestr(v.timeleft));
    boxline();
    for (int n = 5; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        // Controller 0 gets no row. Below, 1 and -2 show whether the turn is played and 2 shows
        // the computer; any other value is passed over as well.
        if (c == 0) continue;
        // The star marks a nation that a connection is playing right now, whatever the state of
        // its turn.
        const char *online = v.playedby[n] >= 0 ? "* " : "";
        if (c == 1 || c == -2) {
            if (v.states[n] == 2)
                boxtext(0, "%s%s has played its turn", online, nation[n].name);
            else if (v.states[n] == 1)
                boxtext(0, "%s? %s has played its turn but it's marked as unfinished", online, nation[n].name);
            else
                boxtext(0, "%s- %s has not played its turn", online, nation[n].name);
        } else if (c == 2) {
            // Grey is a setting for the items that follow, so it must be set back to 0 or the rest
            // of the screen would fade too.
            setitemgrey(0.5f);
            boxtext(0, "%s%s is computer controlled", online, nation[n].name);
            setitemgrey(0);
        }
    }
    boxline();
    boxtext(SS_STATS, "View Statistics");
    boxtext(SS_SCHEDULE, "Set Host Schedule");
    boxtext(SS_SPECIALS, "Host Specials");
    boxtext(SS_QUIT, "Quit");
    showbox(-1, -1);
    const int id = frame();
    // Only the four buttons get through; any other id becomes 0, so the caller need not check the
    // range.
    return id >= SS_STATS && id <= SS_QUIT ? id : 0;
}

int hostspecials(schedulerec &s)
{
    // Taken once and not renewed by choices, so the limit covers the whole visit, unlike in the
    // host schedule.
    const int opened = ticks();
    for (;;) {
        clearbox();
        boxtitle("Host Specials");
        boxtext(0, "Unexpected Decrees");
        boxcheckitem(1, settings.forcecataclysm ? 1 : 0, 0, "Force a Cataclysm");
        boxtooltip("If this option is set, a cataclysm will take place in just a few turns time. This will occur "
                   "regardless of the games Cataclysm settings and can be used to make the game end early.");
        boxtext(2, "Set number of Ascension Points required to win (%d)", settings.forcereqap);
        boxtooltip("This number of Ascension Points will be required to win (0=don't change)");
        boxtext(3, "Force Host");
        boxtooltip("Click this to generate a new turn at once.");
        const int id = exitframe();
        if (id == EXITID || timedout(opened)) return 1;
        // This and the ascension points live in the global settings, so they take effect without
        // the caller passing anything on.
        if (id == 1) settings.forcecataclysm = !settings.forcecataclysm;
        if (id == 2) {
            const int v = askint(0, 999, "Number of Ascension Points");
            if (v >= -1) settings.forcereqap = v < 1 ? 0 : v;
        }
        if (id == 3) {
            // The time left is in milliseconds: the hosting comes five seconds from now, and the
            // answer 2 tells the caller that it was forced.
            s.timeleft = 5000;
            return 2;
        }
    }
}

void hostschedule(schedulerec &s, int mode)
{
    // Every choice sets this anew, so the limit counts idle time and does not cut off an admin at
    // work.
    int opened = ticks();
    for (;;) {
        clearbox();
        boxtitle("Host Schedule");
        boxtext(0, "Time Interval");
        // The interval is stored in minutes and timestr takes milliseconds: 90 minutes are passed
        // as 5400000. An interval of 0 means off and has no row.
        if (s.hostinterval > 0) boxtext(0, "Host Interval: %s (%d)", timestr(s.hostinterval * 60000), s.hostinterval);
        boxtext(1, "Set Host Interval in minutes");
        boxtext(2, "Set Host Interval in hours");
        if (mode == 1) {
            boxtext(3, "Set current time left in hours");
            boxtooltip("This only sets the time until the next hosting. The host interval after that is not affected.");
        }
        // The weekday is part of the id: 10 to 16 switch its pause, and 20 to 26 further down set
        // its fixed hour, with Sunday as day 0.
        for (int d = 0; d < 7; d++) boxcheckitem(10 + d, s.pauseday[d], 0, PAUSENAMES[d]);
        boxtext(0, "Fixed Host Times");
        if (mode == 2) boxtext(0, "All times are in the Swedish timezone (CET)");
        for (int d = 0; d < 7; d++) {
            // Any negative hour means that the day has no fixed hosting.
            if (s.hosttime[d] < 0)
                boxtext(20 + d, "Set Host Time for %s", DAYNAMES[d]);
            else
                boxtext(20 + d, "Host Time for %s: %d:00", DAYNAMES[d], s.hosttime[d]);
        }
        boxtext(0, "Extra Settings");
        boxcheckitem(30, s.quickhost, 0, "Quick Host");
        boxtooltip("A new turn will be generated as soon as everyone has played");
        boxtext(31, "Set max hold ups (currently %d)", s.maxholdups);
        boxtooltip("The maximum number of turns in a row that a player can miss before the quick host will no "
                   "longer care about him. 0=never quick host before everyone has played.");
        const int id = exitframe();
        if (id == EXITID || timedout(opened)) return;
        if (id != 0) opened = ticks();
        if (id == 1 || id == 2) {
            const int v = id == 1 ? askint(0, 90000, "Minutes between hosts (0=off)")
                                  : askint(0, 900, "Hours between hosts (0=off)");
            s.firsthostdelay = -1;
            if (v >= 0) {
                // Both questions end in minutes: an answer of 24 hours is stored as 1440.
                s.hostinterval = id == 1 ? v : v * 60;
                calcmsleft(s, -1);
            }
            // An interval and fixed hours exclude each other.
            for (int &h : s.hosttime) h = -1;
        } else if (id == 3 && mode == 1) {
            const int v = askint(0, 900, "Hours left until next host");
            s.firsthostdelay = -1;
            if (v > 0) s.timeleft = v * 3600000;
        } else if (id >= 10 && id < 17) {
            s.pauseday[id - 10] = !s.pauseday[id - 10];
            s.usedday = -1;
            calcmsleft(s, -1);
        } else if (id >= 20 && id < 27) {
            const int d = id - 20;
            const int v = askint(0, 24, "Hour for Hosting (0-23) (24=off)");
            // Hour 0 is midnight and cannot stand for off, so the player types 24 and -1 is
            // stored. A negative answer leaves the hour as it was.
            if (v >= 0) s.hosttime[d] = v == 24 ? -1 : v;
            // The same exclusion from the other side: fixed hours switch the interval off, and
            // they clear the pause days as well.
            s.hostinterval = 0;
            for (int &p : s.pauseday) p = 0;
            if (s.usedday == d) s.usedday = -1;
            calcmsleft(s, -1);
        } else if (id == 30) {
            s.quickhost = !s.quickhost;
            s.usedday = -1;
        } else if (id == 31) {
            const int v = askint(0, 12, "Max hold ups");
            if (v >= 0) s.maxholdups = v;
        }
    }
}

void recentactivity(const gamestats &st, int turn)
{
    const int opened = ticks();
    for (;;) {
        clearbox();
        boxtitle("Recent Game Activity");
        if (st.highest < 0) boxtext(0, "No statistics collected yet");
        // The newest row belongs to the turn before the current one, and both count down together:
        // with highest 2 and turn 10, rows 2, 1, 0 are headed Turn 9, 8, 7. With no rows, highest
        // is negative and the loop does not run.
        for (int r = st.highest, t = turn - 1; r >= 0; r--, t--) {
            char line[4000] = "";
            int at = 0;
            at += snprintf(line + at, sizeof line - at, "Turn %d:", t);
            // snprintf answers the length it wanted to write, not what fitted, so the loop stops
            // adding names once at reaches 3940 and keeps a margin for the last one.
            for (int n = 5; n < MAXNATIONS && at < static_cast<int>(sizeof line) - 60; n++) {
                const int v = st.row[r][n];
                // A plain name stands for 1, a leading minus for 0 and brackets for -1; any other
                // value leaves the nation out of the line.
                if (v == 1) at += snprintf(line + at, sizeof line - at, " %s", nation[n].name);
                if (v == 0) at += snprintf(line + at, sizeof line - at, " -%s", nation[n].name);
                if (v == -1) at += snprintf(line + at, sizeof line - at, " (%s)", nation[n].name);
            }
            boxtextstr(0, line);
        }
        const int id = exitframe();
        if (id == EXITID || timedout(opened)) return;
    }
}

namespace {

// Indexed by the computer level; a level outside 1 to 6 is shown as level 1, Easy AI.
constexpr const char *AILEVELS[7] = {"None", "Easy AI", "Normal AI", "Difficult AI", "Mighty AI", "Master AI",
                                     "Impossible AI"};

bool eraplayable(int n, int era)
{
    // A nation is offered only when its row is in use, it belongs to the game's era and it has a
    // file stem.
    return nation[n].rowstate > NATROW_EMPTY && nation[n].era == era && nation[n].filestem[0];
}

}  // namespace

int setupscreenframe(const setupview &v)
{
    clearbox();
    boxtitle("Waiting for Participants (%s)", v.gname);
    boxtext(0, "Connections: %d, port: %d", v.connections, v.port);
    // A negative time left means there is no countdown to show.
    if (v.timeleft >= 0) boxtext(0, "Time left: %s", timestr(v.timeleft));
    boxline();
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!eraplayable(n, v.era)) continue;
        const int c = v.controller[n];
        char what[80];
        if (c == 1)
            snprintf(what, sizeof what, "human");
        else if (c == 2)
            snprintf(what, sizeof what, "%s", AILEVELS[v.ailevel[n] >= 1 && v.ailevel[n] <= 6 ? v.ailevel[n] : 1]);
        else if (c == -3)
            snprintf(what, sizeof what, "closed");
        else
            snprintf(what, sizeof what, "open");
        // Human rows stand out, closed ones fade; a design that breaks the
        // rules, or does not fit its role in a team game, is marked.
        const bool misfit = v.teamgame && c == 1 && v.kind[n] >= 0 && v.kind[n] != (v.role[n] == 1 ? 2 : 1);
        // The first match wins: red for a human's rule-breaking design, then yellow for a misfit,
        // then grey for closed. In a team game a disciple needs kind 2 and a pretender kind 1, so
        // a disciple with a kind 1 design turns yellow; kind -1 is not judged.
        if (c == 1 && v.baddesign[n])
            boxtextaligned(SU_NAME + n, 1, 0, 1, 1, "%s", nation[n].name);
        else if (misfit)
            boxtextaligned(SU_NAME + n, 1, 0, 0, 1, "%s", nation[n].name);
        else if (c == -3)
            boxtextaligned(SU_NAME + n, 0.5f, 0.5f, 0.5f, 0.6f, "%s", nation[n].name);
        else
            boxtext(SU_NAME + n, "%s", nation[n].name);
        boxtab(180);
        boxtext(0, "%s", what);
        // Closed nations get no team or role cells, so nothing can be chosen there.
        if (v.teamgame && c != -3) {
            boxtab(300);
            if (v.team[n] > 0)
                boxtext(SU_TEAM + n, "team %d", v.team[n]);
            else
                boxtext(SU_TEAM + n, "---");
            boxtab(380);
            boxtext(SU_ROLE + n, "%s", v.role[n] == 1 ? "disciple" : "pretender");
        }
    }
    boxline();
    boxcheckitem(SU_CLIENTSTART, v.clientstart, 0, "Clients may start the game");
    boxtooltip("Disable this setting to prevent players from accidentally starting the game when they shouldn't.");
    boxtext(SU_SETTINGS, "Game Settings");
    boxtext(SU_CANCEL, "Cancel");
    // When the start check refuses, the same words appear in grey with id 0, so they cannot be
    // chosen, and the reason follows.
    if (v.startwhy > 0) {
        boxtext(SU_START, "Start Game");
    } else {
        boxtextaligned(0, 0.5f, 0.5f, 0.5f, 1, "Start Game");
        boxtext(0, "%s", v.whytext);
    }
    addshortcut(SU_SETTINGS, 's');
    addshortcut(SU_CANCEL, key_esc);
    // These two and the '?' have no row in the box; the keys are the only way to choose them.
    addshortcut(SU_CLOSEOPEN, 'c');
    addshortcut(SU_OPENCLOSED, 'o');
    addshortcut(SU_KEYS, '?');
    showbox(-1, -1);
    // The id is returned unfiltered. For nation rows the caller takes off the base: 2007 is the
    // team of nation 7.
    return frame();
}
