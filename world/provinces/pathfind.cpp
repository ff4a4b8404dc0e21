/*
 * Prices steps between neighbouring provinces and searches for routes with those prices. osmcwith
 * decides whether a step is allowed and adds a half price for each side of the border;
 * calcdistkept spreads these costs outward from a destination in passes, and findpath then picks
 * the neighbours with the lowest cost. The results sit in global tables that the next search
 * overwrites, so a caller must read or copy them first, as spreadpath does. pathisknown instead
 * floods out over provinces the nation knows, without adding up costs.
 */
#include "world/provinces/pathfind.h"

#include <algorithm>
#include <array>

#include "world/magic/enchquery.h"
#include "world/provinces/plane.h"
#include "runtime/log.h"
#include "world/orders/infolevel.h"
#include "world/orders/orderrules.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/tables/attrkeys.h"
#include "world/armies/moveflags.h"
#include "world/nations/nationteams.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/armies/comlinks.h"
#include "world/units/unitattr.h"
#include "world/host/hostquery.h"

// Lowest cost found so far between each province and the searched destination, NOPATH where none
// was found; a search resets only 1..highestland.
std::array<int16_t, MAXLAND> move_pathdist;
// 0 not reached, 1 to be relaxed in this pass, -1 lowered no neighbour when last relaxed and is
// left out of the later passes.
std::array<int8_t, MAXLAND> move_pathdone;
std::array<int16_t, PATHLEN> move_path;

namespace {

constexpr int CHEAPSTEP = 9000;  // dearer than this, a step is not really possible

bool has(uint64_t t, int bit)
{
    return (t & tmask(bit)) != 0;
}

uint64_t terr(int lnr)
{
    return landmap[lnr].terrain;
}

bool seaprov(int lnr)
{
    return has(terr(lnr), tb_sea);
}

// A province the nation's team does not hold costs extra to enter.
bool foreign(int nation, int lnr)
{
    return !sameteam(land[lnr].owner, nation);
}

int coldscale(int lnr)
{
    return getscale(lnr, sc_cold);
}

// Sea needs the water bit, land the land bit; a void is refused to movers
// that may not enter one.
bool suitsdest(int dest, int32_t flags)
{
    if (seaprov(dest)) {
        if (!(flags & mv_water)) return false;
    } else if (!(flags & mv_land)) {
        return false;
    }
    if ((flags & mv_novoid) && isvoid(dest)) return false;
    return true;
}

int nbrof(int lnr, int i)
{
    return landmap[lnr].nbr[i];
}

void checkland(int lnr, const char *msg)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, msg);
}

} // namespace

