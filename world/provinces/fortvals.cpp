/*
 * Works out what a province's fort is worth now, who besieges, defends or controls it, and the
 * recruiting and population figures of the land. Fort values go through fortof, which answers null
 * without a usable fort, and fortvalue, which bends them to the climate; wall enchantments are
 * added afterwards. Siege strength is cached for one nation per province, so clearlandcache2 has
 * to run after a change of units or orders before siegestrength is asked again.
 */
#include "world/provinces/fortvals.h"

#include <algorithm>
#include <array>

#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/orders/reaches.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortseen.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/armies/squad.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"
#include "world/units/monpath.h"
#include "world/tables/monster.h"
#include "world/units/unitindex.h"

namespace {

// Enchantments laid on a province that change its walls.
constexpr int ench_wallsofstone = 113;  // walls a siege can hardly break
constexpr int ench_icewalls = 129;      // stronger the colder the land
constexpr int ench_wardwalls = 142;
constexpr int ench_strikingwalls = 130;
constexpr int ench_ally107 = 107;
constexpr int ench_ally44 = 44;

constexpr nkey nk_reclimit = nkey::site377;

// The fort row of the province, null without a fort or for a bad number.
const fortrec *fortof(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return nullptr;
    const int f = land[lnr].fortnr;
    if (f <= 0 || f >= MAXFORTS) return nullptr;
    return &fort[f];
}

// A climate-bound fort loses a tenth of the value for every step away from
// the cold it was built for (3), and gains it in colder lands.
int climateadjust(int lnr, int x)
{
    const int cold = getscale(lnr, sc_cold);
    // With x 100, cold 3 leaves 100, cold 1 gives 80 and cold 5 gives 120. The division drops
    // fractions, so small values shift in coarse steps: x 15 at cold 2 becomes 14.
    return x + (3 - cold) * x / -10;
}

int fortvalue(int lnr, int x)
{
    const fortrec *f = fortof(lnr);
    if (!f) return 0;
    return (f->fortflags & fortf_climate) ? climateadjust(lnr, x) : x;
}

bool enchon(int e, int lnr) { return findench(e, lnr, -1) >= 0; }

// A unit's cnr alone does not make it a commander; the commander record must name the same unit
// back.
bool iscommander(int unr)
{
    const int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr;
}

// Per province, for one nation, the siege strength with and without the
// order filter; -1 not computed.
std::array<int16_t, MAXLAND> siegenation = [] { std::array<int16_t, MAXLAND> a; a.fill(-1); return a; }();
// The second index is 0 for all troops and 1 for the order filter. Unknown is -1 because 0 is a
// valid strength.
std::array<std::array<int32_t, 2>, MAXLAND> siegefig = [] {
    std::array<std::array<int32_t, 2>, MAXLAND> a;
    for (auto &x : a) x = {-1, -1};
    return a;
}();

}  // namespace

int fortadmin(int lnr)
{
    const fortrec *f = fortof(lnr);
    return f ? fortvalue(lnr, f->admin) : 0;
}

int fortstores(int lnr)
{
    const fortrec *f = fortof(lnr);
    return f ? fortvalue(lnr, f->supplystore) : 0;
}

uint32_t fortflags(int lnr)
{
    const fortrec *f = fortof(lnr);
    return f ? f->fortflags : 0;
}

int gfdef(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    // fortof would quietly answer null for a number past the table; here it stops the program.
    fatalif(land[lnr].fortnr >= MAXFORTS, "gfdef");
    const fortrec *f = fortof(lnr);
    if (!f) return 0;
    // The enchantments come on top after the climate adjustment, so they are not scaled by it.
    // Without a fort they add nothing, as the function has already returned.
    return fortvalue(lnr, f->walldef) + walldefbonus(lnr);
}

int walldefbonus(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    int b = 0;
    if (enchon(ench_wallsofstone, lnr)) b += 2000;
    // Cold 2 adds 1000; a warm land adds nothing instead of weakening the walls.
    if (enchon(ench_icewalls, lnr)) b += 500 * std::max(getscale(lnr, sc_cold), 0);
    if (enchon(ench_wardwalls, lnr)) b += 100;
    return b;
}

int enchwallbonus(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    return enchon(ench_strikingwalls, lnr) ? 50 : 0;
}

int fortbonus(int lnr)
{
    const fortrec *f = fortof(lnr);
    if (!f) return 0;
    if (f->fortflags & fortf_battlebonus) return 1;
    for (int e : {ench_wallsofstone, ench_icewalls, ench_wardwalls, ench_strikingwalls})
        if (enchon(e, lnr)) return 1;
    return 0;
}

