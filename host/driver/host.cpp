#include "host/driver/host.h"

#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/worldfile.h"
#include "gamefiles/worldimage.h"
#include "host/driver/backup.h"
#include "host/driver/hostlock.h"
#include "host/driver/hoststate.h"
#include "host/driver/orders.h"
#include "host/driver/userexec.h"
#include "scene3d/progress.h"
#include "host/check/bugtrap.h"
#include "host/phases/sequence.h"
#include "host/reports/endgame.h"
#include "host/reports/hostack.h"
#include "host/reports/scorespage.h"
#include "host/reports/statusdump.h"
#include "mods/core/modenable.h"
#include "runtime/gamename.h"
#include "world/game/hoststatus.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/natvalues.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

wealthsnap snapshot[HOSTNATIONS];

namespace {

constexpr int TURNKEYS = 10000000;  // keys are 1..TURNKEYS

void takesnapshot()
{
    for (int n = 0; n < HOSTNATIONS; n++) {
        snapshot[n].taken = 0;
        if (kingdom[n].controller != 1) continue;
        wealthsnap &w = snapshot[n];
        w.taken = 1;
        w.kvalue = kdvsimple(n);
        kgv(n, w.gems);
        if (!w.items) w.items = (int16_t *)mymalloc(WEALTHITEMBYTES);
        std::memset(w.items, 0, WEALTHITEMBYTES);
        cni(n, w.items);
    }
}

// The world file cannot be read: the game cannot be hosted. The admin is
// told which file was looked for.
void noworld(const char *gname)
{
    char path[2600];
    gamefilepath(path, sizeof path, gname, 0, -1, 0);
    if (rfhresult == RFH_BADMAGIC) fatal("no Varnholde file: %s", path);
    if (rfhresult == RFH_NOTFILE) fatal("the world file of %s (%s) is no regular file", gname, path);
    if (rfhresult == RFH_TOOBIG) fatal("the world file of %s (%s) is larger than any world file can be", gname, path);
    if (rfhresult == RFH_HALFDONE) fatal("the last turn of %s was not completed and cannot be", gname);
    fatal("no fatherland file found: %s", path);
}

// The markers of the step before say how that step ended; whoever waits on
// this step must not take them for its own.
void removeoldmarkers(const char *gamedir)
{
    for (const char *m : {"hostack", "hostfin"}) {
        char path[folderlen + 60];
        snprintf(path, sizeof path, "%s/%s", gamedir, m);
        if (fileexists(path) && remove(path) != 0) dbg("host: could not remove %s\n", path);
    }
}

// The admin's own command before or after the step.
void usercommand(const char *gamedir, const char *cmd, const char *which)
{
    if (!cmd[0]) return;
    dbg("Running --%s command\n", which);
    runusercommand(gamedir, cmd);
}

// A file of the step could not be written whole: nothing of the new turn
// takes its place and the previous turn stays as it was.
void writefailed(const char *what)
{
    dropgamefiles();
    fatal("host: could not write %s; the previous turn is kept", what);
}

void writeworld(const char *gname)
{
    showprogress("Create fatherland file");
    worldkey = 1 + rnd(TURNKEYS);
    hashpasswords();
    FILE *f = createfileheader(gname, worldgamenumber, turn + 1, 1, -1, "father", 0, worldkey);
    if (!f) writefailed("the world file");
    putfatherland(f);
    if (holdgamefile(f, 0) < 0) writefailed("the world file");
}

void writeturnfiles(const char *gname)
{
    showprogress("");
    for (int n = 0; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        dbg2("kingdom %d controller %d\n", n, c);
        const bool gets = c == 1 || c == -2 || (c == 2 && settings.comptrn) ||
                          (c == 3 && settings.indeptrn);
        const bool loses = c == -1 || (c == 2 && !settings.comptrn) || (c == 3 && !settings.indeptrn);
        if (gets) {
            FILE *f = createfileheader(gname, worldgamenumber, turn + 1, 1, n, passwd[n], 0, worldkey);
            if (!f) writefailed("a turn file");
            putturndata(n, f);
            if (holdgamefile(f, 1) < 0) writefailed(nation[n].filestem);
        } else if (loses) {
            char path[2600];
            if (gamefilepath(path, sizeof path, gname, 1, n, 0)) holddelete(path);
        }
        if (gets || loses) showprogress("Create trn files");
    }
    if (!commitgamefiles())
        fatal("host: could not put the new turn's files in place; the previous turn is kept unless "
              "a commit record remains, which the next start completes");
}

void writestatfile(const char *gname)
{
    showprogress("Stats");
    char path[folderlen + 100];
    snprintf(path, sizeof path, "%s/%s/stats.txt", savepath, gname);
    char temp[folderlen + 110];
    FILE *f = openreplace(path, temp, sizeof temp);
    if (!f) fatalerror("error creating statfile");
    fprintf(f, "Statistics for game '%s' turn %d\n\n", gname, turn);
    for (int n = 0; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        if (c == 1)
            fprintf(f, ordersmerged[n] ? "%s played this turn\n" : "%s didn't play this turn\n",
                    nation[n].name);
        else if (c == 2)
            fprintf(f, "%s is computer controlled\n", nation[n].name);
    }
    if (closereplace(f, temp, path) != 0) fatal("could not write %s", path);
}

}  // namespace