namespace {

// What every step price of one search reads of the world as a whole: it
// stays the same through the search.
struct stepworld {
    bool storm;   // a storm over the whole world
    bool frozen;  // the seas are frozen
};

stepworld worldnow() { return {isglobalstorm() != 0, frozenseas()}; }

// halfcost with the world read once; bf is the border's flags from a to b,
// -1 to look them up when needed.
int halfwith(const stepworld &w, int nation, int a, int b, int32_t flags, int bf)
{
    if (flags & mv_flatmask) return 3;
    const uint64_t t = terr(a);
    const bool cave = has(t, tb_cave);
    if (flags & mv_fly) {
        int c = cave ? 5 : 3;
        if (foreign(nation, a)) c += 1;
        return c;
    }
    int c;
    if (has(t, tb_sea)) {
        c = 5;
    } else {
        c = 3;
        // The terrain rules below do not add up, the dearest one that applies counts: forest that
        // is also swamp costs 7, not 12, to a mover with neither skill.
        if (has(t, tb_forest)) c = (flags & mv_forest) ? 3 : 5;
        if (has(t, tb_waste) && !(flags & mv_waste)) c = 5;
        if (cave) {
            if (has(t, tb_highlands))
                c = std::max(c, (flags & mv_mountain) ? 4 : 6);
            else if (has(t, tb_forest))
                c = std::max(c, (flags & mv_forest) ? 4 : 6);
            else
                c = std::max(c, 4);
        }
        if (has(t, tb_swamp)) c = std::max(c, (flags & mv_swamp) ? 5 : 7);
        if (has(t, tb_highlands)) c = std::max(c, (flags & mv_mountain) ? 4 : 6);
        // Snow slows only the open land: a cave keeps its own floor.
        if (!cave && coldscale(a) > 0 && !(flags & mv_snow)) c += 1;
        if (w.storm) c += 1;
    }
    if (c > 2) {
        if (bf < 0) bf = nbrflags(a, b);
        // A road takes 2 off but never goes below 2: plain land falls from 3 to 2, swamp without
        // the skill from 7 to 5.
        if (bf & bf_road) c = std::max(c - 2, 2);
    }
    // Added after the road discount, so a road does not soften it: a plain with a road costs 2
    // when held by the team, otherwise 6, or 5 with stealth.
    if (foreign(nation, a)) c += (flags & mv_stealth) ? 3 : 4;
    return c;
}

// osmc with the world read once, for a step known to join neighbours when
// nbr is set.
int osmcwith(const stepworld &w, int nation, int from, int to, int32_t flags, bool nbr)
{
    if ((flags & mv_points) == 0) return NOPATH;
    const bool fromsea = seaprov(from), tosea = seaprov(to);
    // While the seas are frozen, crossing between sea and land needs mv_frozencoast; a step from
    // sea to sea is not affected.
    if (!(flags & mv_frozencoast) && fromsea != tosea && w.frozen) return NOPATH;
    if ((flags & mv_ownlands) && (foreign(nation, from) || foreign(nation, to))) return NOPATH;
    if (!nbr && !isneighbour(from, to)) return NOPATH;
    const int bf = nbrflags(from, to);
    if (bf & bf_impassable) {
        if (!(flags & mv_flatmask) || (flags & mv_noimpass)) return NOPATH;
    }
    if (bf & bf_pass) {
        if (flags & mv_nopass) return NOPATH;
        // Movers without a passmask bit get through only in warmth: both sides must have a
        // negative cold scale and no storm may blow. A scale of 0 on either side closes the
        // border.
        if (!(flags & mv_passmask) &&
            !(coldscale(from) < 0 && coldscale(to) < 0 && !w.storm))
            return NOPATH;
    }
    // A teleporting mover skips the land and water checks and the test for an open river, but
    // mv_noriver and mv_novoid still stop it.
    bool skipenter = (flags & mv_teleport) != 0;
    if (bf & bf_river) {
        if (flags & mv_noriver) return NOPATH;
        if (!(flags & mv_teleport)) {
            // These movers cross at any time; others need the ice, either frozen seas or a cold
            // scale of 1 or more on both banks.
            const bool open = (flags & (mv_flat | mv_fly | mv_sail | mv_water | mv_swim)) ||
                              w.frozen || (coldscale(from) >= 1 && coldscale(to) >= 1);
            if (!open) return NOPATH;
        }
    }
    if (!skipenter) {
        if (tosea ? !(flags & mv_water) : !(flags & mv_land)) return NOPATH;
        if (fromsea ? !(flags & mv_water) : !(flags & mv_land)) return NOPATH;
    }
    if ((flags & mv_novoid) && isvoid(to)) return NOPATH;
    // Each province charges for its own terrain and owner, and the second half looks the border up
    // from the other side. Two friendly plains give 3 + 3 = 6, with a road seen from both sides 2
    // + 2 = 4.
    return halfwith(w, nation, from, to, flags, bf) + halfwith(w, nation, to, from, flags, -1);
}

// The step prices one search has asked for, kept through the search: a
// province relaxed again in a later pass prices its borders once. A row is
// good for the search whose stamp it carries.
std::array<std::array<int16_t, MAXNBR>, MAXLAND> edgecost;
std::array<uint32_t, MAXLAND> edgestamp{};
uint32_t searchstamp = 0;

// setdist for a search under way.
int setdistkept(const stepworld &w, int nation, int lnr, int32_t flags)
{
    int lowered = 0;
    const int here = move_pathdist[lnr];
    std::array<int16_t, MAXNBR> &cost = edgecost[lnr];
    // First visit in this search: -1 marks borders not priced yet. A refused step is kept too, as
    // NOPATH.
    if (edgestamp[lnr] != searchstamp) {
        edgestamp[lnr] = searchstamp;
        cost.fill(-1);
    }
    for (int i = 0; i < MAXNBR; i++) {
        const int c = nbrof(lnr, i);
        if (c < 1) break;
        if (c >= MAXLAND) continue;
        // The cheapest step is 4, as halfwith never returns less than 2 a side.
        if (here + 4 >= move_pathdist[c]) continue;
        if (cost[i] < 0) cost[i] = static_cast<int16_t>(osmcwith(w, nation, lnr, c, flags, true));
        const int d = cost[i];
        if (here + d < move_pathdist[c]) {
            move_pathdist[c] = static_cast<int16_t>(here + d);
            lowered++;
        }
    }
    move_pathdone[lnr] = lowered ? 1 : -1;
    return lowered;
}

// Must run whenever nation, flags or the world may have changed, since the kept prices are indexed
// only by province and border.
void newsearch()
{
    // After a wrap-around old stamps could match again, so all rows are made stale and 0 is
    // skipped.
    if (++searchstamp == 0) {
        edgestamp.fill(0);
        searchstamp = 1;
    }
}

// calcdist with the prices of the search so far kept.
void calcdistkept(const stepworld &w, int nation, int dest, int32_t flags, int passes)
{
    const int top = std::min(highestland, MAXLAND - 1);
    for (int i = 1; i <= top; i++) {
        move_pathdist[i] = NOPATH;
        move_pathdone[i] = 0;
    }
    if (dest < 1 || dest > top) return;
    move_pathdist[dest] = 0;
    // The bound is inclusive: passes 10 allows 11 rounds. The work of a round is chosen before it
    // starts, so a newly reached province first spreads in the next one, and the search gets at
    // most one step further each round.
    for (int pass = 0; pass <= passes; pass++) {
        for (int i = 1; i <= top; i++)
            if (move_pathdone[i] != -1) move_pathdone[i] = move_pathdist[i] < NOPATH ? 1 : 0;
        int changed = 0;
        for (int i = 1; i <= top; i++)
            if (move_pathdone[i] == 1)
                changed += pathsplain ? setdist(nation, i, flags) : setdistkept(w, nation, i, flags);
        if (changed == 0) break;
    }
}

} // namespace

