// The files a client takes from its server: turn files, map files and
// pictures, mods and what the mods use. Every download goes to a temporary
// name first and takes its own name only once whole and checked, so a cut
// download never replaces a good file.
#include <cstdio>
#include <cstring>
#include <vector>

#include "mods/core/modenable.h"
#include "mods/check/datafiles.h"
#include "mods/modfind.h"
#include "mods/modlist.h"
#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/transport/transport.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "gamefiles/crc.h"
#include "screens/network/clientscreens.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"

namespace {

// Tries per file: three bad downloads are repeated, the fourth ends the attempt.
constexpr int MAXBAD = 4;

// Writes n bytes of the current packet to path by way of path + ".part";
// 1 written (under the temporary name, in tmp).
int writepart(const char *path, int n, char *tmp, int tmpsize)
{
    // The temporary file lies beside its target, so the later move stays within one folder. The
    // caller must have checked n against the packet, as the buffer is sized from it.
    snprintf(tmp, static_cast<size_t>(tmpsize), "%s.part", path);
    std::vector<unsigned char> buf(static_cast<size_t>(n));
    getbytes(buf.data(), n);
    return trysavefile(tmp, buf.data(), n) ? 1 : 0;
}

// A length field and as many bytes still in the packet: the length, or -1
// when the packet does not hold what it claims.
int fieldlength()
{
    const int n = getint();
    // Compared before a buffer is made from it: a field that claims 5000 bytes with 300 left gives
    // -1. Zero and negative lengths come back as they were sent, so callers also test for those.
    if (n > tcp_remaining()) return -1;
    return n;
}

// Sends the packet the caller has built and waits for one message, which stays current for the
// caller to read. Without a caption there is no progress display, and ignore is then not used; -1
// means no type is ignored.
int sendandwait(const char *caption, int base, int span, int ignore)
{
    tcp_send(-1);
    if (caption) return ignore >= 0 ? waitastralprogress_ig(ignore, caption, base, span) : waitastralprogress(caption, base, span);
    return waitastralpacket();
}

}  // namespace

// Reads the field from the current message and sends no request itself, so the caller must have
// received the message and read up to the '+'. The order is '+', length, then the file's bytes.
int tcp_getturnfile(const char *gname, int nation_)
{
    dbg("tcp_getturnfile: gname:%s pl:%d\n", gname, nation_);
    fatalif(nation_ < 0 || nation_ > 499, "gtf: bad player");
    const int first = getbyte();
    if (first != '+') {
        dbg("expected turn file, got crap (%d)\n", first);
        fatalerror("expected turn file, got crap");
        return -1;
    }
    const int len = fieldlength();
    if (len == -1) {
        fatalerror("expected turn file, got crap");
        return -1;
    }
    dbg("tcp_createturnfile: player %d len%d\n", nation_, len);
    if (len < 1) return -1;
    mkdirsf("%s/%s", savepath, gname);
    char path[2600], tmp[2700];
    snprintf(path, sizeof path, "%s/%s/%s.trn", savepath, gname, nation[nation_].filestem);
    if (!writepart(path, len, tmp, sizeof tmp)) {
        dbg("  *** could not write %s\n", tmp);
        return -2;
    }
    // The checksum is tested on the temporary file, so after a damaged download the turn file
    // already here is still the old one.
    if (!checkcrc(tmp)) {
        dbg("  *** bad crc on %s\n", path);
        std::remove(tmp);
        return -2;
    }
    if (!movefile(tmp, path)) {
        std::remove(tmp);
        return -2;
    }
    dbg("  getturnfile completed\n");
    return 1;
}

int (*mapwaitaside)(int type) = nullptr;

