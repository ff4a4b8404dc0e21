// The steps of a client connection after the game information: the nations
// played, passwords, order files to settle, turn files and map files.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gui/dialogs/prompts.h"
#include "map/list/maplist.h"
#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/protocol/filefields.h"
#include "net/protocol/messages.h"
#include "net/transport/transport.h"
#include "runtime/boxmsg.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/network/clientscreens.h"
#include "world/nations/nation.h"
#include "world/provinces/plane.h"

namespace {

// Takes a connected client from the game information to a playable turn. The steps share the
// client state from cl(): sendplayed fills the password flags and order checksums that
// settleorders and the password prompts rely on, so it has to run before them. settleorders then
// reconciles local order files with the server's, fetchturnfiles gets missing turn files, and
// fetchmaps gets map files. A step returns 0 when the connection cannot go on. The last functions
// run during play and keep the countdown, the new turn sound and the periodic information requests
// going.
constexpr int MAXIMAGES = 25;

const char *nname(int n) { return nation[n].name; }

// The header of the nation's turn (kind 1) or order file (kind 0): 1 when
// the file is there and readable, its turn and key filled.
int fileturn(const char *gname, int kind, int n, int *turn, int *key)
{
    char hdr[HDRSTRLEN];
    *turn = -1;
    *key = -1;
    FILE *f = rfh(gname, 0, -1, kind, n, turn, hdr, 1, nullptr, key);
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

int orderpath(char *buf, int size, const char *gname, int n)
{
    return gamefilepath(buf, size, gname, 0, n, -1);
}

void forget(int n) { cl().pw[n][0] = 0; }

}  // namespace

// The turn number alone is not enough: a file with the same turn but another key belongs to a
// different game, so both must match.
int hascurrentorders(int n)
{
    const clientstate &c = cl();
    int turn = -1, key = -1;
    return fileturn(c.gname, 0, n, &turn, &key) && turn == c.turn && key == c.turnkey;
}

// Returns 1 when c.pw[n] is ready to be sent and 0 when n is out of range or the prompt gave no
// password. Callers treat 0 as a reason to skip the nation, not as a lost connection.
int enterpassword(int n)
{
    clientstate &c = cl();
    dbg("enterpassword %d\n", n);  // never the password itself
    if (n < 0 || n > 499) return 0;
    if (!c.passreq[n]) {
        // An empty string is what the later packets then carry as the password.
        c.pw[n][0] = 0;
        return 1;
    }
    // A password already typed is reused without a prompt until forget() clears it after a
    // refusal.
    if (c.pw[n][0]) return 1;
    char title[100];
    snprintf(title, sizeof title, "Enter password for %s", nname(n));
    return askpassword(title, c.pw[n], sizeof c.pw[n]);
}

int sendplayed()
{
    clientstate &c = cl();
    // Information asked for before (the set-up screen asks again after a
    // design goes up) is read first: its answers come before these.
    if (c.waiting && !waitinfo()) return 0;
    // All three requests go out before any answer is read, so the answers below must be read in
    // the same order: acknowledgement, password list, checksums.
    tcp_newpacket();
    tcp_pb(msg::PLAYED);
    tcp_pbs(c.mine, MAXNATIONS);
    tcp_send(-1);
    tcp_newpacket();
    tcp_pb(msg::PASSLISTREQ);
    tcp_send(-1);
    tcp_newpacket();
    tcp_pb(msg::CRCSREQ);
    tcp_send(-1);
    if (waitastralpacket() == WAITGONE) return 0;
    int type = getbyte();
    if (type != msg::PLAYEDACK) {
        char m[60];
        snprintf(m, sizeof m, "wanted p.a. ack, got crap (%d)", type);
        fatalerror(m);
        return 0;
    }
    if (waitastralpacket() == WAITGONE) return 0;
    type = getbyte();
    if (type != msg::PASSLIST) {
        char m[60];
        snprintf(m, sizeof m, "wanted p.info, got crap (%d)", type);
        fatalerror(m);
        return 0;
    }
    getbytes(c.passreq, MAXNATIONS);
    for (int n = 0; n < MAXNATIONS; n++)
        if (c.mine[n]) dbg("player %d passreq %d\n", n, c.passreq[n]);
    if (waitastralpacket() == WAITGONE) return 0;
    type = getbyte();
    if (type != msg::CRCS) {
        char m[60];
        snprintf(m, sizeof m, "wanted 2h crcs, got crap (%d)", type);
        fatalerror(m);
        return 0;
    }
    // Zero stands for "the server has no orders for this nation"; settleorders depends on that, so
    // values from an earlier call must not survive.
    for (int n = 0; n < MAXNATIONS; n++) c.crcs[n] = 0;
    for (;;) {
        // Each entry is a two-byte nation and a four-byte checksum. Fewer than six bytes before
        // the end mark means the list was cut short.
        if (tcp_remaining() < 6) {
            fatalerror("bad magic 88888");
            return 0;
        }
        const int n = getshort();
        const int crc = getint();
        // Nation -1 closes the list, and its checksum field must hold the end mark.
        if (n == -1) {
            fatalif(crc != CRCSENDMARK, "bad magic 88888");
            break;
        }
        // The entry is already read in full, so skipping it leaves the reader at the next one, and
        // the number never becomes an index into crcs.
        if (n < 0 || n > 499) {
            dbg("client: dropped an order checksum for nation %d\n", n);
            continue;
        }
        dbg("got 2hcrc p%d crc%d\n", n, crc);
        c.crcs[n] = crc;
    }
    return 1;
}

// Returns 1 when the server stored the orders, 0 when nothing was sent or the server refused them,
// and -1 when the connection was lost. Only -1 makes settleorders stop.
int uploadorders(int n)
{
    clientstate &c = cl();
    char path[2600];
    if (!orderpath(path, sizeof path, c.gname, n) || !fileexists(path)) return 0;
    if (!enterpassword(n)) return 0;
    tcp_newpacket();
    tcp_pb(msg::ORDERUP);
    tcp_ps(n);
    tcp_pstr(c.pw[n]);
    tcp_put2hfile(c.gname, n, -1);
    tcp_send(-1);
    if (waitastralpacket() == WAITGONE) return -1;
    fatalif(getbyte() != msg::ORDERACK, "didn't get a 2h ack");
    const int saved = getbyte();
    if (saved == 1) return 1;
    if (saved == SAVEDREFUSED) {
        boxmsg("The server did not accept the orders for %s: they are not for its current turn.", nname(n));
        return 0;
    }
    boxmsg("The password for %s was incorrect!", nname(n));
    // Without this the next enterpassword would return the same wrong password and never prompt.
    forget(n);
    return 0;
}

namespace {

// Fetches the server's order file of the nation; asks the password again
// after a refusal, until the player cancels the prompt. 1 stored, 0 not,
// -1 lost.
int retrieveorders(int n)
{
    clientstate &c = cl();
    for (;;) {
        if (!enterpassword(n)) return 0;  // the local file, if any, stays
        tcp_newpacket();
        tcp_pb(msg::ORDERREQ);
        tcp_ps(n);
        tcp_pstr(c.pw[n]);
        tcp_send(-1);
        if (waitastralpacket() == WAITGONE) return -1;
        fatalif(getbyte() != msg::ORDER, "didn't get a 2h file");
        fatalif(getshort() != n, "bad 2h pl");
        if (getbyte() == 1) return tcp_get2hfile(c.gname, n);
        boxmsg("The password for %s was incorrect!", nname(n));
        forget(n);
    }
}

}  // namespace

// For each played nation the local order file is sent, replaced or left alone. With the game at
// turn 12, a local file of turn 11 is replaced if the server has orders; one of turn 12 with the
// right key is sent if the server has none, and if both exist with different checksums, conflict()
// decides. A file of a later turn is neither sent nor replaced.
int settleorders(int (*conflict)(int nation))
{
    clientstate &c = cl();
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!c.mine[n]) continue;
        int turn = -1, key = -1;
        bool present = fileturn(c.gname, 0, n, &turn, &key) != 0;
        if (present && turn == c.turn && key != c.turnkey) {
            dbg("client 2h file is from another universe (%d, %d)\n", key, c.turnkey);
            // Treating the foreign file as absent makes it eligible for replacement by the
            // server's orders, and keeps it from being uploaded.
            present = false;
        }
        bool retrieve = !present || turn < c.turn;
        if (present && turn == c.turn) {
            int send = 0;
            if (c.crcs[n] == 0) {
                send = 1;
            } else {
                char path[2600];
                orderpath(path, sizeof path, c.gname, n);
                if (static_cast<int>(filechecksum("%s", path)) != c.crcs[n]) {
                    // The answer 1 sends the local file and 2 fetches the server's; any other
                    // answer leaves both as they are.
                    const int a = conflict(n);
                    send = a == 1;
                    retrieve = a == 2;
                }
            }
            if (send && uploadorders(n) < 0) return 0;
        }
        // The checksum test avoids asking for orders the server does not have.
        if (retrieve && c.crcs[n] != 0 && retrieveorders(n) < 0) return 0;
    }
    return 1;
}

