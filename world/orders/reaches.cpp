/*
 * Searches outward from a province through the neighbour lists for a nation's fort, laboratory or
 * unit attribute, and prices province defence and empowerment from the land and commander tables.
 * connectedto puts the start and each province it may enter to the same test, qualifies. Its marks
 * and stack are static and set up afresh on each call, so two searches must not run at the same
 * time.
 */
#include "world/orders/reaches.h"

#include <array>

#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr nkey nk_seatrace = static_cast<nkey>(264);  // territory carries over the sea
constexpr nkey nk_likespop = static_cast<nkey>(270);  // population types that like the nation

// Fort and laboratory go by fortowner, not by the province's owner, so a fort still held inside a
// lost province counts. The key test asks for neither.
bool qualifies(int nation, int lnr, int wantfort, int wantlab, int key)
{
    const landrec &l = land[lnr];
    if (wantlab > 0 && l.lab > 0 && l.fortowner == nation) return true;
    if (wantfort > 0 && l.fortnr > 0 && l.fortowner == nation) return true;
    return key > 0 && provattr(lnr, nation, static_cast<ukey>(key), 1) > 0;
}

bool issealand(int lnr)
{
    return (landmap[lnr].terrain & tmask(tb_sea)) != 0;
}

}  // namespace

int connectedto(int nation, int lnr, int wantfort, int wantlab, int key)
{
    if (nation < 0 || lnr < 0) return 0;
    fatalif(nation >= MAXNATIONS || lnr >= MAXLAND, "connectedto: bad argument");
    if (qualifies(nation, lnr, wantfort, wantlab, key)) return 1;
    const bool oversea = nationdefattr(nation, nk_seatrace) > 0;
    // Depth first over a static stack: a province is pushed once, when it
    // is first marked, so the stack never holds more than the map.
    static std::array<uint8_t, MAXLAND> marked;
    static std::array<int16_t, MAXLAND> stack;
    marked.fill(0);
    int top = 0;
    marked[lnr] = 1;
    stack[top++] = static_cast<int16_t>(lnr);
    while (top > 0) {
        const int p = stack[--top];
        for (int i = 0; i < MAXNBR; i++) {
            const int n = landmap[p].nbr[i];
            if (n <= 0) break;
            if (n >= MAXLAND || marked[n]) continue;
            // Marked before the passable test: whether n can be entered does not depend on p, so
            // one look is enough.
            marked[n] = 1;
            const bool passable = sameteam(nation, land[n].owner) || (oversea && issealand(n));
            if (!passable) continue;
            if (qualifies(nation, n, wantfort, wantlab, key)) return 1;
            stack[top++] = static_cast<int16_t>(n);
        }
    }
    return 0;
}

int pdcost(int lnr, int v)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "pdcost: bad lnr");
    const landrec &l = land[lnr];
    const int owner = l.owner;
    const bool friendly = owner >= 0 && owner < MAXNATIONS && l.popnr >= 0 &&
                          nationdefhasattr(owner, nk_likespop, l.popnr);
    if (!friendly) return v;
    // At v 10 the price is 8; at 3 and at 2 it is 1.
    return v - 2 > 1 ? v - 2 : 1;
}

int empowercost(int cnr, int path)
{
    if (cnr < 0 || cnr >= MAXCOMS || path < 0 || path >= NPATHS) return 50;
    // Level 1 costs 30 and level 3 costs 60; level 0 costs 50, as do numbers out of range.
    const int level = com[cnr].path[path];
    return level > 0 ? 15 * level + 15 : 50;
}
