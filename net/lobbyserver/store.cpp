/*
 * Keeps the lobby's games on disk in step with the records that lobbyrec() indexes. A game owns a
 * configuration file, a folder and a link under "worlds", all built from its name and one static
 * save folder, so setlobbysavedir() belongs before everything else. Loading and creating both
 * claim a free record, fill it, then make the folder and the link. Files go through ondelete(),
 * the hook registered for deletions, which needs the record's name still in place.
 */
#include "net/lobbyserver/store.h"

#include <dirent.h>
#include <sodium.h>

#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "net/lobby/lobbycfg.h"
#include "net/lobby/lobbygame.h"
#include "net/lobbyserver/hosting.h"
#include "runtime/fileops.h"
#include "runtime/gamename.h"
#include "runtime/log.h"

namespace {

char savedir[1024] = ".";

// Formats once into a fixed buffer, so text beyond 2047 bytes is cut, then sends the same line to
// the program's log and, when path is not null, to the end of that file. The finished line is
// passed on through "%s", so a percent sign in it is not read as a format again.
void vlog(const char *path, const char *fmt, va_list ap)
{
    char line[2048];
    vsnprintf(line, sizeof line, fmt, ap);
    dbg("%s", line);
    if (path) appendfilestr(path, line);
}

// Every file of the game and its folder; only the game's own names, and
// the folder is removed only when it holds nothing but files.
void removegamefiles(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    // The name becomes part of paths that are deleted below, so a name badgamename() refuses ends
    // here before any path is built.
    if (badgamename(g.name, 0, 0)) return;
    char path[1400];
    lgcfgpath(lg, path, sizeof path);
    std::remove(path);
    snprintf(path, sizeof path, "%s/www/%s.html", savedir, g.name);
    std::remove(path);
    // This takes away the link itself, not the folder it points to; the folder goes below by its
    // own path.
    snprintf(path, sizeof path, "%s/worlds/%s", savedir, g.name);
    std::remove(path);
    lgfolder(lg, path, sizeof path);
    // With the error_code overload a failure comes back in ec instead of being thrown, and a
    // folder that does not exist is no error.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) dbg("*** failed to remove '%s': %s\n", path, ec.message().c_str());
}

void ondelete(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    // The game's own log lies in the folder that removegamefiles() takes away, so this line has to
    // come before it.
    lggamelog(lg, "Deleting game\n");
    lglog("Deleting game %d '%s'\n", lg, g.name);
    forgetlobbychild(lg);
    removegamefiles(lg);
}

// Filled on the first lobbyalias() call and held only in memory, so an alias stays the same for
// one run of the server and changes with the next.
unsigned char aliaskey[crypto_shorthash_KEYBYTES];
bool aliaskeyset = false;

// A game counts as having a world once its folder holds "ftherlnd"; loadlobbygames() decides by
// this whether an unreadable game is deleted with its files.
bool hasworld(const char *name)
{
    return fileexistsf("%s/srvgame_%s/ftherlnd", savedir, name) != 0;
}

void lowercase(char *s)
{
    // The cast is needed because tolower() is undefined for negative values other than EOF, which
    // a plain char above 127 can give.
    for (; *s; s++) *s = (char)std::tolower((unsigned char)*s);
}

}  // namespace

void setlobbysavedir(const char *dir)
{
    snprintf(savedir, sizeof savedir, "%s", dir);
    setlobbydeletehook(ondelete);
}

void lgworldsdir(char *buf, int n) { snprintf(buf, n, "%s/worlds", savedir); }

