/*
 * Walks the living commanders of a nation and works out, from each one's order, which nation it
 * would wrong and in what way. freetoattack then decides whether a pact stands in the way.
 * Counting comes first, so each mode counts a breach before acting on it. Mode 1 changes the
 * orders, while mode 2 leaves them alone and changes the war level instead.
 */
#include "events/diplomacy/napcheck.h"

#include "events/diplomacy/warlevel.h"
// Cancelling a ritual order gives back the gems it set aside, which only the
// order rules know how to do.
#include "orders/rho.h"
#include "runtime/log.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

namespace {

// Ritual effects that strike at the target province's owner.
constexpr int hostilerituals[] = {10019, 10037, 10049, 10050, 10053,
                                  10057, 10077, 10079, 10090, 10095};

bool landok(int lnr) { return lnr >= 1 && lnr <= highestland && lnr < MAXLAND; }

bool hostileritual(int snr)
{
    // The range check comes first because the number is a raw order argument used as an index.
    if (snr <= 0 || snr >= MAXSPELLS) return false;
    for (int e : hostilerituals)
        if (spell[snr].effect == e) return true;
    return false;
}

// The owner of the province, or its fort holder when the owner plays on the
// nation's own team.
int victimat(int nation, int lnr)
{
    // Where the nation's own side owns the land but someone else holds the fort, the fort holder
    // is the one wronged.
    const int o = land[lnr].owner;
    return sameteam(nation, o) ? land[lnr].fortowner : o;
}

enum class breach { none, move, siege, agent, spell };

}  // namespace

int napviolation(int nation, int mode)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int count = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &r = com[c];
        const int u = r.unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        const int here = unit[u].lnr;
        if (!landok(here)) continue;
        int victim = -1;
        breach kind = breach::none;
        switch (r.hostorder) {
        case ho_move:
        case ho_pillage:
        case ho_sneakattack:
            if (landok(r.orderarg[0])) {
                victim = land[r.orderarg[0]].owner;
                kind = breach::move;
            }
            break;
        case ho_stormcastle:
            victim = land[here].fortowner;
            kind = breach::siege;
            break;
        case ho_uprising:
        case ho_assassinate:
        case ho_corrupt:
        case ho_lure:
        case ho_seduce:
            victim = victimat(nation, here);
            kind = breach::agent;
            break;
        case ho_ritual:
        case ho_monthlyritual:
            if (hostileritual(r.orderarg[0]) && landok(r.orderarg[2])) {
                victim = victimat(nation, r.orderarg[2]);
                kind = breach::spell;
            }
            break;
        default: break;
        }
        // freetoattack answers 1 for a victim below 5 or out of range, so orders against
        // independents or an unset victim of -1 don't count.
        if (kind == breach::none || freetoattack(nation, victim)) continue;
        count++;
        if (mode == 0) continue;
        switch (kind) {
        case breach::move:
            dbg("napviolation for %s (%d %d)\n", r.name, r.hostorder, r.orderarg[0]);
            break;
        case breach::siege: dbg("napviolation for %s (siege %d)\n", r.name, here); break;
        case breach::agent: dbg("napviolation for %s (assassin %d)\n", r.name, here); break;
        default: dbg("napviolation for %s (spell %d)\n", r.name, r.orderarg[0]); break;
        }
        // The new level takes effect within the loop: a later commander acting against the same
        // victim may then be free to attack and go uncounted, so mode 2 can answer less than mode
        // 0.
        if (mode == 2) {
            setwarlevel(nation, victim, WL_AFTERPACT);
        } else if (kind == breach::spell) {
            rho(c);
        } else {
            r.hostorder = ho_defend;
        }
    }
    return count;
}
