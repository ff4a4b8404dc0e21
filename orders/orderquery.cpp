/*
 * Answers small rule questions about sites, forging, forts, gods, mercenaries and the map from the
 * world tables. The site and forging checks run in a fixed order, so the first rule that fails
 * decides which code comes back. Negative numbers get a plain refusal, while several checks stop
 * the program through fatalif when a number lies past the end of its table. The forging check also
 * leaves its costs in two globals, to be read before the next forging check replaces them.
 */
#include "orders/orderquery.h"

#include <cstdio>
#include <cstring>

#include "world/armies/mercband.h"
#include "media/sprite/sprstore.h"
#include "media/spritenr.h"
#include "runtime/exit.h"
#include "orders/batorders.h"
#include "world/armies/batorder.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/game/calendar.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/nations/disciple.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/forgecost.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// Set only when canforge gets as far as pricing, so after a result of 1 or -3 they belong to the
// item just asked about. After 0 or another negative code they still hold the figures of an
// earlier call.
int forgecost1 = 0, forgecost2 = 0;

namespace {

constexpr ukey uk_forgebonus = static_cast<ukey>(118);
constexpr ukey uk_restricted = static_cast<ukey>(278);
constexpr ukey uk_mastersmith = static_cast<ukey>(363);
constexpr ukey uk_fixforgebonus = static_cast<ukey>(453);
constexpr ukey uk_nationrebate = static_cast<ukey>(574);
constexpr ukey uk_mason = static_cast<ukey>(594);
constexpr ukey uk_noforgebonus = static_cast<ukey>(1402);
constexpr ukey uk_unique = static_cast<ukey>(1403);
constexpr nkey nk_fortera = static_cast<nkey>(351);
constexpr nkey nk_siteforge = static_cast<nkey>(63);
constexpr int ench_forge = 20;         // the world enchantment of master smiths
constexpr int ench_forgeblight = 123;  // hinders forging in the elemental paths
constexpr int school_construction = 3;

int64_t siteattr(int snr, int key)
{
    for (int i = 0; i < siteattrcap && site[snr].attr[i][0] != 0; i++)
        if (site[snr].attr[i][0] == key) return site[snr].attr[i][1];
    return 0;
}

// Takes t percent off, rounded to the nearest gem and capped at 80 percent, or adds -t percent
// when t is negative. Cost 10 at t 25 loses (250 + 50) / 100 = 3 and gives 7; at t -20 it gives
// 12. A positive cost never drops below 1, and a cost of 0 stays 0.
int reduce(int cost, int t)
{
    if (cost <= 0) return cost;
    if (t > 0) {
        const int e = t < 80 ? t : 80;
        const int c = cost - (e * cost + 50) / 100;
        return c > 1 ? c : 1;
    }
    if (t < 0) return cost + (-t * cost + 50) / 100;
    return cost;
}

}  // namespace

int ces(int cnr, int slot)
{
    if (cnr < 0) return 0;
    fatalif(static_cast<unsigned>(slot) > 11u, "ces: bad sitenr");
    fatalif(cnr >= MAXCOMS, "ces: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int p = unit[u].lnr, t = unit[u].owner;
    if (t < 0 || t >= MAXNATIONS || p <= 0 || p >= MAXLAND) return 0;
    // Comes before the site is looked up, so a foreign fort holder gives -3 even for an empty
    // slot.
    if (unit[u].owner != land[p].fortowner) return -3;
    // A site the unit's nation does not know gives the same 0 as an empty slot.
    const int s = land[p].siteknown[t][slot] ? land[p].sites[slot] : -1;
    if (s <= 0 || s >= MAXSITES) return 0;
    bool summon = false, anysummon = false;
    for (int k = 550; k <= 559; k++)
        if (siteattr(s, k) != 0) {
            anysummon = true;
            if (k > 550 || siteattr(s, k) >= 1) summon = true;
        }
    const bool xp = siteattr(s, 22) >= 1, gate = siteattr(s, 57) >= 1, scry = siteattr(s, 72) >= 1;
    const int64_t lvl2 = siteattr(s, 341), lvl3 = siteattr(s, 342), lvl4 = siteattr(s, 343);
    const bool ruin = siteattr(s, 192) >= 1;
    if (!anysummon && !xp && !gate && !scry && !lvl2 && !lvl3 && !lvl4 && !ruin) return 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].lnr != p) continue;
        if (com[c].hostorder == ho_entersite && com[c].orderarg[0] == slot) return -2;
    }
    const int level = site[s].path >= 0 && site[s].path < 10 ? gm(cnr, site[s].path) : 0;
    if ((summon || gate || scry) && level < 1) return -1;
    // Keys 341, 342 and 343 ask for level 2, 3 and 4. A site with only key 342 answers -3 to level
    // 0 as well as to level 2, since the -1 above belongs to the other effects.
    if ((lvl2 && level < 2) || (lvl3 && level < 3) || (lvl4 && level < 4)) return -3;
    return 1;
}

