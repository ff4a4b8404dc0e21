// Fort values with the climate's toll, walls, sieges, who controls a
// province and how its population grows.
#include <gtest/gtest.h>

#include "tests/world/fixture_nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortseen.h"
#include "world/provinces/fortvals.h"
#include "world/armies/hostorder.h"
#include "world/units/montype.h"
#include "world/units/unitstrat.h"

namespace {

using namespace nfx;

constexpr int fort_cold = 40;   // climate-bound
constexpr int fort_plain = 41;

// Fixture with two fort types that differ only in the climate flag, so any difference between
// their values is the work of the cold. The fort table is shared by all tests, hence the saving
// and restoring of both entries.
class FortVals : public NationFixture {
protected:
    fortrec saved[2];
    void SetUp() override
    {
        NationFixture::SetUp();
        saved[0] = fort[fort_cold];
        saved[1] = fort[fort_plain];
        // The whole record is blanked before the fields are filled, so nothing of the real fort
        // type plays into the expected numbers.
        fort[fort_cold] = fortrec{};
        fort[fort_cold].admin = 20;
        fort[fort_cold].supplystore = 100;
        fort[fort_cold].walldef = 1000;
        fort[fort_cold].fortflags = fortf_climate;
        fort[fort_plain] = fort[fort_cold];
        fort[fort_plain].fortflags = 0;
        clearlandcache2(-1);
    }
    void TearDown() override
    {
        fort[fort_cold] = saved[0];
        fort[fort_plain] = saved[1];
    }
    static void setcold(int lnr, int cold)
    {
        land[lnr].scale[sc_cold] = int8_t(cold);
        // The scale is written straight into the province, so the cached value has to be dropped
        // or getscale could go on giving the old cold.
        clearscalecache(lnr);
    }
};

TEST_F(FortVals, ClimateBoundFortShrinksAwayFromCold)
{
    land[prov_plain].fortnr = fort_cold;
    // Cold 3 gives the full value and each step away from it changes it by a tenth: cold 0 leaves
    // 70 percent, so 20, 100 and 1000 become 14, 70 and 700. Above 3 the fort grows, to 120
    // percent at cold 5.
    struct { int cold, admin, stores, def; } rows[] = {
        {3, 20, 100, 1000}, {0, 14, 70, 700}, {-2, 10, 50, 500}, {5, 24, 120, 1200}};
    for (auto r : rows) {
        setcold(prov_plain, r.cold);
        // Confirms that the scale asked for is the one in force; otherwise the fort values below
        // would fail for a reason outside the fort code.
        ASSERT_EQ(getscale(prov_plain, sc_cold), r.cold);
        EXPECT_EQ(fortadmin(prov_plain), r.admin) << r.cold;
        EXPECT_EQ(fortstores(prov_plain), r.stores) << r.cold;
        EXPECT_EQ(gfdef(prov_plain), r.def) << r.cold;
    }
    // The cold is still 5 from the last row, where the bound fort gave 24, so 20 here shows that
    // the toll is skipped.
    land[prov_plain].fortnr = fort_plain;
    EXPECT_EQ(fortadmin(prov_plain), 20);  // not bound: the cold is no matter
    land[prov_plain].fortnr = 0;
    EXPECT_EQ(fortadmin(prov_plain), 0);
    EXPECT_EQ(fortadmin(-1), 0);
}

TEST_F(FortVals, EnchantedWalls)
{
    land[prov_plain].fortnr = fort_plain;
    setcold(prov_plain, 2);
    EXPECT_EQ(fortbonus(prov_plain), 0);
    putench(0, 113, prov_plain);
    EXPECT_EQ(fortbonus(prov_plain), 1);
    putench(1, 129, prov_plain);
    putench(2, 142, prov_plain);
    // Enchantments 113, 129 and 142 all count and their amounts add up to 3100, which gfdef puts
    // on top of the type's own 1000.
    EXPECT_EQ(walldefbonus(prov_plain), 2000 + 1000 + 100);
    EXPECT_EQ(gfdef(prov_plain), 1000 + 3100);
    EXPECT_EQ(enchwallbonus(prov_plain), 0);
    // Enchantment 130 is counted by enchwallbonus alone. The three before it leave that value at
    // 0, so the two wall bonuses are separate sums.
    putench(3, 130, prov_plain);
    EXPECT_EQ(enchwallbonus(prov_plain), 50);
    // The bonus can also come from the fort type itself. The other province has no enchantment, so
    // it turns from 0 to 1 only when a fort of this type is placed there.
    fort[fort_plain].fortflags = fortf_battlebonus;
    EXPECT_EQ(fortbonus(prov_other), 0);  // no fort there
    land[prov_other].fortnr = fort_plain;
    EXPECT_EQ(fortbonus(prov_other), 1);
}

TEST_F(FortVals, BadFortTypeStops)
{
    land[prov_plain].fortnr = 50;
    EXPECT_EXIT(gfdef(prov_plain), testing::ExitedWithCode(1), "gfdef");
}

TEST_F(FortVals, IllusionsFoolOnlyStrangers)
{
    land[prov_plain].owner = nat_a;
    land[prov_plain].fortowner = nat_a;
    land[prov_plain].fortnr = fort_plain;
    const int e = putench(0, 139, prov_plain);
    // The illusion shows strangers the level held in enchval, 7 here, while the owner goes on
    // seeing the real fort type.
    ench[e].enchval = 7;
    EXPECT_EQ(fortlevelseen(nat_a, prov_plain), fort_plain);
    EXPECT_EQ(fortlevelseen(nat_b, prov_plain), 7);
    EXPECT_EQ(illusoryfort(prov_plain), 0);  // a real fort stands there
    land[prov_plain].fortnr = 0;
    // With no real fort and an enchval of 0, illusoryfort gives 2 and not 0, so an illusion
    // without a level of its own still shows something.
    ench[e].enchval = 0;
    EXPECT_EQ(illusoryfort(prov_plain), 2);
    // The illusion of enchantment 139 is still in place, but the veil wins over it for strangers.
    putench(1, 111, prov_plain);  // veiled: strangers see nothing
    EXPECT_EQ(fortlevelseen(nat_b, prov_plain), 0);
    EXPECT_EQ(fortlevelseen(nat_b, -1), 0);
}

TEST_F(FortVals, SiegeAndOwnership)
{
    landrec &l = land[prov_plain];
    l.owner = nat_a;
    l.fortowner = nat_b;
    l.fortnr = fort_plain;
    EXPECT_EQ(isbesieged(prov_plain), 1);
    // Naming nat_a in nationnr puts both nations on one team, which lifts the siege though owner
    // and fort holder still differ. It is set back below because the rest of the test needs them
    // as enemies.
    kingdom[nat_b].nationnr = nat_a;  // allies do not besiege each other
    EXPECT_EQ(isbesieged(prov_plain), 0);
    kingdom[nat_b].nationnr = nat_b;

    // Two besiegers: a commander on Defend and one moving on.
    const int c0 = mkmage(0, mon_leader);
    const int c1 = mkmage(1, mon_leader);
    com[c0].hostorder = ho_defend;
    com[c1].hostorder = 1;
    const int each = siegevalue(com[c0].unr);
    // With 0 as the last argument both commanders count; with 1 only the one on Defend does. The
    // values are summed before dividing by ten, so two besiegers worth 15 each would give 3 and
    // not 1 + 1.
    EXPECT_EQ(siegestrength(nat_a, prov_plain, 0), 2 * each / 10);
    EXPECT_EQ(siegestrength(nat_a, prov_plain, 1), each / 10);
    EXPECT_EQ(ownersiege(prov_plain), each / 10);
    EXPECT_EQ(siegestrength(nat_b, prov_plain, 0), 0);
    EXPECT_EQ(siegestrength(-1, prov_plain, 0), 0);

    EXPECT_EQ(landcontrolled(nat_b, prov_plain), 1);   // holds the fort
    EXPECT_EQ(landcontrolled(nat_c, prov_plain), 0);
    // Holding the fort gives control, but landownedfor also asks for a laboratory. Owning the land
    // without the fort is not enough even when the laboratory is there.
    EXPECT_EQ(landownedfor(nat_b, prov_plain), 0);     // no laboratory anywhere
    l.lab = 1;
    EXPECT_EQ(landownedfor(nat_b, prov_plain), 1);
    EXPECT_EQ(landownedfor(nat_a, prov_plain), 0);     // owner without the fort
}

TEST_F(FortVals, CapitalAndPlaces)
{
    EXPECT_EQ(capitalnation(prov_plain), -1);
    kingdom[nat_b].capital = prov_plain;
    EXPECT_EQ(capitalnation(prov_plain), nat_b);
    EXPECT_EQ(capitalnation(0), -1);
    // Goes through thirty negative place numbers so that the gaps are checked as well as the hits.
    // The narrow set is the wide one without -22, -17 and -7.
    for (int p = -30; p < 0; p++) {
        const bool wide = p == -23 || p == -22 || p == -21 || p == -18 || p == -17 ||
                          p == -16 || p == -7 || p == -6;
        const bool narrow = p == -23 || p == -21 || p == -18 || p == -16 || p == -6;
        EXPECT_EQ(offmapplace(p), wide ? 1 : 0) << p;
        EXPECT_EQ(offmapplacenarrow(p), narrow ? 1 : 0) << p;
    }
    EXPECT_EQ(offmapplace(5), 0);
}

TEST_F(FortVals, TerrainModifier)
{
    // What a terrain bit is worth depends on the ground it lies on. Forest lifts the sea from -20
    // to 20, and swamp lifts a cave from -20 to 0, yet flooded swamp comes to -80.
    struct { std::initializer_list<int> bits; int expect; } rows[] = {
        {{}, 0},
        {{tb_sea}, -20},
        {{tb_sea, tb_deepsea}, -40},
        {{tb_sea, tb_forest}, 20},
        {{tb_cave}, -20},
        {{tb_cave, tb_swamp}, 0},
        {{tb_cave, tb_forest, tb_highlands}, 0},
        {{tb_waste}, -60},
        {{tb_farm, tb_freshwater}, 60},
        {{tb_forest, tb_highlands, tb_mountains}, -50},
        {{tb_flooded, tb_swamp}, -80},
    };
    for (auto &r : rows) {
        uint64_t m = 0;
        for (int b : r.bits) m |= tmask(b);
        EXPECT_EQ(terrainmodifier(m), r.expect) << m;
    }
}

TEST_F(FortVals, PopulationGrowth)
{
    land[prov_plain].population = 1000;
    land[prov_plain].owner = nat_a;
    EXPECT_EQ(densitymodifier(prov_plain), 0);
    EXPECT_EQ(landpopgrowth(prov_plain), 20);
    // The size of the province shifts the scale: 300 people give 20 on ordinary land but 0 on
    // small land, and a large province is still at 0 with 2000.
    struct { int pop; std::initializer_list<int> bits; bool capital; int expect; } rows[] = {
        {6000, {}, true, -40},   // a capital is roomier: not -60
        {6000, {}, false, -80},
        {200, {}, false, 40},
        {300, {}, false, 20},
        {300, {tb_small}, false, 0},
        {2000, {tb_large}, false, 0},
        {2500, {tb_large}, false, -20},
    };
    for (auto &r : rows) {
        mkland(prov_other, r.bits);
        land[prov_other].population = int16_t(r.pop);
        // The -1 takes the capital away again after the first row; otherwise the second row with
        // 6000 people would be judged as a capital too.
        kingdom[nat_c].capital = r.capital ? prov_other : -1;
        EXPECT_EQ(densitymodifier(prov_other), r.expect) << r.pop;
    }
}

TEST_F(FortVals, CommanderQueuePoints)
{
    constexpr int mon_x = 354;
    mkmon(mon_x);
    monster[mon_x].rpcost = 3;
    mkmon(mon_x + 1, mf_slowrec);
    monster[mon_x + 1].rpcost = 10;
    landrec &l = land[prov_plain];
    // ncomq says how many entries of comq count, so it is set with the two entries and put back to
    // 0 at the end to leave an empty queue.
    l.ncomq = 2;
    l.comq[0] = mon_x;
    l.comq[1] = mon_x + 1;
    EXPECT_EQ(queuecompoints(prov_plain), 3 + 2);
    l.ncomq = 0;
}

}  // namespace

