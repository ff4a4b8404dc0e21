/*
 * Decides whether a commander may be given a host order where he stands, or whether the order he
 * already has still holds. orderok first makes sure that commander, unit, province and nation can
 * be indexed, then has orderposition sum up who owns the province and its fort. Each order
 * combines those flags with the commander's own abilities, the buildings and the nation's traits.
 * Moves, and orders without a case of their own, end in targettest, which looks at the stored
 * destination. Nothing is changed by asking.
 */
#include "orders/orderok.h"

#include "magic/items/itemspells.h"
#include "magic/spells/ritualorders.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/host/hostquery.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/orders/orderrules.h"
#include "world/provinces/eventorders.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/spellnames.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

constexpr nkey nk_nopreach = static_cast<nkey>(169);
constexpr nkey nk_prophetlevel = static_cast<nkey>(371);
constexpr nkey nk_sacrificedom = static_cast<nkey>(704);
constexpr ukey uk_seduce2 = static_cast<ukey>(210);
constexpr ukey uk_assassin = static_cast<ukey>(213);
constexpr ukey uk_spy = static_cast<ukey>(214);
constexpr ukey uk_corruptor = static_cast<ukey>(224);
constexpr ukey uk_beckon = static_cast<ukey>(247);
constexpr ukey uk_seduce = static_cast<ukey>(298);
constexpr ukey uk_makepearls = static_cast<ukey>(430);
constexpr ukey uk_divineins = static_cast<ukey>(450);
constexpr ukey uk_scalewalls = static_cast<ukey>(483);
constexpr ukey uk_unify = static_cast<ukey>(624);
constexpr ukey uk_slaver = static_cast<ukey>(642);
constexpr ukey uk_carcasses = static_cast<ukey>(658);
constexpr ukey uk_desertlure = static_cast<ukey>(679);
constexpr ukey uk_heathens = static_cast<ukey>(686);
constexpr ukey uk_plaguedoctor = static_cast<ukey>(695);
constexpr ukey uk_noremount = static_cast<ukey>(1124);
constexpr uint64_t f2_pretender = 1ull << 10;
constexpr uint64_t f2_lostmount = 1ull << 49;

bool isspiritmove(int k)
{
    return k == ho_move || k == ho_hide || k == ho_movepatrol || k == ho_raid ||
           k == ho_sneakattack;
}

// The destination of a move must be reachable this month.
int targettest(int cnr, int k)
{
    // Orders that are not moves pass at once, so callers may send any order through here.
    if (!isspiritmove(k)) return 1;
    const int dest = com[cnr].orderarg[0];
    // No destination has been chosen yet, so there is nothing to hold against the order.
    if (dest <= 0) return 1;
    return mapmove(cnr, dest, 0) == 1 ? 1 : 0;
}

// Looks at the first four rituals his items offer; only a spell with an effect number of 10000 or
// more counts.
bool itemritualheld(int cnr)
{
    for (int n = 0; n < 4; n++) {
        const int s = itemritual(cnr, n);
        if (s > 0 && spelleffect(s) >= 10000) return true;
    }
    return false;
}

}  // namespace

