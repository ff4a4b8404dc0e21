/*
 * Works out the supply a province offers a nation and the supply that units there use up.
 * getsupply builds the offer from the base, scales, population and sites, then adds the best fort
 * in reach or falls back on siege stores. Usage is summed from us() over living units and halved
 * at the end. The caches keep one nation per province with an own and a team figure;
 * storeallsupply and storeownsupply fill them in one pass over the units, and landsupplyeaten
 * picks the figure that fits the nation asking.
 */
#include "world/provinces/income.h"

#include "world/magic/enchquery.h"
#include "world/game/econconst.h"
#include "runtime/arith.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/tables/spell.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/armies/squad.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitstrat.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr nkey nk_nodeathsupply = static_cast<nkey>(170);
constexpr int gf_alliedarmies = 0x80;  // allies may share provinces

bool alive(int u) { return unit[u].hp > 0; }

}  // namespace

int getsupply(int lnr, int nation, int full)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "gs: bad lnr");
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    int d = supplymult * 500 / 100 * gameinfo.resmult[2] / 100;
    // Each step works on the d left by the one before, so the order affects the result. With a
    // deathsupply of 10, death 2 would turn 200 into 160, and growth, being negative death, raises
    // d instead.
    if (nationdefattr(nation, nk_nodeathsupply) < 1)
        d += getscale(lnr, sc_death) * deathsupply * d / -100;
    // Only the distance from the ideal counts, so too hot and too cold cost the same.
    d += iabs(getscale(lnr, sc_cold) - idealcold(nation, lnr)) * coldsupply * d / -100;
    // The two formulas meet at 1500 people, where d is unchanged. A population of 750 halves it
    // and 4500 doubles it.
    if (l.population > 1499) d += d * (l.population - 1500) / 3000;
    else d = d * l.population / 1500;
    // Site supply and the flat 10 come after the multipliers, so neither scales nor population
    // change them. Only sites known to the fort holder count.
    d += gf2(lnr, nkey::supply, 1, 0, 0, 0);
    d += 10;
    if (!full) return d;
    // The one nation that does not enter here is a fort holder who does not own the province,
    // which is the besieged case below.
    if (nation != l.fortowner || l.owner == nation) {
        // An owner locked out of his own fort feeds only from the fields.
        if (l.owner == nation && l.fortowner != nation) d -= d * fortadmin(lnr) / 200;
        return d + supline(lnr, nation, 0, 0, 1, 5);
    }
    // A besieged garrison lives on its stores, spread over the siege.
    if (l.fortnr <= 0) return 0;
    int s = fortstores(lnr);
    // Turns 0 and 1 leave the stores whole, which also avoids dividing by zero. Stores of 300 on
    // turn 3 give 100.
    if (siegeturns(lnr) > 1) s /= siegeturns(lnr);
    return s;
}

// Finds the most valuable fort of the nation reachable through its own provinces. A fort is worth
// six times its fortadmin divided by its depth, so a fortadmin of 30 gives 180 at depth 1 and 60
// at depth 3. The best fort counts alone; several do not add up.
int supline(int lnr, int nation, int from, int from2, int depth, int maxdepth)
{
    fatalif(lnr < 1 || lnr >= MAXLAND, "supline: bad lnr");
    if (lnr < 1 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    int best = 0;
    if (l.fortnr > 0 && l.fortowner == nation) {
        best = 6 * fortadmin(lnr);
        if (depth > 1) best /= depth;
    }
    // At the depth limit the province's own fort still counts, but its neighbours are not visited.
    if (depth >= maxdepth) return best;
    const landmaprec &m = landmap[lnr];
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
        const int n = m.nbr[i];
        fatalif(n >= MAXLAND, "msl: bad nbor");
        if (n >= MAXLAND || (m.nbrflag[i] & bf_impassable)) continue;
        // from and from2 are the last two provinces on the path, so the walk does not turn
        // straight back. Longer loops are ended only by maxdepth.
        if (land[n].owner != nation || n == from || n == from2) continue;
        best = imax(best, supline(n, nation, lnr, from, depth + 1, maxdepth));
    }
    return best;
}

int unitsupplyuse(int unr)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "unitsupplyuse: bad unr");
    if (!alive(unr)) return 0;
    const unitrec &u = unit[unr];
    // Only a unit whose master is -2 has its living mounts added. The result is not halved, unlike
    // the province sums.
    if (u.master != -2) return us(unr);
    int sum = us(unr);
    for (int i = 0; i < MOUNTSLOTS && u.mount[i] >= 0; i++)
        if (u.mount[i] < MAXUNITS && alive(u.mount[i])) sum += us(u.mount[i]);
    return sum;
}

int landsupplyused(int lnr, int nation, int team)
{
    if (lnr < 0 || nation < 0) return 0;
    fatalif(lnr >= MAXLAND, "landsupplyused: bad lnr");
    // Both figures share one nation tag, so a question about another nation must drop both.
    if (supcachenation[lnr] != nation) {
        supcachenation[lnr] = int16_t(nation);
        supcacheown[lnr] = -1;
        supcacheteam[lnr] = -1;
    }
    int32_t &slot = team ? supcacheteam[lnr] : supcacheown[lnr];
    // -1 marks a figure not yet computed, so a kept 0 is a valid answer and is not counted again.
    if (slot >= 0) return slot;
    int sum = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != lnr) continue;
        if (r.owner == nation || (team && sameteam(r.owner, nation))) sum += us(u);
    }
    // Halving once after the sum loses at most one half: three units using 1 each give 1, not 0.
    slot = sum / 2;
    return slot;
}

