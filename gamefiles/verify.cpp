#include "gamefiles/verify.h"

#include <cstdio>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/filebounds.h"
#include "world/nations/nationend.h"
#include "runtime/gamename.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

constexpr const char *CORRUPTTEXT = "Error: corrupted file\n";
constexpr const char *ROTTENTEXT = "Error: something is rotten\n";

// The header of a file: game number, turn and turn key. The sound order
// files' are kept until the world file's is read, so that one the host
// would not merge (another game, an older turn, another hosting of the
// turn) is reported stale.
struct filehead {
    bool read;
    int gamenbr, turnnbr, turnkey;
};
filehead sound[MAXNATIONS];

void okreport(const char *report, const filehead &h, const char *stale)
{
    char text[400];
    snprintf(text, sizeof text, "2h file is OK!\n  gamenbr %d\n  turnnbr %d\n  stardate %d%s", h.gamenbr,
             h.turnnbr, h.turnkey, stale);
    savefilestr(report, text);
}

// The line a sound order file gets when the host would not use it; empty
// when it would.
void staleline(const filehead &w, int gamenbr, int turnnbr, int turnkey, char *out, int n)
{
    out[0] = 0;
    if (gamenbr != w.gamenbr)
        snprintf(out, n, "\nStale: from another saved game (gamenbr %d)\n", w.gamenbr);
    else if (turnnbr < w.turnnbr)
        snprintf(out, n, "\nStale: too old, the game is at turn %d\n", w.turnnbr);
    else if (turnnbr != w.turnnbr || turnkey != w.turnkey)
        snprintf(out, n, "\nStale: from an alternate universe (turn %d, stardate %d)\n", w.turnnbr,
                 w.turnkey);
}

bool reportpath(char *report, int n, const char *gname, int nat)
{
    const char *stem = nation[nat].filestem;
    const int len = snprintf(report, n, "%s/%s/%s.chk", savepath, gname, stem);
    return stem[0] && len >= 0 && len < n;
}

// The report of one nation's order file, or null when it has none.
void verifyorders(const char *gname, int nat)
{
    sound[nat].read = false;
    char report[folderlen + 300];
    if (!reportpath(report, sizeof report, gname, nat))
        return;
    char orders[2600];
    if (!gamefilepath(orders, sizeof orders, gname, 0, nat, 0))
        return;
    if (fileexists(report))
        remove(report);
    // Judged by its name and size first: a FIFO or a file beyond any order
    // file's size is reported unread.
    const filefit fit = checkfilefit(orders, filekind::orders);
    if (fit == filefit::missing)
        return;
    if (fit != filefit::fits) {
        fitsbound(orders, filekind::orders);
        savefilestr(report, CORRUPTTEXT);
        return;
    }

    if (!checkcrc(orders)) {
        savefilestr(report, CORRUPTTEXT);
        return;
    }
    // An order file comes from a player: any header it has that the host
    // would refuse is reported, and the check goes on with the next nation.
    int turnnbr = -1, turnkey = 0;
    char hdr1[HDRSTRLEN];
    FILE *f = rfh(gname, 0, -1, 0, nat, &turnnbr, hdr1, 1, nullptr, &turnkey);
    if (!f) {
        savefilestr(report, ROTTENTEXT);
        return;
    }
    fclose(f);
    sound[nat] = filehead{true, filegamenumber, turnnbr, turnkey};
    okreport(report, sound[nat], "");
}

}  // namespace

void verifygame(const char *gname)
{
    if (!gname || badgamename(gname, 1, 0)) {
        mess("verify: '%s' is no game name\n", gname ? gname : "");
        return;
    }
    movenationend();
    for (int n = 0; n < MAXNATIONS; n++) {
        if (nation[n].rowstate == NATROW_END)
            break;
        verifyorders(gname, n);
    }

    // A report left from an earlier check must not outlive its world file.
    char report[folderlen + 300];
    snprintf(report, sizeof report, "%s/%s/ftherlnd.chk", savepath, gname);
    if (fileexists(report))
        remove(report);
    int turnnbr = -1, turnkey = 0;
    FILE *f = rfh(gname, 0, -1, 1, -1, &turnnbr, nullptr, 0, nullptr, &turnkey);
    if (!f)
        return;
    fclose(f);
    const filehead world{true, filegamenumber, turnnbr, turnkey};
    char text[200];
    snprintf(text, sizeof text, "Fatherland file\n  gamenbr %d\n  turnnbr %d\n  stardate %d\n",
             world.gamenbr, world.turnnbr, world.turnkey);
    savefilestr(report, text);
    for (int n = 0; n < MAXNATIONS; n++) {
        if (nation[n].rowstate == NATROW_END)
            break;
        if (!sound[n].read)
            continue;
        char stale[200], chk[folderlen + 300];
        staleline(world, sound[n].gamenbr, sound[n].turnnbr, sound[n].turnkey, stale, sizeof stale);
        if (!stale[0] || !reportpath(chk, sizeof chk, gname, n))
            continue;
        mess("verify: the 2h file of %s is stale\n", nation[n].filestem);
        okreport(chk, sound[n], stale);
    }
}
