/*
 * Keeps a sliding window of who played each hosted turn: update_stats appends a row from the order
 * files and controllers, and missedturns counts back through those rows.
 */
#include "net/server/stats.h"

#include "net/server/orderfiles.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"

gamestats &serverstats()
{
    static gamestats s;
    return s;
}

void update_stats(gamestats &s, const char *gname)
{
    int turn, key;
    if (!readworldhead(gname, &turn, &key, nullptr)) {
        fatalerror("update_stats: can't read fthrlnd");
        return;
    }
    // At highest 19, rows 1 to 19 move down to 0 to 18 and row 19 is rewritten.
    if (s.highest >= STATROWS - 1) {
        for (int r = 0; r < STATROWS - 1; r++) s.row[r] = s.row[r + 1];
    } else {
        s.highest++;
    }
    s.turn = turn;
    auto &row = s.row[s.highest];
    for (int n = 0; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        if (orderstate(gname, n, turn, key) != 0)
            row[n] = 1;
        else
            row[n] = c == 1 ? 0 : c == 2 ? -1 : -2;
    }
}

int missedturns(const gamestats &s, int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int k = 0;
    for (int r = s.highest; r >= 0 && s.row[r][nation] <= 0; r--) k++;
    return k;
}
