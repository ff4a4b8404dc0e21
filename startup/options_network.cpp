// Network options: the program's role (game server, client, status query,
// lobby, lobby server), where it connects, the server's hosting schedule, the
// set-up of a game made on a server, and the server's status outputs.
#include <cstdint>
#include <iterator>

#include "runtime/arith.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "startup/options.h"
#include "startup/passfile.h"
#include "world/game/settings.h"

namespace {

constexpr progsettings &s = settings;

constexpr int lastnation = settingsnations - 1;
constexpr int firstplayable = 5;

void tcpserver()
{
    // A server plays nothing itself.
    s.netmode = 1;
    s.musicvol = 0;
    s.soundmode = 0;
}

void lobbyserver()
{
    s.lobbyservermode = 1;
    s.musicvol = 0;
    s.soundmode = 0;
}

void tcpquery()
{
    s.netmode = 3;
    s.usesteam = 0;
}

// The two ways of scheduling host steps exclude each other: an interval
// clears the weekday table, a weekday clears the interval.
void clearhosttimes()
{
    for (int &h : s.hosttime) h = -1;
}

void clearinterval()
{
    s.hostinterval = 0;
}

// --hosttime DAY HOUR: one more weekday to host on.
bool hosttimearg(const optentry &, int argi, const char *word)
{
    if (argi == 0) {
        readint(word, &parser.hostweekday);
        return true;
    }
    int hour;
    if (!readint(word, &hour)) return true;
    const int day = parser.hostweekday;
    if (day >= 0 && day <= 6 && hour >= 0 && hour <= 23) s.hosttime[day] = hour;
    return true;
}

bool hoursarg(const optentry &, int, const char *word)
{
    int h;
    if (readint(word, &h) && h > 0) s.hostinterval = h > INT_MAX / 60 ? INT_MAX : h * 60;
    return true;
}

bool pausedayarg(const optentry &, int, const char *word)
{
    int d;
    if (readint(word, &d) && d >= 0 && d <= 6) s.pauseday[d] = 1;
    return true;
}

bool uploadtimearg(const optentry &, int, const char *word)
{
    int m;
    constexpr int ms = 60000;
    if (readint(word, &m) && m >= 0) s.uploadtime = m > INT_MAX / ms ? INT_MAX : m * ms;
    return true;
}

bool closedarg(const optentry &, int, const char *word)
{
    int n;
    if (readint(word, &n) && n >= 0 && n <= lastnation) s.nationsetup[n] = nationclosed;
    return true;
}

// --easyai .. --impai NATION: the low 10 bits name the nation, the bits above
// travel with it to the server's game set-up; the option's code replaces the
// nation in the stored value.
bool aiarg(const optentry &e, int, const char *word)
{
    int x;
    if (!readint(word, &x)) return true;
    const int nation = x & 1023;
    if (nation < firstplayable || nation > lastnation) fatal("bad ai player (%d)", nation);
    s.nationsetup[nation] = static_cast<int16_t>((x & ~1023) | e.value);
    return true;
}

void teamword()
{
    s.teamgame = 1;
}

// --team NATION TEAM KIND.
bool teamarg(const optentry &, int argi, const char *word)
{
    int v;
    const bool given = readint(word, &v);
    if (argi == 0) {
        // A nation that is no playable nation, or no number at all, stands
        // for the first playable one.
        parser.teamnation = (!given || v < firstplayable || v > lastnation) ? firstplayable : v;
        return true;
    }
    if (!given) return true;
    if (argi == 1) {
        s.teamof[parser.teamnation] = iclamp(v, 0, 15);
    } else {
        s.teamtype[parser.teamnation] = iclamp(v, 1, 2);
    }
    return true;
}

bool lgpasswdfilearg(const optentry &, int, const char *word)
{
    readpassfile("--lgpasswdfile", word, s.lgpasswd, sizeof s.lgpasswd);
    return true;
}

constexpr optentry table[] = {
    // in the order of the usage text
    opt::store("--lobby", &s.lobbymode, 1),
    opt::text("--lgpasswd", s.lgpasswd),
    opt::store("--tcpclient", &s.netmode, 2),
    opt::store("-C", &s.netmode, 2),
    opt::run("--tcpserver", tcpserver),
    opt::run("-S", tcpserver),
    opt::run("--tcpquery", tcpquery),
    opt::text("--ipadr", s.ipadr),
    opt::num("--port", &s.port, opt::refused(1, 65535, "bad port (%d), 1-65535 allowed")),
    opt::text("--preexec", s.preexec),
    opt::text("--postexec", s.postexec),
    opt::custom("--hosttime", 2, clearinterval, hosttimearg),
    opt::custom("-t", 2, clearinterval, hosttimearg),
    [] {
        optentry e = opt::num("--minutes", &s.hostinterval, opt::within(1, INT_MAX));
        e.onword = clearhosttimes;
        return e;
    }(),
    opt::custom("--hours", 1, clearhosttimes, hoursarg),
    opt::custom("--pauseday", 1, nullptr, pausedayarg),
    opt::num("--timeleft", &s.timeleft),
    opt::store("--noquickhost", &s.quickhost, 0),
    opt::num("--maxholdups", &s.maxholdups),
    opt::store("--nonationsel", &s.nonationsel, 1),
    opt::store("-n", &s.nonationsel, 1),
    opt::store("--onserver", &s.onserver, 1),
    opt::store("-o", &s.onserver, 1),
    opt::store("--noclientstart", &s.clientstart, 0),
    opt::custom("--uploadtime", 1, nullptr, uploadtimearg),
    opt::num("--uploadmaxp", &s.uploadmaxp, opt::from(0, 500)),
    opt::custom("--closed", 1, nullptr, closedarg),
    opt::custom("--easyai", 1, nullptr, aiarg, 20),
    opt::custom("--normai", 1, nullptr, aiarg, 21),
    opt::custom("--diffai", 1, nullptr, aiarg, 22),
    opt::custom("--mightyai", 1, nullptr, aiarg, 23),
    opt::custom("--masterai", 1, nullptr, aiarg, 24),
    opt::custom("--impai", 1, nullptr, aiarg, 25),
    opt::custom("--team", 3, teamword, teamarg),
    opt::text("--statuspage", s.statuspage),
    opt::store("--statusdump", &s.statusdump, -1),
    opt::store("--nodownlmods", &s.downlmods, 0),
    opt::store("--nomaster", &s.nomaster, 1),
    opt::num("--timerwarn", &s.timerwarn, opt::clamped(0, 100000)),
    // not in the usage text
    opt::store("--quickhost", &s.quickhost, 1),
    opt::run("--lobbyserver", lobbyserver),
    opt::store("--downlmods", &s.downlmods, 1),
    opt::store("--autoexit", &s.autoexit, 1),
    // The lobby game's password from a file, so it need not show in the
    // process list.
    opt::custom("--lgpasswdfile", 1, nullptr, lgpasswdfilearg),
};

}  // namespace

constinit const optgroup networkoptions = {table, static_cast<int>(std::size(table))};