// Leaves a link with the right target alone and otherwise replaces what stands under that name.
// The target is relative: for a game "abc", worlds/abc holds "../srvgame_abc", which still works
// when the whole save folder is moved.
int linklobbygame(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    if (badgamename(g.name, 0, 0)) return 0;
    char link[1400], target[100];
    snprintf(link, sizeof link, "%s/worlds/%s", savedir, g.name);
    snprintf(target, sizeof target, "../srvgame_%s", g.name);
    mkdirsf("%s/worlds", savedir);
    char have[200];
    const ssize_t len = readlink(link, have, sizeof have - 1);
    // readlink() does not end the text with a zero byte, so one is added before the comparison. A
    // missing link gives -1 and goes on to the making.
    if (len > 0) {
        have[len] = 0;
        if (std::strcmp(have, target) == 0) return 1;
    }
    std::remove(link);
    if (symlink(target, link) != 0) {
        lglog("*** failed to link '%s'\n", link);
        return 0;
    }
    return 1;
}

const char *lobbysavedir() { return savedir; }

void lglog(const char *fmt, ...)
{
    char path[1100];
    snprintf(path, sizeof path, "%s/lobbylog.txt", savedir);
    va_list ap;
    va_start(ap, fmt);
    vlog(path, fmt, ap);
    va_end(ap);
}

void lggamelog(int lg, const char *fmt, ...)
{
    char path[1400];
    lgfolder(lg, path, sizeof path);
    // Tested before the file name is appended to the same buffer. Without a folder the line
    // reaches only the program's log.
    const bool have = direxists(path);
    snprintf(path + std::strlen(path), sizeof path - std::strlen(path), "/gamelog.txt");
    va_list ap;
    va_start(ap, fmt);
    vlog(have ? path : nullptr, fmt, ap);
    va_end(ap);
}

void lgcfgpath(int lg, char *buf, int n) { snprintf(buf, n, "%s/srvgame_%s.cfg", savedir, lobbyrec(lg).name); }
void lgfolder(int lg, char *buf, int n) { snprintf(buf, n, "%s/srvgame_%s", savedir, lobbyrec(lg).name); }

int savelobbygame(int lg)
{
    char path[1400], temp[1500];
    lgcfgpath(lg, path, sizeof path);
    FILE *f = openreplace(path, temp, sizeof temp);
    if (!f) {
        lglog("*** failed to write cfg-file '%s'\n", path);
        return 0;
    }
    const int ok = writelgcfg(lobbyrec(lg), f);
    // closereplace() stands first in the test so that it runs, and the file is closed, even when
    // writelgcfg() failed.
    if (closereplace(f, temp, path) != 0 || !ok) {
        lglog("*** failed to write cfg-file '%s'\n", path);
        return 0;
    }
    return 1;
}

