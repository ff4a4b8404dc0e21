// Giving the order chosen in the menu or by a shortcut letter, and the
// small menus some orders open: what to build and what to raise.
#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/items/itemspells.h"
#include "magic/items/itemuse.h"
#include "magic/spells/research.h"
#include "orders/orderok.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/magic/castritual.h"
#include "screens/magic/spellchoice.h"
#include "screens/magic/gems.h"
#include "screens/orders/ordermenu.h"
#include "screens/orders/orderparts.h"
#include "screens/treasury/treasury.h"
#include "screens/worldmap/pickprov.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/armies/squad.h"
#include "world/battle/shape.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/orders/orderrules.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/dscr.h"
#include "world/tables/worldrecs.h"
#include "world/units/mountgroup.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

constexpr nkey nk_nopreach = static_cast<nkey>(169);
constexpr nkey nk_sacrificedom = static_cast<nkey>(704);
constexpr nkey sk_scry = static_cast<nkey>(72);
constexpr nkey sk_scryrange = static_cast<nkey>(73);
constexpr nkey sk_gateway = static_cast<nkey>(651);
constexpr nkey sk_anyexit = static_cast<nkey>(653);
constexpr int mercenaryhome = -2;
constexpr int bloodpath = 8;
// Sits just below fortid, so that Cancel cannot be mistaken for a fort.
constexpr int cancelid = 999;
// Fort types are offered as items from here up: type 12 is item 1012.
constexpr int fortid = 1000;

// Narrows the 64-bit effect value to an int. An effect that is a wide bit mask must be read with
// getitemfx directly, as cantrainmonster does.
int attr(int cnr, int key, int sum) { return static_cast<int>(getitemfx(cnr, static_cast<ukey>(key), sum)); }

// Looks for a living commander of the nation in the province who has the order. The commander
// numbered except is passed over; with -1 nobody is, so the one who is asking counts too.
bool othercomwithorder(int nation, int lnr, int order, int except)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (c == except) continue;
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation || unit[u].lnr != lnr) continue;
        if (com[c].hostorder == order) return true;
    }
    return false;
}

// The order rules' answer as the player reads it.
void saygiven(int cnr, int r)
{
    // Only a lack of gold is worth a message to the player; other refusals pass silently here. A
    // commander without a nation is shown 0 gold rather than indexing kingdom with a negative
    // number.
    if (r == go_notafford) {
        const int n = comnation(cnr);
        boxmsg("Not enough gold. You have %d pounds of gold in the treasury.", n >= 0 ? kingdom[n].gold : 0);
    }
}

// Turns the refusal codes of castritual into messages, with wording that depends on whether an
// item casts the spell. Code -8 is explained only for items, and a code that is not listed stays
// silent.
void sayritual(int r, bool fromitem)
{
    switch (r) {
    case -5: boxmsg("This spell cannot be cast under water."); break;
    case -4: boxmsg("This spell can only be cast under water."); break;
    case -6: boxmsg("The caster is too immobile to use this spell."); break;
    case -7: boxmsg("Wrong terrain for this ritual."); break;
    case -8: if (fromitem) boxmsg("Wrong location for this ritual."); break;
    case -9: boxmsg(fromitem ? "Caster must be able to fly." : "This ritual can only be cast by a flying mage."); break;
    case -12: boxmsg(fromitem ? "This ritual can only be cast in a fort." : "This ritual can only be cast in a fort."); break;
    case -14:
        boxmsg(fromitem ? "There can only be one of these enchantments in the same province."
                        : "This enchantment is already active here.");
        break;
    case -17: boxmsg("The caster cannot be affected by this ritual."); break;
    default: break;
    }
}

