// Movement words of units and armies, capacity tests, and the values of an
// army and of a nation.
#include <gtest/gtest.h>

#include "tests/world/fixture_preds.h"
#include "magic/spells/research.h"
#include "world/armies/armyval.h"
#include "world/nations/kinvalues.h"
#include "battle/units/longmarch.h"
#include "world/armies/longmarch.h"
#include "world/armies/moveflags.h"
#include "runtime/rng.h"
#include "world/units/affliction.h"

using namespace pfx;

namespace {

class ArmyVal : public PredFixture {
protected:
    void SetUp() override
    {
        PredFixture::SetUp();
        gameinfo.research = 0;
        // Map moves are cached across calls, so values from an earlier test would hide the 14
        // points set below.
        clearmapmovecache();
        for (int m : {mon_man, mon_leader, mon_ghoul}) monster[m].mapmove = 14;
    }
    void TearDown() override
    {
        // Enchantments are global; one left standing, such as the water breathing of
        // CapacityTestsOfLandAndWater, would change the results of later tests.
        ench[0].enchnr = 0;
        highestench = -1;
    }
    // A commander of type mnr in the land province with n squad members of
    // type member.
    int army(int mnr, int n, int member, int firstunit = 0)
    {
        // The commander record is 0 on each call, and the units take the numbers firstunit to
        // firstunit + n. A second call with the same firstunit therefore overwrites the army
        // before it, and tests that add units by hand must pick numbers beyond that range.
        const int c = mkcom(0, mkunit(firstunit, mnr));
        for (int i = 1; i <= n; i++) {
            mkunit(firstunit + i, member);
            joinsquad(firstunit + i, c, 0, 100);
        }
        return c;
    }
};

using fxcommon::worldench;

TEST_F(ArmyVal, DestinationFollowsMoveOrders)
{
    const int c = army(mon_leader, 0, mon_man);
    // Orders 47 and 1 lead to the province in their argument. Argument 0, a negative argument or
    // order 0 leaves the commander where he stands.
    struct row { int order, arg, dest; } rows[] = {
        {47, 0, prov_land}, {47, 14, 14}, {1, 13, 13}, {0, 14, prov_land}, {68, -3, prov_land},
    };
    for (const row &r : rows) {
        com[c].hostorder = static_cast<uint8_t>(r.order);
        com[c].orderarg[0] = r.arg;
        EXPECT_EQ(comdestination(c), r.dest) << "order " << r.order;
    }
    EXPECT_EQ(comdestination(-1), -1);
    // A commander whose unit has no hit points left is treated like a missing one and yields -1,
    // not his province.
    unit[com[c].unr].hp = 0;
    EXPECT_EQ(comdestination(c), -1);
}

TEST_F(ArmyVal, ArmyMapMoveIsTheSlowestGroupBesideTheCommander)
{
    // A commander moves 2 points more than his type.
    monster[mon_leader].mapmove = 12;
    // Without a squad the commander's own 12 + 2 = 14 is the result.
    const int c = army(mon_leader, 0, mon_man);
    EXPECT_EQ(commapmove(c), 14);
    monster[mon_ghoul].mapmove = 8;
    mkunit(5, mon_ghoul, prov_forest);
    joinsquad(5, c, 0, 100);
    EXPECT_EQ(commapmove(c), 14) << "a member elsewhere does not count";
    // The ghoul now stands beside his commander, so the minimum of 14 and 8 applies. commapmove
    // works it out anew on each call, which is why no cache has to be cleared here.
    unit[5].lnr = prov_land;
    EXPECT_EQ(commapmove(c), 8);
}

TEST_F(ArmyVal, MapMoveCacheKeepsFastArmiesAbove127)
{
    // 200 is more than a signed byte can hold, so a cache stored that narrowly would return a
    // wrong value here.
    monster[mon_leader].mapmove = 200;
    const int c = army(mon_leader, 0, mon_man);
    const int m = commapmove(c);
    ASSERT_GT(m, 127);
    int kind = -1;
    EXPECT_EQ(commapmovecached(c, &kind), m);
    EXPECT_EQ(kind, 0);
    // The type is changed behind the cache's back: the old value must still come out until
    // clearmapmovecache runs. Code that changes map move has to clear the cache itself.
    monster[mon_leader].mapmove = 3;
    EXPECT_EQ(commapmovecached(c, nullptr), m) << "cached until cleared";
    clearmapmovecache();
    EXPECT_EQ(commapmovecached(c, nullptr), commapmove(c));
    // A missing commander has 0 map move.
    EXPECT_EQ(commapmovecached(-1, &kind), 0);
}

TEST_F(ArmyVal, GemsOfOnePathOrAGroup)
{
    const int c = army(mon_leader, 0, mon_man);
    for (int p = 0; p < NPATHS; p++) {
        // Carried gems run from 1 to 9 over the paths, which sum to 45, and the battle gems are a
        // flat 10 per path. The different amounts reveal a path that is mixed up or left out.
        com[c].gems[p] = static_cast<uint8_t>(p + 1);
        com[c].battlegems[p] = 10;
    }
    EXPECT_EQ(comgemtotal(c), 45);
    // Path arguments 53 and 56 stand for groups: 53 sums the lot, 56 leaves out the 9 of the last
    // path.
    EXPECT_EQ(comgems(c, 53, 0), comgemtotal(c));
    EXPECT_EQ(comgems(c, 56, 0), 45 - 9) << "Blood left out";
    EXPECT_EQ(comgems(c, 3, 0), 4);
    // A last argument of 1 adds the battle gems: 4 + 10 = 14 for path 3.
    EXPECT_EQ(comgems(c, 3, 1), 14);
    EXPECT_EQ(comgems(c, 53, 1), 45 + 90);
    EXPECT_EQ(comgems(-1, 3, 0), 0);
    EXPECT_EQ(comgems(c, -1, 0), 0);
}

TEST_F(ArmyVal, ShipsCarryTheArmyUpToTheirSpace)
{
    // Commander (size 2) with two men (size 2 each) on ships of space 6.
    const int c = army(mon_leader, 2, mon_man);
    setmonattr(mon_leader, ukey::sailspace, 6);
    EXPECT_EQ(armysailsize(c), 6);
    EXPECT_EQ(armyfitsships(c), 1) << "exactly full";
    setmonattr(mon_leader, ukey::sailspace, 5);
    EXPECT_EQ(armyfitsships(c), 0) << "one point short";
    // Space 60 is ample for 6 + 10 = 16, so the refusal that follows can come only from the size
    // limit on a single unit.
    setmonattr(mon_leader, ukey::sailspace, 60);
    mkmon(mon_spare, "Titan", 0, 50, 10);
    mkunit(3, mon_spare);
    joinsquad(3, c, 0, 100);
    EXPECT_EQ(armyfitsships(c), 0) << "size 10 over the limit of 9";
    monster[mon_spare].size = 9;
    EXPECT_EQ(armyfitsships(c), 1);
    // A unit with sail space of its own drops out of the load: the sum goes from 6 + 9 = 15 back
    // to 6.
    setmonattr(mon_spare, ukey::sailspace, 3);
    EXPECT_EQ(armysailsize(c), 6) << "a ship takes no space";
    delmonattr(mon_leader, ukey::sailspace);
    EXPECT_EQ(armyfitsships(c), 0) << "no ships";
}

TEST_F(ArmyVal, PillageNeedsTheBonusAndTwentyMapMove)
{
    const int c = army(mon_leader, 1, mon_man);
    setmonattr(mon_leader, ukey::pillagebonus, 1);
    monster[mon_leader].mapmove = 17;  // 19 as a commander
    // The men are made faster than the commander, so that he alone decides the army's map move: 17
    // + 2 = 19 falls short of 20, and 18 + 2 = 20 reaches it.
    monster[mon_man].mapmove = 30;
    EXPECT_EQ(getpillagebonus(c), 0);
    monster[mon_leader].mapmove = 18;
    EXPECT_GT(getpillagebonus(c), 0);
    delmonattr(mon_leader, ukey::pillagebonus);
    EXPECT_EQ(getpillagebonus(c), 0);
}

// unitms takes a movement word and returns what is left of it for the unit. The three units differ
// in one trait each: 100 points of map move, flight, and neither.
TEST_F(ArmyVal, MovementWordOfTeleportersFlyersAndWalkers)
{
    mkmon(mon_spare, "Blinker");
    monster[mon_spare].mapmove = 100;
    mkmon(mon_spare + 1, "Bat", mf_flying);
    const int blink = mkunit(1, mon_spare);
    const int bat = mkunit(2, mon_spare + 1);
    const int man = mkunit(3, mon_man);
    const int32_t survivals = mv_forest | mv_mountain | mv_waste | mv_swamp;
    const int32_t tb = unitms(-1, blink, mv_unitmask);
    EXPECT_EQ(tb & (mv_teleport | mv_frozencoast), mv_teleport | mv_frozencoast);
    EXPECT_EQ(tb & survivals, survivals);
    // mv_flat is passed in on top of the mask to show that a flyer loses it, while the terrain
    // survivals and snow stay.
    const int32_t fb = unitms(-1, bat, mv_unitmask | mv_flat);
    EXPECT_EQ(fb & (mv_teleport | mv_frozencoast | mv_flat), 0);
    EXPECT_EQ(fb & (survivals | mv_snow), survivals | mv_snow);
    const int32_t wb = unitms(-1, man, mv_unitmask);
    EXPECT_EQ(wb & (survivals | mv_snow | mv_teleport), 0);
    EXPECT_EQ(wb & (mv_land | mv_water), mv_land);
    EXPECT_EQ(wb & mv_points, 14);
    // With the low byte masked out no points can come back, although the man has 14: the result
    // never exceeds the word passed in.
    EXPECT_EQ(unitms(-1, man, mv_unitmask & ~0xFF) & mv_points, 0) << "the mask caps the points";
    // A missing unit restricts nothing, so the word comes back unchanged.
    EXPECT_EQ(unitms(-1, -1, 0x1234), 0x1234);
}

TEST_F(ArmyVal, ArmyMovementWordAndFlight)
{
    mkmon(mon_spare, "Eagle lord", mf_flying);
    mkmon(mon_spare + 1, "Eagle", mf_flying);
    monster[mon_spare].mapmove = 24;  // 26 as a commander
    monster[mon_spare + 1].mapmove = 24;
    // The commander's 24 + 2 = 26 is above the 24 of his eagles, so the group of eagles sets the
    // pace.
    const int c = army(mon_spare, 2, mon_spare + 1);
    int32_t f = armymove(c);
    EXPECT_TRUE(f & mv_fly) << "all fly: no carrying needed";
    EXPECT_EQ(f & mv_points, 24) << "the slowest group: his eagles";
    // From here the commander's mapfly value decides the flight: its speed is 20, below the
    // eagles' 24, until mapflymove supplies 30, which then counts even though the eagles are
    // slower.
    setmonattr(mon_spare, ukey::mapfly, 4);
    f = armymove(c);
    EXPECT_EQ(f & mv_points, 20) << "carried flight moves 20 without its own value";
    setmonattr(mon_spare, ukey::mapflymove, 30);
    EXPECT_EQ(armymove(c) & mv_points, 30);

    // A second commander without squad or flight: 14 + 2 = 16 points.
    const int w = mkcom(1, mkunit(10, mon_man));
    EXPECT_FALSE(armymove(w) & mv_fly);
    EXPECT_EQ(armymove(w) & mv_points, 16) << "alone: his own group's map move";
    EXPECT_EQ(armymove(-1), 0);
}

// The results seen here are 1 when the army may go and -1 when the commander himself cannot.
TEST_F(ArmyVal, CapacityTestsOfLandAndWater)
{
    const int c = army(mon_leader, 0, mon_man);
    EXPECT_EQ(landmove(c, 0), 1);
    // The same obstacle has to show in both places: landmove refuses, and armymove loses its
    // mv_land bit.
    setmonattr(mon_leader, ukey::landdamage, 100);
    EXPECT_EQ(landmove(c, 0), -1);
    EXPECT_FALSE(armymove(c) & mv_land);
    delmonattr(mon_leader, ukey::landdamage);
    EXPECT_EQ(watermove(c, 0), -1) << "cannot breathe water himself";
    worldench(ench_seabreath);
    EXPECT_EQ(watermove(c, 0), 1);
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
    // run. MAXCOMS is the first number past the commander table.
    EXPECT_EXIT(landmove(MAXCOMS, 0), testing::ExitedWithCode(1), "landmove: bad cnr");
    EXPECT_EXIT(maysneak(-1), testing::ExitedWithCode(1), "maysneak: bad cnr");
}

TEST_F(ArmyVal, WaterCapacityDropsWhoDoesNotFit)
{
    const int c = army(mon_leader, 3, mon_man);
    // The gift of 4 pays for two men of size 2, so one of the three is too many.
    setmonattr(mon_leader, ukey::giftofwater, 4);  // he breathes water and carries two men
    // With 0 as second argument watermove merely reports that someone does not fit, which gives 0
    // and not the -1 of a commander who cannot go. With 1 it takes the surplus man out of the
    // squad and then succeeds.
    EXPECT_EQ(watermove(c, 0), 0);
    EXPECT_EQ(watermove(c, 1), 1);
    int left = 0;
    // Squad 100 is the value army passed to joinsquad, so this counts the men who are still with
    // the commander.
    for (int i = 1; i <= 3; i++) left += unit[i].squad == 100;
    EXPECT_EQ(left, 2);
}

TEST_F(ArmyVal, NationUnitsIncomeResearch)
{
    setmonattr(mon_man, ukey::gold, 7);
    mkunit(1, mon_man, prov_land, nat_a);
    mkunit(2, mon_man, 0, nat_a);  // in the battle scratch province
    mkunit(3, mon_man, prov_land, nat_b);
    // The two flag words overlap in bit 0 alone: their union is 0x7, bit 0 is found twice, and the
    // full pattern 0x5 is found once because 0x3 lacks bit 2.
    unit[1].flags = 0x5;
    unit[2].flags = 0x3;
    int p = -1, u = -1;
    getkinc(nat_a, &p, &u);
    // The sum is 7 and not 14, because the unit in province 0 costs nothing. The flag functions
    // below do include that unit.
    EXPECT_EQ(u, 7);
    EXPECT_EQ(getkinben(nat_a), 0x7u);
    EXPECT_EQ(kinflagcount(nat_a, 0x1), 2);
    EXPECT_EQ(kinflagcount(nat_a, 0x5), 1);

    spellstuff[nat_a] = spellstuffrec{};
    // Level 12 lies above the nine levels that have a cost here, so it must count as 9: the result
    // is 33 + 5195 = 5228 and no more.
    spellstuff[nat_a].reslevel[2] = 12;
    spellstuff[nat_a].respoints[2] = 33;
    spellstuff[nat_a].reslevel[7] = 9;  // divine levels are not researched
    int nine = 0;
    for (int j = 1; j <= 9; j++) nine += researchcost(j);
    EXPECT_EQ(nine, 5195);
    EXPECT_EQ(grs(nat_a), 33 + nine);
    // Seven paths are researched, which makes 7 * 5195 = 36365 in total.
    EXPECT_EQ(fullresearch(), 7 * nine);
    EXPECT_EXIT(getkinben(500), testing::ExitedWithCode(1), "getkinben: bad player");
    EXPECT_EXIT(getkinc(-1, nullptr, nullptr), testing::ExitedWithCode(1), "getkinc: bad player");
    EXPECT_EXIT(grs(500), testing::ExitedWithCode(1), "grs: bad p");
}

TEST_F(ArmyVal, MountGroupsMoveTogether)
{
    mkunit(1, mon_man);
    mkunit(2, mon_horse);
    mkgroup(1, {2});
    // Set to a real battle position first, so that the reset to -1 at the end can be noticed.
    unit[1].batx = unit[1].baty = 3;
    setulnr(2, prov_forest);
    EXPECT_EQ(unit[2].lnr, prov_land) << "a mount does not walk off alone";
    // Moving the rider takes the mount along, whereas the call on the mount alone changed nothing.
    // The move also clears the rider's battle position.
    setulnr(1, prov_forest);
    EXPECT_EQ(unit[1].lnr, prov_forest);
    EXPECT_EQ(unit[2].lnr, prov_forest);
    EXPECT_EQ(unit[1].batx, -1);
}

} // namespace

