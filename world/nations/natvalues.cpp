/*
 * Works out what a nation earns, owns and has committed by walking the tables of provinces,
 * commanders, units, enchantments and messages. visinc fills two global arrays that visincget
 * reads back, so they belong to the last nation asked. getdomspread serves both getdomspread2 and
 * the temple gems in visinc. cni and eni share the walker eachitem, one counting copies and the
 * other taking away those past an allowance, and a carriershold shortens its pass over the units.
 * Here the game tables are written only in eachitem, when a visitor asks for a removal.
 */
#include "world/nations/natvalues.h"

#include <cstring>
#include <vector>

#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "world/orders/reaches.h"
#include "runtime/exit.h"
#include "world/units/combatval.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/fortvals.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/sites.h"
#include "world/nations/teams.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

int32_t visincome[10];
int32_t visincomesites[10];

namespace {

constexpr nkey nk_templegems = static_cast<nkey>(308);
constexpr nkey nk_scalepref = static_cast<nkey>(640);  // 640..645, one per scale
constexpr ukey k_scalepref = static_cast<ukey>(1005);  // 1005..1010
constexpr int ench_ally107 = 107;

// Bit of a province's special-bits word (its map value) for lands whose
// elemental sites give less.
constexpr int32_t sb_thinsites = 0x10;

// Order codes that commit gems or gold.
enum : int {
    ord_empower = 5, ord_ritual = 9, ord_forge = 11, ord_buildlab = 18, ord_buildtemple = 19,
    ord_buildfort = 20, ord_ritual2 = 60, ord_makepearls = 70, ord_forge2 = 71, ord_makecarcass = 80,
};

// Kinds of what a player message carries.
constexpr int gift_gold = 1;
constexpr int gift_item = 2;
constexpr int gift_gems = 10;  // 10..18: gems of path kind - 10

// One row pays one path. An enchantment that pays two paths has two rows, as 101 does with 10 gems
// for path 0 and 5 for path 4. The name serves only the error message.
struct wonder {
    int ench;
    int path;
    int gems;
    const char *name;
};
// The world wonders and what they yield to the nation that cast them; the
// fire wonder at sea and the earth wonder in a cave are adjusted below.
constexpr wonder wonders[] = {
    {17, 0, 20, "pyre"},     {101, 0, 10, "stealsun"}, {49, 1, 20, "gate"},
    {48, 3, 17, "well"},     {54, 4, 10, "focus"},     {101, 4, 5, "stealsun"},
    {33, 5, 21, "misery"},   {82, 5, 3, "cw"},         {46, 6, 10, "oak"},
    {82, 6, 6, "cw"},        {116, 7, 15, "well"},
};
constexpr int maelstrom = 47;
// Indexed by path, 29 gems in all.
constexpr int maelstromgems[10] = {1, 3, 15, 1, 5, 1, 1, 1, 0, 1};

bool comalive(int c, int nation)
{
    // The unit number is checked before it is used as an index, so a commander without a valid
    // unit counts as not alive.
    const int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == nation;
}

// False for a number off the map, so an enchantment's target can be passed without a check.
bool issea(int lnr) { return lnr >= 0 && lnr < MAXLAND && (landmap[lnr].terrain & tmask(tb_sea)); }
bool iscave(int lnr) { return lnr >= 0 && lnr < MAXLAND && (landmap[lnr].terrain & tmask(tb_cave)); }

int templeforts(int nation)
{
    int n = 0;
    for (int p = 1; p <= highestland && p < MAXLAND; p++)
        if (land[p].fortowner == nation && land[p].fortnr > 0 && land[p].temple > 0) n++;
    return n;
}

}  // namespace