// Nonzero makes a search price its steps through setdist, afresh at each visit, instead of keeping
// the prices.
int pathsplain = 0;

int halfcost(int nation, int a, int b, int32_t flags)
{
    // A negative province is answered with NOPATH, while one past the table is fatal.
    if (a < 0 || b < 0) return NOPATH;
    checkland(a, "halfcost: bad lnr");
    checkland(b, "halfcost: bad lnr");
    return halfwith(worldnow(), nation, a, b, flags, -1);
}

int osmc(int nation, int from, int to, int32_t flags)
{
    fatalif(from < 0 || from >= MAXLAND, "osmc: bad srclnr");
    fatalif(to < 0 || to >= MAXLAND, "osmc: bad dstlnr");
    return osmcwith(worldnow(), nation, from, to, flags, false);
}

int setdist(int nation, int lnr, int32_t flags)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "setdist: bad lnr");
    int lowered = 0;
    const int here = move_pathdist[lnr];
    for (int i = 0; i < MAXNBR; i++) {
        const int c = nbrof(lnr, i);
        if (c < 1) break;
        if (c >= MAXLAND) continue;
        // A link that cannot beat the neighbour's cost even at the cheapest
        // price is not worth pricing.
        if (here + 4 >= move_pathdist[c]) continue;
        const int d = osmc(nation, lnr, c, flags);
        if (here + d < move_pathdist[c]) {
            move_pathdist[c] = static_cast<int16_t>(here + d);
            lowered++;
        }
    }
    move_pathdone[lnr] = lowered ? 1 : -1;
    return lowered;
}

void calcdist(int nation, int dest, int32_t flags, int passes)
{
    newsearch();
    calcdistkept(worldnow(), nation, dest, flags, passes);
}

