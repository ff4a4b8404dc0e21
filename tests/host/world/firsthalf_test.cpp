// The first half of the world's month hosted from the game's files: a
// priest preaching into a rival's dominion, a god claiming the throne of
// his capital, a would-be prophet, a mage searching his home for a hidden
// site, a priest calling his god, a mage lost in time and space, and a
// dormant god who awakens. The same files hosted twice with the seam fixed
// give the same bytes; the next month, hosted by a new run of the program,
// does not tell the world again that the gods awaken.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "world/armies/hostorder.h"
#include "world/provinces/sites.h"
#include "world/units/unitflags.h"

using namespace scen;

namespace {

constexpr int THRONE = 1360;    // "The Throne of Oaths", claimable
constexpr int HIDDEN = 11;      // "Ash Field", found by a Fire search
constexpr int STARTTURN = 40;
constexpr const char *AWAKE = "The dormant Pretender Gods are awakening.";

class FirstHalf : public ::testing::Test {
protected:
    sandbox box;
    std::string log;
    void SetUp() override
    {
        buildworld();
        ASSERT_EQ(site[THRONE].rarity, 11);
        ASSERT_GT(site[HIDDEN].level, 0);
        // HUMAN's god preaches at home, where OPEN's dominion has taken hold;
        // HUMAN's own dominion stands next door.
        land[1].domnation = OPEN;
        land[1].domstr = 3;
        land[2].domnation = HUMAN;
        land[2].domstr = 2;
        com[0].path[9] = 2;
        com[0].hostorder = ho_preach;
        // OPEN's god claims the throne of his capital.
        const int slot = addfeatnr(3, THRONE, 0);
        land[3].siteknown[OPEN][slot] = 1;
        com[1].path[9] = 3;
        com[1].hostorder = ho_claimthrone;
        // OPEN's priest would be its prophet.
        setunit(6, 21, 10, 3, OPEN);
        setcom(3, 6, "Fixture Seer");
        com[3].path[9] = 3;
        com[3].hostorder = ho_prophet;
        // HUMAN's fire mage searches the capital, where a field of ash hides.
        addfeatnr(1, HIDDEN, 0);
        setunit(7, 20, 10, 1, HUMAN);
        setcom(4, 7, "Fixture Seeker");
        com[4].path[0] = 3;
        com[4].hostorder = ho_search;
        // HUMAN's priest calls his god.
        setunit(8, 21, 10, 1, HUMAN);
        setcom(5, 8, "Fixture Caller");
        com[5].path[9] = 1;
        com[5].hostorder = ho_callgod;
        // An astral mage of HUMAN is lost in time and space.
        setunit(9, 20, 10, -11, HUMAN);
        setcom(6, 9, "Fixture Wanderer");
        com[6].path[4] = 5;
        // COMP's god sleeps; by this late month he is sure to wake.
        dormant(COMP, 2);
        writeworld(STARTTURN);
    }
    static void dormant(int nat, int cnr)
    {
        unit[com[cnr].unr].lnr = -7;
        dominion[nat].prison = 1;
    }
    // Hosts twice from the same files; the second run must write the bytes
    // of the first. The world the host wrote is read back.
    void hosttwice()
    {
        const result r = hosttwicesame(box);
        ASSERT_EQ(r.code, 0) << r.err << r.log;
        log = r.log;
        ASSERT_TRUE(loadhosted());
    }
    // Nations in play hear world news; the independents and the special
    // monsters (0..4) read no messages.
    static int inplay()
    {
        int n = 0;
        for (int k = 5; k < MAXNATIONS; k++) n += kingdom[k].controller > 0;
        return n;
    }
    static int told(const char *text)
    {
        int n = 0;
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && std::strstr(msg[m].text, text)) n++;
        return n;
    }
};

TEST_F(FirstHalf, HostedTwiceTheSameAndTheMonthsWorkDone)
{
    hosttwice();
    EXPECT_EQ(turn, STARTTURN + 1);
    // The throne is OPEN's, and the world was told.
    EXPECT_EQ(land[3].claimed, OPEN);
    EXPECT_NE(messagesfor(HUMAN).find("has claimed The Throne of Oaths."), std::string::npos)
        << messagesfor(HUMAN);
    // OPEN has its prophet.
    EXPECT_EQ(kingdom[OPEN].prophet, 3);
    EXPECT_TRUE(unit[6].flags & (uint64_t{1} << uf1_prophet));
    // HUMAN's fire mage found the field of ash his Fire reaches.
    int ash = -1;
    for (int k = 0; k < LANDSITES; k++)
        if (land[1].sites[k] == HIDDEN) ash = k;
    ASSERT_GE(ash, 0);
    EXPECT_EQ(land[1].siteknown[HUMAN][ash], 1);
    EXPECT_NE(messagesfor(HUMAN).find("Fixture Seeker has found a magic site in Fixture Vale 1."), std::string::npos)
        << messagesfor(HUMAN);
    // COMP's god is awake at his capital, and the world heard it.
    EXPECT_EQ(unit[com[2].unr].lnr, 5);
    EXPECT_EQ(dominion[COMP].prison, 0);
    EXPECT_EQ(told(AWAKE), inplay());
    // The priests' orders stand for the next month; the claimant and the
    // prophet are done.
    EXPECT_EQ(com[0].hostorder, ho_preach);
    EXPECT_EQ(com[5].hostorder, ho_callgod);
    EXPECT_EQ(com[1].hostorder, 0);
    EXPECT_EQ(com[3].hostorder, 0);
}

// The game remembers its first awakening from month to month: HUMAN's god
// falls asleep and wakes again a month later, hosted by a new run, and only
// his own people rejoice.
TEST_F(FirstHalf, TheNextMonthDoesNotTellTheAwakeningAgain)
{
    hosttwice();
    ASSERT_EQ(told(AWAKE), inplay());
    int t = -1, key = 0;
    ASSERT_TRUE(header(GAME, -1, 1, &t, &key));
    dormant(HUMAN, 0);
    writeworld(t, key);
    const result r = hostgame(box);
    ASSERT_EQ(r.code, 0) << r.err << r.log;
    ASSERT_TRUE(loadhosted());
    EXPECT_EQ(unit[com[0].unr].lnr, 1) << "HUMAN's god is back";
    EXPECT_NE(messagesfor(HUMAN).find("has awakened."), std::string::npos) << messagesfor(HUMAN);
    EXPECT_EQ(told(AWAKE), 0);
}

}  // namespace