namespace {

using namespace nfx;

TEST_F(FortVals, DefendersOfTheFort)
{
    landrec &l = land[prov_plain];
    l.owner = nat_a;
    l.fortowner = nat_a;
    l.fortnr = fort_plain;
    const int c = mkmage(0, mon_leader);
    for (int u = 150; u < 160; u++) mkunit(u, mon_leader, nat_a, prov_plain);  // soldiers
    mkunit(160, mon_leader, nat_b, prov_plain);                                // a stranger
    // The ten units 150 to 159 are nat_a's and count; unit 160 stands in the same province but
    // belongs to nat_b and must not add to the defence.
    const int soldiers = 10 * castledefvalue(150);
    const int leader = castledefvalue(com[c].unr);
    int castle = -1;
    com[c].hostorder = ho_defend;
    const int all = countdefenders(prov_plain, &castle);
    EXPECT_EQ(castle, pdcastledef(nat_a, fort_plain, prov_plain));
    // Soldiers and leader are summed before the division by ten, while the garrison's part is
    // added whole. The same part is handed back through the second argument, which may be null as
    // the last call shows.
    EXPECT_EQ(all, castle + (soldiers + leader) / 10);
    com[c].hostorder = 1;  // a commander marching off does not man the walls
    EXPECT_EQ(countdefenders(prov_plain, nullptr), castle + soldiers / 10);
}

// The province's own garrison of a fort adds its castle defence: with no
// sites naming other soldiers, a land province mans the walls and the gate
// with one group of 20 men of type 17 under a commander of type 291 each;
// the sea names none. v(17) = 5 and v(291) = 20 here.
TEST_F(FortVals, TheGarrisonsCastleDefence)
{
    constexpr int soldier = 17, captain = 291;
    const monrec keep[2] = {monster[soldier], monster[captain]};
    const int16_t keepguard = fort[fort_plain].guardfactor;
    fxcommon::basemon(soldier, "Fixture Soldier", monstats{}, 0);
    monster[soldier].str = 10;
    fxcommon::basemon(captain, "Fixture Captain", monstats{}, 0);
    monster[captain].str = 20;
    EXPECT_EQ(moncastledefvalue(soldier), 5);
    EXPECT_EQ(moncastledefvalue(captain), 20);
    struct {
        int lnr, guard, castle;
    } rows[] = {
        {prov_plain, 10, (2 * (20 + 20 * 5)) / 10},  // 20 men a group
        {prov_plain, 15, (2 * (20 + 30 * 5)) / 10},  // 30 men
        {prov_plain, 1, (2 * (20 + 2 * 5)) / 10},    // (20 + 5) / 10 = 2 men
        {prov_plain, 0, 0},                          // a fort raises no guards
        {prov_sea, 10, 0},
    };
    for (auto r : rows) {
        fort[fort_plain].guardfactor = int16_t(r.guard);
        EXPECT_EQ(pdcastledef(nat_a, fort_plain, r.lnr), r.castle) << r.lnr << " guard " << r.guard;
    }
    EXPECT_EQ(pdcastledef(nat_a, -1, prov_plain), 0);
    EXPECT_EQ(pdcastledef(nat_a, fort_plain, -1), 0);
    fort[fort_plain].guardfactor = keepguard;
    // TearDown of this fixture restores only the two fort types, so the changed monster types have
    // to be put back by the test itself.
    monster[soldier] = keep[0];
    monster[captain] = keep[1];
}

TEST_F(FortVals, RecruitmentLimitBonus)
{
    land[prov_plain].fortowner = nat_a;
    EXPECT_EQ(reclimitbonus(nat_a, prov_plain), 0);
    // The enchantment named for nat_a works only where nat_a's dominion lies, so the province gets
    // both before a bonus of 1 is expected.
    land[prov_plain].domnation = nat_a;
    land[prov_plain].domstr = 2;
    putench(0, 107, -1, 0, nat_a);
    EXPECT_EQ(reclimitbonus(nat_a, prov_plain), 1);
    EXPECT_EQ(reclimitbonus(-1, prov_plain), 1);  // the fort holder is asked
    EXPECT_EQ(reclimitbonus(nat_b, prov_plain), 0);  // not his dominion
    // A nation of -1 means whoever holds the fort. With no holder there is nobody to ask for, and
    // the bonus falls to 0 though dominion and enchantment remain.
    land[prov_plain].fortowner = -1;
    EXPECT_EQ(reclimitbonus(-1, prov_plain), 0);
}

}  // namespace
