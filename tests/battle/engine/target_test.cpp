// Whom a unit aims at: the quick range check, the precise shot that
// ignores friendly fire, the rearmost enemy, and weapons of the mind that
// never aim at the mindless.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/engine/dispatch.h"
#include "battle/orders/target.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "world/tables/weapon.h"

using namespace bffix;

namespace {

constexpr int A = 20, B = 21;
constexpr int ARCHER = 41, FOOT = 42, MINDLESS = 43, BIG = 44;
constexpr int BOW = 30;

class Target : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(40, 30);
        setgamernd(5);
        std::memset(&weapon[BOW], 0, sizeof weapon[BOW]);
        std::strcpy(weapon[BOW].name, "Fixture bow");
        weapon[BOW].range = 12;
        weapon[BOW].dmg = 5;
        sizemon(ARCHER, 2);
        clearmonweapons(ARCHER);
        addmonweapon(ARCHER, BOW);
        sizemon(FOOT, 2);
        sizemon(MINDLESS, 2);
        monstats m;
        m.mor = 50;
        setmonstats(MINDLESS, m);
        sizemon(BIG, 6);
    }
    int at(int unr, int mnr, int nation, int x, int y)
    {
        mkunit(unr, mnr, nation);
        put(unr, x, y);
        return unr;
    }
};

TEST_F(Target, QuickCheckNeedsAnEnemyCloserThanTheRange)
{
    const int s = at(0, ARCHER, A, 5, 10);
    at(1, FOOT, B, 17, 10);  // 12 squares away
    EXPECT_EQ(gettarget(A, targ_any, s, 3, 0), -1);
    EXPECT_EQ(gettarget(A, targ_any, s, 0, 0), 1);  // no range limit in mode 0
    at(2, FOOT, B, 16, 10);  // 11 squares away
    EXPECT_EQ(gettarget(A, targ_any, s, 3, 0), 2);
}

TEST_F(Target, PreciseShotIgnoresFriendlyFire)
{
    const int s = at(0, ARCHER, A, 5, 10);
    at(1, FOOT, B, 10, 10);
    // Two friends of the archer next to the enemy: not a safe square.
    at(2, FOOT, A, 11, 10);
    at(3, FOOT, A, 9, 10);
    struct row {
        int att, expect;
    } rows[] = {{20, -1}, {21, 1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.att);
        weapon[BOW].att = static_cast<int16_t>(r.att);
        EXPECT_EQ(gettarget(A, targ_any, s, 3, 0), r.expect);
    }
}

TEST_F(Target, ASingleEnemyIsAlwaysTheRearmost)
{
    rightplayer = B;
    leftplayer = A;
    const int s = at(0, FOOT, A, 2, 2);
    at(1, FOOT, B, 30, 20);
    for (int seed = 1; seed <= 20; seed++) {
        setgamernd(seed);
        EXPECT_EQ(gettarget(A, targ_rearmost, s, 0, 0), 1);
    }
}

TEST_F(Target, ClosestEnemyWinsByDistance)
{
    const int s = at(0, FOOT, A, 10, 10);
    at(1, FOOT, B, 30, 10);
    at(2, FOOT, B, 14, 10);
    at(3, FOOT, B, 22, 12);
    EXPECT_EQ(gettarget(A, targ_closest, s, 0, 0), 2);
    unit[2].order = 5;  // a routing enemy counts 50 further off
    EXPECT_EQ(gettarget(A, targ_closest, s, 0, 0), 3);
}

TEST_F(Target, MindWeaponFindsNoMindlessTarget)
{
    weapon[BOW].flags = wf_mind;
    const int s = at(0, ARCHER, A, 5, 10);
    at(1, MINDLESS, B, 8, 10);
    at(2, MINDLESS, B, 9, 12);
    for (int type : {targ_any, targ_commander, targ_closest, targ_rearmost, targ_large}) {
        for (int mode : {0, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " mode " << mode);
            EXPECT_EQ(gettarget(A, type, s, mode, 0), -1);
        }
    }
    weapon[BOW].flags = 0;
    EXPECT_GE(gettarget(A, targ_any, s, 0, 0), 1);
}

TEST_F(Target, LargeTargetsTakeSizeSixOnlyAfterAQuarterOfTheDraws)
{
    const int s = at(0, FOOT, A, 5, 5);
    for (int u = 1; u < 60; u++) at(u, BIG, B, 20 + u % 10, 5 + u % 7);
    const int n = (highestunit + 1) / 2;  // 30 draws
    for (int seed : {3, 11, 2024}) {
        SCOPED_TRACE(seed);
        // The same draws the search makes: the first enemy drawn once a
        // quarter of them has gone by.
        setgamernd(seed);
        int expect = -1;
        for (int i = 0; i < n && expect < 0; i++) {
            const int t = rndn(highestunit + 1);
            if (t != 0 && i >= n / 4) expect = t;
        }
        setgamernd(seed);
        EXPECT_EQ(gettarget(A, targ_large, s, 0, 0), expect);
    }
}

TEST_F(Target, NoEnemyAtAll)
{
    const int s = at(0, FOOT, A, 5, 5);
    at(1, FOOT, A, 6, 5);
    at(2, FOOT, OBJECTNATION, 7, 5);
    EXPECT_EQ(gettarget(A, targ_any, s, 0, 0), -1);
    EXPECT_EQ(gettarget(A, targ_any, 99999, 0, 0), -1);
}

// Holding fire, an archer shoots at a random enemy within its range: a
// rider far beyond the range is not singled out, and the archer aims at the
// footman in reach whatever the draws.
TEST_F(Target, HoldFireShootsAtAnEnemyInRange)
{
    constexpr int RIDER = 45;
    sizemon(RIDER, 3);
    monstats m;
    m.size = 3;
    m.ap = 24;  // fast enough to count as cavalry
    setmonstats(RIDER, m);
    for (int seed = 1; seed <= 20; seed++) {
        SCOPED_TRACE(seed);
        field(40, 30);
        const int s = at(0, ARCHER, A, 5, 10);
        unit[s].ammo[0] = 10;
        at(1, FOOT, B, 12, 10);   // 7 squares away
        at(2, RIDER, B, 38, 25);  // far beyond the bow
        setgamernd(seed);
        EXPECT_EQ(randomfire(s), 1);
        EXPECT_EQ(unit[s].actionstate, -9) << "aiming";
        EXPECT_EQ(unit[s].preptarget, 1);
    }
}

}  // namespace