// Makes one pass over the played nations and requests each turn file that is missing or not
// current. A refused password or a first failed download moves on to the next nation, so a return
// of 1 does not prove that every file arrived; another call tries again.
int fetchturnfiles()
{
    clientstate &c = cl();
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!c.mine[n]) continue;
        if (c.ctrl[n] == 2) {
            dbg("I am AI\n");
            // Clearing mine takes the nation out of every later loop over the played nations.
            c.mine[n] = 0;
            continue;
        }
        if (c.ctrl[n] == -1) {
            dbg("I am dead\n");
            c.mine[n] = 0;
            continue;
        }
        // Set below when the server lacks a turn file; it stops further requests until the turn
        // changes.
        if (c.giveupturn == c.turn) return 1;
        int turn = -1, key = -1;
        if (fileturn(c.gname, 1, n, &turn, &key) && turn == c.turn && key == c.turnkey) continue;
        if (c.waiting && !waitinfo()) return 0;
        dbg("Request turn file %d (turn %d/%d) (turnkey %d/%d)\n", n, turn, c.turn, key, c.turnkey);
        if (!enterpassword(n)) continue;
        tcp_newpacket();
        tcp_pb(msg::TURNREQ);
        tcp_ps(n);
        tcp_pstr(c.pw[n]);
        tcp_send(-1);
        if (waitastralprogress("Receiving turn file", 0, 100) == WAITGONE) return 0;
        if (getbyte() != msg::TURN) {
            fatalerror("wanted trn file, got junk\n");
            return 0;
        }
        if (getbyte() != 1) {
            boxmsg("Wrong password");
            // The count lives in the client state, so refusals add up across nations and calls;
            // the second one disconnects.
            c.wrongpw++;
            forget(n);
            if (c.wrongpw >= 2) {
                tcpdisconnect();
                return 0;
            }
            continue;
        }
        const int r = tcp_getturnfile(c.gname, n);
        if (r == 1) continue;
        // The first failure is tolerated and only counted. The second is reported, as missing on
        // the server for -1 and as corrupted otherwise.
        if (++c.failcount < 2) continue;
        c.failcount = 0;
        if (r == -1) {
            boxmsg("No turn file available for %s (missing on server). That nation won't be able to play this turn.",
                   nname(n));
            c.giveupturn = c.turn;
            return 1;
        }
        boxmsg("Downloaded turn file was corrupted");
        fatalerror("Corrupted download");
        return 0;
    }
    return 1;
}

