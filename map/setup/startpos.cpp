/*
 * Chooses a start province for the playing nations by random search. Findallstartpos numbers the
 * teams, builds many random arrangements, scores them with csps and keeps the best; tuneonce then
 * moves or swaps single nations, and cluster, when asked for, swaps starts to shorten the routes
 * inside teams. During the search land[].owner holds marks instead of owners, and the tests for
 * legal and good places, the spacing and the score read them. The marks therefore have to agree
 * with startland whenever those are asked, and are cleared before routes are costed.
 */
#include "map/setup/startpos.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scene3d/progress.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/moveflags.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/nations/teams.h"
#include "world/provinces/contsize.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

// Indexed by nation: the start province, 0 while there is none, with startkind telling how the
// place was come by. In p2team -1 means no team.
int startland[STARTNATIONS];
int startkind[STARTNATIONS];
int8_t p2team[STARTNATIONS];
int teams = 0;
startpossteps startpostimes;

namespace {

constexpr nkey k_coastnation = static_cast<nkey>(185);
constexpr nkey k_cavenation = static_cast<nkey>(274);
constexpr nkey k_riverstart = static_cast<nkey>(379);
constexpr nkey k_islandnation = static_cast<nkey>(380);
constexpr nkey k_likesterr = static_cast<nkey>(716);
constexpr nkey k_hatesterr = static_cast<nkey>(719);

constexpr int VICTORY_THRONES = 6;
constexpr int ARRANGEMENTS = 2500;
constexpr int GIVEUP = 100000;
constexpr int NOSTARTNEAR = 10;
constexpr int NEARLIMIT = 9;
// Even as the worst cost this keeps 100000 times the cost at 1000000000, within an int.
constexpr int NOPATHCOST = 10000;
constexpr int32_t SEAMOVE = 0x1F0301;
constexpr int32_t LANDMOVE = 0x1E0601;

// The best arrangement so far. Startland and startkind are the working copy that a pass may spoil
// and restorebest puts right.
int bestland[STARTNATIONS];
int bestkind[STARTNATIONS];
uint8_t neardist[MAXLAND];

int top() { return std::min(highestland, MAXLAND - 1); }
bool has(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }
bool seaprov(int lnr) { return has(lnr, tb_sea); }
bool playing(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }
int vplevel(int lnr) { return land[lnr].lval3 & thronemask; }
int attr(int n, nkey k) { return nationdefattr(n, k); }

// A province's mark during the search: above 4 the nation starting there.
bool marked(int lnr) { return land[lnr].owner > 4; }

void clearmarks()
{
    for (int l = 1; l <= top(); l++) land[l].owner = 0;
}

void markstarts()
{
    clearmarks();
    for (int n = 5; n < STARTNATIONS; n++)
        if (playing(n) && startland[n] > 0 && startland[n] <= top()) land[startland[n]].owner = int16_t(n);
}

void savebest()
{
    std::memcpy(bestland, startland, sizeof bestland);
    std::memcpy(bestkind, startkind, sizeof bestkind);
}

void restorebest()
{
    std::memcpy(startland, bestland, sizeof startland);
    std::memcpy(startkind, bestkind, sizeof startkind);
}

bool passable(int a, int i) { return (landmap[a].nbrflag[i] & bf_impassable) == 0; }

// The steps from the province to the nearest start (owner above 4) over
// links that are not impassable, through provinces of the kind (as
// startnear: 0 land, 1 sea, -1 any); NOSTARTNEAR beyond NEARLIMIT. The same
// answer as asking startnear for 1, 2, ... 9 steps, in one search.
int neareststart(int from, int kind)
{
    auto fits = [kind](int l) { return kind == -1 || (kind == 1) == seaprov(l); };
    if (!fits(from)) return NOSTARTNEAR;
    // Breadth first: the first start met, as a province is reached, is the
    // nearest. A pass stamp marks the provinces reached in this search.
    static int reached[MAXLAND];
    static int stamp = 0;
    static int queue[MAXLAND];
    static uint8_t dist[MAXLAND];
    if (++stamp == 0) {
        std::memset(reached, 0, sizeof reached);
        stamp = 1;
    }
    reached[from] = stamp;
    dist[from] = 0;
    int head = 0, tail = 0;
    queue[tail++] = from;
    while (head < tail) {
        const int a = queue[head++];
        // A province nine steps out is not searched further, so 9 is the longest distance answered
        // and NOSTARTNEAR stays distinct from it.
        if (dist[a] >= NEARLIMIT) continue;
        for (int i = 0; i < MAXNBR; i++) {
            const int d = landmap[a].nbr[i];
            if (d <= 0) break;
            if (d >= MAXLAND || !passable(a, i) || reached[d] == stamp || !fits(d)) continue;
            if (marked(d)) return dist[a] + 1;
            reached[d] = stamp;
            dist[d] = uint8_t(dist[a] + 1);
            queue[tail++] = d;
        }
    }
    return NOSTARTNEAR;
}

double msince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

const char *nationname(int n) { return nation[n].name; }

void logstarts()
{
    for (int n = 5; n < STARTNATIONS; n++)
        if (playing(n)) dbg("start pos %s (%d) = %d, fixed %d\n", nationname(n), n, startland[n], startkind[n]);
}

// The candidate lists of the first 500 tries, by team index (index 0 for
// nations in no team): team starts of the nation's team and the map's
// recommended starts elsewhere, in province order.
struct candidate {
    int lnr;
    int kind;
};
std::vector<candidate> candidates[STARTNATIONS + 1];

// Needs teams as calcp2team leaves it. With teams in play a team start goes into that team's list
// alone, so teamstart 1 lands in candidates[2], while a recommended start goes into every list in
// use. Without teams, team starts are ignored and list 0 alone is filled.
void buildcandidates()
{
    for (auto &c : candidates) c.clear();
    for (int t = -1; t < std::max(teams, 0); t++) {
        std::vector<candidate> &list = candidates[t + 1];
        for (int l = 1; l <= top(); l++) {
            const int ts = landmap[l].teamstart;
            if (teams > 0 && ts >= 0) {
                if (ts == t) list.push_back({l, sk_team});
            } else if (has(l, tb_goodstart)) {
                list.push_back({l, sk_recommended});
            }
        }
    }
}

// Grows less choosy in steps: rounds 0 to 499 draw from the team's list, rounds 500 to 1499 take a
// random province that goodstartpos accepts, and later ones any legal province. An empty list just
// lets the first 500 rounds pass.
void placenation(int n)
{
    const int t = p2team[n] >= 0 && p2team[n] < teams ? p2team[n] : -1;
    const std::vector<candidate> &list = candidates[t + 1];
    for (int k = 0;;) {
        // Drawn in each round, even while the list is in use, so dropping it there would change
        // the numbers drawn afterwards.
        const int r = rnd(highestland) + 1;
        int cand = -1, kind = sk_random;
        if (k < 500) {
            const int count = static_cast<int>(list.size());
            if (count > 0) {
                const candidate &c = list[rndn(count)];
                cand = c.lnr;
                kind = c.kind;
            }
        } else if (k < 1500) {
            if (goodstartpos(n, r)) cand = r;
        } else {
            cand = r;
        }
        k++;
        if (k >= GIVEUP) fatalerror("Cannot find a legal start pos");
        if (cand <= 0 || !legalstartpos(n, cand)) continue;
        startland[n] = cand;
        startkind[n] = kind;
        // The mark makes legalstartpos refuse this province to the nations placed later.
        land[cand].owner = int16_t(n);
        if (k > 1500) dbg("failed to find goodstartpos for p%d, k%d\n", n, k);
        return;
    }
}

// One pass of fine tuning: one nation moved to a better place, or swapped
// with another. Answers the best score after the pass.
int tuneonce(int best)
{
    // Undoes whatever a rejected try left in startland and startkind; the marks are then built
    // anew from them.
    restorebest();
    markstarts();
    int from = 0;
    // Loops until a start is hit, so at least one nation must be placed; findallstartpos sees to
    // that.
    do from = rnd(highestland) + 1;
    while (!marked(from));
    const int n = land[from].owner;
    const int kind = startkind[n];
    // Lifted so that the old place does not count as a neighbouring start when a new one is
    // judged.
    land[from].owner = 0;
    if (kind == sk_fixed) return best;
    int to = -1, other = 0;
    // The first 999 tries ask for a good place as well; after that a legal one will do.
    for (int tr = 0; tr < 2000 && to < 0; tr++) {
        const int b = rnd(highestland) + 1;
        const int o = land[b].owner;
        // Taken off for the test, or legalstartpos would refuse a province held by another nation
        // and no swap could be found. It is put back below whatever the outcome.
        land[b].owner = 0;
        bool ok = b != from && legalstartpos(n, b) && (tr >= 999 || goodstartpos(n, b));
        // A fixed nation is not pushed out, and a team start changes hands only against another of
        // the same team. Whether the other nation suits the place it gets is not tested here; csps
        // shows it in the score.
        if (ok && o > 4) {
            if (startkind[o] == sk_fixed) ok = false;
            if ((kind == sk_team || startkind[o] == sk_team) &&
                (kind != sk_team || startkind[o] != sk_team || !sameteam(n, o)))
                ok = false;
        }
        // Onto a free province a recommended start does not move at all, and a team start only to
        // one with the same team number.
        if (ok && o <= 4) {
            if (kind == sk_recommended) ok = false;
            if (kind == sk_team && landmap[b].teamstart != landmap[from].teamstart) ok = false;
        }
        land[b].owner = int16_t(o);
        if (ok) {
            to = b;
            other = o > 4 ? o : 0;
        }
    }
    if (to < 0) {
        dbg("no shuffle candidate for %d (t%d)\n", n, p2team[n]);
        return best;
    }
    startland[n] = to;
    land[to].owner = int16_t(n);
    if (other) {
        startland[other] = from;
        land[from].owner = int16_t(other);
        // The kind belongs to the place, so it changes nations along with it.
        std::swap(startkind[n], startkind[other]);
    }
    int closest = 0, mindist = 0;
    const int score = csps(&closest, &mindist);
    dbg2("maybe shuffle %d (best %d)\n", score, best);
    // An equal score is taken 5 times in 100, which lets the search drift between arrangements of
    // the same worth.
    if (score > best || (score == best && rndn(100) < 5)) {
        dbg("shuffle %s (%d/%d) %d <-> %d (ts %d %d) (score %d, closest %d/%d, goodpos %d)\n", nationname(n), n,
            other, from, to, landmap[from].teamstart, landmap[to].teamstart, score, closest, mindist,
            goodstartpos(n, to));
        savebest();
        return score;
    }
    return best;
}

// Path costs between start provinces while the teams are clustered. No
// province is owned then, so the cost of a route is the same for every
// nation: one table of costs to each destination for each way of moving.
struct costrow {
    int dest;
    int32_t flags;
    std::vector<int16_t> cost10, cost20;  // after 10 and 20 relaxing passes
};
std::vector<costrow> costcache;

// The nation is not part of the key, because routes cost the same for all of them here. The answer
// points into costcache and holds only until a later call adds a row, which may move the others.
const costrow &costto(int nation, int dest, int32_t flags)
{
    for (const costrow &r : costcache)
        if (r.dest == dest && r.flags == flags) return r;
    costrow r{dest, flags, {}, {}};
    calcdist(nation, dest, flags, 10);
    r.cost10.assign(move_pathdist.begin(), move_pathdist.begin() + top() + 1);
    // Overwrites move_pathdist, which is why the costs after 10 passes are copied out first.
    calcdist(nation, dest, flags, 20);
    r.cost20.assign(move_pathdist.begin(), move_pathdist.begin() + top() + 1);
    costcache.push_back(std::move(r));
    return costcache.back();
}

// The cheapest route cost from one start to another, NOPATHCOST when there
// is none; as the path finder answers it, with its second, longer search
// only when the first found no route.
int routecost(int nation, int from, int dest, int32_t flags)
{
    if (from == dest || from < 1 || dest < 1 || from > top() || dest > top()) return NOPATHCOST;
    if (!(flags & (seaprov(dest) ? mv_water : mv_land))) return NOPATHCOST;
    if ((flags & mv_novoid) && isvoid(dest)) return NOPATHCOST;
    const costrow &r = costto(nation, dest, flags);
    int c = r.cost10[from];
    if (c >= NOPATH) c = r.cost20[from];
    return c >= NOPATH ? NOPATHCOST : c;
}

// The answer is 100000 times the dearest route plus the sum of routes, so the worst pair weighs
// most: worst 12 and sum 80 give 1200080. Both directions of a pair are counted. The outputs are
// written only when a route costs more than 0, so the caller sets them beforehand.
int clusteredctd(int *worst, int *a, int *b, int limit)
{
    int64_t total = 0;
    int64_t big = 0;
    for (int i = 5; i < STARTNATIONS; i++) {
        if (!playing(i)) continue;
        for (int j = 5; j < STARTNATIONS; j++) {
            if (j == i || !playing(j) || !sameteam(i, j)) continue;
            const int32_t flags = isseanation(i) || isseanation(j) ? SEAMOVE : LANDMOVE;
            const int c = routecost(i, startland[i], startland[j], flags);
            fatalif(p2team[i] < 0, "ctd");
            total += c;
            if (c > big) {
                big = c;
                *worst = c;
                *a = i;
                *b = j;
            }
            // At the limit the exact figure no longer matters to a caller that accepts only less,
            // so the partial answer will do.
            if (100000 * big >= limit) return int(std::min<int64_t>(100000 * big + total, INT_MAX));
        }
    }
    return int(std::min<int64_t>(100000 * big + total, INT_MAX));
}

// Both places must be sea or both land, and both cave or both not. Coast and inland mix only when
// neither nation has a coast attribute of 2 or more, and a team start stays within its team.
bool swappable(int a, int b)
{
    const int la = startland[a], lb = startland[b];
    if (seaprov(la) != seaprov(lb) || has(la, tb_cave) != has(lb, tb_cave)) return false;
    if (iscoastal(la) != iscoastal(lb) && (attr(a, k_coastnation) >= 2 || attr(b, k_coastnation) >= 2))
        return false;
    if ((startkind[a] == sk_team || startkind[b] == sk_team) && !sameteam(a, b)) return false;
    return true;
}

int randomstarter()
{
    int n;
    do n = rnd(STARTNATIONS);
    while (startland[n] <= 0);
    return n;
}

// Tries 500 rearrangements for each number of swaps from 35 down to 1, so large changes come first
// and small repairs last. A try is kept when its cost is below u and is otherwise taken back
// whole. The marks must be clear, as the cached costs rest on provinces without owners.
void cluster()
{
    showprogress("Clustering start positions");
    costcache.clear();
    int worst = 0, wa = 0, wb = 0;
    int u = clusteredctd(&worst, &wa, &wb, 99999999);
    int saved[STARTNATIONS];
    for (int s = 35; s >= 1; s--) {
        dbg("findstartpos, shuffle %d swaps\n", s);
        for (int pass = 0; pass < 500; pass++) {
            if (pass % 32 == 0) showprogress("");
            std::memcpy(saved, startland, sizeof saved);
            int x = 0, y = 0;
            for (int k = 0; k < s; k++) {
                x = randomstarter();
                y = randomstarter();
                if (swappable(x, y)) std::swap(startland[x], startland[y]);
            }
            const int t = clusteredctd(&worst, &wa, &wb, u);
            if (t < u) {
                dbg("dist %d < %d (worst %d %d-%d, lnr %d-%d), swapping player %d and %d (%d)\n", t, u, worst, wa,
                    wb, startland[wa], startland[wb], x, y, s);
                u = t;
            } else {
                std::memcpy(startland, saved, sizeof startland);
            }
        }
    }
    costcache.clear();
}

}  // namespace

