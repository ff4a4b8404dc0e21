/*
 * Turns a dominion scale value into a population growth change, proportional to the value for type
 * 3, stepped by the distance from the nation's ideal cold for type 2, and 0 for other types.
 */
#include "world/provinces/sitesearch.h"

#include "runtime/exit.h"
#include "world/game/gameconst.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr nkey nk_halfdeathpop = static_cast<nkey>(360);

}  // namespace

int growthrate(int nation, int lnr, int type, int value)
{
    if (type == 3) {
        int g = -(value * deathdeath);
        if (nation >= 0 && nation < MAXNATIONS && nationdefattr(nation, nk_halfdeathpop) > 0) g /= 2;
        return g;
    }
    if (type == 2) {
        int d = value;
        if (nation >= 0 && nation < MAXNATIONS) d -= idealcold(nation, lnr);
        if (d < 0) d = -d;
        // Value 3 against an ideal of -1 is a distance of 4 and gives -40, while distances up to 3
        // give 0.
        if (d == 4) return -40;
        if (d == 5) return -100;
    }
    return 0;
}
