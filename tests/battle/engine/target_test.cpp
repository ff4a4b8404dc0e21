// Whom a unit aims at: the quick range check, the precise shot that
// ignores friendly fire, the rearmost enemy, and weapons of the mind that
// never aim at the mindless.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/engine/dispatch.h"
#include "battle/orders/target.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/battle/magic/choicebattles.h"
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

// The quick look for an enemy in range reads the squares the battle keeps
// in use once their list is built: the same answer as reading every square
// of the box, on the field's edges, at the range's rim and past the box's
// corners, for friends, objects and the fallen.
TEST_F(Target, QuickCheckFromTheListedSquaresIsTheBoxs)
{
    struct other {
        int mnr, nation, x, y, hp;
    };
    struct scene {
        const char *what;
        int x, y;  // the archer
        std::vector<other> others;
        int found;  // whom the first draws find in mode 3, -1 none near
    };
    const scene scenes[] = {
        {"enemy 11 away", 5, 10, {{FOOT, B, 16, 10, 10}}, 1},
        {"enemy at the range", 5, 10, {{FOOT, B, 17, 10, 10}}, -1},
        {"enemy on the box's corner", 5, 10, {{FOOT, B, 14, 19, 10}}, -1},
        {"enemy inside the corner", 5, 10, {{FOOT, B, 12, 17, 10}}, 1},
        {"friends only", 5, 10, {{FOOT, A, 6, 10, 10}, {FOOT, A, 8, 12, 10}}, -1},
        {"objects only", 5, 10, {{FOOT, OBJECTNATION, 7, 10, 10}}, -1},
        {"a fallen enemy", 5, 10, {{FOOT, B, 7, 10, 0}}, -1},
        // The friend in the way spares the enemy in mode 3.
        {"a friend before the enemy on its square", 5, 10, {{FOOT, A, 9, 11, 10}, {FOOT, B, 9, 11, 10}}, -1},
        {"archer on the field's corner", 0, 0, {{FOOT, B, 3, 4, 10}, {FOOT, B, 0, 11, 10}}, 2},
        {"archer on the far edge", 39, 29, {{FOOT, B, 39, 19, 10}, {FOOT, B, 30, 25, 10}}, 2},
        {"enemy left of the box", 20, 10, {{FOOT, B, 8, 10, 10}, {FOOT, B, 31, 10, 10}}, 2},
    };
    for (const scene &sc : scenes) {
        SCOPED_TRACE(sc.what);
        for (int mode : {3, 5}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode);
            auto looked = [&](int road) {
                field(40, 30);
                const int s = at(0, ARCHER, A, sc.x, sc.y);
                for (size_t i = 0; i < sc.others.size(); i++) {
                    const other &o = sc.others[i];
                    at(int(i) + 1, o.mnr, o.nation, o.x, o.y);
                    unit[i + 1].hp = static_cast<int16_t>(o.hp);
                }
                rebuildfieldsquares();
                nearwalkmode = road;
                setgamernd(5);
                const int t = gettarget(A, targ_any, s, mode, 0);
                nearwalkmode = 0;
                return t;
            };
            const int64_t checks = nearwalkchecks, misses = nearwalkmisses;
            const int plain = looked(-1);
            // The range of mode 5 is 11: the draws decide who is shot.
            if (mode == 3) {
                EXPECT_EQ(plain, sc.found);
            }
            EXPECT_EQ(looked(0), plain);
            EXPECT_EQ(looked(1), plain);
            EXPECT_EQ(nearwalkchecks, checks + 1);
            EXPECT_EQ(nearwalkmisses, misses);
        }
    }
}

// Archers firing at what comes near in battles of mixed armies and in the
// arena: the battles of the quick look from the listed squares are those
// of reading the whole box, and every answer is the box's.
class TargetNearRoad : public choicebattles::roadtest {
protected:
    TargetNearRoad() : roadtest(nearwalkmode) {}
};

TEST_F(TargetNearRoad, MixedBattlesAreThePlainOnes)
{
    choicebattles::mixedareplain(nearwalkmode);
}

TEST_F(TargetNearRoad, ArenaBattlesAreThePlainOnes)
{
    choicebattles::arenaisplain(nearwalkmode);
}

TEST_F(TargetNearRoad, AnswersAreTheBoxs)
{
    const int64_t checks = nearwalkchecks, misses = nearwalkmisses;
    const std::string checked = choicebattles::mixed(100, 1014, nearwalkmode, 1);
    EXPECT_EQ(nearwalkmisses, misses);
    EXPECT_GT(nearwalkchecks - checks, 1000);
    EXPECT_EQ(choicebattles::mixed(100, 1014, nearwalkmode, -1), checked);
}

}  // namespace
