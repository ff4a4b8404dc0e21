/*
 * Works out a province's gold, resources, recruitment and holy points, and what its recruitment
 * queues owe, from the world tables in integer arithmetic. gbi and gbr give the base figures; gi
 * and gr build on them with forts, scales, enchantments and sites, and gr uses gresdr to share
 * resources among neighbouring forts. Each division truncates, so reordering the steps changes
 * results. Two kinds of figures outlive a call: the supply caches, which clearlandcache resets,
 * and the income bonuses, which are kept only while a worldincomehold lives.
 */
#include "world/provinces/income.h"

#include <algorithm>

#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/game/econconst.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/nations/kingdom.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/armies/moveflags.h"
#include "world/nations/natvalues.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

// Nothing is computed before the first clear, so the tables start marked
// "not computed" rather than as nation 0's empty figures.
int16_t supcachenation[MAXLAND];
int32_t supcacheown[MAXLAND];
int32_t supcacheteam[MAXLAND];
// The bool exists only so that its initializer runs this loop at program start; static arrays
// would otherwise begin at zero, which reads as a real nation and a real amount.
static const bool supcachestart = [] {
    for (int i = 0; i < MAXLAND; i++) {
        supcachenation[i] = -1;
        supcacheown[i] = -1;
        supcacheteam[i] = -1;
    }
    return true;
}();

void clearlandcache(int lnr)
{
    fatalif(lnr >= MAXLAND, "clearlandcache: bad lnr");
    // Any negative number selects the whole table, not just -1.
    int from = lnr < 0 ? 0 : lnr;
    int to = lnr < 0 ? MAXLAND - 1 : lnr;
    for (int i = from; i <= to; i++) {
        supcachenation[i] = -1;
        supcacheown[i] = -1;
        supcacheteam[i] = -1;
    }
    // The siege figures go stale on the same occasions (reset, host step).
    clearlandcache2(lnr);
}

namespace {

// Global enchantments that move the economy.
constexpr int ench_goldmines = 35;     // the caster's dominion digs deeper
constexpr int ench_goldrush = 27;
constexpr int ench_endlessnight = 56;  // leaves a tenth of the yield
constexpr int ench_dimsun = 101;       // leaves seven tenths
constexpr int ench_sunkeeper = 41;     // keeps the sun from being dimmed
constexpr int ench_dusk = 118;         // twilight lands pay a toll
constexpr int ench_harbour = 95;
constexpr int ench_dimsunlocal = 98;

// Nation definition keys without a name of their own in the key table.
constexpr nkey nk_castleprod = static_cast<nkey>(136);
constexpr nkey nk_tradecoast = static_cast<nkey>(267);
constexpr nkey nk_halfcoldinc = static_cast<nkey>(309);
constexpr nkey nk_caveincome = static_cast<nkey>(311);
constexpr nkey nk_caveprod = static_cast<nkey>(312);
constexpr nkey nk_halfdeathinc = static_cast<nkey>(359);
constexpr nkey nk_templeholy = static_cast<nkey>(427);

bool flag(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }
bool iscave(int lnr) { return flag(lnr, tb_cave); }
// Both bits must be set; the deep bit without the sea bit does not count.
bool isdeepsea(int lnr) { return flag(lnr, tb_sea) && flag(lnr, tb_deepsea); }

int siteval(int lnr, nkey key) { return gf2(lnr, key, 1, 0, 0, 0); }

// A scale that helps the nation counts only inside its own team's dominion.
int hurtingscale(int lnr, int nation, int index)
{
    const int s = getscale(lnr, index);
    // Negative values are the helpful side: -2 becomes 0 where the nation's dominion value is
    // negative, while +2 is returned whatever the dominion.
    if (s < 0 && fd(nation, lnr) < 0) return 0;
    return s;
}

// Extreme luck costs part of the yield: 200 becomes 190 at misfortune -4 and 170 at -5 or lower.
int luckcost(int lnr, int v)
{
    const int s = getscale(lnr, sc_misfortune);
    if (s <= -5) return v * 85 / 100;
    if (s <= -4) return v * 95 / 100;
    return v;
}

// The world-wide instance of e whose caster's dominion covers the province:
// its caster and his dominion strength there.
bool dominionench(int e, int lnr, int *caster, int *strength)
{
    const int slot = findench(e, -1, -1);
    if (slot < 0) return false;
    const int c = ench[slot].castnation;
    if (c < 0 || c >= MAXNATIONS) return false;
    const int s = fd(c, lnr);
    // The caster must have positive dominion here. The two outputs are written only on success, so
    // callers test the result before reading them.
    if (s <= 0) return false;
    *caster = c;
    *strength = s;
    return true;
}

// Dusk takes its toll of twilight lands outside the caster's team and
// dominion.
bool dusktoll(int lnr)
{
    const int slot = findench(ench_dusk, -1, -1);
    if (slot < 0 || !istwilight(lnr)) return false;
    const int c = ench[slot].castnation;
    // A caster outside the nation range has no team or dominion to spare anyone, so the toll falls
    // on every twilight province.
    if (c < 0 || c >= MAXNATIONS) return true;
    // To escape the toll the owner must be on the caster's team and the caster's dominion must
    // reach the province; missing either one is enough to pay.
    return !sameteam(land[lnr].owner, c) || fd(c, lnr) <= 0;
}

// Both provinces must be sea or both land, since resources do not cross the shore; a province is
// also not its own neighbour.
bool sameside(int a, int b, int lnr)
{
    return (landmap[a].terrain & tmask(tb_sea)) == (landmap[b].terrain & tmask(tb_sea)) && a != lnr;
}

}  // namespace

