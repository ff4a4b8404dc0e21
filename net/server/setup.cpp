// The set-up phase of a served game: the server waits for participants, who
// upload their pretender designs and choose teams and roles, until the
// timer runs out or someone starts the game.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "host/reports/statusdump.h"
#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/server/schedule.h"
#include "net/server/server.h"
#include "net/server/setupcheck.h"
#include "net/server/srvstate.h"
#include "net/transport/transport.h"
#include "newgame/create/cng.h"
#include "newgame/create/cngasks.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/participants.h"
#include "newgame/pretender/design.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/timestr.h"
#include "screens/server/serverscreens.h"
#include "screens/dialogs/textpages.h"
#include "units/mounts.h"
#include "world/armies/squad.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int STARTSOON = 15000;   // a start request or a full house leaves this long
// The first rescan on the clock comes after 2.5 seconds, later ones every 5, so files placed in
// the game's folder by other means are noticed too.
constexpr int FIRSTRESCAN = 2500, RESCANGAP = 5000;

// Nation numbers below 5 are never seats, and a nation must belong to the server's era and have a
// file stem to be offered.
bool playable(int n)
{
    return n >= 5 && n < MAXNATIONS && nation[n].rowstate > NATROW_EMPTY && nation[n].era == srv().era &&
           nation[n].filestem[0];
}

// The design lying as the nation's order file: its kind (0 ordinary, 1 team
// pretender, 2 disciple) with bad set when it breaks the design rules for
// the role it is asked to play; -1 when none loads.
int loaddesign(int n, int rolecode, int *bad)
{
    *bad = 0;
    char path[folderlen + 200];
    snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, srv().gname, nation[n].filestem);
    if (!fileexists(path) || regularfile(path) <= 0) return -1;
    // The design is loaded into a scratch commander, which has to be released again on every path
    // after this point.
    const int c = scratchcom();
    if (c < 0) return -1;
    const int u = com[c].unr;
    int godtype = 0;
    const int got = lnl(srv().gname, n, c, u, nullptr, 0, &godtype);
    if (got > 0) {
        // The rules look at the design through the nation's god.
        const int16_t god = kingdom[n].god;
        kingdom[n].god = static_cast<int16_t>(c);
        *bad = fg(n, -1, rolecode);
        kingdom[n].god = god;
    }
    // Reached whether or not the load worked. The kind is already held in godtype, so nothing is
    // needed from the commander any more.
    killcomunit(c);
    return got > 0 ? godtype : -1;
}

// Brings the seats in line with the design files on disk. AI and closed seats are left alone; an
// open or human seat becomes human when a design loads and open when none does, so removing a file
// frees the seat.
void rescan()
{
    srvstate &s = srv();
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!playable(n)) continue;
        const int c = kingdom[n].controller;
        if (c != 0 && c != 1) continue;
        kingdom[n].controller = 0;
        // The code handed to the design rules is 0 outside team games, 2 for a disciple and 1 for
        // the other members of a team game.
        const int rolecode = !s.teamgame ? 0 : s.role[n] == 1 ? 2 : 1;
        const int k = loaddesign(n, rolecode, &s.baddesign[n]);
        s.kind[n] = k;
        if (k >= 0) kingdom[n].controller = 1;
        // One team design turns the whole game into a team game, and nothing here turns it back.
        // Nations earlier in this pass were judged with role code 0 and get their team role code
        // at the next rescan.
        if (k >= 1 && !s.teamgame) {
            s.teamgame = 1;
            gameinfo.gameflags |= gf_disciples;
        }
    }
}

// Closed seats (-3) fall into none of the three counts.
void counts(int *open, int *humans, int *ais)
{
    *open = *humans = *ais = 0;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!playable(n)) continue;
        const int c = kingdom[n].controller;
        if (c == 0) ++*open;
        if (c == 1) ++*humans;
        if (c == 2) ++*ais;
    }
}

