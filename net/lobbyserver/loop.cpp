#include "net/lobbyserver/loop.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <sodium.h>
#include <vector>

#include "gamefiles/newlords.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyserver/hosting.h"
#include "net/lobbyserver/store.h"
#include "net/protocol/filefields.h"
#include "net/protocol/messages.h"
#include "net/server/orderfiles.h"
#include "world/nations/nation.h"
#include "net/packet/packet.h"
#include "net/server/passcheck.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/gamename.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/sysinfo.h"

namespace {

constexpr int GAMEVERSION = 605;
constexpr int MAXWRONGJOIN = 3;

constexpr int MAXWRONGNATION = 3;
constexpr int64_t MAPUPLOADBOUND = 524288000;
constexpr int MAXMAPPLANES = 10, MAXPLANEFILES = 20;
constexpr int MAXTIMELEFTSECS = 2000000;

struct lconn {
    int64_t id = 0;     // 0: no hello yet
    int lg = -1;        // the game joined
    int watching = 0;
    int wrongjoin = 0;
    int wrongnation = 0;
    int joining = -1;   // the game whose join password is being checked
    int plays = -1;     // the nation whose turn file it fetched in its game
};

// A turn, order or upload request that waits for the password worker.
struct lpending {
    int id = 0, conn = -1, lg = -1, type = 0, nation = -1;
    uint32_t gen = 0;
    int64_t gameid = 0;
    std::vector<unsigned char> file;
};

// Join checks carry the game's index as their number; the nation checks
// count from here, past every index.
constexpr int FIRSTNATIONJOB = MAXLOBBYGAMES + 1;

struct lobbystate {
    std::vector<lconn> cons;
    std::vector<char> dirty;
    std::vector<lpending> pending;
    // The game list as a player who created none of the games sees it, built
    // once a pass for everyone who asks then.
    std::vector<unsigned char> list;
    bool listmade = false;
    int nextjob = FIRSTNATIONJOB;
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

// A change the lobby made itself (a hosting, a timer): the watchers are
// told, and the game stays as idle as its players left it.
void markchanged(int lg)
{
    ls().dirty[lg] = 1;
    ls().listmade = false;
}

// A change a player made: the game is no longer idle.
void markdirty(int lg)
{
    lobbyrec(lg).idle = 0;
    markchanged(lg);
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

// The game's settings as the players see them: the master password never.
void sendsettings(int c, int lg)
{
    tcp_newpacket();
    tcp_pb(lmsg::SETTINGS);
    buildlgsettings(clampedlgsettings(lobbyrec(lg).set), "");
    tcp_send(c);
}

void sendschedule(int c, int lg)
{
    tcp_newpacket();
    tcp_pb(lmsg::SCHEDULE);
    buildlgschedule(lobbyrec(lg));
    tcp_send(c);
}

// What a player who comes into a game's set-up is told besides: its
// settings and its host schedule.
void sendsetup(int c, int lg)
{
    sendsettings(c, lg);
    sendschedule(c, lg);
}

void joinedgame(int c, int lg)
{
    con(c).lg = lg;
    sendshortanswer(c, lmsg::JOINED, 1);
    sendsetup(c, lg);
}

void create(int c)
{
    getshort();
    char name[64], pass[64];
    getstring(name, sizeof name);
    getstring(pass, sizeof pass);
    const int era = getshort();
    const int lg = createlobbygame(name, pass, era, con(c).id);
    ls().listmade = false;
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
    if (lg >= 0) sendsetup(c, lg);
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
        joinedgame(c, lg);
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

void nationverdict(const passverdict &v);
void markonline(int lg);

void joinverdicts()
{
    passverdict v;
    while (passcheck_take(&v)) {
        if (v.id >= FIRSTNATIONJOB) {
            nationverdict(v);
            continue;
        }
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
        joinedgame(c, lg);
    }
}

void setslot(int c, int lg)
{
    const int s = getshort(), ctrl = getshort(), asked = getshort(), team = getbyte(), flags = getbyte();
    // A slot whose nation is left to chance comes as a negative number
    // from the set-up screen (a new player, "---"): it is kept as the
    // record keeps a random nation, so that such a slot can be closed or
    // given to a computer player.
    const int nat = asked < 0 ? 995 : asked;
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

bool mapfilename(const char *name);

void settings(int c, int lg)
{
    lgsettings st = lobbyrec(lg).set;
    char master[64];
    readlgsettings(st, master, sizeof master);
    if (refused(c, lg, lmsg::SETSETTINGS)) return;
    lobbygame &g = lobbyrec(lg);
    if (g.status != LGST_SETUP) return;
    // The map file's name reaches the world's child and the map requests.
    if (st.mapfile[0] && (!mapfilename(st.mapfile) || std::strcmp(st.mapfile + std::strlen(st.mapfile) - 4, ".map"))) {
        lglog("settings of '%s' from %d refused: map file '%s'\n", g.name, c, st.mapfile);
        sodium_memzero(master, sizeof master);
        return;
    }
    const uint8_t era = g.set.era;
    g.set = clampedlgsettings(st);
    g.set.era = era;
    // An empty master password keeps the stored one: the server cannot send
    // it back for the client to repeat.
    if (master[0]) {
        hashpassword(master, g.masterpass);
        keepmasterpass(lg, master);
        sodium_memzero(master, sizeof master);
    }
    savelobbygame(lg);
    markdirty(lg);
    for (int o = 0; o < (int)ls().cons.size(); o++)
        if (ls().cons[o].watching && ls().cons[o].lg == lg) sendsettings(o, lg);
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

// ---- the start, the map upload and the files of a game in play ----

// Map uploads come part by part and may take long: one per game at a time
// and two on the server at once, so that the uploads cannot hold the
// lobby's memory. A later one is closed while it comes, with its line; a
// part-wise packet that is no start is closed as soon as its type shows.
void keeptransfers()
{
    static std::vector<tcptransfer> up(MAXCON + 1);
    const int n = tcp_transfers(up.data(), (int)up.size());
    int kept = 0;
    int keptgame[2] = {-1, -1};
    for (int i = 0; i < n; i++) {
        const int c = up[i].conn;
        if (c < 0) continue;
        if (up[i].first >= 0 && up[i].first != lmsg::START) {
            drop(c, "a packet beyond the bound that only a map upload may use");
            continue;
        }
        const int lg = con(c).lg;
        if (lg >= 0 && (keptgame[0] == lg || keptgame[1] == lg)) {
            lglog("map upload for '%s' from %d refused: another is coming for this game\n", lobbyrec(lg).name, c);
            drop(c, "one map upload per game at a time");
            continue;
        }
        if (kept >= 2) {
            lglog("map upload from %d refused: two are coming already\n", c);
            drop(c, "two map uploads on the lobby at once");
            continue;
        }
        keptgame[kept++] = lg;
    }
}


// A plain name of a map file the game may keep: letters, digits and '_'
// with one dot before ".map", ".tga" or ".zmp".
bool mapfilename(const char *name)
{
    const size_t len = std::strlen(name);
    if (len < 5 || len > 200 || badgamename(name, 0, 1)) return false;
    const char *ext = name + len - 4;
    return std::strcmp(ext, ".map") == 0 || std::strcmp(ext, ".tga") == 0 || std::strcmp(ext, ".zmp") == 0;
}

// Reads the map files of a start (byte 1, name, file, ..., byte 0) into the
// game's folder: each under a temporary name, all renamed only when the
// whole upload passed. Without store, the upload is only looked through. 1
// stored (or passed), 0 none sent, -1 refused (logged).
int takemapupload(int c, int lg, bool store)
{
    if (tcp_remaining() <= 0 || peekbyte() == 0) return 0;
    lobbygame &g = lobbyrec(lg);
    char folder[1400];
    lgfolder(lg, folder, sizeof folder);
    std::vector<std::string> names;
    int64_t total = 0;
    int planes = 0;
    bool ok = true;
    while (ok && tcp_remaining() > 0) {
        const int more = getbyte();
        if (more == 0) break;
        char name[256];
        getstring(name, sizeof name);
        const int size = getint();
        if (more != 1 || !mapfilename(name)) {
            lglog("map upload for '%s' from %d refused: file name '%s'\n", g.name, c, name);
            ok = false;
            break;
        }
        if (std::strcmp(name + std::strlen(name) - 4, ".map") == 0) planes++;
        total += size;
        if (size < 0 || size > tcp_remaining() || total > MAPUPLOADBOUND) {
            lglog("map upload for '%s' from %d refused: %lld bytes\n", g.name, c, (long long)total);
            ok = false;
            break;
        }
        if (planes > MAXMAPPLANES || (int)names.size() >= MAXMAPPLANES * MAXPLANEFILES) {
            lglog("map upload for '%s' from %d refused: more than %d planes of %d files\n", g.name, c, MAXMAPPLANES,
                  MAXPLANEFILES);
            ok = false;
            break;
        }
        char temp[1700];
        snprintf(temp, sizeof temp, "%s/%s.up", folder, name);
        std::vector<unsigned char> bytes((size_t)size);
        getbytes(bytes.data(), size);
        names.emplace_back(name);
        if (store && trysavefile(temp, bytes.data(), size) != size) {
            lglog("map upload for '%s': '%s' not written\n", g.name, name);
            ok = false;
            break;
        }
    }
    for (const std::string &n : names) {
        if (!store) break;
        char temp[1700], path[1700];
        snprintf(temp, sizeof temp, "%s/%s.up", folder, n.c_str());
        snprintf(path, sizeof path, "%s/%s", folder, n.c_str());
        if (!ok || std::rename(temp, path) != 0) std::remove(temp);
    }
    if (!ok) return -1;
    if (!store) return 1;
    lggamelog(lg, "Map uploaded: %d files\n", (int)names.size());
    return 1;
}

void start(int c, int lg)
{
    lobbygame &g = lobbyrec(lg);
    const int why = lobbystartcheck(lg, con(c).id, islobbyadmin(con(c).id));
    if (why != 1 || g.status != LGST_SETUP) {
        lglog("start of '%s' refused for %d (%d, status %d)\n", g.name, c, why, g.status);
        // A hostile upload is still one: its sender goes.
        if (takemapupload(c, lg, false) < 0) drop(c, "a refused map upload");
        return;
    }
    if (takemapupload(c, lg, true) < 0) {
        drop(c, "a refused map upload");
        return;
    }
    if (startlobbyworld(lg) == 1) {
        lggamelog(lg, "Game started\n");
        markdirty(lg);
    }
}

// A pretender design for a slot (8): the slot's nation must be chosen, and
// the slot open, the uploader's own, or the creator's to give.
void design(int c, int lg)
{
    lobbygame &g = lobbyrec(lg);
    const int s = getshort();
    const int number = getshort();
    std::vector<unsigned char> file;
    if (readorderfield(file) < 0) {
        drop(c, "expected 2h file, got crap");
        return;
    }
    if (g.status != LGST_SETUP || s < 0 || s > g.lastslot || s >= LGSLOTS) {
        lglog("design for slot %d of '%s' from %d refused: no such slot\n", s, g.name, c);
        return;
    }
    const int n = g.snat[s];
    const bool own = g.sctrl[s] == LGC_OPEN || g.suploader[s] == con(c).id || g.suploader[s] == 0;
    if (!own && !mayrule(c, lg)) {
        lglog("design for slot %d of '%s' from %d refused: another player's slot\n", s, g.name, c);
        return;
    }
    if (n < 5 || n >= LGNATIONS || !nation[n].filestem[0]) {
        lglog("design for slot %d of '%s' from %d refused: nation %d\n", s, g.name, c, n);
        return;
    }
    const int bad = checkdesignupload(file, n);
    if (bad != UP_OK) {
        lglog("design for slot %d of '%s' from %d refused: %s\n", s, g.name, c, upchecktext(bad));
        return;
    }
    if (!storeorderfile(g.name, n, file)) {
        lglog("*** design for '%s' not written\n", g.name);
        return;
    }
    g.sctrl[s] = LGC_HUMAN;
    g.suploader[s] = con(c).id;
    // The slot shows the god's own name, as the design file holds it.
    if (newlordname(g.name, n, number, g.spret[s], sizeof g.spret[s]) != 1) {
        lglog("design for slot %d of '%s': no name could be read\n", s, g.name);
        snprintf(g.spret[s], sizeof g.spret[s], "Pretender");
    }
    lggamelog(lg, "Pretender uploaded for %s\n", nation[n].name);
    savelobbygame(lg);
    markdirty(lg);
}

// Sends the packet built for a file of the size: a large one part by part,
// unless a part-wise send to the player still runs (his next request may
// come before the last part's acknowledgement), when it goes whole as a
// small one does; a second part-wise send to one player is not possible.
void sendwhole(int c, int size)
{
    if (size > (1 << 20) && tcp_partsenddone(c)) sendpacketr(c);
    else tcp_send(c);
}

// The file answers: 27 the turn file and 53 the order file carry the
// nation, a result and the file; 33 says whether the upload was stored.
void nationanswer(const lpending &p, int ok)
{
    const lobbygame &g = lobbyrec(p.lg);
    tcp_newpacket();
    if (p.type == lmsg::ORDERUP) {
        int stored = 0;
        if (ok) {
            stored = storeorderfile(g.name, p.nation, p.file) ? 1 : -1;
            if (stored == 1) lggamelog(p.lg, "Orders of %s stored for turn %d\n", nation[p.nation].name, g.turn);
        }
        tcp_pb(lmsg::ORDERACK);
        tcp_pb(stored);
        tcp_send(p.conn);
        if (stored == 1) markdirty(p.lg);
        return;
    }
    char path[1500];
    lgfolder(p.lg, path, sizeof path);
    const size_t l = std::strlen(path);
    snprintf(path + l, sizeof path - l, "/%s.%s", nation[p.nation].filestem, p.type == lmsg::TURNREQ ? "trn" : "2h");
    const int size = ok ? filesize(path) : -1;
    tcp_growbuffer((size > 0 ? size : 0) + 1000);
    tcp_pb(p.type + 1);
    tcp_ps(p.nation);
    if (ok && size >= 0 && p.type == lmsg::TURNREQ) {
        con(p.conn).plays = p.nation;
        markchanged(p.lg);
    }
    if (!ok) {
        tcp_pb(0);
    } else if (size < 0) {
        tcp_pb(-1);
    } else {
        tcp_pb(1);
        putfile2(path);
    }
    sendwhole(p.conn, size);
}

// 26, 52 and 32: a nation's file with its password, checked on the worker
// against the hash the nation's turn file carries (or the master's).
void nationrequest(int c, int lg, int type)
{
    lobbygame &g = lobbyrec(lg);
    lpending p;
    p.conn = c;
    p.gen = socket_gen(c);
    p.lg = lg;
    p.gameid = g.gameid;
    p.type = type;
    p.nation = getshort();
    char given[32];
    getstring(given, sizeof given);
    const int n = p.nation;
    if (type == lmsg::ORDERUP && readorderfield(p.file) < 0) {
        drop(c, "expected 2h file, got crap");
        return;
    }
    const bool inplay = g.status == LGST_PLAYING || g.status == LGST_HOSTING || g.status == LGST_FINISHED;
    char stored[PWHASHLEN];
    if (n < 0 || n >= LGNATIONS || !inplay || g.nctrl[n] == 0 || !nationpasshash(lg, n, stored, sizeof stored)) {
        lglog("message %d for nation %d of '%s' from %d refused: not in play\n", type, n, g.name, c);
        tcp_newpacket();
        if (type == lmsg::ORDERUP) {
            tcp_pb(lmsg::ORDERACK);
            tcp_pb(-1);
        } else {
            tcp_pb(type + 1);
            tcp_ps(n);
            tcp_pb(-1);
        }
        tcp_send(c);
        sodium_memzero(given, sizeof given);
        return;
    }
    if (type == lmsg::ORDERUP) {
        int turn = -1, key = 0, gamenumber = 0;
        readworldhead(g.name, &turn, &key, &gamenumber);
        const int why = g.status != LGST_PLAYING ? UP_WRONGTURN : checkorderupload(p.file, n, gamenumber, turn, key);
        if (why != UP_OK) {
            lglog("orders of nation %d of '%s' from %d not stored: %s\n", n, g.name, c, upchecktext(why));
            tcp_newpacket();
            tcp_pb(lmsg::ORDERACK);
            tcp_pb(-2);
            tcp_send(c);
            sodium_memzero(given, sizeof given);
            return;
        }
    }
    if (!stored[0]) {
        nationanswer(p, 1);
        return;
    }
    passjob job{};
    job.id = ls().nextjob++;
    if (ls().nextjob < FIRSTNATIONJOB) ls().nextjob = FIRSTNATIONJOB;
    job.conn = c;
    job.gen = p.gen;
    job.nation = n;
    std::memcpy(job.stored, stored, sizeof job.stored);
    lobbymasterhash(lg, job.master, sizeof job.master);
    std::memcpy(job.given, given, sizeof job.given);
    p.id = job.id;
    ls().pending.push_back(std::move(p));
    passcheck_ask(job);
    sodium_memzero(job.given, sizeof job.given);
    sodium_memzero(given, sizeof given);
}

void nationverdict(const passverdict &v)
{
    std::vector<lpending> &all = ls().pending;
    for (size_t i = 0; i < all.size(); i++) {
        if (all[i].id != v.id) continue;
        lpending p = std::move(all[i]);
        all.erase(all.begin() + (long)i);
        const int c = p.conn;
        if (!socket_inuse(c) || socket_gen(c) != p.gen) return;
        // The game may have gone, or another taken its record, meanwhile.
        if (lobbyrec(p.lg).status == LGST_EMPTY || lobbyrec(p.lg).gameid != p.gameid) return;
        if (!v.ok) lglog("wrong password for nation %d of '%s' from %d\n", p.nation, lobbyrec(p.lg).name, c);
        nationanswer(p, v.ok);
        if (!v.ok && ++con(c).wrongnation >= MAXWRONGNATION) drop(c, "too many wrong nation passwords");
        return;
    }
}

// 28: the planes of the game's map with their files, as the game server
// tells them; the map files lie in the game's folder.
void mapinfo(int c, int lg)
{
    const lobbygame &g = lobbyrec(lg);
    char folder[1400];
    lgfolder(lg, folder, sizeof folder);
    tcp_newpacket();
    tcp_pb(lmsg::MAPINFO);
    tcp_ps(0);
    char path[1700], map[256];
    int size = 0, crc = 0;
    // A random map is made by the world's child under the game's name.
    if (g.set.mapfile[0]) snprintf(map, sizeof map, "%s", g.set.mapfile);
    else snprintf(map, sizeof map, "__randommap_%s.map", g.name);
    const bool named = mapfilename(map) && g.status >= LGST_PLAYING;
    snprintf(path, sizeof path, "%s/%s", folder, named ? map : "");
    if (named) filesizecrc(path, &size, &crc);
    tcp_pstr("");
    tcp_pstr(named ? map : "");
    tcp_pi(size);
    tcp_pi(crc);
    // The pictures beside the map: its own name with the picture endings.
    int images = 0;
    if (named) {
        char base[256];
        snprintf(base, sizeof base, "%s", map);
        base[std::strlen(base) - 4] = 0;
        for (const char *ext : {".tga", ".zmp"}) {
            char name[300];
            snprintf(name, sizeof name, "%s%s", base, ext);
            snprintf(path, sizeof path, "%s/%s", folder, name);
            int isize = 0, icrc = 0;
            if (!filesizecrc(path, &isize, &icrc)) continue;
            if (images++) tcp_pb(1);
            tcp_pstr(name);
            tcp_pi(isize);
            tcp_pi(icrc);
        }
    }
    if (!images) {
        tcp_pstr("");
        tcp_pi(0);
        tcp_pi(0);
    }
    tcp_pb(0);
    tcp_send(c);
}

// 13: one of the game's map files, by its plain name.
void mapfile(int c, int lg)
{
    char name[256];
    getstring(name, sizeof name);
    char path[1700];
    lgfolder(lg, path, sizeof path);
    const size_t l = std::strlen(path);
    snprintf(path + l, sizeof path - l, "/%s", name);
    tcp_newpacket();
    if (!mapfilename(name) || !regularfile(path)) {
        lglog("map file '%s' of '%s' asked by %d: not there\n", name, lobbyrec(lg).name, c);
        tcp_pb(msg::MAP);
        tcp_pi(0);
        tcp_send(c);
        return;
    }
    const int size = filesize(path);
    tcp_growbuffer(size + 1000);
    tcp_pb(msg::MAP);
    putfile2(path);
    sendwhole(c, size);
}

// Message 23. A creator sees his own identity in his games' rows and is
// answered with a list of his own; everyone else gets the pass's list.
void sendlist(int c)
{
    const int64_t id = con(c).id;
    bool owner = false;
    for (int i = 0; i <= lastlobbygame() && !owner; i++)
        owner = lobbyrec(i).status != LGST_EMPTY && lobbyrec(i).creator == id;
    tcp_newpacket();
    if (owner) {
        tcp_pb(lmsg::LIST);
        buildlglist(id, lobbyalias);
        tcp_send(c);
        return;
    }
    lobbystate &s = ls();
    if (!s.listmade) {
        tcp_pb(lmsg::LIST);
        buildlglist(0, lobbyalias);
        s.list.assign(tcp_builtdata(), tcp_builtdata() + tcp_builtlen());
        s.listmade = true;
        tcp_newpacket();
    }
    tcp_growbuffer((int)s.list.size() + 100);
    tcp_pbs(s.list.data(), (int)s.list.size());
    tcp_send(c);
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
    case lmsg::LISTREQ: sendlist(c); return;
    case lmsg::STATUSREQ: status(c); return;
    case lmsg::BYE: drop(c, "goodbye"); return;
    case lmsg::LEAVE: con(c).lg = -1, con(c).watching = 0; return;
    case lmsg::DELETE: {
        const int victim = findgame(getint());
        if (victim < 0 || refused(c, victim, type)) return;
        deletelobbygame(victim);
        ls().listmade = false;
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
        markonline(lg);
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
        // The new schedule counts from now.
        if (g.status == LGST_PLAYING) g.timeleft = nextlobbytime(lg);
        savelobbygame(lg);
        markdirty(lg);
        // Whoever watches the game sees the schedule it has now.
        for (int o = 0; o < (int)ls().cons.size(); o++)
            if (o == c || (ls().cons[o].watching && ls().cons[o].lg == lg)) sendschedule(o, lg);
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
        int secs = getint();
        if (refused(c, lg, type) || secs < 0) return;
        // The record counts milliseconds in 32 bits: some 24 days at most.
        if (secs > MAXTIMELEFTSECS) {
            lglog("time left %d s for '%s' cut to %d s\n", secs, g.name, MAXTIMELEFTSECS);
            secs = MAXTIMELEFTSECS;
        }
        g.timeleft = secs * 1000;
        savelobbygame(lg);
        markdirty(lg);
        return;
    }
    case lmsg::WATCH: con(c).watching = getbyte() != 0; return;
    case lmsg::START: start(c, lg); return;
    case lmsg::FORCEHOST:
        if (refused(c, lg, type)) return;
        if (g.status != LGST_PLAYING) {
            lglog("force host of '%s' from %d refused: status %d\n", g.name, c, g.status);
            return;
        }
        lggamelog(lg, "Force host\n");
        forcelobbyhost(lg);
        markdirty(lg);
        return;
    case lmsg::REVERT: {
        const int turn = getshort();
        int r = 0;
        if (!refused(c, lg, type)) r = revertlobbygame(lg, turn);
        sendshortanswer(c, lmsg::REVERTED, r > 0 ? 1 : (r < 0 ? r : 0));
        if (r > 0) markdirty(lg);
        return;
    }
    case lmsg::DESIGNUP: design(c, lg); return;
    case lmsg::TURNREQ:
    case lmsg::ORDERREQ:
    case lmsg::ORDERUP: nationrequest(c, lg, type); return;
    case lmsg::MAPINFOREQ: mapinfo(c, lg); return;
    case msg::MAPREQ: mapfile(c, lg); return;
    default:
        lglog("unknown message %d from %d\n", type, c);
        return;
    }
}

// The online bit of each nation: a connection in the game that fetched its
// turn file is there now.
void markonline(int lg)
{
    lobbygame &g = lobbyrec(lg);
    for (int n = 0; n < LGNATIONS; n++) g.nstate[n] &= (uint8_t)~0x2;
    for (const lconn &o : ls().cons)
        if (o.lg == lg && o.plays >= 0 && o.plays < LGNATIONS && o.id != 0) g.nstate[o.plays] |= 0x2;
}

void sendinfo()
{
    lobbystate &s = ls();
    for (int lg = 0; lg <= lastlobbygame(); lg++) {
        if (!s.dirty[lg]) continue;
        s.dirty[lg] = 0;
        markonline(lg);
        if (lobbyrec(lg).status != LGST_EMPTY) writelobbystatus(lg);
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

volatile int lobbyclockjump = 0;

int runlobby(const char *savedir, int port, const char *listenaddr, volatile int *quit)
{
    lobbystate &s = ls();
    s.cons.assign(MAXCON, lconn{});
    s.dirty.assign(MAXLOBBYGAMES, 0);
    s.pending.clear();
    // The children work in their game's folder: every path they are given
    // must hold from there.
    char full[1024];
    if (!realpath(savedir, full)) {
        std::fprintf(stderr, "no save folder '%s'\n", savedir);
        return -1;
    }
    setlobbysavedir(full);
    // The game files' readers and the children find a game as
    // "<save folder>/<name>"; the lobby's worlds folder holds one link of
    // that name to each game's own folder.
    lgworldsdir(savepath, sizeof savepath);
    mkdirs(savepath);
    loadlobbygames();
    std::snprintf(socketset().listenaddr, sizeof socketset().listenaddr, "%s", listenaddr ? listenaddr : "");
    // Frames stay within 16 MiB; only a start's map upload may come part by
    // part up to its own bound, two of them at once (keeptransfers).
    tcplimit().framebound = 16 << 20;
    tcplimit().transferbound = MAPUPLOADBOUND;
    tcplimit().budget = 2 * MAPUPLOADBOUND + (64 << 20);
    if (!socket_init(port, 1)) return -1;
    tcp_init(8);
    tcp_growbuffer(1 << 20);
    passcheck_start();
    std::printf("Lobby port: %d\n", socket_port());
    std::fflush(stdout);
    int last = ticks(), carried = 0;
    while (!*quit) {
        s.listmade = false;
        for (int c; (c = tcp_accept()) >= 0;) con(c) = lconn{};
        bool handled = false;
        for (int n = 0; n < 100; n++) {
            const int c = tpc_ap();
            if (c < 0) break;
            handled = true;
            const int type = getbyte();
            if (tcp_curlen() > tcplimit().framebound && type != lmsg::START) {
                drop(c, "a packet beyond the bound that only a map upload may use");
                continue;
            }
            answer(c, type);
        }
        keeptransfers();
        joinverdicts();
        for (int c = 0; c < (int)s.cons.size(); c++) {
            if (!s.cons[c].id || socket_inuse(c)) continue;
            if (s.cons[c].plays >= 0 && s.cons[c].lg >= 0) markchanged(s.cons[c].lg);
            s.cons[c] = lconn{};
        }
        const int now = ticks();
        const int elapsed = now - last;
        carried += elapsed;
        last = now;
        int seconds = 0;
        if (const int jump = lobbyclockjump) {
            lobbyclockjump = 0;
            seconds += jump;
        }
        if (carried >= 1000) {
            seconds += carried / 1000;
            carried %= 1000;
        }
        if (seconds) {
            lobbytick(seconds);
            advancelobbyclock(seconds);
        }
        // The children first: one that ran too long is counted before its
        // game could go in the clean-up.
        lobbypoll(elapsed, markchanged);
        // The list is made afresh at the next pass anyway.
        if (seconds) lobbycleanup();
        sendinfo();
        if (!handled)
            for (int i = 0; i < 10 && !tcp_received() && !passcheck_ready(); i++) mysleep(5);
    }
    endlobbychildren();
    passcheck_stop();
    tcp_closecon(-1);
    return 0;
}