int gbi(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "gbi: bad lnr");
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    // A mod that sets the divisor to nothing must not stop the game.
    const int ppg = poppergold > 0 ? poppergold : 1;
    // Population is stored in tens of people, as grp reads it too: 500 with a divisor of 100 gives
    // 500 * 10 / 100 = 50 gold.
    const int popgold = l.population * 10 / ppg;
    // The gold multiplier scales land value and population only; site gold is added afterwards at
    // face value.
    const int v = gameinfo.resmult[0] * (l.lval1 + popgold) / 100 + siteval(lnr, nkey::gold) +
                  siteval(lnr, nkey::minegold);
    return v < 0 ? 0 : v;
}

int gbr(int lnr, int nation)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "gbr: bad lnr");
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    int v = gameinfo.resmult[1] * l.lval2 / 100 * resourcemult / 100;
    int caster, s;
    // The bonus grows by a fifth per point of dominion and stops at 5: at strength 3 a yield of
    // 100 becomes 160.
    if (dominionench(ench_goldmines, lnr, &caster, &s)) v += v * imin(s, 5) / 5;
    // The darkening enchantments first: only when one is in play need the
    // province's units be asked for a sun of their own.
    const bool open = !isdeepsea(lnr) && !iscave(lnr);
    const bool night = open && findench(ench_endlessnight, -1, -1) >= 0;
    const bool dim = open && findench(ench_dimsun, -1, -1) >= 0;
    const bool dusk = dusktoll(lnr);
    if ((night || dim || dusk) && provattr(lnr, -1, ukey::localsun, 0) <= 0) {
        // The three losses stack: 1000 falls to 100 by night, to 70 when dimmed as well, and to 56
        // after dusk takes a fifth of that.
        if (night) v = v * 10 / 100;
        if (dim) v = v * 70 / 100;
        if (dusk) v -= v / 5;
    }
    const int turmoil = hurtingscale(lnr, nation, sc_turmoil);
    const int sloth = hurtingscale(lnr, nation, sc_sloth);
    // Positive scales lower the yield and negative ones raise it; turmoil is applied and truncated
    // before sloth.
    v = (100 - sloth * slothresources) * ((100 - turmoil * turmoilres) * v / 100) / 100;
    v = luckcost(lnr, v);
    // Unrest equal to unresthalfres halves the yield, and three times as much leaves a quarter.
    // The test keeps the divisor above zero.
    if (unresthalfres + l.unrest > 0) v = v * unresthalfres / (unresthalfres + l.unrest);
    // Site resources come after scales, darkness and unrest, so none of those reduce them; the
    // thin population step below still does.
    v += siteval(lnr, nkey::res) + siteval(lnr, nkey::site384);
    if (l.population < 100) v = v * l.population / 100;
    return v;
}

namespace {

// Nesting depth of the holds; figures are kept only while it is above zero.
int incomeholds = 0;
int heldworldincome = 0;
bool worldincomeknown = false;
// The nations' income bonuses summed under the hold: -1 before and after.
int heldnationinc[MAXNATIONS];
// The generation each nation's sum was made in. Entries start at 0 and the first hold makes
// generation 1, so an untouched entry counts as stale.
int heldnationincfor[MAXNATIONS];
int incomegeneration = 0;

}  // namespace

int worldincomepct()
{
    if (incomeholds > 0 && worldincomeknown) return heldworldincome;
    const int v = nationunitattr(-1, ukey::worldincome, 1);
    if (incomeholds > 0) {
        heldworldincome = v;
        worldincomeknown = true;
    }
    return v;
}

