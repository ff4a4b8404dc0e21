// How hard the computer nations hold back their rituals: by the enchantment
// in force and the months left before the cataclysm.
#include <gtest/gtest.h>

#include "host/rituals/divisor.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

TEST(RitualDivisor, ByCataclysmAndEnchantment)
{
    struct row {
        int cataclysm, turn;
        bool unrest;
        int want;
    };
    const row rows[] = {
        {0, 50, false, 1},  {0, 50, true, 10},   {60, 57, false, 1}, {60, 58, false, 5},
        {60, 58, true, 10}, {60, 59, false, 10}, {60, 59, true, 10}, {60, 60, false, 20},
        {60, 90, true, 20}, {60, 57, true, 10},
    };
    for (const row &r : rows) {
        clearworld(1);
        gameinfo.cataclysm = static_cast<int16_t>(r.cataclysm);
        turn = r.turn;
        if (r.unrest) {
            ench[0].enchnr = 57;
            ench[0].castnation = 5;
            ench[0].target = -1;
            ench[0].known = 1;
            highestench = 0;
        }
        EXPECT_EQ(ritualdivisor(), r.want) << r.cataclysm << " " << r.turn << " " << r.unrest;
    }
    clearworld(1);
}

}  // namespace
