// Single commanders in special roles: holy men claiming thrones and walking
// to unclaimed ones, the nation's prophet, and a champion for the arena.
#include <algorithm>

#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "host/check/bugtrap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/aivalues.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/magic/enchquery.h"
#include "world/nations/bless.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/monage.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"

namespace {

constexpr nkey nk_claim = static_cast<nkey>(276);
constexpr uint64_t f2_pretender = uint64_t{1} << 10;
constexpr int ench_arena = 38;       // the champions' arena is open
constexpr int ench_arenamages = 39;  // the arena where mages fight weakened
constexpr int PROPHETSCORE = 350;
constexpr int ARENASCORE = 300;

int lastcom() { return std::min(highestcom, MAXCOMS - 1); }
// The last valid province index; highestland is inclusive, as highestcom is.
int top() { return std::min(highestland, MAXLAND - 1); }

bool isgodunit(int c) { return (unit[com[c].unr].flags2 & f2_pretender) != 0; }
bool isprophet(int c) { return (unit[com[c].unr].flags & ufbit(uf1_prophet)) != 0; }

// A high priest, or the pretender himself, may claim a throne.
bool claimer(int c) { return gm(c, 9) > 2 || isgodunit(c); }

// An unclaimed throne among the sites the fort holder knows. The site sums
// stop reading at the claim key itself until the throne is claimed, so the
// site rows are read here as the claiming does.
bool unclaimedthrone(int p)
{
    const landrec &l = land[p];
    // Besides ruling out claimed thrones, this keeps fortowner a valid index into siteknown below.
    if (l.claimed >= 1 || l.fortowner < 0 || l.fortowner >= LANDNATIONS) return false;
    for (int slot = 0; slot < LANDSITES; slot++) {
        const int s = l.sites[slot];
        if (s <= 0 || s >= MAXSITES || !l.siteknown[l.fortowner][slot]) continue;
        // The attribute list ends at the first zero key, or at siteattrcap when it is full. A
        // claim key with value 0 does not count as a throne.
        for (int a = 0; a < siteattrcap && site[s].attr[a][0] != 0; a++)
            if (site[s].attr[a][0] == keynr(nk_claim) && site[s].attr[a][1] != 0) return true;
    }
    return false;
}

}  // namespace

void ai_claimthrones(int nation)
{
    dbg2("ai_claimthrones\n");
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !claimer(c) || !sameteam(land[p].fortowner, nation) || !unclaimedthrone(p)) continue;
        // One claimer is enough for a province, so once a commander there has the order the others
        // stay free for other work.
        if (aicountcoms(p, ho_claimthrone) > 0) continue;
        // The base of 500 lies above the 350 of a prophet order and the 300 of an arena order, so
        // a claim can replace either when given earlier in the turn.
        const int score = drn(2000) + 500;
        if (aigive(c, score, ho_claimthrone)) dbg2("%s claiming (good %d)\n", com[c].name, score);
    }
    bugtrap(0, "after claimthrones");
}

// Works in two passes: first it gathers the thrones, then it offers them to each mobile claimer.
// It must run after ai_claimthrones, since thrones where a claim is already ordered are left out.
void ai_move2thrones(int nation)
{
    bugtrap(0, "before move2thrones");
    dbg2("ai_move2thrones\n");
    // The thrones the nation's own forts guard, waiting to be claimed.
    static int thrones[MAXLAND];
    int nt = 0;
    for (int q = 1; q <= top(); q++) {
        if (land[q].fortowner != nation || !sameteam(land[q].owner, nation)) continue;
        if (!unclaimedthrone(q) || aicountcoms(q, ho_claimthrone) > 0) continue;
        // Each province is entered at most once and q stays below MAXLAND, so the array cannot
        // overflow.
        thrones[nt++] = q;
    }
    if (nt == 0) return;
    for (int c = 0; c <= lastcom(); c++) {
        if (comprov(c, nation) < 0 || !claimer(c) || isimmobile(com[c].unr)) continue;
        // There is no break after a success: each remaining throne is offered too, with a freshly
        // drawn score.
        for (int i = 0; i < nt; i++) {
            const int score = 200 + drn(100);
            if (aimoveorder(c, thrones[i], score))
                dbg2("%s moving to throne lnr %d (good %d)\n", com[c].name, thrones[i], score);
        }
    }
}

// Scores the eligible commanders and tries only the best one; if his order is refused, no
// runner-up is asked.
void ai_prophet(int nation)
{
    const kingdomrec &k = kingdom[nation];
    if (isdisciple(nation) || hasdisciples(nation) || k.prophet >= 0) return;
    const bool sleeping = dominion[nation].prison == 1 || dominion[nation].prison == 2;
    int best = -1, bestscore = 0;
    for (int c = 0; c <= lastcom(); c++) {
        if (comprov(c, nation) < 0 || isgodunit(c) || isprophet(c) || c == k.god) continue;
        // A quarter of the candidates are passed over at random, so the strongest is not certain
        // to be chosen.
        if (rndn(100) <= 24) continue;
        const int u = com[c].unr;
        const int h = gm(c, 9);
        // Strength is the base and priest level shifts it. A strength of 30 becomes 50 at level 3
        // but 10 at level 2, which misses the threshold of 35 below; levels 0 and 1 change
        // nothing.
        int score = unitstr(u);
        if (h >= 4) score += 50;
        else if (h == 3) score += 20;
        else if (h == 2) score -= 20;
        if (monster[unit[u].mnr].flags2 & m2_noleader) score -= 40;
        // With the god away, the prophet is the faith's only voice.
        if (sleeping) score += rndn(25);
        // The test on best lets the first candidate in even when his score is zero or negative.
        if (best < 0 || score > bestscore) {
            best = c;
            bestscore = score;
        }
    }
    if (best < 0 || bestscore <= 35) return;
    // The order carries the fixed score, not bestscore, which served only to compare the
    // candidates.
    if (aigive(best, PROPHETSCORE, ho_prophet))
        dbg2("%s becoming prophet (good %d)\n", com[best].name, PROPHETSCORE);
}

void ai_arena(int nation)
{
    // If both arenas are open, the one that weakens mages decides the scoring.
    const bool mages = findench(ench_arenamages, -1, -1) >= 0;
    if (!mages && findench(ench_arena, -1, -1) < 0) return;
    int best = -1, bestscore = 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || land[p].fortowner != nation || !aicanuse(c)) continue;
        if (rndn(100) >= 50) continue;
        const int u = com[c].unr;
        int home = -1, time = -1;
        // home and time only receive canreform's results; the return value alone decides, and 0 or
        // more rules the commander out.
        if (isgodunit(c) || canreform(u, &home, &time) >= 0) continue;
        int score = unitstr(u);
        // Tested before magic, so a prophet who is also a mage never gets the bonus of 30. For
        // other mages a strength of 40 counts as 70 in the ordinary arena and 20 in the weakened
        // one.
        if (c == kingdom[nation].prophet || isprophet(c)) {
            if (mages) score /= 2;
        } else if (magicuser(c)) {
            score = mages ? score / 2 : score + 30;
        }
        if (best < 0 || score > bestscore) {
            best = c;
            bestscore = score;
        }
    }
    // The nation sends one champion at most: nobody goes if a commander already has the deathmatch
    // order.
    if (best < 0 || bestscore <= 10 || findcom(nation, -1, ho_deathmatch) >= 0) return;
    if (aigive(best, ARENASCORE, ho_deathmatch, 0))
        dbg2("%s going to arena (good %d)\n", com[best].name, ARENASCORE);
}