int nationincomepct(int nation)
{
    // Without a hold, or for a number that cannot index the table, the sum is made afresh and not
    // stored.
    if (incomeholds <= 0 || nation < 0 || nation >= MAXNATIONS) return nationdefattrsum(nation, nkey::nationinc, 1, 0);
    if (heldnationincfor[nation] != incomegeneration) {
        heldnationinc[nation] = nationdefattrsum(nation, nkey::nationinc, 1, 0);
        heldnationincfor[nation] = incomegeneration;
    }
    return heldnationinc[nation];
}

// Each outermost hold starts a new generation: a bonus summed under an
// earlier hold is never read again.
worldincomehold::worldincomehold()
{
    // Inner holds share the outermost one's figures, so units, sites and nation values feeding the
    // bonuses must stay unchanged until the last hold ends.
    if (incomeholds++ == 0) {
        worldincomeknown = false;
        incomegeneration++;
    }
}

worldincomehold::~worldincomehold()
{
    // The nation sums need no clearing here, because the next outermost hold raises the generation
    // and makes them stale.
    if (--incomeholds == 0) worldincomeknown = false;
}

// Starts from gbi, adds the holder's fort bonuses, then applies scales, weather, enchantments,
// sites, the nation's bonus and unrest in turn. The split between owner and fort holder comes
// last, so both shares are cut from a figure computed for the asking nation.
int gi(int lnr, int nation)
{
    if (lnr >= MAXLAND) {
        dbg("gi: bad lnr %d\n", lnr);
        return 0;
    }
    const int hb = gbi(lnr);
    if (lnr < 0) return 0;
    const landrec &l = land[lnr];
    int h = hb;
    if (l.fortnr > 0 && l.fortowner == nation) {
        // Administration counts at half its value: 50 adds 25 percent. The coast and cave bonuses
        // below are taken from hb, so they do not compound with it.
        h += fortadmin(lnr) * h / 200;
        const int t = nationdefattr(nation, nk_tradecoast);
        if (t != 0 && iscoastal(lnr) && sailweather()) h += t * hb / 100;
        const int c = nationdefattr(nation, nk_caveincome);
        if (iscave(lnr) && c != 0) h += c * hb / 100;
    }
    const int turmoil = hurtingscale(lnr, nation, sc_turmoil);
    int v = (100 - turmoil * turmoilincome) * h / 100;
    const int death = getscale(lnr, sc_death);
    // Dividing by 200 halves the scale's effect: with deathincome 2 and death 3 the nation keeps
    // 194/200, or 97 percent, instead of 94.
    if (nationdefattr(nation, nk_halfdeathinc) > 0) v = (200 - death * deathincome) * v / 200;
    else v = (100 - death * deathincome) * v / 100;
    const int sloth = hurtingscale(lnr, nation, sc_sloth);
    v = (100 - sloth * slothincome) * v / 100;
    // The distance from the nation's ideal counts, so too warm costs as much as too cold.
    const int d = iabs(getscale(lnr, sc_cold) - idealcold(nation, lnr));
    int pen = coldincome;
    if (nationdefattr(nation, nk_halfcoldinc) > 0) pen /= 2;
    v = v * (100 - pen * d) / 100;
    v = luckcost(lnr, v);
    if (flag(lnr, tb_flooded)) v = v * 70 / 100;
    if (!flag(lnr, tb_sea) && !iscave(lnr) && isglobalstorm()) v = v * 80 / 100;
    int caster, s;
    // At strength 2 this adds 2/25, or 8 percent, of the income and two fifths of the site's
    // minegold; strength 5 and above adds a fifth and the whole minegold again.
    if (dominionench(ench_goldmines, lnr, &caster, &s) && sameteam(caster, nation))
        v += v * imin(s, 5) / 25 + imin(s, 5) * siteval(lnr, nkey::minegold) / 5;
    // Each point of dominion adds 15 percent up to 10 points, so strength 4 gives 60 percent and
    // the most is 150.
    if (dominionench(ench_goldrush, lnr, &caster, &s) && sameteam(caster, nation))
        v += v * imin(s, 10) * 15 / 100;
    if (findench(ench_harbour, lnr, -1) >= 0 && iscoastal(lnr)) v += v * 25 / 100;
    v += v * worldincomepct() / 100;
    if (dusktoll(lnr)) v -= v / 10;
    // As for resources: the province's units are asked for a sun of their
    // own only under a darkening enchantment.
    if (!isdeepsea(lnr) && !iscave(lnr)) {
        const bool night = findench(ench_endlessnight, -1, -1) >= 0;
        // Night replaces dimming here instead of stacking with it, and the sunkeeper cancels only
        // the dimming. One dimming enchantment, global or local, is enough.
        const bool dim = !night && findench(ench_sunkeeper, -1, -1) < 0 &&
                         (findench(ench_dimsun, -1, -1) >= 0 || findench(ench_dimsunlocal, -2, -1) >= 0);
        if ((night || dim) && provattr(lnr, -1, ukey::localsun, 0) <= 0) v = night ? v * 10 / 100 : v * 70 / 100;
    }
    const int n = gf2(lnr, nkey::site59, 1, 1, 1, 0);
    if (!flag(lnr, tb_sea) && n > 0) {
        // The stronger of dominion and site value decides. With m at 4 the income becomes 104
        // percent under the owner's own dominion and (20 - 4) * 5 = 80 percent otherwise; above 20
        // the latter turns negative and ends as 0 below.
        const int m = imax(l.domstr, n);
        if (l.domnation == l.owner) v = v * (m + 100) / 100;
        else v = (20 - m) * v * 5 / 100;
    }
    const int unrest = imax(l.unrest, 0);
    v = v * (nationincomepct(nation) + 100) / 100;
    if (unresthalfinc + unrest > 0) v = v * unresthalfinc / (unresthalfinc + unrest);
    if (v < 1) return 0;
    // The fort's garrison takes its administration's share while it holds
    // out against the owner.
    const bool whole = l.fortnr <= 0 || l.fortowner == l.owner;
    // With administration 30 and a fort held against the owner, the owner gets 70 percent and the
    // holder 30; any other nation gets nothing.
    if (nation == l.owner) return whole ? v : v * (100 - fortadmin(lnr)) / 100;
    if (nation == l.fortowner && l.fortnr > 0) return v * fortadmin(lnr) / 100;
    return 0;
}

