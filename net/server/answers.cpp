// The game server's answers to its clients, in the set-up phase and while
// the game runs. Anything a peer sends is outside input: a request the
// server cannot serve closes that connection with a log line, never the
// server.
#include <strings.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/passhash.h"
#include "mods/modfind.h"
#include "net/packet/packet.h"
#include "net/protocol/filefields.h"
#include "net/protocol/messages.h"
#include "net/server/orderfiles.h"
#include "net/server/passcheck.h"
#include "net/server/schedule.h"
#include "net/server/server.h"
#include "net/server/srvstate.h"
#include "net/transport/transport.h"
#include "newgame/create/gameinfo.h"
#include "runtime/checksum.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/provinces/plane.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int HELLOWAIT = 30000;      // ms a connection may stay without a hello
constexpr int REFUSALSDROP = 3;       // refused passwords that end a connection
constexpr int ADDRREFUSALS = 10;      // refusals of one address ...
constexpr int ADDRWINDOW = 600000;    // ... within 10 minutes ...
constexpr int ADDRCOOL = 600000;      // ... close its new connections for 10 minutes
// Bounds the address table: at this size findaddr removes the entry added first before it adds
// another.
constexpr int MAXADDRS = 1024;

// Refused passwords by address, for the cool-down.
struct addrrec {
    // The peer's address without its port, as peeraddr leaves it.
    char addr[64] = "";
    // Tick times of the refusals, oldest first, which lets noterefusal drop expired ones from the
    // front.
    std::vector<int> times;
    // Has a meaning only while cooling is set.
    int coolfrom = 0;
    bool cooling = false;
};
std::vector<addrrec> &addrs()
{
    static std::vector<addrrec> a;
    return a;
}

// Cuts the text at its last colon, so "host:4711" becomes "host". Refusals are then counted for
// the address as a whole, and reconnecting from another port does not start a new count.
void peeraddr(int conn, char *buf, int n)
{
    socket_peername(conn, buf, n);
    if (char *colon = std::strrchr(buf, ':')) *colon = 0;
}

// Finds the record of an address by linear search; with make set, a missing one is added. The
// pointer goes into a vector, so use it before another call with make set, which may move or erase
// records.
addrrec *findaddr(const char *a, bool make)
{
    for (addrrec &r : addrs())
        if (std::strcmp(r.addr, a) == 0) return &r;
    if (!make) return nullptr;
    if (static_cast<int>(addrs().size()) >= MAXADDRS) addrs().erase(addrs().begin());
    addrs().emplace_back();
    mystrcpy(addrs().back().addr, a, sizeof addrs().back().addr);
    return &addrs().back();
}

// A cool-down ends here, when somebody asks, and not by a timer. The old refusals are cleared with
// it, so the address again has the full number of tries before the next cool-down.
bool cooling(const char *a)
{
    addrrec *r = findaddr(a, false);
    if (!r || !r->cooling) return false;
    if (ticks() - r->coolfrom >= ADDRCOOL) {
        r->cooling = false;
        r->times.clear();
        return false;
    }
    return true;
}

void noterefusal(int conn)
{
    char a[100];
    peeraddr(conn, a, sizeof a);
    addrrec *r = findaddr(a, true);
    const int now = ticks();
    // The new refusal counts at once: with nine others still inside the window, this one is the
    // tenth and starts the cool-down. While the address is cooling the start time is not moved, so
    // further refusals do not prolong it.
    r->times.push_back(now);
    while (!r->times.empty() && now - r->times.front() > ADDRWINDOW) r->times.erase(r->times.begin());
    if (static_cast<int>(r->times.size()) >= ADDRREFUSALS && !r->cooling) {
        r->cooling = true;
        r->coolfrom = now;
        warn("Address %s refused %d passwords within 10 minutes: its connections are closed for 10 minutes\n", a,
             ADDRREFUSALS);
    }
}

bool validnation(int n) { return n >= 0 && n < MAXNATIONS; }

void sendbyenotice(int conn)
{
    tcp_newpacket();
    tcp_pb(msg::BYENOTICE);
    tcp_send(conn);
}

// Returns the password this connection last proved for the nation, or null. The pointer goes into
// the connection's own record and its text is wiped by resetsrvconn.
const char *proven(int conn, int nation_)
{
    for (const srvconn::proof &p : srv().conn[conn].proofs)
        if (p.nation == nation_) return p.pass;
    return nullptr;
}

// Takes the first slot that holds this nation or is free (nation below 0). With all slots taken by
// other nations, slot 0 is overwritten; the nation that loses its slot is simply checked by the
// worker again at its next request.
void remember(int conn, int nation_, const char *given)
{
    srvconn &c = srv().conn[conn];
    srvconn::proof *slot = &c.proofs[0];
    for (srvconn::proof &p : c.proofs) {
        if (p.nation == nation_ || p.nation < 0) {
            slot = &p;
            break;
        }
    }
    slot->nation = nation_;
    mystrcpy(slot->pass, given, sizeof slot->pass);
}

