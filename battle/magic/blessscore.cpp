// What a nation's blessing is worth to the battle AI when it weighs blessing
// its sacred warriors: a rough sum of the blessing's effects.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "battle/magic/spellaicache.h"
#include "world/nations/bless.h"
#include "runtime/log.h"

namespace {

int b(int nation, int key)
{
    return blessfx(nation, key, 1, 0);
}

int64_t flag(uint64_t F, int bit, int64_t worth)
{
    return (F >> bit) & 1 ? worth : 0;
}

}  // namespace

int blessworth(int nation)
{
    if (nation < 0) return 100;
    const uint64_t F = blessword(nation, 0);
    auto sum = [nation](std::initializer_list<int> keys) {
        int64_t t = 0;
        for (int k : keys) t += b(nation, k);
        return t;
    };
    const int64_t base =
        100 + flag(F, 18, 400) + flag(F, 27, 400) + (b(nation, 183) > 0 || b(nation, 1089) > 0 ? 400 : 0);
    // Fighting strength of the blessed.
    const int64_t u = (6 * b(nation, 105) + sum({1057, 377, 1058, 161, 543, 554, 1030, 190, 162})) * 50 +
                      3 * b(nation, 208) + 15 * b(nation, 382) +
                      (b(nation, 1065) + 10 * b(nation, 414) + b(nation, 1068)) * 30 + base + flag(F, 1, 300) +
                      flag(F, 36, 300) + 20 * sum({538, 555}) + 40 * sum({545, 652});
    // Their protections and luck.
    const int64_t v = ((b(nation, 547) + 2 * b(nation, 601) + 2 * b(nation, 546) +
                        sum({540, 1034, 1035, 1032, 539, 541})) * 4 + b(nation, 549)) * 25 +
                      10 * b(nation, 544) + u + 5 * b(nation, 514) + flag(F, 4, 200) + flag(F, 46, 200) +
                      flag(F, 43, 200) + flag(F, 42, 100) + flag(F, 46, 50);
    const int r = int(std::clamp<int64_t>(v, 100, 2000));
    dbg("blessscore for %d = %d\n", nation, r);
    return r;
}