// Adds up the administration of adjoining forts that the province's owner both owns and holds, so
// a fort lost to a besieger draws nothing. Forts of 30 and 40 give 70, and the sum may pass 100.
int gresdr(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "gresdr: bad lnr");
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int owner = land[lnr].owner;
    int sum = 0;
    const landmaprec &m = landmap[lnr];
    // The first entry of 0 or less ends the neighbour list.
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
        const int n = m.nbr[i];
        if (n >= MAXLAND || (m.nbrflag[i] & bf_impassable) || !sameside(n, lnr, lnr)) continue;
        if (land[n].fortnr > 0 && land[n].owner == owner && land[n].fortowner == owner)
            sum += fortadmin(n);
    }
    return sum;
}

int gr(int lnr, int nation)
{
    if (lnr < 0 || lnr >= MAXLAND) {
        dbg("gr: bad lnr %d\n", lnr);
        return 0;
    }
    const landrec &l = land[lnr];
    if (l.fortnr <= 0) {
        if (nation != l.owner) return 0;
        const int a = gbr(lnr, nation);
        const int c = gresdr(lnr);
        // An unfortified province yields at most half, even with no fort nearby: a base of 80
        // gives 40 while the draw is under 50, 24 at a draw of 70, and nothing from 100 on.
        if (c < 50) return imax(a / 2, 2);
        if (c < 100) return (100 - c) * a / 100;
        return 0;
    }
    const int holder = l.fortowner;
    // The production bonuses follow the fort's holder, even when the nation asking is the besieged
    // province's owner.
    int f = gbr(lnr, nation) * (100 + nationdefattr(holder, nk_castleprod)) / 100;
    if (iscave(lnr)) f = f * (100 + nationdefattr(holder, nk_caveprod)) / 100;
    const int h = provattr(lnr, nation, ukey::iceforging, 1);
    const int cold = getscale(lnr, sc_cold);
    // Ice forging pays per step of cold: 5 at cold 3 adds 15, and in warmth nothing.
    if (h > 0 && cold > 0) f += h * cold;
    f += provattr(lnr, nation, ukey::resources, 1);
    // Mining units add resources only in a cave or where a site gives one of these two values.
    if (iscave(lnr) || siteval(lnr, nkey::minegold) != 0 || siteval(lnr, nkey::site384) != 0)
        f += provattr(lnr, nation, ukey::mineresources, 1);
    if (holder == nation && l.owner == nation) {
        // The fort gathers from the unfortified provinces around it.
        const int admin = fortadmin(lnr);
        const landmaprec &m = landmap[lnr];
        for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
            const int n = m.nbr[i];
            if (n >= MAXLAND || (m.nbrflag[i] & bf_impassable) || !sameside(n, lnr, lnr)) continue;
            if (land[n].owner != nation || land[n].fortowner != nation || land[n].fortnr > 0) continue;
            int o = gbr(n, nation);
            const int t = gresdr(n);
            // When the forts around a province draw more than 100 percent together, its yield is
            // scaled down so they cannot take more than exists: 90 at a draw of 150 counts as 60,
            // of which forts of 50 and 100 take 30 and 60.
            if (t > 100) o = o * 100 / t;
            f += admin * o / 100;
        }
        return imax(f, 2);
    }
    // Reached when owner and holder differ, or by an outsider: each of the two gets half, without
    // the gathering from neighbours.
    if (nation == holder || nation == l.owner) return f / 2;
    return 0;
}

