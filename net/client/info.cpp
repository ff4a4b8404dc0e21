// The client's state, its game information and the names its server sends.
#include <cstring>

#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/transport/transport.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/games/savedgames.h"

namespace {
clientstate state;
}

clientstate &cl() { return state; }

void clientreset()
{
    clientstate &c = state;
    const int port = c.port;
    char typed[100], num[256];
    mystrcpy(typed, c.typedaddr, sizeof typed);
    mystrcpy(num, c.numaddr, sizeof num);
    std::memset(&c, 0, sizeof c);
    mystrcpy(c.typedaddr, typed, sizeof c.typedaddr);
    mystrcpy(c.numaddr, num, sizeof c.numaddr);
    c.port = port;
    c.turn = -1;
    c.turnkey = -1;
    c.giveupturn = -1;
    c.soundturn = -1;
    c.warnat = -9999;
}

void sendhello()
{
    tcp_newpacket();
    tcp_pb(msg::HELLO);
    tcp_ps(CLIENTVERSION);
    tcp_send(-1);
    state.waiting++;
}

void requestinfo()
{
    tcp_newpacket();
    tcp_pb(msg::INFOREQ);
    tcp_send(-1);
    state.waiting++;
}

int readinfo()
{
    clientstate &c = state;
    const int type = getbyte();
    if (type == msg::HOSTSTATUS) {
        getstring(c.hoststatus, sizeof c.hoststatus);
        return 1;
    }
    fatalif(type != msg::INFO, "wanted info, got crap");
    if (c.waiting > 0) c.waiting--;
    const int version = getint();
    fatalif(version > INFOVERSION, "Varnholde 6 version too old, please update.");
    fatalif(version < OLDESTINFOVERSION, "The Varnholde 6 server is too old, please update the server.");
    const int status = getbyte();
    // The name is read whole so that a name cut to fit is seen as the
    // wrong name it would be.
    char name[600];
    getstring(name, sizeof name);
    const int era = getbyte();
    const int flags = getint();
    fatalif(getbyte() != INFOCHECK, "bad info magic");
    fatalif(status != PHASE_SETUP && status != PHASE_ACTIVE, "tn: bad hm");
    const int timeleft = getint();
    getstring(c.message, sizeof c.message);
    unsigned char ctrl[MAXNATIONS];
    getbytes(ctrl, MAXNATIONS);
    getbytes(c.tablea, MAXNATIONS);
    getbytes(c.tableb, MAXNATIONS);
    const int turn = getint();
    const int maystart = getbyte();
    const int turnkey = getint();
    // The game's name becomes a folder of the save folder: a name that may
    // not be one is refused before anything is written.
    if (std::strlen(name) >= sizeof c.gname || !isgamefolder(name)) {
        dbg("client: refused game name from the server (%.40s)\n", name);
        c.gname[0] = 0;
        return 0;
    }
    if (c.gname[0] && std::strcmp(c.gname, name) != 0) {
        // A server whose game changed under a connection: its files are
        // another game's.
        dbg("client: the game's name changed (%s -> %s)\n", c.gname, name);
        return 0;
    }
    mystrcpy(c.gname, name, sizeof c.gname);
    c.version = version;
    c.status = status;
    c.era = era;
    c.gameflags = flags;
    c.timeleft = timeleft;
    for (int n = 0; n < MAXNATIONS; n++) c.ctrl[n] = static_cast<int8_t>(ctrl[n]);
    c.turn = turn;
    c.maystart = maystart;
    c.turnkey = turnkey;
    return 1;
}

// Reads every answer still owed, so that the next packet is the answer to
// whatever is asked next; the last one read is the one kept.
int waitinfo()
{
    while (state.waiting > 0) {
        if (waitastralpacket() == WAITGONE) return 0;
        if (!readinfo()) return 0;
    }
    return 1;
}

namespace {

bool hasext(const char *name, const char *ext)
{
    const size_t n = std::strlen(name), e = std::strlen(ext);
    return n > e && strcasecmp(name + n - e, ext) == 0;
}

// A name that is one plain file name: no folder part, nothing that climbs,
// hides or points home, no control characters.
bool plainname(const char *name, size_t most)
{
    const size_t n = std::strlen(name);
    if (n == 0 || n > most) return false;
    if (name[0] == '.' || name[0] == '~') return false;
    for (size_t i = 0; i < n; i++) {
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        if (ch < 32 || ch == '/' || ch == '\\' || ch == ':' || ch == 127) return false;
    }
    return std::strstr(name, "..") == nullptr;
}

constexpr const char *MAPEXTS[] = {".map", nullptr};
constexpr const char *IMAGEEXTS[] = {".tga", ".rgb", ".sgi", ".png", ".zmp", nullptr};
constexpr const char *MODEXTS[] = {".zqm", nullptr};
constexpr const char *DATAEXTS[] = {".tga", ".rgb", ".sgi", ".png", ".sw", ".sw2", ".al", nullptr};

}  // namespace

int barename(const char *name, const char *const *exts)
{
    if (!name || !plainname(name, 250)) return 0;
    for (int i = 0; exts[i]; i++)
        if (hasext(name, exts[i])) return 1;
    return 0;
}

int mapfilename(const char *name) { return barename(name, MAPEXTS); }
int mapimagename(const char *name) { return barename(name, IMAGEEXTS); }
int modfilename(const char *name) { return barename(name, MODEXTS); }

int modfoldername(const char *name)
{
    // The mods folder itself, or one folder directly below it.
    if (!name) return 0;
    if (!name[0] || std::strcmp(name, "./") == 0) return 1;
    char f[100];
    mystrcpy(f, name, sizeof f);
    const size_t n = std::strlen(f);
    if (n > 1 && f[n - 1] == '/') f[n - 1] = 0;
    return plainname(f, 99) ? 1 : 0;
}

int moddatapathok_client(const char *path)
{
    if (!path) return 0;
    if (path[0] == '.' && path[1] == '/') path += 2;
    if (!path[0] || std::strlen(path) > 500) return 0;
    if (path[0] == '/' || path[0] == '\\' || path[0] == '~') return 0;
    if (std::strchr(path, ':') || std::strchr(path, '\\')) return 0;
    // Every part of the path is a plain name.
    char part[512];
    const char *p = path;
    while (*p) {
        const char *slash = std::strchr(p, '/');
        const size_t len = slash ? static_cast<size_t>(slash - p) : std::strlen(p);
        if (len == 0 || len >= sizeof part) return 0;
        std::memcpy(part, p, len);
        part[len] = 0;
        if (!plainname(part, 250)) return 0;
        p += len;
        if (*p == '/') p++;
    }
    for (int i = 0; DATAEXTS[i]; i++)
        if (hasext(path, DATAEXTS[i])) return 1;
    return 0;
}
