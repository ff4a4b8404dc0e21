// The room a unit takes on a square: its size, its mount group's included,
// and its formation value, as sizing up a square asks of every unit on it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/combatterms.h"
#include "world/units/typeattrs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"

// Grown by the first flag word's bits 31 and 40, shrunk by the third's bit
// 32; the heroic enlargement comes in through extra.
[[gnu::always_inline]] inline int grownsize(const monrec &m, uint64_t f1, uint64_t f3, int extra)
{
    int s = m.size + (hasbit(f1, 31) ? 1 : 0) + extra - (hasbit(f3, 32) ? 1 : 0);
    if (hasbit(f1, 40) && s < 6)
        s++;
    return std::clamp(s, 1, 10);
}

// roomvalues of a living troop that leads nobody and has nothing on it but
// its record and its type (no mount group, effect or carried item), of a
// nation the caller knows to have no blessing: its size and the first
// formation value of its type's list. False, with nothing written, for any
// other unit.
[[gnu::always_inline]] inline bool troomvalues(const unitrec &u, int *size, int *ff)
{
    if (!(u.hp > 0 && u.cnr < 0 && u.master == -1 && u.carrieditem <= 0 && u.mnr >= 0 && u.mnr < monstercap &&
          noeffects(u)))
        return false;
    *size = grownsize(monster[u.mnr], u.flags, u.affl, 0);
    constexpr ukey formation = ukey::formationfighter;
    int64_t listed = 0;
    typelisted(u.mnr, &formation, 1, &listed);
    *ff = formationvalue(static_cast<int>(listed), u.flags);
    return true;
}
