// Battle operations on units and squads: taking units off squares, squad
// orders, neighbourhood tests, side strength, slaves, the path grid and the
// province defence lists.
#include <gtest/gtest.h>

#include "battle/units/batops.h"
#include "tests/battle/bffix.h"
#include "world/provinces/land.h"
#include "world/units/unitflags.h"

using namespace bffix;

namespace {

// Every test starts on a fresh field of 12 by 12, with squares 0 to 11 each way.
class BatOps : public ::testing::Test {
protected:
    void SetUp() override { field(12, 12); }
};

TEST_F(BatOps, UnsquareClosesTheGap)
{
    // Units 10 to 14 fill slots 0 to 4 of one square in that order.
    for (int i = 0; i < 5; i++) put(mkunit(10 + i, MONSIZE + 1, 7), 3, 3);
    unsquare(13);
    // Unit 14 moves from slot 4 to slot 3 and the rest is -1. Readers of a square stop at the
    // first -1, so a gap would hide the units behind it.
    const int want[BFSQUNITS] = {10, 11, 12, 14, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < BFSQUNITS; i++) EXPECT_EQ(battlefield.unit[3][3][i], want[i]) << i;
    EXPECT_EQ(unit[13].batx, -1);
    EXPECT_EQ(unit[13].baty, -1);
    unsquare(10);
    EXPECT_EQ(battlefield.unit[3][3][0], 11);
    EXPECT_EQ(battlefield.unit[3][3][2], 14);
    EXPECT_EQ(battlefield.unit[3][3][3], -1);
}

TEST_F(BatOps, UnsquareOfAFullSquareEndsWithMinusOne)
{
    // A full square has no -1 to copy down, so closing the gap must write one in the last slot.
    // Unit 19 moves from slot 9 to 8.
    for (int i = 0; i < BFSQUNITS; i++) put(mkunit(10 + i, MONSIZE + 1, 7), 1, 2);
    unsquare(10);
    EXPECT_EQ(battlefield.unit[1][2][8], 19);
    EXPECT_EQ(battlefield.unit[1][2][9], -1);
}

TEST_F(BatOps, UnsquareOfAUnitNotInItsSquareOnlyClearsItsPosition)
{
    put(mkunit(1, MONSIZE + 1, 7), 4, 4);
    // Made but not put on the field: only its own batx and baty claim the square, and the square's
    // list does not hold it.
    mkunit(2, MONSIZE + 1, 7);
    unit[2].batx = 4;
    unit[2].baty = 4;
    unsquare(2);
    EXPECT_EQ(battlefield.unit[4][4][0], 1);
    EXPECT_EQ(unit[2].batx, -1);
    // Numbers outside the unit table must be ignored; returning at all is the whole check.
    unsquare(600000);
    unsquare(-1);
}

TEST_F(BatOps, Unsquare2LeavesAFreedPlace)
{
    for (int i = 0; i < 3; i++) put(mkunit(10 + i, MONSIZE + 1, 7), 3, 3);
    unsquare2(11);
    EXPECT_EQ(battlefield.unit[3][3][0], 10);
    // A freed slot becomes -2, not the end mark -1, so the units behind it keep their slots and
    // are still found. This differs from unsquare, which shifts them down.
    EXPECT_EQ(battlefield.unit[3][3][1], -2);
    EXPECT_EQ(battlefield.unit[3][3][2], 12);
}

TEST_F(BatOps, SquadOrdersSkipRoutersAndTheDead)
{
    for (int i = 0; i < 4; i++) unit[mkunit(10 + i, MONSIZE + 1, 7)].squad = 500;
    // Three reasons to be passed over: unit 11 is routing (order 5), 12 is dead and 13 is in no
    // province.
    unit[11].order = 5;
    unit[12].hp = 0;
    unit[13].lnr = -1;
    setsquadorder(500, 2, 77, 3, -1);
    EXPECT_EQ(unit[10].order, 2);
    EXPECT_EQ(unit[10].ordtarget, 77);
    EXPECT_EQ(unit[10].ordpar, 3);
    EXPECT_EQ(unit[10].ordpar2, -1);
    EXPECT_EQ(unit[11].order, 5) << "a routing unit keeps running";
    EXPECT_EQ(unit[12].order, 0);
    EXPECT_EQ(unit[13].order, 0);
    mkunit(20, MONSIZE + 1, 7);
    unit[20].squad = 500;
    // Unit and commander must point at each other, and highestcom must cover slot 0, for unit 20
    // to count as a commander. He keeps squad 500, so the order could have spread to the others.
    com[0].unr = 20;
    unit[20].cnr = 0;
    highestcom = 0;
    putgrouporder(20, 17, -1, 0, 0);
    EXPECT_EQ(unit[20].order, 17) << "a commander takes the order alone";
    EXPECT_EQ(unit[10].order, 2);
    // Given through an ordinary member, the order reaches all of squad 500, including the
    // commander who bears its number.
    putgrouporder(10, 4, 9, 0, 0);
    EXPECT_EQ(unit[10].order, 4);
    EXPECT_EQ(unit[20].order, 4) << "a squad member passes it to the whole squad";
}

TEST_F(BatOps, NeighbourhoodTests)
{
    int me = mkunit(1, MONSIZE + 1, 7);
    put(me, 5, 5);
    EXPECT_EQ(enemynear(me), 0);
    put(mkunit(2, MONSIZE + 1, OBJECTNATION), 6, 6);
    EXPECT_EQ(enemynear(me), 0) << "objects are no enemies";
    put(mkunit(3, MONSIZE + 1, 8), 4, 6);
    EXPECT_EQ(enemynear(me), 1);
    EXPECT_EQ(safetarget(me), 0) << "me against an enemy and an object";
    // Now two of one's own stand against one enemy, which tips the result to 1. Killing unit 4
    // leaves one against one, and that is not enough.
    put(mkunit(4, MONSIZE + 1, 7), 5, 4);
    EXPECT_EQ(safetarget(me), 1);
    unit[4].hp = 0;
    EXPECT_EQ(safetarget(me), 0) << "a dead first unit does not count";
    EXPECT_EQ(safetarget(-1), 1);
    // In the corner, neighbours at 12 would lie off the field and have to be left out.
    put(mkunit(5, MONSIZE + 1, 8), 11, 11);
    EXPECT_EQ(enemynear(5), 0) << "nothing beyond the field edge";
}

TEST_F(BatOps, TeamStrength)
{
    // The flags2 bit is -1 when none is to be set. Fractions are dropped: a defender with 10 hit
    // points counts as 3, and as 1 where terrain bit 29 is set.
    struct row {
        const char *name;
        int tempkind, hp, flags2bit, bit29, expected, part;
    } rows[] = {
        {"plain unit", 0, 10, -1, 0, 10, 0},
        {"province defender", 3, 10, -1, 0, 3, 0},
        {"province defender in a small province", 3, 10, -1, 1, 1, 0},
        {"mount", 0, 10, 48, 0, 3, 0},
        {"mount with rider", 0, 9, 50, 0, 3, 0},
        {"summoned", 1, 10, -1, 0, 10, 10},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // A new field for each row, so that only this row's unit adds to the sum.
        field(12, 12);
        landmap[BFLAND].terrain = r.bit29 ? uint64_t{1} << 29 : 0;
        int u = mkunit(1, MONSIZE + 2, 7);
        unit[u].hp = static_cast<int16_t>(r.hp);
        unit[u].batstate = static_cast<uint8_t>(r.tempkind);
        if (r.flags2bit >= 0) unit[u].flags2 |= uint64_t{1} << r.flags2bit;
        // Starts at -1 so that an expected 0 proves teamhp wrote the value.
        int part = -1;
        EXPECT_EQ(teamhp(7, &part), r.expected);
        EXPECT_EQ(part, r.part);
        unit[u].order = 5;
        EXPECT_EQ(teamhp(7, nullptr), 0) << "routers do not count";
    }
    // The terrain table is shared with later tests, so the small province mark must not stay.
    landmap[BFLAND].terrain = 0;
    batland = -1;
    EXPECT_EQ(teamhp(7, nullptr), 0);
}

TEST_F(BatOps, BerserkEndsAtRoundHundred)
{
    int u = mkunit(1, MONSIZE + 2, 7);
    // 99 is the last round in which berserking is possible; the limit itself is already too late.
    batround = 99;
    EXPECT_EQ(canberserk(u), 1);
    batround = 100;
    EXPECT_EQ(canberserk(u), 0);
}

TEST_F(BatOps, PathRelaxation)
{
    clearpathgrid();
    setpathcost(2, 2, 0);
    orsqflags(3, 2, SQF_BLOCKED);
    // Costs spread from squares already reached, so passes are repeated until one returns 0;
    // before that a cost may be missing or too high.
    int passes = 0;
    while (pathrelax() > 0) passes++;
    EXPECT_GT(passes, 0);
    EXPECT_EQ(pathcost(2, 2), 0);
    // A straight step costs 2 and a diagonal one 3.
    EXPECT_EQ(pathcost(2, 3), 2);
    EXPECT_EQ(pathcost(3, 3), 3);
    EXPECT_EQ(pathcost(3, 2), -1) << "a blocked square is never reached";
    // The direct way over (3,2) would cost 4, but that square is blocked, so the path takes two
    // diagonals by (3,3) or (3,1): 3 + 3 = 6.
    EXPECT_EQ(pathcost(4, 2), 6);
    // Off the field the cost is -999, which keeps it apart from -1 for a square not reached.
    EXPECT_EQ(pathcost(12, 0), -999);
    EXPECT_EQ(squareblocked(3, 2), 1);
    EXPECT_EQ(squareblocked(2, 2), 0);
    EXPECT_EQ(squareblocked(-1, 2), 1);
}

TEST_F(BatOps, DefenceListEntries)
{
    // Type 40 is a plain land type and 41 lives in water; province 6 is land and 7 is sea.
    clearmon(40);
    clearmon(41);
    monster[41].flags = mf_aquatic;
    landmap[6].terrain = 0;
    landmap[7].terrain = uint64_t{1} << 2;
    // The multiplier falls back to 10 only when troops remain: a lone commander keeps 0, even if
    // his troops were dropped for the terrain.
    struct row {
        const char *name;
        int lnr, com, unit, mult;
        int wantcom, wantunit, wantmult;  // -1: nothing added
    } rows[] = {
        {"nothing to add", 6, 0, 0, 5, -1, 0, 0},
        {"troops", 6, 0, 40, 5, 0, 40, 5},
        {"troops without a count get ten", 6, 0, 40, 0, 0, 40, 10},
        {"a lone commander keeps his count", 6, 40, 0, 0, 40, 0, 0},
        {"land troops drown at sea", 7, 41, 40, 0, 41, 0, 0},
        {"water troops stay", 7, 0, 41, 0, 0, 41, 10},
        {"nothing left at sea", 7, 40, 40, 3, -1, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        deflist l{};
        adddefentry(r.lnr, r.com, r.unit, r.mult, l);
        if (r.wantcom < 0) {
            EXPECT_EQ(l.com[0], 0);
            EXPECT_EQ(l.unit[0], 0);
            continue;
        }
        EXPECT_EQ(l.com[0], r.wantcom);
        EXPECT_EQ(l.unit[0], r.wantunit);
        EXPECT_EQ(l.mult[0], r.wantmult);
    }
    deflist l{};
    // Two calls more than the list holds. Multipliers count up from 1, so the last slot shows
    // which entry it kept, and the extra two must not overwrite it.
    for (int i = 0; i < DEFENTRIES + 2; i++) adddefentry(6, 0, 40, i + 1, l);
    EXPECT_EQ(l.mult[DEFENTRIES - 1], DEFENTRIES) << "the twentieth entry is the last";
    deflist s{};
    // Takes two choices. The first, 40 with 40, cannot live in the sea province, so the second is
    // entered with its own multiplier of 6.
    adddefentry2(7, 40, 40, 2, 41, 41, 6, s);
    EXPECT_EQ(s.com[0], 41);
    EXPECT_EQ(s.unit[0], 41);
    EXPECT_EQ(s.mult[0], 6);
    // Back to land, since the table outlives this test.
    landmap[7].terrain = 0;
}

}  // namespace
