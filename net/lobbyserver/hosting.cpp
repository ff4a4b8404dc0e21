#include "net/lobbyserver/hosting.h"

#include <sodium.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "media/html/html.h"
#include "net/lobby/lobbygame.h"
#include "net/lobbyserver/children.h"
#include "net/lobbyserver/store.h"
#include "net/server/orderfiles.h"
#include "net/server/schedule.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/sysinfo.h"
#include "runtime/timestr.h"
#include "world/nations/nation.h"

namespace {

// What the lobby keeps of a game beside its record: its child, the master
// password until the world is made, and the missed turns counted at the
// start of a hosting.
struct lgside {
    lgchild child;
    char masterplain[32] = "";
    int16_t asked[LGSLOTS] = {};   // the slots' nations before the random ones were drawn
    bool delaylogged = false;
    bool forced = false;    // the creator asked for the hosting: it waits only on the delays
    int64_t worldtime = 0;  // when the world file last changed, as last seen
    short played[LGNATIONS] = {};
};

struct hostingstate {
    std::vector<lgside> side;
    char prog[1400] = "";
    int clock = 0;
    int sincecheck = 0;   // ms since quick hosting last read the order files
};

hostingstate &hs()
{
    static hostingstate s;
    if (s.side.empty()) s.side.resize(MAXLOBBYGAMES);
    return s;
}

lgside &side(int lg)
{
    fatalif(lg < 0 || lg >= MAXLOBBYGAMES, "bad lobby game index");
    return hs().side[lg];
}

void gamefile(int lg, const char *file, char *buf, int n)
{
    lgfolder(lg, buf, n);
    const size_t l = std::strlen(buf);
    snprintf(buf + l, n - l, "/%s", file);
}

bool gamefileexists(int lg, const char *file)
{
    char path[1500];
    gamefile(lg, file, path, sizeof path);
    return fileexists(path) != 0;
}

void removegamefile(int lg, const char *file)
{
    char path[1500];
    gamefile(lg, file, path, sizeof path);
    std::remove(path);
}

bool ishuman(int ctrl) { return ctrl == LGC_HUMAN; }

// A human nation of the world (controller 1 or -2), as the game server's
// quick hosting counts them.
bool humanplays(int nctrl) { return nctrl == 1 || nctrl == -2; }

// The nations in play as the slots hold them (the world has them so).
void slotcontrollers(lobbygame &g)
{
    for (int n = 0; n < LGNATIONS; n++) g.nctrl[n] = 0;
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
        const int c = g.sctrl[s], n = g.snat[s];
        if (n < 0 || n >= LGNATIONS || c == LGC_REMOVED || c == LGC_OPEN) continue;
        g.nctrl[n] = (int8_t)(c == LGC_HUMAN ? 1 : c);
    }
}

// The computer-player options of the slot controllers 10..16.
const char *aioption(int ctrl)
{
    switch (ctrl) {
    case 10:
    case 11: return "--easyai";
    case 12: return "--normai";
    case 13: return "--diffai";
    case 14: return "--mightyai";
    case 15: return "--masterai";
    case 16: return "--impai";
    default: return nullptr;
    }
}

bool playablein(int n, int era)
{
    return n >= FIRSTPLAYABLE && n < LGNATIONS && nation[n].rowstate != NATROW_EMPTY &&
           nation[n].rowstate != NATROW_END && nation[n].filestem[0] && nation[n].era == era;
}

void num(std::vector<std::string> &a, const char *opt, int v)
{
    a.emplace_back(opt);
    a.emplace_back(std::to_string(v));
}

// The time until the next hosting by the schedule; -1 when the game has no
// timer (quick hosting alone moves it on).
int nexttimeleft(const lobbygame &g)
{
    schedulerec s = lgschedof(g);
    bool fixed = false;
    for (int d = 0; d < 7; d++) fixed = fixed || s.hosttime[d] >= 0;
    if (s.hostinterval <= 0 && !fixed) return -1;
    calcmsleft(s, -1);
    return s.timeleft > 0 ? s.timeleft : -1;
}

// Per nation of the game: 2 its orders for the current turn are in, 1 saved
// as unfinished, 0 none.
void lgorderstates(const lobbygame &g, int16_t *out)
{
    for (int n = 0; n < LGNATIONS; n++)
        out[n] = (int16_t)(g.nctrl[n] != 0 ? orderstate(g.name, n, g.turn, g.turnkey) : 0);
}

// Reads the turn, its key and every nation's state from the game's files
// into the record, and the nations' order states into st: 1, or 0 when the
// world file is missing or damaged (a failure is counted, st untouched).
int readgamestate(int lg, int16_t *st);

