// The movement phase on a row of provinces: friendly moves, clashes of
// armies marching against each other, moves into enemy land and the orders
// left at the end of the phase.
#include "host/armies/movement.h"

#include "ai/comstr.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/hostorder.h"
#include "world/magic/enchquery.h"
#include "host/armies/gateways.h"

using namespace armiesfix;

namespace {

class Movement : public Armies {};

TEST_F(Movement, AllyProvinceMovesFirstWithoutWar)
{
    land[3].owner = land[3].fortowner = ALLY;
    const int c = army(ATT, 2, 3);
    order(c, ho_move, 3);
    const int8_t war = static_cast<int8_t>(warmatrix[ALLY][ATT]);
    friendlymoves();
    EXPECT_EQ(where(c), 3);
    EXPECT_EQ(com[c].hostorder, ho_defend);
    moveclashes();
    attackmoves();
    EXPECT_EQ(where(c), 3);
    EXPECT_EQ(static_cast<int8_t>(warmatrix[ALLY][ATT]), war);
    EXPECT_EQ(static_cast<int8_t>(warmatrix[ATT][ALLY]), 0);
}

// Equal strengths of at least 350 each (the commander and 79 soldiers): both
// always march, so the rolls decide; they are drawn for the second army
// first.
TEST_F(Movement, StrongArmiesMarchingAtEachOtherAlwaysClash)
{
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(seed);
        runfix::world(seed);
        row();
        // Captains too young to be old: a drawn age past the type's span
        // would weaken one of the two, and the rolls alone must decide.
        setmonattr(runfix::mon_captain, ukey::maxage, 1000);
        land[1].owner = land[1].fortowner = ATT;
        const int a = army(ATT, 1, 79);
        const int d = army(DEF, 2, 79);
        const int s = comstr(a);
        ASSERT_GE(s, 350);
        ASSERT_EQ(comstr(d), s);
        order(a, ho_move, 2);
        order(d, ho_move, 1);
        const gamerndstate before = gamernd;
        rndn(350);
        rndn(350);
        const int b = drn(s) + s / 10;
        const int r = drn(s) + s / 10;
        gamernd = before;
        moveclashes();
        // Out of province 1 on a tie, since its turn comes first.
        const int stopped = r <= b ? a : d;
        const int going = r <= b ? d : a;
        EXPECT_EQ(com[stopped].hostorder, ho_defend);
        EXPECT_EQ(com[stopped].orderarg[0], 0);
        EXPECT_EQ(com[going].hostorder, ho_move);
    }
}

TEST_F(Movement, StoppedBesideOwnFortPatrolsInstead)
{
    land[1].owner = land[1].fortowner = ATT;
    land[1].fortnr = 1;
    const int a = army(ATT, 1, 79);
    const int d = army(DEF, 2, 79);
    order(a, ho_movepatrol, 2);
    order(d, ho_move, 1);
    const int s = comstr(a);
    const gamerndstate before = gamernd;
    rndn(350);
    rndn(350);
    const int b = drn(s) + s / 10;
    const int r = drn(s) + s / 10;
    gamernd = before;
    moveclashes();
    if (r <= b) {
        EXPECT_EQ(com[a].hostorder, ho_patrol);
        EXPECT_EQ(com[a].orderarg[0], 666);
    } else {
        EXPECT_EQ(com[d].hostorder, ho_defend);
    }
}

TEST_F(Movement, AttackMovesAreNeitherStoppedNorCounted)
{
    land[1].owner = land[1].fortowner = ATT;
    const int a = army(ATT, 1, 79);
    const int d = army(DEF, 2, 79);
    order(a, ho_attack, 2);
    order(d, ho_move, 1);
    EXPECT_EQ(armystrto(1, 2), 0);
    EXPECT_EQ(armystrto(2, 1), comstr(d));
    moveclashes();
    EXPECT_EQ(com[a].hostorder, ho_attack);
    EXPECT_EQ(com[d].hostorder, ho_move);
}