namespace {

struct imgentry {
    char name[256];
    int size, crc;
};

// The file is there with the size and checksum the server gave.
bool sameasserver(const char *path, int size, int crc)
{
    // An empty path means the lookup found nothing. Below, the size is compared first, so the file
    // is only checksummed when the sizes agree.
    if (!path[0] || !fileexists(path)) return false;
    return filesize(path) == size && static_cast<int>(filechecksum("%s", path)) == crc;
}

// Returns 0 so that fetchmaps can pass the refusal straight on as its own failure.
int badmapname(const char *name)
{
    dbg("client: refused map name from the server (%.60s)\n", name);
    clientnotice("The server's map names a file that cannot be stored here: %.99s", name);
    return 0;
}

}  // namespace

// Tries the nations in order, not just the played ones, and stops at the first turn file that
// opens. Returns that nation, or -1 when there is none.
int loadtrninfo()
{
    const clientstate &c = cl();
    for (int n = 0; n < MAXNATIONS; n++) {
        char path[2600];
        if (!gamefilepath(path, sizeof path, c.gname, 1, n, -1) || !fileexists(path)) continue;
        int turn = -1, key = -1;
        char hdr[HDRSTRLEN];
        FILE *f = rfh(c.gname, 0, -1, 1, n, &turn, hdr, 1, nullptr, &key);
        if (!f) continue;
        get_trninfo(f);
        std::fclose(f);
        dbg("client: game information from the turn file of nation %d\n", n);
        return n;
    }
    return -1;
}