void counthumans(const lobbygame &g, int *hum, int *ai)
{
    *hum = *ai = 0;
    for (int n = 0; n < LGNATIONS; n++) {
        if (humanplays(g.nctrl[n])) ++*hum;
        else if (g.nctrl[n] >= 2) ++*ai;
    }
}

// No world came of a creation: the game is back in its set-up, and the
// failure that disables it leaves it marked as a game without a world.
void nocreation(int lg, const char *why)
{
    lobbygame &g = lobbyrec(lg);
    g.status = LGST_SETUP;
    markcorrupt(lg, why);
    if (g.status == LGST_BROKEN) g.status = LGST_NOWORLD;
    savelobbygame(lg);
}

void endcreation(int lg, int code)
{
    lobbygame &g = lobbyrec(lg);
    const bool crashed = gamefileexists(lg, "nwcrash");
    int turn = -1, key = 0;
    const bool world = code == 0 && !crashed && readworldhead(g.name, &turn, &key, nullptr) && turn >= 1;
    if (!world) {
        if (crashed) lglog("*** Game '%s' has crashed during creation\n", g.name);
        lglog("*** World creation failed\n");
        lggamelog(lg, "*** World creation failed (exit code %d)\n", code);
        // The players asked for random nations, not for the ones drawn.
        std::memcpy(g.snat, side(lg).asked, sizeof g.snat);
        nocreation(lg, "world creation failed");
        return;
    }
    g.status = LGST_PLAYING;
    g.turn = (int16_t)turn;
    g.turnkey = key;
    for (int n = 0; n < LGNATIONS; n++) g.missed[n] = 0;
    g.timeleft = nexttimeleft(g);
    lggamelog(lg, "New world created, turn %d\n", turn);
    lglog("World of '%s' created\n", g.name);
    refreshlobbygame(lg);
    savelobbygame(lg);
}

void endhosting(int lg, int code)
{
    lobbygame &g = lobbyrec(lg);
    const int before = g.turn;
    const bool acked = gamefileexists(lg, "hostack") || gamefileexists(lg, "hostfin");
    int turn = -1, key = 0;
    const bool world = readworldhead(g.name, &turn, &key, nullptr);
    g.status = LGST_PLAYING;
    if (code != 0 || !acked || !world || turn <= before) {
        lglog("*** Host failed '%s'\n", g.name);
        lggamelog(lg, "*** Host failed (exit code %d)\n", code);
        markcorrupt(lg, "host failed");
        // Another try after a minute, not at once in a loop.
        if (g.status == LGST_PLAYING) g.timeleft = 60000;
        refreshlobbygame(lg);
        savelobbygame(lg);
        return;
    }
    lglog("Hosting turn %d -> %d\n", before, turn);
    lggamelog(lg, "Turn %d hosted\n", before);
    if (turn > 499) lglog("*** Excessive turn nbr %d/%d", turn, before);
    // A human who did not play the hosted turn missed one more in a row.
    for (int n = 0; n < LGNATIONS; n++) {
        if (!humanplays(g.nctrl[n])) continue;
        const int missed = side(lg).played[n] == 2 ? 0 : g.missed[n] + 1;
        g.missed[n] = (uint8_t)(missed > 255 ? 255 : missed);
    }
    g.turn = (int16_t)turn;
    g.turnkey = key;
    if (gamefileexists(lg, "hostfin")) g.status = LGST_FINISHED;
    g.timeleft = g.status == LGST_FINISHED ? -1 : nexttimeleft(g);
    refreshlobbygame(lg);
    savelobbygame(lg);
}

// The private file that hands the master password to the child: readable
// by the lobby's own user alone, and removed when the child ends.
bool writepassfile(int lg, char *path, int n)
{
    gamefile(lg, "masterpass.tmp", path, n);
    std::remove(path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const char *p = side(lg).masterplain;
    const size_t len = std::strlen(p);
    const bool ok = write(fd, p, len) == (ssize_t)len && write(fd, "\n", 1) == 1;
    close(fd);
    if (!ok) std::remove(path);
    return ok;
}

void forgetpassfile(lgchild &c)
{
    if (c.passfile[0]) std::remove(c.passfile);
    c.passfile[0] = 0;
}

int spawn(int lg, lgjob job, const std::vector<std::string> &args, const char *logname)
{
    char folder[1400], log[1500], worlds[1400];
    lgfolder(lg, folder, sizeof folder);
    gamefile(lg, logname, log, sizeof log);
    lgworldsdir(worlds, sizeof worlds);
    const int pid = spawnchild(hs().prog, args, folder, worlds, log);
    if (pid < 0) return -1;
    lgchild &c = side(lg).child;
    c.pid = pid;
    c.job = job;
    c.started = hs().clock;
    return 1;
}

}  // namespace

