// The game server's loop: it answers one message a pass, makes a new turn
// when the timer runs out, and keeps the turn states, the statistics, the
// status page and the console line up to date.
#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/worldfile.h"
#include "host/driver/host.h"
#include "host/reports/statusdump.h"
#include "map/list/maplist.h"
#include "mods/core/modenable.h"
#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/server/orderfiles.h"
#include "net/server/passcheck.h"
#include "net/server/schedule.h"
#include "net/server/server.h"
#include "net/server/srvstate.h"
#include "net/server/stats.h"
#include "net/server/statuspage.h"
#include "net/transport/transport.h"
#include "newgame/create/cng.h"
#include "newgame/create/era.h"
#include "newgame/create/gameinfo.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/server/serverscreens.h"
#include "world/game/hoststatus.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

// Lengths of the main loop's countdowns, in the units of ticks().
constexpr int KEEPALIVE = 120000;
constexpr int CONSOLEGAP = 60000;
constexpr int HEADERGAP = 60000;

// The world file into the cleared world; ends the program when it cannot.
void loadworld(const char *gname)
{
    // The world is emptied first because this also runs after each hosting, when the previous turn
    // is still in memory.
    clearworld(1);
    int t = -1;
    FILE *f = rfh(gname, 0, -1, 1, -1, &t, nullptr, 0, nullptr, nullptr);
    if (!f) {
        fatalerror("tcpserver: can't open fatherland");
        return;
    }
    srv().gamenumber = filegamenumber;
    mystrcpy(srv().master, masterhash, sizeof srv().master);
    turn = t;
    getfatherland(f);
    fclose(f);
}

void findplanefiles(const char *gname)
{
    findmaps(gname, 0, 0);
    // Plane 0 comes first because later planes may borrow its folder.
    for (int p = 0; p <= highestplane && p < MAXPLANES; p++) {
        char dir[2600] = "";
        if (plane[p].text1[0]) {
            if (findmapfile(gname, plane[p].text1, dir, sizeof dir) <= 0)
                fatal("Cannot find file map file: %s", plane[p].text1);
        } else if (p > 0) {
            // A plane without a map file of its own takes plane 0's folder, so its entry is not
            // left empty.
            mystrcpy(dir, srv().planedir[0], sizeof dir);
        }
        mystrcpy(srv().planedir[p], dir, sizeof srv().planedir[p]);
        char path[5400];
        snprintf(path, sizeof path, "%s/%s", dir, plane[p].text1);
        if (plane[p].text1[0] && !fileexists(path)) fatal("Cannot open '%s'", path);
        dbg("plane %d: map %s, picture %s in %s\n", p, plane[p].text1, plane[p].text2, dir);
    }
}

void consoleline()
{
    srvstate &s = srv();
    const int tl = serversched().timeleft;
    printf("%s, Connections %d, ", s.gname, socket_count());
    char timer[40];
    consoletime(tl, timer, sizeof timer);
    printf("%s", timer);
    if (serversched().quickhost) printf("(quick host)");
    printf("\n");
    for (int n = 5; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        if (humanseat(c)) {
            // Indexed by turn state: 0 not played, 1 unfinished, 2 played. Any other value falls
            // back to the first mark.
            static constexpr const char *mark[] = {"- ", "? ", "+ "};
            // The star shows that a connection currently holds this nation.
            printf(s.playedby[n] >= 0 ? "*%s" : "%s", nation[n].name);
            printf("%s", mark[s.states[n] >= 0 && s.states[n] <= 2 ? s.states[n] : 0]);
        } else if (c == 2) {
            printf("(%s) ", nation[n].name);
        }
    }
    printf("\n");
    fflush(stdout);
}

// Quick hosting: the turn is made early when every human seat has played,
// or when those still waiting have held the game up long enough.
void quickhost()
{
    schedulerec &sc = serversched();
    // Once 10000 or less remains the countdown is left alone, so a shortened timer runs out
    // instead of being set again on every pass.
    if (!sc.quickhost || (sc.timeleft > 0 && sc.timeleft <= 10000)) return;
    static short controller[MAXNATIONS];
    static int missed[MAXNATIONS];
    for (int n = 0; n < MAXNATIONS; n++) {
        controller[n] = kingdom[n].controller;
        missed[n] = missedturns(serverstats(), n);
    }
    const int t = quickhosttime(sc, controller, srv().states, missed);
    if (t <= 0) return;
    sc.timeleft = t;
    sc.usedday = -1;
    int wday, h, m, sec;
    localclock(&wday, &h, &m, &sec);
    // Searches today and the next three days for the first with a host time and records it in
    // usedday. With wday 5 and a host time only on day 0, i = 2 gives (5 + 2) % 7 = 0. If none is
    // found usedday stays -1.
    for (int i = 0; i < 4; i++)
        if (sc.hosttime[(wday + i) % 7] >= 0) {
            sc.usedday = (wday + i) % 7;
            break;
        }
}

