// Province income, resources, recruitment points and supply with the
// game's own worked numbers.
#include <gtest/gtest.h>

#include "tests/world/fixture_nation.h"
#include "world/game/econconst.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/nations/kinvalues.h"
#include "world/provinces/income.h"
#include "world/units/unitstrat.h"

namespace {

using namespace nfx;

constexpr int fort_f = 42;
constexpr int mon_q = 356;

class Income : public NationFixture {
protected:
    fortrec saved;
    void SetUp() override
    {
        NationFixture::SetUp();
        resetecconst();
        gameinfo.resmult[0] = gameinfo.resmult[1] = gameinfo.resmult[2] = 100;
        gameinfo.resmult4 = 100;
        gameinfo.gameflags = 0;
        saved = fort[fort_f];
        fort[fort_f] = fortrec{};
        fort[fort_f].admin = 30;
        fort[fort_f].compoints = 2;
        fort[fort_f].recbonus = 50;
        fort[fort_f].supplystore = 300;
        for (int l = 1; l <= 30; l++) {
            land[l].population = 1000;
            land[l].owner = nat_a;
            land[l].fortowner = nat_a;
            land[l].lval2 = 100;
        }
        clearlandcache(-1);
    }
    void TearDown() override { fort[fort_f] = saved; }

    static void link(int a, int b) { fxcommon::linkprovs(a, b); }
    static void setscale(int lnr, int index, int v)
    {
        land[lnr].scale[index] = int8_t(v);
        clearscalecache(lnr);
    }
};

TEST_F(Income, BaseIncomeAndPlainIncome)
{
    EXPECT_EQ(gbi(prov_plain), 100);
    land[prov_plain].lval1 = 20;
    gameinfo.resmult[0] = 150;
    EXPECT_EQ(gbi(prov_plain), 180);
    land[prov_plain].lval1 = -500;
    EXPECT_EQ(gbi(prov_plain), 0);
    land[prov_plain].lval1 = 0;
    gameinfo.resmult[0] = 100;
    EXPECT_EQ(gi(prov_plain, nat_a), 100);
    EXPECT_EQ(gi(prov_plain, nat_b), 0);  // not his province
    land[prov_plain].unrest = 50;         // unrest 50 halves
    EXPECT_EQ(gi(prov_plain, nat_a), 50);
    EXPECT_EXIT(gbi(-1), testing::ExitedWithCode(1), "gbi: bad lnr");
}

TEST_F(Income, BesiegedFortSplitsIncome)
{
    landrec &l = land[prov_plain];
    l.fortnr = fort_f;
    l.fortowner = nat_b;
    EXPECT_EQ(gi(prov_plain, nat_a), 70);
    EXPECT_EQ(gi(prov_plain, nat_b), 115 * 30 / 100);  // the holder's fort adds 30 / 200
    EXPECT_EQ(gi(prov_plain, nat_c), 0);
}

TEST_F(Income, ForeignDominionGivesNoOrderButTakesTurmoil)
{
    setscale(prov_plain, sc_turmoil, -3);
    setscale(prov_plain, sc_sloth, -2);
    EXPECT_EQ(gi(prov_plain, nat_a), 109 * 106 / 100);  // order 3 x 3 %, productivity 2 x 3 %
    land[prov_plain].domnation = nat_b;
    land[prov_plain].domstr = 4;
    EXPECT_EQ(gi(prov_plain, nat_a), 100);
    setscale(prov_plain, sc_turmoil, 3);
    EXPECT_EQ(gi(prov_plain, nat_a), 91);  // turmoil 3 still costs 9 %
}

TEST_F(Income, DarkenedSunTakesResourcesAndIncome)
{
    const int before = gbr(prov_plain, nat_a);
    ASSERT_EQ(before, 100);
    putench(0, 56, -1);
    putench(1, 101, -1);
    EXPECT_EQ(gbr(prov_plain, nat_a), 7);
    EXPECT_EQ(gi(prov_plain, nat_a), 10);
    EXPECT_EQ(gbr(prov_cave, nat_a), 100);  // caves keep their yield
}

// A unit that carries its own sun keeps its province's resources and
// income under each darkening enchantment; dusk, which takes its toll of
// twilight lands, stays out of a province that is none.
TEST_F(Income, ASunOfItsOwnKeepsTheProvinceLitUnderEachDarkening)
{
    struct darkening {
        const char *what;
        int enchs[2];
        int res, inc;  // without a sun of the province's own
    };
    const darkening rows[] = {
        {"none", {-1, -1}, 100, 100},
        {"endless night", {56, -1}, 10, 10},
        {"dim sun", {101, -1}, 70, 70},
        {"both", {56, 101}, 7, 10},
    };
    mkmon(mon_q, 0, 0, {{ukey::localsun, 1}});
    for (const darkening &r : rows) {
        highestench = -1;
        for (int i = 0; i < 2; i++)
            if (r.enchs[i] > 0) putench(i, r.enchs[i], -1);
        EXPECT_EQ(gbr(prov_plain, nat_a), r.res) << r.what;
        EXPECT_EQ(gi(prov_plain, nat_a), r.inc) << r.what;
        mkunit(700, mon_q, nat_a, prov_plain);
        EXPECT_EQ(gbr(prov_plain, nat_a), 100) << r.what << ", lit";
        EXPECT_EQ(gi(prov_plain, nat_a), 100) << r.what << ", lit";
        unit[700].hp = 0;
    }
    highestench = -1;
}

TEST_F(Income, ResourcesOfOwnerWithoutFort)
{
    link(prov_plain, 1);
    link(prov_plain, 2);
    for (int n : {1, 2}) land[n].fortnr = fort_f;
    fort[fort_f].admin = 30;
    EXPECT_EQ(gresdr(prov_plain), 60);
    EXPECT_EQ(gr(prov_plain, nat_a), 40);
    land[2].fortnr = 0;
    EXPECT_EQ(gresdr(prov_plain), 30);
    EXPECT_EQ(gr(prov_plain, nat_a), 50);
    land[prov_plain].lval2 = 2;
    EXPECT_EQ(gr(prov_plain, nat_a), 2);  // never below 2
    EXPECT_EQ(gr(prov_plain, nat_b), 0);
    fort[fort_f].admin = 60;
    EXPECT_EQ(gr(prov_plain, nat_a), 0);
}

TEST_F(Income, FortGathersFromNeighbours)
{
    link(prov_plain, 3);
    land[prov_plain].fortnr = fort_f;
    // 100 here, and 30 % of the neighbour's 100.
    EXPECT_EQ(gr(prov_plain, nat_a), 130);
    land[prov_plain].fortowner = nat_b;  // besieged: each side half
    EXPECT_EQ(gr(prov_plain, nat_b), 50);
    EXPECT_EQ(gr(prov_plain, nat_a), 50);
    EXPECT_EQ(gr(prov_plain, nat_c), 0);
}

TEST_F(Income, RecruitmentPoints)
{
    struct { int pop; int expect; } rows[] = {
        {0, 20}, {500, 70}, {1000, 95}, {2000, 128}, {4000, 178}};
    for (auto r : rows) {
        land[prov_plain].population = int16_t(r.pop);
        EXPECT_EQ(grp(prov_plain), r.expect) << r.pop;
    }
    land[prov_plain].population = 1000;
    land[prov_plain].fortnr = fort_f;
    EXPECT_EQ(grp(prov_plain), 142);  // +50 %
    setscale(prov_plain, sc_turmoil, 2);
    EXPECT_EQ(grp(prov_plain), 76 * 150 / 100);
    EXPECT_EQ(gcrp(prov_plain), 2);
    EXPECT_EQ(gcrp(prov_other), 1);
}

TEST_F(Income, SupplyAtDefaults)
{
    land[prov_plain].population = 1500;
    EXPECT_EQ(getsupply(prov_plain, nat_a, 0), 510);
    land[prov_plain].population = 3000;
    EXPECT_EQ(getsupply(prov_plain, nat_a, 0), 760);
    land[prov_plain].population = 750;
    EXPECT_EQ(getsupply(prov_plain, nat_a, 0), 260);
    setscale(prov_plain, sc_death, 2);
    EXPECT_EQ(getsupply(prov_plain, nat_a, 0), 210);  // 400 x 750 / 1500 + 10
}

TEST_F(Income, SupplyLineAndBesiegedStores)
{
    land[prov_plain].population = 1500;
    link(prov_plain, 4);
    link(4, 5);
    land[5].fortnr = fort_f;
    // The fort two steps away feeds 6 x 30 / 3.
    EXPECT_EQ(supline(prov_plain, nat_a, 0, 0, 1, 5), 60);
    EXPECT_EQ(getsupply(prov_plain, nat_a, 1), 570);
    land[5].owner = nat_b;  // the road through 5 is no longer ours: only 4 counts
    land[4].owner = nat_b;
    EXPECT_EQ(supline(prov_plain, nat_a, 0, 0, 1, 5), 0);

    land[prov_plain].fortnr = fort_f;
    land[prov_plain].fortowner = nat_b;
    siegeturns(prov_plain) = 3;
    EXPECT_EQ(getsupply(prov_plain, nat_b, 1), 100);
    EXPECT_EQ(getsupply(prov_plain, nat_a, 1), 510 - 510 * 30 / 200);
}

TEST_F(Income, QueueCosts)
{
    mkmon(mon_q);
    monster[mon_q].rcost = 7;
    monster[mon_q].rpcost = 3;
    landrec &l = land[prov_plain];
    l.nunitq = 2;
    l.unitq[0] = l.unitq[1] = mon_q;
    l.ncomq = 1;
    l.comq[0] = mon_q;
    EXPECT_EQ(rq(prov_plain), 21);
    EXPECT_EQ(queuerecpoints(prov_plain), 6);
    l.unitq[1] = 20000;
    EXPECT_EXIT(rq(prov_plain), testing::ExitedWithCode(1), "rq: bad m in uque");
    l.nunitq = 0;
    l.ncomq = 0;
}

}  // namespace