int grp(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "grp: bad lnr");
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    // Each further crowd of people adds fewer recruits.
    constexpr struct { int size, div; } bands[] = {
        {5000, 1}, {5000, 2}, {10000, 3}, {20000, 4}, {100000, 5}};
    // A population of 1500 is 15000 people, weighted 5000 + 2500 + 1666 = 9166. People beyond the
    // 140000 the bands cover add nothing.
    int people = l.population * 10;
    int weighted = 0;
    for (auto b : bands) {
        if (people <= 0) break;
        const int take = imin(people, b.size);
        weighted += take / b.div;
        people -= take;
    }
    // The flat 2000 gives even an empty province some recruits before the scales apply.
    int a = gameinfo.resmult4 * (weighted + 2000) / 100 / 100;
    const int holder = l.fortowner;
    if (iscave(lnr)) {
        // The fort's holder may be no nation at all, so the number is checked before his values
        // are read.
        const int c = holder >= 0 && holder < MAXNATIONS ? nationdefattr(holder, nk_caveprod) : 0;
        a = a * (100 + c) / 100;
    }
    const int turmoil = hurtingscale(lnr, holder, sc_turmoil);
    // The percentage is not divided out here; the factor of 100 stays in until recdivisor is
    // applied.
    a = a * (100 - turmoil * turmoilrec);
    int d = a / recdivisor + siteval(lnr, nkey::site26);
    // The site's points are already in d, so the fort's percentage raises them too, and site711
    // then compounds on both.
    if (l.fortnr > 0 && l.fortnr < MAXFORTS) d = d * (100 + fort[l.fortnr].recbonus) / 100;
    d += d * siteval(lnr, nkey::site711) / 100;
    return d < 1 ? 0 : d;
}

int gcrp(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "gcrp: bad lnr");
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int f = land[lnr].fortnr;
    // Without a valid fort the base is 1, and truncation then hides any site bonus below 100
    // percent.
    const int b = (f > 0 && f < MAXFORTS) ? fort[f].compoints : 1;
    return b + b * siteval(lnr, nkey::site712) / 100;
}

// The points belong to the holder's whole nation, and the province only picks which nation that
// is. Holders below the playable range get none.
int ghp(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "ghp: bad lnr");
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int holder = land[lnr].fortowner;
    if (holder < FIRSTPLAYABLE || holder >= MAXNATIONS) return 0;
    int h = getdomspread(holder);
    if (nationdefattr(holder, nk_templeholy) >= 1) {
        // Only temples in provinces with a fort the nation holds count, one point each.
        for (int p = 1; p <= highestland && p < MAXLAND; p++)
            if (land[p].fortowner == holder && land[p].fortnr > 0 && land[p].temple > 0) h++;
    }
    return h;
}

int rq(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "rq: bad lnr");
    const landrec &l = land[lnr];
    int sum = 0;
    // The loop stops at the stored count or the array's length, whichever comes first, so an
    // oversized count cannot read past the queue.
    for (int i = 0; i < l.nunitq && i < UNITQLEN; i++) {
        const int m = l.unitq[i];
        fatalif(m >= monstercap, "rq: bad m in uque");
        if (m >= 0 && m < monstercap) sum += monrescostfull(m);
    }
    for (int i = 0; i < l.ncomq && i < COMQLEN; i++) {
        const int m = l.comq[i];
        fatalif(m >= monstercap, "rq: bad m in cque");
        if (m >= 0 && m < monstercap) sum += monrescostfull(m);
    }
    return sum;
}

int queuerecpoints(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "queuerecpoints: bad lnr");
    const landrec &l = land[lnr];
    int sum = 0;
    for (int i = 0; i < l.nunitq && i < UNITQLEN; i++) {
        const int m = l.unitq[i];
        // Codes outside the monster table are passed over and cost nothing.
        if (m >= 0 && m < monstercap) sum += monrpcost(m, 0);
    }
    return sum;
}