void setupline()
{
    srvstate &s = srv();
    const int tl = serversched().timeleft;
    char line[600];
    int n = tl >= 0 ? snprintf(line, sizeof line, "Setup port %d, %s", socket_port(), timestr(tl))
                    : snprintf(line, sizeof line, "Setup port %d", socket_port());
    if (s.clientstart) n += snprintf(line + n, sizeof line - n, " (clients may start)");
    int open, humans, ais;
    counts(&open, &humans, &ais);
    snprintf(line + n, sizeof line - n, "\n%s, open: %d, players %d, ais %d\n", s.gname, open, humans, ais);
    // The loop calls this on each pass, so the text is compared with the last one printed and
    // repeated only when something in it has changed.
    if (std::strcmp(line, s.lastline) == 0) return;
    mystrcpy(s.lastline, line, sizeof s.lastline);
    printf("%s", line);
    fflush(stdout);
}

// Gathers the controllers from the nation records into one plain array. The array is static and
// shared: the next call overwrites what an earlier caller still points to.
const short *controllers()
{
    static short c[MAXNATIONS];
    for (int n = 0; n < MAXNATIONS; n++) c[n] = kingdom[n].controller;
    return c;
}

int humancount()
{
    int h = 0;
    for (int n = 5; n < MAXNATIONS; n++)
        if (kingdom[n].controller == 1) h++;
    return h;
}

// One frame of the set-up screen with the server's state; its choice.
int setupframe()
{
    srvstate &s = srv();
    // Static because the view built below refers to the array rather than holding the numbers
    // itself.
    static short level[MAXNATIONS];
    for (int n = 0; n < MAXNATIONS; n++) level[n] = kingdom[n].aiset[0];
    const short *ctrl = controllers();
    // The check runs each frame, so the screen can show at once why a start is refused.
    const int why = startcheck(ctrl, s.team, s.role, s.teamgame);
    const setupview v{s.gname, socket_count(), socket_port(), serversched().timeleft, s.era, s.teamgame,
                      s.clientstart, ctrl, level, s.team, s.role, s.baddesign, s.kind, why, startchecktext(why)};
    return setupscreenframe(v);
}

}  // namespace

// The name, team and role buttons carry the nation number in their id, as base plus nation:
// SU_TEAM + 7 steps the team of nation 7. The range tests rely on SU_NAME, SU_TEAM and SU_ROLE
// rising in that order.
int setupchoice(int id)
{
    srvstate &s = srv();
    if (id >= SU_NAME && id < SU_TEAM) {
        const int n = id - SU_NAME;
        fatalif(n < 0 || n >= MAXNATIONS, "t_cp1000");
        kingdomrec &k = kingdom[n];
        // open or human -> Easy AI -> ... -> Impossible AI -> closed -> open
        if (k.controller == 0 || k.controller == 1) {
            k.controller = 2;
            k.aiset[0] = 1;
        } else if (k.controller == 2 && k.aiset[0] < 6) {
            k.aiset[0]++;
        } else if (k.controller == 2) {
            k.controller = -3;
        } else {
            k.controller = 0;
            // A design may still lie on disk for the reopened seat; the rescan then makes it human
            // instead of open.
            s.rescan = 1;
        }
    } else if (id >= SU_TEAM && id < SU_ROLE) {
        const int n = id - SU_TEAM;
        fatalif(n < 0 || n >= MAXNATIONS, "t_cp2000");
        // Steps through teams 0 to 15 and back to 0; team 15 gives 16 % 16 = 0.
        s.team[n] = (s.team[n] + 1) % 16;
    } else if (id >= SU_ROLE && id < SU_ROLE + MAXNATIONS) {
        const int n = id - SU_ROLE;
        fatalif(n < 0 || n >= MAXNATIONS, "t_cp3000");
        s.role[n] = !s.role[n];
    } else if (id == SU_CLIENTSTART) {
        s.clientstart = !s.clientstart;
    } else if (id == SU_SETTINGS) {
        choosegameinfo(1);
        s.rescan = 1;
    } else if (id == SU_KEYS) {
        textpages(23);
    } else if (id == SU_CANCEL) {
        return -1;
    } else if (id == SU_START) {
        // Only sets the timer to 5 seconds; tcpchoose counts it down and checks the teams once
        // more before it starts. When the rules are broken the button does nothing.
        if (startcheck(controllers(), s.team, s.role, s.teamgame) > 0) serversched().timeleft = 5000;
    } else if (id == SU_CLOSEOPEN) {
        // Closes only open seats without a team; an open seat already put in a team stays open for
        // its player.
        for (int n = 5; n < MAXNATIONS; n++)
            if (playable(n) && kingdom[n].controller == 0 && s.team[n] == 0) kingdom[n].controller = -3;
    } else if (id == SU_OPENCLOSED) {
        for (int n = 5; n < MAXNATIONS; n++)
            if (playable(n) && kingdom[n].controller == -3) kingdom[n].controller = 0;
    }
    return 0;
}

