/*
 * Keeps the table of lobby games and the rules that work on one record: clearing, finding a free
 * one, checking a start, deleting, and converting the schedule. The functions that need the table
 * reach it through one accessor, which allocates it on the first call. The last index bounds the
 * scans: taking a free record can raise it and deleting can lower it. The era lookup and the
 * delete hook are optional, and their steps are skipped while they are unset.
 */
#include "net/lobby/lobbygame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runtime/exit.h"

namespace {

// 25000 records of some ten kilobytes each: made on first use and zeroed
// by the system page by page, so a lobby of a few games costs little.
struct lgtable {
    lobbygame *recs = nullptr;
    int last = -1;
    int (*eraof)(int) = nullptr;
    void (*ondelete)(int) = nullptr;
};

lgtable &table()
{
    static lgtable t;
    if (!t.recs) {
        // Zeroed memory gives each new record status 0, LGST_EMPTY, so the whole table starts out
        // free.
        t.recs = static_cast<lobbygame *>(std::calloc(MAXLOBBYGAMES, sizeof(lobbygame)));
        fatalif(t.recs == nullptr, "out of memory for the lobby games");
    }
    return t;
}

}  // namespace

// The table is never moved or resized, so the reference stays good for later calls.
lobbygame &lobbyrec(int i)
{
    fatalif(i < 0 || i >= MAXLOBBYGAMES, "bad lobby game index");
    return table().recs[i];
}

int lastlobbygame() { return table().last; }

void setlastlobbygame(int i)
{
    fatalif(i < -1 || i >= MAXLOBBYGAMES, "bad last lobby game");
    table().last = i;
}

void clearlobbygame(lobbygame &g)
{
    // This sets the settings block to its own defaults, such as era 1. The lines below handle
    // fields where zero has a meaning of its own: a zero controller would be an open slot.
    g = lobbygame{};
    g.lastslot = -1;
    g.timeleft = -1;
    g.interval = 24.0f;
    for (int i = 0; i < LGSLOTS; i++) g.sctrl[i] = LGC_REMOVED;
    for (int i = 0; i < LGNATIONS; i++) g.nturn[i] = -1;
}

int freelobbygame()
{
    lgtable &t = table();
    for (int i = 0; i < MAXLOBBYGAMES; i++) {
        if (t.recs[i].status != LGST_EMPTY) continue;
        if (i > t.last) t.last = i;
        // The record is not marked as taken: until the caller sets a status, another call returns
        // the same index.
        return i;
    }
    return -1;
}

void setlobbyeraof(int (*eraof)(int nation)) { table().eraof = eraof; }
void setlobbydeletehook(void (*hook)(int lg)) { table().ondelete = hook; }

// Slots are checked in order and the first failure decides the answer; team and head-count rules
// come after, once the totals are known.
int lobbystartcheck(int lg, int64_t player, int isadmin)
{
    const lobbygame &g = lobbyrec(lg);
    const lgtable &t = table();
    const bool teams = (g.set.gameflags & GF_TEAMS) != 0;
    int gods[16] = {}, disciples[16] = {};
    int humans = 0, ais = 0, loose = 0;
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
        const int ctrl = g.sctrl[s];
        if (ctrl == LGC_REMOVED) continue;
        if (ctrl == LGC_OPEN) return -2;
        if (g.sflags[s] & LGS_RULEBREAK) return -10;
        if (ctrl == LGC_HUMAN && !g.spret[s][0]) return -6;
        const int nat = g.snat[s];
        // Nations below 5 may appear more than once and skip the era test. Comparing with earlier
        // slots only still covers each pair.
        if (nat >= 5 && nat < LGNATIONS) {
            for (int o = 0; o < s; o++)
                if (g.sctrl[o] != LGC_REMOVED && g.snat[o] == nat) return -3;
            if (t.eraof) {
                const int era = t.eraof(nat);
                if (era > 0 && era != g.set.era) return -9;
            }
        }
        if (teams) {
            const int team = g.steam[s];
            if (team >= 1 && team <= 15) {
                // A disciple outside teams 1 to 15 is counted as loose; a god without a team is
                // not counted.
                if (g.sflags[s] & LGS_DISCIPLE) disciples[team]++;
                else gods[team]++;
            } else if (g.sflags[s] & LGS_DISCIPLE) {
                loose++;
            }
        }
        if (ctrl == LGC_HUMAN) humans++;
        else if (ctrl > 9) ais++;
    }
    if (teams) {
        for (int team = 1; team <= 15; team++) {
            if (gods[team] > 1) return -7;
            if (disciples[team] > 0 && gods[team] == 0) return -8;
        }
        if (loose > 0) return -11;
    }
    // One human and one computer player pass here only for an administrator; an administrator
    // alone gets -5 from the next test.
    if (humans < 1 || (humans == 1 && !isadmin)) return -4;
    if (humans + ais < 2) return -5;
    if ((g.set.gameflags & GF_ANYSTART) || g.creator == player) return 1;
    return -12;
}

void deletelobbygame(int lg)
{
    lgtable &t = table();
    lobbygame &g = lobbyrec(lg);
    // The hook must run before the clearing, while the record still holds the game's data.
    if (t.ondelete && g.status != LGST_EMPTY) t.ondelete(lg);
    clearlobbygame(g);
    g.status = LGST_EMPTY;
    while (t.last >= 0 && t.recs[t.last].status == LGST_EMPTY) t.last--;
}

schedulerec lgschedof(const lobbygame &g)
{
    schedulerec s;
    for (int d = 0; d < 7; d++) {
        // A byte of 21 means hour 20; 0 or anything above 24 gives -1, no fixed hour.
        s.hosttime[d] = g.schedule[d] >= 1 && g.schedule[d] <= 24 ? g.schedule[d] - 1 : -1;
        s.pauseday[d] = g.schedule[7 + d] != 0;
    }
    const float h = std::isfinite(g.interval) ? g.interval : 0.0f;
    // Hours become whole minutes: 1.5 gives 90. Zero, negative, non-finite values and 360 hours or
    // more give 0.
    s.hostinterval = h > 0 && h < 24 * 15 ? (int)std::lround(h * 60) : 0;
    s.quickhost = g.quickhost;
    s.maxholdups = g.holdups;
    return s;
}

void lgsetschedule(lobbygame &g, const schedulerec &s)
{
    for (int d = 0; d < 7; d++) {
        g.schedule[d] = (uint8_t)(s.hosttime[d] >= 0 && s.hosttime[d] <= 23 ? s.hosttime[d] + 1 : 0);
        g.schedule[7 + d] = (uint8_t)(s.pauseday[d] != 0);
    }
    g.interval = s.hostinterval > 0 ? (float)s.hostinterval / 60.0f : 0.0f;
    g.quickhost = (uint8_t)(s.quickhost != 0);
    // Limited before the cast, so 300 is kept as 255 instead of wrapping to 44.
    g.holdups = (uint8_t)(s.maxholdups < 0 ? 0 : s.maxholdups > 255 ? 255 : s.maxholdups);
}