// A team gets its number when the first nation with a leader other than itself is met: if 7
// follows 5, both become team 0. A leader nobody follows stays at -1.
void calcp2team()
{
    for (auto &t : p2team) t = -1;
    teams = 0;
    for (int j = 0; j < STARTNATIONS; j++) {
        const int lead = teamleader(j);
        if (lead == j || lead < 0 || lead >= STARTNATIONS) continue;
        if (p2team[lead] < 0) p2team[lead] = int8_t(teams++);
        p2team[j] = p2team[lead];
    }
    auto swapidx = [](int a, int b) {
        for (auto &t : p2team) {
            if (t == a)
                t = int8_t(b);
            else if (t == b)
                t = int8_t(a);
        }
    };
    // The first four numbers are shuffled, so the edge or team starts tied to them do not simply
    // follow the order of the nations. The swaps form a chain: with four teams, team 0 can end as
    // any number up to 3.
    if (teams >= 2 && rndn(100) < 50) swapidx(0, 1);
    if (teams >= 3 && rndn(100) < 50) swapidx(1, 2);
    if (teams >= 4 && rndn(100) < 50) swapidx(2, 3);
    dbg("calcp2team: %d teams\n", teams);
}

// A marked province counts as taken, so a caller testing an occupied place lifts the mark first.
// With n -1 the question is about the province alone, whether land or sea.
int legalstartpos(int n, int l)
{
    if (l <= 0 || l > top()) return 0;
    if (landmap[l].x <= 0 || landmap[l].y <= 0) return 0;
    if (has(l, tb_nostart) || has(l, tb_cavewall)) return 0;
    if (gameinfo.victory == VICTORY_THRONES && vplevel(l)) return 0;
    if (land[l].owner >= 5) return 0;
    if (n == -1) return 1;
    if (isseanation(n)) return seaprov(l);
    return !seaprov(l) && !has(l, tb_flooded);
}