int visinc(int nation)
{
    // Cleared before the nation is tested, so a negative nation leaves zeros behind and not the
    // last nation's income.
    std::memset(visincome, 0, sizeof visincome);
    std::memset(visincomesites, 0, sizeof visincomesites);
    if (nation < 0) return 0;
    fatalif(nation >= MAXNATIONS, "visinc: bad p");
    if (nation >= MAXNATIONS) return 0;
    const int tp = nationdefattrnth(nation, nk_templegems, -1, 0);
    if (tp != -1) {
        fatalif(tp < 0 || tp > 9, "bad feat_templegems");
        if (tp >= 0 && tp <= 9) {
            // Forts with temples beyond the dominion spread add nothing: 7 such forts with a
            // spread of 5 give 5 gems.
            const int g = imin(templeforts(nation), getdomspread(nation));
            visincome[tp] += g;
            visincomesites[tp] += g;
        }
    }
    // Gems of paths 0 to 3 from thin lands are summed over all provinces and cut once at the end.
    // Cutting per province would round more away: two provinces with 1 gem of path 0 give 2 / 2 =
    // 1, not 0 + 0.
    int thin[4] = {0, 0, 0, 0};
    for (int p = 1; p <= highestland && p < MAXLAND; p++) {
        if (!landownedfor(nation, p)) continue;
        const bool apart = landmap[p].mapint & sb_thinsites;
        for (int k = 0; k < 10; k++) {
            // The keys 1 to 10 stand for paths 0 to 9, hence k + 1.
            const int g = gf2(p, static_cast<nkey>(k + 1), 1, 0, 1, 0);
            if (apart && k < 4) {
                thin[k] += g;
                continue;
            }
            visincome[k] += g;
            visincomesites[k] += g;
        }
    }
    // Path 1 loses its whole thin share, paths 0 and 2 half of it and path 3 a quarter, all
    // rounded down: 5 gems of path 3 become 15 / 4 = 3.
    const int thinpart[4] = {thin[0] / 2, 0, thin[2] / 2, thin[3] * 3 / 4};
    for (int k = 0; k < 4; k++) {
        visincome[k] += thinpart[k];
        visincomesites[k] += thinpart[k];
    }
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const enchrec &r = ench[e];
        if (r.enchnr <= 0) continue;
        for (const wonder &w : wonders) {
            if (r.enchnr != w.ench) continue;
            if (r.castnation >= MAXNATIONS) fatal("visinc: no one owns %s", w.name);
            // Leaves only this row of wonders; the next row may belong to the same enchantment.
            if (r.castnation != nation) continue;
            int g = w.gems;
            if (w.ench == 17 && issea(r.target)) g = 10;
            if (w.ench == 48 && iscave(r.target)) g = 22;
            // Wonders go into the full income alone, so the two arrays differ by exactly what
            // enchantments yield.
            visincome[w.path] += g;
        }
        if (r.enchnr == maelstrom) {
            if (r.castnation >= MAXNATIONS) fatal("visinc: no one owns maelstrom");
            if (r.castnation != nation) continue;
            for (int k = 0; k < 10; k++) visincome[k] += maelstromgems[k];
        }
    }
    int sum = 0;
    for (int k = 0; k < 10; k++) sum += visincome[k];
    return sum;
}

int visincget(int nation, int path)
{
    // The nation is tested only for being negative. The answer is right only if the last visinc
    // call was for this same nation.
    if (nation < 0 || path < 0 || path > 9) return 0;
    return visincome[path];
}

int getdomspread(int nation)
{
    fatalif(nation >= MAXNATIONS, "gds1");
    if (nation < FIRSTPLAYABLE || nation >= MAXNATIONS) return 0;
    const int team = teamleader(nation);
    // Used when the team leader has no god; otherwise the strength of the leader's god counts for
    // every member.
    int strength = 5;
    if (team >= 0 && team < MAXNATIONS) {
        const int god = kingdom[team].god;
        if (god >= 0 && god < MAXCOMS) strength = com[god].domstr;
    }
    int temples = 0;
    for (int p = 1; p <= highestland && p < MAXLAND; p++)
        if (land[p].temple > 0 && land[p].fortowner >= 0 && sameteam(land[p].fortowner, nation))
            temples++;
    // The team's temples are shared out among its members, one point for every five temples per
    // member. With 2 members, 23 temples and strength 6 the spread is 23 / 10 + 6 = 8.
    int members = 0;
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS; n++)
        if (kingdom[n].controller != 0 && sameteam(n, nation)) members++;
    // At least 1, because a team with no seated member would otherwise divide by zero.
    const int div = imax(5 * members, 1);
    return iclamp(temples / div + strength, 0, 20);
}

