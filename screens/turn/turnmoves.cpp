/*
 * Turns the keys and clicks of the turn screen into orders, a new selection or a new view. The
 * functions share tscreen, which holds the nation and the current province, and the selection list
 * comsel; orders are written straight into com. Moves meet in mapmoveselected: askmoveprov and
 * gateclick store a target in tscreen.pendingmove and call it, and without one it takes the
 * province under the pointer. Stepping to a commander or going to a province leaves a request in
 * gotocom or gotoland.
 */
#include "screens/turn/turnmoves.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "events/diplomacy/napcheck.h"
#include "events/diplomacy/warlevel.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "map/graph/graph.h"
#include "map/picture/bigmap.h"
#include "map/view/arrows.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "map/view/planeswitch.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/tokens/selection.h"
#include "screens/turn/turnroutines.h"
#include "screens/turn/turnstate.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"
#include "world/orders/orderrules.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/plane.h"
#include "world/provinces/planestart.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey uk_insane = static_cast<ukey>(310);
constexpr uint64_t fa_prophet = 1ull << 25;  // flag word A: the nation's prophet

bool held(int k) { return input.keystate[k] != 0; }

int livecomunit(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    const int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

bool insane(int cnr) { return com[cnr].unr >= 0 && unitattr(com[cnr].unr, uk_insane, 1) >= 1; }

bool teamowns(int nation, int lnr) { return sameteam(land[lnr].owner, nation) != 0; }

}  // namespace

bool ctrlheld() { return held(key_lctrl) || held(key_rctrl); }
bool shiftheld() { return held(key_lshift) || held(key_rshift); }
bool altheld() { return held(key_lalt) || held(key_ralt); }

int nationcomunit(int cnr, int nation)
{
    const int u = livecomunit(cnr);
    if (u < 0 || unit[u].owner != nation || unit[u].lnr <= 0 || unit[u].lnr >= MAXLAND) return -1;
    return u;
}

int provunderpointer()
{
    if (activeplane < 0 || activeplane >= MAXPLANES || !bigmap[activeplane].border) return -1;
    // S2L gets the mouse's y counted from the other edge of the view. An answer of 0 or from
    // MAXLAND up is no province and becomes -1.
    const int p = S2L(framestate.mousex, mapv.sh - framestate.mousey, planewrap());
    return p > 0 && p < MAXLAND ? p : -1;
}

