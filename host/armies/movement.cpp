// The movement phase: every movement order of the month.
#include "host/armies/movement.h"

#include <vector>

#include "ai/comstr.h"
#include "battle/units/longmarch.h"
#include "host/armies/battles.h"
#include "host/armies/gateways.h"
#include "host/check/bugtrap.h"
#include "scene3d/progress.h"
#include "events/diplomacy/warlevel.h"
#include "units/seasonshape.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/orders/comsel.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Carries out the month's marches and leads into its battles. moveunits runs the passes in a fixed
// order: marches onto team land, clashes between armies heading at each other, marches onto other
// land, then battles and the tidying of orders. The passes share each commander's hostorder and
// orderarg, where slot 0 holds the next province and slot 1 the final one. A commander who has
// marched gets a new order or a cleared target, so that a later pass leaves him alone. The two
// marks go into slot 0 once it no longer names a province.
constexpr int PATROLMARK = 666;   // a patrol that came with the march
constexpr int PILLAGEMARK = 777;  // a pillage that came with a raid

// The order alone does not move anyone: callers also want a target in orderarg[0], so a hider with
// target 0 stays where he is.
bool movingorder(int o)
{
    return o == ho_move || o == ho_hide || o == ho_movepatrol || o == ho_attack || o == ho_raid ||
           o == ho_sneakattack;
}

// The commander's unit when he takes part: alive and in a province.
int mover(int c)
{
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    if (unit[u].hp <= 0 || unit[u].lnr <= 0) return -1;
    return u;
}

bool fortheld(int lnr) { return land[lnr].fortnr > 0 && land[lnr].fortowner == land[lnr].owner; }

// The next leg of a move over several provinces; friendly marches must
// stay on friendly land unless the destination itself lies beyond it.
void continuemove(int c, int nat, bool sneak, int flagged)
{
    comrec &k = com[c];
    const int dest = k.orderarg[1];
    if (dest < 1 || dest > 1989 || armyvisible(c) != 0) return;
    k.orderarg[0] = 0;
    // 78 and 79 are interim orders that movingorder does not accept, so the next leg waits.
    // moveunits turns them into ho_move and ho_hide after the battles.
    setmultimove(c, dest, sneak ? 79 : 78, 0);
    if (sneak || flagged) return;
    const int step = k.orderarg[0];
    if (step <= 0 || step >= MAXLAND || sameteam(nat, land[step].owner)) return;
    // The first route stepped onto foreign land, so a second one is asked for. If that also starts
    // on foreign land, the march ends and the commander defends.
    setmultimove(c, dest, 78, 1);
    const int again = k.orderarg[0];
    if (again > 0 && again < MAXLAND && !sameteam(nat, land[again].owner)) {
        k.hostorder = ho_defend;
        k.orderarg[0] = 0;
    }
}

}  // namespace

void friendlymoves()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = mover(c);
        if (u < 0) continue;
        comrec &k = com[c];
        dbg2("moveunits: %s has order %d\n", k.name, k.hostorder);
        const int to = k.orderarg[0];
        if (!movingorder(k.hostorder) || to <= 0 || to >= MAXLAND) continue;
        const int nat = unit[u].owner;
        if (!sameteam(nat, land[to].owner)) continue;
        showprogress("refresh");
        dbg("  friendly move: %s moving from %d to %d\n", k.name, unit[u].lnr, to);
        const bool sneak = k.hostorder == ho_hide;
        const int flagged = k.orderarg[2];
        if (sneak) {
            // ho_hide stays the order, so only the cleared target keeps attackmoves from marching
            // him a second time.
            k.orderarg[0] = 0;
        } else if (k.hostorder == ho_movepatrol) {
            k.hostorder = ho_patrol;
            k.orderarg[0] = PATROLMARK;
        } else if (k.hostorder == ho_raid) {
            k.hostorder = ho_pillage;
            k.orderarg[0] = PILLAGEMARK;
        } else {
            k.hostorder = ho_defend;
        }
        longmarch(c, to);
        continuemove(c, nat, sneak, flagged);
    }
}

namespace {

void stop(int from, int to)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = mover(c);
        if (u < 0 || unit[u].lnr != from) continue;
        comrec &k = com[c];
        const int o = k.hostorder;
        // Only those bound for this very province are held. Sneak attackers are not among these
        // orders and go on, although moveclashes counts them as marching.
        if ((o != ho_move && o != ho_movepatrol && o != ho_raid) || k.orderarg[0] != to) continue;
        if (fortheld(from)) {
            k.hostorder = ho_patrol;
            k.orderarg[0] = PATROLMARK;
        } else {
            k.hostorder = ho_defend;
            k.orderarg[0] = 0;
        }
        dbg("    stopped %s\n", k.name);
    }
}

}  // namespace

