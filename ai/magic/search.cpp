// How a computer nation's mages look for magic sites and use the ones they
// know: dedicated searchers, the odd opportunistic search, and entering
// sites that summon or open the void.
#include <algorithm>

#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/magesearch.h"
#include "world/armies/moveflags.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/sites.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// How many random walks a dedicated searcher tries in one turn while looking for a province to
// search.
constexpr int WALKTRIES = 100;
constexpr int SEARCHSCORE = 150;
constexpr int nk_voidgate = 57;
constexpr int nk_summon = 550;
constexpr ukey uk_voidprogress = K(206);  // the void summoning under way
constexpr uint64_t f2_pretender = uint64_t{1} << 10;

// Last commander index the loops may touch; the cap keeps them inside the table when highestcom
// stands at or past MAXCOMS.
int lastcom() { return std::min(highestcom, MAXCOMS - 1); }

// A site of the province the commander's nation knows and he may enter;
// -1 none.
int enterable(int c, int nation, int p, int slot)
{
    // Answers the site number, but ces and the enter order take the slot, so callers must keep
    // both.
    const int s = land[p].sites[slot];
    if (s <= 0 || s >= MAXSITES || !land[p].siteknown[nation][slot]) return -1;
    return ces(c, slot) > 0 ? s : -1;
}

// The weight of a summoning key of a site; 0 for any other key.
int summonweight(int key)
{
    // From 551 on the weight climbs one step every two keys: 551 and 552 give 1, 553 and 554 give
    // 2, up to 559, which gives 5.
    if ((key >= 341 && key <= 343) || key == nk_summon) return 1;
    if (key >= 551 && key <= 559) return (key - 549) / 2;
    return 0;
}

}  // namespace

// Gives commanders flagged ded_searcher a search where they stand, or else a move to a province
// found by random walk. Both the land and its fort must be the nation's own, where ai_search also
// accepts its team's.
void ai_dedsearch(int nation)
{
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !(unit[com[c].unr].flags & ded_searcher)) continue;
        if (land[p].owner != nation || land[p].fortowner != nation || !haspaths(c)) continue;
        const int score = 175 + dn(50);
        if (score < aiscore[c] || rho(c) != 1) continue;
        // Searching here comes before moving: once this province can be searched the commander is
        // done, even if the order is refused.
        if (cansearch(c, p)) {
            if (aigiveafterrho(c, score, ho_search))
                dbg2("%s dedicated search (good %d)\n", com[c].name, score);
            continue;
        }
        const int flags = armymove(c);
        int q = 0;
        // A walk takes at most two steps through land of the same team and may end where it began,
        // so it is repeated until it meets a searchable province the commander has a path to.
        for (int k = 0; k < WALKTRIES; k++) {
            q = teamwalk(p, 2, flags);
            if (cansearch(c, q) > 0 && comfindpath(c, p, q, flags) > 0) break;
        }
        if (q <= 0 || q == p || rho(c) != 1) continue;
        if (aigiveafterrho(c, score, ho_move, q)) {
            // Gems are handed out only after the move order was accepted.
            aigivegems(c, 1);
            dbg2("%s dedicated search move to %d (good %d)\n", com[c].name, q, score);
        }
    }
}

// Gives at most one search order a call, since it returns after the first one accepted; commanders
// earlier in the table get the first chance.
void ai_search(int nation)
{
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !sameteam(land[p].owner, nation) || !sameteam(land[p].fortowner, nation)) continue;
        if (!haspaths(c)) continue;
        // Weak commanders search more often.
        if (rndn(300) < comstr(c)) continue;
        // A site counts when it is present, still unknown to the nation and within the commander's
        // level in its path. This reads the true site table, not what the nation knows.
        bool worth = false;
        for (int i = 0; i < LANDSITES && !worth; i++) {
            const int s = land[p].sites[i];
            if (s <= 0 || s >= MAXSITES || land[p].siteknown[nation][i]) continue;
            const int path = site[s].path;
            if (path >= 0 && path <= 9 && gm(c, path) >= site[s].level) worth = true;
        }
        // Without such a site there is still a 5 in 100 chance to search, provided cansearch
        // agrees.
        if (!worth) worth = rndn(100) < 5 && cansearch(c, p) > 0;
        if (!worth) continue;
        // One searcher a province is enough, and an order already scored at 150 or more is kept.
        // aicountcoms counts commanders of every nation there.
        if (aicountcoms(p, ho_search) > 0 || aiscore[c] >= SEARCHSCORE) continue;
        if (aigive(c, SEARCHSCORE, ho_search)) {
            dbg2("ai_search: %s searching (good %d)\n", com[c].name, SEARCHSCORE);
            return;
        }
    }
}

// Works in two passes parted by void progress: commanders with progress of 1 or more are handled
// first, the rest in the second pass, so nobody is considered twice.
void ai_entersite(int nation)
{
    // Summoners already reaching into the void go on with it.
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !magicuser(c)) continue;
        const int progress = static_cast<int>(comattr(c, uk_voidprogress, 1));
        if (progress < 1) continue;
        const int u = com[c].unr;
        const bool sane = comattr(c, ukey::voidsanity, 1) > 0 && !(unit[u].flags2 & f2_pretender);
        for (int slot = 0; slot < LANDSITES; slot++) {
            const int s = enterable(c, nation, p, slot);
            if (s < 0) continue;
            int score = 0;
            // The attribute list ends at its first zero key. A void gate scores 100 plus 20 for
            // each point of progress, so progress 3 gives 160.
            for (int a = 0; a < siteattrcap && site[s].attr[a][0] != 0; a++)
                if (site[s].attr[a][0] == nk_voidgate && sane) score += 100 + 20 * progress;
            if (score > aiscore[c] && aigive(c, score, ho_entersite, slot))
                dbg2("%s entersite (cont. voidsum) (good %d)\n", com[c].name, score);
        }
    }
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !magicuser(c)) continue;
        if (comattr(c, uk_voidprogress, 1) >= 1) continue;
        // One commander in ten sits this out, on draws 90 to 99.
        if (rndn(100) > 89) continue;
        const bool sane = comattr(c, ukey::voidsanity, 1) > 0;
        for (int slot = 0; slot < LANDSITES; slot++) {
            const int s = enterable(c, nation, p, slot);
            if (s < 0) continue;
            int score = 0;
            // Scores add up over the site's attributes: 75 for a void gate, and for a summoning
            // key kindstr of its value times the weight. A kindstr of 20 under key 555 adds 60.
            for (int a = 0; a < siteattrcap && site[s].attr[a][0] != 0; a++) {
                const int key = static_cast<int>(site[s].attr[a][0]);
                if (key == nk_voidgate) {
                    if (sane) score += 75;
                    continue;
                }
                const int w = summonweight(key);
                if (w > 0) score += kindstr(static_cast<int>(site[s].attr[a][1])) * w;
            }
            if (score > aiscore[c] && aigive(c, score, ho_entersite, slot))
                dbg2("%s entersite (good %d)\n", com[c].name, score);
        }
    }
}
