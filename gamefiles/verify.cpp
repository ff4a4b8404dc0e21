#include "gamefiles/verify.h"

#include <cstdio>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/filebounds.h"
#include "world/nations/nationend.h"
#include "net/gamename.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "startup/folders.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

constexpr const char *CORRUPTTEXT = "Error: corrupted file\n";
constexpr const char *ROTTENTEXT = "Error: something is rotten\n";

// The report of one nation's order file, or null when it has none.
void verifyorders(const char *gname, int nat)
{
    const char *stem = nation[nat].filestem;
    char report[folderlen + 300];
    int len = snprintf(report, sizeof report, "%s/%s/%s.chk", savepath, gname, stem);
    if (!stem[0] || len < 0 || len >= (int)sizeof report)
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
    char text[200];
    snprintf(text, sizeof text, "2h file is OK!\n  gamenbr %d\n  turnnbr %d\n  stardate %d",
             filegamenumber, turnnbr, turnkey);
    savefilestr(report, text);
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
    char text[200];
    snprintf(text, sizeof text, "Fatherland file\n  gamenbr %d\n  turnnbr %d\n  stardate %d\n",
             filegamenumber, turnnbr, turnkey);
    savefilestr(report, text);
}
