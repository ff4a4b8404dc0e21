/*
 * Chooses which lobby to connect to, keeps the player's identity on disk, and turns the lobby's
 * answers into texts or game records. Address, port and identity live in small files of the
 * configuration folder; settings given for this run come before the kept ones. On connecting,
 * lobbyhello sends the identity, and lobbywelcome reads the answer and, when accepted, the game
 * list that follows in the same message. The functions that judge names and result codes return
 * null for success and a text to show otherwise.
 */
#include "net/lobbyclient/lobbyclient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/lobby/lobbygame.h"
#include "net/lobby/lobbymsg.h"
#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/transport/transport.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/gamename.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"

namespace {

// The files of the configuration folder: the last lobby that connected
// and the player's identity.
constexpr const char *ADDRFILE = "lobbyadr.old";
constexpr const char *PORTFILE = "lobbyport.old";
constexpr const char *IDFILE = "lobbyid";

bool confname(char *out, int size, const char *name)
{
    const int n = std::snprintf(out, static_cast<size_t>(size), "%s/%s", confpath, name);
    // An unset configuration folder or a path that was cut counts as failure: snprintf returns the
    // length it needed, so n >= size means cut.
    return confpath[0] && n > 0 && n < size;
}

// The first line of a small file of the configuration folder; empty when
// it is missing.
void readconf(const char *name, char *out, int size)
{
    // Emptied first, so every early return leaves a string the caller can test.
    out[0] = 0;
    char p[folderlen + 40];
    if (!confname(p, sizeof p, name) || !fileexists(p)) return;
    // One byte is held back for the terminator; a failed or empty load is ended at 0 below.
    const int n = loadfilebuf(p, out, size - 1);
    out[n > 0 ? n : 0] = 0;
    out[std::strcspn(out, "\r\n")] = 0;
}

bool digitfirst(const char *s) { return s[0] >= '0' && s[0] <= '9'; }

}  // namespace

// 0 or less means the default port, 80 gives -1 as out of range, and 1024 to 65535 pass unchanged.
int lobbyport(int port)
{
    if (port <= 0) return LOBBYPORT;
    if (port < 1024 || port > 65535) return -1;
    return port;
}

// Address and port are chosen separately, each from the settings, then the kept file, then a
// fallback. The port's fallback is 0, which lobbyport turns into the default.
void lobbyaddress(char *addr, int size, int *port)
{
    char kept[256], keptport[16];
    readconf(ADDRFILE, kept, sizeof kept);
    readconf(PORTFILE, keptport, sizeof keptport);
    if (settings.ipadr[0]) mystrcpy(addr, settings.ipadr, size);
    else if (kept[0]) mystrcpy(addr, kept, size);
    else mystrcpy(addr, "127.0.0.1", size);
    // A port kept from an earlier run that no longer reads as one is the
    // lobby's own port again.
    if (settings.port > 0) *port = settings.port;
    else if (digitfirst(keptport)) *port = std::atoi(keptport);
    else *port = 0;
}

void rememberlobby(const char *addr, int port)
{
    char p[folderlen + 40], text[16];
    // 255 characters is the most that lobbyaddress can read back into its buffer of 256.
    if (!addr || !addr[0] || std::strlen(addr) > 255) return;
    if (confname(p, sizeof p, ADDRFILE)) trysavefilestr(p, addr);
    std::snprintf(text, sizeof text, "%d", port);
    if (confname(p, sizeof p, PORTFILE)) trysavefilestr(p, text);
}

// Returns the kept identity or makes and stores a new one; 0 means there is none, so 0 is never
// accepted as an identity.
int64_t lobbyidentity()
{
    char p[folderlen + 40];
    if (!confname(p, sizeof p, IDFILE)) return 0;
    int64_t id = 0;
    if (fileexists(p)) {
        const int fd = open(p, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const ssize_t n = read(fd, &id, sizeof id);
            close(fd);
            // Only a full eight bytes other than 0 are taken; anything else falls through and is
            // replaced.
            if (n == sizeof id && id != 0) return id;
        }
        dbg("lobby identity file unreadable, a new one is made\n");
    }
    const int rnd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (rnd < 0) return 0;
    id = 0;
    // A short read is discarded whole, and a drawn 0 is drawn again, at most eight times.
    for (int tries = 0; id == 0 && tries < 8; tries++)
        if (read(rnd, &id, sizeof id) != sizeof id) id = 0;
    close(rnd);
    if (id == 0) return 0;
    // Written readable by the player alone: whoever holds it holds the
    // player's rights to the games he created.
    char tmp[folderlen + 50];
    // Written beside the old file and renamed over it, so a write that fails does not leave half
    // an identity under the real name.
    std::snprintf(tmp, sizeof tmp, "%s.new", p);
    const int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    const bool whole = write(fd, &id, sizeof id) == sizeof id;
    // The mode given to open counts only when the file is created; a leftover .new file would keep
    // its older, perhaps wider, mode.
    fchmod(fd, 0600);
    close(fd);
    // An identity that could not be stored is not handed out, since the next run would not know
    // it.
    if (!whole || std::rename(tmp, p) != 0) {
        std::remove(tmp);
        return 0;
    }
    return id;
}