// ---- the answers that carry files ----

void answerturn(int conn, int nation_, int ok)
{
    tcp_newpacket();
    tcp_pb(msg::TURN);
    // This byte tells the client whether the password was accepted; the turn field follows only
    // after a 1.
    tcp_pb(ok ? 1 : 0);
    if (ok) tcp_putturn(srv().gname, nation_);
    sendpacketr(conn);
}

void answerorder(int conn, int nation_, int ok)
{
    char path[folderlen + 200];
    snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, srv().gname, nation[nation_].filestem);
    tcp_newpacket();
    tcp_pb(msg::ORDER);
    tcp_ps(nation_);
    tcp_pb(ok ? 1 : 0);
    if (ok) {
        // The file can go between the checksum list and this request: an
        // empty field then says there is nothing to fetch.
        if (fileexists(path)) {
            // tcp_put2hfile ends the program when the file is missing, so it may be reached only
            // after the test above.
            tcp_put2hfile(srv().gname, nation_, -1);
        } else {
            tcp_pb(',');
            tcp_pi(0);
        }
    }
    sendpacketr(conn);
}

void answerupload(int conn, int nation_, int ok, const std::vector<unsigned char> &file)
{
    // Three results reach the client: 0 when the password was refused, 1 when the file was stored,
    // SAVEDREFUSED when the password was right but storing failed.
    int saved = 0;
    if (ok) {
        saved = storeorderfile(srv().gname, nation_, file) ? 1 : SAVEDREFUSED;
        if (saved == 1) {
            dbg("Order file of nation %d stored from connection %d\n", nation_, conn);
            // Set only for a file that really was stored, so a refused upload does not signal a
            // change.
            srv().update = 1;
        }
    }
    tcp_newpacket();
    tcp_pb(msg::ORDERACK);
    tcp_pb(saved);
    tcp_send(conn);
}

// The common end of both password paths: withpassword comes here at once, takeverdicts when the
// worker has decided. A request type that is to pass through withpassword needs a case here, or
// its client gets no answer.
void answerpass(const srvpending &p, int ok)
{
    switch (p.type) {
    case msg::TURNREQ: answerturn(p.conn, p.nation, ok); break;
    case msg::ORDERREQ: answerorder(p.conn, p.nation, ok); break;
    case msg::ORDERUP: answerupload(p.conn, p.nation, ok, p.file); break;
    default: break;
    }
}

// A request that needs the nation's password: answered now when the nation
// has none or this connection proved it already, else when the worker has
// checked it.
void withpassword(int conn, int type, int nation_, const char *given, std::vector<unsigned char> *file)
{
    srvpending p;
    p.conn = conn;
    // The connection number can be given to another peer while the worker is busy; the generation
    // lets takeverdicts notice that.
    p.gen = socket_gen(conn);
    p.type = type;
    p.nation = nation_;
    mystrcpy(p.given, given, sizeof p.given);
    // Swapping avoids a copy of the upload and leaves the caller's vector empty.
    if (file) p.file.swap(*file);
    const char *have = proven(conn, nation_);
    // A proof counts only while the client sends the same password again; a different one for the
    // same nation goes to the worker like a first attempt.
    if (!passwd[nation_][0] || (have && samepassword(have, given))) {
        answerpass(p, 1);
        return;
    }
    // The zeroed job leaves the master field empty when the admin has switched the master password
    // off.
    passjob job{};
    job.id = srv().nextid++;
    job.conn = conn;
    job.gen = p.gen;
    job.nation = nation_;
    mystrcpy(job.stored, passwd[nation_], sizeof job.stored);
    // The master password opens every nation unless the admin said no.
    if (!settings.nomaster) mystrcpy(job.master, srv().master, sizeof job.master);
    mystrcpy(job.given, given, sizeof job.given);
    // The id ties the waiting request to its verdict, since verdicts are matched by id and not by
    // their order.
    p.id = job.id;
    srv().conn[conn].waiting++;
    srv().pending.push_back(std::move(p));
    passcheck_ask(job);
    sodium_memzero(job.given, sizeof job.given);
}

