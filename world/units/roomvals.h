// The room a unit takes on a square: its size, its mount group's included,
// and its formation value, as sizing up a square asks of every unit on it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/battlestamp.h"
#include "world/units/combatterms.h"
#include "world/units/roommemo.h"
#include "world/units/typeattrs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"

// Grown by the first flag word's bits 31 and 40, shrunk by the third's bit
// 32; the heroic enlargement comes in through extra.
// The size s of a type so grown.
[[gnu::always_inline]] inline int grownfrom(int s, uint64_t f1, uint64_t f3, int extra)
{
    s += (hasbit(f1, 31) ? 1 : 0) + extra - (hasbit(f3, 32) ? 1 : 0);
    if (hasbit(f1, 40) && s < 6)
        s++;
    return std::clamp(s, 1, 10);
}
[[gnu::always_inline]] inline int grownsize(const monrec &m, uint64_t f1, uint64_t f3, int extra)
{
    return grownfrom(m.size, f1, f3, extra);
}

// ---- the battle's memo of what sizing up a unit reads of its type ----
// (see roommemo.h)

namespace roomtypes {

struct kept {
    uint32_t stamp = 0;  // the battle's stamp when kept, 0 never
    int32_t size = 0;    // the type's size
    int32_t listed = 0;  // its formation value as listed, 0 none
};
extern kept memo[monstercap];
extern battlestamp stamp;
// Reads the type and keeps what it read.
kept &keep(int mnr);

}  // namespace roomtypes

// The size and listed formation value of type mnr (0..monstercap-1), from
// the memo while a battle keeps it.
[[gnu::always_inline]] inline void typeroom(int mnr, int *size, int *listed)
{
    const roomtypes::kept &k = roomtypes::memo[mnr];
    if (k.stamp == roomtypes::stamp.now && roomtypemode == 0) [[likely]] {
        *size = k.size;
        *listed = k.listed;
        return;
    }
    const roomtypes::kept &r = roomtypes::keep(mnr);
    *size = r.size;
    *listed = r.listed;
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
    int s, listed;
    typeroom(u.mnr, &s, &listed);
    *size = grownfrom(s, u.flags, u.affl, 0);
    *ff = formationvalue(listed, u.flags);
    return true;
}
