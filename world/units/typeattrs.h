// Attributes of a unit that has nothing but its type: it leads nobody,
// carries nothing and rides with no master. Leaving its unit effects and
// battle states out (as the totals without effects do), such a unit has each
// key exactly as the first pair of its type's list gives it, save the keys
// the type's flags raise (resistances, heat, cold, spirit sight). The hot
// questions of the field read such units' keys in one look at the list.
#pragma once

#include <cstdint>

#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

inline bool typeonly(const unitrec &u) { return u.cnr < 0 && u.carrieditem <= 0 && u.master < 0; }

// The first value of each key in the type's list, 0 for a key it lacks, all
// from one look at the list; no key may be one the type's flags raise.
inline void typelisted(int mnr, const ukey *keys, int n, int64_t *out)
{
    for (int j = 0; j < n; j++) out[j] = 0;
    if (mnr < 0) return;
    fatalif(mnr >= monstercap, "getmonattr: bad mnr");
    const monrec &m = monster[mnr];
    uint32_t seen = 0;
    for (int i = 0; i < monattrcap && m.attr[i].key != 0; i++)
        for (int j = 0; j < n; j++)
            if (!((seen >> j) & 1) && m.attr[i].key == keynr(keys[j])) {
                out[j] = int32_t(m.attr[i].value);
                seen |= uint32_t{1} << j;
            }
}