// A ritual chosen from the list, cast once or every month. Nothing is
// reset until the spell is chosen; a refusal puts the old order back.
void orderritual(int cnr, bool monthly)
{
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    if (land[p].lab == 0 || land[p].fortowner != n) return;
    // A commander who is no mage may still go on when an item brings a ritual.
    if (!magicuser(cnr) && itemritual(cnr, 0) <= 0) return;
    if (!canrho(cnr)) return;
    char title[120];
    std::snprintf(title, sizeof title, "Cast Ritual Spell (%s)", com[cnr].name);
    // Each order opens the list at its top.
    resetspellscroll();
    // Passed by address to choosespell, so the list can change the monthly choice; the value after
    // the call decides, not the order the player started from.
    int every = monthly ? 1 : 0;
    const int s = choosespell(title, cnr, 1, &every);
    if (s < 1) return;
    // A ritual of a carried item is cast as the item allows.
    bool fromitem = false;
    // The chosen spell is compared with the rituals of the seven item places. Since s is at least
    // 1 here, a place that answers 0 cannot match.
    for (int k = 0; k < 7 && !fromitem; k++) fromitem = itemritual(cnr, k) == s;
    // The depth of the stack of reset orders before the attempt. If it has grown after a refusal,
    // the old order was already taken away and must be given again; if it is unchanged, the old
    // order still stands.
    const int before = rhostack.top;
    const int r = castritual(cnr, s, fromitem ? 1 : 0);
    if (r > 0) {
        // A successful cast is turned into the monthly order afterwards, so castritual needs to
        // know nothing about repeating.
        if (every) com[cnr].hostorder = ho_monthlyritual;
        return;
    }
    sayritual(r, fromitem);
    // The order rules reset the old order before refusing the new one.
    if (rhostack.top > before) reapplyorders(cnr);
}

// A fort, a lab or a temple that the menu offers; the order rules take the
// gold.
int buildorder(int cnr, int id)
{
    // The id tells the three cases apart: 1000 and up starts a fort of type id - 1000,
    // ho_buildfort continues one, and the rest, lab or temple, is passed on as the order itself.
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    if (id >= fortid) return giveorder(cnr, ho_buildfort, id - fortid);
    if (id == ho_buildfort) {
        // Work begun goes on for nothing: the fort was paid when it began.
        if (!canrho(cnr) || land[p].fortbuild < 1 || land[p].fortprogress == 0) return go_notvalid;
        // The order is written directly instead of through giveorder, which would charge for the
        // fort. The old order must be reset before the new one is written.
        rho(cnr);
        com[cnr].hostorder = ho_buildfort;
        com[cnr].orderarg[0] = land[p].fortbuild > 0 ? land[p].fortbuild : nationforttype(n, p);
        return go_given;
    }
    return giveorder(cnr, id);
}