void moveclashes()
{
    // Only provinces someone marches out of can clash; the first roll of
    // every pair is drawn all the same.
    std::vector<char> marching(MAXLAND, 0);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = mover(c);
        const int o = com[c].hostorder;
        if (u >= 0 && (o == ho_move || o == ho_movepatrol || o == ho_raid || o == ho_sneakattack))
            marching[unit[u].lnr] = 1;
    }
    for (int d = 1; d <= highestland && d < MAXLAND; d++) {
        showprogress("refresh");
        for (int i = 0; i < MAXNBR; i++) {
            const int e = landmap[d].nbr[i];
            // The neighbour list ends at the first entry of 0 or less.
            if (e <= 0) break;
            if (e >= MAXLAND) continue;
            const int f = marching[d] ? armystrto(d, e) : 0;
            // Strength 0 ends the pair on any roll from 0 up, and a stronger army is more likely
            // to pass. Both sides must pass before they clash.
            if (rndn(350) >= f) continue;
            const int g = marching[e] ? armystrto(e, d) : 0;
            if (rndn(350) >= g) continue;
            // The draw for g comes before the one for f, and swapping them would change the
            // results of a given random sequence. Strengths 120 and 45 add 12 and 4 to their
            // rolls.
            const int b = drn(g) + g / 10;
            const int a = drn(f) + f / 10;
            // The lower total is held back and the other army marches on. A tie stops the army
            // from d.
            const int from = a <= b ? d : e;
            const int to = a <= b ? e : d;
            dbg("  Move interrupted from %d to %d (str %d, %d)\n", from, to, f, g);
            stop(from, to);
        }
    }
}

namespace {

void raisewar(int owner, int nat)
{
    if (owner < 0 || owner >= MAXNATIONS || nat < 0 || nat >= MAXNATIONS) return;
    // The cast reads the entry as a signed byte, and a negative one is left alone. Each direction
    // is tested by itself, so one may rise without the other.
    if (static_cast<int8_t>(warmatrix[owner][nat]) >= 0) increasewarlevel(owner, nat, 1, 5, 2);
    if (static_cast<int8_t>(warmatrix[nat][owner]) >= 0) increasewarlevel(nat, owner, 1, 5, 2);
}

}  // namespace

void attackmoves()
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = mover(c);
        if (u < 0) continue;
        comrec &k = com[c];
        const int to = k.orderarg[0];
        if (!movingorder(k.hostorder) || to <= 0 || to >= MAXLAND) continue;
        const int nat = unit[u].owner;
        if (land[to].owner == nat) continue;
        showprogress("refresh");
        // Held up by the mist, he stays put with his order unchanged, and moveunits tidies it
        // later.
        if (mistcheck(c, to) > 0) continue;
        // A raiding party meets the patrols and the defence first.
        if (k.hostorder == ho_raid) {
            interceptraid(c, to);
            // The interception may have killed him or left him without a province, so he is tested
            // again before marching.
            if (unit[u].hp <= 0 || unit[u].lnr <= 0) continue;
        }
        dbg("  attack move: %s moving from %d to %d\n", k.name, unit[u].lnr, to);
        const bool sneak = k.hostorder == ho_hide;
        if (!sneak) raisewar(land[to].owner, nat);
        const int flagged = k.orderarg[2];
        if (sneak)
            k.orderarg[0] = 0;
        else if (land[to].fortnr > 0)
            k.hostorder = ho_breaksiege;
        longmarch(c, to);
        continuemove(c, nat, sneak, flagged);
    }
}

void moveunits()
{
    dbg2("host: move\n");
    friendlymoves();
    moveclashes();
    attackmoves();
    // Catches orders the passes left standing, such as a raid onto foreign land without a fort. It
    // must run before the battles, so that they find patrols, pillages and attacks instead of
    // marching orders.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (k.hostorder == ho_movepatrol) {
            k.hostorder = ho_patrol;
            k.orderarg[0] = PATROLMARK;
        } else if (k.hostorder == ho_raid) {
            k.hostorder = ho_pillage;
            k.orderarg[0] = PILLAGEMARK;
        } else if (k.hostorder == ho_sneakattack) {
            k.hostorder = ho_attack;
        }
    }
    bugtrap(debuglevel, "move2");
    dbg2("  shape people\n");
    updateshapes();
    dbg2("  shape done\n");
    clearcomsel();
    bugtrap(debuglevel, "move3");
    resolveallbattles();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        const int o = k.hostorder;
        // Spent orders end in defence. This works on the order read at the top of the loop, so a
        // 78 that becomes ho_move is kept for next month. A separate later pass would wipe it out.
        if (o == ho_move || o == ho_stormcastle || o == ho_attack || o == ho_sneakattack)
            k.hostorder = ho_defend;
        else if (o == 78)
            k.hostorder = ho_move;
        else if (o == 79)
            k.hostorder = ho_hide;
    }
    bugtrap(debuglevel, "move4");
    fleeunits();
    dbg("  move done\n");
}
