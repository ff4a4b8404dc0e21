/*
 * Writes a tab-separated text file of the nations in play into the game's folder, but leaves it
 * alone while nothing has changed. createstatusdump compares the world with checksums that
 * file-level variables keep from its previous call, and a new turn number, a missing file or a
 * difference makes it write. resetstatusdump returns that memory to its starting values.
 */
#include "host/reports/statusdump.h"

#include <cstdio>

#include "runtime/gamename.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int FIRSTNATION = 5;

// Not -1, because -1 is a real turn number here: the time before the game has started.
int lastturn = -999;
uint32_t lastsum[MAXNATIONS];
int64_t laststatus = -1;

bool listed(int n, int turnnbr)
{
    // A nation with a controller is listed on every turn; the tests below only add uncontrolled
    // ones before the start.
    if (kingdom[n].controller != 0) return true;
    return turnnbr == -1 && nation[n].rowstate != NATROW_EMPTY && nation[n].rowstate != NATROW_END &&
           nation[n].name[0] && nation[n].era == gameinfo.era;
}

// Remembers every nation's record and the status sum; true when any
// changed since the last call.
bool changed(const int16_t *status)
{
    bool any = false;
    // Runs to the end even after a difference, since each stored sum must be refreshed or the same
    // change would be reported again on the next call.
    for (int n = FIRSTNATION; n < MAXNATIONS; n++) {
        const uint32_t sum = checksum(&kingdom[n], sizeof kingdom[n]);
        if (sum != lastsum[n]) {
            lastsum[n] = sum;
            any = true;
        }
    }
    if (status) {
        int64_t s = 0;
        // Weighting by nation number makes a swap visible: states 1 and 2 for nations 5 and 6 give
        // 17, the other way round 16.
        for (int n = FIRSTNATION; n < MAXNATIONS; n++) s += (int64_t)n * status[n];
        if (s != laststatus) {
            laststatus = s;
            any = true;
        }
    }
    return any;
}

}  // namespace

void resetstatusdump()
{
    lastturn = -999;
    laststatus = -1;
    for (uint32_t &s : lastsum) s = 0;
}

void createstatusdump(const char *gname, int turnnbr, const int16_t *status)
{
    if (!settings.statusdump || !gname || !gname[0]) return;
    if (badgamename(gname, 1, 0)) return;
    char path[folderlen + 100];
    snprintf(path, sizeof path, "%s/%s/statusdump.txt", savepath, gname);
    // changed() runs every time so that its memory follows the world.
    const bool diff = changed(status);
    if (turnnbr == lastturn && fileexists(path) && !diff) return;

    dbg("createstatusdump '%s' %d\n", gname, turnnbr);
    mkdirsf("%s/%s", savepath, gname);
    // Written beside and renamed into place: a link planted at the name is
    // replaced, never written through.
    char temp[folderlen + 110];
    FILE *f = openreplace(path, temp, sizeof temp);
    if (!f) fatalerror("error creating statfile");
    fprintf(f, "Status for '%s'\n", gname);
    fprintf(f, "turn %d, era %d, mods %d, turnlimit %d\n", turnnbr, gameinfo.era, gameinfo.nmods + 1,
            settings.endturn);
    for (int n = FIRSTNATION; n < MAXNATIONS; n++) {
        if (!listed(n, turnnbr)) continue;
        fprintf(f, "Nation\t%d\t%d\t%d\t%d\t", n, teamleader(n), kingdom[n].controller,
                kingdom[n].aiset[0]);
        // Without a status array the column is filled with 9, so the number of columns stays the
        // same.
        if (status)
            fprintf(f, "%d\t", status[n]);
        else
            fprintf(f, "9\t");
        fprintf(f, "%s\t%s\t%s\n", nation[n].filestem, nation[n].name, nation[n].epithet);
    }
    if (closereplace(f, temp, path) != 0) fatal("could not write %s", path);
    lastturn = turnnbr;
}
