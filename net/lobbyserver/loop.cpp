#include "net/lobbyserver/loop.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "net/lobby/lobbymsg.h"
#include "net/lobbyserver/store.h"
#include "net/packet/packet.h"
#include "net/server/passcheck.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/sysinfo.h"

namespace {

constexpr int GAMEVERSION = 605;
constexpr int MAXWRONGJOIN = 3;

struct lconn {
    int64_t id = 0;     // 0: no hello yet
    int lg = -1;        // the game joined
    int watching = 0;
    int wrongjoin = 0;
    int joining = -1;   // the game whose join password is being checked
};

struct lobbystate {
    std::vector<lconn> cons;
    std::vector<char> dirty;
};

lobbystate &ls()
{
    static lobbystate s;
    return s;
}

lconn &con(int c) { return ls().cons[c]; }

void drop(int c, const char *why)
{
    char peer[64];
    socket_peername(c, peer, sizeof peer);
    lglog("dropping connection %d (%s): %s\n", c, peer, why);
    con(c) = lconn{};
    tcp_closecon(c);
}

void markdirty(int lg)
{
    lobbyrec(lg).idle = 0;
    ls().dirty[lg] = 1;
}

// The creator or a lobby administrator may change the game.
bool mayrule(int c, int lg)
{
    const int64_t id = con(c).id;
    return id != 0 && (lobbyrec(lg).creator == id || islobbyadmin(id));
}

// The game the connection has joined, or -1 with a log line.
int joined(int c, int type)
{
    const int lg = con(c).lg;
    if (lg >= 0 && lg <= lastlobbygame() && lobbyrec(lg).status != LGST_EMPTY) return lg;
    lglog("message %d from %d without a game\n", type, c);
    return -1;
}

bool refused(int c, int lg, int type)
{
    if (mayrule(c, lg)) return false;
    lglog("refused message %d from %d: not the creator of '%s'\n", type, c, lobbyrec(lg).name);
    return true;
}

int findgame(int64_t gameid)
{
    for (int i = 0; i <= lastlobbygame(); i++)
        if (lobbyrec(i).status != LGST_EMPTY && lobbyrec(i).gameid == gameid) return i;
    return -1;
}

void sendshortanswer(int c, int type, int value)
{
    tcp_newpacket();
    tcp_pb(type);
    tcp_ps(value);
    tcp_send(c);
}

void welcome(int c)
{
    const int magic = getshort(), version = getshort();
    const int64_t id = getint64();
    getshort();
    tcp_newpacket();
    tcp_pb(lmsg::WELCOME);
    if (magic != LOBBYHELLOMAGIC) {
        tcp_ps(-2);
        tcp_send(c);
        drop(c, "bad hello");
        return;
    }
    if (version < GAMEVERSION) {
        tcp_ps(-1);
        tcp_send(c);
        lglog("hello from %d with old version %d\n", c, version);
        return;
    }
    if (id == 0) {
        tcp_ps(-3);
        tcp_pstr("This lobby needs a player identity. Start the game once more to make one.");
        tcp_send(c);
        lglog("hello from %d without an identity\n", c);
        return;
    }
    con(c).id = id;
    tcp_ps(0);
    buildlglist(id, lobbyalias);
    tcp_send(c);
    // While the lobby is in maintenance, every player who comes is told why
    // turns wait.
    char maint[2000];
    if (lobbymaintenance(maint, sizeof maint)) {
        tcp_newpacket();
        tcp_pb(lmsg::MAINTMSG);
        tcp_pstr(maint);
        tcp_send(c);
    }
}

void create(int c)
{
    getshort();
    char name[64], pass[64];
    getstring(name, sizeof name);
    getstring(pass, sizeof pass);
    const int era = getshort();
    const int lg = createlobbygame(name, pass, era, con(c).id);
    tcp_newpacket();
    tcp_pb(lmsg::CREATED);
    if (lg < 0) {
        lglog("create '%s' refused for %d (%d)\n", name, c, lg);
        tcp_ps(lg == -1 ? -2 : lg);
    } else {
        con(c).lg = lg;
        lggamelog(lg, "Game created\n");
        tcp_ps(1);
        tcp_pi(lg);
        tcp_pi((int32_t)lobbyrec(lg).gameid);
    }
    tcp_send(c);
}

void join(int c)
{
    const int64_t gameid = getint();
    char pass[32];
    getstring(pass, sizeof pass);
    for (char *p = pass; *p; p++) *p = (char)std::tolower((unsigned char)*p);
    const int lg = findgame(gameid);
    if (lg < 0) {
        sendshortanswer(c, lmsg::JOINED, -1);
        return;
    }
    const lobbygame &g = lobbyrec(lg);
    if (!g.joinpass[0]) {
        con(c).lg = lg;
        sendshortanswer(c, lmsg::JOINED, 1);
        return;
    }
    if (con(c).joining >= 0) {
        lglog("join from %d while its last one is checked\n", c);
        return;
    }
    // Verifying takes most of a second: the worker does it while the loop
    // answers everyone else, and the verdict answers the join.
    passjob job{};
    job.id = lg;
    job.conn = c;
    job.gen = socket_gen(c);
    job.nation = (int)g.gameid;
    std::memcpy(job.stored, g.joinpass, sizeof job.stored);
    std::snprintf(job.given, sizeof job.given, "%s", pass);
    con(c).joining = lg;
    passcheck_ask(job);
}

void joinverdicts()
{
    passverdict v;
    while (passcheck_take(&v)) {
        const int c = v.conn;
        if (c < 0 || c >= MAXCON || !socket_inuse(c) || socket_gen(c) != v.gen || con(c).joining != v.id) continue;
        con(c).joining = -1;
        const int lg = v.id;
        // The game may have gone, or another taken its record, meanwhile.
        if (lobbyrec(lg).status == LGST_EMPTY || (int)lobbyrec(lg).gameid != v.nation) {
            sendshortanswer(c, lmsg::JOINED, -1);
            continue;
        }
        if (!v.ok) {
            lglog("wrong join password for '%s' from %d\n", lobbyrec(lg).name, c);
            sendshortanswer(c, lmsg::JOINED, -3);
            if (++con(c).wrongjoin >= MAXWRONGJOIN) drop(c, "too many wrong join passwords");
            continue;
        }
        con(c).lg = lg;
        sendshortanswer(c, lmsg::JOINED, 1);
    }
}

void setslot(int c, int lg)
{
    const int s = getshort(), ctrl = getshort(), nat = getshort(), team = getbyte(), flags = getbyte();
    lobbygame &g = lobbyrec(lg);
    if (g.status != LGST_SETUP || s < 0 || s >= LGSLOTS) {
        lglog("bad slot change %d in '%s' from %d\n", s, g.name, c);
        return;
    }
    const bool validctrl = ctrl == LGC_OPEN || ctrl == LGC_HUMAN || ctrl == LGC_REMOVED ||
                           (ctrl >= LGC_FIRSTAI && ctrl <= LGC_LASTAI);
    const bool validnat = (nat >= 5 && nat < LGNATIONS) || (nat >= 990 && nat <= 999);
    if (!validctrl || !validnat || team > 15) {
        lglog("bad slot values %d %d %d in '%s' from %d\n", ctrl, nat, team, g.name, c);
        return;
    }
    // Anyone in the game may take an open slot or change one whose design
    // he uploaded; every other slot is the creator's.
    const bool own = s <= g.lastslot && (g.sctrl[s] == LGC_OPEN || (g.suploader[s] != 0 && g.suploader[s] == con(c).id));
    if (!own && !mayrule(c, lg)) {
        lglog("refused slot %d of '%s' from %d\n", s, g.name, c);
        return;
    }
    g.sctrl[s] = (int8_t)ctrl;
    g.snat[s] = (int16_t)nat;
    g.steam[s] = (int8_t)team;
    g.sflags[s] = (uint8_t)(flags & ~LGS_RULEBREAK);
    if (s > g.lastslot) g.lastslot = (int16_t)s;
    savelobbygame(lg);
    markdirty(lg);
}

void settings(int c, int lg)
{
    lgsettings st = lobbyrec(lg).set;
    char master[64];
    readlgsettings(st, master, sizeof master);
    if (refused(c, lg, lmsg::SETSETTINGS)) return;
    lobbygame &g = lobbyrec(lg);
    if (g.status != LGST_SETUP) return;
    const uint8_t era = g.set.era;
    g.set = clampedlgsettings(st);
    g.set.era = era;
    // An empty master password keeps the stored one: the server cannot send
    // it back for the client to repeat.
    if (master[0]) hashpassword(master, g.masterpass);
    savelobbygame(lg);
    markdirty(lg);
}

void adminlog(int c, int lg)
{
    char path[1400];
    lgfolder(lg, path, sizeof path);
    std::strncat(path, "/gamelog.txt", sizeof path - std::strlen(path) - 1);
    const int size = filesize(path);
    std::vector<char> text(size > 1 && size < 10000000 ? size : 0);
    if (!text.empty() && loadfilebuf(path, text.data(), (int)text.size()) != (int)text.size()) text.clear();
    tcp_newpacket();
    tcp_growbuffer((int)text.size() + 1000);
    tcp_pb(lmsg::ADMINLOG);
    tcp_pi((int)text.size());
    if (!text.empty()) tcp_pbs(text.data(), (int)text.size());
    tcp_send(c);
    (void)c;
}

void status(int c)
{
    int games = 0, active = 0;
    for (int i = 0; i <= lastlobbygame(); i++) {
        const int st = lobbyrec(i).status;
        if (st != LGST_EMPTY) games++;
        if (st == LGST_PLAYING || st == LGST_HOSTING) active++;
    }
    char maint[2000];
    const int inmaint = lobbymaintenance(maint, sizeof maint);
    tcp_newpacket();
    tcp_pb(lmsg::STATUS);
    tcp_ps(GAMEVERSION);
    tcp_pi(games);
    tcp_pi(active);
    tcp_pi(socket_count());
    tcp_pi(freememmb());
    tcp_ps(inmaint ? 1 : 0);
    if (inmaint) tcp_pstr(maint);
    tcp_send(c);
}

// The requests whose work is not in this lobby server yet answer with a
// failure, so a client never waits for them.
void notyet(int c, int type)
{
    lglog("message %d from %d is not served by this lobby\n", type, c);
    tcp_newpacket();
    switch (type) {
    case lmsg::TURNREQ:
    case lmsg::ORDERREQ:
        tcp_pb(type + 1);
        tcp_ps(getshort());
        tcp_pb(-1);
        tcp_send(c);
        break;
    case lmsg::ORDERUP: sendshortanswer(c, lmsg::ORDERACK, -1); break;
    case lmsg::REVERT: sendshortanswer(c, lmsg::REVERTED, 0); break;
    default: break;
    }
}

void answer(int c, int type)
{
    if (type != lmsg::HELLO && con(c).id == 0) {
        drop(c, "a message before its hello");
        return;
    }
    int lg = -1;
    switch (type) {
    case lmsg::HELLO: welcome(c); return;
    case lmsg::CREATE: create(c); return;
    case lmsg::JOIN: join(c); return;
    case lmsg::LISTREQ:
        tcp_newpacket();
        tcp_pb(lmsg::LIST);
        buildlglist(con(c).id, lobbyalias);
        tcp_send(c);
        return;
    case lmsg::STATUSREQ: status(c); return;
    case lmsg::BYE: drop(c, "goodbye"); return;
    case lmsg::LEAVE: con(c).lg = -1, con(c).watching = 0; return;
    case lmsg::DELETE: {
        const int victim = findgame(getint());
        if (victim < 0 || refused(c, victim, type)) return;
        deletelobbygame(victim);
        for (lconn &o : ls().cons)
            if (o.lg == victim) o.lg = -1, o.watching = 0;
        return;
    }
    default: break;
    }
    if ((lg = joined(c, type)) < 0) return;
    lobbygame &g = lobbyrec(lg);
    switch (type) {
    case lmsg::INFOREQ:
        tcp_newpacket();
        buildlginfo(lg, con(c).id, lobbyalias);
        tcp_send(c);
        return;
    case lmsg::SETMSG: {
        char text[1000];
        getstring(text, sizeof text);
        if (refused(c, lg, type)) return;
        std::memcpy(g.message, text, sizeof text);
        savelobbygame(lg);
        markdirty(lg);
        return;
    }
    case lmsg::SETSETTINGS: settings(c, lg); return;
    case lmsg::SETSLOT: setslot(c, lg); return;
    case lmsg::SETSCHEDULE: {
        lobbygame in = g;
        readlgschedule(in);
        if (refused(c, lg, type)) return;
        std::memcpy(g.schedule, in.schedule, sizeof g.schedule);
        g.quickhost = in.quickhost != 0;
        g.interval = in.interval;
        g.holdups = in.holdups;
        savelobbygame(lg);
        markdirty(lg);
        return;
    }
    case lmsg::ADMINLOGREQ: adminlog(c, lg); return;
    case lmsg::ASCPOINTS:
    case lmsg::CATACLYSM: {
        const int v = getshort();
        if (refused(c, lg, type) || v == 0) return;
        if (type == lmsg::ASCPOINTS) g.set.ascpoints = (int16_t)v;
        else g.set.cataclysm = (int16_t)(v == 999 ? 0 : v);
        savelobbygame(lg);
        markdirty(lg);
        return;
    }
    case lmsg::SETTIMELEFT: {
        const int secs = getint();
        if (refused(c, lg, type) || secs < 0 || secs > 30 * 24 * 3600) return;
        g.timeleft = secs * 1000;
        savelobbygame(lg);
        markdirty(lg);
        return;
    }
    case lmsg::WATCH: con(c).watching = getbyte() != 0; return;
    case lmsg::START:
    case lmsg::FORCEHOST: {
        if (type == lmsg::START) {
            const int why = lobbystartcheck(lg, con(c).id, islobbyadmin(con(c).id));
            if (why != 1) lglog("start of '%s' refused for %d (%d)\n", g.name, c, why);
        } else if (!refused(c, lg, type)) {
            notyet(c, type);
        }
        return;
    }
    default: notyet(c, type); return;
    }
}

void sendinfo()
{
    lobbystate &s = ls();
    for (int lg = 0; lg <= lastlobbygame(); lg++) {
        if (!s.dirty[lg]) continue;
        s.dirty[lg] = 0;
        int sent = 0;
        for (int c = 0; c < (int)s.cons.size(); c++) {
            if (!s.cons[c].watching || s.cons[c].lg != lg || !socket_inuse(c)) continue;
            tcp_newpacket();
            buildlginfo(lg, s.cons[c].id, lobbyalias);
            tcp_send(c);
            sent++;
        }
        lglog("gameinfo dirty (lgnr %d), gameinfo sent to %d connections\n", lg, sent);
    }
}

}  // namespace