// Turns a file name sent by a client into a path, but only if it belongs to one of the game's
// planes: the map file, its picture or a terrain variant of the picture. The first plane that
// matches supplies the folder. Returns 0 and leaves path alone for other names.
int planeofname(const char *name, char *path, int n)
{
    for (int p = 0; p <= highestplane && p < MAXPLANES; p++) {
        // The plane may store a name with a folder in front; clients send and receive only the
        // part after the last slash.
        const char *mapname = std::strrchr(plane[p].text1, '/') ? std::strrchr(plane[p].text1, '/') + 1 : plane[p].text1;
        const char *image = std::strrchr(plane[p].text2, '/') ? std::strrchr(plane[p].text2, '/') + 1 : plane[p].text2;
        bool known = (mapname[0] && std::strcmp(name, mapname) == 0) || (image[0] && std::strcmp(name, image) == 0);
        if (!known && image[0]) {
            // A terrain variant of the plane's picture: its base name, '_'
            // and a word, ".tga".
            char base[300];
            mystrcpy(base, image, sizeof base);
            if (char *dot = std::strrchr(base, '.')) *dot = 0;
            const size_t bl = std::strlen(base);
            // With the picture "land.tga" the base is "land", length 4. "land_winter.tga" passes:
            // '_' at index 4, 15 characters against the required more than 9, and the right
            // ending. "land_.tga" has exactly 9 and fails, as its word is empty. The comparison of
            // the base comes first, so name[bl] is read only when the name is at least that long.
            known = std::strncmp(name, base, bl) == 0 && name[bl] == '_' && std::strlen(name) > bl + 5 &&
                    std::strcmp(name + std::strlen(name) - 4, ".tga") == 0;
        }
        if (known) {
            snprintf(path, n, "%s/%s", srv().planedir[p], name);
            return 1;
        }
    }
    return 0;
}

void answermap(int conn)
{
    char name[256];
    getstring(name, sizeof name);
    char path[3000] = "";
    // The order matters: planeofname fills path, and fileexists then tests it. The separate slash
    // test is needed because localfileand accepts subfolders.
    if (!localfileand(name, "") || std::strchr(name, '/') || !planeofname(name, path, sizeof path) ||
        !fileexists(path)) {
        if (!localfileand(name, "")) dbg("not a local file\n");
        dbg("File %s doesn't exist, can't send it\n", name);
        tcp_newpacket();
        tcp_pb(msg::MAP);
        // Length 0 tells the client that there is no such map; the connection stays open, unlike
        // after a bad name in answermod.
        tcp_pi(0);
        tcp_send(conn);
        return;
    }
    const int size = filesize(path);
    tcp_newpacket();
    // Makes room before the file is written into the packet: its size plus 1000 bytes for the
    // other fields.
    tcp_growbuffer(size + 1000);
    tcp_pb(msg::MAP);
    putfile2(path);
    sendpacketr(conn);
}

void answermapinfo(int conn)
{
    tcp_newpacket();
    tcp_pb(msg::MAPINFO);
    const int high = highestplane < 0 ? 0 : (highestplane > 9 ? 9 : highestplane);
    // The highest plane index goes out, not a count: with highestplane 2 the value is 2 and three
    // entries follow. A negative value is raised to 0, so plane 0 is described in any case.
    tcp_ps(high);
    for (int p = 0; p <= high; p++) {
        const char *mapname = std::strrchr(plane[p].text1, '/') ? std::strrchr(plane[p].text1, '/') + 1 : plane[p].text1;
        const char *image = std::strrchr(plane[p].text2, '/') ? std::strrchr(plane[p].text2, '/') + 1 : plane[p].text2;
        char path[3000];
        int size = 0, crc = 0;
        snprintf(path, sizeof path, "%s/%s", srv().planedir[p], mapname);
        // For a plane without a map name the size and checksum stay 0; the path would name just
        // the folder.
        if (mapname[0]) filesizecrc(path, &size, &crc);
        char pname[36];
        mystrcpy(pname, plane[p].name, sizeof pname);
        tcp_pstr(pname);
        tcp_pstr(mapname);
        tcp_pi(size);
        tcp_pi(crc);
        snprintf(path, sizeof path, "%s/%s", srv().planedir[p], image);
        const size_t il = std::strlen(image);
        // These pictures get a single entry with no search for terrain variants; others go through
        // putalltgamapinfo, which adds the variants.
        const bool plain = (il > 4 && std::strcmp(image + il - 4, ".zmp") == 0) || std::strcmp(image, "nexus.tga") == 0;
        if (plain) {
            int isize = 0, icrc = 0;
            filesizecrc(path, &isize, &icrc);
            tcp_pstr(image);
            tcp_pi(isize);
            tcp_pi(icrc);
        } else {
            putalltgamapinfo(path);
        }
        // Ends the picture list of this plane: a byte 1 in this place would announce another
        // variant entry.
        tcp_pb(0);
    }
    tcp_send(conn);
}

void answercrcs(int conn)
{
    tcp_newpacket();
    tcp_pb(msg::CRCS);
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0) continue;
        const int crc = currentordercrc(srv().gname, n, srv().worldturn);
        // A checksum of 0 stands for no order file to report, so the nation is left out of the
        // list.
        if (!crc) continue;
        dbg("2h found for %d (turn %d), crc %d\n", n, srv().worldturn, crc);
        tcp_ps(n);
        tcp_pi(crc);
    }
    // The list carries no count. Nation -1 cannot be a real entry and ends it, followed by the
    // mark in place of a checksum.
    tcp_ps(-1);
    tcp_pi(CRCSENDMARK);
    tcp_send(conn);
}

