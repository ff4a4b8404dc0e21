// The roster of a battle: which units it takes at the start, the units it
// gains, the squad keys held outside it, and walks over it meeting units in
// the order a walk of the table would, a unit added during the walk too.
#include <gtest/gtest.h>

#include <vector>

#include "world/armies/longmarch.h"
#include "world/tables/reset.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace {

constexpr int LAND = 7;

class Roster : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearworld(1);
        // 1000 plain living units in province 8, then the cases.
        for (int u = 0; u < 1000; u++) put(u, 8);
    }
    void TearDown() override
    {
        rosterstop();
        rosteralways = 0;
        rostercheck = 0;
    }
    static void put(int u, int lnr)
    {
        unitrec &r = unit[u];
        r.mnr = 20;
        r.hp = 10;
        r.lnr = static_cast<int16_t>(lnr);
        r.owner = 5;
        r.squad = -1;
        r.master = -1;
        r.cnr = -1;
        if (u > highestunit) highestunit = u;
    }
    static std::vector<int> roster()
    {
        std::vector<int> v;
        for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u)) v.push_back(u);
        return v;
    }
};

TEST_F(Roster, TakesTheProvinceAndWhatCarriesBattleState)
{
    put(10, LAND);
    unit[20].hp = 0;
    unit[20].lnr = LAND;                    // fallen in the province
    unit[30].affl |= ufbit(uf3_asleep);     // asleep elsewhere
    unit[31].affl |= ufbit(uf3_asleep);
    unit[31].hp = 0;                        // fallen asleep: nothing wakes
    unit[40].affl |= ufbit(52);             // frightened, fallen: still forgotten
    unit[40].hp = 0;
    unit[50].master = 51;                   // a group member and its leader
    unit[51].master = -2;
    unit[60].mount[0] = 3;                  // a stale list of members
    unit[70].clouds = 1;
    unit[80].batx = -2;
    unit[90].squad = 4444;                  // a squad held outside
    rosterstart(LAND);
    EXPECT_TRUE(rosterwalks()) << "15 units of 1000 pay";
    EXPECT_EQ(roster(), (std::vector<int>{10, 20, 30, 40, 50, 51, 60, 70, 80}));
    EXPECT_TRUE(squadoutside(4444));
    EXPECT_FALSE(squadoutside(4445));
    // A squad held outside is walked over the whole table; one that no
    // roster unit holds has no one to meet.
    int n = 0;
    for (int u = squadwalknext(4444, -1); u >= 0; u = squadwalknext(4444, u)) n++;
    EXPECT_EQ(n, 1000);
    n = 0;
    for (int u = squadwalknext(4445, -1); u >= 0; u = squadwalknext(4445, u)) n++;
    EXPECT_EQ(n, 0);
    rostercheck = 1;
    rostermisses = 0;
    rosterverify();
    EXPECT_EQ(rostermisses, 0);
    // A unit that comes into the province behind the roster's back is a miss.
    unit[100].lnr = LAND;
    rosterverify();
    EXPECT_EQ(rostermisses, 1);
    // One that comes the proper way is not.
    rostermisses = 0;
    setulnr(101, LAND);
    unit[100].lnr = 8;
    rosterverify();
    EXPECT_EQ(rostermisses, 0);
    EXPECT_EQ(roster().back(), 101);
}

TEST_F(Roster, SmallTablesAreWalkedWhole)
{
    for (int u = 0; u < 200; u++) unit[u].lnr = LAND;
    rosterstart(LAND);
    EXPECT_FALSE(rosterwalks());
    EXPECT_EQ(roster().size(), 1000u);
    rosteralways = 1;
    rosterstart(LAND);
    EXPECT_TRUE(rosterwalks());
    EXPECT_EQ(roster().size(), 200u);
    rosterstop();
    EXPECT_FALSE(rosterwalks());
}

