#include "ai/randlands.h"

#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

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