void answermodlist(int conn)
{
    tcp_newpacket();
    tcp_pb(msg::MODLIST);
    // nmods is used as the highest index, not as a count: 2 means the three mods 0 to 2, and -1
    // means none. The cap keeps the index inside the table.
    const int h = gameinfo.nmods < MAXMODS ? gameinfo.nmods : MAXMODS - 1;
    tcp_ps(h < 0 ? -1 : h);
    for (int i = 0; i <= h; i++) {
        char path[folderlen + 300];
        int crc = 0;
        // A mod that is not found here is still listed, with checksum 0, so the number of entries
        // matches the index sent before.
        if (findmodfile(gameinfo.modname[i], gameinfo.modfolder[i], path, sizeof path) > 0) {
            int size;
            filesizecrc(path, &size, &crc);
        }
        tcp_ps(gameinfo.modval[i][0]);
        tcp_ps(gameinfo.modval[i][1]);
        tcp_pstr(gameinfo.modname[i]);
        tcp_pstr(gameinfo.modfolder[i]);
        tcp_pi(crc);
        tcp_pi(0);
    }
    tcp_send(conn);
}

// Refuses an empty path, one starting at a root or home folder, and one with ".." or a colon
// anywhere, so even "a..b.zqm" fails. A slash further inside is allowed; callers that need a bare
// name test for it themselves.
bool relativeplain(const char *p)
{
    return p[0] && p[0] != '/' && p[0] != '\\' && p[0] != '~' && !std::strstr(p, "..") && !std::strchr(p, ':');
}

void answermod(int conn, bool active)
{
    char name[500], folder[500];
    getstring(name, sizeof name);
    getstring(folder, sizeof folder);
    dbg("(ng) mod info req\n");
    if (std::strlen(name) <= 4) {
        refusepeer(conn, "localfileand: too short\n");
        return;
    }
    if (std::strlen(name) < 4 || strcasecmp(name + std::strlen(name) - 4, ".zqm") != 0) {
        refusepeer(conn, "localfileand: bad ext\n");
        return;
    }
    if (!relativeplain(name) || std::strchr(name, '/')) {
        refusepeer(conn, active ? "*** file is not local\n" : "*** file not local\n");
        return;
    }
    // The mod lists keep a folder as "name" or, as the command line and the
    // settings file write it, "name/": both are the same folder.
    const size_t fl = std::strlen(folder);
    // A folder of just "/" is not shortened to the empty name; it stays as it is and is refused by
    // the test below.
    if (fl > 1 && folder[fl - 1] == '/') folder[fl - 1] = 0;
    if ((folder[0] && !relativeplain(folder)) || std::strchr(folder, '/')) {
        refusepeer(conn, "*** dir not local\n");
        return;
    }
    char path[folderlen + 1100];
    snprintf(path, sizeof path, "%s/%s/%s", modpath, folder, name);
    tcp_newpacket();
    // An empty folder is answered like a missing file, with length 0, while malformed names above
    // end the connection.
    if (!folder[0] || !fileexists(path)) {
        tcp_pb(msg::MOD);
        tcp_pi(0);
        tcp_send(conn);
        return;
    }
    tcp_growbuffer(filesize(path) + 1000);
    tcp_pb(msg::MOD);
    putfile2(path);
    if (active)
        sendpacketr(conn);
    else
        tcp_send(conn);
}

void answermoddata(int conn)
{
    char path[500];
    getstring(path, sizeof path);
    // Both tests look at the text of the path alone and close the connection on failure. A
    // well-formed path to a file that is not there gets a size of 0 instead.
    if (!relativeplain(path)) {
        refusepeer(conn, "Request of non local mod data (%s)\n", path);
        return;
    }
    if (!moddatapathok(path)) {
        refusepeer(conn, "Bad mod data file request (%s)\n", path);
        return;
    }
    // The file must lie inside the mods folder once every link is followed.
    char full[folderlen + 600], real[PATH_MAX], root[PATH_MAX];
    snprintf(full, sizeof full, "%s/%s", modpath, path);
    // The character after the root must be a slash, or a sibling folder would match: with the root
    // ".../mods", the path ".../mods2/a.tga" has the same beginning but a '2' there. realpath also
    // fails for a missing file, which then counts as not inside.
    const bool inside = realpath(full, real) && realpath(modpath, root) &&
                        std::strncmp(real, root, std::strlen(root)) == 0 && real[std::strlen(root)] == '/';
    tcp_newpacket();
    tcp_pb(msg::MODDATA);
    std::vector<unsigned char> body;
    // inside must be tested first, because real holds a usable path only when realpath succeeded.
    if (!inside || regularfile(real) <= 0) {
        if (!inside && fileexists(full)) dbg("Mod data %s lies outside the mods folder\n", path);
        tcp_pi(0);
        tcp_send(conn);
        return;
    }
    int size = 0, crc = 0;
    filesizecrc(real, &size, &crc);
    tcp_growbuffer(size + 1000);
    tcp_pi(size);
    // An empty file is sent as size 0 alone, without checksum or bytes, and so looks to the client
    // like a missing one.
    if (size > 0) {
        tcp_pi(crc);
        FILE *f = openregular(real);
        if (f) {
            body.resize(static_cast<size_t>(size));
            const size_t got = fread(body.data(), 1, body.size(), f);
            fclose(f);
            body.resize(got);
        }
        // The size has already been written into the packet. If the file could not be opened or
        // gave fewer bytes, zeros fill the rest so that the packet keeps the announced length.
        body.resize(static_cast<size_t>(size), 0);
        tcp_pbs(body.data(), size);
    }
    tcp_send(conn);
}