// The neighbour of lnr with the lowest table cost below NOPATH, the first in
// list order among equals; with priced set, only steps osmc allows count.
static int bestnbr(int nation, int lnr, int32_t flags, bool priced)
{
    int best = 0, bestcost = NOPATH;
    for (int i = 0; i < MAXNBR; i++) {
        const int c = nbrof(lnr, i);
        if (c < 1) break;
        if (c >= MAXLAND || c > highestland) continue;
        if (move_pathdist[c] >= bestcost) continue;
        if (priced && osmc(nation, lnr, c, flags) >= CHEAPSTEP) continue;
        best = c;
        bestcost = move_pathdist[c];
    }
    return best;
}

// Returns the neighbour to move to first, or 0 if there is none; it can name a step even when ok
// is 0. cost is what remains after that step, so it is 0 when the step is dest itself. A call
// refused by the checks at the top leaves the tables and move_path of the previous search in
// place.
int findpath(int nation, int from, int dest, int32_t flags, int *ok, int *cost)
{
    int okv = 1;
    if (cost) *cost = NOPATH;
    if (from == dest || from < 1 || dest < 1 || from > highestland || dest > highestland ||
        from >= MAXLAND || dest >= MAXLAND) {
        if (ok) *ok = 0;
        return 0;
    }
    if (!suitsdest(dest, flags)) {
        if (ok) *ok = 0;
        dbg("findpath, bad ms dest\n");
        return 0;
    }
    const int speed = flags & mv_points;
    if (speed == 0) {
        if (ok) *ok = 0;
        dbg("findpath, no speed\n");
        return 0;
    }
    // The second, longer search prices the same steps as the first.
    const stepworld w = worldnow();
    newsearch();
    calcdistkept(w, nation, dest, flags, 10);
    // Eleven rounds did not reach the start, so allow 21; the kept prices stay good because nation
    // and flags are the same.
    if (move_pathdist[from] == NOPATH) calcdistkept(w, nation, dest, flags, 20);
    const int dist = move_pathdist[from];
    if (dist > 500) okv = 0;
    // A route dearer than the mover's points is still ok when dest can be entered by one direct
    // step.
    if (dist > speed && osmc(nation, from, dest, flags) >= CHEAPSTEP) okv = 0;

    move_path.fill(-1);
    move_path[0] = static_cast<int16_t>(from);
    int cur = from;
    // Follows the table alone, while the returned step must also pass osmc, so it may differ from
    // move_path[1].
    for (int n = 1; n < PATHLEN; n++) {
        const int next = bestnbr(nation, cur, flags, false);
        move_path[n] = static_cast<int16_t>(next);
        if (next == 0 || next == dest) break;
        cur = next;
    }

    const int best = bestnbr(nation, from, flags, true);
    if (best > 0 && cost) *cost = move_pathdist[best];
    dbg3("  findpath from %d to %d... distance %d ms 0x%x (speed %d) bestland %d ok %d "
         "move_pathdist[src] %d\n",
         from, dest, best > 0 ? move_pathdist[best] : NOPATH, flags, speed, best, okv, dist);
    if (ok) *ok = okv;
    return best;
}

int comfindpath(int cnr, int from, int dest, int32_t flags)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    if (flags == -1) flags = armymove(cnr);
    int ok = 0;
    const int next = findpath(comnation(cnr), from, dest, flags, &ok, nullptr);
    return ok == 1 ? next : 0;
}

int canstep(int from, int to, int32_t flags)
{
    if (to < 1 || to >= MAXLAND || !suitsdest(to, flags)) return 0;
    if (from < 1) return 1;
    // An allowed step costs at most 26: 13 a side for foreign swamp in snow and storm (7 + 1 + 1 +
    // 4). The limit of 100 thus tells allowed steps from refused ones, not cheap from dear.
    return osmc(-1, from, to, flags) <= 100;
}

int32_t unitmovemask(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    return unitms(u2c(unr), unr, mv_unitmask);
}

int unitcanstep(int unr, int from, int to)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    return canstep(from, to, unitmovemask(unr));
}

