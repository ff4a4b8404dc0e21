// Mind vessels, move validation, queue checks and recycling.
#include "host/armies/unitchecks.h"

#include "units/unitfx.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"

using namespace armiesfix;

namespace {

// Checks the upkeep the host does on units and orders: the bond between a master and his mind
// vessel, moves that cannot be carried out, recruitment queues under siege, the reuse of dead
// units' slots and the presence of a nation's god. Tests change the global unit, commander and
// land records by hand, call one check and read the same records back. Links between units are
// held as unit numbers on both sides, so several tests break one side and see what becomes of the
// other.
class UnitChecks : public Armies {
protected:
    // A master commander and his vessel, each pointing at the other.
    void pair(int *master, int *vessel)
    {
        *master = army(ATT, 2, 0);
        *vessel = army(ATT, 2, 0);
        const int mu = com[*master].unr, vu = com[*vessel].unr;
        // The number is stored plus one, so that 0 can mean no link and unit 0 can still be named.
        setunitfx(mu, static_cast<ukey>(fx_master), vu + 1);
        setunitfx(vu, static_cast<ukey>(fx_vessel), mu + 1);
    }
};

TEST_F(UnitChecks, VesselTakesItsMastersAstralLevel)
{
    struct row {
        int own, vessel;
    } rows[] = {{9, 7}, {6, 5}, {5, 5}, {3, 3}, {11, 8}};
    // Levels up to 5 pass unchanged, and above that half the excess counts, rounded down: 11 gives
    // 5 + 6 / 2 = 8, and 6 gives 5.
    for (const row &r : rows) {
        SCOPED_TRACE(r.own);
        int m, v;
        pair(&m, &v);
        com[m].path[4] = static_cast<uint8_t>(r.own);
        // Makes sure that nothing else adds to the level, or the expected values would not follow
        // from the row.
        ASSERT_EQ(gm(m, 4), r.own);
        mindvessels();
        EXPECT_EQ(com[v].path[4], r.vessel);
    }
}

TEST_F(UnitChecks, VesselOfAMasterPointingElsewhereDies)
{
    int m, v;
    pair(&m, &v);
    const int other = newunit(runfix::mon_soldier, ATT, 2, 0);
    // The vessel still names this master, but the bond no longer runs both ways, and it is the
    // vessel that dies.
    setunitfx(com[m].unr, static_cast<ukey>(fx_master), other + 1);
    mindvessels();
    EXPECT_LE(unit[com[v].unr].hp, 0);
    EXPECT_GT(unit[com[m].unr].hp, 0);
}

TEST_F(UnitChecks, MasterOfADeadVesselIsFreed)
{
    int m, v;
    pair(&m, &v);
    unit[com[v].unr].hp = 0;
    mindvessels();
    EXPECT_EQ(getunitfx(com[m].unr, static_cast<ukey>(fx_master)), 0);
}

TEST_F(UnitChecks, MoveOrderWithoutTargetIsKept)
{
    const int c = army(ATT, 2, 0);
    order(c, ho_move, 0);
    validatemoves();
    EXPECT_EQ(com[c].hostorder, ho_move);
    // A province four steps away cannot be reached in one month.
    order(c, ho_move, 6);
    validatemoves();
    EXPECT_EQ(com[c].hostorder, ho_defend);
}

TEST_F(UnitChecks, BesiegedProvinceLosesBothQueuesWithoutRefund)
{
    landrec &x = land[2];
    x.fortnr = 1;
    // DEF owns the land and ATT the fort, which is what makes the province besieged.
    x.fortowner = ATT;
    x.ncomq = 1;
    x.comq[0] = runfix::mon_captain;
    x.comqval[0] = 40;
    x.nunitq = 2;
    x.unitq[0] = x.unitq[1] = runfix::mon_soldier;
    x.unitqval[0] = x.unitqval[1] = 10;
    kingdom[ATT].gold = 100;
    kingdom[DEF].gold = 100;
    checkqueues(2, 0);
    EXPECT_EQ(x.ncomq, 0);
    EXPECT_EQ(x.nunitq, 0);
    // The queued commander and soldiers cost 60 in all; neither the fort's owner nor the land's
    // gets it back.
    EXPECT_EQ(kingdom[ATT].gold, 100);
    EXPECT_EQ(kingdom[DEF].gold, 100);
}

TEST_F(UnitChecks, RecyclingSparesRidersGodsAndTheWaiting)
{
    const int leader = newunit(runfix::mon_soldier, ATT, 2, 0);
    const int rider = newunit(runfix::mon_soldier, ATT, 2, 0);
    unit[leader].master = -2;
    // The leader still refers to the rider's slot, so it must not be freed although the rider is
    // dead.
    unit[leader].mount[0] = rider;
    unit[rider].master = leader;
    unit[rider].hp = 0;
    const int god = newunit(runfix::mon_soldier, ATT, 2, 0);
    unit[god].flags2 |= uint64_t{1} << 10;
    unit[god].hp = 0;
    const int waiting = newunit(runfix::mon_soldier, ATT, 2, 0);
    unit[waiting].lnr = -18;
    unit[waiting].hp = 0;
    const int dead = newunit(runfix::mon_soldier, ATT, 2, 0);
    unit[dead].hp = 0;
    const int last = newunit(runfix::mon_soldier, ATT, 2, 0);
    recycle();
    EXPECT_GT(unit[rider].mnr, 0);
    EXPECT_GT(unit[god].mnr, 0);
    EXPECT_GT(unit[waiting].mnr, 0);
    EXPECT_LE(unit[dead].mnr, 0);
    // The last unit lives in the highest slot, so freeing a dead one below it must not lower the
    // mark.
    EXPECT_EQ(highestunit, last);
}

TEST_F(UnitChecks, GodPresenceFollowsTheLivingGod)
{
    const int n = ATT;
    dominion[n].dint = 0;
    godpresence();
    EXPECT_EQ(dominion[n].dint, 0);  // the fixture's god stands far away
    const int g = com[kingdom[n].god].unr;
    // At this place the god's absence turns a dint of 0 into -1, while a value already set stays.
    unit[g].lnr = -7;
    godpresence();
    EXPECT_EQ(dominion[n].dint, -1);
    dominion[n].dint = 3;  // left alone
    godpresence();
    EXPECT_EQ(dominion[n].dint, 3);
}

}  // namespace
