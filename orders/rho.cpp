/*
 * Swaps commanders' orders while keeping the nation's stores in balance. giveorder first has rho
 * reset the old order and pay back its claim, then writes the new order, checks it in place and
 * takes the new claim. ordercost computes both claims, so a change to what an order costs belongs
 * there. rho also records the order on rhostack, from which reapplyorders can put it back. A fort
 * under construction is held in the province's fortbuild and fortprogress as well as in the order.
 */
#include "orders/rho.h"

#include "magic/items/itemuse.h"
#include "magic/spells/ritualorders.h"
#include "magic/spells/ritualrules.h"
#include "orders/orderok.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/armyval.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/orders/reaches.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

rhohistory rhostack;

namespace {

constexpr ukey uk_insane = static_cast<ukey>(310);       // the month's madness
constexpr ukey uk_autocompete = static_cast<ukey>(459);  // a champion who must fight
constexpr int ctl_computer = 2;
constexpr ukey sk_forttype = static_cast<ukey>(794);  // the ritual asks for a fort type

// The gem path of a spell or item cost, checked against the gem store.
int gempath(int path)
{
    // Only the upper bound is tested, so callers rule out a negative path, which means no gems,
    // before using the result as an index.
    fatalif(path >= 10, "rho: bad mt0");
    return path;
}

// Orders whose first argument is a destination, which a reset keeps.
bool keepsdestination(int code)
{
    return code == ho_move || code == ho_hide || code == ho_movepatrol || code == ho_raid ||
           code == ho_sneakattack;
}

// The unit of a commander whose order may change, or -1, with its province
// and nation: rho's and canrho's shared refusals of steps before the
// refund.
int changeableunit(int cnr, int *lnr, int *nation)
{
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    const int p = unit[u].lnr, n = unit[u].owner;
    if (p < 0 || n < 0 || n >= MAXNATIONS) return -1;
    if (unitattr(u, uk_insane, 1) >= 1) return -1;
    const int code = com[cnr].hostorder;
    // Only a computer nation is held to a fort already begun; for others the reset goes on, but
    // ordercost then hands nothing back.
    if (code == ho_buildfort && p < MAXLAND && land[p].fortprogress > 0 &&
        kingdom[n].controller == ctl_computer)
        return -1;
    if (code == ho_deathmatch && getitemfx(cnr, uk_autocompete, 1) > 0) return -1;
    *lnr = p;
    *nation = n;
    return u;
}

// Moves gold and gems only: sign 1 pays back, -1 takes. The laboratory item and the fort are left
// to the caller.
void addclaim(int nation, const orderclaim &c, int sign)
{
    kingdomrec &k = kingdom[nation];
    k.gold += sign * c.gold;
    for (int p = 0; p < 10; p++) k.gems[p] += sign * c.gems[p];
}

int takelabitem(int nation, int inr)
{
    int16_t *lab = kingdom[nation].labitem;
    for (int i = 0; i < LABITEMS; i++)
        if (lab[i] == inr) {
            // One copy leaves the laboratory; others of the same item stay in their slots.
            lab[i] = -1;
            return 1;
        }
    return 0;
}

bool haslabitem(int nation, int inr)
{
    for (int i = 0; i < LABITEMS; i++)
        if (kingdom[nation].labitem[i] == inr) return true;
    return false;
}

// Tests the whole claim before giveorder takes any of it, so an order is never half paid.
bool covers(int nation, const orderclaim &c)
{
    const kingdomrec &k = kingdom[nation];
    if (c.gold > k.gold) return false;
    for (int p = 0; p < 10; p++)
        if (c.gems[p] > k.gems[p]) return false;
    return c.labitem <= 0 || haslabitem(nation, c.labitem);
}

void setorder(int cnr, int code, const int *arg)
{
    com[cnr].hostorder = static_cast<uint8_t>(code);
    for (int i = 0; i < 5; i++) com[cnr].orderarg[i] = arg[i];
}

}  // namespace

