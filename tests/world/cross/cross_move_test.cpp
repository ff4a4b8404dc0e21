// An army's movement word as its commander's charms, his age and the units
// he leads pull on it: survivals the charms grant, breathing water, the
// capacity to carry others under the sea, marching speed and the slowest
// member.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/cross_helpers.h"
#include "tests/world/fixture_combat.h"
#include "world/armies/moveflags.h"

using namespace cfx;
using xfx::wear;

namespace {

// Builds a small army for each table row, lets the row alter it, and checks the single word that
// armymove returns. That word carries both terrain bits and movement points, so a row states bits
// that must be set, bits that must be clear, and the points. The value of key ties soldiers to
// their commander: it goes into his squad slot and into each soldier's squad field.
constexpr int key = 5 * 19000 + 1;
constexpr int item_charm = 140;
constexpr int miscslot = 17;

class CrossMove : public CombatFixture {};

TEST_F(CrossMove, ArmyMovementWord)
{
    struct row {
        const char *name;
        int members;       // soldiers in his squad
        std::function<void(int cnr)> setup;
        int32_t have, lack;  // bits that must be set, bits that must be clear
        int points;
    } rows[] = {
        {"alone", 0, [](int) {}, mv_land, mv_water | mv_forest | mv_fly, 16},
        {"alone with a forest charm", 0,
         [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::forestsurvival, 1}}); }, mv_land | mv_forest,
         mv_water, 16},
        {"a forest charm does not help his soldiers", 2,
         [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::forestsurvival, 1}}); }, mv_land,
         mv_forest, 14},
        {"soldiers of the woods", 2,
         [](int c) {
             // Both lines are needed: the charm covers the commander and the type attribute covers
             // his soldiers. The row before shows that the charm alone leaves the army without
             // forest movement.
             wear(c, miscslot, item_charm, it_misc, {{ukey::forestsurvival, 1}});
             addmonattr(mon_beast, ukey::forestsurvival, 1);
         },
         mv_land | mv_forest, mv_water, 14},
        {"alone with a charm of water breathing", 0,
         [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::waterbreathing, 1}}); }, mv_land | mv_water,
         0, 16},
        {"water breathing alone cannot take soldiers under the sea", 2,
         [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::waterbreathing, 1}}); }, mv_land, mv_water,
         14},
        {"a gift of water for two soldiers of size 2", 2,
         [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::giftofwater, 4}}); }, mv_land | mv_water, 0,
         14},
        {"a gift of water too small for two", 2,
         [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::giftofwater, 3}}); }, mv_land, mv_water, 14},
        {"a marching charm", 0, [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::mapspeed, 4}}); },
         mv_land, 0, 20},
        {"a marching charm cannot hurry his soldiers", 2,
         [](int c) { wear(c, miscslot, item_charm, it_misc, {{ukey::mapspeed, 4}}); }, mv_land, 0, 14},
        {"an old commander", 0, [](int c) { unit[com[c].unr].age = 100; }, mv_land, 0, 10},
        {"an old commander with young soldiers", 2, [](int c) { unit[com[c].unr].age = 100; }, mv_land, 0, 10},
    };
    for (const row &r : rows) {
        // The rows change creature types and units, so the fixture is set up again for each one.
        SetUp();
        // Soldiers get 14 against the commander's 16, so the slowest member shows: a charm lifts
        // him to 20, yet with soldiers the army stays at 14.
        monster[mon_beast].mapmove = 14;
        int u = mkunit(1, mon_soldier, prov_land);
        int c = mkcom(0, u);
        if (r.members > 0)
            com[c].squad[0] = key;
        for (int i = 0; i < r.members; i++) {
            int m = mkunit(2 + i, mon_beast, prov_land);
            unit[m].squad = key;
        }
        // Runs after the units exist, because some rows reach the commander's unit through
        // com[c].unr.
        r.setup(c);
        int32_t f = armymove(c);
        // Bits named in neither mask go unchecked.
        EXPECT_EQ(f & r.have, r.have) << r.name;
        EXPECT_EQ(f & r.lack, 0) << r.name;
        EXPECT_EQ(f & mv_points, r.points) << r.name;
    }
}

}  // namespace