void hostnow()
{
    srvstate &s = srv();
    schedulerec &sc = serversched();
    int wday, h, m, sec;
    localclock(&wday, &h, &m, &sec);
    // The mark is dropped on the day after the used one: usedday 6 is cleared when wday is 0,
    // since (6 + 1) % 7 = 0.
    if (sc.usedday >= 0 && (sc.usedday + 1) % 7 == wday) sc.usedday = -1;
    // Must come before host: the row compares the order files with the turn and key now in the
    // world file, and hosting moves the game on to the next turn.
    update_stats(serverstats(), s.gname);
    if (settings.textonly) {
        printf("Generating next turn\n");
        fflush(stdout);
    }
    // The admin's commands before and after run inside the host step.
    host(s.gname, s.worldturn);
    // Memory is refilled from the world file, then the mods are applied in the same order as at
    // start-up.
    loadworld(s.gname);
    EnableGameInfoMods();
    maybeexecutemods();
    sc.firsthostdelay = -1;
    calcmsleft(sc, -2);
    s.update = 1;
    s.consoledue = 1;
}

}  // namespace

srvstate &srv()
{
    static srvstate s;
    return s;
}

int serversetup() { return srv().setup; }

void readstates()
{
    srvstate &s = srv();
    int t, k;
    // When the head cannot be read, the last known turn and key stay in use for the order files
    // below.
    if (readworldhead(s.gname, &t, &k, nullptr)) {
        s.worldturn = t;
        s.worldkey = k;
    }
    orderstates(s.gname, s.worldturn, s.worldkey, s.states);
    if (settings.statuspage[0]) writestatushtml(settings.statuspage, s.gname, s.worldturn, serversched().timeleft, s.states);
}

