// Design points of a pretender chassis rated from what the type can do.
#include <gtest/gtest.h>

#include "world/units/monpath.h"
#include "world/tables/chassis.h"
#include "runtime/exit.h"
#include "world/tables/monster.h"
#include "world/tables/moncost.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// SetUp wipes this monster row and fills it afresh, so nothing a test expects depends on what the
// row held before.
constexpr int mon_god = 358;

class Chassis : public testing::Test {
protected:
    static void SetUpTestSuite() { clearworld(1); }
    void SetUp() override
    {
        nocrashbox = 1;
        resetmonpaths();
        clearmon(mon_god);
        setmonname(mon_god, "Fixture god");
        setmonstats(mon_god, monstats{});
        monster[mon_god].shape = shape_humanoid;
        clearmonweapons(mon_god);
        clearmonarmor(mon_god);
    }
    void TearDown() override { resetmonpaths(); }
    // Takes the raw key number, which needs the cast because ukey does not convert from int. It
    // adds a pair and does not replace one, so a repeated key would pile up.
    static void attr(int key, int value) { addmonattr(mon_god, static_cast<ukey>(key), value); }
};

TEST_F(Chassis, PlainTypeRatedPartByPart)
{
    // Rating goes through a temporary unit, so the highest unit number is noted first to show that
    // none is left over.
    const int before = highestunit;
    chassisparts p;
    // -20 + 0 + 0 - 25 - 23 - 1 + 40 + 70 = 41, softened to 81.
    EXPECT_EQ(pac(mon_god, 0, &p), 80);
    EXPECT_EQ(p.fys, -25);
    EXPECT_EQ(p.comb, -1);
    EXPECT_EQ(p.move, 0);
    EXPECT_EQ(p.item, -23);  // the default slot mask
    EXPECT_EQ(p.mag, -20);
    EXPECT_EQ(p.spec, 40);
    EXPECT_EQ(p.ret, 0);
    EXPECT_EQ(highestunit, before);  // the rating unit is gone again
}

TEST_F(Chassis, PathCostTwentyPaysPerLevelNotPerPath)
{
    attr(243, 20);
    addmonpath(mon_god, 0, 3);
    chassisparts p;
    pac(mon_god, 0, &p);
    EXPECT_EQ(p.mag, 10);  // -60 - 20 + 90
    resetmonpaths();
    addmonpath(mon_god, 0, 2);
    addmonpath(mon_god, 2, 1);
    pac(mon_god, 0, &p);
    EXPECT_EQ(p.mag, 10);
    pac(mon_god, 2, &p);   // the lower base: -60 either way
    EXPECT_EQ(p.mag, 10);
}

TEST_F(Chassis, SlotsAndSpecials)
{
    struct { int key, value; int item, spec; } rows[] = {
        {182, 0x80000 | 0x2, -60, 40},  // two slots: 30 - 90
        {354, 2, -23, 40 + 45},                      // healer
        {121, -20, -23, 40 - 5},                     // research malus capped at -5
        {341, -1, -23, 40 - 10},
    };
    for (auto r : rows) {
        // Run by hand for every row, because attributes are added to the list and the row before
        // would still count.
        SetUp();
        attr(r.key, r.value);
        chassisparts p;
        pac(mon_god, 0, &p);
        EXPECT_EQ(p.item, r.item) << r.key;
        EXPECT_EQ(p.spec, r.spec) << r.key;
    }
}

TEST_F(Chassis, AutomaticChassisAddsItsBase)
{
    monster[mon_god].gcost = 10050;
    // A gcost of 10050 counts as a base of 50 on top of the 80 points of the plain fixture,
    // whereas 9000 pulls the sum below 0.
    EXPECT_EQ(godchassiscost(-1, mon_god, 0), 80 + 50);
    monster[mon_god].gcost = 9000;  // a base below nothing stops at 0
    EXPECT_EQ(godchassiscost(-1, mon_god, 0), 0);
    // The parts pointer may be null, and a monster number below 0 rates as 0.
    EXPECT_EQ(pac(-1, 0, nullptr), 0);
    EXPECT_EQ(monstr(-5), 10);
}

}  // namespace