int alliedsupplyused(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "alliedsupplyused: bad lnr");
    if (!(gameinfo.gameflags & gf_alliedarmies)) return 0;
    const int owner = land[lnr].owner;
    int sum = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != lnr || r.owner == owner) continue;
        if (sameteam(r.owner, owner)) sum += us(u);
    }
    return sum / 2;
}

void storeallsupply()
{
    static int32_t team[MAXLAND], allied[MAXLAND];
    const int last = highestland < MAXLAND ? highestland : MAXLAND - 1;
    // The arrays are static and keep the last call's sums, so they must be zeroed on each run.
    for (int l = 1; l <= last; l++) team[l] = allied[l] = 0;
    const bool share = gameinfo.gameflags & gf_alliedarmies;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr < 1 || r.lnr > last) continue;
        const int owner = land[r.lnr].owner;
        if (owner < 0) continue;
        if (r.owner == owner) {
            team[r.lnr] += us(u);
        } else if (sameteam(r.owner, owner)) {
            team[r.lnr] += us(u);
            if (share) allied[r.lnr] += us(u);
        }
    }
    for (int l = 1; l <= last; l++) {
        const int owner = land[l].owner;
        storedteamsupply(l) = owner < 0 ? 0 : team[l] / 2;
        storedalliedsupply(l) = share ? allied[l] / 2 : 0;
        if (owner < 0) continue;
        supcachenation[l] = int16_t(owner);
        // Only the team total is stored here. The own figure may belong to the previously tagged
        // nation, so it is marked as not computed.
        supcacheown[l] = -1;
        supcacheteam[l] = team[l] / 2;
    }
}

void storeownsupply(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    static int32_t own[MAXLAND];
    static bool want[MAXLAND];
    const int last = highestland < MAXLAND ? highestland : MAXLAND - 1;
    for (int l = 1; l <= last; l++) {
        const landrec &x = land[l];
        // The provinces landsupplyeaten counts from this cache, and only
        // those it has not filled yet: a figure already kept stands.
        const bool reads = x.owner == nation || (x.fortowner == nation && !sameteam(nation, x.owner));
        want[l] = reads && !(supcachenation[l] == nation && supcacheown[l] >= 0);
        own[l] = 0;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || r.lnr < 1 || r.lnr > last || !want[r.lnr]) continue;
        own[r.lnr] += us(u);
    }
    for (int l = 1; l <= last; l++) {
        if (!want[l]) continue;
        // Retagging the province makes the team figure foreign, so it is dropped. Under the same
        // tag it stays. storeallsupply resets own figures in owned provinces, so it has to run
        // before this function, not after.
        if (supcachenation[l] != nation) {
            supcachenation[l] = int16_t(nation);
            supcacheteam[l] = -1;
        }
        supcacheown[l] = own[l] / 2;
    }
}

int landsupplyeaten(int lnr, int nation)
{
    if (lnr < 0 || nation < 0) return 0;
    fatalif(lnr >= MAXLAND, "landsupplyeaten: bad lnr");
    const landrec &l = land[lnr];
    // The owner is charged for his own units plus the stored allied share, a teammate gets the
    // whole team's figure, and a fort holder outside the team answers for his own units only.
    if (nation == l.owner) return landsupplyused(lnr, nation, 0) + storedalliedsupply(lnr);
    if (sameteam(nation, l.owner)) return storedteamsupply(lnr);
    if (nation == l.fortowner) return landsupplyused(lnr, nation, 0);
    return 0;
}

// Sums the supply use of the nation's commanders and their squads that are in the province, are
// moving there or target it by ritual, as the flags ask. units and siege may be null; otherwise
// they are added to, not reset, so the caller must set their starting values.
int armysiegesum(int nation, int lnr, int here, int moving, int ritual, int *units, int *siege)
{
    if (nation < 0 || lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "armysiegesum: bad lnr");
    int sum = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || !alive(cu) || unit[cu].owner != nation) continue;
        const int o = com[c].hostorder;
        // The three tests share one flag, so a commander who meets several of them is counted
        // once.
        bool counts = here && unit[cu].lnr == lnr;
        if (!counts && moving && o == ho_move && com[c].orderarg[0] == lnr) counts = true;
        if (!counts && ritual && (o == 9 || o == 60) && ritualclass(com[c].orderarg[0]) &&
            com[c].orderarg[2] == lnr)
            counts = true;
        if (!counts) continue;
        if (units) *units += comunits_total(c) + 1;
        int eats = us(cu);
        int strength = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            const unitrec &r = unit[u];
            if (r.hp <= 0) continue;
            // The whole squad eats wherever its units stand, but siege strength below needs the
            // unit to be in its commander's province.
            if (u != cu && getsquadcom(u) == c) eats += us(u);
            if (r.owner == nation && r.lnr == unit[cu].lnr && (u == cu || getsquadcom(u) == c))
                strength += siegevalue(u);
        }
        // Halved per commander, so two groups that each use 3 add 2 in all, not 3. Siege strength
        // is likewise divided by 10 per group.
        sum += eats / 2;
        if (siege) *siege += strength / 10;
    }
    return sum;
}