// Marks each nation whose mask byte is 1 as played by this connection. Other values leave the
// table as it was, and a nation already claimed goes to the latest claimant.
void answerplayed(int conn)
{
    unsigned char mask[MAXNATIONS] = {};
    getbytes(mask, MAXNATIONS);
    for (int n = 0; n < MAXNATIONS; n++)
        if (mask[n] == 1) {
            srv().playedby[n] = conn;
            // Kept beside the number so that releasegone can tell this connection from a later one
            // with the same number.
            srv().playedgen[n] = socket_gen(conn);
        }
    tcp_newpacket();
    tcp_pb(msg::PLAYEDACK);
    tcp_send(conn);
    srv().consoledue = 1;
}

void answerpasslist(int conn)
{
    tcp_newpacket();
    tcp_pb(msg::PASSLIST);
    // Tells only whether a nation has a password, one byte for each nation from 0 upwards; the
    // passwords stay here.
    for (int n = 0; n < MAXNATIONS; n++) tcp_pb(passwd[n][0] ? 1 : 0);
    tcp_send(conn);
}

// Reads nation and password of 7, 9 and 23; -1 after closing for a nation
// outside the table.
int nationandpass(int conn, const char *what, char *given)
{
    // The password must be read even for a bad nation only by its place in the packet: number
    // first, then text. given must have room for 32 bytes. After -1 the connection is closed, so
    // the caller must not answer on it.
    const int n = getshort();
    getstring(given, 32);
    if (!validnation(n) || !nation[n].filestem[0]) {
        refusepeer(conn, "%s (%d)\n", what, n);
        return -1;
    }
    return n;
}

// ---- set-up ----

void answerdesign(int conn)
{
    const int n = getshort();
    // The range test stands first because the number from the packet indexes the tables right
    // after it. A design must also belong to the era being set up.
    if (n < 5 || n >= MAXNATIONS || !nation[n].filestem[0] || nation[n].era != srv().era) {
        warn("(ng) Design for nation %d from connection %d refused: no such nation in this game\n", n, conn);
        dropconnection(conn);
        return;
    }
    dbg("(ng) Receiving god for %d\n", n);
    std::vector<unsigned char> file;
    const int got = readorderfield(file);
    if (got < 0) {
        refusepeer(conn, "expected 2h file, got crap\n");
        return;
    }
    // An empty field is ignored without an answer and the connection stays open.
    if (got == 0) return;
    srvstate &s = srv();
    // A nation's design belongs to whoever uploaded it: another connection
    // may not replace it (a design lying there from before has no uploader
    // and is kept unless it carries no password).
    char path[folderlen + 200];
    snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, s.gname, nation[n].filestem);
    // Number and generation must both match, or a new connection that received an old number would
    // count as the uploader.
    const bool mine = s.designconn[n] == conn && s.designgen[n] == socket_gen(conn);
    if (fileexists(path) && !mine) {
        bool free = false;
        if (s.designconn[n] < 0) {
            int t;
            char hdr[HDRSTRLEN] = "";
            FILE *f = rfh(s.gname, 0, -1, 0, n, &t, hdr, 1, nullptr, nullptr);
            if (f) fclose(f);
            // A design that cannot be opened counts as not free, so in doubt the existing file
            // stays.
            free = f && !hdr[0];
        }
        if (!free) {
            warn("(ng) Design for nation %d from connection %d refused: another player's design stands\n", n, conn);
            return;
        }
    }
    // The content is checked only after the question of ownership, and a bad file costs the client
    // the upload but not the connection.
    const int why = checkdesignupload(file, n);
    if (why != UP_OK) {
        warn("(ng) Design for nation %d from connection %d refused: %s\n", n, conn, upchecktext(why));
        return;
    }
    if (!storeorderfile(s.gname, n, file)) return;
    s.designconn[n] = conn;
    s.designgen[n] = socket_gen(conn);
    // Controllers 2 and -3 are kept as they are; any other value becomes 1 now that a design is
    // stored.
    if (kingdom[n].controller != 2 && kingdom[n].controller != -3) kingdom[n].controller = 1;
    s.rescan = 1;
}

