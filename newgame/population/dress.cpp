// Gems and items for the current commander.
#include <algorithm>

#include "magic/items/itemuse.h"
#include "world/tables/itempick.h"
#include "newgame/gangs.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/units/unit.h"

namespace {

constexpr int maxcarried = 40;  // gems of one path a boosted commander carries at most
constexpr int bloodpath = 8;

// The seven item chances of a boost, in the order they are drawn: the
// chance in percent is mul x power + add, for an item of that construction
// class.
struct boostchance {
    int mul, add, cls;
};
constexpr boostchance boostitems[] = {
    {20, -60, 3},
    {20, -60, 2},
    {10, -20, 2},
    {5, 0, 1},
    {20, -40, 1},
    {50, -150, 1},
    {10, 0, 0},
};

}  // namespace

void randcomboost(int power)
{
    if (power < 1 || curcom < 0) return;
    fatalif(curcom >= MAXCOMS, "randcomboost: bad cnr");
    comrec &cm = com[curcom];
    // Holy magic has no gems.
    for (int p = 0; p <= bloodpath; p++) {
        const int level = gm(curcom, p);
        if (level <= 0) continue;
        int g = cm.gems[p] + dnsum(power + 1, level);
        if (p == bloodpath) g += drn(4) - 1;
        cm.gems[p] = static_cast<uint8_t>(std::clamp(g, 0, maxcarried));
    }
    for (const boostchance &b : boostitems) {
        if (rndn(100) >= b.mul * power + b.add) continue;
        const int it = randitem(b.cls);
        if (it > 0) getitem(curcom, it);
    }
}

int additem(const char *name, int chance)
{
    if (curcom < 0) return 0;
    fatalif(curcom >= MAXCOMS, "additem: bad cnr");
    if (rndn(100) >= chance) return 0;
    const int it = itemname2nr(name);
    if (it < 1) {
        dbg("*** Warning: additem, No item called %s\n", name ? name : "");
        return 0;
    }
    getitemf(curcom, it, 0);
    return it;
}

void randcomboost(int cnr, int power)
{
    if (cnr < 0) return;
    fatalif(cnr >= MAXCOMS, "randcomboost: bad cnr");
    curcom = cnr;
    randcomboost(power);
}