// Adds at most one entry: a new fort, the upgrade of the standing one, or the work under way. The
// clickable ids differ, fortid + type for a start and ho_buildfort for going on, and buildorder
// relies on that difference to charge gold or not.
void fortentry(int cnr, int n, int p)
{
    const bool underway = land[p].fortbuild >= 1 && land[p].fortprogress > 0;
    char label[200], tip[400];
    if (!underway) {
        // On bare land the nation's own fort type is offered, otherwise whatever the standing fort
        // upgrades to. An upgrade answered with -2 is dropped altogether instead of being shown
        // dimmed.
        int type = land[p].fortnr == 0 ? nationforttype(n, p) : fort[land[p].fortnr].upgrade;
        if (land[p].fortnr != 0 && type > 0 && canbuildbuilding(n, type, p, cnr) == -2) type = 0;
        if (type <= 0 || type >= MAXFORTS) return;
        const fortrec &f = fort[type];
        const char *name = fortname(type);
        // A positive answer makes the entry clickable, -5 means too warm, and anything else gives
        // the general refusal. The last two are drawn with id -2, which constructmenu ignores.
        const int r = canbuildbuilding(n, type, p, cnr);
        std::snprintf(tip, sizeof tip,
                      "%s: admin %d, recruitment point bonus %d%%, commander point bonus %d, defence %d, siege "
                      "supplies %d, time to build %d months",
                      name, f.admin, f.recbonus, f.compoints - 1, f.walldef, f.supplystore, f.buildtime);
        if (r == -5) {
            std::snprintf(label, sizeof label, "Build %s (too warm for this construction)", name);
            boxtextaligned(-2, -1, -1, -1, 0.5f, "%s", label);
        } else if (r > 0) {
            // The building time is named only from two months up, so a fort finished in one month
            // shows just its price.
            if (f.buildtime < 2) std::snprintf(label, sizeof label, "Build %s (%d gold)", name, fortcost(n, type));
            else
                std::snprintf(label, sizeof label, "Build %s (%d gold, %d months)", name, fortcost(n, type),
                              f.buildtime);
            boxtext(fortid + type, "%s", label);
        } else {
            std::snprintf(label, sizeof label, "Build %s (not possible here and now)", name);
            boxtextaligned(-2, -1, -1, -1, 0.5f, "%s", label);
        }
        // The fort's own description says more than its figures; a fort
        // without one shows them.
        const int d = getdscrf("fort %s", name);
        boxtooltip("%s", d > 0 ? dscrtext(d) : tip);
        return;
    }
    const int type = land[p].fortbuild;
    const int r = canbuildbuilding(n, type, p, cnr);
    // A fort of 5 months with 2 done shows 3 left; the floor of 0 keeps a negative number off the
    // screen.
    std::snprintf(label, sizeof label, "Continue fort construction (0 gold, %d months left)",
                  std::max(0, fortbuildtime(type) - land[p].fortprogress));
    if (r > 0) {
        boxtext(ho_buildfort, "%s", label);
    } else {
        boxtextaligned(-2, -1, -1, -1, 0.5f, "%s", label);
        if (r == -5) boxtooltip("It is too warm to continue on this construction now");
        else boxtooltip("%s is unable to lead the construction of this building", com[cnr].name);
    }
}

// The manikins a commander can make this month, as the menus count them.
int manikins(int cnr)
{
    // The call fills cap before it is read, as the condition is evaluated first. An answer of at
    // least 1 always yields at least 1: a cap of 5 gives 5, and a cap of 0 gives 1.
    int cap = 0;
    return reanimmanikin(cnr, &cap) >= 1 ? std::max(cap, 1) : 0;
}

}  // namespace

// Stays open until a building order is given or the player cancels. The entries are rebuilt on
// each pass, so costs and possibilities are current after a refusal.
void constructmenu(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return;
    const int u = com[cnr].unr, p = unit[u].lnr, n = unit[u].owner;
    if (p < 0 || p >= MAXLAND || n < 0 || n >= MAXNATIONS) return;
    for (;;) {
        clearbox();
        boxtitle("Construct Building (%s)", com[cnr].name);
        // One fort order per province is enough. With -1 the commander's own standing order counts
        // as well, so the entry is missing for a commander who already builds here.
        if (!othercomwithorder(n, p, ho_buildfort, -1)) fortentry(cnr, n, p);
        if (land[p].lab == 0) {
            // magicuser takes the commander's number, while issacred below takes the unit's. Both
            // kinds of number are plain ints, so the compiler would not notice a mix-up.
            if (magicuser(cnr)) {
                boxtext(ho_buildlab, "Build lab (%d gold)", labcost(n, p));
                boxtooltip("A lab is required to recruit mages and for mages to perform magic tasks.");
            } else {
                boxtextaligned(-2, -1, -1, -1, 0.5f, "Build lab (%d gold)", labcost(n, p));
                boxtooltip("Only mages can build laboratories.");
            }
        }
        if (land[p].temple == 0) {
            if (issacred(u)) {
                boxtext(ho_buildtemple, "Build temple (%d gold)", templecost(n, p));
                boxtooltip("Temples spread dominion and enable the recruitment of sacred units.");
            } else {
                boxtextaligned(-2, -1, -1, -1, 0.5f, "Build temple (%d gold)", templecost(n, p));
                boxtooltip("Only sacred units can build temples.");
            }
        }
        boxline();
        boxtext(cancelid, "Cancel");
        addshortcut(cancelid, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == cancelid) break;
        // Lets only the menu's own building ids through. Item 1000 itself is excluded, since fort
        // type 0 is no fort.
        const bool build = id == ho_buildlab || id == ho_buildtemple || id == ho_buildfort ||
                           (id > fortid && id < fortid + MAXFORTS);
        if (!build) continue;
        const int r = buildorder(cnr, id);
        if (r == go_given) break;
        saygiven(cnr, r);
        // A refused build leaves the commander's old order: the rules reset it
        // before they found the treasury short.
        if (r == go_notafford) reapplyorders(cnr);
    }
    clearbox();
}

