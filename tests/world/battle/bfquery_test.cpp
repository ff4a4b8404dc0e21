// Who stands on a square, whether one more fits, and the field check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "world/battle/bfquery.h"
#include "battle/orders/sqlevels.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "tests/battle/bffix.h"
#include "world/battle/batdelay.h"
#include "world/units/combatval.h"
#include "world/units/unitstrat.h"

using namespace bffix;

namespace {

class BfQuery : public ::testing::Test {
protected:
    void SetUp() override { field(20, 10); }
};

struct roomcase {
    const char *name;
    int mover;             // monster type of the mover
    int occupants[5];      // monster types already there, 0 ends
    int corpses;
    int strict;
    int expected;
};

TEST_F(BfQuery, RoomInASquare)
{
    const roomcase cases[] = {
        {"empty square", MONSIZE + 6, {0}, 0, 0, 0},
        {"six and three take a one", MONSIZE + 1, {MONSIZE + 6, MONSIZE + 3, 0}, 0, 0, 0},
        {"six and three lack one for a two", MONSIZE + 2, {MONSIZE + 6, MONSIZE + 3, 0}, 0, 0, 1},
        {"two beside a six and a corpse", MONSIZE + 2, {MONSIZE + 6, 0}, 1, 0, 1},
        {"three corpses fill the square", MONSIZE + 2, {0}, 3, 0, 1},
        {"strict ignores a friend three sizes smaller", MONSIZE + 6, {MONSIZE + 3, MONSIZE + 3, 0}, 0, 1, 0},
        {"not strict counts it", MONSIZE + 6, {MONSIZE + 3, MONSIZE + 3, 0}, 0, 0, 2},
        {"strict still counts a friend two sizes smaller", MONSIZE + 6, {MONSIZE + 4, MONSIZE + 1, 0}, 0, 1, 0},
        {"formation fighter 3 among 2s fits twelve", fftype(3), {fftype(2), fftype(2), fftype(2), fftype(2), fftype(2)}, 0, 0, 0},
        {"formation fighter 3 among 2s with a corpse", fftype(3), {fftype(2), fftype(2), fftype(2), fftype(2), fftype(2)}, 1, 0, 3},
        {"one plain occupant gives no extra room", fftype(3), {fftype(2), fftype(2), fftype(2), fftype(2), MONSIZE + 2}, 0, 0, 2},
        {"formation fighter 2 among 3s", fftype(2), {fftype(3), fftype(3), fftype(3), fftype(3), fftype(3)}, 0, 0, 0},
        {"formation fighter 1 among 3s", fftype(1), {fftype(3), fftype(3), fftype(3), fftype(3), fftype(3)}, 0, 0, 1},
        {"a wary unit needs two more", fftype(-2), {MONSIZE + 6, 0}, 0, 0, 0},
        {"a wary unit beside a seven", fftype(-2), {MONSIZE + 6, MONSIZE + 1, 0}, 0, 0, 1},
        {"a wary occupant takes room too", MONSIZE + 2, {fftype(-2), MONSIZE + 5, 0}, 0, 0, 1},
    };
    int next = 10;
    for (const roomcase &c : cases) {
        SCOPED_TRACE(c.name);
        field(20, 10);
        for (int i = 0; i < 5 && c.occupants[i]; i++) put(mkunit(next++, c.occupants[i], 7), 4, 4);
        for (int k = 0; k < c.corpses; k++) battlefield.corpse[4][4][k] = 100;
        int m = mkunit(1, c.mover, 7);
        EXPECT_EQ(sqexcess(m, 4, 4, c.strict), c.expected);
    }
}

struct stepcase {
    const char *name;
    int mover;         // monster type of the mover
    int occupants[5];  // monster types already there, 0 ends; negative a battlefield object
    int corpses;
    int strict;
};

// What a step into square (4, 4) from (3, 4) comes to: the answer and the
// units left on both squares afterwards.
struct stepresult {
    int answer;
    std::array<int32_t, BFSQUNITS> to, from;
    bool operator==(const stepresult &) const = default;
};

stepresult squares(int answer)
{
    stepresult r{answer, {}, {}};
    std::copy_n(battlefield.unit[4][4], BFSQUNITS, r.to.begin());
    std::copy_n(battlefield.unit[3][4], BFSQUNITS, r.from.begin());
    return r;
}

// The mover on (3, 4) beside the square (4, 4) the case fills.
int stepfield(const stepcase &c)
{
    field(20, 10);
    int next = 10;
    for (int i = 0; i < 5 && c.occupants[i]; i++) {
        const int t = c.occupants[i];
        put(mkunit(next++, t > 0 ? t : -t, t > 0 ? 7 : OBJECTNATION), 4, 4);
    }
    for (int k = 0; k < c.corpses; k++) battlefield.corpse[4][4][k] = 100;
    const int m = mkunit(1, c.mover, 7);
    put(m, 3, 4);
    return m;
}

// A unit stepping into a square takes the sizes its room check read there:
// placing it, or making room for it, with them comes out as reading the
// square again, whatever stands there.
TEST_F(BfQuery, StepTakesTheRoomItsCheckRead)
{
    const int six = MONSIZE + 6, three = MONSIZE + 3, two = MONSIZE + 2;
    const stepcase cases[] = {
        {"empty square", two, {0}, 0, 0},
        {"friends with room left", two, {three, three, 0}, 0, 0},
        {"friends leave no room", two, {six, three, 0}, 0, 0},
        {"a corpse fills the rest", two, {six, 0}, 1, 0},
        {"formation fighters close up", fftype(3), {fftype(2), fftype(2), fftype(2), fftype(2), fftype(2)}, 0, 0},
        {"a plain occupant among formation fighters", fftype(3), {fftype(2), fftype(2), two, 0}, 0, 0},
        {"a wary mover", fftype(-2), {six, 0}, 0, 0},
        {"a wary occupant", two, {fftype(-2), MONSIZE + 5, 0}, 0, 0},
        {"strict passes small friends by", six, {three, three, 0}, 0, 1},
        {"battlefield objects only", two, {-six, -three, 0}, 0, 0},
        {"an object and a friend", two, {-three, two, 0}, 1, 0},
    };
    for (const stepcase &c : cases) {
        SCOPED_TRACE(c.name);
        // Placed straight away.
        int m = stepfield(c);
        unsquare(m);
        const stepresult plain = squares(deploy1(m, 4, 4));
        m = stepfield(c);
        sqroom room;
        sqexcess(m, 4, 4, c.strict, &room);
        ASSERT_EQ(room.unr, m);
        EXPECT_EQ(room.own, getmountedsize(m));
        unsquare(m);
        EXPECT_EQ(squares(deploy1(m, 4, 4, room)), plain);

        // Room made first, as a step does: the read holds only while making
        // room moved nobody.
        for (int objectsonly : {1, 0}) {
            const bool objects = c.occupants[0] < 0 || c.occupants[1] < 0;
            if (objects && objectsonly == 0) continue;  // breaking objects is not what is compared here
            SCOPED_TRACE(objectsonly ? "objects only" : "friends pushed back");
            m = stepfield(c);
            unsquare(m);
            makespaceinsquare(getmountedsize(m), 3, 4, 4, 4, m, objectsonly);
            const stepresult plainstep = squares(deploy1(m, 4, 4));

            m = stepfield(c);
            sqexcess(m, 4, 4, c.strict, &room);
            unsquare(m);
            const int made = makespaceinsquare(room.own, 3, 4, 4, 4, m, objectsonly, room.used);
            EXPECT_EQ(squares(made == 0 ? deploy1(m, 4, 4, room) : deploy1(m, 4, 4)), plainstep);
        }
    }
}

// A unit already listed on the square it checks has that square unread,
// and a room read for another unit or square is not taken.
TEST_F(BfQuery, RoomReadOnlyForItsOwnStep)
{
    const int m = mkunit(1, MONSIZE + 2, 7);
    put(mkunit(2, MONSIZE + 6, 7), 4, 4);
    put(m, 4, 4);
    sqroom room;
    EXPECT_EQ(sqexcess(m, 4, 4, 0, &room), 0);
    EXPECT_EQ(room.x, -1);
    EXPECT_EQ(room.unr, m) << "the mover itself was sized up";

    field(20, 10);
    put(mkunit(2, MONSIZE + 6, 7), 4, 4);
    const int n = mkunit(3, MONSIZE + 3, 7);
    room = sqroom{};
    EXPECT_EQ(sqexcess(n, 4, 4, 0, &room), 0);
    EXPECT_EQ(room.unr, n);
    EXPECT_EQ(room.used, 6);
    // Taken for a six-sized unit of another number, the read would let the
    // six in; read again, the square has no room for it.
    const int big = mkunit(4, MONSIZE + 6, 7);
    EXPECT_EQ(deploy1(big, 4, 4, room), -3);
    room.unr = big;
    room.x = 5;
    EXPECT_EQ(deploy1(big, 4, 4, room), -3);
    EXPECT_EQ(sqexcess(m, 0, 0, 0, &room), 0);
    EXPECT_EQ(sqexcess(m, -1, 0, 0, &room), 100);
    EXPECT_EQ(room.x, -1) << "nothing read off the field";
    put(mkunit(5, MONSIZE + 1, 8), 6, 6);
    EXPECT_EQ(sqexcess(m, 6, 6, 0, &room), 25);
    EXPECT_EQ(room.x, -1) << "an enemy ends the read";
}

// A unit trying one square after another is sized up at its first try and
// lends its size to the next: every answer and every read comes out as
// asked afresh; a unit never borrows another's size.
TEST_F(BfQuery, ATryLendsTheMoversSizeToTheNext)
{
    const int six = MONSIZE + 6, three = MONSIZE + 3, two = MONSIZE + 2;
    struct sq {
        int x, y;
    };
    const sq tries[] = {{5, 4}, {5, 5}, {5, 3}, {4, 5}, {3, 3}, {4, 3}, {-1, 4}, {3, 5}, {4, 4}};
    for (int mover : {two, six, fftype(3), fftype(-2)}) {
        for (int strict : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mover type " << mover << " strict " << strict);
            field(20, 10);
            put(mkunit(10, three, 7), 5, 5);
            put(mkunit(11, three, 7), 5, 5);
            put(mkunit(12, six, 7), 5, 3);
            for (int i = 0; i < 4; i++) put(mkunit(13 + i, fftype(2), 7), 4, 5);
            put(mkunit(17, two, 8), 3, 3);
            orsqflags(4, 3, SQF_BLOCKED);
            battlefield.corpse[3][5][0] = battlefield.corpse[3][5][1] = 50;
            put(mkunit(18, two, OBJECTNATION), 3, 5);
            const int m = mkunit(1, mover, 7);
            const int other = mkunit(2, fftype(4), 7);
            put(m, 4, 4);
            sqroom carried;
            for (const sq &t : tries) {
                SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
                const int lent = sqexcess(m, t.x, t.y, strict, &carried);
                sqroom fresh;
                EXPECT_EQ(lent, sqexcess(m, t.x, t.y, strict, &fresh));
                // Off the field nobody is sized up; what a room carries
                // stays the mover's own.
                if (fresh.unr == m || carried.unr == m) {
                    EXPECT_EQ(carried.unr, m);
                    EXPECT_EQ(carried.own, getmountedsize(m));
                    EXPECT_EQ(carried.ownff, getformationfighter(m));
                }
                EXPECT_EQ(carried.x, fresh.x);
                EXPECT_EQ(carried.y, fresh.y);
                EXPECT_EQ(carried.used, fresh.used);
                EXPECT_EQ(carried.minff, fresh.minff);
                EXPECT_EQ(carried.neg, fresh.neg);
                EXPECT_EQ(carried.real, fresh.real);
            }
            // Another unit asking with the same room is sized up anew.
            sqroom borrowed = carried;
            EXPECT_EQ(sqexcess(other, 4, 5, strict, &borrowed), sqexcess(other, 4, 5, strict));
            EXPECT_EQ(borrowed.own, getmountedsize(other));
            EXPECT_EQ(borrowed.ownff, getformationfighter(other));
        }
    }
    // What is lent is taken as it stands: a mover said to be a nine finds
    // no room beside a three.
    field(20, 10);
    put(mkunit(10, three, 7), 5, 5);
    const int m = mkunit(1, two, 7);
    sqroom lent;
    lent.unr = m;
    lent.own = 9;
    EXPECT_EQ(sqexcess(m, 5, 5, 0), 0);
    EXPECT_EQ(sqexcess(m, 5, 5, 0, &lent), 2);
}

TEST_F(BfQuery, EnemiesWallsAndTheEdge)
{
    int m = mkunit(1, MONSIZE + 1, 7);
    put(mkunit(2, MONSIZE + 1, 8), 3, 3);
    EXPECT_EQ(sqexcess(m, 3, 3, 0), 25);
    put(mkunit(3, MONSIZE + 1, OBJECTNATION), 5, 5);
    EXPECT_EQ(sqexcess(m, 5, 5, 0), 0) << "battlefield objects are nobody's enemy";
    EXPECT_EQ(sqexcess(m, -1, 0, 0), 100);
    EXPECT_EQ(sqexcess(m, 20, 0, 0), 100);
    EXPECT_EQ(sqexcess(m, 0, 10, 0), 100);
    orsqflags(6, 6, SQF_BLOCKED);
    EXPECT_EQ(sqexcess(m, 6, 6, 0), 50);
}

TEST_F(BfQuery, FirstUnitByKind)
{
    put(mkunit(4, MONSIZE + 1, OBJECTNATION), 2, 2);
    put(mkunit(5, MONSIZE + 1, 7), 2, 2);
    put(mkunit(6, MONSIZE + 1, 7), 2, 2);
    EXPECT_EQ(squnit(2, 2, 1), 4);
    EXPECT_EQ(squnit(2, 2, 2), 4);
    EXPECT_EQ(squnit(2, 2, 0), 5);
    EXPECT_EQ(sqother(2, 2, 4), 5);
    EXPECT_EQ(sqother(2, 2, 5), 4);
    EXPECT_EQ(squnit(3, 2, 1), -1);
    EXPECT_EQ(squnit(-1, 2, 1), -1);
    EXPECT_EQ(squnit(20, 2, 1), -1);
    EXPECT_EQ(sqcom(2, 2), -1);
    com[3].unr = 6;
    unit[6].cnr = 3;
    highestcom = 3;
    EXPECT_EQ(sqcom(2, 2), 3);
}

TEST_F(BfQuery, FlightHeight)
{
    struct row {
        int state, delay, expected;
    } rows[] = {
        {-2, 7500, 0}, {-2, 3500, 0}, {-2, 3499, 1}, {-2, 3400, 1}, {-2, 3399, 2}, {-2, 0, 2},
        {-6, 3450, 1}, {-7, 100, 2}, {-3, 100, 0}, {-4, 100, 0}, {0, 100, 0}, {12, 100, 0},
    };
    int u = mkunit(1, MONSIZE + 2, 7);
    for (const row &r : rows) {
        unit[u].actionstate = static_cast<int16_t>(r.state);
        setbatdelay(unit[u], r.delay);
        EXPECT_EQ(airborne(u), r.expected) << r.state << " " << r.delay;
    }
    EXPECT_EQ(airborne(-1), 0);
}

TEST_F(BfQuery, StepDelay)
{
    struct row {
        int ap, expected;
    } rows[] = {{12, 833}, {10, 1000}, {1000, 10}, {2000, 10}, {4000, 10}, {999, 10}, {500, 20}};
    for (const row &r : rows) {
        monstats s;
        s.size = 2;
        s.ap = r.ap;
        setmonstats(MONSIZE + 2, s);
        int u = mkunit(1, MONSIZE + 2, 7);
        EXPECT_EQ(stepdelay(u), r.expected) << r.ap;
    }
}

TEST_F(BfQuery, CorpsesRotAndCloseUp)
{
    battlefield.corpse[1][1][0] = 100;
    battlefield.corpse[1][1][1] = 3750;
    battlefield.corpse[1][1][2] = 160;
    battlefield.corpsecol[1] = 1;  // as laying a corpse marks its column
    agecorpses(160);
    EXPECT_EQ(battlefield.corpse[1][1][0], 3590);
    EXPECT_EQ(battlefield.corpse[1][1][1], 0);
    EXPECT_EQ(battlefield.corpse[1][1][2], 0);
    EXPECT_EQ(sqcorpses(1, 1), 1);
}

// Corpses age on every square of the field, the last row and column too;
// slots beyond the field's rows are not the field's.
TEST_F(BfQuery, CorpsesAgeToTheFieldsEdges)
{
    const struct {
        int x, y, left;
    } cases[] = {{0, 0, 40}, {19, 9, 40}, {19, 0, 40}, {0, 9, 40}, {7, 10, 200}, {7, 249, 200}};
    for (const auto &c : cases) {
        battlefield.corpse[c.x][c.y][1] = 200;
        battlefield.corpsecol[c.x] = 1;  // as laying a corpse marks its column
    }
    agecorpses(160);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(battlefield.corpse[c.x][c.y][0], c.left == 200 ? 0 : c.left) << "closed up";
        EXPECT_EQ(battlefield.corpse[c.x][c.y][1], c.left == 200 ? 200 : 0);
        battlefield.corpse[c.x][c.y][0] = battlefield.corpse[c.x][c.y][1] = 0;
    }
}