int loadlobbygames()
{
    lglog("----- loadlobbygames (%s) -----\n", savedir);
    setlobbydeletehook(ondelete);
    DIR *d = opendir(savedir);
    if (!d) return 0;
    int loaded = 0;
    while (dirent *e = readdir(d)) {
        const char *fn = e->d_name;
        const size_t len = std::strlen(fn);
        // The prefix takes 8 bytes and the ending 4, so 13 is the shortest length that leaves a
        // name: "srvgame_a.cfg" gives 13 - 12 = 1 byte. The game folders share the prefix but fail
        // on the ending.
        if (std::strncmp(fn, "srvgame_", 8) != 0 || len < 13 || std::strcmp(fn + len - 4, ".cfg") != 0) continue;
        lglog("loadlobbygame entry '%s'\n", fn);
        char name[64] = "";
        if (len - 12 >= sizeof name) continue;
        std::memcpy(name, fn + 8, len - 12);
        if (len - 12 >= 32 || badgamename(name, 0, 0)) {
            lglog("*** failed to parse cfg-file '%s'\n", fn);
            continue;
        }
        const int lg = freelobbygame();
        if (lg < 0) {
            lglog("*** out of lobbygames\n");
            break;
        }
        lobbygame &g = lobbyrec(lg);
        clearlobbygame(g);
        std::snprintf(g.name, sizeof g.name, "%s", name);
        lglog("loadlobbygame: %s\n", name);
        char path[1400];
        lgcfgpath(lg, path, sizeof path);
        FILE *f = openregular(path);
        int what = 0;
        const int got = f ? readlgcfg(g, f, &what) : 0;
        if (f) std::fclose(f);
        // A positive answer is the version of the file, used as such below; zero and less are
        // failures, and a file that could not be opened counts as 0.
        if (got <= 0) {
            switch (got) {
            case 0: lglog("*** failed to open cfg-file '%s'\n", path); break;
            case -1: lglog("*** cfg-file has bad ver '%s'\n", path); break;
            case -2: lglog("*** bad status in cfg-file '%s' %d\n", path, what); break;
            case -3: lglog("*** bad era in cfg-file '%s' %d\n", path, what); break;
            case -4: lglog("*** bad nation in cfg-file '%s' %d\n", path, what); break;
            case -5: lglog("*** bad magic in cfg-file '%s' %d\n", path, what); break;
            default: lglog("*** failed to parse cfg-file '%s'\n", path); break;
            }
            // A game that has a world keeps its files for the admin to mend;
            // one without is only a broken set-up and goes.
            if (!hasworld(name)) {
                lglog("Deleting corrupted game '%s'\n", name);
                g.status = LGST_SETUP;
                deletelobbygame(lg);
            } else {
                clearlobbygame(g);
                g.status = LGST_EMPTY;
                deletelobbygame(lg);
            }
            continue;
        }
        // A loaded game must not stay marked empty, or lobbytick(), lobbycleanup() and the name
        // check in createlobbygame() would pass it over.
        g.status = g.status == LGST_EMPTY ? LGST_SETUP : g.status;
        lglog("loadlgconf %d '%s' ver %d\n", lg, name, got);
        for (int s = 0; s <= g.lastslot; s++)
            lglog("loadcfg %d, ctrl %d, nat %d, team %d\n", s, g.sctrl[s], g.snat[s], g.steam[s]);
        if (got < LGCFGVERSION) savelobbygame(lg);
        mkdirsf("%s/srvgame_%s", savedir, name);
        linklobbygame(lg);
        resumelobbygame(lg);
        loaded++;
    }
    closedir(d);
    lglog("loaded %d lobbygames\n", loaded);
    return loaded;
}

// Makes its refusals before it claims a record, so a bad name, a name in use or a creator at the
// limit changes nothing. The folder, link and file are made only after the record is filled.
int createlobbygame(const char *name, const char *joinpass, int era, int64_t creator)
{
    if (!name || std::strlen(name) > 31 || badgamename(name, 0, 0)) return -1;
    int mine = 0;
    for (int i = 0; i <= lastlobbygame(); i++) {
        const lobbygame &o = lobbyrec(i);
        if (o.status == LGST_EMPTY) continue;
        if (std::strcmp(o.name, name) == 0) return -4;
        // Finished games do not count towards the limit: four active and three finished ones give
        // 4 and allow another, five active ones give -6.
        if (o.creator == creator && o.status > 0 && o.status != LGST_FINISHED) mine++;
    }
    if (mine >= MAXGAMESPERPLAYER) return -6;
    const int lg = freelobbygame();
    if (lg < 0) return -7;
    lobbygame &g = lobbyrec(lg);
    clearlobbygame(g);
    lglog("creating lobbygame '%s', era %d\n", name, era);
    std::snprintf(g.name, sizeof g.name, "%s", name);
    // An era outside 1 to 3 becomes 1 rather than refusing the game.
    g.set.era = (uint8_t)(era >= 1 && era <= 3 ? era : 1);
    char plain[32];
    std::snprintf(plain, sizeof plain, "%s", joinpass ? joinpass : "");
    // The password is cut to 31 bytes and put in lower case before it is hashed, so whatever
    // checks a typed password against the hash has to do the same.
    lowercase(plain);
    if (plain[0] && !hashpassword(plain, g.joinpass)) {
        g.status = LGST_EMPTY;
        deletelobbygame(lg);
        return -7;
    }
    if (plain[0]) g.flags |= LGF_PASSWORD;
    for (;;) {
        // Gives 1 to 0x7ffffffe, so an id is never 0 and fits a signed 32-bit number. A draw that
        // another game already holds is thrown away and repeated.
        const int64_t id = 1 + (int64_t)randombytes_uniform(0x7ffffffe);
        bool taken = false;
        for (int i = 0; i <= lastlobbygame() && !taken; i++)
            taken = lobbyrec(i).status != LGST_EMPTY && lobbyrec(i).gameid == id;
        if (!taken) {
            g.gameid = id;
            break;
        }
    }
    g.creator = creator;
    g.timeleft = -1;
    g.quickhost = 1;
    const int ctrl[4] = {LGC_OPEN, LGC_OPEN, 12, 12};
    for (int s = 0; s < 4; s++) {
        g.sctrl[s] = (int8_t)ctrl[s];
        g.snat[s] = 995;
    }
    // The highest slot index, not a count: four slots give 3, and loops run up to and including
    // it.
    g.lastslot = 3;
    g.status = LGST_SETUP;
    mkdirsf("%s/srvgame_%s", savedir, name);
    linklobbygame(lg);
    savelobbygame(lg);
    return lg;
}