void clearrhostack()
{
    rhostack.top = -1;
    // reapplyorders reads entry 0 even when top is -1, so the -1 here keeps it from matching an
    // old commander.
    for (rhoentry &e : rhostack.entry) e.cnr = -1;
}

// Fills only the fields the order code uses; any other code gives an empty claim, which makes
// refund and payment do nothing. Without a valid unit the province and nation are -1.
orderclaim ordercost(int cnr, int code, const int *arg, int refund)
{
    orderclaim c;
    const int u = com[cnr].unr;
    const int lnr = u >= 0 && u < MAXUNITS ? unit[u].lnr : -1;
    const int nation = u >= 0 && u < MAXUNITS ? unit[u].owner : -1;
    switch (code) {
    case ho_empower:
        if (arg[0] >= 0 && arg[0] < 10) c.gems[arg[0]] = empowercost(cnr, arg[0]);
        break;
    case ho_ritual:
    case ho_monthlyritual:
        // The gems come from the order's own argument, so a refund returns the amount written
        // there and not the spell's current cost.
        if (arg[0] > 0 && arg[0] < MAXSPELLS && spell[arg[0]].path[0] >= 0)
            c.gems[gempath(spell[arg[0]].path[0])] = arg[1];
        // A ritual that raises a fort keeps the fort type where others keep
        // the laboratory item they send.
        if (arg[4] > 0 && !(arg[0] > 0 && arg[0] < MAXSPELLS && spellattr(arg[0], sk_forttype) > 0))
            c.labitem = arg[4];
        break;
    case ho_forge:
    case ho_monthlyforge:
        if (arg[0] >= 0 && arg[0] < MAXITEMS) {
            const itemrec &it = item[arg[0]];
            // Added, not assigned, because both paths of an item may be the same: 10 and 5 gems of
            // one path make 15.
            if (it.mainpath >= 0) c.gems[gempath(it.mainpath)] += arg[1];
            if (it.path2 >= 0) c.gems[gempath(it.path2)] += arg[2];
        }
        break;
    case ho_dispel:
        c.gems[4] = arg[1];
        break;
    case ho_buildlab:
        // The order doesn't hold the gold, so it is worked out from nation and province on giving
        // and on refund alike.
        c.gold = labcost(nation, lnr);
        break;
    case ho_buildtemple:
        c.gold = templecost(nation, lnr);
        break;
    case ho_buildfort:
        if (lnr < 0 || lnr >= MAXLAND) break;
        if (refund) {
            // Work begun is never paid back: the fort stays under way.
            if (land[lnr].fortprogress > 0) break;
            const int t = land[lnr].fortbuild;
            fatalif(t < 1 || t > 49, "rho: bad f");
            c.fort = t;
        } else {
            c.fort = arg[0];
        }
        c.gold = fortcost(nation, c.fort);
        break;
    case ho_pearls:
        c.gems[2] = arg[0];
        break;
    case ho_carcasses:
        c.gems[6] = arg[0];
        break;
    default:
        break;
    }
    return c;
}

int rho(int cnr)
{
    if (cnr < 0) return 0;
    if (cnr >= MAXCOMS || com[cnr].unr < 0) return 0;
    // Steps up one level, or stays on the last entry when all ten are used: from -1 to 0, from 9
    // to 9.
    const int top = rhostack.top + 1 < RHOSTACKLEN ? rhostack.top + 1 : rhostack.top;
    rhostack.top = top < 0 ? 0 : top;
    dbg2("rho %s level %d\n", unitdesc(com[cnr].unr), rhostack.top);
    rhoentry &e = rhostack.entry[rhostack.top];
    e.cnr = cnr;
    if (cnr > highestcom) return 0;
    comrec &c = com[cnr];
    // Recorded before the refusals below, so a refused reset takes up a level of the history as
    // well.
    e.code = c.hostorder;
    for (int i = 0; i < 5; i++) e.arg[i] = c.orderarg[i];

    int lnr = -1, nation = -1;
    if (changeableunit(cnr, &lnr, &nation) < 0) return 0;
    // Must come before anything is cleared: it reads the order's arguments and, for a fort, the
    // province's fortbuild.
    const orderclaim back = ordercost(cnr, c.hostorder, c.orderarg, 1);
    addclaim(nation, back, 1);
    if (back.labitem > 0) addlabitem(nation, back.labitem, 0);
    // Frees the province for another construction, as giveorder refuses a fort while fortbuild
    // isn't 0.
    if (c.hostorder == ho_buildfort && back.fort > 0) {
        land[lnr].fortbuild = 0;
        land[lnr].fortprogress = 0;
    }
    // Needs the old order code, so it stands before the switch to Defend.
    if (!keepsdestination(c.hostorder)) c.orderarg[0] = 0;
    c.hostorder = ho_defend;
    for (int i = 1; i < 5; i++) c.orderarg[i] = 0;
    return 1;
}