int getdomspread2(int nation)
{
    if (nation < FIRSTPLAYABLE) return 0;
    // Runs from 50 at spread 0 to 150 at spread 20.
    return 5 * getdomspread(nation) + 50;
}

int getdomwar(int nation)
{
    if (nation < FIRSTPLAYABLE || nation >= MAXNATIONS) return 0;
    int v = nationdefattrsum(nation, nkey::domwar, 1, 0);
    if (findench_ally(ench_ally107, -1, nation) >= 0) v += 3;
    return v;
}

int kdv(int nation, int *gems, int *pdnow, int *uque, int *cque, int *buildings, int *messages)
{
    int g = 0, pd = 0, uq = 0, cq = 0, bld = 0, msgs = 0;
    // The outputs are left untouched for a nation outside the table, unlike in kgv, which zeroes
    // its array.
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    const kingdomrec &k = kingdom[nation];
    for (int p = 0; p < 10; p++) g += imax(k.gems[p], 0);
    int pdval = 0;
    for (int p = 1; p <= highestland && p < MAXLAND; p++) {
        const landrec &l = land[p];
        // Defence is priced level by level from 1, so 3 points cost the sum of pdcost for levels
        // 1, 2 and 3.
        if (l.owner == nation)
            for (int lvl = 1; lvl <= l.pd; lvl++) pdval += pdcost(p, lvl);
        // The queues count for the owner of the fort, who may differ from the owner of the land.
        // Defence goes by the land's owner and so has to be added before this skip.
        if (l.fortowner != nation || l.fortnr <= 0) continue;
        for (int i = 0; i < l.nunitq && i < UNITQLEN; i++) {
            fatalif(l.unitq[i] >= monstercap, "kdv: bad m");
            // Queue values may carry a minus sign; only their size counts.
            uq += iabs(l.unitqval[i]);
        }
        for (int i = 0; i < l.ncomq && i < COMQLEN; i++) {
            fatalif(l.comq[i] >= monstercap, "kdv: bad m");
            cq += iabs(l.comqval[i]);
        }
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!comalive(c, nation)) continue;
        const int lnr = unit[com[c].unr].lnr;
        const int o = com[c].hostorder;
        // Commanders' building orders are priced at today's cost for the province where the unit
        // stands. A fort order counts only where neither fortbuild nor fortprogress is set.
        if (o == ord_buildlab) bld += labcost(nation, lnr);
        else if (o == ord_buildtemple) bld += templecost(nation, lnr);
        else if (o == ord_buildfort && lnr >= 0 && lnr < MAXLAND && land[lnr].fortbuild == 0 &&
                 land[lnr].fortprogress == 0) {
            const int f = nationforttype(nation, lnr);
            fatalif(f < 1 || f >= MAXFORTS, "kdv: bad f");
            if (f >= 1 && f < MAXFORTS) bld += fortcost(nation, f);
        }
    }
    for (int i = 0; i < PMSGSLOTS; i++) {
        const pmsgrec &m = pmsg[nation][i];
        if (m.to >= 0 && m.giftkind == gift_gold) msgs += m.giftval;
    }
    if (gems) *gems = g;
    if (pdnow) *pdnow = pd;
    if (uque) *uque = uq;
    if (cque) *cque = cq;
    if (buildings) *buildings = bld;
    if (messages) *messages = msgs;
    // A gem weighs 1 gold here, while kgv weighs it 10. With 200 gold, 15 gems, 90 in the queues
    // and nothing else, the total is 305.
    return imax(k.gold, 0) + g + pdval + uq + cq + bld + msgs;
}