// Whether the nation's design came from this very connection. n must already be inside the table,
// so callers test the range first.
bool uploader(int conn, int n)
{
    return srv().designconn[n] == conn && srv().designgen[n] == socket_gen(conn);
}

}  // namespace

// Accepts a relative path longer than 4 characters that ends in ext, in upper or lower case. An
// empty ext matches any ending. Slashes inside the path are allowed.
int localfileand(const char *name, const char *ext)
{
    const size_t l = std::strlen(name), el = std::strlen(ext);
    if (!relativeplain(name)) return 0;
    if (l <= 4 || l < el) return 0;
    return strcasecmp(name + l - el, ext) == 0 ? 1 : 0;
}

int moddatapathok(const char *path)
{
    static constexpr const char *exts[] = {".tga", ".rgb", ".sgi", ".png", ".sw", ".sw2", ".al"};
    if (!relativeplain(path)) return 0;
    const char *dot = std::strrchr(path, '.');
    // The dot must belong to the file name itself: in "a.tga/readme" the last dot lies before the
    // last slash, so the path is refused.
    if (!dot || (std::strrchr(path, '/') && dot < std::strrchr(path, '/'))) return 0;
    for (const char *e : exts)
        if (strcasecmp(dot, e) == 0) return 1;
    return 0;
}

// Logs the reason and closes at once, without the notice that dropconnection sends. It also clears
// the connection's record and its nations, so callers return without using the connection further.
// Text from a peer must be passed as an argument, never as fmt.
void refusepeer(int conn, const char *fmt, ...)
{
    char text[1200];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    const size_t l = std::strlen(text);
    // Callers may end their text with a newline; it is cut because the log line adds its own.
    if (l && text[l - 1] == '\n') text[l - 1] = 0;
    warn("Connection %d closed: %s\n", conn, text);
    resetsrvconn(conn);
    for (int &p : srv().playedby)
        if (p == conn) p = -1;
    tcp_closecon(conn);
}

// The polite way to close: the peer gets a notice first. This blocks the caller for at least 50 ms
// and up to about 100 ms, 10 waits of 5 ms plus the fixed one. A number outside the table is
// ignored.
void dropconnection(int conn)
{
    if (conn < 0 || conn >= MAXCON) return;
    resetsrvconn(conn);
    for (int &p : srv().playedby)
        if (p == conn) p = -1;
    sendbyenotice(conn);
    dbg("Disconnecting connection %d\n", conn);
    srv().consoledue = 1;
    // The notice goes out before the socket closes.
    for (int i = 0; i < 10 && tcp_sendqueued(conn) > 0; i++) mysleep(5);
    mysleep(50);
    tcp_closecon(conn);
}

void resetsrvconn(int conn)
{
    if (conn < 0 || conn >= MAXCON) return;
    srvconn &c = srv().conn[conn];
    // Wipes the remembered passwords before the record is replaced by a fresh one.
    for (srvconn::proof &p : c.proofs) sodium_memzero(p.pass, sizeof p.pass);
    c = srvconn{};
    // Starts the time a new connection has for its hello; hellotimeouts measures from here.
    c.since = ticks();
}

// The order and widths of these fields are a contract with the readers, tcpc among them, so a
// change here must be made there too. Two of the three nation tables change meaning with the
// phase: team and role during set-up, turn state and whether somebody plays the nation afterwards.
void sendinfo(int conn)
{
    srvstate &s = srv();
    tcp_newpacket();
    tcp_pb(msg::INFO);
    tcp_pi(INFOVERSION);
    tcp_pb(s.setup ? PHASE_SETUP : PHASE_ACTIVE);
    tcp_pstr(s.gname);
    tcp_pb(s.setup ? s.era : gameinfo.era);
    tcp_pi(gameinfo.gameflags);
    tcp_pb(INFOCHECK);
    tcp_pi(serversched().timeleft);
    tcp_pstr("");
    // Only the low byte is sent, so a negative controller such as -3 travels as 253.
    for (int n = 0; n < MAXNATIONS; n++) tcp_pb(kingdom[n].controller & 255);
    for (int n = 0; n < MAXNATIONS; n++) tcp_pb(s.setup ? s.team[n] : s.states[n]);
    for (int n = 0; n < MAXNATIONS; n++) tcp_pb(s.setup ? s.role[n] : (s.playedby[n] >= 0 ? 1 : 0));
    // During set-up there is no turn yet: -1 goes out in its place, and 0 as the key.
    tcp_pi(s.setup ? -1 : s.worldturn);
    tcp_pb(s.setup ? (s.clientstart ? 1 : 0) : 0);
    tcp_pi(s.setup ? 0 : s.worldkey);
    tcp_send(conn);
}

