/*
 * Keeps past connections in a fixed array and copies them to and from a file. Entries 0 to
 * hprevcon are in use, and new ones go to the end, so entry 0 is the one added longest ago. Adding
 * and deleting change memory only; saveprevcons() has to follow for a change to last.
 */
#include "net/prevcons/prevcons.h"

#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"

prevcon prevcons[MAXPREVCONS];
int hprevcon = -1;

namespace {

void path(char *buf, int n) { snprintf(buf, static_cast<size_t>(n), "%s/prevcons", confpath); }

}  // namespace

void loadprevcons()
{
    char p[2600];
    path(p, sizeof p);
    FILE *f = openregular(p);
    if (!f) return;
    if (rdint(f) != PREVCONSMAGIC) {
        dbg("*** loadprevcons, bad magic\n");
        std::fclose(f);
        return;
    }
    const int ver = rdint(f);
    if (ver != PREVCONSVERSION) {
        dbg("loadprevcons, unknown ver %d\n", ver);
        std::fclose(f);
        return;
    }
    int h = rdint(f);
    // The number comes from the file and bounds an array index, so it is forced into range: 50
    // becomes 11, and -7 becomes -1, which skips the loop.
    if (h > MAXPREVCONS - 1) h = MAXPREVCONS - 1;
    if (h < -1) h = -1;
    int i = 0;
    for (; i <= h; i++) {
        prevcon &e = prevcons[i];
        // A cut file keeps the whole entries before the cut.
        if (!trygetnstring(e.address, f, sizeof e.address)) break;
        e.number = rdint(f);
        if (!trygetnstring(e.gname, f, sizeof e.gname)) break;
        // The password field is written empty; whatever an older file
        // holds there is read past and not kept.
        char skip[HDRSTRLEN];
        if (!trygetlcstring(skip, f, sizeof skip)) break;
        e.password[0] = 0;
    }
    // i counts the whole entries: a cut inside entry 3 leaves i at 3 and hprevcon at 2, so the
    // half-read entry is not in use.
    hprevcon = i - 1;
    std::fclose(f);
}

void saveprevcons()
{
    char p[2600];
    path(p, sizeof p);
    replacedfile out(p);
    if (!out.f) {
        fatalerror("failed to save prevcons");
        return;
    }
    wrint(PREVCONSMAGIC, out.f);
    wrint(PREVCONSVERSION, out.f);
    wrint(hprevcon, out.f);
    for (int i = 0; i <= hprevcon; i++) {
        // The order of the fields has to match loadprevcons(), and the empty password keeps its
        // place in it.
        put_string(prevcons[i].address, out.f);
        wrint(prevcons[i].number, out.f);
        put_string(prevcons[i].gname, out.f);
        // A lobby game's password is asked again rather than kept readable.
        pcs("", out.f);
    }
    if (out.commit() != 0) fatalerror("failed to save prevcons");
}

int addprevcon(const char *address, int number, const char *gname, const char *password)
{
    dbg("addprevcon: '%s' %d (%s)\n", address, number, gname);
    const bool lobby = std::strcmp(address, "lobby") == 0;
    for (int i = 0; i <= hprevcon; i++) {
        prevcon &e = prevcons[i];
        // A lobby game is the same by name, whatever its number; a server only by address and port
        // together, so two ports at one address make two entries.
        const bool same = lobby ? (!std::strcmp(e.address, "lobby") && !std::strcmp(e.gname, gname))
                                : (std::strcmp(e.address, "lobby") != 0 && e.number == number &&
                                   !std::strcmp(e.address, address));
        if (!same) continue;
        e.number = number;
        mystrcpy(e.gname, gname, sizeof e.gname);
        mystrcpy(e.password, password, sizeof e.password);
        return i;
    }
    // A full list has hprevcon at 11. Dropping entry 0 brings it to 10, and the new entry takes
    // index 11.
    if (hprevcon >= MAXPREVCONS - 1) delprevcon(0);
    const int i = ++hprevcon;
    prevcon &e = prevcons[i];
    mystrcpy(e.address, address, sizeof e.address);
    e.number = number;
    mystrcpy(e.gname, gname, sizeof e.gname);
    mystrcpy(e.password, password, sizeof e.password);
    return i;
}

void delprevcon(int index)
{
    if (index < 0 || index > hprevcon) return;
    for (int i = index; i < hprevcon; i++) prevcons[i] = prevcons[i + 1];
    // The last slot still holds a copy after the move, password included, so it is blanked.
    prevcons[hprevcon] = prevcon{};
    hprevcon--;
}