int orderok(int cnr, int k)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    // With k = -1 the stored order is judged along with its spell or item. With any other k those
    // are not looked at, as the stored argument may belong to a different order.
    const bool current = k == -1;
    int target = 0;
    if (current) {
        k = com[cnr].hostorder;
        target = com[cnr].orderarg[0];
    }
    // Answered before the province and owner are checked, so Defend remains possible for a unit
    // that stands in no valid province.
    if (k == ho_defend) return 1;
    const int p = unit[u].lnr;
    if (p < 0 || p >= MAXLAND) return 0;
    const int n = unit[u].owner;
    if (n < 0 || n >= MAXNATIONS) return 0;
    const compos w = orderposition(cnr, u, n, p);
    const landrec &l = land[p];
    const bool holdsfort = l.fortowner == n;
    const bool lab = l.lab > 0;
    const bool priest = compriestlevel(cnr) != 0;
    const bool nopreach = nationdefattr(n, nk_nopreach) > 0;

    switch (k) {
    case ho_patrol:
    case ho_pillage:
        return w.home;
    case ho_stormcastle:
        return w.facingfort && !isimmobile(u);
    case ho_preach:
        // The two preaching orders divide the ground between them: this one needs a province that
        // is not hostile, the next a hostile one and the ability to sneak.
        return priest && !isundead(u) && !nopreach && !w.hostile;
    case ho_preach2:
        return priest && !isundead(u) && !nopreach && maysneak(cnr) > 0 && w.hostile;
    case ho_callgod:
        return priest && !w.hostile;
    case ho_claimthrone:
        return ishighpriest(cnr) && !w.hostile;
    case ho_sacrifice:
        return priest && l.temple > 0 && nationdefattr(n, nk_sacrificedom) > 0 && holdsfort;
    case ho_research: {
        if (!holdsfort || !lab || comresearch(cnr, 0) <= 0) return 0;
        // Ordinary researchers are done here; the limit below concerns only those with the divine
        // trait.
        if (getitemfx(cnr, uk_divineins, 1) <= 0) return 1;
        if (fd(n, p) <= 0) return 0;
        // A divine researcher needs the dominion's strength for himself; one
        // already researching here is among those counted.
        int room = l.domstr;
        // The count below includes him if he already researches here, so he gets one extra place.
        // At strength 3 with two others, the count is 3 and the room 4, and he keeps his order. A
        // newcomer who finds three at work has 3 against 3 and is refused.
        if (com[cnr].hostorder == ho_research) room++;
        return countcomsorder(p, ho_research, uk_divineins, 1) < room;
    }
    case ho_empower:
        return holdsfort && lab;
    case ho_ritual:
    case ho_monthlyritual: {
        // An item that holds a ritual stands in for the fort, the laboratory and his own magic
        // alike, and also spares him the test of the chosen spell.
        const bool fromitem = itemritualheld(cnr);
        if (!(holdsfort || fromitem) || !(lab || fromitem) || !(magicuser(cnr) || fromitem))
            return 0;
        if (current && target > 0 && !fromitem && !spres(cnr, target)) return 0;
        return 1;
    }
    case ho_forge:
    case ho_monthlyforge: {
        if (!holdsfort || !lab || !magicuser(cnr)) return 0;
        if (current && target > 0) {
            // Only these three answers refuse the order; any other result of canforge lets it
            // stand.
            const int r = canforge(cnr, target);
            if (r == -4 || r == -5 || r == -6) return 0;
        }
        return 1;
    }
    case ho_search:
        return (w.home || w.friendly) && haspaths(cnr);
    case ho_autosearch:
        return haspaths(cnr) && !isimmobile(u);
    case ho_bloodhunt:
        return w.home && !issea(p);
    case ho_remount:
        return w.home && canlivein(u) && (getunitflags2(u) & f2_lostmount) &&
               unitattr(u, uk_noremount, 1) <= 0;
    case ho_uprising:
    case ho_infiltrate:
        if (getitemfx(cnr, uk_spy, 1) <= 0 || !w.reach || getstealth(u) <= 0 ||
            sameteam(n, l.fortowner))
            return 0;
        // Neither order is among the moves, so targettest answers 1 here.
        return targettest(cnr, k);
    case ho_makeplague:
        return getitemfx(cnr, uk_plaguedoctor, 1) > 0 && (w.reach || w.home);
    case ho_slaves:
        return w.home && (getitemfx(cnr, uk_slaver, 0) > 0 || getitemfx(cnr, uk_heathens, 0) > 0);
    case ho_reanimgravelings: case ho_reanimhollowmen: case ho_reanimbarrowguards:
    case ho_reanimboneriders: case ho_reanimmourners: case ho_reanimduskdrakes:
    case ho_reanimate: case ho_reanimbonecarts: case ho_callmistwardens:
    case ho_callspirits: case ho_calldimlings: case ho_callwraithlights:
    case ho_callgloomhounds: case ho_callpalewatchers:
        return !w.hostile && !w.besieged;
    case ho_pearls:
        return holdsfort && lab && getitemfx(cnr, uk_makepearls, 1) > 0;
    case ho_carcasses:
        return holdsfort && lab && getitemfx(cnr, uk_carcasses, 1) > 0;
    case ho_hide:
    case ho_sneakattack:
    case ho_hidewait:
        if (maysneak(cnr) == 0) return 0;
        return targettest(cnr, k);
    case ho_evinvestigate: case ho_evcontinue: case ho_evaccept: case ho_evdecline:
    case ho_evwithdraw: case ho_evattack: case ho_evdiplomacy: case ho_evsubterfuge:
    case ho_evmagic:
        // The bit is the order's distance from ho_evinvestigate, which itself is bit 0.
        // Renumbering these orders would make them read the wrong bits.
        return (eventorderflags(p) >> (k - ho_evinvestigate)) & 1;
    case ho_assassinate:
        return w.reach && getitemfx(cnr, uk_assassin, 1) > 0 && !isimmobile(u) &&
               getstealth(u) > 0;
    case ho_seduce:
        return w.reach && (getitemfx(cnr, uk_seduce2, 1) > 0 || getitemfx(cnr, uk_seduce, 1) > 0);
    case ho_corrupt:
        return w.reach && getitemfx(cnr, uk_corruptor, 1) > 0;
    case ho_buildlab:
    case ho_buildtemple:
        return w.home;
    case ho_buildfort:
        // The fort type is read from the stored argument even when k was given, so it must be set
        // before asking.
        if (w.home && canbuildbuilding(n, com[cnr].orderarg[0], p, cnr) > 0) return 1;
        dbg("%s cannot build fort %d\n", com[cnr].name, com[cnr].orderarg[0]);
        return 0;
    case ho_unify:
        return (getunitflags2(u) & f2_pretender) && unitattr(u, uk_unify, 1) > 0;
    case ho_lure: {
        if (!w.reach) return 0;
        const bool beckon = getitemfx(cnr, uk_beckon, 1) > 0;
        const bool desert = getitemfx(cnr, uk_desertlure, 1) > 0;
        if (!beckon && !desert) return 0;
        // Each gift works only on its own ground: beckoning on a coast, the desert lure anywhere
        // but in a waste. A commander with both needs just one to fit.
        return (beckon && iscoastal(p)) ||
               (desert && !(landmap[p].terrain & tmask(tb_waste)));
    }
    case ho_prophet: {
        if ((getunitflags2(u) & f2_pretender) || isgod(u)) return 0;
        const int v = nationdefattr(n, nk_prophetlevel);
        // A nation without a required level accepts anyone who got this far; with a requirement of
        // 3, his level in path 9 must be at least 3.
        return v <= 0 || gm(cnr, 9) >= v;
    }
    default:
        return targettest(cnr, k);
    }
}

// Indexes land[p] unchecked, so the province must be valid, as orderok makes sure. home means that
// the nation owns both province and fort, which rules out hostile, besieged and facingfort, and so
// leaves reach false as well.
compos orderposition(int cnr, int u, int n, int p)
{
    const int o = land[p].owner, f = land[p].fortowner;
    compos w{};
    w.home = n == o && n == f;
    // A nation that still holds the fort is besieged there, not in hostile land.
    w.hostile = !sameteam(n, o) && f != n;
    w.besieged = o != n && f == n;
    w.facingfort = !sameteam(n, f) && f != o;
    w.friendly = sameteam(n, o) && sameteam(n, f);
    // With walls between him and the enemy, he reaches them only by scaling or flying; otherwise
    // any hostile province is within reach.
    if (w.besieged || w.facingfort)
        w.reach = getitemfx(cnr, uk_scalewalls, 1) > 0 || canflymounted(u, 0);
    else
        w.reach = w.hostile;
    return w;
}