// Judges the surroundings and does not replace legalstartpos: no-start provinces and thrones are
// not tested here.
int goodstartpos(int n, int l)
{
    if (l <= 0 || l > top()) return 0;
    if (seaprov(l) != (isseanation(n) != 0)) return 0;
    if ((attr(n, k_coastnation) > 0 || attr(n, k_islandnation) > 0) && !iscoastal(l)) return 0;
    // Another start one step away: what startnear(l, 1, -1, 1) answers with
    // the province's own mark set aside, without its search table.
    for (int i = 0; i < MAXNBR; i++) {
        const int d = landmap[l].nbr[i];
        if (d <= 0) break;
        if (d < MAXLAND && d != l && passable(l, i) && marked(d)) return 0;
    }
    if (!(gameinfo.gameflags & gf_edgestart)) return 1;
    const int w = bigmap[0].width, h = bigmap[0].height;
    const int x = landmap[l].x, y = landmap[l].y;
    // Nations in no team have -1, whose low bits are set: they count as odd, and with wrap 0 they
    // share the last quarter with team 3.
    const int t = n >= 0 && n < STARTNATIONS ? p2team[n] : -1;
    const bool even = (t & 1) == 0;
    // On a map 1000 wide with wrap 2 or 3, even teams start at x below 250 and odd ones above 750.
    // Wrap 1 divides by y instead, and wrap 0 deals out the four sides by the team number modulo
    // 4.
    switch (plane[0].wrap) {
    case 2:
    case 3:
        return even ? x < int(w * 0.25) : x > int(w * 0.75);
    case 1:
        return even ? y > int(h * 0.75) : y < int(h * 0.25);
    case 0:
        switch (t & 3) {
        case 0: return x < int(w * 0.25);
        case 1: return x > int(w * 0.75);
        case 2: return y > int(h * 0.75);
        default: return y < int(h * 0.25);
        }
    default:
        return 1;
    }
}

