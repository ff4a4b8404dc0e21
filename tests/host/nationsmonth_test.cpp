// The nations' month hosted from order files: missives, gifts and password
// changes travel in a nation's orders and take effect in the host step; the
// same files hosted twice with the seam fixed give the same bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "events/diplomacy/warlevel.h"
#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "world/armies/hostorder.h"
#include "world/messages/pmsg.h"

using namespace scen;

namespace {

class NationsMonth : public ::testing::Test {
protected:
    sandbox box;
    void SetUp() override
    {
        buildworld();
        clearpmsgs();
        writeworld();
    }
    void gift(int from, int to, int kind, int val, const char *text = "")
    {
        const int s = newpmsg(from, to);
        pmsg[from][s].giftkind = uint8_t(kind);
        pmsg[from][s].giftval = val;
        t2pmsg(from, s, "%s", text);
    }
    // Hosts twice from the same files; the files of the second run must
    // equal those of the first.
    void hosttwice()
    {
        const result r = hosttwicesame(box);
        ASSERT_EQ(r.code, 0) << r.err << r.log;
        log = r.log;
        ASSERT_TRUE(loadhosted());
    }
    std::string log;
};

// OPEN's gold after a month without gifts.
int baselinegold(const sandbox &box)
{
    const auto start = gamefiles(box);
    EXPECT_EQ(hostgame(box).code, 0);
    EXPECT_TRUE(loadhosted());
    const int gold = kingdom[OPEN].gold;
    restorefiles(box, start);
    buildworld();
    return gold;
}

TEST_F(NationsMonth, MissivesAndGiftsFromOrderFiles)
{
    const int gold = baselinegold(box);
    setwarlevel(HUMAN, OPEN, WL_PACT);
    writeworld();
    clearpmsgs();
    declarewar(HUMAN, OPEN);
    // Gold sent leaves the treasury when the message is written.
    kingdom[HUMAN].gold -= 50;
    gift(HUMAN, OPEN, pm_gold, 50);
    gift(HUMAN, OPEN, pm_letter, 0, "Forgive the ashes.");
    proposenap(HUMAN, COMP);
    writeorders(HUMAN, PASSWORD);
    hosttwice();
    // The declaration left -4; the month's countdown at its end makes it -3.
    EXPECT_EQ(rawwarlevel(HUMAN, OPEN), -3);
    EXPECT_EQ(kingdom[OPEN].gold, gold + 50);
    EXPECT_EQ(kingdom[HUMAN].kset1[COMP], HERALD_SENT);
    const std::string m = messagesfor(OPEN);
    EXPECT_NE(m.find("We have received 50 gold from"), std::string::npos) << m;
    EXPECT_NE(m.find("Forgive the ashes."), std::string::npos);
    EXPECT_NE(m.find("A message from"), std::string::npos);
}

// Gifts of nothing, or of items that do not exist, are emptied when the
// orders are merged and never delivered.
TEST_F(NationsMonth, EmptiedGiftsNeverArrive)
{
    const int gold = baselinegold(box);
    gift(HUMAN, OPEN, pm_gold, 0);
    gift(HUMAN, OPEN, pm_gold, -40);
    gift(HUMAN, OPEN, pm_gems + 2, -3);
    gift(HUMAN, OPEN, pm_item, 2000);
    gift(HUMAN, OPEN, pm_item, 0);
    writeorders(HUMAN, PASSWORD);
    hosttwice();
    EXPECT_EQ(kingdom[OPEN].gold, gold);
    EXPECT_EQ(kingdom[OPEN].gems[2], 0);
    EXPECT_EQ(messagesfor(OPEN).find("We have received"), std::string::npos);
    EXPECT_EQ(log.find("pmsg from"), std::string::npos) << log;
}

TEST_F(NationsMonth, PasswordChangeAndTeamLevels)
{
    std::snprintf(pwold[HUMAN], PWCHANGELEN, "%s", PASSWORD);
    std::snprintf(pwnew[HUMAN], PWCHANGELEN, "%s", "quicksilver");
    writeorders(HUMAN, PASSWORD);
    std::memset(pwnew, 0, sizeof pwnew);
    std::memset(pwold, 0, sizeof pwold);
    kingdom[OPEN].nationnr = HUMAN;
    warmatrix[HUMAN][OPEN] = 60;
    writeworld();
    hosttwice();
    EXPECT_TRUE(checkpassword(passwd[HUMAN], "quicksilver"));
    EXPECT_FALSE(checkpassword(passwd[HUMAN], PASSWORD));
    EXPECT_EQ(rawwarlevel(HUMAN, OPEN), WL_TEAM);
    EXPECT_EQ(rawwarlevel(OPEN, HUMAN), WL_TEAM);
    EXPECT_EQ(log.find("quicksilver"), std::string::npos);
}

}  // namespace

namespace {

// A month with something for every phase of the nations' month: research,
// recruiting, pearls, forging, a band for hire, upkeep and starvation, the
// computer player, items in play; hosted twice with the seam fixed it
// writes the same files.
TEST_F(NationsMonth, AFullMonthRepeats)
{
    setunit(40, 20, 10, 1, HUMAN);
    setcom(10, 40, "Fixture Sage");
    com[10].hostorder = ho_pearls;
    com[10].orderarg[0] = 3;
    setunit(41, 20, 10, 1, HUMAN);
    setcom(11, 41, "Fixture Smith");
    com[11].hostorder = ho_research;
    land[1].lab = 1;
    spellstuff[HUMAN].resqueue[0] = 2;
    for (int u = 100; u < 400; u++) {
        setunit(u, 30, 5, 3, OPEN);
        unit[u].cnr = -1;
        unit[u].affl |= uint64_t{1} << 2;  // starving from last month
    }
    kingdom[OPEN].gold = 0;
    land[3].population = 10;
    gameinfo.mercslots = 5;
    gameinfo.yearning = 50;
    writeworld();
    writeorders(HUMAN, PASSWORD);
    hosttwice();
    EXPECT_NE(log.find("host_bua: buildarmies"), std::string::npos);
    EXPECT_NE(log.find("host_ai: multiai"), std::string::npos);
    EXPECT_NE(log.find("overpop av"), std::string::npos);
}

}  // namespace
