// Swallowing and digestion, blood slaves and the god's blessing.
#include "tests/battle/combat/combatfix.h"

#include "world/battle/combatkeys.h"
#include "battle/combat/swallow.h"
#include "battle/units/batops.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"

using namespace combatfix;

namespace {

// Follows units that are swallowed, blood slaves that suffer for their mage, and the blessing of
// sacred units. A swallowed unit leaves its square, and its position fields then record its state:
// batx -2 with the swallower's number in baty while it is held, or batx -1 when it is gone. The
// swallower's death, brought about through damage, decides what becomes of those held. Slaves sets
// a commander on row 5 with slaves at measured distances, so that reach and order can be told from
// which of them lose hit points.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
// The effect key that marks a slave as the mage's own, used by the sacrifice test.
constexpr ukey slaveof = static_cast<ukey>(687);

class Swallow : public Combat {};

TEST_F(Swallow, HeldInsideDigestedAndFreed)
{
    setmonattr(mon_giant, bk::digest, 3);
    const int h = mk(1, mon_giant, LEFT, 5, 5);
    const int v = mk(2, mon_man, RIGHT, 6, 5);
    swallow(h, v, SWALLOW_HOLD);
    EXPECT_EQ(unit[v].batx, -2);
    EXPECT_EQ(unit[v].baty, h);
    EXPECT_EQ(battlefield.unit[6][5][0], -1) << "gone from its square";
    EXPECT_TRUE(logged("Man was swallowed by Giant"));
    swalloweffect(v);
    // Digestion 3 takes the man from 20 to 17, and being freed below costs him nothing more.
    EXPECT_EQ(unit[v].hp, 17);
    EXPECT_TRUE(logged("Swallowed Man took 3 points of damage from digestion"));
    // The swallower dies while the battle goes on: what it held comes out.
    damage(-1, h, 5000, 0, 0, 2);
    EXPECT_GE(unit[v].batx, 0);
    EXPECT_EQ(unit[v].hp, 17);
    EXPECT_TRUE(logged("Man was freed"));
}

// What a dying swallower held comes out in unit order, whatever the order it
// was swallowed in; what another swallower holds stays inside.
TEST_F(Swallow, WhatWasHeldComesOutInUnitOrder)
{
    const int h = mk(1, mon_giant, LEFT, 5, 5);
    const int other = mk(2, mon_other, RIGHT, 6, 5);
    const int man = mk(4, mon_man, RIGHT, 6, 6);
    const int h2 = mk(5, mon_giant, LEFT, 9, 5);
    const int kept = mk(3, mon_twohead, RIGHT, 8, 5);
    // Unit 4 goes in before unit 2, against their numbers, so coming out as 2 then 4 cannot be
    // mistaken for the order of swallowing.
    swallow(h, man, SWALLOW_HOLD);
    swallow(h2, kept, SWALLOW_HOLD);
    swallow(h, other, SWALLOW_HOLD);
    damage(-1, h, 5000, 0, 0, 2);
    const std::string log = logtext();
    const size_t o = log.find("Other was freed"), m = log.find("Man was freed");
    // Both lines must be present before their places are compared; a missing one gives npos, which
    // would make the comparison meaningless.
    ASSERT_NE(o, std::string::npos);
    ASSERT_NE(m, std::string::npos);
    EXPECT_LT(o, m);
    EXPECT_GE(unit[other].batx, 0);
    EXPECT_GE(unit[man].batx, 0);
    EXPECT_EQ(unit[kept].batx, -2);
    EXPECT_EQ(unit[kept].baty, h2);
    EXPECT_FALSE(logged("Twohead was freed"));
    // Killing the second swallower shows that the unit was still held and not lost.
    damage(-1, h2, 5000, 0, 0, 2);
    EXPECT_TRUE(logged("Twohead was freed"));
    EXPECT_GE(unit[kept].batx, 0);
}

TEST_F(Swallow, OnceTheBattleIsDecidedTheSwallowedDieWithTheSwallower)
{
    const int h = mk(1, mon_giant, LEFT, 5, 5);
    const int v = mk(2, mon_man, RIGHT, 6, 5);
    swallow(h, v, SWALLOW_HOLD);
    // The one difference from the test that frees the victim: with the battle over, the
    // swallower's death kills it.
    batover = 1;
    damage(-1, h, 5000, 0, 0, 2);
    EXPECT_LE(unit[v].hp, 0);
    EXPECT_TRUE(logged("Man died when swallowed"));
}

TEST_F(Swallow, SwallowedAwayNeverComesBack)
{
    const int h = mk(1, mon_giant, LEFT, 5, 5);
    const int v = mk(2, mon_man, RIGHT, 6, 5);
    unit[v].squad = 8 * 19000;
    swallow(h, v, SWALLOW_AWAY);
    // Swallowed away, the unit leaves the battle's land and its squad, and batx is -1 instead of
    // -2, so the swallower's death does not bring it back.
    EXPECT_EQ(unit[v].lnr, -11);
    EXPECT_EQ(unit[v].squad, -1);
    EXPECT_EQ(unit[v].batx, -1);
    damage(-1, h, 5000, 0, 0, 2);
    EXPECT_EQ(unit[v].batx, -1);
    EXPECT_EQ(unit[v].lnr, -11);
    EXPECT_EQ(unit[v].hp, 20);
}

TEST_F(Swallow, IncorporatingHealsByWhatWasLeft)
{
    setmonattr(mon_giant, bk::incorporate, 5);
    const int h = mk(1, mon_giant, LEFT, 5, 5);
    // The giant is wounded first so that healing has room to show.
    unit[h].hp = 1000;
    const int v = mk(2, mon_man, RIGHT, 6, 5);
    swallow(h, v, SWALLOW_HOLD);
    // The attribute is 5 but only 2 hit points are left to take, so the giant goes from 1000 to
    // 1002, not 1005.
    unit[v].hp = 2;
    swalloweffect(v);
    EXPECT_LE(unit[v].hp, 0);
    EXPECT_EQ(unit[v].batx, -1);
    EXPECT_EQ(unit[h].hp, 1002);
    EXPECT_TRUE(logged("Giant healed 2 points of damage by digesting"));
}

TEST_F(Swallow, ABadSwallowerStops)
{
    const int v = mk(2, mon_man, RIGHT);
    unit[v].batx = -2;
    // MAXUNITS is one past the last valid unit number, and the error line prints the victim and
    // this number.
    unit[v].baty = MAXUNITS;
    EXPECT_EXIT(swalloweffect(v), ::testing::ExitedWithCode(1), "bad swallower 2 600000");
}

class Slaves : public Combat {
protected:
    int mage = -1;
    void SetUp() override
    {
        Combat::SetUp();
        mage = mk(1, mon_man, RIGHT, 5, 5);
        basecom(0, mage);
    }
    // Puts a slave on the mage's row, so its distance is x - 5, and sets its hit points so that
    // the share it takes can be read off.
    int slave(int unr, int x, int hp)
    {
        mk(unr, mon_slave, RIGHT, x, 5);
        unit[unr].hp = static_cast<int16_t>(hp);
        return unr;
    }
};

TEST_F(Slaves, PainIsSpreadInUnitOrderWithinReach)
{
    slave(10, 6, 3);
    slave(11, 7, 3);
    slave(12, 13, 5);
    slave(13, 14, 5);  // 9 squares away
    // The 7 points go 3, 3 and 1: units 10 and 11 die and unit 12, 8 squares away, drops from 5 to
    // 4.
    EXPECT_EQ(damageslaves(0, 7), 7);
    EXPECT_LE(unit[10].hp, 0);
    EXPECT_LE(unit[11].hp, 0);
    EXPECT_EQ(unit[12].hp, 4);
    EXPECT_EQ(unit[13].hp, 5);
    EXPECT_TRUE(logged("Was damaged 3 HP by pain transfer from"));
    EXPECT_TRUE(logged("Was damaged 1 HP by pain transfer from"));
}

TEST_F(Slaves, AMageWithPainTransferSharesHalfHisWounds)
{
    slave(10, 6, 5);
    slave(11, 7, 5);
    unit[mage].flags |= bit(9);
    // Half of the 10 stays with the mage, 20 to 15, and the other 5 kill unit 10 exactly, so unit
    // 11 is not touched.
    EXPECT_EQ(damage(-1, mage, 10, 0, 0, 2), 5);
    EXPECT_EQ(unit[mage].hp, 15);
    EXPECT_LE(unit[10].hp, 0);
    EXPECT_EQ(unit[11].hp, 5);
    unit[11].hp = 10;
    // The call still returns 1 although the mage loses nothing, so the result is not always his
    // own loss.
    EXPECT_EQ(damage(-1, mage, 1, 0, 0, 2), 1) << "the slaves took the whole blow";
    EXPECT_EQ(unit[mage].hp, 15);
}

TEST_F(Slaves, SacrificeTakesTheMagesOwnSlavesFirst)
{
    slave(10, 6, 5);
    slave(11, 7, 5);
    setunitfx(11, slaveof, 1);
    slave(12, 8, 5);
    slave(13, 14, 5);
    // Unit 11 bears the mark and goes first; the second place falls to unit 10, ahead of unit 12.
    EXPECT_EQ(killslaves(0, 2), 2);
    EXPECT_LE(unit[11].hp, 0);
    EXPECT_LE(unit[10].hp, 0);
    EXPECT_EQ(unit[12].hp, 5);
    // Five are asked for but only unit 12 is left within reach, and the result counts those
    // actually killed.
    EXPECT_EQ(killslaves(0, 5), 1) << "the one 9 squares away is out of reach";
    EXPECT_EQ(unit[13].hp, 5);
}

TEST_F(Slaves, BadCommanderStops)
{
    EXPECT_EXIT(killslaves(MAXCOMS, 1), ::testing::ExitedWithCode(1), "killslaves: bad cnr");
    EXPECT_EXIT(damageslaves(MAXCOMS, 1), ::testing::ExitedWithCode(1), "damageslaves: bad cnr");
    basecom(3, mage);
    // Commander number 3 is valid here but has no unit, which is the second check in damageslaves.
    com[3].unr = -1;
    EXPECT_EXIT(damageslaves(3, 1), ::testing::ExitedWithCode(1), "damageslaves: bad u");
}

TEST_F(Combat, BlessingOnceOnly)
{
    mkmon(mon_other, "Priest", 10, 2, 10, mf_holy);
    const int u = mk(1, mon_other, RIGHT, 3, 3);
    blessunit(u);
    EXPECT_TRUE(unit[u].flags & bit(uf1_blessed));
    // The whole record is copied and compared byte by byte, so a change in any field would show.
    const unitrec before = unit[u];
    blessunit(u);
    EXPECT_EQ(std::memcmp(&before, &unit[u], sizeof before), 0) << "blessing the blessed changes nothing";
    const int d = mk(2, mon_other, RIGHT, 3, 4);
    monster[mon_man].flags |= mf_undead;
    const int z = mk(3, mon_man, RIGHT, 3, 5);
    blessunit(z);
    EXPECT_FALSE(unit[z].flags & bit(uf1_blessed)) << "the undead that are not sacred get nothing";
    // This unit is of the same sacred type as the first, so only its death can withhold the
    // blessing.
    unit[d].hp = 0;
    blessunit(d);
    EXPECT_FALSE(unit[d].flags & bit(uf1_blessed));
}

}  // namespace