// Answers whether a start lies within b steps of a. The first call passes reset 1; the recursion
// passes 0 and goes on with the same neardist table. A mark on a itself counts, so a nation's own
// must be lifted first.
int startnear(int a, int b, int kind, int reset)
{
    if (reset) {
        std::memset(neardist, 100, sizeof neardist);
        if (a > 0 && a < MAXLAND) neardist[a] = 0;
    }
    if (a <= 0 || a >= MAXLAND || neardist[a] > b) return 0;
    if ((kind == 0 && seaprov(a)) || (kind == 1 && !seaprov(a))) return 0;
    if (marked(a)) return 1;
    if (b <= 0) return 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int d = landmap[a].nbr[i];
        if (d <= 0) break;
        if (d >= MAXLAND || !passable(a, i)) continue;
        // Depth first may reach a province by a detour, so it is entered again when a shorter way
        // turns up: one met after 4 steps and later after 2 has two more steps to spend.
        if (neardist[a] + 1 < neardist[d]) {
            neardist[d] = uint8_t(neardist[a] + 1);
            if (startnear(d, b, kind, 0)) return 1;
        }
    }
    return 0;
}

// Scores the arrangement in startland; higher is better. The marks must match it, and each playing
// nation must have a valid province, or the program ends.
int csps(int *closest, int *mindist)
{
    int score = 0, near = 9999, nearcount = 0, mind = 9999;
    for (int n = 5; n < STARTNATIONS; n++) {
        if (!playing(n)) continue;
        const int h = startland[n];
        fatalif(h < 1 || h >= MAXLAND, "csps: bad l");
        const int pl = land2plane(h);
        if (pl < 0) {
            char msg[60];
            std::snprintf(msg, sizeof msg, "csp: bad pln for l %d", h);
            fatalerror(msg);
            return 0;
        }
        const bool sea = seaprov(h);
        if (sea != (isseanation(n) != 0)) score -= 9999;
        land[h].owner = -1;
        if (!goodstartpos(n, h)) score -= 2500;
        // j is the distance over provinces of any kind, k over those of the start's own kind; 10
        // means none within nine steps.
        const int j = neareststart(h, -1);
        const int k = neareststart(h, sea ? 1 : 0);
        if (k < near) {
            near = k;
            nearcount = 1;
        } else if (k == near) {
            nearcount++;
        }
        mind = std::min(mind, j);
        // Five steps are worth 100 each and further ones 25, so 4 gives 400 and 7 gives 550. Close
        // starts lose again below: at 2 steps, 200 less 300 leaves -100.
        score += 100 * std::min(k, 5);
        if (k > 5) score += 25 * (k - 5);
        if (k < 2)
            score -= 2500;
        else if (k == 2)
            score -= 300;
        else if (k == 3)
            score -= 100;
        if (j <= 1) score -= 2500;
        score += j;
        const int coast = attr(n, k_coastnation), island = attr(n, k_islandnation), cave = attr(n, k_cavenation);
        const bool coastal = iscoastal(h);
        if (coast > 0) score += coastal ? coastseasize(h) : -500 * coast;
        if (island > 0 && coastal) score += 400;
        if (cave > 1 && !has(h, tb_cave)) score -= 1600;
        if (cave == 3 && !has(h, tb_gateway)) score -= 250;
        if (cave < 1 && has(h, tb_cave)) score -= 1400;
        // Widened through uint32_t, or a mask with its top bit set would turn negative and fill
        // the upper 32 bits as well.
        uint64_t like = uint32_t(attr(n, k_likesterr)), hate = uint32_t(attr(n, k_hatesterr));
        if (!(plane[pl].pflags & pf_keepterrain)) {
            like &= tmask(tb_deepsea);
            hate &= tmask(tb_deepsea);
        }
        if (landmap[h].terrain & like) score += 100;
        if (landmap[h].terrain & hate) score -= 100;
        const int e = contsize(h, 1, 1);
        // The same low e hurts one nation and helps another: at 1 a land nation loses 2000 here,
        // while one with the island attribute gains 2200.
        if (island <= 0) {
            if (e <= 1)
                score -= sea ? 1500 : 2000;
            else if (e == 2)
                score -= 1000;
            else if (e == 3)
                score -= 250;
        } else if (e <= 1) {
            score += 2200;
        } else if (e == 2) {
            score += 1600;
        }
        if (!sea && e <= 10) score -= 500;
        const bool river = attr(n, k_riverstart) > 0;
        // Counts links to provinces of the same kind that are not impassable, and those over a
        // river only for a nation with the river attribute. Four or five cost nothing; 7 cost 10
        // points.
        int d = 0;
        for (int i = 0; i < MAXNBR; i++) {
            const int c = landmap[h].nbr[i];
            if (c <= 0) break;
            if (c >= MAXLAND || seaprov(c) != sea) continue;
            const int f = landmap[h].nbrflag[i];
            if (f & bf_impassable) continue;
            if (!river && (f & bf_river)) continue;
            d++;
        }
        if (d <= 1)
            score -= 1000;
        else if (d == 2)
            score -= 400;
        else if (d == 3)
            score -= 5;
        else if (d >= 6)
            score -= 5 * (d - 5);
        // Without the mark the nations scored after this one would not see its start as a
        // neighbour.
        land[h].owner = int16_t(n);
    }
    if (closest) *closest = near;
    if (mindist) *mindist = mind;
    // One step more at the smallest distance is worth 500 points beside the nations' own scores,
    // and of two equal distances the one shared by fewer nations scores better.
    return 500 * near - nearcount + score;
}