// The hello and everything before it, common to both phases: 1 when the
// message is dealt with here.
static int beforehello(int conn, int type)
{
    srvconn &c = srv().conn[conn];
    if (type == msg::HELLO) {
        const int v = getshort();
        // Version 0 marks a connection that has not said hello, so a hello must bring a positive
        // number.
        if (v <= 0) {
            warn("Connection %d closed: hello with version %d\n", conn, v);
            dropconnection(conn);
            return 1;
        }
        c.version = v;
        // A repeated hello is allowed: it replaces the version and gets the information again.
        sendinfo(conn);
        return 1;
    }
    if (c.version == 0) {
        warn("Connection %d closed: message %d before its hello\n", conn, type);
        dropconnection(conn);
        return 1;
    }
    return 0;
}

// Handles one packet whose type byte has already been read; each case reads the rest in the order
// the client wrote it. Cases leave through break and not return, so that the password copy is
// wiped at the end.
void answeractive(int conn, int type)
{
    if (beforehello(conn, type)) return;
    char given[32];
    switch (type) {
    case msg::PLAYED: answerplayed(conn); break;
    case msg::INFOREQ: sendinfo(conn); break;
    case msg::PASSLISTREQ: answerpasslist(conn); break;
    case msg::TURNREQ: {
        const int n = nationandpass(conn, "Bad trn player!!", given);
        if (n >= 0) withpassword(conn, type, n, given, nullptr);
        break;
    }
    case msg::ORDERUP: {
        const int n = nationandpass(conn, "Bad 2h player!!", given);
        if (n < 0) break;
        std::vector<unsigned char> file;
        const int got = readorderfield(file);
        if (got < 0) {
            refusepeer(conn, "expected 2h file, got crap\n");
            break;
        }
        // The file is checked before the password, so an unfit upload is answered without work for
        // the password check. An empty field is treated as a file without a header.
        const int why = got == 0 ? UP_NOHEADER
                                 : checkorderupload(file, n, srv().gamenumber, srv().worldturn, srv().worldkey);
        if (why != UP_OK) {
            warn("Order file of nation %d from connection %d not stored: %s\n", n, conn, upchecktext(why));
            tcp_newpacket();
            tcp_pb(msg::ORDERACK);
            tcp_pb(SAVEDREFUSED);
            tcp_send(conn);
            break;
        }
        withpassword(conn, type, n, given, &file);
        break;
    }
    case msg::BYE: dropconnection(conn); break;
    case msg::MAPREQ: answermap(conn); break;
    case msg::MODREQ: answermod(conn, true); break;
    case msg::MODLISTREQ: answermodlist(conn); break;
    case msg::MAPINFOREQ: answermapinfo(conn); break;
    case msg::CRCSREQ: answercrcs(conn); break;
    case msg::ORDERREQ: {
        const int n = nationandpass(conn, "Bad 2h req player!!", given);
        if (n >= 0) withpassword(conn, type, n, given, nullptr);
        break;
    }
    case msg::MODDATAREQ: answermoddata(conn); break;
    // An unknown type is logged and ignored; the connection stays open.
    default: dbg("Got an unknown packet %d %d\n", conn, type); break;
    }
    sodium_memzero(given, sizeof given);
}

void answersetup(int conn, int type)
{
    if (beforehello(conn, type)) return;
    srvstate &s = srv();
    switch (type) {
    case msg::INFOREQ: sendinfo(conn); break;
    case msg::BYE:
        dbg("(ng) Disconnecting connection %d\n", conn);
        dropconnection(conn);
        break;
    case msg::MODREQ: answermod(conn, false); break;
    case msg::MODLISTREQ: answermodlist(conn); break;
    case msg::MODDATAREQ: answermoddata(conn); break;
    case msg::DESIGNUP: answerdesign(conn); break;
    case msg::STARTREQ:
        dbg("(ng) Start now\n");
        // Only raises a flag; the start itself does not happen here.
        s.startreq = 1;
        break;
    case msg::ROLE: {
        const int n = getshort();
        const int r = getbyte();
        dbg("(ng) pret/dis %d %d\n", n, r);
        // Must come before uploader, which uses n as an index.
        if (n < 5 || n >= MAXNATIONS) break;
        if (!uploader(conn, n)) {
            warn("(ng) Role of nation %d from connection %d refused: not its player\n", n, conn);
            break;
        }
        s.role[n] = r ? 1 : 0;
        break;
    }
    case msg::TEAM: {
        const int n = getshort();
        const int t = getshort();
        dbg("(ng) team# %d %d\n", n, t);
        if (n < 5 || n >= MAXNATIONS) break;
        if (!uploader(conn, n)) {
            warn("(ng) Team of nation %d from connection %d refused: not its player\n", n, conn);
            break;
        }
        // A team outside 0 to 15 is dropped without a message and the old one stays.
        if (t >= 0 && t <= 15) s.team[n] = t;
        break;
    }
    default: dbg("(ng) Got unknown packet %d\n", type); break;
    }
}