namespace {

// Seeds the game generator until the next draw of 0..99 is at most limit
// (below) or above it.
void drawnext(int limit, bool below)
{
    // rndnpeek looks at the next draw without using it up, so the generator is left exactly before
    // the wanted number. The code under test must make its decisive draw first, or the rows that
    // rely on this no longer test it.
    for (int seed = 1; seed < 2000; seed++) {
        setgamernd(seed);
        if ((rndnpeek(100) <= limit) == below) return;
    }
    // FAIL returns from this helper alone; the calling test goes on with the last seed.
    FAIL() << "no seed found";
}

TEST_F(ArmyVal, LongMarchKillsCrippledAndCripplesLimping)
{
    // The limits are the highest draw that still harms: 0..69 kills a crippled unit, 70 chances in
    // 100, and 0..24 cripples a limping one, 25 in 100. Either side of each limit has a row.
    struct row {
        int affl, limit;
        bool below;
        bool dies, crippled;
    } rows[] = {
        {af_crippled, 69, true, true, false},
        {af_crippled, 69, false, false, false},
        {af_limp, 24, true, false, true},
        {af_limp, 24, false, false, false},
    };
    for (const row &r : rows) {
        // Builds the same commander and unit numbers anew, so that a man killed in one row is
        // alive again in the next.
        const int c = army(mon_leader, 1, mon_man);
        unit[1].affl = uint64_t{1} << r.affl;
        // Has to come right before the march, since a draw made in between would use up the
        // prepared number.
        drawnext(r.limit, r.below);
        // prov_land and prov_forest are not neighbours: a long march.
        EXPECT_EQ(longmarch(c, prov_forest), 1);
        EXPECT_EQ(unit[com[c].unr].lnr, prov_forest);
        EXPECT_EQ(unit[1].hp <= 0, r.dies) << "affliction " << r.affl << " below " << r.below;
        if (!r.dies) {
            EXPECT_EQ(unit[1].lnr, prov_forest);
        }
        // A unit that was crippled from the start keeps that bit, dead or alive; a limping one
        // gains it only with a low draw.
        EXPECT_EQ(((unit[1].affl >> af_crippled) & 1) != 0, r.crippled || r.affl == af_crippled);
    }
    const int c = army(mon_leader, 0, mon_man);
    // A march that does not take place returns 0, both for the province the army is already in and
    // for number 1990.
    EXPECT_EQ(longmarch(c, prov_land), 0) << "already there";
    EXPECT_EQ(longmarch(c, 1990), 0);
}

} // namespace