int kdvsimple(int nation)
{
    return kdv(nation, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int kgv(int nation, int *out)
{
    int v[9] = {};
    if (nation < 0 || nation >= MAXNATIONS) {
        if (out) std::memset(out, 0, 9 * sizeof(int));
        return 0;
    }
    // Only paths 0 to 8 count; the tenth amount in the store is left out.
    for (int p = 0; p < 9; p++) v[p] = imax(kingdom[nation].gems[p], 0);
    for (int i = 0; i < PMSGSLOTS; i++) {
        const pmsgrec &m = pmsg[nation][i];
        if (m.to < 0 || m.giftkind < gift_gems) continue;
        fatalif(m.giftkind > gift_gems + 8, "kgv: gt");
        // A gift kind of 12 adds its gems to path 12 - 10 = 2.
        if (m.giftkind <= gift_gems + 8) v[m.giftkind - gift_gems] += m.giftval;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!comalive(c, nation)) continue;
        const comrec &r = com[c];
        // Gems carried by living commanders count first, then those their order commits.
        for (int p = 0; p < 9; p++) v[p] += r.gems[p];
        const int a0 = r.orderarg[0], a1 = r.orderarg[1], a2 = r.orderarg[2];
        switch (r.hostorder) {
        case ord_empower:
            fatalif(a0 < 0 || a0 > 8, "bad train");
            if (a0 >= 0 && a0 <= 8) v[a0] += empowercost(c, a0);
            break;
        case ord_ritual:
        case ord_ritual2:
            if (a0 >= 1 && a0 < MAXSPELLS) {
                // A ritual is charged to the spell's first path, with the amount taken from the
                // order's second value. A negative path adds nothing and a negative amount counts
                // as zero.
                const int p = spell[a0].path[0];
                if (p >= 0 && p <= 8) v[p] += imax(a1, 0);
                else if (p > 8) dbg("*** kgv: bad spell mt0, %s (%s, %d)\n", spell[a0].name, r.name, c);
            }
            break;
        case ord_forge:
        case ord_forge2:
            if (a0 >= 0 && a0 < MAXITEMS) {
                const itemrec &it = item[a0];
                // The order's second value goes to the item's main path and the third to its
                // second path, if it has one.
                if (it.mainpath >= 0 && it.mainpath <= 8) v[it.mainpath] += a1;
                else if (it.mainpath > 8) dbg("*** kgv: bad item %s (%d) mt0\n", it.name, a0);
                if (it.path2 >= 0 && it.path2 <= 8) v[it.path2] += a2;
            }
            break;
        case ord_makepearls:
            fatalif(a0 < 0, "bad makepearls");
            v[2] += a0;
            break;
        case ord_makecarcass:
            fatalif(a0 < 0, "bad makecarcass");
            v[6] += a0;
            break;
        default:
            break;
        }
    }
    int sum = 0;
    for (int p = 0; p < 9; p++) sum += v[p];
    if (out)
        for (int p = 0; p < 9; p++) out[p] = v[p];
    // With 4 gems of path 0 and 3 of path 2 the answer is 70, while out keeps the plain 4 and 3.
    return 10 * sum;
}

// A depth count: nested holds raise it above 1, and the list lives until it falls back to 0.
int carriersheld = 0;
int carrierlistplain = 0;

namespace {

// The units that carried an item when the outermost hold was taken, in
// unit order.
std::vector<int32_t> carriers;

}  // namespace

carriershold::carriershold()
{
    // Only the outermost hold fills the list. An inner one keeps using it, so a unit that gained
    // an item in between stays unseen.
    if (carriersheld++ > 0) return;
    carriers.clear();
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].carrieditem != 0) carriers.push_back(u);
}

carriershold::~carriershold()
{
    if (--carriersheld == 0) carriers.clear();
}

