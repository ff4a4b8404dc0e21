/*
 * Fills the provinces of a new world one at a time from a shared land list. stockland runs its
 * steps in a fixed order because later ones read what earlier ones stored: the garrison depends on
 * the population, and both garrison and site chance depend on the throne level. Known and random
 * sites go in through putsite, which keeps that level from falling. The draws share one generator,
 * so adding, dropping or moving a draw shifts the results that follow.
 */
#include "map/setup/stocking.h"

#include <cstdint>
#include <cstring>

#include "scene3d/progress.h"
#include "world/units/unitlists.h"
#include "map/names/landnaming.h"
#include "map/reader/mapfile.h"
#include "map/setup/randomsite.h"
#include "newgame/garrisons/garrisons.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitcount.h"

namespace {

bool has(uint64_t t, int bit) { return (t & tmask(bit)) != 0; }

// The level is read and written unshifted, so thronemask has to cover the lowest bits of lval3.
int vplevel(int lnr) { return land[lnr].lval3 & thronemask; }

// The era's share of population and resources, truncating.
int erascaled(int v)
{
    if (gameinfo.era == 1) return v * 8 / 10;
    if (gameinfo.era == 3) return v * 12 / 10;
    return v;
}

// Halving comes before the half added for large, so a province with both marks goes from 1200 to
// 600 to 900.
int sized(int v, uint64_t t)
{
    if (has(t, tb_small)) v /= 2;
    if (has(t, tb_large)) v += v / 2;
    return v;
}

// The known-site bits and the path each one asks for, in the order the
// first one found wins.
struct knownbit {
    int bit;
    int path;
};
constexpr knownbit knownbits[] = {
    {tb_firesite, 0},  {tb_airsite, 1},    {tb_watersite, 2}, {tb_earthsite, 3}, {tb_astralsite, 4},
    {tb_deathsite, 5}, {tb_naturesite, 6}, {tb_bloodsite, 8}, {tb_holysite, 9},
};

// Puts a drawn site into a random slot. A site added to a province
// recomputes its throne bits from its thrones alone; the victory points the
// province was given stay all the same.
void putsite(int lnr, int snr)
{
    // If the province had level 2 and the recount gives 0, the 2 is written back; a recount that
    // gives a higher level stands.
    const int level = vplevel(lnr);
    addfeatnr(lnr, snr, 1);
    markusedsite(snr);
    if (vplevel(lnr) < level) land[lnr].lval3 = int16_t((land[lnr].lval3 & ~thronemask) | level);
}

}  // namespace

int stockpopulation(int lnr)
{
    const uint64_t t = landmap[lnr].terrain;
    int pop = sized(BASEPOP, t);
    // The modifier is a percentage on top: 1200 with -25 gives 900. A land draw of 10 then makes
    // it 900 * 85 / 100 = 765, and era 3 raises that to 918.
    pop += pop * terrainmodifier(t) / 100;
    if (has(t, tb_sea))
        pop = pop * (rndn(75) + 50) / 100;
    else
        pop = pop * (rndn(50) + 75) / 100;
    return erascaled(pop);
}

int stockresources(int lnr)
{
    const uint64_t t = landmap[lnr].terrain;
    int res = sized(drn(BASERES) + BASERES, t);
    // The farm halving stacks with the terrain factor below: 90 becomes 45, then 90 again in
    // mountains.
    if (has(t, tb_farm)) res = res * 5 / 10;
    const bool cave = has(t, tb_cave), sea = has(t, tb_sea);
    if (cave) {
        // The empty forest branch has a purpose: a cave forest keeps its resources and gets no
        // highland or swamp factor. Cave is tested before sea, so a province with both uses the
        // cave factors.
        if (has(t, tb_forest)) {
        } else if (has(t, tb_highlands)) {
            res = res * 16 / 10;
        } else if (has(t, tb_swamp)) {
            res = res * 2;
        }
    } else if (sea) {
        if (has(t, tb_forest)) {
        } else if (has(t, tb_highlands)) {
            res = res * 14 / 10;
        } else if (has(t, tb_deepsea)) {
            res = res * 12 / 10;
        }
    } else if (has(t, tb_mountains)) {
        res = res * 2;
    } else if (has(t, tb_forest)) {
        res = res * 16 / 10;
    } else if (has(t, tb_highlands)) {
        res = res * 14 / 10;
    }
    return erascaled(res);
}