void setlobbychildprog(const char *path) { snprintf(hs().prog, sizeof hs().prog, "%s", path ? path : ""); }
int lobbyclock() { return hs().clock; }
void advancelobbyclock(int seconds) { hs().clock += seconds; }

std::vector<std::string> newgameargs(int lg, const char *masterfile)
{
    const lobbygame &g = lobbyrec(lg);
    const lgsettings &st = g.set;
    const lgsettings def;
    std::vector<std::string> a{"-T", "--nocrashbox", "--hostack"};
    num(a, "--era", st.era);
    // Only what differs from a new game's defaults, as a player who set
    // nothing expects the game's own defaults.
    if (st.indep != def.indep) num(a, "--indepstr", st.indep);
    if (st.magicsites != def.magicsites) num(a, "--magicsites", st.magicsites);
    if (st.eventrarity != def.eventrarity) num(a, "--eventrarity", st.eventrarity);
    if (st.research != def.research) num(a, "--research", st.research);
    if (st.startprov != def.startprov) num(a, "--startprov", st.startprov);
    if (st.globals != def.globals) num(a, "--globals", st.globals);
    if (st.hofsize != def.hofsize) num(a, "--hofsize", st.hofsize);
    if (st.newailvl & 0x80) a.emplace_back("--nonewai");
    else if (st.newailvl != def.newailvl) num(a, "--newailvl", st.newailvl);
    if (st.mercsize != def.mercsize) num(a, "--mercsize", st.mercsize);
    if (st.victory == 6) {
        a.emplace_back("--thrones");
        for (uint8_t t : st.thrones) a.emplace_back(std::to_string(t));
        num(a, "--requiredap", st.ascpoints);
    } else if (st.victory != def.victory) {
        a.emplace_back("--conqall");
    }
    if (st.richness != def.richness) num(a, "--richness", st.richness);
    if (st.resources != def.resources) num(a, "--resources", st.resources);
    if (st.supplies != def.supplies) num(a, "--supplies", st.supplies);
    if (st.recruitment != def.recruitment) num(a, "--recruitment", st.recruitment);
    if (st.cataclysm != def.cataclysm) num(a, "--cataclysm", st.cataclysm);
    if (st.yearning != def.yearning) num(a, "--yearning", st.yearning);
    const int32_t f = st.gameflags;
    if (f & 0x1) a.emplace_back("--nonationinfo");
    if (f & 0x2) a.emplace_back("--scoregraphs");
    if (f & 0x10) a.emplace_back("--renaming");
    if (f & 0x10000) a.emplace_back("--weakdiplo");
    if (f & 0x20000) a.emplace_back("--nodiplo");
    if (masterfile && masterfile[0]) {
        a.emplace_back("--masterpassfile");
        a.emplace_back(masterfile);
    }
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
        const int c = g.sctrl[s], n = g.snat[s];
        if (c == LGC_REMOVED || n < FIRSTPLAYABLE || n >= LGNATIONS) continue;
        if (const char *opt = aioption(c)) num(a, opt, n + 1024 * (g.sflags[s] & LGS_BEHAVIOUR));
        if (f & GF_TEAMS && g.steam[s] > 0) {
            a.emplace_back("--team");
            a.emplace_back(std::to_string(n));
            a.emplace_back(std::to_string(g.steam[s]));
            a.emplace_back(g.sflags[s] & LGS_DISCIPLE ? "2" : "1");
        }
    }
    if (st.mapfile[0]) {
        a.emplace_back("--mapfile");
        a.emplace_back(st.mapfile);
    } else {
        num(a, "--randmap", st.mapsize >= 5 && st.mapsize <= 50 ? st.mapsize : 15);
        if (st.cavelayout == 0) a.emplace_back("--noundercaves");
    }
    if (!(f & 0x800)) a.emplace_back("--norandres");
    if (!(f & 0x4000)) a.emplace_back("--nohwrap");
    if (f & 0x8000) a.emplace_back("--vwrap");
    if (f & 0x2000) a.emplace_back("--edgestart");
    if (f & 0x100) a.emplace_back("--clustered");
    a.emplace_back("--newgame");
    a.emplace_back(g.name);
    return a;
}