// Answers the order code of the chosen kind, or 0 for none, and gives no order itself. Row ids are
// the order code plus 100, so picking row 155 returns 55.
int reanimatemenu(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return 0;
    const int u = com[cnr].unr, p = unit[u].lnr;
    const int n = unit[u].owner;
    const int b = attr(cnr, 364, 1), f = reanimstd(cnr), h = reanimghost(cnr);
    const int mk = manikins(cnr);
    struct row {
        int id;
        bool shown;
        const char *lead;
        int count;
        // A printf form that receives count as its one argument, so it must contain exactly one
        // %d. A plus sign after it tells the player that the number is a minimum.
        const char *form;
        const char *tip;
    };
    const bool sea = p >= 0 && p < MAXLAND && issea(p);
    const int calls = std::max(1, attr(cnr, 521, 0));
    // The counts follow from the levels read above. With b = 2 and f = 3, row 121 shows 10, row
    // 122 shows 26 and row 123 shows 9; with mk = 5, row 127 shows 3.
    const row rows[] = {
        {127, mk >= 1, "reanimate", (mk + 1) / 2, "(\u2248%d)", "Small figures of wood and straw, stitched from the dead."},
        {121, f >= 1, "reanimate", b + f + 5, "(%d+)", "Small, weak undead that crawl from shallow graves."},
        {122, f >= 1, "reanimate", b + 8 * f, "(%d+)", "Hollow corpses that march slowly and never tire."},
        {123, f >= 1, "reanimate", b + 2 * f + 1, "(%d+)", "Armoured dead that once guarded the barrows."},
        {124, f > 1 && nationdefattr(n, static_cast<nkey>(698)) > 0, "reanimate", b + f - 1, "(%d+)",
         "Dead horsemen on dead horses."},
        {126, f > 1 && nationdefattr(n, static_cast<nkey>(697)) > 0, "reanimate", f - 1, "(%d)",
         "Winged dead that fly at dusk."},
        {128, f > 2 && nationdefattr(n, static_cast<nkey>(197)) > 0, "reanimate", b + f - 1, "(%d+)",
         "Carts of bone that carry the fallen."},
        {125, f > 2 && nationdefattr(n, static_cast<nkey>(699)) > 0, "reanimate", f - 2, "(%d)",
         "Weeping dead that frighten the living."},
        {129, f > 2 && nationdefattr(n, static_cast<nkey>(700)) > 0, "Call", f + calls - 1, "(%d)",
         "Wardens of the mist that stand between the worlds."},
        {154, h > 0, "call", 2 * h + 8, "(%d)", "Spirits of the dead that serve a while."},
        {155, h > 0, "call", h + 1, "(%d)", "Small spirits that follow the priest."},
        {157, h > 1, "call", h - 1, "(%d)", "Hounds of gloom that hunt for the priest."},
        {156, h > 1, "call", h - 1, "(%d)", "Lights of the restless dead."},
    };
    int shown = 0;
    for (const row &r : rows) shown += r.shown;
    // A positive f shows at least three rows and a positive h at least two, so a single row can
    // only be the manikins. There is then nothing to choose, and the order is returned without
    // opening the menu.
    if (shown < 2) return shown == 1 && mk >= 1 ? ho_reanimate : 0;
    int result = 0;
    for (;;) {
        clearbox();
        boxtitle(h > 0 ? "Call Spirits (%s)" : "Reanimate (%s)", com[cnr].name);
        for (const row &r : rows) {
            if (!r.shown) continue;
            char count[40], label[200];
            std::snprintf(count, sizeof count, r.form, r.count);
            std::snprintf(label, sizeof label, "%s %s %s", r.lead, reanimkind(r.id - 100), count);
            // This kind stays visible at sea but is drawn without its own id, so a click cannot
            // choose it.
            if (r.id == 156 && sea) {
                boxtextaligned(-2, -1, -1, -1, 0.5f, "%s", label);
                boxtooltip("Not possible under water");
                continue;
            }
            boxtext(r.id, "%s", label);
            boxtooltip("%s", r.tip);
        }
        boxline();
        boxtext(1, "Cancel");
        addshortcut(1, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) break;
        if (id >= 100 && id <= 899) {
            result = id - 100;
            break;
        }
    }
    clearbox();
    return result;
}

