// Stocking one province with its independents when a new world is made.
#include "magic/items/itemuse.h"
#include "newgame/garrisons/garrisons.h"
#include "newgame/garrisons/gstep.h"
#include "world/tables/itempick.h"
#include "world/tables/namefind.h"
#include "newgame/population/population.h"
#include "orders/batpos.h"
#include "units/pickers.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr nkey sk_evil = static_cast<nkey>(291);
constexpr nkey sk_wild = static_cast<nkey>(292);
constexpr nkey sk_dominion = static_cast<nkey>(277);
constexpr ukey k_closefighter = static_cast<ukey>(358);
constexpr ukey k_loosefighter = static_cast<ukey>(359);
constexpr ukey k_frontleader = static_cast<ukey>(360);

constexpr int maxgiftpasses = 6;
constexpr int bigsupplybonus = 50;  // a commander who feeds this many needs no gift
constexpr int naturepath = 6;

// A miss is counted and logged but not fatal, and the number below 1 goes back unchanged, so
// callers must test for 1 or more before placing the type.
int monnamed(const char *name)
{
    const int m = findmonster(name);
    if (m < 1) {
        garrisonmisses++;
        dbg("*** garrison: no monster called %s (0)\n", name);
    }
    return m;
}

// The void's own garrison, whatever the strength: a seer with his knights
// and a grey lord with his.
void voidgarrison(int lnr, int a)
{
    const int seer = monnamed("Shadow Seer");
    const int lord = monnamed("Grey Lord");
    const int knight = monnamed("Grey Knight");
    if (seer >= 1) popcom(seer, lnr);
    const int more = rndn(2);
    if (curcom >= 0 && curcom < MAXCOMS) com[curcom].path[4] = static_cast<uint8_t>(com[curcom].path[4] + more);
    if (knight >= 1) addbodyguards(knight, 2);
    randcomboost(3);
    if (lord >= 1) popcom(lord, lnr);
    randcomboost(2);
    const int first = drnsum(4, 2);
    if (knight >= 1) addunits(knight, first);
    const int last = drnsum(4, a);
    if (knight >= 1) addunits(knight, last);
}

// Part of the coastal chance: a land province by the sea sometimes gets a
// garrison from the water.
constexpr int coastchance[4] = {0, 5, 4, 3};

// The first matching test wins, so their order is the priority: a province with both forest and
// swamp counts as forest, and a coastal cave is a cave before the coast is rolled for. Coastal
// land draws a random number, so two calls on the same province can differ; popl calls this once.
terrainclass classof(int lnr, int era)
{
    const uint64_t t = landmap[lnr].terrain;
    auto has = [t](int bit) { return (t & tmask(bit)) != 0; };
    if (has(tb_sea) && has(tb_deepsea)) return terrainclass::deepsea;
    if (has(tb_sea)) return terrainclass::sea;
    if (has(tb_cave)) return terrainclass::cave;
    // rndn(100) gives 0 to 99, so in era 1 the values 0 to 4 pass, a 5% chance. The era indexes
    // the table and must already be 1 to 3.
    if (iscoastal(lnr) && rndn(100) < coastchance[era]) return terrainclass::coast;
    if (has(tb_farm)) return terrainclass::farm;
    if (has(tb_forest)) return terrainclass::forest;
    if (has(tb_highlands)) return terrainclass::highlands;
    if (has(tb_swamp)) return terrainclass::swamp;
    if (has(tb_waste)) return terrainclass::waste;
    return terrainclass::plains;
}

// The supply the owner's units in the province eat, with the owner's
// stored extra use: landsupplyeaten answers exactly that for the owner.
void feedguardians(int lnr)
{
    const int owner = land[lnr].owner;
    auto supply = [lnr, owner] {
        clearlandcache(lnr);
        return getsupply(lnr, owner, 0);
    };
    auto used = [lnr, owner] {
        clearlandcache(lnr);
        return landsupplyeaten(lnr, owner);
    };
    int s = supply(), u = used();
    // A pass is spent even when no commander is drawn or the one drawn already feeds 50, so the
    // loop ends after six tries at the latest, and the province may still be short.
    for (int pass = 0; s < u && pass < maxgiftpasses; pass++) {
        const int c = randcom_any(lnr, owner, 0);
        if (c < 0) continue;
        int gift = itemname2nr("Enormous Cauldron of Broth");
        if (rndn(100) < 75 && gm(c, naturepath) > 0) gift = itemname2nr("Cornucopia");
        if (getitemfx(c, ukey::supplybonus, 1) < bigsupplybonus) {
            if (gift > 0) getitem(c, gift);
            s = supply();
            u = used();
        }
    }
}