std::vector<std::string> hostargs(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    std::vector<std::string> a{"-T", "--nocrashbox", "--backup", "--hostack"};
    if (g.set.victory == 6 && g.set.ascpoints > 0) num(a, "--forcereqap", g.set.ascpoints);
    if (g.set.cataclysm > 0) num(a, "--forcecattrn", g.set.cataclysm);
    a.emplace_back("--host");
    a.emplace_back(g.name);
    return a;
}

int resolvenations(int lg)
{
    lobbygame &g = lobbyrec(lg);
    bool taken[LGNATIONS] = {};
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++)
        if (g.sctrl[s] != LGC_REMOVED && g.snat[s] >= FIRSTPLAYABLE && g.snat[s] < LGNATIONS) taken[g.snat[s]] = true;
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
        const int want = g.snat[s];
        if (g.sctrl[s] == LGC_REMOVED || g.sctrl[s] == LGC_OPEN || (want >= FIRSTPLAYABLE && want < LGNATIONS))
            continue;
        int pick = -1;
        for (int tries = 0; tries < 100000 && pick < 0; tries++) {
            const int n = FIRSTPLAYABLE + (int)randombytes_uniform(LGNATIONS - FIRSTPLAYABLE);
            if (taken[n] || !playablein(n, g.set.era)) continue;
            if (want == 993 && !isseanation(n)) continue;
            if (want == 994 && isseanation(n)) continue;
            pick = n;
        }
        if (pick < 0) {
            lglog("*** randomnation failed\n");
            return 0;
        }
        taken[pick] = true;
        g.snat[s] = (int16_t)pick;
    }
    return 1;
}

void keepmasterpass(int lg, const char *plain)
{
    snprintf(side(lg).masterplain, sizeof side(lg).masterplain, "%s", plain ? plain : "");
}

int startlobbyworld(int lg)
{
    lobbygame &g = lobbyrec(lg);
    if (!g.name[0]) {
        lglog("*** game has no name\n");
        return -1;
    }
    if (!hs().prog[0] || !fileexists(hs().prog)) {
        lglog("*** '%s' not found\n", hs().prog);
        return -2;
    }
    char folder[1400];
    lgfolder(lg, folder, sizeof folder);
    if (!direxists(folder) && !mkdirs(folder)) {
        lglog("*** World creation failed, no savedir\n");
        return -3;
    }
    if (lobbychildrunning(lg)) return -4;
    if (g.masterpass[0] && !side(lg).masterplain[0]) {
        // Only the hash was kept over a restart: the child cannot be given
        // the password, and a game made without it would lose its master.
        lggamelog(lg, "*** The master password must be given again before the game starts\n");
        lglog("*** World creation failed\n");
        return -5;
    }
    lglog("Creating new game '%s'\n", g.name);
    lggamelog(lg, "Creating new world\n");
    // Designs of nations that no human slot holds would make them human.
    bool human[LGNATIONS] = {};
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++)
        if (ishuman(g.sctrl[s]) && g.snat[s] >= 0 && g.snat[s] < LGNATIONS) human[g.snat[s]] = true;
    for (int n = FIRSTPLAYABLE; n < LGNATIONS; n++) {
        if (human[n] || !nation[n].filestem[0]) continue;
        char file[100];
        snprintf(file, sizeof file, "%s.2h", nation[n].filestem);
        if (!gamefileexists(lg, file)) continue;
        lglog("clean up 2h file '%s'\n", file);
        removegamefile(lg, file);
    }
    std::memcpy(side(lg).asked, g.snat, sizeof g.snat);
    if (!resolvenations(lg)) {
        std::memcpy(g.snat, side(lg).asked, sizeof g.snat);
        return -6;
    }
    for (const char *m : {"hostack", "hostfin", "nwcrash", "ftherlnd"}) removegamefile(lg, m);
    char passfile[1500] = "";
    if (side(lg).masterplain[0] && !writepassfile(lg, passfile, sizeof passfile)) {
        lglog("*** World creation failed\n");
        return -7;
    }
    if (spawn(lg, lgjob::create, newgameargs(lg, passfile), "log_creation.txt") < 0) {
        if (passfile[0]) std::remove(passfile);
        lglog("*** System cmd failed (%s)\n", hs().prog);
        return -8;
    }
    snprintf(side(lg).child.passfile, sizeof side(lg).child.passfile, "%s", passfile);
    g.status = LGST_CREATING;
    slotcontrollers(g);
    savelobbygame(lg);
    return 1;
}

