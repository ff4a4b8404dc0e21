/*
 * Builds one player's view of the troops in the provinces and answers questions from it.
 * cachearmysizes walks the provinces and, depending on who holds each, counts the player's own
 * units, takes a scout report or does both, with mergereport folding the report in. The results
 * land in one set of arrays indexed by province number, which the small getters read. A refill for
 * another player therefore replaces the former view, and changes in the world show only after the
 * next refill.
 */
#include "world/armies/armycache.h"

#include <utility>

#include "runtime/log.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/units/unit.h"

namespace {

std::array<int16_t, MAXLAND> cachecoms;
std::array<int32_t, MAXLAND> cacheunits;
std::array<int32_t, MAXLAND> cachetype1, cachecount1;
std::array<int32_t, MAXLAND> cachetype2, cachecount2;

bool cached(int lnr)
{
    return lnr >= 1 && lnr <= highestland && lnr < MAXLAND;
}

struct shown {
    int total = 0;
    int type1 = -1, count1 = 0;
    int type2 = -1, count2 = 0;
};

// Folds a scout report into what is shown. A type the report names again
// adds to its count, so one type never appears twice.
void mergereport(shown &s, int m, bool ally, int lnr)
{
    if (m < 0) return;
    int n, r1, c1, r2, c2;
    scoutreport(m, &n, &r1, &c1, &r2, &c2);
    // The whole report goes into the total, even when its types find no room among the two shown.
    s.total += n;
    // Allies' reports may name a type without its count: it is all of them.
    if (ally && r1 >= 0 && c1 == 0) c1 = n;
    if (ally) dbg("scoutally lnr %d, %d*%d, %d*%d\n", lnr, c1, r1, c2, r2);
    if (r1 == s.type1) {
        s.count1 += c1;
        c1 = 0;
    } else if (r1 == s.type2) {
        s.count2 += c1;
        c1 = 0;
    }
    if (r2 == s.type1) {
        s.count1 += c2;
        c2 = 0;
    } else if (r2 == s.type2) {
        s.count2 += c2;
        c2 = 0;
    }
    // A new type pushes out the second one only when it is more numerous. With 50 and 20 shown, a
    // new type of 60 replaces the 20, and the swap below makes the pair 60 and 50.
    if (c1 > s.count2) {
        s.type2 = r1;
        s.count2 = c1;
    }
    // Sorting before c2 is looked at makes it compete with the smaller of the two.
    if (s.count2 > s.count1) {
        std::swap(s.type1, s.type2);
        std::swap(s.count1, s.count2);
    }
    if (c2 > s.count2) {
        s.type2 = r2;
        s.count2 = c2;
    }
}

int livecoms(int player, int lnr)
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.lnr == lnr && r.hp > 0 && (player == -1 || r.owner == player)) n++;
    }
    return n;
}

} // namespace

void cachearmysizes(int player)
{
    dbg("Cache army sizes for player %d\n", player);
    if (highestland < 1) return;
    // The viewer -1 has no kingdom record to read filters from.
    const int32_t filters = (player >= 0 && player < MAXNATIONS) ? kingdom[player].kint1 : 0;
    for (int j = 1; j <= highestland && j < MAXLAND; j++) {
        cachecoms[j] = static_cast<int16_t>(livecoms(player, j));
        const landrec &l = land[j];
        const bool own = player == l.fortowner || player == l.owner;
        const bool allied = !own && (sameteam(l.owner, player) || sameteam(l.fortowner, player));
        shown s;
        auto countown = [&] {
            s.total = commonunits(player, j, &s.type1, &s.count1, &s.type2, &s.count2);
        };
        if (own) {
            countown();
            if (filters & filter_alliesinmine) mergereport(s, sctmsg2(player, j), true, j);
        } else if (allied) {
            // The filter decides only about the player's own troops; the report is added either
            // way.
            if (filters & filter_mytroopsallied) countown();
            mergereport(s, sctmsg2(player, j), true, j);
        } else if (player >= 0) {
            mergereport(s, sctmsg(player, j), false, j);
        }
        cacheunits[j] = s.total;
        // mergereport may leave the second type larger: an empty entry given a report of 10 and 30
        // ends as 10, then 30.
        if (s.count2 > s.count1) {
            std::swap(s.type1, s.type2);
            std::swap(s.count1, s.count2);
        }
        cachetype1[j] = s.type1;
        cachecount1[j] = s.count1;
        cachetype2[j] = s.type2;
        cachecount2[j] = s.count2;
    }
}

int cachedunits(int lnr)
{
    return cached(lnr) ? cacheunits[lnr] : 0;
}

int cachedcoms(int lnr)
{
    return cached(lnr) ? cachecoms[lnr] : 0;
}

void cachedtypes(int lnr, int *type1, int *count1, int *type2, int *count2)
{
    const bool ok = cached(lnr);
    if (type1) *type1 = ok ? cachetype1[lnr] : 0;
    if (count1) *count1 = ok ? cachecount1[lnr] : 0;
    if (type2) *type2 = ok ? cachetype2[lnr] : 0;
    if (count2) *count2 = ok ? cachecount2[lnr] : 0;
}