int fetchmapentry(const char *gname, const char *name, int size, int crc, int image, int index, int count)
{
    // The lookup answers the map's folder, not the file.
    char found[2600] = "", file[2700] = "";
    const int got = image ? findmapfilefromimg(gname, name, found, sizeof found) : findmapfile(gname, name, found, sizeof found);
    if (got && found[0]) snprintf(file, sizeof file, "%s/%s", found, name);
    else dbg(image ? "  mappic not found\n" : "  mapfile not found\n");
    // When the lookup found nothing, file is still empty, so this test fails and the download
    // follows.
    if (sameasserver(file, size, crc)) return 1;
    dbg("We have to download the map (%s)\n", name);
    char caption[60];
    snprintf(caption, sizeof caption, image ? "Receiving map image (%d,%d)" : "Receiving map file (%d,%d)", index, count);
    if (!tcp_downloadmap(caption, name, size, crc, gname)) return 0;
    dbg(" map downloaded\n");
    return 1;
}

int fetchmaps()
{
    clientstate &c = cl();
    if (c.waiting && !waitinfo()) return 0;
    // The game's own settings (its map and picture names among them) come
    // from a turn file of the game before the server's map list is asked.
    loadtrninfo();
    tcp_newpacket();
    tcp_pb(msg::MAPINFOREQ);
    tcp_send(-1);
    if (waitastralprogress("Receiving map image info", 0, 100) == WAITGONE) return 0;
    const int type = getbyte();
    if (type != msg::MAPINFO) {
        char m[60];
        snprintf(m, sizeof m, "wanted mapimginfo, got crap (%d)", type);
        fatalerror(m);
        return 0;
    }
    // This is the highest plane number, not a count: 0 means one plane, hence the <= in the loop.
    const int hp = getshort();
    // Static arrays keep entries from an earlier call, so only planes up to kept, and images below
    // nimg, hold data from this answer.
    static imgentry imgs[MAXPLANES][MAXIMAGES];
    static int nimg[MAXPLANES];
    static imgentry mapf[MAXPLANES];
    int kept = -1;
    for (int p = 0; p <= hp && tcp_remaining() > 0; p++) {
        char pname[36];
        imgentry m{};
        getstring(pname, sizeof pname);
        getstring(m.name, sizeof m.name);
        m.size = getint();
        m.crc = getint();
        // A plane beyond the limit is still read to its end, because the next plane starts right
        // after it in the packet.
        const bool keep = p < MAXPLANES;
        if (!keep) dbg("client: dropped map plane %d\n", p);
        if (keep) {
            mystrcpy(plane[p].name, pname, sizeof plane[p].name);
            mystrcpy(plane[p].text1, m.name, sizeof plane[p].text1);
            mapf[p] = m;
            nimg[p] = 0;
            kept = p;
        }
        for (int i = 0; tcp_remaining() > 0; i++) {
            imgentry e{};
            getstring(e.name, sizeof e.name);
            e.size = getint();
            e.crc = getint();
            if (keep && i < MAXIMAGES) imgs[p][nimg[p]++] = e;
            else if (keep) dbg("client: dropped image %d of plane %d\n", i + 1, p);
            // A byte of 1 after an image announces another one. At least one image entry is
            // therefore read per plane, and the loops below skip it if its name is empty.
            if (getbyte() != 1) break;
        }
        if (keep && nimg[p] > 0) mystrcpy(plane[p].text2, imgs[p][0].name, sizeof plane[p].text2);
    }
    // Names first, downloads after: a refused name stops before anything
    // is written.
    for (int p = 0; p <= kept; p++) {
        if (mapf[p].name[0] && !mapfilename(mapf[p].name)) return badmapname(mapf[p].name);
        for (int i = 0; i < nimg[p]; i++)
            if (imgs[p][i].name[0] && !mapimagename(imgs[p][i].name)) return badmapname(imgs[p][i].name);
    }
    for (int p = 0; p <= kept; p++) {
        if (mapf[p].name[0] && !fetchmapentry(c.gname, mapf[p].name, mapf[p].size, mapf[p].crc, 0, p + 1, kept + 1))
            return 0;
        for (int i = 0; i < nimg[p]; i++)
            if (imgs[p][i].name[0] &&
                !fetchmapentry(c.gname, imgs[p][i].name, imgs[p][i].size, imgs[p][i].crc, 1, i + 1, nimg[p]))
                return 0;
    }
    findmaps(c.gname, 0, 1);
    return 1;
}