int hostlobbygame(int lg)
{
    lobbygame &g = lobbyrec(lg);
    if (g.status != LGST_PLAYING || lobbychildrunning(lg)) return 0;
    char maint[100];
    // A quarter of the machine's own memory: a host step of a large world
    // that then runs out takes every game's turn with it.
    const long long pages = sysconf(_SC_PHYS_PAGES), pagesize = sysconf(_SC_PAGESIZE);
    const int total = pages > 0 && pagesize > 0 ? (int)(pages * pagesize / (1024 * 1024)) : 0;
    const int free = freememmb();
    const char *why = nullptr;
    if (lobbymaintenance(maint, sizeof maint)) why = "maintenance";
    else if (total > 0 && free >= 0 && free < total / 4) why = "low memory";
    if (why) {
        if (!side(lg).delaylogged) {
            if (why[0] == 'm') lglog("Delay host of game '%s', maintenance\n", g.name);
            else lglog("Delay host of game '%s', low memory %d/%d\n", g.name, free, total);
        }
        side(lg).delaylogged = true;
        return 0;
    }
    side(lg).delaylogged = false;
    if (!hs().prog[0] || !fileexists(hs().prog)) {
        lglog("*** '%s' not found\n", hs().prog);
        markcorrupt(lg, "no host program");
        return -1;
    }
    // The states the refresh reads are the ones the hosting starts from; a
    // world that could not be read leaves them to be read for the old turn.
    int16_t states[LGNATIONS];
    if (readgamestate(lg, states) != 1) lgorderstates(g, states);
    std::memcpy(side(lg).played, states, sizeof states);
    for (const char *m : {"hostack", "hostfin", "nwcrash"}) removegamefile(lg, m);
    lglog("Hosting game '%s', turn %d\n", g.name, g.turn);
    if (spawn(lg, lgjob::host, hostargs(lg), "log_host.txt") < 0) {
        lglog("*** System cmd failed (%s)\n", hs().prog);
        markcorrupt(lg, "host program could not start");
        return -1;
    }
    g.status = LGST_HOSTING;
    savelobbygame(lg);
    return 1;
}

void markcorrupt(int lg, const char *why)
{
    lobbygame &g = lobbyrec(lg);
    if (g.failures < 255) g.failures++;
    lggamelog(lg, "*** Failure %d: %s\n", g.failures, why);
    lglog("markcorrupt '%s' (%d): %s\n", g.name, g.failures, why);
    if (g.failures >= LGMAXFAILURES && g.status > 0) {
        g.status = LGST_BROKEN;
        g.timeleft = -1;
        lglog("*** Game '%s' disabled after %d failures\n", g.name, g.failures);
        lggamelog(lg, "*** Game disabled after %d failures\n", g.failures);
    }
}

