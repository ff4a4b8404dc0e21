// Gems that change hands outside the host's income: between commanders
// standing together and the treasury, never past a commander's forty, never
// to or from a mercenary, and the random theft of a ritual.
#include "tests/orders/ofx.h"

#include "magic/spells/gemmoves.h"
#include "runtime/rng.h"

using namespace ofx;

namespace {

class GemMoves : public OrderWorld {};

}  // namespace

TEST_F(GemMoves, GemsBetweenCommandersKeepTheFortyLimit)
{
    mkmage(1, home);
    for (int k = 0; k < 9; k++) com[mage].gems[k] = 0, com[1].gems[k] = 0;
    com[mage].gems[0] = 38;
    com[1].gems[3] = 10;
    int moved = 0;
    for (int i = 0; i < 10; i++) moved += movegem(1, mage, nat_a, 3);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(carriedgemtotal(mage), 40);
    kingdom[nat_a].gems[3] = 5;
    EXPECT_EQ(movegem(-1, mage, nat_a, 3), 0) << "from the treasury neither";
    EXPECT_EQ(kingdom[nat_a].gems[3], 5);
    // A mercenary neither gives nor receives.
    unit[com[1].unr].homelnr = -2;
    EXPECT_EQ(movegem(1, -1, nat_a, 3), 0);
    EXPECT_EQ(movegem(-1, 1, nat_a, 3), 0);
}

TEST_F(GemMoves, StealingFromACommanderWithoutGems)
{
    mkmage(1, home);
    for (int k = 0; k < 10; k++) com[mage].gems[k] = 0, com[1].gems[k] = 0;
    const gamerndstate keep = gamernd;
    EXPECT_EQ(stealgems(mage, 1, 5, 0), 0);
    com[mage].gems[5] = 3;
    com[1].gems[0] = 39;
    EXPECT_EQ(stealgems(mage, 1, 5, 0), 1) << "the receiver's forty";
    EXPECT_EQ(com[1].gems[5], 1);
    com[1].gems[0] = 0;
    // Kind 1 draws fire .. glamour only: death gems are drawn, blood never.
    com[mage].gems[8] = 4;
    const int got = stealgems(mage, 1, 10, 1);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(com[mage].gems[8], 4);
    gamernd = keep;
}