TEST_F(BfQuery, FieldCheckPassesAConsistentField)
{
    put(mkunit(1, MONSIZE + 2, 7), 3, 4);
    put(mkunit(2, MONSIZE + 2, 7), 3, 4);
    bbc();
    SUCCEED();
}

using BfQueryDeath = BfQuery;

TEST_F(BfQueryDeath, FieldCheckStopsOnAMisplacedUnit)
{
    put(mkunit(1, MONSIZE + 2, 7), 3, 4);
    unit[1].batx = 5;
    EXPECT_EXIT(bbc(), ::testing::ExitedWithCode(1), "bf inconsistency .* \\(3,4  5,4\\)");
}

// A misplaced unit is found on every square, behind a freed place too.
TEST_F(BfQueryDeath, FieldCheckLooksAtEverySquare)
{
    const struct {
        int x, y, slot;
        const char *msg;
    } cases[] = {
        {0, 0, 0, "\\(0,0  5,0\\)"},
        {19, 9, 0, "\\(19,9  5,9\\)"},
        {19, 0, 0, "\\(19,0  5,0\\)"},
        {6, 9, 2, "\\(6,9  5,9\\)"},
        {11, 6, 0, "\\(11,6  5,6\\)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.msg);
        field(20, 10);
        for (int i = 0; i < c.slot; i++) battlefield.unit[c.x][c.y][i] = -2;
        battlefield.unit[c.x][c.y][c.slot] = mkunit(1, MONSIZE + 2, 7);
        battlefield.unit[c.x][c.y][c.slot + 1] = -1;
        unit[1].batx = 5;
        unit[1].baty = c.y;
        EXPECT_EXIT(bbc(), ::testing::ExitedWithCode(1), c.msg);
    }
}

TEST_F(BfQueryDeath, FieldCheckStopsOnABrokenCommanderLink)
{
    put(mkunit(1, MONSIZE + 2, 7), 3, 4);
    unit[1].cnr = 2;
    highestcom = 2;
    com[2].unr = 9;
    EXPECT_EXIT(bbc(), ::testing::ExitedWithCode(1), "bbc: com inconsistency unr 1 .* -> com 2 -> unr 9");
    com[2].unr = -1;
    highestcom = 1;
    EXPECT_EXIT(bbc(), ::testing::ExitedWithCode(1), "bbc: unit 1 -> com 2 \\(highest 1\\)");
}

TEST_F(BfQueryDeath, FieldCheckStopsOnAnImpossibleUnitNumber)
{
    battlefield.unit[2][2][0] = 600000;
    EXPECT_EXIT(bbc(), ::testing::ExitedWithCode(1), "bg.unit 600000 at 2,2");
}

}  // namespace