// Every 32nd unit from 5 on, as the tick's step walks them: a unit added
// during the walk above the one in hand is met, one below is not.
TEST_F(Roster, StepsMeetUnitsInOrderAndThoseAddedOnTheWay)
{
    for (int u : {5, 37, 38, 101, 133, 901}) unit[u].lnr = LAND;
    rosterstart(LAND);
    std::vector<int> met;
    for (int u = rosterstride(32, 5, -1); u >= 0; u = rosterstride(32, 5, u)) {
        met.push_back(u);
        if (u == 37) {
            setulnr(613, LAND);  // 613 = 19 * 32 + 5
            setulnr(69, LAND);   // 69 = 2 * 32 + 5, above 37
            setulnr(5 + 32 * 0, LAND);
        }
    }
    EXPECT_EQ(met, (std::vector<int>{5, 37, 69, 101, 133, 613, 901}));
    EXPECT_EQ(rosterstride(188, 133 % 188, 0), 133);
    EXPECT_EQ(rosterstride(750, 901 % 750, 901), -1);
}

// A battle's roster knows nothing of the last one's: a unit it took at the
// start, or gained on the way, and that is no part of the next battle,
// takes a squad key there as any unit off the roster does.
TEST_F(Roster, TheNextBattleKnowsNothingOfTheLastOnesUnits)
{
    constexpr int OTHER = 9;
    struct row {
        const char *how;
        int u;
        bool gained;  // noted during the first battle
    } rows[] = {{"taken at the start", 10, false}, {"gained on the way", 600, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.how);
        if (!r.gained) unit[r.u].lnr = LAND;
        rosterstart(LAND);
        if (r.gained) setulnr(r.u, LAND);
        EXPECT_EQ(roster(), std::vector<int>{r.u});
        put(r.u, 8);
        put(20, OTHER);
        rosterstart(OTHER);
        EXPECT_EQ(roster(), std::vector<int>{20});
        unit[r.u].squad = 77;
        rostersquad(r.u);
        EXPECT_TRUE(squadoutside(77)) << "the key is held off the roster";
        unit[r.u].squad = -1;
        put(20, 8);
        rosterstop();
    }
}

std::vector<int> squadwalk(int key)
{
    std::vector<int> v;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) v.push_back(u);
    return v;
}

// A squad's walk meets the roster units that hold its key, in unit order:
// one that takes the key during the walk above the one in hand is met, one
// that left the squad is still met (the walker asks each unit's key), and
// a unit off the roster taking the key sends the walk over the whole table.
TEST_F(Roster, SquadWalksMeetTheSquadsHolders)
{
    for (int u : {10, 11, 12, 14, 40, 41}) unit[u].lnr = LAND;
    for (int u : {10, 12, 14, 41}) unit[u].squad = 500;
    unit[11].squad = 501;
    rosterstart(LAND);
    EXPECT_EQ(squadwalk(500), (std::vector<int>{10, 12, 14, 41}));
    EXPECT_EQ(squadwalk(501), (std::vector<int>{11}));
    std::vector<int> met;
    for (int u = squadwalknext(500, -1); u >= 0; u = squadwalknext(500, u)) {
        met.push_back(u);
        if (u == 12) {
            unit[40].squad = 500;  // above 12: met
            rostersquad(40);
            unit[11].squad = 500;  // below 12: not met on this walk
            rostersquad(11);
        }
    }
    EXPECT_EQ(met, (std::vector<int>{10, 12, 14, 40, 41}));
    unit[14].squad = -1;
    EXPECT_EQ(squadwalk(500), (std::vector<int>{10, 11, 12, 14, 40, 41}));
    // A unit made in the battle joins through the roster, its key with it.
    unit[900].squad = 502;
    setulnr(900, LAND);
    EXPECT_EQ(squadwalk(502), (std::vector<int>{900}));
    // Off the roster: the key is held outside from then on.
    EXPECT_FALSE(squadoutside(501));
    unit[300].squad = 501;
    rostersquad(300);
    EXPECT_TRUE(squadoutside(501));
    EXPECT_EQ(squadwalk(501).size(), 1000u);
    rostercheck = 1;
    rostermisses = 0;
    rosterverify();
    EXPECT_EQ(rostermisses, 0);
    // A roster unit given a key behind the roster's back is a miss.
    unit[10].squad = 503;
    rosterverify();
    EXPECT_EQ(rostermisses, 1);
    // The plain road for the tests walks the table whatever the key.
    rosteralways = -1;
    EXPECT_EQ(squadwalk(500).size(), 1000u);
}

}  // namespace