namespace {

// Walks every copy of an item the nation owns, in the order laboratory,
// commanders, units, messages. visit(item, where, remove) answers true to
// have the copy taken away.
template <class F>
int eachitem(int nation, const char *who, F visit)
{
    // The visitor's second argument is 0 to 3 for the place in that order, the third the index
    // there: laboratory place, item slot, unit or message.
    int found = 0;
    kingdomrec &k = kingdom[nation];
    // An empty laboratory place holds -1; it is no item.
    for (int i = 0; i < LABITEMS; i++) {
        // The -1 test must come before iabs, which would turn an empty place into item 1.
        const int it = k.labitem[i] == -1 ? 0 : iabs(k.labitem[i]);
        if (it == 0) continue;
        // Visitors use the number as an index into arrays of NATITEMS entries, so a larger one
        // must not reach them.
        if (it >= NATITEMS) fatal("%s: bad i1", who);
        found++;
        if (visit(it, 0, i)) {
            dbg("*** magic item removed from p%d (lab) %d%s\n", nation, it, item[it].name);
            k.labitem[i] = -1;
        }
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!comalive(c, nation)) continue;
        for (int s = 0; s < ITEMSLOTS; s++) {
            const int it = iabs(com[c].itemslot[s]);
            if (it == 0) continue;
            if (it >= NATITEMS) fatal("%s: bad i2", who);
            found++;
            if (visit(it, 1, s)) {
                dbg("*** magic item removed from p%d (com) %s, %d%s\n", nation, com[c].name, it,
                    item[it].name);
                // An empty commander slot holds 0, not -1 as in the laboratory; iabs would read -1
                // here as item 1.
                com[c].itemslot[s] = 0;
            }
        }
    }
    auto carrier = [&](int u) {
        // Life, owner and item are read afresh at each visit, so a listed unit that has since
        // died, changed sides or lost its item is passed over.
        if (unit[u].hp <= 0 || unit[u].owner != nation) return;
        const int it = iabs(unit[u].carrieditem);
        if (it == 0) return;
        if (it >= NATITEMS) fatal("%s: bad i5", who);
        found++;
        if (visit(it, 2, u)) {
            dbg("*** magic item removed from p%d (unit) %s, %d%s\n", nation, monster[unit[u].mnr].name,
                it, item[it].name);
            unit[u].carrieditem = 0;
        }
    };
    if (carriersheld && !carrierlistplain) {
        for (const int32_t u : carriers) {
            // The list is in rising order, so once one unit lies past highestunit all later ones
            // do too.
            if (u > highestunit) break;
            carrier(u);
        }
    } else {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) carrier(u);
    }
    for (int i = 0; i < PMSGSLOTS; i++) {
        pmsgrec &m = pmsg[nation][i];
        if (m.to < 0 || m.giftkind != gift_item) continue;
        if (m.giftval < 0) fatal("%s: pm", who);
        if (m.giftval >= NATITEMS) fatal("%s: bad i3", who);
        if (m.giftval == 0) continue;
        found++;
        if (visit(m.giftval, 3, i)) {
            dbg("*** magic item removed from p%d (msg) %d%s\n", nation, m.giftval, item[m.giftval].name);
            // The message itself stays and can still be delivered to its receiver; only what it
            // carries is cleared.
            m.giftkind = 0;
            m.giftval = 0;
        }
    }
    return found;
}

}  // namespace

int cni(int nation, int16_t *counts)
{
    fatalif(nation < 0, "cni: bad p");
    fatalif(counts == nullptr, "cni: bad countarr");
    if (nation < 0 || nation >= MAXNATIONS || !counts) return 0;
    // The caller's array must have room for NATITEMS entries, whatever the item table holds.
    std::memset(counts, 0, NATITEMS * sizeof(int16_t));
    int n = eachitem(nation, "cni", [&](int it, int, int) {
        counts[it]++;
        // Answering false leaves every copy where it is.
        return false;
    });
    // A ritual under way holds its item too.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!comalive(c, nation)) continue;
        if (com[c].hostorder != ord_ritual && com[c].hostorder != ord_ritual2) continue;
        const int it = iabs(com[c].orderarg[4]);
        if (it == 0) continue;
        fatalif(it >= NATITEMS, "cni: bad i4");
        if (it >= NATITEMS) continue;
        counts[it]++;
        n++;
    }
    return n;
}