// Each try sends a new request and judges the answer by the server's checksum. An empty answer, a
// failed write, a wrong checksum and a failed move all count as a bad try.
int tcp_downloadmap(const char *caption, const char *name, int size, int crc, const char *gname)
{
    (void)size;
    char path[2600], tmp[2700];
    snprintf(path, sizeof path, "%s/%s/%s", savepath, gname, name);
    mkdirsf("%s/%s", savepath, gname);
    for (int bad = 0;;) {
        tcp_newpacket();
        tcp_pb(msg::MAPREQ);
        tcp_pstr(name);
        const int r = sendandwait(caption, 0, 100, msg::TURN);
        if (r == WAITGONE) return 0;
        int type = getbyte();
        // Messages the hook accepts are dealt with while the map is still on its way. The wait is
        // then resumed without a new request, since the first one has not been answered yet.
        while (type != msg::MAP && mapwaitaside && mapwaitaside(type)) {
            if (waitastralprogress(caption, 0, 100) == WAITGONE) return 0;
            type = getbyte();
        }
        if (type != msg::MAP) {
            char m[60];
            snprintf(m, sizeof m, "wanted map, got crap (%d)", type);
            fatalerror(m);
            return 0;
        }
        const int len = fieldlength();
        dbg("tcp_downloadmap len %d\n", len);
        bool good = false;
        if (len > 0 && writepart(path, len, tmp, sizeof tmp)) {
            dbg("map downloaded (%s)\n", name);
            const int got = static_cast<int>(filechecksum("%s", tmp));
            // The move is tried only after the checksum matched, so the file's own name never
            // holds a download that failed the test.
            if (got == crc && movefile(tmp, path)) good = true;
            else {
                dbg("map was bad (crc %d / %d)\n", got, crc);
                std::remove(tmp);
            }
        } else {
            dbg("map was bad (crc 0 / %d)\n", crc);
        }
        if (good) return 1;
        if (++bad >= MAXBAD) {
            char m[400];
            snprintf(m, sizeof m, "Failing to download '%s'", name);
            fatalerror(m);
            return 0;
        }
    }
}

namespace {

// Fetches the mod file into the mods folder; 1 stored with the server's
// checksum, 0 empty, -1 lost.
int fetchmod(const char *name, const char *folder, int crc, bool checkit)
{
    // Only a wrong checksum or a failed move is tried again; an empty answer or a failed write
    // ends with 0 at once. With checkit off, the content is taken whatever its checksum.
    for (int bad = 0;;) {
        dbg("send mod request '%s' (dir: %s)\n", name, folder);
        tcp_newpacket();
        tcp_pb(msg::MODREQ);
        tcp_pstr(name);
        tcp_pstr(folder);
        if (sendandwait("Receiving mod", 0, 100, -1) == WAITGONE) return -1;
        fatalif(getbyte() != msg::MOD, "wanted modfile, got crap");
        const int len = fieldlength();
        dbg("mod len %d\n", len);
        if (len <= 0) return 0;
        char dir[2600], path[2700], tmp[2800];
        // A mod without a folder goes into the mods folder itself, by way of "." as its folder.
        snprintf(dir, sizeof dir, "%s/%s", modpath, folder[0] ? folder : ".");
        mkdirs(dir);
        snprintf(path, sizeof path, "%s/%s", dir, name);
        if (!writepart(path, len, tmp, sizeof tmp)) return 0;
        const int got = static_cast<int>(filechecksum("%s", tmp));
        if ((!checkit || got == crc) && movefile(tmp, path)) {
            dbg(" mod downloaded\n");
            return 1;
        }
        std::remove(tmp);
        dbg("mod was bad (crc %d / %d)\n", got, crc);
        if (++bad >= MAXBAD) {
            char m[400];
            snprintf(m, sizeof m, "Failing to download '%s'", name);
            fatalerror(m);
            return 0;
        }
    }
}

}  // namespace

int tcp_getmod(const char *name, const char *folder)
{
    // Folds the lost connection (-1) into 0, so callers here cannot tell it from an empty answer.
    return fetchmod(name, folder, 0, false) == 1 ? 1 : 0;
}