int tcpserver(const char *gname)
{
    if (!gname || !gname[0]) {
        fatalerror("starttcpserver: bad gamename");
        return 0;
    }
    srvstate &s = srv();
    mystrcpy(s.gname, gname, sizeof s.gname);
    clearworld(1);
    // Connection 0 is a valid number, so a zeroed entry would read as a nation already taken; -1
    // means nobody.
    for (int &p : s.playedby) p = -1;
    sethoststatussender(sendhoststatus);
    passcheck_start();
    schedulerec &sc = serversched();
    schedulefromsettings(sc);

    int t0, k0;
    // No readable world file means a new game: the block runs the set-up and creates the world,
    // which is then loaded like an existing one.
    if (!readworldhead(gname, &t0, &k0, nullptr)) {
        for (;;) {
            int era = settings.newgameera;
            // An era of 1 to 3 from the settings is used without asking. If the player's choice is
            // also out of range, the server closes its connections and ends.
            if (era < 1 || era > 3) era = chooseera(0);
            if (era < 1 || era > 3) {
                tcp_closecon(-1);
                return 0;
            }
            s.era = era;
            gameinfo.era = static_cast<int16_t>(era);
            EM2GI();
            maybeexecutemods();
            if (tcpchoose(gname) > 0) break;
            // Set-up was left without a start, so the preset era is cleared and the next round
            // asks through chooseera.
            settings.newgameera = 0;
        }
        // Put back because an earlier round may have cleared it. With a preset of 2, one abandoned
        // set-up and then a choice of 3, the new game is made with 3.
        settings.newgameera = s.era;
        mystrcpy(gamename, gname, sizeof gamename);
        cng(gname, 1, nullptr);
    }

    loadworld(gname);
    findplanefiles(gname);
    if (!ConfirmGameInfoMods()) {
        fatalerror("Mod not installed");
        return 0;
    }
    EnableGameInfoMods();
    maybeexecutemods();
    sc.timeleft = -1;
    calcmsleft(sc, -1);
    int active = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        // Computer nations count too, so a game without humans can be served.
        if (c == 1 || c == 2) {
            dbg("nation %d controller %d\n", n, c);
            active++;
        }
    }
    if (!active) {
        fatalerror("no active nations");
        return 0;
    }

    // The first ping and the first re-read come sooner than the later ones, which wait KEEPALIVE
    // and HEADERGAP.
    int keepalive = 10000, console = 0, header = 30000;
    int last = ticks();
    s.update = 1;
    s.consoledue = 1;
    while (!s.quit) {
        // A request flag: whoever changes the turn or wants the order files looked at again sets
        // it, and the next pass does the work once.
        if (s.update) {
            readstates();
            s.update = 0;
            s.consoledue = 1;
        }
        if (keepalive <= 0) {
            const int high = socket_highest();
            for (int c = 0; c <= high; c++)
                if (socket_inuse(c)) tcp_ping(c);
            keepalive = KEEPALIVE;
        }
        acceptwaiting("");
        hellotimeouts();
        // Follows the timeouts and precedes the packet, so nations of lost connections are free
        // before the next message is answered.
        releasegone();
        takeverdicts();
        bool handled = false;
        const int conn = tpc_ap();
        if (conn >= 0) {
            handled = true;
            // The type byte has to be taken off here, as answeractive reads only what follows it.
            const int type = getbyte();
            if (type == msg::HOSTSTATUS) {
                dbg("Got an unknown packet %d %d\n", conn, type);
            } else {
                dbg("gameserver got packet %d\n", type);
                answeractive(conn, type);
                dbg("  done with packet\n");
                if (type == msg::PLAYED || type == msg::BYE) s.consoledue = 1;
            }
        }
        quickhost();
        const int now = ticks();
        int elapsed = now - last;
        // If the clock steps back, a negative value would lengthen each countdown below.
        if (elapsed < 0) elapsed = 0;
        last = now;
        keepalive -= elapsed;
        if (settings.textonly) {
            console -= elapsed;
            if (console <= 0 || s.consoledue) {
                consoleline();
                console = CONSOLEGAP;
                s.consoledue = 0;
            }
        }
        int chosen = 0;
        if (!settings.textonly) {
            const serverview v{s.gname, settings.ipadr[0] ? settings.ipadr : "127.0.0.1", settings.port,
                               socket_count(), s.worldturn, sc.timeleft, s.states, s.playedby};
            chosen = serverstatusframe(v);
            switch (chosen) {
            case SS_STATS: recentactivity(serverstats(), s.worldturn); break;
            case SS_SCHEDULE: hostschedule(sc, 1); break;
            case SS_SPECIALS: hostspecials(sc); break;
            case SS_QUIT:
                tcp_closecon(-1);
                // The loop condition is tested only at the top, so the rest of this pass still
                // runs.
                s.quit = 1;
                break;
            default: break;
            }
        }
        // A quiet pass rests 50 ms, but wakes for a packet, so an answer
        // never waits for the rest to end.
        if (!handled && !chosen && !s.update)
            for (int i = 0; i < 10 && !tcp_received() && !passcheck_ready(); i++) mysleep(5);
        header -= elapsed;
        if (header <= 0) {
            // The regular re-read picks up order files that changed without a message to this
            // loop.
            s.update = 1;
            header = HEADERGAP;
        }
        readservercommand(sc, gname);
        if (s.worldturn >= 0) createstatusdump(gname, s.worldturn, s.states);
        if (sc.timeleft > 0) {
            int wday, h, m, sec;
            localclock(&wday, &h, &m, &sec);
            // On a pause day the countdown stands still while more than 5000 remains. With 4000
            // left it runs on and the turn is made even on that day.
            if (!(sc.pauseday[wday] && sc.timeleft > 5000)) sc.timeleft -= elapsed;
            if (sc.timeleft <= 0) {
                hostnow();
                // The time spent hosting is not charged to the new countdown on the next pass.
                last = ticks();
            }
        }
        if (sc.timeleft > 10000 && sc.hostinterval == 0) calcmsleft(sc, 5000);
        // A negative value means no countdown is running, so the block above is skipped and the
        // schedule is asked again on every pass.
        if (sc.timeleft < 0) calcmsleft(sc, -1);
    }
    return 0;
}
