#include "magic/spells/research.h"

#include <algorithm>
#include <array>

#include "world/tables/worldrecs.h"

namespace {

// Points for each level, shifted by the game's research setting.
constexpr std::array<int, 14> researchtable = {0,    20,   25,   50,   100,   200,   400,
                                               700,  1300, 2400, 4400, 8100, 14900, 14900};

} // namespace

int researchcost(int level)
{
    if (level <= 0) return 0;
    const int s = std::clamp(static_cast<int>(gameinfo.research), 0, 4);
    return researchtable[s + std::min(level, 9)];
}
