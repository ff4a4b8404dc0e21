/*
 * Trades gold for defence levels one step at a time, up or down. Both directions first need the
 * nation to own the province and hold its fort, and both take the price of a level from pdcost.
 * The loops stop at the first step that is not allowed and return the steps done, so a caller may
 * ask for more than can be had.
 */
#include "orders/provdef.h"

#include <algorithm>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/orders/reaches.h"
#include "world/provinces/land.h"
#include "world/provinces/pdstart.h"

namespace {

constexpr nkey nk_undeaddefence = static_cast<nkey>(290);
constexpr nkey nk_likespop = static_cast<nkey>(270);  // population types that like the nation

// Negative numbers are refused quietly, but a province past the table stops the program.
bool holds(int nation, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 0) return false;
    fatalif(lnr >= MAXLAND, "buydef: bad lnr");
    return land[lnr].owner == nation && land[lnr].fortowner == nation;
}

}  // namespace

int pdmax(int nation, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 0 || lnr >= MAXLAND) return 0;
    const bool undead = nationdefattr(nation, nk_undeaddefence) > 0;
    int mx = 100;
    // Population caps the defence unless the dead defend a fort: a population of 37 gives 37.
    if (!undead || land[lnr].fortnr == 0) mx = std::clamp<int>(land[lnr].population, 0, 100);
    if (mx < 2 && undead) mx = 1;
    return mx;
}

int friendlynatives(int nation, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 0 || lnr >= MAXLAND) return 0;
    return land[lnr].popnr >= 0 && nationdefhasattr(nation, nk_likespop, land[lnr].popnr) ? 1 : 0;
}

int raisepd(int nation, int lnr, int steps)
{
    if (!holds(nation, lnr)) return 0;
    const int mx = pdmax(nation, lnr);
    int done = 0;
    landrec &l = land[lnr];
    for (int i = 0; i < steps; i++) {
        if (l.pd >= mx || l.pd >= 100) break;
        // Where a level costs its own number, defence 3 and 10 gold buy levels 4 and 5, leave 1
        // gold and return 2.
        const int cost = pdcost(lnr, l.pd + 1);
        if (kingdom[nation].gold < cost) break;
        kingdom[nation].gold -= cost;
        l.pd = static_cast<uint8_t>(l.pd + 1);
        done++;
    }
    return done;
}

int lowerpd(int nation, int lnr, int steps)
{
    if (!holds(nation, lnr)) return 0;
    int done = 0;
    landrec &l = land[lnr];
    for (int i = 0; i < steps; i++) {
        if (l.pd <= 0 || l.pd <= pdstart(lnr)) break;
        // Priced before the level drops, so it pays for the same level that raisepd charged as
        // l.pd + 1.
        kingdom[nation].gold += pdcost(lnr, l.pd);
        l.pd = static_cast<uint8_t>(l.pd - 1);
        done++;
    }
    return done;
}