int canrho(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    int lnr, nation;
    return changeableunit(cnr, &lnr, &nation) >= 0 ? 1 : 0;
}

void reapplyorders(int cnr)
{
    if (cnr < 0) return;
    fatalif(cnr >= MAXCOMS, "reapplyorders: bad cnr");
    dbg2("reapply %s level %d\n", com[cnr].name, rhostack.top);
    const int top = rhostack.top < 1 ? 0 : rhostack.top;
    rhostack.top = top;
    // A copy, because the rho calls below write to the history and could overwrite the entry being
    // read.
    const rhoentry e = rhostack.entry[top];
    const int nation = comnation(cnr);
    if (nation >= 0 && e.cnr == cnr) {
        comrec &c = com[cnr];
        const int k = e.code;
        const int *a = e.arg;
        switch (k) {
        case ho_defend: case ho_patrol: case ho_research: case ho_preach: case ho_search:
        case ho_bloodhunt: case ho_pillage: case ho_stormcastle: case ho_breaksiege:
        case ho_slaves: case ho_claimthrone: case ho_wait: case ho_hidewait:
            c.hostorder = static_cast<uint8_t>(k);
            c.orderarg[0] = 0;
            break;
        case ho_move: case ho_hide: case ho_callgod: case ho_movepatrol: case ho_entersite:
        case ho_raid: case ho_sneakattack: case ho_entergateway:
            c.hostorder = static_cast<uint8_t>(k);
            c.orderarg[0] = a[0];
            c.orderarg[1] = a[1];
            break;
        case ho_forge:
        case ho_monthlyforge:
            // Gems are taken at the current forgecost1 and forgecost2, and the same figures go
            // into the arguments so that a later reset refunds what was paid.
            if (canforge(cnr, a[0]) > 0) {
                const itemrec &it = item[a[0]];
                fatalif(it.mainpath < 0, "rho: bad mt0");
                c.hostorder = static_cast<uint8_t>(k);
                c.orderarg[0] = a[0];
                c.orderarg[1] = forgecost1;
                c.orderarg[2] = forgecost2;
                kingdom[nation].gems[gempath(it.mainpath)] -= forgecost1;
                if (it.path2 >= 0) kingdom[nation].gems[gempath(it.path2)] -= forgecost2;
            }
            break;
        case ho_ritual:
        case ho_monthlyritual:
            if (a[0] >= 0 && a[0] < MAXSPELLS) {
                int cost = 0;
                const int g = ccls(cnr, a[0], &cost);
                dbg("reapply cc %d (cost %d)\n", g, cost);
                // For a spell of variable cost the amount kept in the entry counts instead of the
                // one from ccls.
                if (varcostspell(a[0])) cost = a[1];
                const int path = spell[a[0]].path[0];
                // Without a gem path the stock is set equal to the cost, so the test below passes
                // and no gems are taken.
                const int have = path >= 0 ? kingdom[nation].gems[gempath(path)] : cost;
                // A ritual whose fifth argument was set, a laboratory item or a fort type, isn't
                // put back.
                if (g > 0 && have >= cost && a[4] <= 0) {
                    if (path >= 0) kingdom[nation].gems[path] -= cost;
                    c.orderarg[2] = a[2];
                    c.orderarg[3] = a[3];
                    c.hostorder = static_cast<uint8_t>(k);
                    c.orderarg[0] = a[0];
                    c.orderarg[1] = cost;
                    // Checked with the order written and the gems already taken, so on failure rho
                    // refunds them through orderarg[1].
                    if (validateritual(cnr) < 1) {
                        dbg("validateritual %d\n", validateritual(cnr));
                        rho(cnr);
                    }
                }
            }
            break;
        default:
            // Any other order is not put back: its refund stands.
            break;
        }
        if (orderok(cnr, -1) == 0) rho(cnr);
    }
    // Counts from the level read at the start, so entries pushed by the rho calls above are
    // dropped too: starting at 3, it ends at 2.
    rhostack.top = top - 1 < -1 ? -1 : top - 1;
}

