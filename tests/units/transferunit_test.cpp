// Moving a unit into a commander's squads: every refusal with both keep
// modes, the new squad and its remembered set-up, and what a move does to
// the army's host order, a mount group and a Skirmish squad left behind.
#include <gtest/gtest.h>

#include "tests/orders/batfix.h"
#include "units/transferunit.h"
#include "world/units/mountgroup.h"

using namespace batfix;

namespace {

class Transfer : public BatFix {
protected:
    void TearDown() override
    {
        // The remembered set-up is a global that one test fills. It is emptied here so that new
        // squads in later tests start without it.
        newsquadsetup = {};
        BatFix::TearDown();
    }
};

// Names the kind of commander a row wants; the loop in the next test turns it into type, province
// and flags.
enum captain : int { plain, elsewhere, merc, small, fullarmy, undeadonly };

TEST_F(Transfer, RefusalsPerCodeAndKeepMode)
{
    struct row {
        const char *name;
        int mnr;        // the unit moved
        captain who;
        int squadunit;  // type already in the target squad, -1 none
        int result;
    };
    const row rows[] = {
        {"a footman joins", FOOT, plain, FOOT, 1},
        {"a commander of another province", FOOT, elsewhere, -1, 0},
        {"a mercenary", FOOT, merc, -1, -1},
        {"a giant needs a larger commander", GIANT, small, -1, -4},
        {"a statue may not join footmen", STATUE, plain, FOOT, -3},
        {"a footman may not join statues", FOOT, plain, STATUE, -3},
        {"a commander who leads nobody", FOOT, fullarmy, -1, -2},
        {"a shade under an ordinary leader", SHADE, plain, -1, -1},
        {"a footman under an undead-only leader", FOOT, undeadonly, -1, -1},
    };
    // Each row runs with both keep modes, because the result code must be the same while the squad
    // left to a refused unit differs.
    for (const row &r : rows)
        for (int keep = 0; keep <= 1; keep++) {
            SCOPED_TRACE(std::string(r.name) + (keep ? " (keep 1)" : " (keep 0)"));
            // Commander 1 owns the squad the unit starts in, which makes it visible whether a
            // refused unit stays there.
            const int old = comat(1, 1, FOOT, HOME, true);
            // NOBODY is a type that cannot lead. The undead-only leader uses it too and gets its
            // one kind of leadership from the flag added below.
            const int mnr = r.who == fullarmy ? NOBODY : r.who == undeadonly ? NOBODY : FOOT;
            const int c = comat(0, 0, mnr, r.who == elsewhere ? NEAR : HOME, true);
            if (r.who == merc) unit[0].homelnr = -2;
            if (r.who == undeadonly) monster[NOBODY].flags2 |= m2_okundeadleader;
            // Unit 20 may still stand in the target squad from the pass before, which would spoil
            // the rows that need an empty squad.
            clearunit(20);
            if (r.squadunit >= 0) insquad(unitat(20, r.squadunit), keyof(c, 0));
            const int u = insquad(unitat(10, r.mnr), keyof(old, 0));
            EXPECT_EQ(transferunit(u, c, keyof(c, 0), keep), r.result);
            // On success the unit holds the target key. When refused, keep 0 leaves it in its old
            // squad and keep 1 leaves it in none, -1.
            const int after = r.result == 1 ? keyof(c, 0) : keep ? -1 : keyof(old, 0);
            EXPECT_EQ(unit[u].squad, after);
            // The flag sits on the monster type and not on a unit, so it would carry over to later
            // passes.
            monster[NOBODY].flags2 &= ~m2_okundeadleader;
        }
}

TEST_F(Transfer, NoCommanderLeavesTheUnitInTheGarrison)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    // The unit starts in a squad, so -1 afterwards shows that it was really taken out.
    const int u = insquad(unitat(10, FOOT), keyof(c, 3));
    EXPECT_EQ(transferunit(u, -1, -1, 0), 1);
    EXPECT_EQ(unit[u].squad, -1);
    EXPECT_EXIT(transferunit(-1, c, -1, 0), testing::ExitedWithCode(1), "tu1");
}