int pathisknown(int nation, int from, int dest, int32_t flags)
{
    if (from < 1 || dest < 1 || from >= MAXLAND || dest >= MAXLAND) return 0;
    if (from == dest) return 1;
    if (!suitsdest(dest, flags)) {
        dbg("pathisknown, bad ms dest\n");
        return 0;
    }
    // 0 unmarked, 1 reached, -1 offered but unknown to the nation.
    static std::array<int8_t, MAXLAND> mark;
    mark.fill(0);
    mark[from] = 1;
    const int top = std::min(highestland, MAXLAND - 1);
    for (int pass = 0; pass < 100; pass++) {
        int fresh = 0;
        for (int l = 1; l <= top; l++) {
            if (mark[l] != 1) continue;
            for (int i = 0; i < MAXNBR; i++) {
                const int c = nbrof(l, i);
                if (c < 1) break;
                // A refused step leaves c unmarked, because another province may still offer a way
                // in.
                if (c >= MAXLAND || mark[c] != 0 || !canstep(l, c, flags)) continue;
                // The start is marked without this test, but dest has to pass it like the rest; a
                // negative nation passes it nowhere.
                if (nation >= 0 && (infolevel(c, nation) & il_known)) {
                    mark[c] = 1;
                    fresh++;
                    if (c == dest) {
                        dbg("pathisknown, %d->%d ok\n", from, dest);
                        return 1;
                    }
                } else {
                    mark[c] = -1;
                }
            }
        }
        if (fresh == 0) break;
    }
    dbg("pathisknown, %d->%d failed\n", from, dest);
    return 0;
}

int pathisknowncom(int cnr, int from, int dest, int32_t flags)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    if (flags == -1) flags = armymove(cnr);
    const int nation = comnation(cnr);
    if (pathisknown(nation, from, dest, flags)) return 1;
    const int ship = getitemfx(cnr, ukey::sailspace, 1) > 0;
    const int indominion = nation >= 0 && from >= 0 && dest >= 0 && fd(nation, from) > 0 &&
                           fd(nation, dest) > 0 && cansail(cnr);
    // Reached only when no known route exists. Sailing needs the item effect, or cansail with fd
    // positive at both ends, and maysail must agree either way.
    if ((ship || indominion) && maysail(cnr, dest)) return 1;
    dbg("pathisknowncom, %d->%d (ms 0x%x, sail %d) failed\n", from, dest, flags, ship);
    return 0;
}

// Steps of the cheapest route under fixed flags, counted from the remaining
// cost after the first step.
static int stepsby(int from, int dest, int32_t flags)
{
    if (from < 1 || dest < 1) return NOPATH;
    if (from == dest) return 0;
    int ok = 0, cost = NOPATH;
    const int next = findpath(-1, from, dest, flags, &ok, &cost);
    if (next < 1 || cost >= NOPATH) return NOPATH;
    // cost leaves out the first step, hence the 1, and 6 is a step at 3 a side. Three such steps
    // leave 12 after the first, and 12 / 6 + 1 = 3; dearer ground counts as more steps.
    return cost / 6 + 1;
}

int pathsteps(int from, int dest)
{
    return stepsby(from, dest, 0x30301);
}

int pathstepsland(int from, int dest)
{
    return stepsby(from, dest, 0x280201);
}

int pathstepsnovoid(int from, int dest)
{
    return stepsby(from, dest, 0x4030301);
}

int multimove(int cnr, int from, int dest, int ownlands)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    int32_t flags = armymove(cnr);
    if (ownlands) flags |= mv_ownlands;
    const int nation = comnation(cnr);
    int cur = from, last = from;
    int n = 0;
    while (cur != dest) {
        // Bounds the walk, each step of which is a whole new search, should the steps lead round
        // in a circle.
        if (++n > 99) {
            dbg("*** findnextmove is stuck\n");
            dbg("  multimove: no move %d\n", -99);
            return 0;
        }
        int ok = 0;
        const int next = findpath(nation, cur, dest, flags, &ok, nullptr);
        // last stays at the province before the first step that mapmove refuses, so the result can
        // lie short of dest.
        if (next < 1 || !mapmove(cnr, next, 0)) break;
        last = next;
        cur = next;
    }
    if (last == from || last < 1) {
        dbg("  multimove: no move %d\n", last);
        return 0;
    }
    dbg("  multimove: to %d and %d\n", last, dest);
    return last;
}