// Level 0 places nothing, level 1 is guarded half the time, and higher levels skip that roll.
// Feeding comes last because it weighs the supply the placed guards eat.
void guardians(int lnr, int a)
{
    landrec &l = land[lnr];
    const int v = l.lval3 & thronemask;
    if (v == 0) return;
    if (v == 1 && rndn(100) >= 50) return;
    const int evil = landsiteattr(lnr, sk_evil, 1, 1);
    const int wild = landsiteattr(lnr, sk_wild, 1, 1);
    const int dom = landsiteattr(lnr, sk_dominion, 1, 1);
    dbg("throne guardians in %d: level %d, evil %d, wild %d, dominion %d\n", lnr, v, evil, wild, dom);
    guardset set;
    // A failed roll falls through to the next kind. For a level 2 land throne with evil 1 and wild
    // 0, great takes 15%, evil 90% of the other 85%, that is 76.5%, and ordinary the last 8.5%.
    if (landmap[lnr].terrain & tmask(tb_sea)) set = guardset::sea;
    else if (v >= 3 || (v == 2 && rndn(100) < 15)) set = guardset::great;
    else if (evil >= 1 && rndn(100) < 90) set = guardset::evil;
    else if (wild >= 1 && rndn(100) < 90) set = guardset::wild;
    else set = guardset::ordinary;
    throneguardians(set, lnr, a);
    feedguardians(lnr);
}

// Archers behind, the rest in front; every independent commander in the
// province stands with his first squad.
void battlepositions(int lnr)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &cm = com[c];
        const int u = cm.unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != 0 || r.lnr != lnr) continue;
        for (int s = 0; s < COMSQUADS; s++) {
            const int sq = cm.squad[s];
            if (sq >= 0) {
                // A single unit counted by squadarmedcount is enough to send the whole squad back
                // to -3. The sideways draw below runs from -6 to 6.
                cm.squadx[s] = static_cast<int8_t>(squadarmedcount(sq) > 0 ? -3 : 2);
                cm.squadflag[s] = fm_none;
                cm.squady[s] = static_cast<int8_t>(rndn(13) - 6);
                if (squadattr(sq, k_closefighter, 1) > 0) cm.squadflag[s] = fm_close;
                // Tested second, so it wins when a squad has both attributes.
                if (squadattr(sq, k_loosefighter, 1) > 0) cm.squadflag[s] = fm_loose;
                enfpos(c, s);
            }
            if (s == 0) {
                const bool front = unitattr(u, k_frontleader, 1) >= 1;
                // Read after enfpos, so a shift made there carries over to the commander. Beside a
                // squad at 2 he stands at 4 as a front leader and at -1 otherwise.
                cm.comx = static_cast<int8_t>(cm.squadx[0] + (front ? 2 : -3));
                cm.comy = cm.squady[0];
            }
        }
    }
}

}  // namespace

// battlepositions has to come last, since it walks the commanders that eragarrison and guardians
// have placed. Cave walls and the void return before any of the three.
void popl(int lnr, int a)
{
    fatalif(lnr < 0, "pl: bad lnr");
    fatalif(lnr >= MAXLAND, "pl: bad lnr");
    landrec &l = land[lnr];
    const uint64_t t = landmap[lnr].terrain;
    if (t & tmask(tb_cavewall)) {
        l.popnr = 0;
        return;
    }
    if (t & tmask(tb_void)) {
        l.popnr = 0;
        l.population = static_cast<int16_t>(rndn(50) + 75);
        voidgarrison(lnr, a);
        return;
    }
    int era = gameinfo.era;
    // Era 4 is stocked as era 2. What is then outside 1 to 3 is fatal, which keeps the table index
    // in classof in range.
    if (era == 4) era = 2;
    if (era < 1 || era > 3) fatalerror("popl: Bad Era");
    eragarrison(era, classof(lnr, era), lnr, a);
    guardians(lnr, a);
    battlepositions(lnr);
}
