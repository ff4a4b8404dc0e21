/*
 * Places dominion candles and removes population, both straight in the land records. A candle is
 * first credited to the nation's team, must pass one chance roll, and then walks from province to
 * province until one absorbs it or the walk ends. Population goes by count, or by percentage
 * through the same count routine, so the clamping and the corpses are settled in one place.
 */
#include "host/provinces/provops.h"

#include <algorithm>

#include "events/nbors.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/nations/natvalues.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

namespace {

constexpr int MAXCANDLEMOVES = 1500;

// One side is sea, the other land.
bool acrosscoast(int a, int b)
{
    return (issea(a) != 0) != (issea(b) != 0);
}

}  // namespace

void plopp(int nation, int lnr, int chance)
{
    if (lnr < 1 || lnr >= MAXLAND || nation < 0)
        return;
    fatalif(nation >= MAXNATIONS, "plopp: bad nation");
    const int team = kingdom[nation].nationnr;
    if (team >= 0 && team < MAXNATIONS)
        nation = team;
    const int cap = std::max(getdomspread(nation), 1);
    // Uses the unclamped spread: 4 gives 70 percent, and 10 or more makes the roll below certain
    // to pass.
    if (chance == PLOPP_OWNCHANCE)
        chance = 5 * getdomspread(nation) + 50;
    const int war = getdomwar(nation);
    dbg2("plopp %d %d %d %d\n", nation, lnr, chance, cap);
    if (rndn(100) >= chance)
        return;
    const int start = lnr;
    for (int t = 0; t < MAXCANDLEMOVES; t++) {
        landrec &l = land[lnr];
        if (l.domstr > 0 && l.domnation >= 0 && l.domnation != nation) {
            // With war 0, cap 6 and a foreign strength of 4 the chance is 5 * (0 + 10 + 6 - 4) =
            // 60 percent. The candle is spent even when the roll fails.
            if (rndn(100) < 5 * (war + 10 + cap - l.domstr)) {
                l.domstr--;
                if (l.domstr <= 0) {
                    l.domstr = 0;
                    l.domnation = -1;
                }
            }
            return;
        }
        // Growth by candles stops at 10 however large the spread; a province already at the limit
        // passes the candle on.
        const int limit = std::min(cap, 10);
        if (l.domstr < limit) {
            // An empty province takes its first point for certain. After that growth gets harder:
            // 21 percent at strength 3, 3 percent at 9, and a failed roll still uses up the
            // candle.
            if (l.domstr <= 0)
                l.domstr = 1;
            else if (rndn(100) < 3 * (10 - l.domstr))
                l.domstr++;
            l.domnation = static_cast<int16_t>(nation);
            return;
        }
        int next = randpassnbor(lnr);
        // Half of the moves across a coast are drawn again, once, so candles tend to stay on their
        // own side; the second draw stands even if it crosses too.
        if (next > 0 && acrosscoast(lnr, next) && rndn(100) < 50)
            next = randpassnbor(lnr);
        if (next <= 0) {
            dbg("Dominion sucked into black hole at %d\n", lnr);
            return;
        }
        lnr = next;
    }
    dbg("Dominion couldn't spread  start %d, end %d, t %d\n", start, lnr, MAXCANDLEMOVES);
}

int takepop(int lnr, int amount, int lostpct)
{
    if (lnr < 0)
        return 0;
    fatalif(lnr >= MAXLAND, "takepop: bad lnr");
    landrec &l = land[lnr];
    amount = std::clamp(amount, 0, std::max<int>(l.population, 0));
    l.population = static_cast<int16_t>(l.population - amount);
    // The common dead of the province, the pool the raising of the dead
    // draws from.
    const int corpses = amount - amount * lostpct / 100;
    // Of 50 removed with lostpct 30, 35 become corpses. The sum is clamped because the field is 16
    // bits wide.
    l.lval4 = static_cast<int16_t>(std::clamp(l.lval4 + corpses, -32768, 32767));
    return amount;
}

int takepop_pct(int lnr, int pct, int lostpct)
{
    if (lnr < 0)
        return 0;
    fatalif(lnr >= MAXLAND, "takepop_pct: bad lnr");
    pct = std::clamp(pct, 0, 100);
    // Adding 99 rounds up: 10 percent of 25 is (250 + 99) / 100 = 3, so a small population still
    // loses at least 1 for any pct above 0.
    return takepop(lnr, (pct * land[lnr].population + 99) / 100, lostpct);
}
