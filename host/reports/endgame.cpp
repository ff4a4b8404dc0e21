/*
 * Scores the nations at the end of a game, writes the best of them to a text file, and feeds each
 * turn's number to the score list and the graph rights. writeendstats scores and sorts the
 * nations, then calls endscore again for the few it prints, to get the parts behind each total.
 */
#include "host/reports/endgame.h"

#include <cstdio>
#include <utility>

#include "scene3d/progress.h"
#include "host/driver/hoststate.h"
#include "host/phases/sequence.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "world/game/scorelist.h"
#include "runtime/folders.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int FIRSTNATION = 5;
constexpr int PLACES = 5;

}  // namespace

// Ten provinces, dominion 4 and 7 in two provinces and research 520 give 100 * 10 + (14 + 17) + 10
// = 1041. Each part may be null, and the parts are filled in even when the score is 0 for want of
// a province.
int endscore(int n, int *provs, int *dom, int *res)
{
    int p = 0, v = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (land[l].fortowner == n) p++;
        const int d = fd(n, l);
        // Each province with positive dominion adds a flat 10, so wide dominion outweighs the same
        // strength piled up in one place.
        if (d > 0) v += d + 10;
    }
    const int r = grs(n);
    if (provs) *provs = p;
    if (dom) *dom = v;
    if (res) *res = r;
    return p == 0 ? 0 : 100 * p + v + r / 50;
}

void writeendstats(const char *gname)
{
    static int score[MAXNATIONS], who[MAXNATIONS];
    for (int n = 0; n < MAXNATIONS; n++) {
        who[n] = n;
        score[n] = 0;
        // Left at score 0, these nations sort behind the positive scores and are never printed.
        if (n < FIRSTNATION || kingdom[n].controller == 0) continue;
        score[n] = endscore(n, nullptr, nullptr, nullptr);
        dbg("%s got score %d\n", nation[n].name, score[n]);
    }
    // Swaps only past a strictly smaller predecessor: equal scores keep
    // the nations' order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < MAXNATIONS; i++)
            if (score[i - 1] < score[i]) {
                // The two arrays are swapped together so that who[p] stays the nation that earned
                // score[p].
                std::swap(score[i - 1], score[i]);
                std::swap(who[i - 1], who[i]);
                swapped = true;
            }
    }
    char path[folderlen + 100];
    snprintf(path, sizeof path, "%s/%s/endstats.txt", savepath, gname);
    char temp[folderlen + 110];
    FILE *f = openreplace(path, temp, sizeof temp);
    if (!f) fatal("failed to create %s", path);
    fprintf(f, "Result of %s at turn %d\n", gname, turn);
    for (int p = 0; p < PLACES; p++) {
        // With fewer than five positive scores the remaining places are left out.
        if (score[p] <= 0) continue;
        int provs, dom, res;
        endscore(who[p], &provs, &dom, &res);
        fprintf(f, "Place %d: %s (prov %d, dom %d, res %d)\n", p + 1, nation[who[p]].name, provs, dom,
                res);
    }
    fprintf(f, "\n");
    if (closereplace(f, temp, path) != 0) fatal("failed to write %s", path);
}

void updateendstats(int turnnbr)
{
    dbg2("host: updateendstats (turn %d)\n", turnnbr);
    updatescorelist(turnnbr);
    showprogress("");
    updategraphknowers(turnnbr);
}

// The two steps of updateendstats as separate calls, both for the current turn.
void scoregraphsofturn() { updatescorelist(turn); }

void graphknowersofturn() { updategraphknowers(turn); }
