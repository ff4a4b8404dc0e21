/*
 * Tells whether an enchantment closes a province to a nation, letting its owner, the fort's holder
 * and that holder's team through before the enchantments are searched.
 */
#include "world/provinces/hostile.h"

#include "world/magic/enchquery.h"
#include "world/provinces/land.h"
#include "world/nations/nationteams.h"

namespace {
constexpr int ench_veil = 111;  // keeps strangers from seeing what is there
}

int ishostileland(int nation, int lnr)
{
    if (nation < 0 || lnr < 0 || lnr >= MAXLAND) return 0;
    const landrec &l = land[lnr];
    if (l.owner == nation || l.fortowner == nation) return 0;
    if (sameteam(nation, l.fortowner)) return 0;
    return findench(ench_veil, lnr, -1) >= 0;
}