void lobbypoll(int elapsedms, void (*changed)(int lg))
{
    // The order files are read once a second, not at every pass of a loop
    // that answers hundreds of players.
    hs().sincecheck += elapsedms;
    const bool look = hs().sincecheck >= 1000;
    if (look) hs().sincecheck = 0;
    for (int lg = 0; lg <= lastlobbygame(); lg++) {
        lobbygame &g = lobbyrec(lg);
        if (g.status == LGST_EMPTY) continue;
        lgchild &c = side(lg).child;
        if (c.pid > 0) {
            int code = 0;
            const int ended = childended(c.pid, &code);
            if (ended == 0 && hs().clock - c.started > LGCHILDLIMIT) {
                if (c.job == lgjob::create) lglog("*** Game '%s' took too long time to create\n", g.name);
                else lglog("*** Game '%s' took too long time to host\n", g.name);
                endchild(c.pid);
                code = -1;
            } else if (ended == 0) {
                continue;
            }
            const lgjob job = c.job;
            forgetpassfile(c);
            c = lgchild{};
            if (job == lgjob::create) {
                // The password served its turn: the world keeps its hash.
                sodium_memzero(side(lg).masterplain, sizeof side(lg).masterplain);
                endcreation(lg, code);
            } else {
                endhosting(lg, code);
            }
            changed(lg);
            continue;
        }
        if (g.status != LGST_PLAYING) continue;
        // A world changed by no child of this run (one that outlived a
        // killed lobby, or the admin's hand) is read again.
        if (look) {
            char world[1500];
            gamefile(lg, "ftherlnd", world, sizeof world);
            const int64_t t = filetime(world);
            if (t != side(lg).worldtime) {
                const int before = g.turn;
                refreshlobbygame(lg);
                if (g.turn != before) {
                    lglog("World of '%s' is at turn %d now\n", g.name, g.turn);
                    g.timeleft = nexttimeleft(g);
                    savelobbygame(lg);
                    changed(lg);
                }
            }
        }
        if (g.timeleft > 0) g.timeleft = g.timeleft > elapsedms ? g.timeleft - elapsedms : 0;
        // Quick hosting: every human has played (or missed as many turns in
        // a row as the game lets him) and the turn waits no longer.
        if (look && g.quickhost && (g.timeleft < 0 || g.timeleft > 9000)) {
            schedulerec s = lgschedof(g);
            short ctrl[LGNATIONS], states[LGNATIONS];
            int missed[LGNATIONS];
            lgorderstates(g, states);
            for (int n = 0; n < LGNATIONS; n++) {
                ctrl[n] = g.nctrl[n];
                missed[n] = g.missed[n];
            }
            if (quickhosttime(s, ctrl, states, missed) > 0) {
                int hum, ai, wait = 0;
                counthumans(g, &hum, &ai);
                for (int n = 0; n < LGNATIONS; n++)
                    if (humanplays(ctrl[n]) && states[n] != 2) {
                        lglog("%s stalled (%d times in a row)\n", nation[n].name, missed[n]);
                        wait++;
                    }
                // wait: the humans passed over for their hold-ups.
                lglog("wait %d, hum %d, ai %d, msleft %d, qh %d\n", wait, hum, ai, g.timeleft, g.quickhost ? 1 : 0);
                lglog("autohost for '%s' hum %d, ai %d, stalls %d\n", g.name, hum, ai, g.holdups);
                g.timeleft = 9000;
                changed(lg);
            }
        }
        if (g.timeleft != 0) continue;
        if (side(lg).forced) {
            if (hostlobbygame(lg) != 0) side(lg).forced = false, changed(lg);
            continue;
        }
        // Nobody played at all: the timers stop until someone does.
        int16_t st[LGNATIONS];
        lgorderstates(g, st);
        bool anyone = false;
        int humans = 0;
        for (int n = 0; n < LGNATIONS; n++) {
            if (!humanplays(g.nctrl[n])) continue;
            humans++;
            anyone = anyone || st[n] == 2;
        }
        if (humans > 0 && !anyone) {
            lglog("No one played, disabling timers\n");
            g.timeleft = -1;
            savelobbygame(lg);
            changed(lg);
            continue;
        }
        if (hostlobbygame(lg) != 0) changed(lg);
    }
}

int revertlobbygame(int lg, int current)
{
    lobbygame &g = lobbyrec(lg);
    lglog("reverttoturn %d, lg%d, '%s'\n", current - 1, lg, g.name);
    if (g.status != LGST_PLAYING || current != g.turn || current < 2 || lobbychildrunning(lg)) return 0;
    // The archive made before the last hosting holds the turn it hosted.
    char archive[64];
    snprintf(archive, sizeof archive, "turnbup%d.txz", current - 1);
    if (!gamefileexists(lg, archive)) {
        lglog("turnbup file doesn't exist\n");
        return 0;
    }
    char folder[1400];
    lgfolder(lg, folder, sizeof folder);
    // Only the game's own files may come out of it: plain names, no
    // folders, nothing that climbs out.
    char list[16384];
    if (runarchive(folder, {"tf", archive}, list, sizeof list) != 0) {
        lglog("*** system cmd failed '%s tf %s'\n", "tar", archive);
        return -1;
    }
    std::vector<std::string> names;
    for (char *line = std::strtok(list, "\n"); line; line = std::strtok(nullptr, "\n")) {
        const std::string nm = line;
        const bool own = nm == "ftherlnd" || (nm.size() > 3 && (nm.ends_with(".trn") || nm.ends_with(".2h")));
        if (!own || nm.find('/') != std::string::npos || nm.find("..") != std::string::npos || nm[0] == '-' ||
            nm[0] == '.') {
            lglog("*** turnbup file holds '%s', not reverted\n", nm.c_str());
            return -2;
        }
        names.push_back(nm);
    }
    if (names.empty()) return -2;
    // Plain files only: a link named like a game file would carry the next
    // hosting's writes elsewhere (the long listing opens each entry with
    // its kind, '-' for a plain file).
    char kinds[65536];
    if (runarchive(folder, {"tvf", archive}, kinds, sizeof kinds) != 0) {
        lglog("*** system cmd failed '%s tvf %s'\n", "tar", archive);
        return -1;
    }
    int entries = 0;
    for (char *line = std::strtok(kinds, "\n"); line; line = std::strtok(nullptr, "\n"), entries++) {
        if (line[0] != '-') {
            lglog("*** turnbup file holds something else than plain files, not reverted\n");
            return -2;
        }
    }
    if (entries != (int)names.size()) return -2;
    std::vector<std::string> args{"xf", archive, "--no-same-owner", "--"};
    args.insert(args.end(), names.begin(), names.end());
    if (runarchive(folder, args, nullptr, 0) != 0) {
        lglog("*** system cmd failed '%s xf %s'\n", "tar", archive);
        return -1;
    }
    removegamefile(lg, archive);
    int turn = -1, key = 0;
    if (!readworldhead(g.name, &turn, &key, nullptr)) {
        markcorrupt(lg, "no world after a revert");
        return -1;
    }
    g.turn = (int16_t)turn;
    g.turnkey = key;
    g.quickhost = 0;
    g.timeleft = nexttimeleft(g);
    lggamelog(lg, "Reverted to turn %d\n", turn);
    refreshlobbygame(lg);
    savelobbygame(lg);
    return 1;
}