// Answers 1 when the commander can train here; otherwise -1 for a bad number, -2 without the
// ability, -3 when a commander of the nation already trains in the province, and -4 for unsuitable
// land.
int cantrainmonster(int cnr, int lnr)
{
    if (cnr < 0 || lnr < 0 || cnr >= MAXCOMS || lnr >= MAXLAND || com[cnr].unr < 0) return -1;
    if (attr(cnr, 564, 1) <= 0) return -2;
    const int n = comnation(cnr);
    if (othercomwithorder(n, lnr, ho_trainmonster, -1)) return -3;
    const int64_t t = getitemfx(cnr, static_cast<ukey>(682), 0);
    // All bits of the mask must be present in the terrain, not just one: a mask of 48 is not met
    // by terrain that has only 16.
    if (t > 0 && (landmap[lnr].terrain & static_cast<uint64_t>(t)) == static_cast<uint64_t>(t)) return 1;
    // For the mask 32 alone, a site in the province can stand in for the terrain, if it has either
    // of the two attributes tested.
    if (t == 32)
        for (int k = 0; k < LANDSITES; k++) {
            const int s = land[lnr].sites[k];
            if (s > 0 && s < MAXSITES && (siteattr(s, static_cast<nkey>(43)) > 0 || siteattr(s, static_cast<nkey>(4)) > 0))
                return 1;
        }
    return -4;
}

// Tells whether the province leaves anything to construct, not whether this commander is able to
// do it. A missing lab, temple or fort, or a fort being built, is enough; only when all stand does
// it depend on the fort's upgrade.
int canconstruct(int nation, int lnr, int cnr)
{
    if (nation < 0 || lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    if (l.lab == 0 || l.temple == 0 || l.fortbuild > 0 || l.fortnr == 0) return 1;
    const int up = fort[l.fortnr].upgrade;
    if (up <= 0 || up >= MAXFORTS) return 0;
    return canbuildbuilding(nation, up, -1, cnr) > 0 ? 1 : 0;
}

// Takes the units that cannot move on the map out of the commander's army. Only living units in
// the commander's province count, and a unit with a master is passed over.
void removeimmobile(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return;
    const int lnr = unit[com[cnr].unr].lnr;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const unitrec &u = unit[i];
        if (u.hp <= 0 || u.lnr != lnr || u.master >= 0 || !inarmy(i, cnr)) continue;
        if (getmapmove(i) < 1) removesingleunit(i);
    }
    // Squads may have become empty, so they are removed once the loop is done. The caches are
    // cleared last because they may still describe the army as it was.
    removeemptysquads();
    comunits_uncache(cnr);
    clearsquadcache();
    clearmapmovecache();
}