TEST_F(Movement, SneakIntoEnemyLandRaisesNoWarAndHides)
{
    land[1].owner = land[1].fortowner = ATT;
    const int s = army(ATT, 1, 0);
    order(s, ho_hide, 2);
    attackmoves();
    EXPECT_EQ(where(s), 2);
    EXPECT_EQ(com[s].hostorder, ho_hide);
    EXPECT_EQ(com[s].orderarg[0], 0);
    EXPECT_EQ(warmatrix[DEF][ATT], 0);
    EXPECT_EQ(warmatrix[ATT][DEF], 0);
}

TEST_F(Movement, MoveIntoEnemyLandRaisesWarBothWays)
{
    land[1].owner = land[1].fortowner = ATT;
    land[2].fortnr = 1;
    const int m = army(ATT, 1, 0);
    order(m, ho_move, 2);
    attackmoves();
    EXPECT_EQ(where(m), 2);
    EXPECT_EQ(com[m].hostorder, ho_breaksiege);  // a fort stands there
    EXPECT_EQ(warmatrix[DEF][ATT], 5);
    EXPECT_EQ(warmatrix[ATT][DEF], 5);
    warmatrix[DEF][ATT] = static_cast<uint8_t>(-13);  // a pact stays
    order(m, ho_move, 3);
    attackmoves();
    EXPECT_EQ(static_cast<int8_t>(warmatrix[DEF][ATT]), -13);
    EXPECT_EQ(warmatrix[ATT][DEF], 6);
}

TEST_F(Movement, RaiderTurnedBackByTheMistPillagesAtHome)
{
    land[1].owner = land[1].fortowner = ATT;
    const int r = army(ATT, 1, 0);
    // A commander who never passes a morale test. His type keeps its
    // morale: a type of morale 0 is a broken row, which the host's check of
    // the tables (armed once a game has run its first check) stops on.
    unit[com[r].unr].moralemod = -100;
    ench[0].enchnr = ench_mist;
    ench[0].target = 2;
    ench[0].castnation = DEF;
    highestench = 0;
    order(r, ho_raid, 2);
    moveunits();
    EXPECT_EQ(where(r), 1);
    EXPECT_EQ(com[r].hostorder, ho_pillage);
    EXPECT_EQ(com[r].orderarg[0], 777);
    EXPECT_TRUE(said(DEF, "led astray by the Veil of Perpetual Mists"));
}

TEST_F(Movement, FarDestinationOutsideTheMapIsIgnored)
{
    land[1].owner = land[1].fortowner = ATT;
    land[2].owner = land[2].fortowner = ATT;
    for (int dest : {0, 1990, -5, 4000}) {
        SCOPED_TRACE(dest);
        const int c = army(ATT, 1, 0);
        order(c, ho_move, 2, dest);
        friendlymoves();
        EXPECT_EQ(where(c), 2);
        EXPECT_EQ(com[c].hostorder, ho_defend);
        EXPECT_EQ(com[c].orderarg[0], 2);
    }
}

TEST_F(Movement, ContinuedMovesBecomeMoveAndSneakAtTheEnd)
{
    for (int l = 1; l <= 4; l++) land[l].owner = land[l].fortowner = ATT;
    const int m = army(ATT, 1, 0);
    const int s = army(ATT, 1, 0);
    order(m, 78, 0, 4);
    order(s, 79, 0, 4);
    const int w = army(ATT, 1, 0);
    order(w, ho_move, 2, 4);
    moveunits();
    EXPECT_EQ(com[m].hostorder, ho_move);
    EXPECT_EQ(com[s].hostorder, ho_hide);
    EXPECT_EQ(where(w), 2);
    // The rest of the way continues next month as a plain Move.
    EXPECT_EQ(com[w].hostorder, ho_move);
    EXPECT_EQ(com[w].orderarg[1] == 4 || com[w].orderarg[0] == 4, true);
}

}  // namespace
