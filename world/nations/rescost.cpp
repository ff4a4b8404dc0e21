#include "world/nations/rescost.h"

#include <algorithm>
#include <array>

#include "world/tables/worldrecs.h"

namespace {

// One row for every research setting (0..4) shifted along the levels: the
// setting picks where level 1's price starts.
constexpr std::array<int, 15> researchcosttable = {0,    20,   25,   50,    100,   200,   400,  700,
                                                   1300, 2400, 4400, 8100, 14900, 14900, 14900};
constexpr int maxlevel = 9;

}  // namespace

int researchcost(int level)
{
    const int s = std::clamp(static_cast<int>(gameinfo.research), 0, 4);
    if (level < 0) return 0;
    level = std::min(level, maxlevel);
    if (level == 0) return 0;
    return researchcosttable[s + level];
}
