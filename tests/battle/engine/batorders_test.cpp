// Orders during the battle: what a squad member takes from its squad, what
// a commander chooses for himself, and the cleaning of orders whose target
// fled, was passed or became too risky to shoot at.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/orders/batorders.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/world/fixture_common.h"
#include "world/armies/squad.h"
#include "world/tables/weapon.h"

using namespace bffix;

namespace {

constexpr int A = 20, B = 21;
constexpr int ARCHER = 41, FOOT = 42;
constexpr int BOW = 30;
constexpr int SQ = 20 * 19000 + 1, ENEMYSQ = 21 * 19000 + 1;

class Orders : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(40, 20);
        setgamernd(8);
        leftplayer = A;
        rightplayer = B;
        armyrouted = -1;
        std::memset(&weapon[BOW], 0, sizeof weapon[BOW]);
        std::strcpy(weapon[BOW].name, "Fixture bow");
        weapon[BOW].range = 12;
        sizemon(ARCHER, 2);
        addmonweapon(ARCHER, BOW);
        sizemon(FOOT, 2);
        // The commander (unit 0) leads squad SQ: units 1..3.
        mkunit(0, FOOT, A);
        put(0, 2, 10);
        fxcommon::basecom(0, 0);
        com[0].squad[0] = SQ;
        for (int u = 1; u <= 3; u++) {
            mkunit(u, ARCHER, A);
            unit[u].squad = SQ;
            put(u, 3, 8 + u);
        }
        // An enemy squad far to the right.
        for (int u = 10; u <= 12; u++) {
            mkunit(u, FOOT, B);
            unit[u].squad = ENEMYSQ;
            put(u, 30, 8 + u - 10);
        }
        clearsquadcache();
    }
};

TEST_F(Orders, SquadMembersTakeTheSquadsOrder)
{
    struct row {
        const char *what;
        int mnr, batorder, formation, expect;
    } rows[] = {
        {"archers told to fire", ARCHER, 2, 0, 4},
        {"archers told to fire and keep distance", ARCHER, 9, 0, 11},
        {"archers told to attack charge", ARCHER, 1, 0, 12},
        {"foot soldiers charge", FOOT, 2, 0, 12},
        {"a formation squad attacks as a squad", FOOT, 1, 2, 15},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        for (int u = 1; u <= 3; u++) unit[u].mnr = static_cast<int16_t>(r.mnr);
        com[0].batorder[0] = static_cast<uint8_t>(r.batorder);
        com[0].squadflag[0] = static_cast<uint8_t>(r.formation);
        receiveorder(1);
        for (int u = 1; u <= 3; u++) {
            EXPECT_EQ(unit[u].order, r.expect) << u;
            EXPECT_EQ(unit[unit[u].ordtarget].owner, B);
        }
    }
}

TEST_F(Orders, CommanderUsesHisScriptFirst)
{
    com[0].comorder = 7;  // his own order: retreat
    com[0].batcval[0] = 0;
    giveselford(0, 0);
    EXPECT_EQ(unit[0].order, 17);
    // A retreating commander keeps to his retreat.
    unit[0].order = 3;
    giveselford(0, 0);
    EXPECT_EQ(unit[0].order, 3);
    // Script used up: his own order decides.
    com[0].batcval[0] = 5;
    unit[0].order = 17;
    giveselford(0, 0);
    EXPECT_EQ(unit[0].order, 3);
    // No order of his own: he attacks when brave, stays behind when not.
    com[0].comorder = 0;
    unit[0].order = 0;
    giveselford(0, 1);
    EXPECT_EQ(unit[0].order, 12);
    unit[0].order = 0;
    giveselford(0, 0);
    EXPECT_EQ(unit[0].order, 18);
}

TEST_F(Orders, FireAtAFleeingSquadIsCleared)
{
    for (int u = 1; u <= 3; u++) {
        unit[u].order = 4;
        unit[u].ordtarget = 10;
        unit[u].ordpar = ENEMYSQ;
        unit[u].ammo[0] = 10;
    }
    batround = 1;
    removeobsoleteorders(A);
    EXPECT_EQ(unit[1].order, 4);
    for (int u = 10; u <= 12; u++) unit[u].order = 5;
    removeobsoleteorders(A);
    for (int u = 1; u <= 3; u++) EXPECT_EQ(unit[u].order, 0) << u;
}

TEST_F(Orders, FireWithoutArrowsIsCleared)
{
    unit[1].order = 4;
    unit[1].ordtarget = 10;
    unit[1].ordpar = ENEMYSQ;
    batround = 1;
    removeobsoleteorders(A);
    EXPECT_EQ(unit[1].order, 0);
}

TEST_F(Orders, HoldOrderLastsTwoRounds)
{
    for (int round : {0, 1, 2}) {
        SCOPED_TRACE(round);
        unit[0].order = 9;
        batround = round;
        removeobsoleteorders(A);
        EXPECT_EQ(unit[0].order, round < 2 ? 9 : 0);
    }
}

TEST_F(Orders, PassedTargetIsForgottenEarlyOnly)
{
    com[0].battarget[0] = 9;  // the rearmost enemy
    for (int round : {2, 4}) {
        SCOPED_TRACE(round);
        unit[1].order = 12;
        unit[1].ordtarget = 10;
        unit[1].ordpar = ENEMYSQ;
        unit[1].batx = 39;  // nine columns past the target
        batround = round;
        removeobsoleteorders(A);
        EXPECT_EQ(unit[1].ordtarget, round == 2 ? -1 : 10);
    }
}

}  // namespace