namespace {

using namespace nfx;

// Every living unit's world income bonus raises every province's gold. A
// phase that pays every nation sums it once under a hold; the answers are
// those of the plain question as long as no unit changes meanwhile.
TEST_F(Income, TheWorldIncomeBonusIsSummedOncePerHold)
{
    const int u = mkunit(300, mon_leader, nat_b, prov_plain);
    unit[u].effkey[0] = int16_t(keynr(ukey::worldincome));
    unit[u].effval[0] = 50;
    EXPECT_EQ(worldincomepct(), 50);
    const int plain = gi(prov_plain, nat_a);
    EXPECT_EQ(plain, 150);
    {
        const worldincomehold once;
        EXPECT_EQ(gi(prov_plain, nat_a), plain);
        {
            const worldincomehold inner;  // nested: the outer sum stands
            EXPECT_EQ(gi(prov_plain, nat_a), plain);
        }
        unit[u].effval[0] = 10;  // within the hold no unit is looked at again
        EXPECT_EQ(gi(prov_plain, nat_a), plain);
    }
    EXPECT_EQ(gi(prov_plain, nat_a), 110);
    unit[u].hp = 0;  // the dead add nothing
    EXPECT_EQ(gi(prov_plain, nat_a), 100);
}

// A nation's income sums the bonus once for all its provinces: the same
// gold as province by province, and a bonus changed between two sums is
// seen by the second.
TEST_F(Income, ANationsIncomeTakesTheWorldIncomeBonusOnce)
{
    const int u = mkunit(300, mon_leader, nat_b, prov_plain);
    unit[u].effkey[0] = int16_t(keynr(ukey::worldincome));
    for (const int bonus : {50, 10, 0, 35}) {
        unit[u].effval[0] = bonus;
        int sum = 0;
        for (int l = 1; l <= highestland; l++)
            if (landcontrolled(nat_a, l)) sum += gi(l, nat_a);
        int provinces = -1;
        getkinc(nat_a, &provinces, nullptr);
        EXPECT_EQ(provinces, sum) << "bonus " << bonus;
        EXPECT_EQ(gi(prov_plain, nat_a), 100 + bonus) << "no hold outlives the sum";
    }
}

class SupplyEaten : public Income {};

TEST_F(SupplyEaten, HalfTheArmyEatsAndTheFigureIsCached)
{
    monster[mon_leader].size = 5;  // eats 4
    for (int i = 0; i < 3; i++) mkunit(200 + i, mon_leader, nat_a, prov_plain);
    mkunit(210, mon_leader, nat_b, prov_plain);
    const int each = us(200);
    ASSERT_GT(each, 0);
    EXPECT_EQ(landsupplyused(prov_plain, nat_a, 0), 3 * each / 2);
    mkunit(203, mon_leader, nat_a, prov_plain);
    EXPECT_EQ(landsupplyused(prov_plain, nat_a, 0), 3 * each / 2);  // cached
    clearlandcache(prov_plain);
    EXPECT_EQ(landsupplyused(prov_plain, nat_a, 0), 4 * each / 2);
    // A team counts its allies' mouths too.
    kingdom[nat_b].nationnr = nat_a;
    EXPECT_EQ(landsupplyused(prov_plain, nat_a, 1), 5 * each / 2);
    EXPECT_EQ(alliedsupplyused(prov_plain), 0);  // allies may not share provinces
    gameinfo.gameflags = 0x80;
    EXPECT_EQ(alliedsupplyused(prov_plain), each / 2);

    storedalliedsupply(prov_plain) = 7;
    storedteamsupply(prov_plain) = 11;
    EXPECT_EQ(landsupplyeaten(prov_plain, nat_a), 4 * each / 2 + 7);
    EXPECT_EQ(landsupplyeaten(prov_plain, nat_b), 11);
    EXPECT_EQ(landsupplyeaten(prov_plain, nat_c), 0);
    kingdom[nat_b].nationnr = nat_b;
    gameinfo.gameflags = 0;
}

TEST_F(SupplyEaten, ArmiesHereAndMovingIn)
{
    monster[mon_leader].size = 5;
    const int c0 = mkmage(0, mon_leader, {}, prov_plain);
    const int c1 = mkmage(1, mon_leader, {}, prov_other);
    com[c1].hostorder = 1;  // Move
    com[c1].orderarg[0] = prov_plain;
    const int each = us(com[c0].unr);
    int units = 0, siege = 0;
    EXPECT_EQ(armysiegesum(nat_a, prov_plain, 1, 0, 0, &units, &siege), each / 2);
    EXPECT_EQ(units, 1);
    units = 0;
    EXPECT_EQ(armysiegesum(nat_a, prov_plain, 1, 1, 0, &units, nullptr), 2 * (each / 2));
    EXPECT_EQ(units, 2);
    EXPECT_EQ(armysiegesum(nat_b, prov_plain, 1, 1, 1, nullptr, nullptr), 0);
}

TEST_F(SupplyEaten, HolyPointsFollowTheTemples)
{
    land[prov_plain].fortowner = 3;
    EXPECT_EQ(ghp(prov_plain), 0);  // no playable holder
    land[prov_plain].fortowner = nat_a;
    kingdom[nat_a].god = -1;
    EXPECT_EQ(ghp(prov_plain), 5);  // spread without a pretender
    for (int l : {1, 2}) {
        land[l].fortnr = fort_f;
        land[l].temple = 1;
    }
    nationattr(nat_a, static_cast<nkey>(427), 1);
    EXPECT_EQ(ghp(prov_plain), 7);
}

}  // namespace