int rhofilter(int nation, int lnr, int code, int force)
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        if (nation != -1 && unit[u].owner != nation) continue;
        if (lnr != -1 && unit[u].lnr != lnr) continue;
        if (code != -1 && com[c].hostorder != code) continue;
        // A refusal is ignored and the commander still counted. With force only the order code
        // then changes: there is no refund and the arguments stay.
        rho(c);
        if (force) com[c].hostorder = ho_defend;
        n++;
    }
    return n;
}

// Since the old order is refunded first, its gems can pay for the new one: 5 in store plus 10
// returned cover an order of 12 and leave 3.
int giveorder(int cnr, int code, int a1, int a2, int a3, int a4, int a5)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return go_notreset;
    // The order code is stored in one byte, so a larger one would be cut to a different order;
    // this is tested before the old order is lost.
    if (code < 0 || code > 255) return go_bad;
    if (rho(cnr) != 1) return go_notreset;
    int arg[5] = {a1, a2, a3, a4, a5};
    const int zero[5] = {0, 0, 0, 0, 0};
    const int nation = comnation(cnr);
    const int lnr = unit[com[cnr].unr].lnr;
    // What an order sets aside is never negative, so no order pays out.
    switch (code) {
    case ho_empower:
        // From here on a refusal can simply return, because rho has already left the commander on
        // Defend.
        if (a1 < 0 || a1 > 8) return go_bad;
        break;
    case ho_ritual:
    case ho_monthlyritual:
    case ho_dispel:
        if (a2 < 0 || a5 < 0) return go_bad;
        break;
    case ho_pearls:
    case ho_carcasses:
        if (a1 < 0) return go_bad;
        break;
    case ho_buildfort:
        if (a1 < 1 || a1 > 49) return go_bad;
        // One construction at a time: a second order would be paid for a
        // fort that is already paid.
        if (lnr < 0 || lnr >= MAXLAND || land[lnr].fortbuild != 0) return go_notvalid;
        break;
    case ho_forge:
    case ho_monthlyforge: {
        const int f = canforge(cnr, a1);
        if (f == -3) return go_notafford;
        if (f < 1) return go_notvalid;
        // Overrides the caller's second and third arguments; ordercost reads them both for the
        // payment now and for the refund later.
        arg[1] = forgecost1;
        arg[2] = item[a1].path2 >= 0 ? forgecost2 : 0;
        break;
    }
    default:
        break;
    }
    // Written before it is checked, since orderok and validateritual are handed only the commander
    // and not the new order.
    setorder(cnr, code, arg);
    bool valid = orderok(cnr, -1) != 0;
    if (valid && (code == ho_ritual || code == ho_monthlyritual)) valid = validateritual(cnr) >= 1;
    if (!valid) {
        setorder(cnr, ho_defend, zero);
        return go_notvalid;
    }
    const orderclaim take = ordercost(cnr, code, arg, 0);
    if (!covers(nation, take)) {
        setorder(cnr, ho_defend, zero);
        return go_notafford;
    }
    addclaim(nation, take, -1);
    if (take.labitem > 0) takelabitem(nation, take.labitem);
    if (code == ho_buildfort) {
        // The type must be stored here for a later refund to find it, and progress 0 marks the
        // work as not begun, so the gold can still come back.
        land[lnr].fortbuild = static_cast<int8_t>(take.fort);
        land[lnr].fortprogress = 0;
    }
    return go_given;
}
