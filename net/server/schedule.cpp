/*
 * Works out how many milliseconds remain until the next hosting and lets the command file change
 * that while the server runs. Settings are first copied into a schedulerec with bad values turned
 * into "none"; calcmsleft then derives the timer from the record and the local clock. Counting the
 * timer down is left to the caller, as is acting on the value quickhosttime suggests.
 */
#include "net/server/schedule.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

namespace {

constexpr int MINUTE = 60000;
// All spans are in milliseconds and fit an int; LONGEST is 1,296,000,000.
constexpr int HOUR = 60 * MINUTE;
constexpr int DAY = 24 * HOUR;
// A timer further away than 15 days is taken for a schedule gone wrong.
constexpr int LONGEST = 1296000000;
constexpr int NEAREST = 5 * MINUTE;  // a fixed hour closer than this is skipped after a hosting

}  // namespace

schedulerec &serversched()
{
    static schedulerec s;
    return s;
}

void schedulefromsettings(schedulerec &s)
{
    // Starts from a fresh record, so the running timer and the used weekday are forgotten too.
    s = schedulerec{};
    s.hostinterval = settings.hostinterval > 0 ? settings.hostinterval : 0;
    for (int d = 0; d < 7; d++) {
        // An hour outside 0 to 23 becomes -1, so 24 means no hosting that day.
        s.hosttime[d] = settings.hosttime[d] >= 0 && settings.hosttime[d] <= 23 ? settings.hosttime[d] : -1;
        s.pauseday[d] = settings.pauseday[d] ? 1 : 0;
    }
    s.firsthostdelay = settings.timeleft >= 0 ? settings.timeleft : -1;
    s.quickhost = settings.quickhost ? 1 : 0;
    s.maxholdups = settings.maxholdups > 0 ? settings.maxholdups : 0;
}

void localclock(int *wday, int *hour, int *minute, int *second)
{
    *wday = *hour = *minute = *second = 0;
    const uint32_t now = seamclock();
    if (now == 0xffffffffu) return;
    const time_t t = static_cast<time_t>(now);
    tm parts{};
    if (!localtime_r(&t, &parts)) return;
    *wday = parts.tm_wday;
    *hour = parts.tm_hour;
    *minute = parts.tm_min;
    *second = parts.tm_sec;
}

// The first source that applies wins: the first-hosting delay, then the interval, then the weekday
// hours. The delay is not cleared here, so it decides every recomputation for as long as it stays
// at 0 or more.
int calcmsleft(schedulerec &s, int mode)
{
    long long t = 0;
    if (s.firsthostdelay >= 0) {
        // A delay of 2 hours gives 7,210,000 ms. The product is taken in 64 bits because about 597
        // hours would already overflow an int.
        t = static_cast<long long>(s.firsthostdelay) * HOUR + 10000;
        if (t > LONGEST) t = LONGEST;
    } else {
        int wday, hour, minute, second;
        localclock(&wday, &hour, &minute, &second);
        s.curday = wday;
        if (s.hostinterval > 0) {
            int m = s.hostinterval;
            // With 120 minutes set on Friday at 23:00 and Saturday paused, 60 minutes count on
            // Friday, 1440 are added for Saturday and 60 count on Sunday: 1560 minutes, or
            // 93,600,000 ms.
            t = static_cast<long long>(m) * MINUTE;
            // The minutes of a paused day do not count: walk forward minute
            // by minute until the interval's own minutes are used up.
            long long at = static_cast<long long>(wday) * 1440 + hour * 60 + minute;
            while (m > 0) {
                const int day = static_cast<int>(at / 1440 % 7);
                if (s.pauseday[day])
                    t += MINUTE;
                else
                    m--;
                at++;
                // This also ends the walk when all seven days are paused, where m would never
                // reach 0. The result is then 0.
                if (t > LONGEST) {
                    dbg("msleft overflow %lld\n", t);
                    t = 0;
                    break;
                }
            }
        } else {
            bool found = false;
            // Runs to 7 inclusive so that today's weekday is tried again a week ahead when its
            // hour has already passed.
            for (int i = 0; i <= 7 && !found; i++) {
                const int day = (wday + i) % 7;
                if (day == s.usedday) {
                    // The mark is good for one skip; clearing it lets the same weekday count again
                    // at i = 7.
                    s.usedday = -1;
                    continue;
                }
                const int h = s.hosttime[day];
                if (h < 0 || (i == 0 && hour >= h)) continue;
                // From 21:30:00 to 6 o'clock tomorrow, i is 1 and the hour part is -55,800,000 ms,
                // which leaves 30,600,000 ms, or 8.5 hours.
                const long long c = static_cast<long long>(i) * DAY + (((h - hour) * 60LL - minute) * 60 - second) * 1000;
                if (mode == -2 && c < NEAREST) continue;
                t = c;
                found = true;
            }
        }
    }
    const int old = s.timeleft;
    const int nt = static_cast<int>(t);
    if (mode == -1 || mode == -2) {
        s.timeleft = nt;
    } else if (mode >= 0) {
        const long long diff = static_cast<long long>(nt) - old;
        // Mode 0 can never satisfy this, so it only reports the difference.
        if (diff < mode && diff > -mode) s.timeleft = nt;
    }
    return nt - old;
}