// Needs the mod file in place first, because bmpl reads it to find out which data files it names.
// A file already present is skipped by its existence alone; its content is not compared.
int downloadmoddatafiles(const char *folder, const char *name)
{
    char modfile[2600];
    snprintf(modfile, sizeof modfile, "%s/%s/%s", modpath, folder[0] ? folder : ".", name);
    const int found = bmpl(modfile);
    dbg("downloadmoddatafiles %d '%s' '%s'\n", found, folder, name);
    if (!found) return 0;
    // ndatafiles is the last index, not a count: -1 means no data files and the loop does not run.
    const int count = ndatafiles + 1;
    for (int i = 0; i < count; i++) {
        const char *p = datafiles[i];
        if (!moddatapathok_client(p)) {
            // A mod that names a file outside its folder is refused, not
            // fetched: the client disconnects and the player is told.
            dbg("mod contains absolute path (%s)\n", p);
            clientnotice("The mod %s names a file outside its folder (%s) and cannot be installed.", name, p);
            return 0;
        }
        // A leading "./" is dropped so that the local path and the name sent to the server are
        // plain: "./gfx/a.tga" becomes "gfx/a.tga".
        const char *rel = (p[0] == '.' && p[1] == '/') ? p + 2 : p;
        char target[3200];
        snprintf(target, sizeof target, "%s/%.99s/%.511s", modpath, folder[0] ? folder : ".", rel);
        if (fileexists(target)) continue;
        // The server finds the file where the client keeps it: within the
        // mod's folder.
        char asked[600];
        if (folder[0] && std::strcmp(folder, "./") != 0) {
            char f[100];
            mystrcpy(f, folder, sizeof f);
            const size_t fl = std::strlen(f);
            // The folder may come with a closing slash, and one is added when joining: "mymod/"
            // and "gfx/a.tga" give "mymod/gfx/a.tga", not a double slash.
            if (fl > 0 && f[fl - 1] == '/') f[fl - 1] = 0;
            snprintf(asked, sizeof asked, "%.99s/%.490s", f, rel);
        } else {
            mystrcpy(asked, rel, sizeof asked);
        }
        char caption[300];
        snprintf(caption, sizeof caption, "Receive data file %d/%d for %s", i + 1, count, name);
        // Only a wrong checksum leads to another try, through the continue; every other failure
        // gives up on the whole mod.
        for (int bad = 0;; bad++) {
            if (bad >= MAXBAD) return 0;
            tcp_newpacket();
            tcp_pb(msg::MODDATAREQ);
            tcp_pstr(asked);
            if (sendandwait(caption, 0, 100, -1) == WAITGONE) return 0;
            fatalif(getbyte() != msg::MODDATA, "wanted mod data file, got crap");
            const int len = getint();
            if (len < 1) return 0;
            const int crc = getint();
            // Here the checksum stands between the length and the bytes, so the length is compared
            // only after both numbers are read; earlier, the checksum's own bytes would have
            // counted as data.
            if (len > tcp_remaining()) return 0;
            std::vector<unsigned char> buf(static_cast<size_t>(len));
            getbytes(buf.data(), len);
            if (static_cast<int>(checksum(buf.data(), len)) != crc) {
                dbg("Mod data '%s' was corrupted\n", rel);
                continue;
            }
            mkfiledir("%s", target);
            char dir[3200];
            mystrcpy(dir, target, sizeof dir);
            if (char *slash = std::strrchr(dir, '/')) *slash = 0;
            if (!direxists(dir)) {
                dbg("*** failed to create dir '%s'\n", target);
                return 0;
            }
            char tmp[3300];
            // Because existence alone makes a later run skip the file, a half-written one must not
            // appear under its final name.
            snprintf(tmp, sizeof tmp, "%s.part", target);
            if (!trysavefile(tmp, buf.data(), len) || !movefile(tmp, target)) {
                std::remove(tmp);
                return 0;
            }
            break;
        }
    }
    return 1;
}