namespace {

using namespace nfx;

// The nation's own income bonus is summed once for each nation while a hold
// is in force, gives every province the gold of the plain question, and a
// later hold sees a bonus changed since the last one.
TEST_F(Income, ANationsIncomeBonusIsSummedOncePerHold)
{
    struct bonuscase {
        int bonus, gold;
    } cases[] = {{20, 120}, {0, 100}, {50, 150}, {-10, 90}};
    for (const bonuscase &k : cases) {
        SCOPED_TRACE(k.bonus);
        nation[nat_a].attrkey[0] = 0;
        if (k.bonus != 0) nationattr(nat_a, nkey::nationinc, k.bonus);
        EXPECT_EQ(gi(prov_plain, nat_a), k.gold) << "the plain question";
        const worldincomehold once;
        EXPECT_EQ(nationincomepct(nat_a), k.bonus);
        EXPECT_EQ(gi(prov_plain, nat_a), k.gold);
        nation[nat_a].attrkey[0] = 0;  // within the hold the sum stands
        EXPECT_EQ(gi(prov_plain, nat_a), k.gold);
    }
    EXPECT_EQ(gi(prov_plain, nat_a), 100) << "after the hold the nation is asked again";
}

// One walk over the units fills the supply kept for the provinces a
// nation's supply question reads: each figure is what the question asks
// province by province, for its own provinces, a fort it holds in a
// stranger's land, and none for a fort in a teammate's land.
TEST_F(Income, TheSupplyOfEveryProvinceFromOneWalk)
{
    const int provs[] = {1, 2, 3, 4, 5};
    land[3].owner = nat_b;               // A holds the fort in B's land
    land[4].owner = land[4].fortowner = nat_b;  // B's alone
    int u = 300;
    for (int l : provs)
        for (int k = 0; k < l; k++) mkunit(u++, mon_q, k % 2 ? nat_b : nat_a, l);
    // The answers province by province, from a clean cache.
    int expected[6] = {};
    for (int l : provs) expected[l] = landsupplyeaten(l, nat_a);
    clearlandcache(-1);
    storeownsupply(nat_a);
    // With the units gone, only the kept figures can answer.
    for (int v = 300; v < u; v++) unit[v].hp = 0;
    for (int l : provs) {
        SCOPED_TRACE(l);
        EXPECT_EQ(landsupplyeaten(l, nat_a), expected[l]);
    }
    EXPECT_GT(expected[5], 0);
    EXPECT_EQ(landsupplyeaten(4, nat_a), 0) << "another's province eats nothing of A's";
    clearlandcache(-1);
}

}  // namespace