TEST_F(Transfer, ANewSquadTakesTheRememberedSetUp)
{
    const int c = comat(0, 0);
    // Slot 0 is taken by hand, so the new squad has to open in slot 1.
    com[c].squad[0] = keyof(c, 0);
    // The five values are order, target, x, y and flag. They all differ, so two swapped fields
    // would be noticed.
    newsquadsetup = {2, 3, -4, 5, 1};
    const int u = unitat(10, FOOT);
    EXPECT_EQ(transferunit(u, c, -1, 0), 1);
    // The caller passed -1 and does not know the key; the new one is read back from the commander.
    const int key = com[c].squad[1];
    EXPECT_GE(key, 0);
    EXPECT_EQ(unit[u].squad, key);
    EXPECT_EQ(com[c].batorder[1], 2);
    EXPECT_EQ(com[c].battarget[1], 3);
    EXPECT_EQ(com[c].squadx[1], -4);
    EXPECT_EQ(com[c].squady[1], 5);
    EXPECT_EQ(com[c].squadflag[1], 1);
}

TEST_F(Transfer, ARefusedNewSquadIsClosedAgain)
{
    const int c = comat(0, 0);
    const int u = unitat(10, GIANT);
    // The giant is too large for this commander. After the refusal the slot must be -1 again, or
    // the commander would be left with an empty squad.
    EXPECT_EQ(transferunit(u, c, -1, 1), -4);
    for (int s = 0; s < COMSQUADS; s++) EXPECT_EQ(com[c].squad[s], -1) << s;
}

TEST_F(Transfer, FiveSquadsFullGivesTheFirst)
{
    // The last argument opens all five squads, so a request for a new one finds no free slot and
    // falls back to the first.
    const int c = comat(0, 0, FOOT, HOME, true);
    const int u = unitat(10, FOOT);
    EXPECT_EQ(transferunit(u, c, -1, 0), 1);
    EXPECT_EQ(unit[u].squad, keyof(c, 0));
}

TEST_F(Transfer, AMountGroupMovesTogether)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    const int k = unitat(10, KNIGHT), h = unitat(11, HORSE);
    fxcommon::mkgroup(k, {h});
    // Only the rider is named in the call; the horse has to follow through the group.
    EXPECT_EQ(transferunit(k, c, keyof(c, 2), 0), 1);
    EXPECT_EQ(unit[k].squad, keyof(c, 2));
    EXPECT_EQ(unit[h].squad, keyof(c, 2));
}

TEST_F(Transfer, TheLastWildOneLeavingASkirmishSquadMakesItABox)
{
    const int c = comat(0, 0, FOOT, HOME, true);
    const int other = comat(1, 1, FOOT, HOME, true);
    com[c].squadflag[0] = 3;
    const int w1 = insquad(unitat(10, WILD), keyof(c, 0));
    const int w2 = insquad(unitat(11, WILD), keyof(c, 0));
    // The footman stays behind, so the squad is not empty when its formation changes. Flag 3 must
    // hold while w2 is still there and drop to 0 once the last WILD unit has gone.
    insquad(unitat(12, FOOT), keyof(c, 0));
    EXPECT_EQ(transferunit(w1, other, keyof(other, 0), 0), 1);
    EXPECT_EQ(com[c].squadflag[0], 3);
    EXPECT_EQ(transferunit(w2, other, keyof(other, 0), 0), 1);
    EXPECT_EQ(com[c].squadflag[0], 0);
}

TEST_F(Transfer, AnOpenUnitEndsASneak)
{
    struct row {
        const char *name;
        int lnr, dest, order;
    };
    // The commander starts with order 2, the sneak. The footman cannot sneak, so the order becomes
    // 1, a normal move, only at home with a destination, and 0 otherwise.
    const row rows[] = {
        {"at home with a destination: move on", HOME, NEAR, 1},
        {"at home without one: stay", HOME, 0, 0},
        {"abroad: stay", ABROAD, NEAR, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const int c = comat(0, 0, FOOT, r.lnr, true);
        com[c].hostorder = 2;
        com[c].orderarg[0] = r.dest;
        // The unit is put in the commander's own province, as a transfer from another province
        // would be refused with 0.
        const int u = unitat(10, FOOT, r.lnr);
        EXPECT_EQ(transferunit(u, c, keyof(c, 0), 0), 1);
        EXPECT_EQ(com[c].hostorder, r.order);
    }
}

}  // namespace
