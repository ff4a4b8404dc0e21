#include "ai/randlands.h"

#include "events/diplomacy/warlevel.h"
#include "runtime/rng.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

constexpr int firstplayable = 5;

bool hostile(int nation, int owner)
{
    if (sameteam(nation, owner)) return false;
    return owner < firstplayable || getwarlevel(nation, owner) >= 0;
}

// Draws among the provinces 1..highest that fit, walking them twice so the
// draw is the game generator's single roll.
template <typename F> int drawland(F fits)
{
    int n = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (fits(l)) n++;
    if (n == 0) return -1;
    int pick = rndn(n);
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (fits(l) && pick-- == 0) return l;
    return -1;
}

}  // namespace

int randplaneprov(int owner, int p, int nofort)
{
    if (p != -10 && (p < 0 || p > highestplane || p >= MAXPLANES)) return -1;
    return drawland([&](int l) {
        if (p != -10 && land2plane(l) != p) return false;
        if (owner != -1 && land[l].owner != owner) return false;
        return !(nofort && land[l].fortnr != 0);
    });
}

int randenemyland(int nation)
{
    const int l = drawland([&](int x) {
        return hostile(nation, land[x].owner) && hostile(nation, land[x].fortowner);
    });
    return l < 0 ? 0 : l;
}