int illusoryfort(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND || land[lnr].fortnr > 0) return 0;
    return fortillusion(lnr);
}

int isbesieged(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    // Equal holders are settled first, so sameteam is asked only about two different numbers.
    if (l.fortnr <= 0 || l.fortowner == l.owner) return 0;
    return sameteam(l.fortowner, l.owner) ? 0 : 1;
}

// A negative number clears the whole table, any other just that province.
void clearlandcache2(int lnr)
{
    fatalif(lnr >= MAXLAND, "clearlandcache2: bad lnr");
    const int from = lnr < 0 ? 0 : lnr;
    const int to = lnr < 0 ? MAXLAND - 1 : lnr;
    for (int i = from; i <= to; i++) {
        siegenation[i] = -1;
        siegefig[i] = {-1, -1};
    }
}

int siegestrength(int nation, int lnr, int orderfilter)
{
    if (nation < 0 || lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "siegestrength: bad lnr");
    const int v = orderfilter ? 1 : 0;
    if (siegenation[lnr] == nation && siegefig[lnr][v] >= 0) return siegefig[lnr][v];
    // Another nation's question takes over the entry, so both old figures must go or they would
    // pass for the new nation's.
    if (siegenation[lnr] != nation) {
        siegenation[lnr] = int16_t(nation);
        siegefig[lnr] = {-1, -1};
    }
    int sum = 0;
    for (const int u : provunitsnow(lnr)) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation) continue;
        if (orderfilter) {
            // Only an army that stays to press the siege counts.
            const int c = iscommander(u) ? r.cnr : getsquadcom(u);
            if (c < 0) continue;
            const int o = com[c].hostorder;
            if (o != ho_defend && o != ho_breaksiege && o != ho_wait) continue;
        }
        sum += siegevalue(u);
    }
    // Divided once after adding up, so remainders of single units still count together: values 7
    // and 8 make 1, not 0.
    siegefig[lnr][v] = sum / 10;
    return siegefig[lnr][v];
}

int ownersiege(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    return siegestrength(land[lnr].owner, lnr, 1);
}

int countdefenders(int lnr, int *castle)
{
    if (castle) *castle = 0;
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "countdefenders: bad lnr");
    const int holder = land[lnr].fortowner;
    int sum = 0;
    for (const int u : provunitsnow(lnr)) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != holder) continue;
        // The order is checked for commanders only; other units of the holder count whatever their
        // commander's order is.
        if (iscommander(u)) {
            const int o = com[r.cnr].hostorder;
            if (o != ho_defend && o != ho_wait) continue;
        }
        sum += castledefvalue(u);
    }
    const int pd = land[lnr].fortnr > 0 ? pdcastledef(holder, land[lnr].fortnr, lnr) : 0;
    if (castle) *castle = pd;
    // pdcastledef has already divided by ten, so only the units' sum is divided here: pd 12 and
    // units worth 87 give 20. The castle pointer receives the pd part alone.
    return pd + sum / 10;
}