int garrisonstrength(int lnr)
{
    // Zero counts as a map setting too; only a negative value falls through to the game's
    // strength.
    if (mapindependents >= 0) return mapindependents;
    const int s = gameinfo.indepstr;
    if (s <= 0) return 0;
    const int pop = land[lnr].population;
    // Strength 5 with population 1600 and throne level 1 gives 5 + 2 + 3 = 10, and population 100
    // without a throne gives 5 - 2 = 3.
    const int m = (pop > 1000) + (pop > 1500) + (pop > 2000) - (pop < 350) - (pop < 150) + 3 * vplevel(lnr);
    return s + m > 1 ? s + m : 1;
}

int sitechance(int lnr)
{
    const uint64_t t = landmap[lnr].terrain;
    const int s = mapfeatures >= 0 ? mapfeatures : gameinfo.sitefreq;
    if (has(t, tb_manysites)) return s + 25;
    const int v = s + (vplevel(lnr) > 0 ? 20 : 0);
    const bool cave = has(t, tb_cave), sea = has(t, tb_sea);
    // The first match returns, so the sea and cave combinations must stay ahead of plain forest
    // and highlands. A farm turns 40 into 20, and 15 into the floor of 5.
    if (has(t, tb_farm)) return v - 20 > 5 ? v - 20 : 5;
    if (cave && has(t, tb_forest)) return v + 10;
    if (cave && has(t, tb_highlands)) return v + 20;
    if (has(t, tb_waste)) return v + 20;
    if (has(t, tb_swamp)) return v + 10;
    if (sea && has(t, tb_forest)) return v;
    if (has(t, tb_forest)) return v + 10;
    if (has(t, tb_mountains)) return v + 10;
    if (sea && has(t, tb_highlands)) return v + 20;
    if (has(t, tb_highlands)) return v + 5;
    if (has(t, tb_deepsea)) return v + 10;
    return v;
}

int stockknownsite(int lnr)
{
    const uint64_t t = landmap[lnr].terrain;
    for (int tries = 0; tries < 100; tries++) {
        int rarity = 0;
        // Rarity is drawn again on each try, so a failed pick can succeed with another one. It is
        // also drawn before the exit for provinces without a site bit, which therefore still use
        // one or two draws.
        if (rndn(100) < 5)
            rarity = 2;
        else if (rndn(100) < 25)
            rarity = 1;
        int path = -1;
        for (const knownbit &k : knownbits)
            if (has(t, k.bit)) {
                path = k.path;
                break;
            }
        if (path < 0) return -1;
        const int s = randomsite(lnr, rarity, path, 0);
        if (s > 0) {
            putsite(lnr, s);
            return s;
        }
    }
    return -1;
}

int stockrandomsites(int lnr, int chance)
{
    int placed = 0;
    for (int i = 0; i < 8; i++) {
        if (rndn(100) < (chance > 1 ? chance : 1)) {
            int rarity = 2;
            if (rndn(100) < 75)
                rarity = 0;
            else if (rndn(100) < 90)
                rarity = 1;
            const int s = randomsite(lnr, rarity, -1, -1);
            if (s > 0) {
                putsite(lnr, s);
                placed++;
            }
        }
        // Truncating, a start of 40 runs 40, 30, 22, 16, 12, 9, 6, 4. The chance falls whether or
        // not a site was placed.
        chance = chance * 75 / 100;
    }
    return placed;
}

void stockland(int lnr)
{
    if (lnr < 1 || lnr >= MAXLAND) return;
    landrec &l = land[lnr];
    showprogress("");
    if (l.name[0] == 0) setlandname(lnr);
    mystrcpy(l.name2, l.name, sizeof l.name2);
    l.population = int16_t(stockpopulation(lnr));
    l.lval7 = int16_t(rndn(101) - 50);  // the province's variation value
    l.lval2 = int16_t(stockresources(lnr));
    dbg("land %d (spec%d) pop %d bres %d\n", lnr, static_cast<int>(landmap[lnr].terrain), l.population, l.lval2);
    corpses(lnr) = 0;
    corpses2(lnr) = 0;
    // Units the map put here are the province's own: no garrison joins them.
    if (countunitsin(lnr, -1) == 0) popl(lnr, garrisonstrength(lnr));
    if (l.popnr < 0) l.popnr = DEFAULTPOPTYPE;
    // Taken before any site is added, so a throne level gained from the known site cannot raise
    // the random chances by 20.
    const int chance = sitechance(lnr);
    stockknownsite(lnr);
    stockrandomsites(lnr, chance);
}

void stocklands()
{
    // nextland takes no argument: the list and its position are shared state that must be set up
    // here first.
    makelandlist(-1, 0, -1);
    for (int l = nextland(); l >= 0; l = nextland()) stockland(l);
}