namespace {

int readgamestate(int lg, int16_t *st)
{
    lobbygame &g = lobbyrec(lg);
    lglog("updating game status for lgnr %d, status %d, '%s'\n", lg, g.status, g.name);
    int turn = -1, key = 0;
    char world[1500];
    gamefile(lg, "ftherlnd", world, sizeof world);
    side(lg).worldtime = filetime(world);
    if (!fileexists(world)) {
        lglog("*** ugsd: can't open fatherland, lgnr %d, '%s'\n", lg, g.name);
        markcorrupt(lg, "no world file");
        return 0;
    }
    if (!readworldhead(g.name, &turn, &key, nullptr)) {
        lglog("*** ugsd: can't read fatherland, lgnr %d, '%s'\n", lg, g.name);
        markcorrupt(lg, "damaged world file");
        return 0;
    }
    g.turn = (int16_t)turn;
    g.turnkey = key;
    lgorderstates(g, st);
    for (int n = 0; n < LGNATIONS; n++) {
        if (g.nctrl[n] == 0) {
            g.nturn[n] = -1, g.ncrc[n] = 0, g.nstate[n] = 0;
            continue;
        }
        // A nation without a turn file left the game.
        char trn[100];
        snprintf(trn, sizeof trn, "%s.trn", nation[n].filestem);
        if (g.nctrl[n] == 1 && !gamefileexists(lg, trn)) g.nctrl[n] = -1;
        const int crc = currentordercrc(g.name, n, turn);
        g.nturn[n] = (int16_t)(st[n] > 0 ? turn : -1);
        g.ncrc[n] = crc;
        if (st[n] > 0) lglog("read 2hfile for p%d, turn %d\n", n, turn);
        uint8_t s = g.nstate[n] & 0x2;
        if (humanplays(g.nctrl[n]) && st[n] != 2) s |= 0x1;
        char hash[PWHASHLEN];
        if (nationpasshash(lg, n, hash, sizeof hash) && hash[0]) s |= 0x4;
        g.nstate[n] = s;
    }
    writelobbystatus(lg);
    return 1;
}

}  // namespace

int refreshlobbygame(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    if (g.status != LGST_PLAYING && g.status != LGST_FINISHED) return 1;
    int16_t st[LGNATIONS];
    return readgamestate(lg, st);
}

void writelobbystatus(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    char page[1400], game[200], title[240];
    mkdirsf("%s/www", lobbysavedir());
    snprintf(page, sizeof page, "%s/www/%s.html", lobbysavedir(), g.name);
    htmlescape(g.name, game, sizeof game);
    snprintf(title, sizeof title, "Vrn6 - %s", game);
    const int secs = g.timeleft > 0 ? g.timeleft / 1000 : 0;
    const char *refresh = secs >= 1 && secs <= 3599 ? "<meta http-equiv=\"refresh\" content=\"300\">\n"
                                                    : "<meta http-equiv=\"refresh\" content=\"1200\">\n";
    if (html_open(page, title, refresh) < 0) {
        lglog("Failed to create %s\n", page);
        return;
    }
    if (g.status < 0 || g.status == LGST_SETUP || g.status == LGST_CREATING) {
        html_printf("<h2><font color=\"#aa55ff\">Status page</font></h2>\n");
        if (g.status < 0) html_printf("Game is corrupted (%d)\n", g.failures);
        else html_printf("Game is being setup\n");
        html_close();
        return;
    }
    if (g.status == LGST_FINISHED) html_printf("<h2>%s, turn %d (finished)</h2>\n", game, g.turn);
    else if (g.timeleft > 0) html_printf("<h2>%s, turn %d (time left: %s)</h2>\n", game, g.turn, timestr(g.timeleft));
    else html_printf("<h2>%s, turn %d</h2>\n", game, g.turn);
    html_starttable(2);
    for (int n = 0; n < LGNATIONS; n++) {
        if (g.nctrl[n] == 0) continue;
        char name[200], epithet[200];
        htmlescape(nation[n].name, name, sizeof name);
        htmlescape(nation[n].epithet, epithet, sizeof epithet);
        html_cell("%s, %s", name, epithet);
        html_cell("%s", g.nctrl[n] == -1 ? "Eliminated" : (g.nstate[n] & 0x1 ? "Turn unfinished" : "Turn played"));
    }
    html_endtable();
    html_close();
}