// Gives the selected commanders orders from the target, the modifier keys and the owner of the
// current province. A pending target is used up even when no one is selected, so it cannot affect
// a later click. One taken from the pointer must be known to the nation; otherwise target stays -1
// and commanders fall back to defending or hiding.
void mapmoveselected()
{
    const int n = tscreen.nation, here = tscreen.lnr;
    int target = -1;
    if (tscreen.pendingmove > 0) {
        target = tscreen.pendingmove;
        tscreen.pendingmove = -1;
    } else {
        const int p = provunderpointer();
        if (p > 0 && (infolevel(p, n) & il_known)) target = p;
    }
    if (firstsel() < 0) {
        if (tscreen.turnnbr < 3) tscreen.hint = 1;
        return;
    }
    dirtyarrows();
    const int last = comsellast();
    // A hidden move is for the whole group: one commander who may not sneak makes allsneak false
    // for everyone, and each is then judged by himself below.
    bool allsneak = true;
    for (int i = 0; i <= last; i++)
        if (!maysneak(comsel[i])) allsneak = false;
    const bool ctrl = ctrlheld(), shift = shiftheld(), alt = altheld();
    const bool hostile = !teamowns(n, here);
    for (int i = 0; i <= last; i++) {
        const int c = comsel[i];
        comrec &k = com[c];
        // Alt adds a second leg to a standing order to move or hide and changes nothing else. With
        // a first target of 12, alt on 15 stores 15 in orderarg[1], and alt on 12 itself stores 0,
        // which removes the leg.
        if (alt && target > 0) {
            if (k.hostorder == ho_move || k.hostorder == ho_hide)
                k.orderarg[1] = target == k.orderarg[0] ? 0 : target;
            continue;
        }
        if (!rho(c)) continue;
        if (target == here) {
            // Staying put means defending in a province or fort of the nation's own, or for
            // someone who may not sneak; the rest hide on the spot, written as ho_hide with target
            // 0.
            if (land[here].owner == n || land[here].fortowner == n || !maysneak(c)) {
                k.hostorder = ho_defend, k.orderarg[0] = -1;
            } else {
                k.hostorder = ho_hide, k.orderarg[0] = 0;
            }
        } else if (target > 0 && mapmove(c, target, 1)) {
            k.orderarg[0] = target;
            // The first test that fits wins: ctrl and shift together give a patrol only if the
            // raid and hostile-land tests before it failed. Unless raiding, a commander who may
            // not sneak and stands in hostile land not marked tb_vast defends, and the target just
            // stored is replaced by -1.
            if (allsneak && !ctrl)
                k.hostorder = ho_hide;
            else if (shift && getpillagebonus(c) > 0)
                k.hostorder = ho_raid;
            else if (maysneak(c) && hostile)
                k.hostorder = ho_sneakattack;
            else if (hostile && !(landmap[here].terrain & tmask(tb_vast)))
                k.hostorder = ho_defend, k.orderarg[0] = -1;
            else if (land[target].fortowner == land[target].owner && land[target].fortnr > 0 && ctrl && shift)
                k.hostorder = ho_movepatrol;
            else
                k.hostorder = ho_move;
        } else {
            // With no target, or one mapmove refuses, the order for staying is set first; a move
            // over several turns may then replace it if the route is known.
            if (hostile && land[here].fortowner != n)
                k.hostorder = ho_hide, k.orderarg[0] = 0;
            else
                k.hostorder = ho_defend, k.orderarg[0] = -1;
            if (settings.multiturnmove && target > 0 && pathisknowncom(c, here, target, armymove(c)))
                setmultimove(c, target, allsneak && !ctrl ? ho_hide : ho_move, 0);
            // In hostile land only hiding may stand here, so any other order left by setmultimove
            // goes back to defending.
            if (hostile && k.hostorder != ho_hide) k.hostorder = ho_defend, k.orderarg[0] = -1;
        }
        if (k.hostorder != ho_defend) k.movearrow = ticks();
    }
}

// Asks up to three questions in turn and answers 0 at the first refusal. Only the first, which
// gathers idle commanders, research and mercenaries into one text, depends on prefs.warnendturn;
// the two about diplomacy are asked whatever that setting says.
int endturnok()
{
    const int n = tscreen.nation;
    if (prefs.warnendturn) {
        std::string warn;
        int idle = 0, one = -1;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = livecomunit(c);
            if (u < 0 || unit[u].owner != n || unit[u].master >= 0 || insane(c) || !comidle(c)) continue;
            if (idle++ == 0) one = c;
        }
        char line[300];
        if (idle == 1) {
            std::snprintf(line, sizeof line, "One commander (%s) is doing nothing.\n", com[one].name);
            warn += line;
        } else if (idle > 1) {
            std::snprintf(line, sizeof line, "%d commanders are doing nothing.\n", idle);
            warn += line;
        }
        int research = 0;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = livecomunit(c);
            if (u >= 0 && unit[u].owner == n && com[c].hostorder == ho_research) research += comresearch(c, 0);
        }
        if (research > 0 && spellstuff[n].resqueue[0] < 0)
            warn += "You have active researchers but the research queue is empty.\n";
        const int mercs = expiringmercs(n);
        if (mercs == 1) {
            warn += "1 mercenary contract will expire next turn.\n";
        } else if (mercs > 1) {
            std::snprintf(line, sizeof line, "%d mercenary contracts will expire next turn.\n", mercs);
            warn += line;
        }
        // The text goes in through %s because it can hold a commander's name, where a percent sign
        // would otherwise be read as a format.
        if (!warn.empty() && !confirm("Are you sure you want to end the turn?\n\n%s", warn.c_str())) return 0;
    }
    if (napviolation(n, 0) > 0 &&
        !confirm("Are you sure you want to end the turn?\n\nYou are in violation of diplomatic agreements.\n"))
        return 0;
    if (unansweredmissives(n, 0) > 0 &&
        !confirm("Are you sure you want to end the turn?\n\nYou have diplomatic messages that are still unanswered.\n"))
        return 0;
    return 1;
}