int setmultimove(int cnr, int dest, int order, int ownlands)
{
    if (cnr < 0 || dest < 1) return 0;
    fatalif(cnr >= MAXCOMS, "smm: bad cnr");
    dbg("setmultimove %s to %d\n", com[cnr].name, dest);
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "smm: bad unr");
    const int stop = multimove(cnr, unit[u].lnr, dest, ownlands);
    if (stop < 1) return 0;
    comrec &c = com[cnr];
    c.hostorder = static_cast<uint8_t>(order);
    c.orderarg[0] = stop;
    // Keeps the final goal only when this move stops short of it, else 0; the argument after it is
    // 1 when the nation's team does not hold dest.
    c.orderarg[1] = dest != stop ? dest : 0;
    c.orderarg[2] = dest < MAXLAND && !sameteam(land[dest].owner, comnation(cnr)) ? 1 : 0;
    return 1;
}

int findgatesonpath(int nation, int from, int dest, int *gate, int *arrival)
{
    if (gate) *gate = -1;
    if (arrival) *arrival = -1;
    int ok = 0, dist = NOPATH;
    const int next = findpath(nation, from, dest, 2047, &ok, &dist);
    if (next < 1) return 0;
    const int home = land2plane(from), there = land2plane(dest);
    int a = -1;
    int i = 1;
    // On a route with planes 0, 0, 1, 1 this stops at index 2, so the gate is move_path[1] and the
    // arrival move_path[2]. A route that stays on one plane leaves both at -1 and still returns 1.
    for (; i < PATHLEN && move_path[i] > 0; i++)
        if (land2plane(move_path[i]) != home) break;
    if (i < PATHLEN && move_path[i] > 0) {
        if (gate) *gate = move_path[i - 1];
        for (; i < PATHLEN && move_path[i] > 0; i++)
            if (land2plane(move_path[i]) == there) {
                a = move_path[i];
                break;
            }
    }
    if (arrival) *arrival = a;
    dbg("findgatesonpath %d->%d a%d ok%d dist%d\n", from, dest, a, ok, dist);
    return 1;
}

int gatevisible(int nation, int lnr)
{
    if (lnr < 1 || lnr >= MAXLAND || nation < 0) return 0;
    if (!has(terr(lnr), tb_gateway) || !(infolevel(lnr, nation) & il_known)) return 0;
    const int home = land2plane(lnr);
    for (int i = 0; i < MAXNBR; i++) {
        const int c = nbrof(lnr, i);
        if (c < 1) break;
        // Both sides of the gate have to be known: lnr itself, and here at least one neighbour on
        // another plane.
        if (c < MAXLAND && land2plane(c) != home && (infolevel(c, nation) & il_known)) return 1;
    }
    return 0;
}

int gatenbrs(int lnr, int *first, int *second)
{
    if (first) *first = -1;
    if (second) *second = -1;
    if (lnr < 1 || lnr >= MAXLAND || !has(terr(lnr), tb_gateway)) return 0;
    const int home = land2plane(lnr);
    int n = 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int c = nbrof(lnr, i);
        if (c < 1) break;
        if (c >= MAXLAND || land2plane(c) == home) continue;
        if (n == 0 && first) *first = c;
        if (n == 1 && second) *second = c;
        // Counts all neighbours on other planes, though only the first two are reported.
        n++;
    }
    return n;
}

// Filled before first use, because a zero entry would read as a province that costs nothing to
// reach.
std::array<int16_t, MAXLAND> spreaddist = [] {
    std::array<int16_t, MAXLAND> a{};
    a.fill(NOPATH);
    return a;
}();

// With steps 0 one round still runs and prices the direct neighbours; steps n reaches at most n +
// 1 steps away.
void spreadpath(int nation, int lnr, int32_t flags, int steps)
{
    // The search toward a destination prices each step out of the province
    // it relaxes, so spread from lnr it gives the costs of leaving lnr.
    calcdist(nation, lnr, flags, std::max(steps, 0));
    spreaddist.fill(NOPATH);
    const int top = std::min(highestland, MAXLAND - 1);
    if (lnr < 1 || lnr > top) return;
    // Copied out so that later searches, which overwrite move_pathdist, leave this result alone.
    for (int i = 1; i <= top; i++) spreaddist[i] = move_pathdist[i];
}