int landownedfor(int nation, int lnr)
{
    if (nation < 0 || lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    if (l.fortowner != nation) return 0;
    // The cheap answers come first; the search over the map runs only when neither settles it.
    if (l.lab > 0) return 1;
    if (provattr(lnr, nation, ukey::ownershipaid, 0) >= 1) return 1;
    return connectedto(nation, lnr, 0, 1, 0) >= 1 ? 1 : 0;
}

int landcontrolled(int nation, int lnr)
{
    if (nation < 0 || lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    // Owning the land or holding its fort is enough to go on, but only the holder of a fort
    // standing here gets 1 at once.
    if (l.owner != nation && l.fortowner != nation) return 0;
    if (l.fortnr > 0 && l.fortowner == nation) return 1;
    if (provattr(lnr, nation, ukey::taxcollector, 0) > 0) return 1;
    return connectedto(nation, lnr, 1, 0, 0) > 0 ? 1 : 0;
}

int capitalnation(int lnr)
{
    if (lnr <= 0) return -1;
    // When nations share a capital, the lowest nation number is the answer.
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS; n++)
        if (kingdom[n].capital == lnr) return n;
    return -1;
}

int reclimitbonus(int nation, int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    if (nation < 0) nation = land[lnr].fortowner;
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int r = gf2(lnr, nk_reclimit, 1, 0, 1, 0);
    // The two enchantments add up, so a nation on the list below can gain 3 from them.
    if (fd(nation, lnr) > 0) {
        if (findench_ally(ench_ally107, -1, nation) >= 0) r += 1;
        if (findench_ally(ench_ally44, -1, nation) >= 0 &&
            (nation == 33 || nation == 80 || nation == 117 || nation == 118))
            r += 2;
    }
    return r;
}

int queuecompoints(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "queuecompoints: bad lnr");
    const landrec &l = land[lnr];
    int sum = 0;
    for (int i = 0; i < l.ncomq && i < COMQLEN; i++) {
        const int m = l.comq[i];
        if (m < 0 || m >= monstercap) continue;
        const monrec &t = monster[m];
        // A cost of 0 to 6 is the number of points itself; any other value means the points are
        // worked out below.
        if (t.rpcost >= 0 && t.rpcost <= 6) {
            sum += t.rpcost;
            continue;
        }
        int v = (monpath(m, 55) < 1 || (monpath(m, 55) == 1 && monpath(m, 9) == 1)) ? 1 : 2;
        if (t.flags & mf_slowrec) v *= 2;
        // Only a 1 is changed here, to 2. A slow recruit that already stands at 4 keeps it.
        if (v < 3 && (t.flags2 & (m2_expertleader | m2_superiorleader))) v = 2;
        sum += v;
    }
    return sum;
}

int terrainmodifier(uint64_t mask)
{
    const auto has = [mask](int bit) { return (mask & tmask(bit)) != 0; };
    // Sea is settled before cave and cave before open land, so the later terrain bits are ignored:
    // a deep sea with forest is still -40.
    if (has(tb_sea)) {
        if (has(tb_deepsea)) return -40;
        return has(tb_forest) ? 20 : -20;
    }
    if (has(tb_cave)) {
        int v = has(tb_swamp) ? 0 : -20;  // a drip cave is kinder
        if (has(tb_forest)) v += 40;
        if (has(tb_highlands)) v -= 20;
        return v;
    }
    // On open land the terrains add up: waste with highlands gives -80, farm with swamp gives 0.
    int v = 0;
    if (has(tb_waste)) v -= 60;
    if (has(tb_swamp)) v -= 40;
    if (has(tb_forest)) v -= 20;
    if (has(tb_highlands)) v -= 20;
    if (has(tb_mountains)) v -= 10;
    if (has(tb_freshwater)) v += 20;
    if (has(tb_farm)) v += 40;
    if (has(tb_flooded)) v -= 40;
    return v;
}

int densitymodifier(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    // The size factor in tenths: a capital holds more people comfortably.
    const uint64_t t = landmap[lnr].terrain;
    int s = 10;
    if (t & tmask(tb_small)) s = 5;
    else if (t & tmask(tb_large)) s = 15;
    if (capitalnation(lnr) >= 0) s = 25;
    // Both sides are in tenths, so a plain province (s 10) falls to -80 above 3000 people, a small
    // one above 1500 and a capital above 7500. A plain one with 501 to 1500 people gets 0.
    const int p = land[lnr].population * 10;
    if (p > 3000 * s) return -80;
    if (p > 2500 * s) return -60;
    if (p > 2000 * s) return -40;
    if (p > 1500 * s) return -20;
    if (p > 500 * s) return 0;
    if (p > 250 * s) return 20;
    return 40;
}

int landpopgrowth(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "landpopgrowth: bad lnr");
    const int owner = land[lnr].owner;
    int g = densitymodifier(lnr) + terrainmodifier(landmap[lnr].terrain);
    g += scalepopeffect(owner, lnr, 3, getscale(lnr, sc_death));
    g += scalepopeffect(owner, lnr, 2, getscale(lnr, sc_cold));
    // The base growth is 20. A plain province of 1000 people with no terrain modifier, no death
    // scale and a cold effect of -40 comes to -20 before the gf2 value is added.
    g += 20 + gf2(lnr, nkey::site27, 1, 0, 1, 0);
    return g;
}

int offmapplace(int place)
{
    switch (place) {
    case -23: case -22: case -21: case -18: case -17: case -16: case -7: case -6:
        return 1;
    default:
        return 0;
    }
}

// Accepts the places of offmapplace except -22, -17 and -7.
int offmapplacenarrow(int place)
{
    switch (place) {
    case -23: case -21: case -18: case -16: case -6:
        return 1;
    default:
        return 0;
    }
}