// Returns 1 when a warning is due and moves *warnat to the next mark; the caller must keep that
// value between calls. With warnsecs 30 and 30400 ms left, the mark is 30000 and 30400 is below
// 30500, so it warns and the mark becomes 25000. From 12000 the mark goes to 10000, not 7000, and
// then to 9000.
int timerwarnstep(int timeleft, int warnsecs, int *warnat)
{
    if (warnsecs <= 0) return 0;
    const int w = warnsecs * 1000;
    if (timeleft > w + 500) {
        *warnat = w;
        return 0;
    }
    // The value set by clientreset means no mark yet, as when the first call already falls inside
    // the warning period.
    if (*warnat == -9999) *warnat = w;
    if (timeleft >= *warnat + 500) return 0;
    // The next mark counts from this one, not from the frame that found
    // it: five seconds apart down to ten, then one.
    *warnat = *warnat > 10000 ? std::max(*warnat - 5000, 10000) : *warnat - 1000;
    return 1;
}

// The first valid turn is only remembered, so joining a running game makes no sound; after that,
// only a higher turn returns 1.
int newturnsound(int turn)
{
    clientstate &c = cl();
    if (turn < 0) return 0;
    if (c.soundturn < 0) {
        c.soundturn = turn;
        return 0;
    }
    if (turn <= c.soundturn) return 0;
    c.soundturn = turn;
    return 1;
}

void tcpclientpoll(int ms)
{
    clientstate &c = cl();
    if (c.playmode != 1 || !c.connected) return;
    if (c.waiting) {
        // A result of -2 means there is no packet to read now, so readinfo must not run.
        if (tcp_pollpacket() >= -1) {
            readinfo();
            c.refresh = 1000;
        }
    } else if (c.refresh <= 0) {
        requestinfo();
        c.refresh = 1000;
    }
    if (newturnsound(c.turn)) clientsound(47);
    c.refresh -= ms;
    // Counts down locally between answers, stopping at 0; the next information packet overwrites
    // it with the server's value.
    if (c.timeleft > 0) c.timeleft = c.timeleft - ms > 0 ? c.timeleft - ms : 0;
}
