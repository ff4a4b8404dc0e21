/*
 * Moves gems between commanders and treasuries by taking from one count and adding to another, so
 * none appear or vanish. movegem makes all its checks before it touches a count, and stealgems
 * first cuts the request down to what can be moved. Neither looks at where the commanders stand,
 * so that is for the caller to settle.
 */
#include "magic/spells/gemmoves.h"

#include <algorithm>

#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int mercplace = -2;  // a mercenary unit's second place

bool goodcom(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
}

// The laboratory belongs to whoever holds the fort there.
bool holdslab(int nation, int lnr)
{
    return lnr > 0 && lnr < MAXLAND && land[lnr].lab > 0 && land[lnr].fortowner == nation;
}

}  // namespace

int carriedgemtotal(int cnr)
{
    if (!goodcom(cnr)) return 0;
    int n = 0;
    for (int k = 0; k < GEMKINDS; k++) n += com[cnr].gems[k];
    return n;
}

int gemtrader(int cnr)
{
    if (!goodcom(cnr)) return 0;
    const unitrec &u = unit[com[cnr].unr];
    return u.hp > 0 && u.homelnr != mercplace ? 1 : 0;
}

int stealgems(int from, int to, int count, int kind)
{
    if (!goodcom(from) || !goodcom(to) || from == to) return 0;
    // A receiver with 38 gems has room for 2, so a request for 5 becomes 2. A full one makes it 0
    // and the loop never runs.
    count = std::min(count, MAXCARRIEDGEMS - carriedgemtotal(to));
    int have = 0;
    for (int k = 0; k < 10; k++) have += com[from].gems[k];
    count = std::min(count, have);
    int moved = 0;
    // The cap on draws ends the loop when, for kind 1, the giver holds only kinds 8 and 9: they
    // count in have but are never drawn.
    for (int i = 0; i < 1000 && moved < count; i++) {
        const int k = rndn(kind == 1 ? 8 : 10);
        // A kind he lacks costs a draw. The draw is by kind, so a single gem of one kind is as
        // likely to go as one out of a large pile.
        if (com[from].gems[k] == 0) continue;
        com[from].gems[k]--;
        com[to].gems[k]++;
        moved++;
    }
    return moved;
}

int movegem(int from, int to, int nation, int kind)
{
    if (kind < 0 || kind >= GEMKINDS || from == to) return 0;
    if (from < 0 && to < 0) return 0;
    // The nation matters only when one side is a treasury; between two commanders it may be out of
    // range.
    if ((from < 0 || to < 0) && (nation < 0 || nation >= MAXNATIONS)) return 0;
    if (from >= 0 && !gemtrader(from)) return 0;
    if (to >= 0 && !gemtrader(to)) return 0;
    if (to >= 0 && carriedgemtotal(to) >= MAXCARRIEDGEMS) return 0;
    if (from >= 0 ? com[from].gems[kind] == 0 : kingdom[nation].gems[kind] <= 0) return 0;
    if (from >= 0) com[from].gems[kind]--;
    else kingdom[nation].gems[kind]--;
    if (to >= 0) com[to].gems[kind]++;
    else kingdom[nation].gems[kind]++;
    return 1;
}

int nationgemsoncoms(int nation, int kind, int *atlab)
{
    int all = 0, lab = 0;
    // A bad nation or kind skips the count, yet *atlab is still set, to 0.
    if (nation >= 0 && nation < MAXNATIONS && kind >= 0 && kind < 10) {
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            if (!goodcom(c)) continue;
            const unitrec &u = unit[com[c].unr];
            if (u.hp <= 0 || u.owner != nation || u.lnr <= 0 || u.lnr >= MAXLAND) continue;
            all += com[c].gems[kind];
            if (holdslab(nation, u.lnr)) lab += com[c].gems[kind];
        }
    }
    if (atlab) *atlab = lab;
    return all;
}