void lobbytick(int seconds)
{
    for (int i = 0; i <= lastlobbygame(); i++) {
        lobbygame &g = lobbyrec(i);
        if (g.status == LGST_EMPTY) continue;
        g.age += seconds;
        g.idle += seconds;
    }
}

// Stops after the first deletion, so a caller with several idle games has to call again. A game
// idle for exactly 1900800 seconds (22 * 86400) stays; one second more and it goes.
int lobbycleanup()
{
    for (int i = 0; i <= lastlobbygame(); i++) {
        const lobbygame &g = lobbyrec(i);
        if (g.status == LGST_EMPTY || g.idle <= LOBBYIDLELIMIT) continue;
        lglog("cleanup: removing game %d '%s' due to idle (status %d)\n", i, g.name, g.status);
        deletelobbygame(i);
        return i;
    }
    return -1;
}

int64_t lobbyalias(int64_t id)
{
    if (!aliaskeyset) {
        crypto_shorthash_keygen(aliaskey);
        aliaskeyset = true;
    }
    unsigned char in[8], out[crypto_shorthash_BYTES];
    // Shifting lays the bytes out lowest first, so the hash input does not depend on the machine's
    // byte order.
    for (int i = 0; i < 8; i++) in[i] = (unsigned char)((uint64_t)id >> (8 * i));
    crypto_shorthash(out, in, sizeof in, aliaskey);
    uint64_t v = 0;
    for (int i = 0; i < 8; i++) v |= (uint64_t)out[i] << (8 * i);
    // Kept positive and apart from the identity itself.
    v &= 0x7fffffffffffffffULL;
    if (v == 0 || (int64_t)v == id) v ^= 0x4000000000000001ULL;
    return (int64_t)v;
}

// Reads the list anew at each call, so an edit to it takes effect without a restart.
int islobbyadmin(int64_t id)
{
    if (id == 0) return 0;
    char path[1100];
    snprintf(path, sizeof path, "%s/lobbyadmins", savedir);
    FILE *f = openregular(path);
    if (!f) return 0;
    char line[64];
    int found = 0;
    while (!found && std::fgets(line, sizeof line, f)) {
        char *end = nullptr;
        // Base 0 accepts decimal, hexadecimal and octal, so "0x10" matches 16 and "010" matches 8.
        // A line without a number leaves end at line and does not match.
        const long long v = std::strtoll(line, &end, 0);
        if (end != line && v == id) found = 1;
    }
    std::fclose(f);
    return found;
}

// The file's existence alone decides the answer: one that is empty or cannot be opened still gives
// 1, with an empty text in buf. A null buf asks for the state only.
int lobbymaintenance(char *buf, int n)
{
    char path[1100];
    snprintf(path, sizeof path, "%s/maintmsg.txt", savedir);
    if (!fileexists(path)) return 0;
    if (buf && n > 0) {
        buf[0] = 0;
        FILE *f = openregular(path);
        if (f) {
            const size_t got = std::fread(buf, 1, n - 1, f);
            buf[got] = 0;
            std::fclose(f);
        }
    }
    return 1;
}
