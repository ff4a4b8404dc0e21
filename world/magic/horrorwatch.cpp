/*
 * Turns the turns left and the presence of enchantment 57 into a factor. With limit 50, turn 48
 * gives 5 (10 if corrupt), 49 gives 10, and 50 onward 20.
 */
#include "world/magic/horrorwatch.h"

#include "world/game/settings.h"
#include "world/magic/enchquery.h"
#include "world/tables/worldrecs.h"

namespace {
constexpr int ENCH_ASTRALCORRUPTION = 57;
}

int horrorfactor()
{
    const bool corrupt = findench(ENCH_ASTRALCORRUPTION, -1, -1) >= 0;
    const int limit = settings.endturn;
    // A limit of 0 or less means no final turn, leaving only 1 or 10.
    if (limit > 0) {
        if (turn >= limit)
            return 20;
        if (turn == limit - 1)
            return 10;
        if (turn == limit - 2)
            return corrupt ? 10 : 5;
    }
    return corrupt ? 10 : 1;
}
