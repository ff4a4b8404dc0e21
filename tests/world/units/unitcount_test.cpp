// Counts and searches over the unit and commander tables.
#include <gtest/gtest.h>

#include "tests/world/fixture_nation.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/units/unitcount.h"

using namespace nfx;

namespace {

// Checks the counting and searching functions on small worlds built from four monster kinds: two
// sizes either side of a weight step, one with a tag, and a mount. Units are made in prov_plain
// for nat_a unless a test says otherwise, and each expected number follows from who is dead,
// foreign, mounted or in a squad. The last test covers plain arithmetic and needs no world.
constexpr int mon_small = 340;
constexpr int mon_big = 341;
constexpr int mon_tagged = 342;
constexpr int mon_horse = 343;

class UnitCount : public NationFixture {
protected:
    // The base set-up runs first, so the rows and capitals written here are not lost to it.
    // Clearing the capitals of nations 5 to 15 leaves only those a test sets itself.
    void SetUp() override
    {
        NationFixture::SetUp();
        mkmon(mon_small);
        monster[mon_small].size = 5;
        mkmon(mon_big);
        monster[mon_big].size = 6;
        mkmon(mon_tagged, 0, 0, {{ukey::montag, 7}});
        mkmon(mon_horse);
        monster[mon_horse].size = 3;
        for (int n = 5; n < 16; n++) kingdom[n].capital = -1;
    }
};

TEST_F(UnitCount, RiderAndMountCountOnceDeadAndForeignNot)
{
    const int rider = mkunit(1, mon_small);
    const int horse = mkunit(2, mon_horse);
    // A mounted pair is linked both ways: the rider has master -2 and a mount list ended by -1,
    // and the horse names the rider as master.
    unit[rider].master = -2;
    unit[rider].mount[0] = horse;
    unit[rider].mount[1] = -1;
    unit[horse].master = rider;
    mkunit(3, mon_small);
    unit[mkunit(4, mon_small)].hp = 0;
    mkunit(5, mon_small, nat_b);
    EXPECT_EQ(countunitsin(prov_plain, nat_a), 2);
    EXPECT_EQ(countunitsin(prov_plain, -1), 3);
    EXPECT_EQ(countunitsin(-1, nat_b), 1);
    EXPECT_EQ(countforeignunits(prov_plain, nat_a), 1);
    // Kind 0 counts rider, horse and unit 3 as separate bodies; kind 1 leaves the horse out.
    EXPECT_EQ(countbaseunitsin(prov_plain, nat_a, -1, 0), 3);
    EXPECT_EQ(countbaseunitsin(prov_plain, nat_a, -1, 1), 2);
    EXPECT_EQ(countbaseunitsin(prov_plain, nat_a, mon_small, 0), 2);
    unit[3].flags2 |= 1ull << 49;
    EXPECT_EQ(countbaseunitsin(prov_plain, nat_a, -1, 2), 1);
}

TEST_F(UnitCount, SneakingCommandersLeftOutOfKindThree)
{
    const int c = mkmage(0, mon_small);
    mkmage(1, mon_small);
    EXPECT_EQ(countbaseunitsin(prov_plain, nat_a, -1, 3), 2);
    com[c].hostorder = ho_hide;
    // The hiding commander drops out here, but countcomsin below still counts both.
    EXPECT_EQ(countbaseunitsin(prov_plain, nat_a, -1, 3), 1);
    EXPECT_EQ(countcomsin(prov_plain, nat_a), 2);
    EXPECT_EQ(countcomsin(prov_plain, nat_b), 0);
}

TEST_F(UnitCount, FreeUnitsAndMages)
{
    mkunit(1, mon_small);
    unit[mkunit(2, mon_small)].squad = 4;
    mkmage(0, mon_small, {1});
    const int plain = mkmage(1, mon_small);
    (void)plain;
    // Unit 2 is in a squad and the two mages are commanders, so only unit 1 is free.
    EXPECT_EQ(countfreeunits(prov_plain, nat_a, -1), 1);
    EXPECT_EQ(countfreeunits(prov_plain, nat_a, mon_big), 0);
    EXPECT_EQ(countmages(prov_plain, nat_a, 0), 1);
    EXPECT_EQ(countmages(prov_plain, nat_a, 1), 1);
    EXPECT_EQ(countmages(prov_other, nat_a, 0), 0);
}

TEST_F(UnitCount, ArmySizeAndWeight)
{
    mkunit(1, mon_small);
    mkunit(2, mon_big);
    unit[mkunit(3, mon_big)].hp = 0;
    EXPECT_EQ(armysize(prov_plain, nat_a), 11);
    // A size-6 being weighs as 10, a size-5 one as 5.
    EXPECT_EQ(armyweight(prov_plain, nat_a), 15);
}

TEST_F(UnitCount, FindUnitPrefersLivingAndMatchesTags)
{
    unit[mkunit(3, mon_tagged)].hp = 0;
    // A dead unit is returned only because no living one matches; once unit 7 exists it wins
    // despite its higher number.
    EXPECT_EQ(findunitofmon(mon_tagged), 3);
    mkunit(7, mon_tagged);
    EXPECT_EQ(findunitofmon(mon_tagged), 7);
    EXPECT_EQ(findunitofmon(-7), 7);
    EXPECT_EQ(findunitofmon(-8), -1);
    EXPECT_EQ(findunitmon(-7, nat_a, prov_plain, 1), 7);
    unit[7].hp = 0;
    // The last argument 1 accepts living units only; with 0 the first dead match, unit 3, will do.
    EXPECT_EQ(findunitmon(mon_tagged, nat_a, prov_plain, 1), -1);
    EXPECT_EQ(findunitmon(mon_tagged, nat_a, prov_plain, 0), 3);
    EXPECT_EQ(findunitmon(mon_tagged, nat_b, prov_plain, 0), -1);
    EXPECT_EQ(findunitmon(mon_tagged, -1, -1, 0), 3);
    EXPECT_EQ(findunitmon(mon_tagged, -1, prov_other, 0), -1);
}

TEST_F(UnitCount, MonsterReferences)
{
    // A negative number stands for every monster with that montag, so -7 matches mon_tagged from
    // either side.
    struct row {
        int a, b, want;
    } rows[] = {
        {mon_tagged, mon_tagged, 1}, {mon_small, mon_tagged, 0}, {-7, mon_tagged, 1},
        {mon_tagged, -7, 1},         {-6, mon_tagged, 0},        {-7, -7, 1},
    };
    for (const row &r : rows) EXPECT_EQ(montypematch(r.a, r.b), r.want) << r.a << " " << r.b;
}

TEST_F(UnitCount, CapitalsTemples)
{
    kingdom[nat_b].capital = prov_other;
    kingdom[3].capital = prov_plain;  // special nations never count
    struct row {
        int lnr, want;
    } rows[] = {{prov_other, nat_b}, {prov_plain, -1}, {0, -1}, {-3, -1}};
    for (const row &r : rows) EXPECT_EQ(capitalnation2(r.lnr), r.want) << r.lnr;

    land[1].temple = 1;
    land[1].fortowner = nat_a;
    land[2].temple = 1;
    land[2].fortowner = nat_b;
    land[3].fortowner = nat_a;
    // Giving nat_b the nationnr of nat_a makes them a team: one temple each, 2 together. Province
    // 3 has an owner but no temple and adds nothing.
    kingdom[nat_b].nationnr = nat_a;
    EXPECT_EQ(countnationtemples(nat_a), 1);
    EXPECT_EQ(countteamtemples(nat_a), 2);
    EXPECT_EQ(countteamtemples(nat_c), 0);
    kingdom[nat_b].nationnr = nat_b;  // the team ends with the test
}

TEST(UnitCountMath, StepCostDistanceHash)
{
    struct row {
        int c, cap, want;
    } rows[] = {{3, 2, 5}, {-3, 2, -5}, {0, 2, 0}, {4, 10, 10}, {5, 1, 5}};
    for (const row &r : rows) EXPECT_EQ(stepcost(r.c, r.cap), r.want) << r.c << " " << r.cap;
    EXPECT_EQ(distance(0, 0, 3, 4), 5);
    EXPECT_EQ(distance(10, 10, 7, 6), 5);
    EXPECT_EQ(distance(2, 2, 2, 2), 0);
    // The hash adds the table entries of the three low bytes and keeps the remainder by 10000.
    // Zero reads entry 0 three times, and the order of the bytes makes no difference.
    EXPECT_EQ(randhash(0), static_cast<int>((3u * randtab[0]) % 10000u));
    EXPECT_EQ(randhash(0x010203),
              static_cast<int>((randtab[1] + randtab[2] + randtab[3]) % 10000u));
    EXPECT_EQ(randhash(0xff0000), randhash(0x0000ff));
}

}  // namespace
