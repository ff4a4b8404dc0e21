/*
 * Tests how near the cataclysm turn is before anything else; enchantment 57 counts only when
 * neither later month has already answered.
 */
#include "host/rituals/divisor.h"

#include "world/magic/enchquery.h"
#include "world/tables/worldrecs.h"

namespace {
constexpr int ench_unrest = 57;
}

int ritualdivisor()
{
    const bool unrest = findench(ench_unrest, -1, -1) >= 0;
    const int c = gameinfo.cataclysm;
    if (c > 0) {
        if (turn >= c) return 20;
        if (turn == c - 1) return 10;
        if (turn == c - 2) return unrest ? 10 : 5;
    }
    return unrest ? 10 : 1;
}