int canforge(int cnr, int inr)
{
    if (cnr < 0 || inr < 0) return 0;
    fatalif(cnr >= MAXCOMS || inr >= MAXITEMS, "canforge: bad argument");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int n = unit[u].owner;
    if (n < 0 || n >= MAXNATIONS) return 0;
    const itemrec &it = item[inr];
    if (itemattr(inr, uk_restricted) > 0 && !itemhasattr(inr, uk_restricted, n)) return -4;
    const int cls = it.constlevel;
    const bool unique = cls >= 4 || itemattr(inr, uk_unique) > 0;
    const bool nobonus = cls >= 5 || itemattr(inr, uk_noforgebonus) > 0;
    const bool smithench = findench_ally(ench_forge, -1, n) >= 0;
    const int bonuslevel = static_cast<int>(unitattr(u, uk_mastersmith, 1)) + (smithench ? 1 : 0);
    const bool has1 = it.mainpath >= 0, has2 = it.path2 >= 0;
    int l1 = has1 && it.mainpath < 10 ? gm(cnr, it.mainpath) : 0;
    int l2 = has2 && it.path2 < 10 ? gm(cnr, it.path2) : 0;
    // Bonus levels lift a path he already has but never open a new one: with a bonus of 1, level 2
    // becomes 3 and level 0 stays 0, which the -5 test relies on.
    if (l1 > 0) l1 += bonuslevel;
    if (l2 > 0) l2 += bonuslevel;
    // Item class 0 needs research level 1, class 1 needs 3 and class 4 needs 9.
    if (spellstuff[n].reslevel[school_construction] < 2 * cls + 1) return -6;
    if ((has1 && l1 < 1) || (has2 && l2 < 1)) return -5;
    if (unique && itemsinplay[inr] > 0) return -2;
    if ((has1 && l1 < it.mainlevel) || (has2 && l2 < it.level2)) return -1;
    int b = 0, d = 0;
    forgecost(inr, &b, &d);
    const int p = unit[u].lnr;
    int t = static_cast<int>(getitemfx(cnr, uk_forgebonus, 1));
    if (p > 0 && p < MAXLAND) t += landsiteattr(p, nk_siteforge, 1, 0);
    if (smithench) t += 20;
    if (ggea(79, 0) == 3) t += 20;
    if (findench(ench_forgeblight, -1, -1) >= 0 && it.mainpath >= 0 && it.mainpath <= 3) t -= 20;
    int r = static_cast<int>(getitemfx(cnr, uk_fixforgebonus, 1));
    // Clears the penalty as well as the bonuses. The nation's rebate is added afterwards and so
    // still counts for such an item.
    if (nobonus) t = 0, r = 0;
    // 100 / b makes the rebate worth one gem on small costs: b = 4 gives 25 percent, and reduce
    // then takes (100 + 50) / 100 = 1 off. It uses b before the fixed reduction below.
    if (itemhasattr(inr, uk_nationrebate, n)) t += b >= 1 && b <= 4 ? 100 / b : 20;
    // The fixed reduction comes off before the percentage and is split over two paths, the odd gem
    // going to the first: r = 3 turns 10 and 5 into 8 and 4.
    if (r != 0 && b > 0) {
        if (d > 0) {
            b = b - (r + 1) / 2 > 1 ? b - (r + 1) / 2 : 1;
            d = d - r / 2 > 1 ? d - r / 2 : 1;
        } else {
            b = b - r > 1 ? b - r : 1;
        }
    }
    b = reduce(b, t);
    d = reduce(d, t);
    forgecost1 = b;
    forgecost2 = d;
    const kingdomrec &k = kingdom[n];
    // Only compares with the nation's gems and takes none. The costs are already stored, so a
    // caller can show them after -3.
    if ((has1 && it.mainpath < 10 && k.gems[it.mainpath] < b) ||
        (has2 && it.path2 < 10 && k.gems[it.path2] < d))
        return -3;
    return 1;
}

int canbuildbuilding(int nation, int f, int lnr, int cnr)
{
    if (nation < 0 || f < 1 || nation >= MAXNATIONS || f >= MAXFORTS) return -1;
    const int era = nationdefattrnth(nation, nk_fortera, -1, 0);
    int b = era >= 0 ? era : gameinfo.era;
    if (cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0)
        b += static_cast<int>(getitemfx(cnr, uk_mason, 1));
    const uint32_t w = fort[f].fortflags;
    auto bit = [w](int i) { return (w >> i) & 1u; };
    int r;
    // Levels add up: b = 2 accepts a fort with bit 6, 7 or 8, and from 4 on no bit is needed. A b
    // of 0 or less accepts bit 6 alone.
    if (b >= 4) r = 1;
    else if (b == 3) r = bit(6) || bit(7) || bit(8) || bit(9) ? 1 : -2;
    else if (b == 2) r = bit(6) || bit(7) || bit(8) ? 1 : -2;
    else if (b == 1) r = bit(6) || bit(7) ? 1 : -2;
    else r = bit(6) ? 1 : -2;
    if (lnr < 0) return r;
    fatalif(lnr >= MAXLAND, "canbuildbuilding: bad lnr");
    const bool sea = issea(lnr);
    // The terrain answers overwrite r, so wrong terrain is reported even when the fort level fails
    // too; the cold test below outranks both.
    if (!sea && bit(16)) r = -4;
    if (sea && bit(5)) r = -3;
    if (bit(19) && getscale(lnr, 2) < 1) return -5;
    return r;
}