int nationspellitems(int nation, int sp)
{
    if (nation < 0 || nation >= MAXNATIONS || sp < 1 || sp >= MAXSPELLS) return 0;
    // A spell without a name would match every item that casts nothing.
    if (spell[sp].name[0] == 0) return 0;
    // Shared by all calls and cleared by cni each time, so its counts hold only until the next
    // call.
    static int16_t counts[NATITEMS];
    cni(nation, counts);
    int n = 0;
    for (int i = 1; i < NATITEMS && i < MAXITEMS; i++) {
        // A row named "end" closes the item table; rows behind it are not read.
        if (std::strcmp(item[i].name, "end") == 0) break;
        if (std::strcmp(item[i].spell, spell[sp].name) == 0) n += counts[i];
    }
    return n;
}

int eni(int nation, int16_t *allowances)
{
    fatalif(nation < 0, "eni: bad p");
    fatalif(allowances == nullptr, "eni: bad countarr");
    if (nation < 0 || nation >= MAXNATIONS || !allowances) return 0;
    int removed = 0;
    eachitem(nation, "eni", [&](int it, int, int) {
        // Uses up the caller's array, and the walk's order decides which copies stay. With an
        // allowance of 2, one copy in the laboratory and two on commanders, the laboratory's and
        // the first commander's remain.
        if (--allowances[it] >= 0) return false;
        // Back to 0, so further copies are refused too without the number sinking ever lower.
        allowances[it] = 0;
        removed++;
        return true;
    });
    return removed;
}

int scalepreference(int nation, int mnr, int scale)
{
    const int n = (nation >= 1 && nation < MAXNATIONS)
                      ? nationdefattr(nation, static_cast<nkey>(static_cast<int>(nk_scalepref) + scale))
                      : 0;
    if (mnr < 1) return -n;
    const int m = monattr(mnr, static_cast<ukey>(static_cast<int>(k_scalepref) + scale));
    // Opposite leanings offset each other, so n = 3 and m = -1 give -2. Otherwise the stronger one
    // wins alone: n = 2 and m = 3 give -3. The sign is turned in both cases.
    if ((n < 0 && m > 0) || (n > 0 && m < 0)) return -(n + m);
    return iabs(m) > iabs(n) ? -m : -n;
}

int nbritems(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "nbritems: bad cnr");
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    int n = 0;
    for (int s = 0; s < ITEMSLOTS; s++)
        if (com[cnr].itemslot[s] > 0) n++;
    return n;
}

int unitcolour(int unr)
{
    if (unr < 0) return 0;
    if (unr >= MAXUNITS) {
        dbg("unitcolour: bad unr\n");
        return 0;
    }
    const unitrec &u = unit[unr];
    if (u.mnr < 0 || u.mnr >= monstercap) {
        dbg("unitcolour: bad m\n");
        return 0;
    }
    int red = 0;
    // The test for a positive base avoids a division by zero, and the cap holds red within five
    // bits when hit points fall below zero.
    const int base = getmaxhp(unr);
    if (base > 0 && u.hp < base) red = imin((base - u.hp) * 28 / base, 31);
    const int green = imin(4 * u.batstate, 63);
    const int blue = u.fatigue >= 11 ? imin((u.fatigue - 10) / 4, 31) : 0;
    // Five bits of red, six of green, five of blue. With 5 of 10 hit points, batstate 2 and
    // fatigue 50, the parts are 14, 8 and 10, giving 28672 + 256 + 10 = 28938.
    return red * 2048 + green * 32 + blue;
}