// Commanders of all nations are counted, as the owner is not compared. An entry order keeps its
// site slot in orderarg[0].
int countsiteentrants(int lnr, int slot)
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].lnr != lnr) continue;
        if (com[c].hostorder == ho_entersite && com[c].orderarg[0] == slot) n++;
    }
    return n;
}

// Carries out order k for one commander. Orders that act at once or open a screen return early;
// the rest end in giveorder, and its answer in r is logged and told to the player at the bottom.
void changeoneorder(int cnr, int k)
{
    if (cnr < 0) return;
    fatalif(cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "coo: bad unr");
    const int u = com[cnr].unr;
    const int N = unit[u].owner, P = unit[u].lnr;
    dbg("changeoneorder %s (%d) -> order %d\n", com[cnr].name, cnr, k);
    fatalif(N < 0 || N >= MAXNATIONS, "co: bad player");
    fatalif(P < 0 || P >= MAXLAND, "coo: bad lnr");
    if (orderok(cnr, k) == 0) {
        dbg("  invalid order\n");
        return;
    }
    // Hostile means the province belongs to another team and the fort is not the nation's own.
    // Holding the fort is enough to make it friendly.
    const bool hostile = !sameteam(N, land[P].owner) && land[P].fortowner != N;
    // From here on the order is treated as a menu id, 100 above the order code, so case 103 below
    // is order 3.
    int n = k + 100;
    if (k == ho_reanimgravelings) {
        // The same order means different things by commander: those who call ghosts go to the menu
        // for spirits, and the ghost test wins when both apply.
        if (reanimghost(cnr) > 0) n = 154;
        else if (reanimgreek(cnr) != 0) n = 175;
    }
    // Hands the commander's blood slaves to the treasury at once. It comes before the reset, so
    // the standing order is kept. It needs a lab in a fort of the nation's own.
    if (k == 59) {
        if (land[P].fortowner == N && land[P].lab > 0 && unit[u].homelnr != mercenaryhome) {
            kingdom[N].gems[bloodpath] += com[cnr].gems[bloodpath];
            com[cnr].gems[bloodpath] = 0;
        }
        return;
    }
    if (k == 83) {
        shapechange(u);
        return;
    }
    // The ritual and forging screens reset the order only once something is
    // chosen; Construct Building gives its order through the order rules.
    const bool later = k == ho_ritual || k == ho_forge || k == ho_monthlyritual || k == ho_monthlyforge || k == -5 ||
                       k == -2;
    // The old order is reset once here for all the direct orders, and nothing further happens if
    // that is refused.
    if (!later && rho(cnr) != 1) return;
    // Twelve ids, one per site slot: om_gateway + 3 is the gateway in slot 3. The exit stays -1
    // unless the site lets the player pick one.
    if (n >= om_gateway && n < om_gateway + 12) {
        const int slot = n - om_gateway;
        fatalif(slot > 11, "entga50");
        const int s = land[P].sites[slot];
        if (s <= 0 || s >= MAXSITES || siteattr(s, sk_gateway) <= 0) return;
        int exit = -1;
        if (siteattr(s, sk_anyexit) > 0) {
            exit = pickprovince(N, P, P, 100, 0, 0, "Select Exit Gateway");
            if (exit < 1) return;
        }
        giveorder(cnr, ho_entergateway, slot, exit);
        return;
    }
    if (n >= om_site && n < om_site + 12) {
        const int slot = n - om_site;
        fatalif(slot > 11, "entsi70");
        const int s = land[P].sites[slot];
        // A positive answer allows entry, -1 means the wrong kind of mage and -2 that the site is
        // taken. Other answers end without a message.
        const int r = ces(cnr, slot);
        if (r > 0) {
            int target = 0;
            if (siteattr(s, sk_scry) >= 1) {
                int range = siteattr(s, sk_scryrange);
                // A scrying site that names no range gets 6. Sites without scrying keep a target
                // of 0.
                if (range == 0) range = 6;
                target = pickprovince(N, P, P, range, 0, 0, "Select target province");
                if (target < 1) return;
            }
            giveorder(cnr, ho_entersite, slot, target);
        } else if (r == -1) {
            boxmsg("Only %s mages can enter this site", pathname(site[s].path));
        } else if (r == -2) {
            boxmsg("Only one commander can enter a site at once");
        }
        return;
    }
    if (n >= om_itemritual && n < om_itemritual + 7) {
        const int r = castritual(cnr, itemritual(cnr, n - om_itemritual), 1);
        if (r <= 0) sayritual(r, true);
        return;
    }
    // This range has no upper end, so the ranges with fixed widths must be tested before it. The
    // nation number is checked before godavail is asked.
    if (n >= om_callgod) {
        const int m = n - om_callgod;
        if (m < MAXNATIONS && orderok(cnr, ho_callgod) && godavail(N, m) > 0) giveorder(cnr, ho_callgod, m);
        else dbg("rebirth not valid\n");
        return;
    }
    // Starts as given, so a case that breaks off because its conditions fail is neither logged as
    // a refusal nor reported as a lack of gold.
    int r = go_given;
    switch (n) {
    case om_alchemy:
        if (magicuser(cnr)) alch(P, cnr);
        return;
    case om_shape:
        if (attr(cnr, 193, 0) > 0) {
            if (shapechange(u)) {
                rho(cnr);
                itemviolation(u, 0);
                reapplyorders(cnr);
            } else {
                boxmsg("It is not possible to change shape now, it could be fatal");
            }
        }
        return;
    case om_construct:
        constructmenu(cnr);
        return;
    case 121:
    case 154: {
        int cap = 0;
        // Spirits need only the ability, while raising the dead also needs the province to be the
        // nation's own. In the second test the two counts are added before the comparison.
        const bool can = n == 154 ? reanimghost(cnr) > 0
                                  : reanimstd(cnr) + reanimmanikin(cnr, &cap) > 0 && land[P].owner == N;
        if (!can) return;
        const int g = reanimatemenu(cnr);
        // A cancelled menu returns 0, and then no order is given.
        if (g > 0) r = giveorder(cnr, g);
        break;
    }
    case 102:
        if (maysneak(cnr) > 0) r = giveorder(cnr, ho_hide, 0);
        break;
    case 174:
        if (maysneak(cnr) > 0) r = giveorder(cnr, ho_hidewait);
        break;
    case 106:
    case 143:
        if (compriestlevel(cnr) >= 1 && nationdefattr(N, nk_nopreach) <= 0 && !isundead(u))
            r = giveorder(cnr, n - 100, 0);
        break;
    case 147:
        r = giveorder(cnr, ho_attack, P);
        break;
    // The reasons are tested in turn and only the first that fails is told. A commander without
    // any priest level gets no message. Passing cnr leaves the commander's own sacrifice order out
    // of the search.
    case 133:
        if (nationdefattr(N, nk_sacrificedom) <= 0)
            boxmsg("Only priests of a few choice nations can perform blood sacrifices.");
        else if (land[P].temple == 0 || land[P].fortowner != N)
            boxmsg("A temple is required for blood sacrifices.");
        else if (othercomwithorder(N, P, ho_sacrifice, cnr))
            boxmsg("Only one priest at once may perform a sacrifice in this temple.");
        else if (compriestlevel(cnr) == 0)
            break;
        else if (com[cnr].gems[bloodpath] == 0)
            boxmsg("In order to perform a sacrifice %s must be given some blood slaves.", com[cnr].name);
        else
            r = giveorder(cnr, ho_sacrifice, 0);
        break;
    case 103:
        r = giveorder(cnr, ho_patrol, 0);
        break;
    case 104:
        if (orderok(cnr, ho_research)) r = giveorder(cnr, ho_research);
        break;
    case 109:
    case 160:
        orderritual(cnr, n == 160);
        return;
    case 111:
    case 171:
        if (orderok(cnr, ho_forge) && canrho(cnr)) forge(N, P, cnr, n == 171 ? 1 : 0, -1);
        return;
    case 105:
        if (orderok(cnr, ho_empower)) train(P, cnr);
        return;
    case 114: {
        if (!orderok(cnr, ho_callgod)) break;
        // No god was named, so the nation's own comes first, then the lowest numbered one
        // available from 5 up. If none is found, g stays -1 and no order is given.
        int g = godavail(N, N) > 0 ? N : -1;
        for (int m = 5; g < 0 && m <= 499 && m < MAXNATIONS; m++)
            if (godavail(N, m) > 0) g = m;
        if (g >= 0) r = giveorder(cnr, ho_callgod, g);
        break;
    }
    case 131:
        // Storming needs a foreign fort whose walls are already down to 0 or less, and a unit that
        // can move.
        if (land[P].fortnr > 0 && land[P].fortowner != N && !isimmobile(u) && land[P].walls <= 0)
            r = giveorder(cnr, ho_stormcastle);
        break;
    case 132:
        // The opposite position: the fort is the nation's own but the province around it is held
        // by another.
        if (land[P].fortnr > 0 && land[P].fortowner == N && land[P].owner != N && !isimmobile(u))
            r = giveorder(cnr, ho_breaksiege);
        break;
    case 134: case 148: case 158: case 161: case 172:
        if (orderok(cnr, n - 100)) r = giveorder(cnr, n - 100);
        break;
    case 101: case 146: case 165: case 168: {
        const int dest = com[cnr].orderarg[0];
        if (dest <= 0 || dest == P || mapmove(cnr, dest, 1) != 1) break;
        if (n == 168 && maysneak(cnr) <= 0) break;
        const int code = n == 101 ? ho_move : n == 146 ? ho_movepatrol : n == 165 ? ho_raid : ho_sneakattack;
        r = giveorder(cnr, code, dest);
        break;
    }
    case 110:
        r = giveorder(cnr, ho_prophet);
        break;
    case 116:
        if (attr(cnr, 212, 1) > 0) r = giveorder(cnr, ho_heal);
        break;
    case 117: {
        int any = 0;
        // Any one of the five attributes is enough, so their sum is tested rather than each of
        // them.
        for (int a = 164; a <= 168; a++) any += attr(cnr, a, 1);
        if (!hostile && any != 0) r = giveorder(cnr, ho_summonallies);
        break;
    }
    case 167: case 181:
        if (orderok(cnr, n - 100)) r = giveorder(cnr, n - 100);
        break;
    case 176:
        if (!hostile && land[P].temple > 0 && land[P].fortowner == N && cantrainmonster(cnr, P) > 0)
            r = giveorder(cnr, ho_trainmonster);
        break;
    case 177:
        if (attr(cnr, 624, 1) > 0) r = giveorder(cnr, ho_unify);
        break;
    case 170: {
        // Limited by both the commander's ability and the treasury: an ability of 5 with 3 gems
        // converts 3. Zero from either side brings up the message.
        const int g = std::min(attr(cnr, 430, 1), kingdom[N].gems[2]);
        if (g > 0) r = giveorder(cnr, ho_pearls, g);
        else boxmsg("No water gems available");
        break;
    }
    case 180: {
        const int g = std::min(attr(cnr, 658, 1), kingdom[N].gems[6]);
        if (g > 0) r = giveorder(cnr, ho_carcasses, g);
        else boxmsg("No nature gems available");
        break;
    }
    default:
        // Menu ids 100 to 1099 without a case of their own go to the order rules as order 0 to
        // 999, so an order with no special conditions needs no case here.
        if (n >= 100 && n <= 1099) r = giveorder(cnr, n - 100);
        break;
    }
    if (r != go_given) dbg("  refused %d\n", r);
    saygiven(cnr, r);
}
