// Prices of creature types: fixed and automatic gold prices, province
// rebates, resources, recruitment and holy points, and chassis design points.
#include <gtest/gtest.h>

#include "tests/world/fixture_nation.h"
#include "world/units/monpath.h"
#include "world/tables/armor.h"
#include "world/tables/moncost.h"
#include "world/tables/weapon.h"

namespace {

using namespace nfx;

// Builds bare creature types in four table rows, stores gold and recruitment prices in them and
// compares the results of the price functions with figures worked out by hand. Small stored gold
// prices stand as fixed prices, while 10000 and up asks for an automatic price built on the
// excess, so 10020 means a base of 20. The gmc calls pass the type, 1 for a commander or 0 for a
// unit, a pricing mode, and a province or -1. Rows and path lists are global, so the fixture
// renews them before each test.
constexpr int mon_a = 350;
constexpr int mon_b = 351;
constexpr int mon_c = 352;
constexpr int mon_d = 353;

class MonCost : public NationFixture {
protected:
    void SetUp() override
    {
        NationFixture::SetUp();
        resetmonpaths();
        for (int m : {mon_a, mon_b, mon_c, mon_d}) mkmon(m);
    }
    void TearDown() override { resetmonpaths(); }

    static void price(int mnr, int gcost, int rpcost = 1)
    {
        monster[mnr].gcost = int16_t(gcost);
        monster[mnr].rpcost = rpcost;
    }
};

TEST_F(MonCost, FixedPriceIgnoresFlagsAndTurmoilRebatesIt)
{
    mkmon(mon_a, mf_holy | mf_mounted | mf_slowrec, 0, {{ukey::chaosrec, 2}});
    price(mon_a, 10);
    EXPECT_EQ(gmc(mon_a, 0, 0, -1), 10);
    land[prov_plain].scale[sc_turmoil] = 3;
    // The scale was written straight into the province, so the cached value must be dropped or
    // getscale could still answer with the old one.
    clearscalecache(prov_plain);
    ASSERT_EQ(getscale(prov_plain, sc_turmoil), 3);
    // Turmoil 3 times the chaosrec value 2 takes 6 off the fixed 10.
    EXPECT_EQ(gmc(mon_a, 0, 0, prov_plain), 4);
    // Order (negative turmoil) gives nothing back.
    land[prov_plain].scale[sc_turmoil] = -3;
    clearscalecache(prov_plain);
    EXPECT_EQ(gmc(mon_a, 0, 0, prov_plain), 10);
}

TEST_F(MonCost, AutomaticCommanderPrices)
{
    struct row {
        const char *what;
        std::initializer_list<std::pair<int, int>> paths;  // (path, level)
        std::initializer_list<ukv> attrs;
        int expect;
    };
    // The largest cost part counts in full and the smaller ones by half, so leadership's 30 adds
    // 15 in several rows. Each factor cuts to a whole number before the next: for holy 3, 115 x
    // 1.3 gives 149 and 149 x 1.4 gives 208, where both factors at once would give 209. The tie is
    // 140 + 70 + 15 = 225, then 292, then 408.
    const row rows[] = {
        {"ordinary leader only", {}, {}, 42},              // 30 x 1.4
        {"fire 2, water 1", {{0, 2}, {2, 1}}, {}, 175},   // (110 + 15) x 1.4
        {"holy 3", {{9, 3}}, {}, 208},                     // (100 + 15) x 1.3 x 1.4
        {"holy 4", {{9, 4}}, {}, 281},                     // (140 + 15) x 1.3 x 1.4
        // A tie of 140 and 140: the priest part counts in full.
        {"priest ties magic", {{0, 2}, {1, 1}, {2, 1}, {9, 4}}, {{ukey::researchbonus, 2}}, 408},
        {"spy and assassin", {}, {{ukey::spy, 1}, {ukey::assassin, 1}}, 133},  // (80 + 15) x 1.4
        {"healer capped", {}, {{ukey::autohealer, 9}}, 126},                    // (30 + 60) x 1.4
    };
    for (const row &r : rows) {
        mkmon(mon_a);
        for (ukv a : r.attrs) addmonattr(mon_a, a.key, a.value);
        // Paths left from the previous row would be priced again, so they go before this row's are
        // added.
        resetmonpaths();
        for (auto [p, l] : r.paths) addmonpath(mon_a, p, l);
        price(mon_a, 10000, 10);
        EXPECT_EQ(gmc(mon_a, 1, 0, -1), r.expect) << r.what;
    }
}

TEST_F(MonCost, RandomPathsByMode)
{
    price(mon_a, 10000, 10);
    addmonpath(mon_a, 0, 1);   // Fire 1
    addmonpath(mon_a, 51, 1);  // one random elemental level
    EXPECT_EQ(gmc(mon_a, 1, 0, -1), 91);   // goes to Air: 30 + 20 magic
    EXPECT_EQ(gmc(mon_a, 1, 1, -1), 147);  // goes to Fire: 90 magic
    EXPECT_EQ(gmc(mon_a, 1, 2, -1), 63);   // ignored: 30 magic ties 30 leadership
    // The average weighs the cheap result once and the dear one three times: (91 + 441) / 4 = 133,
    // which gmcround lowers to 130.
    EXPECT_EQ(gmcavg(mon_a, 1, -1), (91 + 3 * 147) / 4);
    EXPECT_EQ(gmcround(mon_a, 1, -1), 130);
    // Mode 10 prices with base 10 even a type with a fixed price.
    price(mon_b, 100);
    EXPECT_EQ(gmc(mon_b, 1, 10, -1), (10 + 30) * 140 / 100);
}

TEST_F(MonCost, UnitFlagsAndRounding)
{
    mkmon(mon_a, mf_mounted | mf_holy);
    price(mon_a, 10020);
    EXPECT_EQ(gmc(mon_a, 0, 0, -1), 39);  // (20 + 10) x 1.3
    price(mon_b, 32);
    // Above 30 a price drops to the multiple of 5 below it, so 32 becomes 30, while 29 is left
    // alone.
    EXPECT_EQ(gmcround(mon_b, 0, -1), 30);
    price(mon_b, 29);
    EXPECT_EQ(gmcround(mon_b, 0, -1), 29);
    // A shape changer costs what its lower form costs.
    price(mon_b, 20);
    mkmon(mon_c, 0, 0, {{ukey::shapechange, mon_b}});
    price(mon_c, 500);
    EXPECT_EQ(gmc(mon_c, 0, 0, -1), 20);
}

TEST_F(MonCost, EnchantmentRebates)
{
    mkmon(mon_a, 0, 0, {{ukey::enchrebate10, 77}, {static_cast<ukey>(678), 78}});
    price(mon_a, 100);
    EXPECT_EQ(gmc(mon_a, 0, 0, prov_plain), 100);
    // Stored with province -1, this enchantment lowers the price in both provinces tested. The one
    // stored with prov_plain halves 90 to 45 there and nowhere else tested.
    putench(0, 77, -1);
    EXPECT_EQ(gmc(mon_a, 0, 0, prov_plain), 90);
    putench(1, 78, prov_plain);
    EXPECT_EQ(gmc(mon_a, 0, 0, prov_plain), 45);
    EXPECT_EQ(gmc(mon_a, 0, 0, prov_other), 90);  // cast on another province
}

TEST_F(MonCost, ResourcesSizeAndHolyCost)
{
    clearmonweapons(mon_a);
    clearmonarmor(mon_a);
    weapon[40].rcost = 3;
    weapon[41].rcost = 4;
    armor[40].rcost = 2;
    addmonweapon(mon_a, 40);
    addmonweapon(mon_a, 41);
    addmonarmor(mon_a, 40);
    monster[mon_a].size = 3;
    monster[mon_a].rcost = 1;
    EXPECT_EQ(monrescost(mon_a), 10);  // 3 x 9 / 3 + 1
    setmonattr(mon_a, ukey::ressize, 1);
    EXPECT_EQ(monrescost(mon_a), 4);   // 1 x 9 / 3 + 1
    // Two riders and a mount.
    mkmon(mon_b, 0, 0, {{ukey::nofriders, 2}, {ukey::mountmnr, mon_c}});
    monster[mon_b].rcost = 5;
    monster[mon_c].rcost = 7;
    EXPECT_EQ(monrescostfull(mon_b), 5 + 7 + 5);
    EXPECT_EQ(monrescost(-1), 0);

    // Without the attribute the size is used, held between 1 and 10. A set attribute replaces the
    // size, so 4 wins over 12, and -2 is raised to 1.
    struct { int ressize, size, expect; } sizes[] = {{0, 12, 10}, {0, 0, 1}, {4, 12, 4}, {-2, 3, 1}};
    for (auto s : sizes) {
        mkmon(mon_d);
        if (s.ressize) addmonattr(mon_d, ukey::ressize, s.ressize);
        monster[mon_d].size = int16_t(s.size);
        EXPECT_EQ(mrs(mon_d), s.expect) << s.ressize << " " << s.size;
    }

    mkmon(mon_d, mf_holy);
    EXPECT_EQ(monholycost(mon_d), 1);
    setmonattr(mon_d, ukey::holycost, 3);
    EXPECT_EQ(monholycost(mon_d), 3);
    mkmon(mon_d);
    EXPECT_EQ(monholycost(mon_d), 0);
    EXPECT_EQ(monholycost(0), 0);
}

TEST_F(MonCost, RecruitmentPoints)
{
    price(mon_a, 10000, 10);
    EXPECT_EQ(monrpcost(mon_a, 1), 1);   // no magic
    addmonpath(mon_a, 0, 1);
    EXPECT_EQ(monrpcost(mon_a, 1), 2);
    monster[mon_a].flags |= mf_slowrec;
    EXPECT_EQ(monrpcost(mon_a, 1), 4);
    // Fire 1 had raised the points from 1 to 2, so it must go; the 2 expected below then comes
    // from the leader flag.
    resetmonpaths();
    addmonpath(mon_a, 9, 1);             // Holy 1 only counts as no magic
    monster[mon_a].flags = 0;
    monster[mon_a].flags2 = m2_expertleader;
    EXPECT_EQ(monrpcost(mon_a, 1), 2);
    EXPECT_EQ(monrpcost(mon_a, 0), 10);  // a unit pays the stored points
    price(mon_b, 10, 3);
    mkmon(mon_c, 0, 0, {{ukey::mountmnr, mon_b}});
    price(mon_c, 10, 2);
    EXPECT_EQ(monrpcostfull(mon_c, 0), 5);
    EXPECT_EQ(monrpcostfull(mon_c, 1), 2);
}

TEST_F(MonCost, ChassisCostWithNationRebates)
{
    price(mon_a, 100);
    EXPECT_EQ(godchassiscost(nat_a, mon_a, 0), 100);
    nationattr(nat_a, static_cast<nkey>(314), mon_a);
    nationattr(nat_a, static_cast<nkey>(315), mon_a);
    // The two nation keys together take 60 off, so 100 becomes 40, and the price of 50 tested next
    // stops at 0 instead of falling to -10.
    EXPECT_EQ(godchassiscost(nat_a, mon_a, 0), 40);
    price(mon_a, 50);
    EXPECT_EQ(godchassiscost(nat_a, mon_a, 0), 0);
    // The lower design kind pays for a higher starting dominion.
    mkmon(mon_b, 0, 0, {{ukey::startdom, 3}});
    price(mon_b, 200);
    EXPECT_EQ(godchassiscost(nat_b, mon_b, 2), 120);
    EXPECT_EQ(godchassiscost(nat_b, -1, 0), 0);
}

TEST_F(MonCost, BadTypesStop)
{
    // A negative type costs nothing, but a number past the table ends the program with code 1 and
    // a message, so those calls run in a child process.
    EXPECT_EQ(gmc(-1, 0, 0, -1), 0);
    EXPECT_EXIT(gmc(20000, 0, 0, -1), testing::ExitedWithCode(1), "gmc: 20000");
    EXPECT_EXIT(mrs(20000), testing::ExitedWithCode(1), "mrs: bad m");
}

}  // namespace

namespace {

using namespace nfx;

TEST_F(MonCost, FullPriceWithRidersAndMount)
{
    price(mon_b, 15);
    mkmon(mon_a, 0, 0, {{ukey::nofriders, 2}, {ukey::mountmnr, mon_b}, {ukey::cost1021, 3}});
    price(mon_a, 20);
    EXPECT_EQ(gmcfull(mon_a, 0, -1), 55);  // 20 + 20 + 15 + 3, rounded down to 5
    // With a co-rider type named, the second rider costs that type's 4 in place of another 20.
    setmonattr(mon_a, ukey::coridermnr, mon_c);
    price(mon_c, 4);
    EXPECT_EQ(gmcfull(mon_a, 0, -1), 40);  // 20 + 4 + 15 + 3 = 42, above 30: rounded
}

}  // namespace
