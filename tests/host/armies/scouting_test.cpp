// Scout reports: counts with their noise, ranked kinds, reports replaced by
// better ones, and allies reading the same words.
#include "host/armies/scouting.h"

#include "host/armies/covert.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/hostorder.h"
#include "world/messages/scoutmsg.h"
#include "world/messages/newmsg.h"
#include "world/tables/monster.h"

using namespace armiesfix;

namespace {

// Places units of DEF in a province and checks what ATT and its ally read about them. The report
// helper fills a fresh message directly through addscoutinfo, which suits tests of counts and
// listed kinds. The other tests go through scoutprovince or host_spy and look the message up with
// sctmsg, since there a nation's report on a province is kept and replaced only by a more precise
// one.
constexpr int mon_archer = runfix::mon_archer;

class Scouting : public Armies {
protected:
    void SetUp() override
    {
        Armies::SetUp();
        kingdom[ATT].controller = 1;
        kingdom[ALLY].controller = 1;
        // The tests search the report text for these names, so they must differ from each other
        // and from the soldier's.
        fxcommon::basemon(mon_archer, "Bowman", monstats{}, 0);
        fxcommon::basemon(405, "Pikeneer", monstats{}, 0);
    }
    static void units(int mnr, int n, int lnr)
    {
        for (int i = 0; i < n; i++) newunit(mnr, DEF, lnr, 0);
    }
    // A lower p means a more precise report. Each call takes a new message, so repeated reports
    // never compete for one slot.
    static int report(int p, int lnr = 2)
    {
        const int m = newmsg(-1, ATT, 5, lnr);
        addscoutinfo(m, lnr, ATT, p, 0);
        return m;
    }
};

TEST_F(Scouting, SmallNoiseTruncatesToTheExactCount)
{
    units(runfix::mon_soldier, 7, 2);
    // Ten percent of 7 is 0.7, which truncates to no noise at all, so every repeat must give 7.
    for (int i = 0; i < 20; i++) EXPECT_EQ(msg[report(10)].val[0], 7);
}

TEST_F(Scouting, LargeNoiseRoundsToTens)
{
    units(runfix::mon_soldier, 40, 2);
    for (int i = 0; i < 40; i++) {
        // Half of 40 is 20, so the count runs from 20 to 60 and is shown in whole tens.
        const int h = msg[report(50)].val[0];
        EXPECT_EQ(h % 10, 0) << h;
        EXPECT_GE(h, 20);
        EXPECT_LE(h, 60);
    }
}

TEST_F(Scouting, SecondKindNeedsThreeAndThirdNeedsFive)
{
    struct row {
        int a, b, c;
        int listed;
    } rows[] = {{4, 3, 0, 2}, {4, 2, 0, 1}, {6, 4, 4, 2}, {7, 6, 5, 3}, {7, 6, 4, 2}};
    // Each row gets its own province, or the units of earlier rows would add to its counts.
    int lnr = 2;
    for (const row &r : rows) {
        SCOPED_TRACE(r.b * 10 + r.c);
        units(runfix::mon_soldier, r.a, lnr);
        units(mon_archer, r.b, lnr);
        units(405, r.c, lnr);
        const std::string t = msg[report(0, lnr++)].text;
        // The shortened name matches both Bowman and Bowmen.
        const int listed = (t.find("Soldier") != std::string::npos) + (t.find("Bowm") != std::string::npos) +
                           (t.find("Pikeneer") != std::string::npos);
        EXPECT_EQ(listed, r.listed) << t;
    }
}

TEST_F(Scouting, ABetterReportReplacesAWorseOneOnly)
{
    units(runfix::mon_soldier, 5, 2);
    scoutprovince(ATT, 2, 30, "", SC_SCOUT, 0, 0);
    const int m = sctmsg(ATT, 2);
    ASSERT_GE(m, 0);
    EXPECT_EQ(reportprecision(m), 30);
    EXPECT_EQ(reportslot(ATT, 2, 50, 0, SC_NEIGHBOUR), -1);
    // Equal precision is not enough to replace a report.
    EXPECT_EQ(reportslot(ATT, 2, 30, 0, SC_NEIGHBOUR), -1);
    scoutprovince(ATT, 2, 10, "", SC_SIEGE, 0, 1);
    EXPECT_EQ(sctmsg(ATT, 2), m);
    EXPECT_EQ(reportprecision(m), 10);
    // The message is reused, and the new way of observing is added to the old one instead of
    // taking its place.
    EXPECT_EQ(scoutobs(m), SC_SCOUT | SC_SIEGE);
}

TEST_F(Scouting, AlliesReadTheObserversWords)
{
    units(runfix::mon_soldier, 9, 2);
    units(mon_archer, 4, 2);
    scoutprovince(ATT, 2, 30, "Our scouts report.\n\n", SC_SCOUT, 1, 0);
    const int a = sctmsg(ATT, 2), b = sctmsg(ALLY, 2);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_STREQ(msg[a].text, msg[b].text);
    // At precision 30 a separate draw for the ally could give another number, so equal counts show
    // that one draw serves both.
    EXPECT_EQ(msg[a].val[0], msg[b].val[0]);
    EXPECT_EQ(std::string(msg[a].text).rfind("Our scouts report.\n\n", 0), 0u);
}

TEST_F(Scouting, ScoutsInEnemyLandReport)
{
    units(runfix::mon_soldier, 3, 2);
    army(ATT, 2, 0);
    host_spy();
    const int m = sctmsg(ATT, 2);
    ASSERT_GE(m, 0);
    EXPECT_NE(std::string(msg[m].text).find("The province contains"), std::string::npos);
}

}  // namespace