// Finishes the requests that withpassword left waiting. Each verdict is matched to its request by
// id; one without a waiting request is dropped.
void takeverdicts()
{
    srvstate &s = srv();
    passverdict v;
    while (passcheck_take(&v)) {
        for (size_t i = 0; i < s.pending.size(); i++) {
            if (s.pending[i].id != v.id) continue;
            // Moved out before the erase, which would destroy it. The index is stale afterwards,
            // so the inner loop is left by break on every path below.
            srvpending p = std::move(s.pending[i]);
            s.pending.erase(s.pending.begin() + static_cast<long>(i));
            // The connection left (and its slot may serve someone else now).
            if (!socket_inuse(p.conn) || socket_gen(p.conn) != p.gen) break;
            // Undoes the increment made in withpassword. It comes after the generation test, so a
            // newcomer in the same slot does not have its own count lowered.
            s.conn[p.conn].waiting--;
            if (v.ok) {
                dbg("Password of nation %d proven by connection %d%s\n", p.nation, p.conn,
                    v.bymaster ? " (master password)" : "");
                remember(p.conn, p.nation, p.given);
                answerpass(p, 1);
            } else {
                warn("Password for nation %d refused on connection %d\n", p.nation, p.conn);
                // Refusals are counted twice: by address, which outlives the connection and leads
                // to the cool-down, and by connection, where the third one ends it.
                noterefusal(p.conn);
                // The refusal is sent before the count is tested, so the client gets its answer
                // even when the connection is then dropped.
                answerpass(p, 0);
                if (++s.conn[p.conn].refusals >= REFUSALSDROP) {
                    warn("Connection %d closed: %d refused passwords\n", p.conn, REFUSALSDROP);
                    dropconnection(p.conn);
                }
            }
            sodium_memzero(p.given, sizeof p.given);
            break;
        }
    }
}

void hellotimeouts()
{
    const int now = ticks();
    const int high = socket_highest();
    for (int c = 0; c <= high && c < MAXCON; c++) {
        // Version 0 means no hello so far; connections past it may stay idle without limit here.
        if (!socket_inuse(c) || srv().conn[c].version != 0) continue;
        if (now - srv().conn[c].since > HELLOWAIT) refusepeer(c, "no hello within 30 seconds\n");
    }
}

void acceptwaiting(const char *logprefix)
{
    // A refused peer (too many from its address) also reads as -1: a few in
    // a row mean nobody is waiting.
    for (int i = 0, misses = 0; i < 64 && misses < 4; i++) {
        const int c = tcp_accept();
        if (c < 0) {
            misses++;
            continue;
        }
        misses = 0;
        // The slot may still hold the state of an earlier connection with this number, so it is
        // cleared before anything else.
        resetsrvconn(c);
        char a[100];
        peeraddr(c, a, sizeof a);
        // The cool-down is tested only here, for new connections; those already open from the same
        // address are left alone.
        if (cooling(a)) {
            warn("Connection %d from %s closed: the address is cooling down after refused passwords\n", c, a);
            tcp_closecon(c);
            continue;
        }
        dbg("%sGot connection %d\n", logprefix, c);
        srv().consoledue = 1;
    }
}

void releasegone()
{
    srvstate &s = srv();
    for (int n = 0; n < MAXNATIONS; n++) {
        const int c = s.playedby[n];
        // A number in use is not enough: after a reconnect by somebody else the generation
        // differs, and the nation is released.
        if (c < 0 || (socket_inuse(c) && socket_gen(c) == s.playedgen[n])) continue;
        dbg("Nation %d released: connection %d is gone\n", n, c);
        s.playedby[n] = -1;
        s.consoledue = 1;
    }
}

void sendhoststatus(const char *text)
{
    if (!srv().serving || !tcp_started()) return;
    dbg("host status: %s (tcpserver %d)\n", text, srv().serving);
    char t[500];
    mystrcpy(t, text, sizeof t);
    const int high = socket_highest();
    for (int c = 0; c <= high && c < MAXCON; c++) {
        // Peers that have not said hello are skipped, so the first message a client sees is the
        // answer to its hello.
        if (!socket_inuse(c) || srv().conn[c].version == 0) continue;
        // The packet is built anew for each receiver.
        tcp_newpacket();
        tcp_pb(msg::HOSTSTATUS);
        tcp_pstr(t);
        tcp_send(c);
    }
}
