// Upkeep with desertion, starvation and recovery, and the overpopulation
// that clears surplus units when the unit table nears its capacity.
#include <gtest/gtest.h>

#include <string>

#include "host/nations/upkeep.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "tests/host/scenario.h"
#include "world/host/hostquery.h"
#include "world/provinces/income.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

using namespace scen;

namespace {

class Upkeep : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        remmsg(1, 1);
    }
    // count troops of one paying type for the nation in the province.
    void troops(int nat, int lnr, int count, int first = 1000)
    {
        for (int i = 0; i < count; i++) setunit(first + i, troop, 10, lnr, nat);
    }
    int upkeepof(int nat)
    {
        long sum = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == nat && unit[u].lnr > 0) sum += getupkeep(u);
        return int(sum / 15);
    }
    int living(int nat)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].owner == nat;
        return n;
    }
    int troop = 30;
};

TEST_F(Upkeep, DesertionChance)
{
    const struct {
        int debt, upkeep, want;
    } rows[] = {{1, 100, 0}, {3, 100, 0}, {4, 100, 1}, {39, 100, 9}, {40, 100, 10}, {400, 100, 10},
                {0, 100, 0}, {5, 0, 0}};
    for (const auto &r : rows)
        EXPECT_EQ(desertionchance(r.debt, r.upkeep), r.want) << r.debt << "/" << r.upkeep;
}

TEST_F(Upkeep, OneGoldShortMakesTheTroopsAngry)
{
    troops(HUMAN, 1, 600);
    const int upkeep = upkeepof(HUMAN);
    ASSERT_GT(upkeep, 25);
    kingdom[HUMAN].gold = upkeep - 1;
    const int before = living(HUMAN);
    host_upkeep();
    EXPECT_EQ(kingdom[HUMAN].gold, 0);
    EXPECT_EQ(living(HUMAN), before);
    EXPECT_NE(messagesfor(HUMAN).find("You couldn't afford this and the troops are getting angry."),
              std::string::npos);
    // Paid in full: no message.
    remmsg(1, 1);
    kingdom[HUMAN].gold = upkeep;
    host_upkeep();
    EXPECT_EQ(kingdom[HUMAN].gold, 0);
    EXPECT_EQ(messagesfor(HUMAN), "");
}

// A debt of 40 percent of the upkeep or more deserts a tenth of the troops;
// less, a smaller share. The treasury ends empty either way.
TEST_F(Upkeep, DebtSetsTheDesertionShare)
{
    const struct {
        int debtpercent;  // of the upkeep
        int lo, hi;       // deserters of 2000
    } rows[] = {{100, 120, 280}, {40, 120, 280}, {20, 40, 170}};
    for (const auto &r : rows) {
        SetUp();
        troops(HUMAN, 1, 2000);
        const int upkeep = upkeepof(HUMAN);
        ASSERT_GT(upkeep, 100);
        const int debt = (upkeep * r.debtpercent + 99) / 100;
        kingdom[HUMAN].gold = upkeep - debt;
        ASSERT_EQ(desertionchance(debt, upkeep), r.debtpercent >= 40 ? 10 : r.debtpercent * 25 / 100);
        const int before = living(HUMAN);
        setgamernd(11);
        host_upkeep();
        const int gone = before - living(HUMAN);
        EXPECT_EQ(kingdom[HUMAN].gold, 0) << r.debtpercent;
        EXPECT_GT(gone, r.lo) << r.debtpercent;
        EXPECT_LT(gone, r.hi) << r.debtpercent;
        EXPECT_NE(messagesfor(HUMAN).find(std::to_string(gone) + " units have deserted"), std::string::npos)
            << r.debtpercent;
    }
}

TEST_F(Upkeep, NoStarvationWhereSupplyCoversUsageAndRecoveryClearsTheBit)
{
    troops(HUMAN, 1, 3);
    for (int u = 1000; u < 1003; u++) unit[u].affl |= uint64_t{1} << 2;
    clearlandcache(-1);
    ASSERT_GE(2 * getsupply(1, HUMAN, 1), 2 * landsupplyused(1, HUMAN, 0));
    host_starve();
    for (int u = 1000; u < 1003; u++) EXPECT_EQ(unit[u].affl & (uint64_t{1} << 2), 0u) << u;
    EXPECT_EQ(messagesfor(HUMAN), "");
}

TEST_F(Upkeep, TooManyMouthsStarve)
{
    land[1].population = 0;
    troops(HUMAN, 1, 3000);
    clearlandcache(-1);
    ASSERT_LT(2 * getsupply(1, HUMAN, 1), 2 * landsupplyused(1, HUMAN, 0));
    setgamernd(2);
    host_starve();
    int starving = 0;
    for (int u = 1000; u < 4000; u++) starving += (unit[u].affl >> 2) & 1;
    EXPECT_GT(starving, 0);
    EXPECT_NE(messagesfor(HUMAN).find("starv"), std::string::npos) << messagesfor(HUMAN);
}

