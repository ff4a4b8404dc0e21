#include "world/tables/forgecost.h"

#include <array>

#include "runtime/exit.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitattr.h"
#include "world/units/xpitem.h"

namespace {

// Gems a path costs by the level the item asks in it.
constexpr std::array<int, 11> levelcost = {0, 5, 10, 15, 25, 40, 60, 80, 100, 120, 140};
// Percentage surcharges on the first and second path's cost.
constexpr ukey uk_costraise1 = static_cast<ukey>(1400);
constexpr ukey uk_costraise2 = static_cast<ukey>(1401);

int pathcost(int path, int level, int64_t raise)
{
    if (path < 0) return 0;
    if (level < 0) level = 0;
    if (level > 10) level = 10;
    int64_t c = levelcost[level];
    c += c * raise / 100;
    return static_cast<int>(c);
}

}  // namespace

int forgecost(int inr, int *cost1, int *cost2)
{
    fatalif(inr < 0 || inr >= MAXITEMS, "forgecost: bad inr");
    const itemrec &it = item[inr];
    int b = pathcost(it.mainpath, it.mainlevel, itemattr(inr, uk_costraise1));
    int d = pathcost(it.path2, it.level2, itemattr(inr, uk_costraise2));
    // A yearning artifact is offered at half price.
    if (itemsinplay[inr] == yearningitem) {
        b = (b + 1) / 2;
        d = (d + 1) / 2;
    }
    if (cost1) *cost1 = b;
    if (cost2) *cost2 = d;
    return b + d;
}
