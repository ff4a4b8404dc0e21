// Shape changes: the hit points a unit keeps in its other form, forms that
// cannot live where the unit stands, and the stepwise shrinking and growing
// by hit point thresholds.
#include "tests/battle/units/unitfix.h"

#include "world/battle/shape.h"

using namespace unitfix;

namespace {

constexpr int mon_were = 120;
constexpr int mon_beast = 121;

class Shape : public UnitLife {};

TEST_F(Shape, HitPointsKeptInTheOtherForm)
{
    // Damage is basehp less hp, and the other form gets otherhp less that damage: 40 - 30 = 10
    // lost, so 25 - 10 = 15. At least 1 point must remain. Damage 25 would leave 0, so the call
    // returns 0 and changes neither type nor hit points.
    struct row {
        const char *name;
        int basehp, otherhp, hp;  // current form, other form, hit points now
        int result, typeafter, hpafter;
    } rows[] = {
        {"damage 10 fits into 25", 40, 25, 30, 1, mon_beast, 15},
        {"damage 30 does not fit a smaller form", 40, 25, 10, 0, mon_were, 10},
        {"damage 25 does not fit 25", 40, 25, 15, 0, mon_were, 15},
        {"damage 24 leaves 1", 40, 25, 16, 1, mon_beast, 1},
        {"a larger form takes the change", 20, 25, 1, 1, mon_beast, 6},
        {"an equal form takes the change", 40, 40, 1, 1, mon_beast, 1},
    };
    for (const row &r : rows) {
        SetUp();
        mkmon(mon_were, "Were", r.basehp);
        mkmon(mon_beast, "Beast", r.otherhp);
        setmonattr(mon_were, ukey::shapechange, mon_beast);
        const int u = newunit(mon_were, 1, -1, 0);
        unit[u].hp = static_cast<int16_t>(r.hp);
        EXPECT_EQ(shapechange(u), r.result) << r.name;
        EXPECT_EQ(unit[u].mnr, r.typeafter) << r.name;
        EXPECT_EQ(unit[u].hp, r.hpafter) << r.name;
    }
}

TEST_F(Shape, NoOtherFormAndBadUnit)
{
    const int u = newunit(mon_soldier, 1, -1, 0);
    EXPECT_EQ(shapechange(u), 0);
    // The call ends the process, so gtest runs it in a child and checks the exit code and error
    // text there.
    EXPECT_EXIT(shapechange(-1), ::testing::ExitedWithCode(1), "shapechange: bad unr");
}

TEST_F(Shape, ASeaCreatureKeepsItsFormWhereTheOtherCannotLive)
{
    // The unit is unhurt and the second form is larger, so hit points would allow the change.
    // Lacking mf_aquatic is what refuses it.
    mkmon(mon_were, "Sea Serpent", 20, 4, mf_aquatic);
    mkmon(mon_beast, "Sand Serpent", 30, 4);
    setmonattr(mon_were, ukey::shapechange, mon_beast);
    landmap[6].terrain |= uint64_t{1} << 2;  // under water
    const int u = newunit(mon_were, 1, 6, 0);
    EXPECT_EQ(shapechange(u), 0);
    EXPECT_EQ(unit[u].mnr, mon_were);
}

TEST_F(Shape, ShrinksTwiceInOneCall)
{
    mkmon(130, "Big", 30);
    mkmon(131, "Middle", 20);
    mkmon(132, "Small", 10);
    setmonattr(130, lk::shrinkhp, 10);
    setmonattr(131, lk::shrinkhp, 5);
    const int u = newunit(130, 1, -1, 0);
    // 3 is below both marks, 10 and 5, so the unit steps to the next higher type number twice.
    // Type 132 has no shrink mark and ends the chain.
    unit[u].hp = 3;
    hpshapechange(u);
    EXPECT_EQ(unit[u].mnr, 132);
    EXPECT_EQ(unit[u].hp, 3) << "hit points stay";
    // Healed past the growth mark, it grows back one step at a time.
    setmonattr(132, ukey::growhp, 8);
    setmonattr(131, ukey::growhp, 15);
    // 16 passes the growth marks 8 and 15, and lies above the shrink mark 10 of type 130, so the
    // unit does not shrink again.
    unit[u].hp = 16;
    hpshapechange(u);
    EXPECT_EQ(unit[u].mnr, 130);
}

TEST_F(Shape, StopsAfterTenChanges)
{
    // Types 151 and 152 lie beyond the expected end at 140 + 10, so the limit stops the chain and
    // not a lack of further forms.
    for (int m = 140; m <= 152; m++) {
        mkmon(m, "Swarm", 100);
        setmonattr(m, lk::shrinkhp, 50);
    }
    const int u = newunit(140, 1, -1, 0);
    unit[u].hp = 20;
    hpshapechange(u);
    EXPECT_EQ(unit[u].mnr, 150);
    // Type 150 still has a shrink mark of 50, so a unit at 0 stays put because it is dead, not
    // because no step is left.
    unit[u].hp = 0;
    hpshapechange(u);
    EXPECT_EQ(unit[u].mnr, 150) << "the dead do not change";
}

}  // namespace