// Works as a switch. The first pass must count before clearcomsel empties the selection; it also
// takes commanders without a master out of their old armies. With four masterless commanders, one
// of them insane, and three selected, 3 >= 4 - 1 holds and no one stays selected; with two
// selected, the second pass gathers all three under one new army number.
void selectall()
{
    const int n = tscreen.nation, here = tscreen.lnr;
    int before = 0, total = 0, mad = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = livecomunit(c);
        if (u < 0 || unit[u].owner != n || unit[u].lnr != here) continue;
        total++;
        if (insane(c)) mad++;
        if (selindex(c) >= 0) before++;
        if (unit[u].master < 0) com[c].armynr = 0;
    }
    clearcomsel();
    if (before >= total - mad) return;
    const int army = getfreearmynr(n);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = livecomunit(c);
        if (u < 0 || unit[u].owner != n || unit[u].lnr != here || unit[u].master >= 0 || insane(c)) continue;
        selectcom(c);
        com[c].armynr = static_cast<int16_t>(army);
    }
}

namespace {

bool idlecandidate(int c, int nation, int lnr, bool strict)
{
    if (c < 0 || c >= MAXCOMS) return false;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].owner != nation || unit[u].lnr != lnr) return false;
    if (strict && (unit[u].hp <= 0 || unit[u].master >= 0)) return false;
    return !insane(c) && comidle(c);
}

using pick = bool (*)(int c, int nation, int lnr);

bool idleforward(int c, int n, int l) { return idlecandidate(c, n, l, true); }
bool idlebackward(int c, int n, int l) { return idlecandidate(c, n, l, false); }
bool prophetof(int c, int n, int l)
{
    if (c < 0 || c >= MAXCOMS) return false;
    const int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].owner == n && unit[u].lnr == l && (unit[u].flags & fa_prophet);
}

// The search of 'n': from the current province up, after the first selected
// commander there; then from province 1 up to the current one.
int searchforward(pick ok)
{
    const int n = tscreen.nation, here = tscreen.lnr, top = std::min(highestland, MAXLAND - 1);
    const int first = firstsel();
    for (int l = here; l <= top; l++)
        for (int c = l == here && first >= 0 ? first + 1 : 0; c <= highestcom && c < MAXCOMS; c++)
            if (ok(c, n, l)) return c;
    // The second pass starts at commander 0 and includes the current province, so commanders up to
    // the selected one come last there and he himself can be found again.
    for (int l = 1; l <= here && l <= top; l++)
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
            if (ok(c, n, l)) return c;
    return -1;
}

// Goes down from the first selected commander, then through the lower provinces, then from the top
// to just above the current one: with 5 of 9 current, 5 to 1, then 9 to 6. With nothing selected,
// from is -1 and the current province is passed over.
int searchbackward(pick ok)
{
    const int n = tscreen.nation, here = tscreen.lnr, top = std::min(highestland, MAXLAND - 1);
    const int first = firstsel();
    for (int l = here; l >= 1; l--) {
        int from = std::min(highestcom, MAXCOMS - 1);
        if (l == here) from = first >= 0 ? first - 1 : -1;
        for (int c = from; c >= 0; c--)
            if (ok(c, n, l)) return c;
    }
    for (int l = top; l > here; l--)
        for (int c = std::min(highestcom, MAXCOMS - 1); c >= 0; c--)
            if (ok(c, n, l)) return c;
    return -1;
}

// The picks have already checked the unit number, so it can index unit[] here. A failed search
// leaves both requests as they were.
int gofound(int c)
{
    if (c < 0) return 0;
    gotocom = c;
    gotoland = unit[com[c].unr].lnr;
    return 1;
}

}  // namespace

int nextidle() { return gofound(searchforward(idleforward)); }
int previdle() { return gofound(searchbackward(idlebackward)); }

// Requests the pretender only while his unit lives and stands in a province; gotoland is left
// alone. A valid pretender number without a valid unit is fatal.
void selectpretender()
{
    const int g = kingdom[tscreen.nation].god;
    if (g < 0 || g >= MAXCOMS) return;
    const int u = com[g].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bad god uu");
    if (unit[u].hp > 0 && unit[u].lnr > 0) gotocom = g;
}