// Where allied armies share provinces, the owner's supply feeds the allies
// too: supply enough for the own troops alone leaves them starving once the
// allied troops there are counted.
TEST_F(Upkeep, TheAlliedShareEatsTheOwnersSupply)
{
    land[1].population = 0;
    clearlandcache(-1);
    const int supply = getsupply(1, HUMAN, 1);
    // Own troops that the province just feeds.
    int own = 0;
    for (;;) {
        troops(HUMAN, 1, 1, 1000 + own);
        clearlandcache(-1);
        if (landsupplyused(1, HUMAN, 0) > supply) {
            unit[1000 + own].hp = 0;
            clearlandcache(-1);
            break;
        }
        own++;
    }
    ASSERT_GT(own, 0);
    ASSERT_GE(2 * supply, 2 * landsupplyused(1, HUMAN, 0));
    // An allied army of the same size in the same province.
    kingdom[OPEN].nationnr = HUMAN;
    troops(OPEN, 1, own, 3000);
    gameinfo.gameflags |= 0x80;  // allied armies share provinces
    clearlandcache(-1);
    storeallsupply();  // the month's supply count, taken before starvation
    ASSERT_GT(storedalliedsupply(1), 0);
    setgamernd(2);
    host_starve();
    int starving = 0;
    for (int u = 1000; u < 1000 + own; u++) starving += (unit[u].affl >> 2) & 1;
    EXPECT_GT(starving, 0);
    EXPECT_NE(messagesfor(HUMAN).find("starv"), std::string::npos) << messagesfor(HUMAN);
    gameinfo.gameflags &= ~0x80;
}

// Fresh hunger where some troop was starving already reads "are starving";
// only where none was do the troops start to starve.
TEST_F(Upkeep, TroopsAlreadyStarvingAreToldTheyStarve)
{
    const int idle = 40;  // a type that eats nothing: always walked past
    const monrec saved = monster[idle];
    setmonattr(idle, ukey::appetite, -50);
    for (const bool before : {false, true}) {
        SetUp();
        land[1].population = 0;
        troops(HUMAN, 1, 3);
        setunit(1010, idle, 10, 1, HUMAN);
        ASSERT_TRUE(needsfood(1010));
        ASSERT_EQ(unitsupplyuse(1010), 0);
        if (before) unit[1010].affl |= uint64_t{1} << 2;
        // Allied troops keep the province short through the whole walk.
        kingdom[OPEN].nationnr = HUMAN;
        troops(OPEN, 1, 400, 3000);
        gameinfo.gameflags |= 0x80;
        clearlandcache(-1);
        storeallsupply();
        ASSERT_GT(storedalliedsupply(1), getsupply(1, HUMAN, 1));
        setgamernd(5);
        host_starve();
        const std::string m = messagesfor(HUMAN);
        const char *want = before ? "Your troops in Fixture Vale 1 are starving due to lack of supplies."
                                  : "Your troops in Fixture Vale 1 are starting to starve due to lack of supplies.";
        EXPECT_NE(m.find(want), std::string::npos) << before << ": " << m;
        gameinfo.gameflags &= ~0x80;
    }
    monster[idle] = saved;
}

// The world at the edge of the unit table: exactly 20000 free slots do
// nothing, one unit more starts the clearing.
class Overpop : public Upkeep {
protected:
    void fill(int livingunits)
    {
        int u = highestunit + 1;
        const int base = u;
        for (; u < livingunits + base - 6; u++) {
            unitrec &x = unit[u];
            x.mnr = int16_t(30 + u % 3);
            x.hp = 5;
            x.lnr = int16_t(1 + u % 6);
            x.owner = int16_t(u % 2 ? HUMAN : OPEN);
            x.master = -1;
            x.squad = -1;
            x.cnr = -1;
        }
        highestunit = u - 1;
    }
    int livingall()
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].hp > 0;
        return n;
    }
};

TEST_F(Overpop, StartsBelowTwentyThousandFreeSlots)
{
    seamfix(4);
    fill(MAXUNITS - OVERPOPUNITS);
    ASSERT_EQ(livingall(), MAXUNITS - OVERPOPUNITS);
    host_overpop();
    EXPECT_EQ(livingall(), MAXUNITS - OVERPOPUNITS);
    EXPECT_EQ(messagesfor(HUMAN), "");
    setunit(highestunit + 1, 30, 5, 1, HUMAN);
    unit[highestunit].cnr = -1;
    host_overpop();
    EXPECT_EQ(livingall(), MAXUNITS - OVERPOPUNITS);
    EXPECT_NE(messagesfor(HUMAN).find("Overpopulation caused the world to get rid of 0 "
                                      "commanders and 1 units."),
              std::string::npos);
    seamunfix();
}

TEST_F(Overpop, CountsEqualThePlainScan)
{
    fill(30000);
    for (int nat : {HUMAN, OPEN, COMP})
        for (int mnr : {20, 30, 31, 32})
            for (int lnr : {-1, 1, 2, 5}) {
                EXPECT_EQ(overpopcount(nat, mnr, lnr), mc(mnr, lnr, nat, 1, 1))
                    << nat << " " << mnr << " " << lnr;
            }
}

}  // namespace
