// Site knowledge, the search targets of auto-searching commanders, and the
// small province rules of horrors and of dominion loss.
#include <array>

#include "ai/nearland.h"
#include "scene3d/progress.h"
#include "host/provinces/landzero.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/magesearch.h"
#include "world/armies/moveflags.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/nations/teams.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/sites.h"
#include "world/units/montype.h"
#include "world/units/unit.h"

namespace {

// Radius, in steps, of the random search targets.
constexpr int NEARSTEPS = 2;
constexpr int HORRORTRIES = 50;
// Random provinces looked at for each point of dominion to be lost.
constexpr int DOMINIONTRIES = 100;
// Nations below this number take no part in the spreading of site knowledge.
constexpr int FIRSTNATION = 5;

// A site slot whose knowledge spreads: found without searching, or known to
// some nation already.
bool spreads(const landrec &l, int slot)
{
    // The slot's number is checked before it indexes the site table; an empty slot holds nothing
    // that could spread.
    const int s = l.sites[slot];
    if (s <= 0 || s >= MAXSITES) return false;
    if (site[s].level == 0) return true;
    for (int n = FIRSTNATION; n < LANDNATIONS; n++)
        if (l.siteknown[n][slot]) return true;
    return false;
}

bool playing(int n) { return kingdom[n].controller != 0; }

}  // namespace

// Needs a living commander standing in a valid province, else the answer is -1. A bad number above
// the table is fatal, while a negative one is a plain "none".
int findsearchland(int cnr, int tries, int flag)
{
    fatalif(cnr >= MAXCOMS, "findsearchland: bad cnr");
    if (cnr < 0) return -1;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
    const int p = unit[u].lnr;
    if (p < 1 || p >= MAXLAND) return -1;
    const int32_t flags = armymove(cnr);
    // His own province needs no path, so this test comes before the draws. With flag 0 it is left
    // out altogether, since the loop refuses p as well.
    if (flag && cansearch(cnr, p)) return p;
    // The bound is inclusive: tries 0 still makes one draw, tries 4 makes five.
    for (int t = 0; t <= tries; t++) {
        const int q = randnearland(p, NEARSTEPS, cnr);
        if (q != p && cansearch(cnr, q) && comfindpath(cnr, p, q, flags) > 0) return q;
    }
    return -1;
}

// Marks the spreading slots once, then hands them out in three passes: fort holders, their teams,
// and nations that see the sites. A pass sets just the marked slots, so none of them can reveal a
// site that was not spreading at the start.
void updknowsites()
{
    dbg2("  updknowsites\n");
    // The spreading slots of each province, found before anyone learns.
    static std::array<uint16_t, MAXLAND> marked;
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    for (int l = 1; l <= top; l++) {
        // The array is static and keeps the last call's marks, so each entry is cleared before
        // bits are added.
        marked[l] = 0;
        // Bit i stands for slot i: slots 0 and 3 give 1 + 8 = 9. The mask has 16 bits, so
        // LANDSITES must not grow beyond that.
        for (int i = 0; i < LANDSITES; i++)
            if (spreads(land[l], i)) marked[l] |= uint16_t(1u << i);
    }
    auto learn = [](int n, int l) {
        for (int i = 0; i < LANDSITES; i++)
            if (marked[l] & (1u << i)) land[l].siteknown[n][i] = 1;
    };

    // The holder learns here without the playing test that the later passes make.
    for (int l = 1; l <= top; l++) {
        const int f = land[l].fortowner;
        if (marked[l] && f >= FIRSTNATION && f < LANDNATIONS) learn(f, l);
    }
    showprogress("");
    for (int n = FIRSTNATION; n < LANDNATIONS && n < MAXNATIONS; n++) {
        if (!playing(n)) continue;
        for (int l = 1; l <= top; l++)
            if (marked[l] && sameteam(n, land[l].fortowner)) learn(n, l);
    }
    showprogress("");
    // The fog's sources may have moved since it was last asked this step.
    clearinfocache();
    for (int n = FIRSTNATION; n < LANDNATIONS && n < MAXNATIONS; n++) {
        if (!playing(n)) continue;
        // The holder is skipped because the first pass has served him.
        for (int l = 1; l <= top; l++)
            if (marked[l] && n != land[l].fortowner && (infolevel(l, n) & il_sites)) learn(n, l);
    }
    showprogress("");
}

int newdoomhorror()
{
    for (int t = 0; t < HORRORTRIES; t++) {
        const int m = randmonster(0, ukey::horror, 3, 3);
        // No horror of that level at all: nothing to pick from.
        if (m < 0) break;
        // A type already present is drawn again; after 50 such draws the choice falls to level 2,
        // where presence is not checked.
        if (mc(m, -3, -1, 1, 1) == 0) return m;
    }
    return randmonster(0, ukey::horror, 2, 2);
}

// An amount of 250 takes two points for certain and a third with 50 percent chance.
void reducedominion(int nation, int amount)
{
    if (nation < 0) return;
    fatalif(nation >= MAXNATIONS, "reducedominion: bad nation");
    // Provinces record the team's leader as the owner of dominion, so the nation's own number
    // would not match.
    const int team = teamleader(nation);
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    if (top < 1) return;
    while (amount > 0) {
        // Can end the loop just for the last part, since a roll below 100 never reaches a full
        // hundred.
        if (rndn(100) >= amount) break;
        // When none of the draws hits a province of the team, this point is dropped and the next
        // hundred goes on.
        for (int t = 0; t < DOMINIONTRIES; t++) {
            landrec &l = land[1 + rndn(top)];
            if (l.domstr > 0 && l.domnation == team) {
                l.domstr--;
                break;
            }
        }
        amount -= 100;
    }
}
