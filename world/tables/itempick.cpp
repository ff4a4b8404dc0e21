/*
 * Scans the item table from row 1 to the end mark, either for a name or to gather the rows that
 * pass a filter and draw one with rndn. Row 0 is skipped, so 0 can mean no match.
 */
#include "world/tables/itempick.h"

#include <strings.h>

#include "world/tables/item.h"
#include "runtime/rng.h"
#include "world/tables/lifekeys.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey ik_restricted = static_cast<ukey>(278);  // kept to one nation

// Shipped and modded rows up to the end mark.
bool realitem(int inr)
{
    // An empty name or the free level marks a hole; the scans step over it and go on.
    const itemrec &it = item[inr];
    return it.name[0] != 0 && it.constlevel != itemlevel_free && it.constlevel != itemlevel_end;
}

}  // namespace

int itemname2nr(const char *name)
{
    if (!name || !name[0])
        return 0;
    for (int i = 1; i < MAXITEMS && !isitemend(i); i++)
        if (realitem(i) && strcasecmp(item[i].name, name) == 0)
            return i;
    return 0;
}

int randitem(int cls)
{
    static int cand[MAXITEMS];
    int n = 0;
    for (int i = 1; i < MAXITEMS && !isitemend(i); i++) {
        if (!realitem(i) || itemattr(i, ik_restricted) > 0) continue;
        if (cls >= 0 && item[i].constlevel != cls) continue;
        cand[n++] = i;
    }
    // The draw is skipped for an empty list; entries from n up may be left from earlier calls.
    return n > 0 ? cand[rndn(n)] : 0;
}

int randitem2(int level, int key, int low, int high, int type)
{
    static int cand[MAXITEMS];
    int n = 0;
    for (int i = 1; i < MAXITEMS && !isitemend(i); i++) {
        if (!realitem(i) || itemattr(i, lk::notrandom) > 0)
            continue;
        if (level >= 0 && item[i].constlevel != level)
            continue;
        if (type >= 0 && item[i].type != type)
            continue;
        // Key 0 switches this filter off, and low and high are ignored.
        if (key != 0) {
            const int64_t v = itemattr(i, static_cast<ukey>(key));
            if (v < low || v > high)
                continue;
        }
        cand[n++] = i;
    }
    return n > 0 ? cand[rndn(n)] : 0;
}
