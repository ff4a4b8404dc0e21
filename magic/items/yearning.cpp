#include "magic/items/yearning.h"

#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"

namespace {
constexpr int CONSTRUCTION = 3;
constexpr nkey nk_yearning = static_cast<nkey>(657);
constexpr int ENCH_ANCIENTFORGE = 20;
}  // namespace

int yearningstrength()
{
    int any = 0, sum = 0;
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS; n++) {
        if (!isingame(n)) continue;
        if (spellstuff[n].reslevel[CONSTRUCTION] > 8) any = 1;
        sum += nationdefattr(n, nk_yearning);
    }
    return any + sum + (findench(ENCH_ANCIENTFORGE, -1, -1) >= 0 ? 1 : 0);
}