int godavail(int a, int g)
{
    if (a < 0 || a >= MAXNATIONS || g < 0 || g >= MAXNATIONS) return 0;
    if (kingdom[g].controller <= 0) return 0;
    const int gc = kingdom[g].god;
    if (gc < 0 || gc >= MAXCOMS || com[gc].unr < 0 || !sameteam(a, g)) return 0;
    if (dominion[g].prison >= 1) return 0;
    int r = 0;
    if (countgods(g, -1, -2) > 0) r = 1;
    else if (countgods(g, -1, -3) > 0) r = 2;
    // An asker who is no disciple may call a team mate's god; a disciple only his own or that of
    // the nation in his nationnr.
    if (a == g || !isdisciple(a) || kingdom[a].nationnr == g) return r;
    return 0;
}

int expiringmercs(int n)
{
    if (n < 0 || n >= MAXNATIONS) return 0;
    int count = 0;
    for (int b = 0; b < MAXMERC; b++) {
        // The bands belong to the host step's mercenary phase, which keeps
        // them sound; its check lives there.
        mercok(b, -1);
        const mercrec &m = merc[b];
        if (m.boss < 0 || mercemployer(b) != n || mercmonthsleft(b) != 1) continue;
        if (kingdom[n].mercval[b] > 0) continue;
        count++;
    }
    return count;
}

int isqrtup(int a)
{
    // From 625 on the search can start at 25, since 25 * 25 is then not above a. An a of 626 ends
    // at 26, and 0 or less gives 0.
    int i = a >= 625 ? 25 : 0;
    while (i * i < a) {
        if (i + 1 > 9999) return 10000;
        i++;
    }
    return i;
}

int sitesprite(int s)
{
    if (s < 0) return 0;
    fatalif(s >= MAXSITES, "sitesprite: bad site");
    static int table[10];
    static bool filled = false;
    // Filled once the sprite files can answer: a site asked about before
    // they are set up would leave every path on the first group for good.
    if (!filled && spritesready()) {
        for (int i = 0; i < 10; i++) table[i] = spritenr(36, i + 1);
        filled = true;
    }
    int path = site[s].path;
    path = path < 0 ? 0 : path > 9 ? 9 : path;
    const int icon = site[s].icon;
    // An icon from 0 to 99 is an offset into the path's group; other values fall back to the
    // site's level, held to 0..3.
    if (icon >= 0 && icon <= 99) return table[path] + icon;
    const int lvl = site[s].level < 0 ? 0 : site[s].level > 3 ? 3 : site[s].level;
    return table[path] + lvl;
}

void comordersummary(int cnr, char *buf, int size)
{
    if (!buf || size < 1) return;
    buf[0] = 0;
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return;
    char part[200];
    for (int i = 0; i < SCRIPTLEN && com[cnr].squadval[i] != bs_empty; i++) {
        batscripttext(cnr, i, part, sizeof part);
        // The limit is the room left less one for the closing zero, so a long script is cut off at
        // the end of buf.
        std::strncat(buf, part, size - std::strlen(buf) - 1);
    }
    batordertext(com[cnr].comorder, com[cnr].comtarget, part, sizeof part);
    std::strncat(buf, part, size - std::strlen(buf) - 1);
}

int nearestprov(int x, int y)
{
    if (x < 0 || y < 0) return -1;
    int best = -1, bestd = 9999;
    for (int p = 1; p <= highestland && p < MAXLAND; p++) {
        const int dx = landmap[p].x - x, dy = landmap[p].y - y;
        // Distance is the sum of both axes, so 3 across and 4 down count as 7. On a tie the lower
        // province number stays, and a marker 9999 or more away is not chosen.
        const int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        if (d < bestd) {
            bestd = d;
            best = p;
        }
    }
    return best;
}

int siteclass(int s)
{
    if (s < 0) return 0;
    fatalif(s >= MAXSITES, "siteclass: bad site");
    int cls = 0;
    for (int i = 0; i < siteattrcap && site[s].attr[i][0] != 0; i++) {
        const int64_t k = site[s].attr[i][0];
        int c = 0;
        if (k == 11 || k == 12) c = 1;
        else if ((k >= 341 && k <= 343) || (k >= 550 && k <= 559)) c = 2;
        else if (k >= 250 && k <= 261) c = 3;
        else if (k >= 60 && k <= 66) c = 4;
        // The highest class wins whatever the order of the list: keys 11 and 60 together give 4.
        // Only the key counts, not its value.
        if (c > cls) cls = c;
    }
    return cls;
}
