// The lobby screen's list of games and the set-up screen's pace.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "net/lobbyclient/lobbyclient.h"
#include "net/packet/packet.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// The filter found in the name, letters of any case alike.
bool holds(const char *name, const char *filter)
{
    // No filter, or an empty one, matches every name.
    if (!filter || !filter[0]) return true;
    const size_t n = std::strlen(name), f = std::strlen(filter);
    // Written as i + f <= n because n - f would wrap round to a huge unsigned number when the
    // filter is longer than the name.
    for (size_t i = 0; i + f <= n; i++)
        if (strncasecmp(name + i, filter, f) == 0) return true;
    return false;
}

}  // namespace

// Both passes share the limit, so when rows run out it is other players' games that are left off.
int lobbyrows(const char *filter, int64_t me, int *rows, int max)
{
    int n = 0;
    // Two passes: the player's own games, then everyone else's.
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i <= lastlobbygame() && n < max; i++) {
            const lobbygame &g = lobbyrec(i);
            if (g.status == LGST_EMPTY || !g.name[0]) continue;
            // Each game passes in exactly one of the two passes. With me at 0 nothing counts as
            // the player's own, not even a game whose creator is 0.
            if ((g.creator == me && me != 0) != (pass == 0)) continue;
            if (!holds(g.name, filter)) continue;
            rows[n++] = i;
        }
    return n;
}

// Known statuses return fixed texts and leave buf alone; otherwise the result points into buf and
// lasts only as long as it does.
const char *lobbystatustext(int status, char *buf, int size)
{
    switch (status) {
    case LGST_SETUP: return "(game setup)";
    case LGST_PLAYING: return "(playing)";
    case LGST_HOSTING: return "(generating turn)";
    case LGST_FINISHED: return "(finished)";
    case LGST_CREATING: return "(generating game)";
    default: std::snprintf(buf, static_cast<size_t>(size), "(disabled %d)", status); return buf;
    }
}

void lobbyrowname(const lobbygame &g, char *out, int size)
{
    if (!g.message[0]) {
        std::snprintf(out, static_cast<size_t>(size), "%s", g.name);
    } else {
        char msg[sizeof g.message];
        int k = 0;
        // Line breaks are dropped with nothing in their place, so words on either side of one run
        // together.
        for (const char *p = g.message; *p && k < static_cast<int>(sizeof msg) - 1; p++)
            if (*p != '\n' && *p != '\r') msg[k++] = *p;
        msg[k] = 0;
        std::snprintf(out, static_cast<size_t>(size), "%s (%s)", g.name, msg);
    }
}

int lobbymaydelete(int status)
{
    return status != LGST_EMPTY && status != LGST_HOSTING && status != LGST_CREATING;
}

int setupcooldown(int runms)
{
    // The limits belong to the slower step: exactly 900000 ms already gives 15000, and 7200000 ms
    // gives 90000.
    if (runms < 15 * 60 * 1000) return 5000;
    if (runms < 2 * 3600 * 1000) return 15000;
    return 90000;
}

void readlobbystatus(lobbyserverstatus &s)
{
    dbg("recserverstatus\n");
    // Starting from an empty status keeps lines of an earlier answer from showing through.
    s = lobbyserverstatus{};
    s.version = getshort();
    s.games = getint();
    s.active = getint();
    s.connections = getint();
    s.memmb = getint();
    const int strings = getshort();
    dbg("strings %d\n", strings);
    for (int i = 0; i < strings && tcp_remaining() > 0; i++) {
        char text[4000];
        getstring(text, sizeof text);
        // Further strings are still read, so they are taken out of the packet, but not kept.
        if (s.lines >= 3) continue;
        mystrcpy(s.line[s.lines], text, sizeof s.line[0]);
        dbg("string %d = '%s'\n", s.lines, s.line[s.lines]);
        s.lines++;
    }
}