int servercommandline(schedulerec &s, const char *line)
{
    int a = 0, b = 0;
    if (strncasecmp(line, "settimeleft", 11) == 0 && sscanf(line + 11, "%d", &a) == 1) {
        // The value is in seconds and is capped before multiplying, so a huge number cannot
        // overflow.
        s.timeleft = a < 0 ? -1 : (a > LONGEST / 1000 ? LONGEST : a * 1000);
        return 1;
    }
    if (strncasecmp(line, "setinterval", 11) == 0 && sscanf(line + 11, "%d", &a) == 1) {
        s.hostinterval = a < 0 ? 0 : (a > LONGEST / MINUTE ? LONGEST / MINUTE : a);
        // Recomputing replaces the running timer, including one set by an earlier settimeleft
        // line.
        calcmsleft(s, -1);
        return 1;
    }
    if (strncasecmp(line, "setpause", 8) == 0 && sscanf(line + 8, "%d %d", &a, &b) == 2) {
        if (a >= 0 && a <= 6) s.pauseday[a] = b ? 1 : 0;
        calcmsleft(s, -1);
        return 1;
    }
    if (strncasecmp(line, "setquickhost", 12) == 0 && sscanf(line + 12, "%d", &a) == 1) {
        s.quickhost = a ? 1 : 0;
        return 1;
    }
    return 0;
}

int readservercommand(schedulerec &s, const char *gname)
{
    char path[folderlen + 200];
    snprintf(path, sizeof path, "%s/%s", savepath, gname);
    mkdirs(path);
    snprintf(path, sizeof path, "%s/%s/vrncmd", savepath, gname);
    if (!fileexists(path)) return 0;
    dbg("got vrncmd file\n");
    // The admin's editor may still be writing it.
    mysleep(200);
    FILE *f = openregular(path);
    if (f) {
        char line[1001];
        while (freadline(f, line, sizeof line) > 0) {
            dbg("readservercommand: '%s'\n", line);
            servercommandline(s, line);
        }
        fclose(f);
    }
    // Deleted even when it could not be opened, so one command file is handled once.
    std::remove(path);
    return 1;
}

// The quickhost flag is not looked at here; that is up to the caller. With maxholdups 3, one
// nation done and one waiting, missed 3 gives 10000 and missed 2 gives 0.
int quickhosttime(const schedulerec &s, const short *controller, const short *states, const int *missed)
{
    int done = 0, waiting = 0;
    for (int n = 0; n < 500; n++) {
        const int c = controller[n];
        if (c != 1 && c != -2) continue;
        // Only state 2 counts as played; an unfinished file (1) still holds the turn up.
        if (states[n] == 2) {
            done++;
            continue;
        }
        waiting++;
        if (s.maxholdups <= 0 || missed[n] < s.maxholdups) return 0;
    }
    // A game without human seats is left to its timer.
    if (done == 0) return 0;
    return waiting == 0 ? 3000 : 10000;
}

void consoletime(int timeleft, char *buf, int n)
{
    // Both forms round up: 61 minutes left shows 2h, and 61 seconds shows 2m.
    if (timeleft > 3600000)
        snprintf(buf, n, "Time %dh ", (timeleft + 3540000) / 3600000);
    else if (timeleft > 1)
        snprintf(buf, n, "Time %dm ", (timeleft + 59000) / 60000);
    else
        snprintf(buf, n, "No timer ");
}