int runlobby(const char *savedir, int port, const char *listenaddr, volatile int *quit)
{
    lobbystate &s = ls();
    s.cons.assign(MAXCON, lconn{});
    s.dirty.assign(MAXLOBBYGAMES, 0);
    setlobbysavedir(savedir);
    loadlobbygames();
    std::snprintf(socketset().listenaddr, sizeof socketset().listenaddr, "%s", listenaddr ? listenaddr : "");
    if (!socket_init(port, 1)) return -1;
    tcp_init(8);
    tcp_growbuffer(1 << 20);
    passcheck_start();
    std::printf("Lobby port: %d\n", socket_port());
    std::fflush(stdout);
    int last = ticks(), carried = 0;
    while (!*quit) {
        for (int c; (c = tcp_accept()) >= 0;) con(c) = lconn{};
        bool handled = false;
        for (int n = 0; n < 100; n++) {
            const int c = tpc_ap();
            if (c < 0) break;
            handled = true;
            const int type = getbyte();
            answer(c, type);
        }
        joinverdicts();
        for (int c = 0; c < (int)s.cons.size(); c++)
            if (s.cons[c].id && !socket_inuse(c)) s.cons[c] = lconn{};
        sendinfo();
        const int now = ticks();
        carried += now - last;
        last = now;
        if (carried >= 1000) {
            lobbytick(carried / 1000);
            carried %= 1000;
            lobbycleanup();
        }
        if (!handled)
            for (int i = 0; i < 10 && !tcp_received() && !passcheck_ready(); i++) mysleep(5);
    }
    passcheck_stop();
    tcp_closecon(-1);
    return 0;
}