int setupscreenpass()
{
    return setupchoice(setupframe());
}

// Never waits for a message: it does the timed work, empties the queue and returns. The static
// counters carry the keep-alive clock from one call to the next.
void playercon()
{
    static int keepalive = 60000, last = -1;
    const int now = ticks();
    int elapsed = last < 0 ? 0 : now - last;
    // A negative step or a gap of more than 10 seconds counts as no time, so a long stall does not
    // use up the keep-alive at once.
    if (elapsed < 0 || elapsed > 10000) elapsed = 0;
    last = now;
    keepalive -= elapsed;
    if (keepalive <= 0) {
        dbg("poll, setup\n");
        const int high = socket_highest();
        for (int c = 0; c <= high; c++)
            if (socket_inuse(c)) tcp_ping(c);
        // The first round of pings comes after 60 seconds of counted time, later ones every 120.
        keepalive = 120000;
    }
    acceptwaiting("(ng) ");
    hellotimeouts();
    for (;;) {
        const int conn = tpc_ap();
        if (conn < 0) return;
        // The type byte is taken off here, so answersetup reads on from the byte behind it.
        const int type = getbyte();
        if (type == msg::HOSTSTATUS) {
            dbg("(ng) Got unknown packet %d\n", type);
            continue;
        }
        dbg("(ng) gameserver got packet %d\n", type);
        answersetup(conn, type);
    }
}