int nationpasshash(int lg, int n, char *out, int cap)
{
    if (cap > 0) out[0] = 0;
    if (n < 0 || n >= LGNATIONS || !nation[n].filestem[0]) return 0;
    char hdr[HDRSTRLEN] = "";
    int turn = -1;
    FILE *f = rfh(lobbyrec(lg).name, 0, -1, 1, n, &turn, hdr, 1, nullptr, nullptr);
    if (!f) return 0;
    std::fclose(f);
    snprintf(out, cap, "%s", hdr);
    return 1;
}

int lobbymasterhash(int lg, char *out, int cap)
{
    if (cap > 0) out[0] = 0;
    int turn = -1;
    FILE *f = rfh(lobbyrec(lg).name, 0, -1, 1, -1, &turn, nullptr, 1, nullptr, nullptr);
    if (!f) return 0;
    std::fclose(f);
    snprintf(out, cap, "%s", lastheaderstr2);
    return 1;
}

void forgetlobbychild(int lg)
{
    lgside &s = side(lg);
    if (s.child.pid > 0) endchild(s.child.pid);
    forgetpassfile(s.child);
    sodium_memzero(s.masterplain, sizeof s.masterplain);
    s = lgside{};
}

void resumelobbygame(int lg)
{
    lobbygame &g = lobbyrec(lg);
    // A master password's file left by a lobby that was killed goes now.
    removegamefile(lg, "masterpass.tmp");
    if (g.status == LGST_SETUP) {
        // The designs lie in the game's folder; a slot whose uploaded design
        // went is open again.
        for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
            const int n = g.snat[s];
            if (g.sctrl[s] != LGC_HUMAN || !g.suploader[s] || n < FIRSTPLAYABLE || n >= LGNATIONS) continue;
            char file[100];
            snprintf(file, sizeof file, "%s.2h", nation[n].filestem);
            if (nation[n].filestem[0] && gamefileexists(lg, file)) {
                lglog("loadlobbygamegods: %d:%d %s, type %d, slottype %d, fusk%d\n", s, n, file, 0, g.sctrl[s],
                      (g.sflags[s] & LGS_RULEBREAK) != 0);
                if (newlordname(g.name, n, 0, g.spret[s], sizeof g.spret[s]) != 1)
                    snprintf(g.spret[s], sizeof g.spret[s], "Pretender");
            } else {
                lglog("*** newlordfile '%s' not found, putting slot as open\n", file);
                g.sctrl[s] = LGC_OPEN;
                g.spret[s][0] = 0;
            }
        }
        return;
    }
    if (g.status < LGST_PLAYING) return;
    slotcontrollers(g);
    int turn = -1, key = 0;
    const bool world = readworldhead(g.name, &turn, &key, nullptr) && turn >= 1;
    if (g.status == LGST_CREATING && !world) {
        // The lobby stopped while the world was made and none came of it.
        lglog("*** Game '%s' has no world after a restart\n", g.name);
        nocreation(lg, "world creation cut by a restart");
        return;
    }
    if (g.status == LGST_CREATING || g.status == LGST_HOSTING) {
        // A hosting cut by the stop left the old turn or the new one whole;
        // a child that outlived the lobby and finishes it is seen by the
        // world file's change, and the schedule goes on from here.
        lglog("Game '%s' resumes after a restart (status %d)\n", g.name, g.status);
        g.status = LGST_PLAYING;
        g.timeleft = nexttimeleft(g);
        savelobbygame(lg);
    }
    refreshlobbygame(lg);
}

int nextlobbytime(int lg) { return nexttimeleft(lobbyrec(lg)); }

void forcelobbyhost(int lg)
{
    lobbygame &g = lobbyrec(lg);
    if (g.status != LGST_PLAYING) return;
    side(lg).forced = true;
    g.timeleft = 0;
}

int lobbychildrunning(int lg) { return side(lg).child.pid > 0; }

void endlobbychildren()
{
    for (int lg = 0; lg <= lastlobbygame(); lg++)
        if (side(lg).child.pid > 0) forgetlobbychild(lg);
}