const char *lobbygamename(const char *typed, char *out, int size)
{
    // The name is checked as typed and again after sanitizing, because the second form is the one
    // used. The caller must not use out when a text is returned, as it may already be filled.
    if (!typed || badgamename(typed, 1, 1)) return "Illegal game name. Only normal letters (a-z / 0-9) can be used.";
    mystrcpy(out, typed, size);
    sanitizename(out);
    if (badgamename(out, 0, 0)) return "Illegal game name (sanitized). Only normal letters (a-z / 0-9) be used.";
    return nullptr;
}

// The text is either a constant or buf, so it must not be used after buf is gone. Only codes not
// listed are written into buf.
const char *startreason(int code, char *buf, int size)
{
    switch (code) {
    case -2: return "There are still open slots.";
    case -3: return "There can only be one of each nation.";
    case -4: return "There must be at least two human players.";
    case -5: return "There must be at least two players.";
    case -7:
    case -8: return "There must be exactly one Pretender God per team, the rest have to be disciples.";
    case -9: return "All nations are not in the correct era.";
    case -10: return "One or more human players have pretenders that are in violation of the rules.";
    case -11: return "Players without a team cannot be disciples.";
    case -12: return "Only the creator of this game can start it.";
    default: std::snprintf(buf, static_cast<size_t>(size), "Start Game (%d)", code); return buf;
    }
}

const char *createrefusal(int code)
{
    switch (code) {
    case 1: return nullptr;
    case -4: return "That name is already in use, choose another.";
    case -6: return "You have too many network games active, delete an old one first.";
    case -7: return "Server is out of memory.";
    default: dbg("create new game failed %d\n", code); return "Game creation failed.";
    }
}

// The lobby's code is judged first; remembered matters only once the code is 1, and success needs
// both.
const char *joinrefusal(int code, int remembered, char *buf, int size)
{
    if (code == -3) return "Wrong password.";
    if (code == -7) return "Server out of memory.";
    if (code != 1) return "Failed to join game.";
    if (!remembered) {
        std::snprintf(buf, static_cast<size_t>(size), "Join game error (%d).", code);
        return buf;
    }
    return nullptr;
}

// The fields are read by position, so their order is part of the message: type, magic, version,
// identity, then a closing 1.
void lobbyhello(int64_t identity)
{
    dbg("send hello to gamelobby\n");
    tcp_newpacket();
    tcp_pb(lmsg::HELLO);
    tcp_ps(LOBBYHELLOMAGIC);
    tcp_ps(CLIENTVERSION);
    tcp_pi64(identity);
    tcp_ps(1);
    tcp_send(-1);
}

int lobbywelcome()
{
    dbg("got welcome message\n");
    // Negative results are refusals: -1 for the version, -3 with a text of the lobby's own that
    // follows, and the rest with a general message. The game list is read only after a result of 0
    // or more.
    const int r = getshort();
    if (r == -1) {
        boxmsg("Your version of Varnholde 6 is too old. Please update and try again.");
        fatalerror("");
        return 0;
    }
    if (r == -3) {
        char text[4000];
        getstring(text, sizeof text);
        boxmsg("%s", text);
        fatalerror("");
        return 0;
    }
    if (r < 0) {
        fatalerror("Connection refused");
        return 0;
    }
    netlobbyrecgames();
    return 1;
}

int netlobbyrecgames()
{
    const int count = getint();
    dbg("netlobbyrecgames: %d\n", count);
    // Checked before the loop, since each game fills one of the MAXLOBBYGAMES records; 0 is a
    // valid, empty list.
    fatalif(count < 0 || count > MAXLOBBYGAMES, "bad nof games");
    int kept = 0;
    for (int i = 0; i < count && tcp_remaining() > 0; i++) {
        // Filled at kept, not at i, so a refused game leaves no gap: with the second of three
        // refused, the third lands in record 1.
        lobbygame &g = lobbyrec(kept);
        g.status = static_cast<int16_t>(getshort());
        g.flags = static_cast<int16_t>(getshort());
        g.gameid = getint();
        g.creator = getint64();
        g.age = getint();
        getstring(g.name, sizeof g.name);
        getstring(g.message, sizeof g.message);
        // The name becomes the game's folder when the game is played: one
        // that cannot name a folder is never shown.
        if (!isgamefolder(g.name)) {
            dbg("lobby game with an unusable name left out\n");
            // The next game reuses this record; if none follows, the status marks it empty.
            g.status = LGST_EMPTY;
            continue;
        }
        kept++;
    }
    // The last index, not the count: an empty list sets -1.
    setlastlobbygame(kept - 1);
    dbg("netlobbgames: %d\n", kept);
    for (int i = 0; i < kept; i++) dbg("  %d: %s [%s]\n", i, lobbyrec(i).name, lobbyrec(i).message);
    return kept;
}