// Sets the seats up from designs on disk and the command line, then loops until the timer runs out
// with valid teams or the screen is cancelled. The caller must have set srv().era first, since
// playable compares against it.
int tcpchoose(const char *gname)
{
    srvstate &s = srv();
    mystrcpy(s.gname, gname, sizeof s.gname);
    gameinfo.era = static_cast<int16_t>(s.era);
    setgameinfo(GI_MANYHUMANS, 0);
    s.teamgame = settings.teamgame ? 1 : 0;
    s.clientstart = settings.clientstart ? 1 : 0;
    s.startreq = 0;
    // All rows are reset, not just the playable ones, so nothing remains from an earlier set-up
    // that was cancelled.
    for (int n = 0; n < MAXNATIONS; n++) {
        s.team[n] = 0;
        s.role[n] = 0;
        s.kind[n] = -1;
        s.baddesign[n] = 0;
        s.designconn[n] = -1;
        s.designgen[n] = 0;
        kingdom[n].controller = 0;
    }
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!playable(n)) continue;
        // Roles are not settled yet, so the design is judged with role code 0; the rescan on the
        // first pass of the loop judges it again with the real role.
        const int k = loaddesign(n, 0, &s.baddesign[n]);
        s.kind[n] = k;
        if (k >= 0) kingdom[n].controller = 1;
        if (k == 2) s.role[n] = 1;
        if (k >= 1) s.teamgame = 1;
        // The command line overrides what the design decided: a nation with a design can still be
        // closed or given to an AI.
        const int v = settings.nationsetup[n];
        if (v == nationclosed) {
            kingdom[n].controller = -3;
        } else if (v != 0) {
            // The low 10 bits hold the controller or the AI level, the bits above them a value for
            // aiset[4]. With v = 2070, low is 22, which gives controller 2, level 3 and aiset[4] =
            // 2. A low part of 27 would give 8 and is clamped to 6.
            const int low = v & 1023;
            kingdom[n].controller = static_cast<int16_t>(low);
            if (low >= 20) {
                kingdom[n].controller = 2;
                kingdom[n].aiset[0] = static_cast<int16_t>(std::clamp(low - 19, 1, 6));
                kingdom[n].aiset[4] = static_cast<int16_t>(v >> 10);
            }
        }
        if (settings.teamof[n] != 0) {
            s.team[n] = settings.teamof[n];
            // teamtype is stored one higher than the role, so 1 gives role 0 and 2 gives role 1,
            // while 0 keeps the role the design brought.
            if (settings.teamtype[n] != 0) s.role[n] = settings.teamtype[n] - 1;
        }
    }
    if (s.teamgame) gameinfo.gameflags |= gf_disciples;
    s.setup = 1;
    s.rescan = 1;
    schedulerec &sc = serversched();
    // A negative time means no countdown; the set-up then waits until something else sets the
    // timer.
    sc.timeleft = settings.uploadtime;
    int sincerescan = FIRSTRESCAN;
    int last = ticks();
    int result = 0;
    for (;;) {
        if (s.rescan) {
            rescan();
            s.rescan = 0;
        }
        if (settings.textonly) setupline();
        createstatusdump(gname, -1, nullptr);
        const int before = sc.timeleft;
        readservercommand(sc, gname);
        if (sc.timeleft != before && sc.timeleft < 0) sc.timeleft = -1;
        const int humans = humancount();
        // A full house can only shorten the wait. A timer at 40000 drops to 15000, one at 8000
        // stays, and a stopped one starts at 15000.
        if (settings.uploadmaxp > 0 && humans >= settings.uploadmaxp)
            sc.timeleft = sc.timeleft < 0 ? STARTSOON : std::min(sc.timeleft, STARTSOON);
        if (s.startreq) {
            // Cleared before the test, so a request that is not allowed now is dropped and does
            // not start the game later.
            s.startreq = 0;
            if (s.clientstart && humans > 0) {
                sc.timeleft = sc.timeleft < 0 ? STARTSOON : std::min(sc.timeleft, STARTSOON);
            }
        }
        if (settings.textonly) {
            playercon();
            // Without a screen nothing else slows the loop, so it rests 10 ms a pass.
            mysleep(10);
        } else if (setupscreenpass() < 0) {
            // Cancelled: back to the choice of era.
            s.setup = 0;
            return -1;
        }
        const int now = ticks();
        int elapsed = now - last;
        if (elapsed < 0) elapsed = 0;
        // A long stall costs the timer at most 5 seconds: after 20 seconds without a pass, 5000 ms
        // are taken off.
        if (elapsed > 5000) elapsed = 5000;
        last = now;
        sincerescan -= elapsed;
        if (sincerescan <= 0) {
            s.rescan = 1;
            sincerescan = RESCANGAP;
        }
        // A stopped timer (-1) is skipped here and must not be counted down, or it would look like
        // one that had run out.
        if (sc.timeleft >= 0) {
            sc.timeleft -= elapsed;
            if (sc.timeleft <= 0) {
                // A team game whose teams break the rules would end the
                // creation, and the server with it: it waits for the teams
                // to be put right instead.
                const int why = startcheck(controllers(), s.team, s.role, s.teamgame);
                if (why > 0) {
                    result = humancount();
                    break;
                }
                if (humancount() > 0) warn("The game cannot start yet: %s\n", startchecktext(why));
                // Stops the countdown, so the warning is not repeated on each pass; a start
                // request, a full house or a command can set it going again.
                sc.timeleft = -1;
            }
        }
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        // The closed mark -3 is used only during set-up; from here on a closed seat is simply an
        // empty one.
        if (kingdom[n].controller == -3) kingdom[n].controller = 0;
        // Outside a team game, teams and roles chosen on the screen are dropped rather than passed
        // on.
        newteam[n] = s.teamgame ? s.team[n] : 0;
        newdisciple[n] = s.teamgame ? s.role[n] : 0;
    }
    s.setup = 0;
    dbg("tcpchoose, randmap=%d\n", settings.randmap);
    // With neither a random map nor a map file chosen, a random map is made with 15.
    if (!settings.randmap && !settings.mapfile[0]) settings.randmap = 15;
    return result;
}
