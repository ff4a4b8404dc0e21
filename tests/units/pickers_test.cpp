// Random pickers: index-order walks with one draw from the game generator,
// their filters, and the places they accept.
#include "tests/battle/units/unitfix.h"

#include "units/pickers.h"

using namespace unitfix;

namespace {

class Pickers : public UnitLife {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the nation values below are written on top of the world
        // it leaves.
        UnitLife::SetUp();
        kingdom[7].controller = 1;
        kingdom[8].controller = 1;
        kingdom[7].nationnr = 7;
        kingdom[8].nationnr = 8;
    }
};

// The same world and seed give the same pick: the k-th candidate in index
// order for the drawn k.
TEST_F(Pickers, SameSeedSamePickInIndexOrder)
{
    int coms[5];
    // The commanders are made one after another, so the array lists them in rising index order,
    // which is what coms[k] relies on.
    for (int &c : coms)
        c = newcom(mon_mage, 7, 10);
    // If this commander counted as a candidate, the draw would range over six instead of five and
    // the expected k would no longer fit.
    newcom(mon_mage, 8, 10);  // another team
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        setgamernd(seed);
        // The draw is taken once to learn k, then the seed is set again so that randcom meets the
        // same first number. This works only while randcom makes a single draw over exactly the
        // five candidates.
        const int k = rndn(5);
        setgamernd(seed);
        EXPECT_EQ(randcom(10, 7, -1, 1), coms[k]) << seed;
    }
}

TEST_F(Pickers, FortOwnerPlaceAndTeams)
{
    land[11].fortowner = 7;
    land[12].fortowner = 8;
    // This one stands in province 12, whose fort belongs to nation 8, so place -2 must pass it
    // over and leave only the commander in province 11.
    newcom(mon_mage, 7, 12);  // nation 7 in a province held by 8
    const int good = newcom(mon_mage, 7, 11);
    newcom(mon_mage, 8, 12);
    for (int seed = 1; seed < 6; seed++) {
        setgamernd(seed);
        EXPECT_EQ(randcom(-2, 7, -1, 1), good);
    }
    // The third argument excludes nation 7, and province 11 holds nobody else.
    EXPECT_EQ(randcom(11, 7, 7, 1), -1) << "the excluded nation";
    for (int seed = 1; seed < 6; seed++) {
        setgamernd(seed);
        const int e = randenmcom(12, 7, 1);
        ASSERT_GE(e, 0);
        // Province 12 holds commanders of both nations, so the owner shows that nation 7 does not
        // get its own one back.
        EXPECT_EQ(unit[com[e].unr].owner, 8);
    }
}

TEST_F(Pickers, EnemyCommanderModes)
{
    // The path makes the type a mage. The same commander is then tried in three modes: 0 takes it,
    // -1 refuses it for its magic, and 2 refuses it once its morale is set to 50 below.
    addmonpath(mon_mage, 0, 1);
    const int mage = newcom(mon_mage, 8, 12);
    EXPECT_EQ(randenmcom(12, 7, 0), mage);
    EXPECT_EQ(randenmcom(12, 7, -1), -1) << "no mages";
    setmonattr(mon_mage, ukey::morale, 0);
    monster[mon_mage].mor = 50;
    EXPECT_EQ(randenmcom(12, 7, 2), -1) << "no fixed morale";
}

TEST_F(Pickers, MountsAndCoRidersAreNeverPickedAlone)
{
    const int k = newunitd(mon_knight, 7, 10);
    // The leader is dead and the mounts or co-riders live on, so a picker that looked at single
    // units instead of leaders would find one here.
    unit[k].hp = 0;  // only the members live
    for (int seed = 1; seed < 6; seed++) {
        setgamernd(seed);
        EXPECT_EQ(randomunit(10, -1, -1), -1);
        EXPECT_EQ(randenmunit(10, 8), -1);
        EXPECT_EQ(randcom_any(10, -1, 1), -1);
    }
    EXPECT_GE(randomunit2(10, -1, -1, 1, 1, 1), 0) << "members allowed";
}

TEST_F(Pickers, TemporaryUnitsAndTypes)
{
    const int temp = newcom(mon_mage, 7, 10);
    // A batstate of 1 makes the commander temporary. The last argument of randcom2 decides whether
    // such a unit is accepted, and the third check then fails on the type filter alone, as the
    // commander is a mage and not a soldier.
    unit[com[temp].unr].batstate = 1;
    EXPECT_EQ(randcom2(10, 7, 1, -1, 0), -1);
    EXPECT_EQ(randcom2(10, 7, 1, -1, 1), temp);
    EXPECT_EQ(randcom2(10, 7, 1, mon_soldier, 1), -1);
    // The other unit in the province belongs to nation 7 itself, so a result of -1 means that this
    // object of owner 135 was passed over.
    const int obj = newunit(mon_soldier, 135, 10, 0);
    EXPECT_EQ(randenmunit(10, 7), -1) << "battlefield objects are nobody's enemy";
    (void)obj;
}

TEST_F(Pickers, SquadSampleFromTheDrawnParity)
{
    // The units fill slots 0 to 39. The largest pick is 1 + 2 * 15 = 31, so a drawn slot is always
    // one that exists.
    for (int i = 0; i < 40; i++) {
        const int u = newunit(mon_soldier, 7, 10, 0);
        unit[u].squad = 500;
        unit[u].batx = 3;
    }
    for (int seed = 1; seed < 8; seed++) {
        setgamernd(seed);
        // The parity is drawn first and the step second, in the order randsquadunit needs for the
        // same seed. With s = 1 and k = 3 the pick is unit 7.
        const int s = rndn(2);
        const int k = rndn(16);
        setgamernd(seed);
        EXPECT_EQ(randsquadunit(500), s + 2 * k) << seed;
    }
    EXPECT_EQ(randsquadunit(-1), -1);
}

TEST_F(Pickers, BadPlacesStop)
{
    // The calls end the program, so EXPECT_EXIT runs them in a child process and checks both exit
    // code and message. Place -2 is valid for randcom but not for randomunit, and randcom2 reports
    // under the name randcom.
    EXPECT_EXIT(randcom(-3, 7, -1, 0), ::testing::ExitedWithCode(1), "randcom: bad lnr");
    EXPECT_EXIT(randcom2(1990, 7, 0, -1, 0), ::testing::ExitedWithCode(1), "randcom: bad lnr");
    EXPECT_EXIT(randenmcom(-1, 7, 0), ::testing::ExitedWithCode(1), "randenmcom: bad lnr");
    EXPECT_EXIT(randenmunit(1990, 7), ::testing::ExitedWithCode(1), "randenmunit: bad lnr");
    EXPECT_EXIT(randomunit(-2, 7, -1), ::testing::ExitedWithCode(1), "randomunit: bad lnr");
}

}  // namespace