int ctd(int *worst, int *a, int *b, int limit)
{
    costcache.clear();
    int w = 0, x = 0, y = 0;
    const int r = clusteredctd(&w, &x, &y, limit);
    costcache.clear();
    if (worst) *worst = w;
    if (a) *a = x;
    if (b) *b = y;
    return r;
}

int findallstartpos()
{
    dbg("findallstartpos\n");
    showprogress("Setting up start positions");
    std::memset(startkind, 0, sizeof startkind);
    clearcontsize();
    int players = 0;
    for (int n = 5; n < STARTNATIONS; n++) players += playing(n);
    calcp2team();
    int teamstarts = 0;
    if (teams > 0)
        for (int l = 1; l <= top(); l++) teamstarts += landmap[l].teamstart >= 0;
    const int32_t flags = gameinfo.gameflags;
    dbg("teamstarts %d, teams %d, clust %d, edge %d\n", teamstarts, teams, (flags & gf_clustered) != 0,
        (flags & gf_edgestart) != 0);
    buildcandidates();
    startpostimes = {};
    auto t0 = std::chrono::steady_clock::now();

    // Lower than a real score, so the first arrangement is saved whatever it is worth and there is
    // a best to restore.
    int best = INT_MIN;
    for (int pass = 0; pass < ARRANGEMENTS; pass++) {
        if (pass % 32 == 0) showprogress("");
        clearmarks();
        std::memset(startland, 0, sizeof startland);
        // Fixed starts are set and marked for all nations before a random one is placed, so that
        // no random start lands on them.
        for (int n = 5; n < STARTNATIONS; n++) {
            if (!playing(n)) continue;
            const int f = specstart[n];
            if (f >= 1 && f <= top()) {
                startland[n] = f;
                startkind[n] = sk_fixed;
                land[f].owner = int16_t(n);
            }
        }
        for (int n = 5; n < STARTNATIONS; n++)
            if (playing(n) && startland[n] == 0) placenation(n);
        int closest = 0, mindist = 0;
        const int score = csps(&closest, &mindist);
        const bool better = score > best;
        if (better) {
            best = score;
            savebest();
        }
        if (better || pass % 1024 == 0)
            dbg("findstartpos (%d/%d) best %d, closest %d/%d\n", pass, ARRANGEMENTS, best, closest, mindist);
    }
    restorebest();
    startpostimes.arrangements = msince(t0);
    planes();
    logstarts();
    t0 = std::chrono::steady_clock::now();

    // Fine tuning and clustering pick random provinces until one is a
    // start: without a playing nation there is none to find.
    if (players > 0 && players < highestland) {
        showprogress("Fine tuning start positions");
        // Four players get 12000 passes; 20 get 45000 plus 5 times 250, which is 46250.
        int passes = 3000 * std::min(players, 15);
        if (players > 15) passes += 250 * (players - 15);
        dbg("single shuffling (%d)\n", passes);
        for (int pass = 0; pass < passes; pass++) {
            if (pass % 32 == 0) showprogress("");
            best = tuneonce(best);
        }
    }
    // The last pass may have left a rejected try behind. The marks go too, since cluster costs its
    // routes on a map without owners and then works on startland itself.
    restorebest();
    clearmarks();
    startpostimes.tuning = msince(t0);
    logstarts();
    if (!(flags & gf_clustered) || players == 0) {
        dbg("noswaps\n");
        return 1;
    }
    t0 = std::chrono::steady_clock::now();
    cluster();
    startpostimes.clustering = msince(t0);
    return 1;
}
