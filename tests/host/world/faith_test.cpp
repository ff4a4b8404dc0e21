// The religious orders: preaching, heresy, claiming a throne, appointing a
// prophet and the gathering of rebirth points.
#include "host/world/faith.h"

#include "tests/host/world/monthfix.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/nationcount.h"

using namespace mfix;

namespace {

// Adds nothing to Month, but gives these tests a suite of their own and a base that Claims
// extends.
class Faith : public Month {};

// Preaching goes by chance, so each row is tried with 80 seeds. A row that can grow must do so at
// least once, and a row that cannot must never do so.
TEST_F(Faith, AnUndeadPriestWorksOnlyInATempleOfHisTeam)
{
    const struct {
        const char *name;
        int type;
        bool temple;
        int templeholder;
        bool cangrow;
    } rows[] = {
        {"living priest, no temple", MAN, false, NAT, true},
        {"undead priest, no temple", GHOUL, false, NAT, false},
        {"undead priest, temple of an ally", GHOUL, true, ALLY, true},
        {"undead priest, temple of a rival", GHOUL, true, RIVAL, false},
    };
    for (const auto &r : rows) {
        int grown = 0;
        for (int seed = 1; seed <= 80; seed++) {
            // Called by hand so that every seed starts from a fresh world. Otherwise dominion won
            // under one seed would count as growth under the next.
            SetUp();
            const int c = mkcom(0, 0, r.type, 4, NAT, ho_preach);
            com[c].path[9] = 2;
            land[4].temple = r.temple;
            land[4].fortowner = int16_t(r.templeholder);
            // The living priest has power 4 from path[9] = 2, and the undead one has 0 from the
            // same level. A temple adds 1 unless RIVAL holds it, so the ghoul in the ally's temple
            // preaches with power 1.
            EXPECT_EQ(preachpower(c, 4), (r.type == GHOUL ? 0 : 4) + (r.temple && r.templeholder != RIVAL));
            setgamernd(seed);
            host_preach();
            if (land[4].domstr > 0) {
                EXPECT_EQ(land[4].domnation, NAT) << r.name;
                EXPECT_EQ(land[4].domstr, 1) << r.name;
                grown++;
            }
        }
        EXPECT_EQ(grown > 0, r.cangrow) << r.name;
    }
}

TEST_F(Faith, ForeignDominionFallsAtLeastFivePercentOfTheTime)
{
    // The rows fit 15 * p - 5 * s with a floor of 5. Power 2 against strength 3 gives 30 - 15 =
    // 15, while 1 against 5 gives 15 - 25 = -10 and is raised to 5. There is no upper limit: 8
    // against 1 gives 115.
    const struct {
        int p, s, want;
    } rows[] = {{0, 10, 5}, {1, 5, 5}, {2, 3, 15}, {4, 2, 50}, {8, 1, 115}};
    for (const auto &r : rows) EXPECT_EQ(preachwearchance(r.p, r.s), r.want) << r.p << " " << r.s;
    // A priest of power 0 against strength 10: exactly the draws below 5.
    int fell = 0;
    // At 5 percent, 400 seeds should give about 20 falls, so the limits of 5 and 40 below leave
    // wide room on both sides.
    for (int seed = 1; seed <= 400; seed++) {
        SetUp();
        mkcom(0, 0, GHOUL, 4, NAT, ho_preach2);
        land[4].domnation = RIVAL;
        land[4].domstr = 10;
        setgamernd(seed);
        // Looks at the coming draw before host_preach uses it. The check for each seed holds only
        // while the wear roll is the first draw host_preach makes, so an extra draw ahead of it
        // would break this test.
        const bool expect = rndnpeek(100) < 5;
        host_preach();
        ASSERT_EQ(land[4].domstr, expect ? 9 : 10) << seed;
        fell += expect;
    }
    EXPECT_GT(fell, 5);
    EXPECT_LT(fell, 40);
}

TEST_F(Faith, AnInquisitorDoublesHisPowerAgainstAForeignDominion)
{
    setmonattr(MAN, static_cast<ukey>(211), 1);
    for (int seed = 1; seed <= 100; seed++) {
        SetUp();
        // Set again after SetUp, so that the attribute is in place whatever SetUp does to the
        // monster table.
        setmonattr(MAN, static_cast<ukey>(211), 1);
        const int c = mkcom(0, 0, MAN, 4, NAT, ho_preach);
        com[c].path[9] = 1;  // power 2, doubled to 4: 60 - 5 = 55 percent
        land[4].domnation = RIVAL;
        land[4].domstr = 1;
        setgamernd(seed);
        const bool expect = rndnpeek(100) < 55;
        host_preach();
        ASSERT_EQ(land[4].domstr, expect ? 0 : 1) << seed;
        // A success takes the last point and leaves the province without a nation, -1. The same
        // sermon does not go on to plant NAT's own dominion.
        if (expect) {
            ASSERT_EQ(land[4].domnation, -1);
        }
    }
}

TEST_F(Faith, HeresySpreadsTheHereticNationsDominion)
{
    natattr(RIVAL, 167, 1);
    for (int seed = 1; seed <= 40; seed++) {
        SetUp();
        natattr(RIVAL, 167, 1);
        // The priest serves NAT and stands in an empty province, yet what grows there must belong
        // to RIVAL, the nation that holds attribute 167.
        const int c = mkcom(0, 0, MAN, 2, NAT, ho_cultrite);
        com[c].path[9] = 1;  // growth 60 percent up to strength 4
        land[3].domnation = NAT;
        land[3].domstr = 2;
        mkcom(1, 1, MAN, 3, NAT, ho_cultrite);
        setgamernd(seed);
        // This draw belongs to the priest in province 2, so the test also relies on commander 0
        // being handled before commander 1.
        const bool grows = rndnpeek(100) < 60;
        host_heresy();
        ASSERT_EQ(land[2].domstr, grows ? 1 : 0) << seed;
        if (grows) {
            ASSERT_EQ(land[2].domnation, RIVAL);
        }
        // A foreign dominion only wears down: (0 - 10 + 30) = 20 percent.
        ASSERT_TRUE(land[3].domstr == 2 || land[3].domstr == 1);
        // One rite takes at most one point from a strength of 2, so the province cannot be emptied
        // here and must keep its nation.
        ASSERT_EQ(land[3].domnation, NAT);
    }
}

TEST_F(Faith, TartarianHeresyWithoutATartarianNationOnlyWearsDown)
{
    const int c = mkcom(0, 0, MAN, 2, NAT, ho_deathrite);
    com[c].path[5] = 3;
    land[2].domnation = NAT;
    land[2].domstr = 3;
    // Enough repeats to wear away all three points by chance. The calls made after the strength
    // has reached 0 must leave the province empty.
    for (int i = 0; i < 50; i++) host_tartarianheresy();
    EXPECT_EQ(land[2].domstr, 0);
    EXPECT_EQ(land[2].domnation, -1);
}

class Claims : public Faith {
protected:
    static constexpr int THRONE = 60;
    // Builds a province where a claim by NAT can succeed: NAT owns the land and its fort and knows
    // the throne. Each test then takes away the one condition it is about.
    void SetUp() override
    {
        Faith::SetUp();
        clearsite(THRONE);
        setsitename(THRONE, "Fixture Throne");
        site[THRONE].rarity = 11;  // a throne of level 1
        site[THRONE].path = 9;
        setsiteattr(THRONE, static_cast<nkey>(276), 1, 1);
        land[4].sites[0] = THRONE;
        land[4].owner = land[4].fortowner = NAT;
        // The second index is the slot in land[4].sites, so it must stay 0 as long as the throne
        // is in slot 0.
        land[4].siteknown[NAT][0] = 1;
    }
    // Uses one number for both commander and unit, and gives path[9] = 3, the level at which a
    // claim is accepted; the tests below see 2 refused.
    int claimant(int cnr, int owner)
    {
        mkcom(cnr, cnr, MAN, 4, owner, ho_claimthrone);
        com[cnr].path[9] = 3;
        return cnr;
    }
};

TEST_F(Claims, TheFirstClaimTellsEveryoneTheSecondEndsQuietly)
{
    const int a = claimant(0, NAT);
    host_claim();
    EXPECT_EQ(land[4].claimed, NAT);
    EXPECT_EQ(com[a].hostorder, 0);
    EXPECT_NE(msgs(RIVAL).find("Leader0 the Fixture Man has claimed Fixture Throne in the name of"), std::string::npos)
        << msgs(RIVAL);
    // Messages pile up between calls, so the second claim is checked by a count that must not
    // rise.
    const int before = countmsgs("has claimed");
    // The ally's priest claims for the same side.
    const int b = claimant(1, ALLY);
    host_claim();
    EXPECT_EQ(com[b].hostorder, 0);
    EXPECT_EQ(countmsgs("has claimed"), before);
    EXPECT_EQ(land[4].claimed, NAT);
}

TEST_F(Claims, NothingToClaimOrNoHighPriestKeepsTheOrder)
{
    const int a = claimant(0, NAT);
    com[a].path[9] = 2;  // no high priest
    // A refused claim leaves the order standing, so the priest tries again when the next month is
    // hosted. A claimed value of 0 means that nobody holds the throne.
    host_claim();
    EXPECT_EQ(com[a].hostorder, ho_claimthrone);
    EXPECT_EQ(land[4].claimed, 0);
    // The level is restored first, so that only the unknown throne can be the cause of the second
    // refusal.
    com[a].path[9] = 3;
    land[4].siteknown[NAT][0] = 0;  // the throne is not known
    host_claim();
    EXPECT_EQ(com[a].hostorder, ho_claimthrone);
    EXPECT_EQ(land[4].claimed, 0);
}

TEST_F(Faith, OfTwoWouldBeProphetsTheHigherCommanderIsAppointed)
{
    const int a = mkcom(2, 2, MAN, 3, NAT, ho_prophet);
    const int b = mkcom(7, 7, MAN, 4, NAT, ho_prophet);
    host_app();
    // Both orders are used up, also that of the commander who was passed over.
    EXPECT_EQ(com[a].hostorder, 0);
    EXPECT_EQ(com[b].hostorder, 0);
    EXPECT_EQ(kingdom[NAT].prophet, b);
    EXPECT_TRUE(unit[com[b].unr].flags & ufbit(uf1_prophet));
    EXPECT_FALSE(unit[com[a].unr].flags & ufbit(uf1_prophet));
    EXPECT_EQ(com[b].path[9], 3);
    EXPECT_EQ(countprophets(NAT), 1);
    EXPECT_NE(msgs(RIVAL).find("Leader7 the Fixture Man shall hereby be known as the prophet of"), std::string::npos)
        << msgs(RIVAL);
}

TEST_F(Faith, ANationWhoseProphetDiedWaitsAndIsToldWhenItMayAppointAgain)
{
    const int p = mkcom(0, 0, MAN, 3, NAT);
    unit[0].hp = 0;  // dead and gone, no prophet flag left
    kingdom[NAT].prophet = int16_t(p);
    // The field serves as a countdown once the prophet is gone: the first month sets -5 and each
    // later one adds 1. It reaches -1 in month 4, when the message comes, and stays there in month
    // 5 without a second message.
    const int want[] = {-5, -4, -3, -2, -1, -1};
    for (int month = 0; month < 6; month++) {
        // Clears the messages of the month before, so that told speaks of this month alone.
        remmsg(1, 1);
        host_app();
        EXPECT_EQ(kingdom[NAT].prophet, want[month]) << month;
        const bool told = msgs(NAT).find("You can now appoint a new prophet") != std::string::npos;
        EXPECT_EQ(told, month == 4) << month;
    }
}

TEST_F(Faith, CallersOfSeveralNationsPileTheirPointsOnTheNationTheyName)
{
    // RIVAL's dead god waits for 50 points.
    mkcom(0, 0, GODTYPE, 2, RIVAL);
    unit[0].flags2 |= ufbit(uf2_god);
    unit[0].hp = 0;
    unit[0].lnr = -1;
    kingdom[RIVAL].god = 0;
    kingdom[RIVAL].capital = 2;
    const int a = mkcom(1, 1, MAN, 3, NAT, ho_callgod);
    const int b = mkcom(2, 2, MAN, 5, ALLY, ho_callgod);
    const int c = mkcom(3, 3, MAN, 6, RIVAL, ho_callgod);
    com[a].path[9] = 2;
    com[b].path[9] = 3;
    com[c].path[9] = 4;
    com[a].orderarg[0] = RIVAL;
    com[b].orderarg[0] = RIVAL;
    com[c].orderarg[0] = 0;  // below 5: his own nation
    // Rolls the callers' points ahead and then restores the generator, so that host_reb draws the
    // same numbers. The loop must keep the order a, b, c and one draw per caller. If gm gives the
    // plain levels 2, 3 and 4, the sum lies between 6 and 12, far below 50.
    pushgamernd();
    int want = 0;
    for (int cnr : {a, b, c}) want += gm(cnr, 9) + rndn(3) - 1;
    popgamernd();
    host_reb();
    EXPECT_EQ(kingdom[RIVAL].rebirth, want);
    EXPECT_EQ(kingdom[NAT].rebirth, 0);
    EXPECT_EQ(unit[0].hp, 0);
}

TEST_F(Faith, AGodCalledWithEnoughPointsRisesInTheCapital)
{
    mkcom(0, 0, GODTYPE, 2, RIVAL);
    unit[0].flags2 |= ufbit(uf2_god);
    unit[0].hp = 0;
    unit[0].lnr = -1;
    com[0].domstr = 5;
    com[0].path[6] = 2;
    kingdom[RIVAL].god = 0;
    kingdom[RIVAL].capital = 2;
    // Already past the 50 points needed, so the caller's own roll cannot decide the outcome.
    kingdom[RIVAL].rebirth = 60;
    const int caller = mkcom(1, 1, MAN, 3, NAT, ho_callgod);
    com[caller].orderarg[0] = RIVAL;
    host_reb();
    EXPECT_GT(unit[0].hp, 0);
    EXPECT_EQ(unit[0].lnr, 2);
    EXPECT_EQ(kingdom[RIVAL].rebirth, 0);
    // The rising ends the caller's order, although he serves NAT and the god is RIVAL's.
    EXPECT_EQ(com[caller].hostorder, 0);
    EXPECT_NE(msgs(RIVAL).find("has risen from the dead in order to kill more heathens."), std::string::npos)
        << msgs(RIVAL);
}

}  // namespace