int Installmods()
{
    clientstate &c = cl();
    // An answer still owed would arrive ahead of the mod list and be taken for a wrong message, so
    // it is read first.
    if (c.waiting && !waitinfo()) return 0;
    dbg("Installmods\n");
    if (c.version >= 290) {
        tcp_newpacket();
        tcp_pb(msg::MODLISTREQ);
        if (sendandwait(nullptr, 0, 0, -1) == WAITGONE) return 0;
        const int type = getbyte();
        if (type != msg::MODLIST) {
            char m[40];
            snprintf(m, sizeof m, "wanted m.i., got %d", type);
            fatalerror(m);
            return 0;
        }
        const int h = getshort();
        dbg("  highestmod %d\n", h);
        // h is the highest index, so -1 is a game without mods and MAXMODS - 1 the largest that
        // fits the tables.
        if (h < -1 || h >= MAXMODS) {
            clientnotice("The server lists more mods than a game can have (%d).", h + 1);
            return 0;
        }
        gameinfo.nmods = static_cast<int16_t>(h);
        for (int i = 0; i <= h; i++) {
            gameinfo.modval[i][0] = static_cast<int16_t>(getshort());
            gameinfo.modval[i][1] = static_cast<int16_t>(getshort());
            // Read into buffers larger than the limit of 99 characters, so that a name that is too
            // long is noticed and refused instead of being cut to a different name.
            char name[600], folder[600];
            getstring(name, sizeof name);
            getstring(folder, sizeof folder);
            gameinfo.modint[i][0] = getint();
            // Servers before 600 do not send this number; reading it anyway would eat into the
            // next mod's record.
            gameinfo.modint[i][1] = c.version >= 600 ? getint() : 0;
            // Mod names become paths under the mods folder.
            if (std::strlen(name) >= 100 || std::strlen(folder) >= 100 || !modfilename(name) ||
                !modfoldername(folder)) {
                dbg("client: refused mod name from the server (%.60s / %.60s)\n", name, folder);
                clientnotice("The server's game uses a mod that cannot be installed here: %.99s", name);
                // Empties the list, as the entries read before the refused one are already stored.
                gameinfo.nmods = -1;
                return 0;
            }
            mystrcpy(gameinfo.modname[i], name, sizeof gameinfo.modname[i]);
            mystrcpy(gameinfo.modfolder[i], folder, sizeof gameinfo.modfolder[i]);
        }
    } else {
        dbg("*** Warning: server doesn't support mods\n");
    }
    dbg("maybe download mods %d (server %d)\n", settings.downlmods, c.version);
    if (settings.downlmods && c.version >= 353) {
        for (int i = 0; i <= gameinfo.nmods; i++) {
            const char *name = gameinfo.modname[i];
            const char *folder = gameinfo.modfolder[i];
            if (!name[0]) continue;
            dbg("Check if we have mod %s/%s\n", folder, name);
            char found[2600];
            const int where = findmodfile(name, folder, found, sizeof found);
            // Bit 1 marks a workshop mod. Such a mod is never downloaded from the server: it must
            // be found here as an installed item (answer 2), or the connection ends.
            if (gameinfo.modint[i][1] & 1) {
                if (where == 2) {
                    dbg("Workshop mod\n");
                    continue;
                }
                dbg("workshop mod missing: %s\n", name);
                clientnotice("The following workshop mod is missing and has to be installed before connecting:\n%s",
                             name);
                fatalerror("");
                return 0;
            }
            // A local file that differs from the server's is deleted and fetched again; one with
            // the same checksum is kept and the mod is done.
            if (where > 0 && static_cast<int>(filechecksum("%s", found)) != gameinfo.modint[i][0]) {
                dbg("mod crc incorrect, deleting zqm file\n");
                std::remove(found);
            } else if (where > 0) {
                continue;
            }
            dbg("We have to download a mod %s/%s\n", folder, name);
            const int got = fetchmod(name, folder, gameinfo.modint[i][0], true);
            if (got < 0) return 0;
            if (got == 0) {
                fatalerror("tcpc: got no mod");
                return 0;
            }
            // Follows the mod file's download because the list of data files is read from that
            // file.
            if (!downloadmoddatafiles(folder, name)) return 0;
        }
    }
    const int r = ConfirmGameInfoMods();
    // Mods are switched on only after the confirmation. A lower answer is handed back, and
    // starttcpclient leaves the server on anything but 1.
    if (r < 1) return r;
    EnableGameInfoMods();
    maybeexecutemods();
    return 1;
}