void host(const char *gname, int expturn)
{
    // The name becomes folder and file names: it is checked before any
    // path of the step is made from it.
    if (!gname || !gname[0] || badgamename(gname, 1, 0)) {
        fatal("host: '%s' is no game name", gname ? gname : "");
        return;
    }
    char dir[folderlen + 40];
    snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
    // Two hosts of one game at once would both step the same month and one
    // result would silently win; the second one changes nothing.
    if (takehostlock(dir) == 0) {
        fatal("game %s is being hosted", gname);
        return;
    }
    usercommand(dir, settings.preexec, "preexec");
    dbg("Generating new turn\n");
    hosting = 1;
    if (!settings.textonly) startprogress("Generating new turn", 1, 1);
    progress.active = 1;
    showprogress("Please Wait");
    hostcount++;
    snprintf(hostinggame, sizeof hostinggame, "%s", gname);
    hostrunning = 1;
    double t0 = phasetiming ? phasecpuseconds() : 0.0;
    // The step's parts around its rows are timed for the benchmarks.
    auto part = [&t0](hostpart p) {
        if (!phasetiming) return;
        const double t = phasecpuseconds();
        hostpartseconds[p] += t - t0;
        t0 = t;
    };
    clearworld(1);
    batland = -1;

    int worldturn = -1;
    // A harness that hosts this month again and again keeps the world as
    // read in memory; the step then starts from that instead of the file.
    const bool kept = putworldimage(gname, &worldturn, &worldkey);
    FILE *f = kept ? nullptr : rfh(gname, 0, -1, 1, -1, &worldturn, nullptr, 0, nullptr, &worldkey);
    if (!kept && !f) noworld(gname);
    worldgamenumber = filegamenumber;
    removeoldmarkers(dir);
    dbg2("hosting from turn nbr %d to turn nbr %d (turnnbr %d)\n", worldturn, worldturn + 1, expturn);

    if (settings.backup) backupturn(dir, worldturn);
    if (settings.superhost && settings.textonly) printf("Turn nbr %d\n", worldturn);

    turn = worldturn;
    if (f) {
        getfatherland(f);
        fclose(f);
    }
    bugtrap(debuglevel, "getfatherland");
    dbg("fatherland ok\n");

    showprogress("Loading mods");
    EnableGameInfoMods();
    maybeexecutemods();

    if (settings.endturn >= 0 && turn >= settings.endturn) {
        dbg("Game ended at turn %d\n", turn);
        writeendstats(gname);
        fatalerror("");
        return;
    }

    remmsg(1, 0);
    takesnapshot();
    part(hp_readworld);
    int humans = 0, played = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        const bool human = kingdom[n].controller == 1;
        played += mergeorders(gname, n) && human;
        humans += human;
        showprogress("Loading 2h files");
    }

    dbg2("  ....\n");
    part(hp_orders);
    runphases(1, PHASEROWS - 1);
    runphases(PHASEROWS, PHASEROWS);
    if (phasetiming) t0 = phasecpuseconds();

    writeworld(gname);
    part(hp_writeworld);
    writeturnfiles(gname);

    if (settings.scoredump) {
        showprogress("Scoredump");
        writescores(gname, turn);
    }
    // stats.txt tells who played the month just hosted (the turn hosted
    // from); the status dump tells where the game stands now, the turn the
    // players play next, as the network server writes it between steps.
    if (settings.statfile) writestatfile(gname);
    createstatusdump(gname, turn + 1, nullptr);
    part(hp_turnfiles);

    dbg2("-----------------------------------\n");
    showprogress("new turn completed");
    showprogress("refresh");
    endprogress();
    hosting = 0;
    sethoststatus("");
    hostack(gamevictory >= 0 ? 3 : 1);
    hostrunning = 0;
    hostinggame[0] = 0;
    releasehostlock();
    // The one line a plain host step leaves on the console, under the
    // lines of the order files it refused.
    if (settings.textonly && !settings.superhost)
        printf("Turn %d of %s hosted: %d of %d human nations played\n", worldturn, gname, played, humans);
    usercommand(dir, settings.postexec, "postexec");

    if (settings.superhost > 0) {
        settings.superhost--;
        if (settings.superhost == 0) {
            dbg("superhost finished\n");
            fatalerror("");
        }
    }
}

void hostfromcommandline()
{
    const char *gname = settings.gamename;
    for (;;) {
        host(gname, -1);
        if (!settings.superhost) break;
    }
}