void selectprophet() { gofound(searchforward(prophetof)); }

int mayview(int nation, int lnr)
{
    if (lnr < 1 || lnr > highestland || lnr >= MAXLAND) return 0;
    const int p = land2plane(lnr);
    if (p < 0 || (plane[p].pflags & pf_hidden) || !planeexplored(nation, p)) return 0;
    return (infolevel(lnr, nation) & il_known) || (plane[p].pflags & pf_nohide) ? 1 : 0;
}

int askgotoprov()
{
    const int top = std::max(1, std::min(highestland, MAXLAND - 1));
    const int p = askint(1, top, "Goto province number");
    if (!mayview(tscreen.nation, p)) return 0;
    gotoland = p;
    return 1;
}

void askmoveprov()
{
    const int top = std::max(1, std::min(highestland, MAXLAND - 1));
    const int p = askint(1, top, "Move commander to province number");
    if (p < 1 || p > top) return;
    tscreen.pendingmove = p;
    mapmoveselected();
}

int switchplane(int b)
{
    const int n = tscreen.nation;
    if (b < 0 || b > highestplane || b >= MAXPLANES || b == activeplane || (plane[b].pflags & pf_hidden) ||
        !planeexplored(n, b)) {
        mess("switch to plane %d failed (highp %d)\n", b, highestplane);
        return 0;
    }
    // The view centres on a neighbour of the current province that lies on plane b, else on the
    // province there nearest to its coordinates. If that is missing or not known to the nation,
    // planestartprov chooses.
    int c = -1;
    for (int i = 0; i < MAXNBR; i++) {
        const int x = landmap[tscreen.lnr].nbr[i];
        if (x < 1) break;
        if (x < MAXLAND && land2plane(x) == b) {
            c = x;
            break;
        }
    }
    if (c < 0) c = nearestland(landmap[tscreen.lnr].x, landmap[tscreen.lnr].y, b);
    if (c < 1 || !(infolevel(c, n) & il_known)) c = planestartprov(n, b);
    tscreen.centre = c;
    sap(b);
    calcmovearrows(n, 1);
    return 1;
}

namespace {

// The army number is read before c is selected, so his own old number cannot pass for the group's.
// comsellast() above 0 then means he is not alone: joining one commander of army 4 gives him 4,
// while the first one selected gets a free number.
void addtoarmy(int c)
{
    const int army = selarmynr();
    selectcom(c);
    com[c].armynr = static_cast<int16_t>(army != 0 && comsellast() > 0 ? army : getfreearmynr(tscreen.nation));
}

}  // namespace

// The order of the tests decides what a click means: a selected token is dropped whatever shift or
// alt say, and without ctrl the whole selection goes with it. Shift takes a range only when
// something is selected.
void tokenclick(int c)
{
    if (c < 0 || c >= MAXCOMS) return;
    const int n = tscreen.nation;
    if (selindex(c) >= 0) {
        deselectcom(c);
        if (!ctrlheld())
            clearcomsel();
        else
            com[c].armynr = 0;
        return;
    }
    if (ctrlheld()) {
        if (!comselfull()) {
            addtoarmy(c);
            tscreen.anchor = c;
        }
        return;
    }
    if (shiftheld() && firstsel() >= 0) {
        // The range runs over commander numbers in either direction: anchor 12 and a click on 9
        // take 9 to 12. The anchor stays, so the next shift click measures from the same
        // commander.
        const int a = tscreen.anchor >= 0 ? tscreen.anchor : firstsel();
        for (int k = std::min(a, c); k <= std::max(a, c); k++) {
            const int u = nationcomunit(k, n);
            if (u < 0 || unit[u].lnr != tscreen.lnr || unit[u].master >= 0 || selindex(k) >= 0) continue;
            addtoarmy(k);
        }
        return;
    }
    if (altheld()) {
        groupcomarmy(c, shiftheld() ? 2 : 1);
        return;
    }
    selectarmygroup(c);
}

void gateclick(int lnr, int n, int go)
{
    mess("clicked gate-%d lnr %d\n", n, lnr);
    const int q = gateneighbour(lnr, n);
    if (q < 1) return;
    if (go) {
        gotoland = q;
        return;
    }
    tscreen.pendingmove = q;
    mapmoveselected();
}
