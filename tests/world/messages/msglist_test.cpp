// How many messages the turn's message list shows a nation, and the date
// line of a month.
#include <gtest/gtest.h>

#include <string>

#include "runtime/exit.h"
#include "world/messages/msglist.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/tables/worldrecs.h"

namespace {

// Checks which messages nbrofmsg counts for a nation and how datestr words a month. The message
// store, the nation records and the turn are global, so the fixture empties the store before and
// after each test and puts back the turn and nations 7 to 9. During a test those three nations are
// in play, each leading itself.
class MsgList : public testing::Test {
protected:
    int keptturn = turn;
    kingdomrec kept[3];
    void SetUp() override
    {
        nocrashbox = 1;
        remmsg(1, 1);
        for (int n : {7, 8, 9}) {
            kept[n - 7] = kingdom[n];
            kingdom[n].controller = 1;
            kingdom[n].nationnr = int16_t(n);
        }
    }
    void TearDown() override
    {
        remmsg(1, 1);
        turn = keptturn;
        for (int n : {7, 8, 9}) kingdom[n] = kept[n - 7];
    }
};

TEST_F(MsgList, CountsWhatTheListShows)
{
    struct row {
        int to, type;
        bool counted;  // for nation 7
    };
    // Recipient -2 is everybody and 1000 + n is the team led by n. Types 5, 6 and 8 are not
    // counted even when sent to nation 7, so want ends at 7.
    const row rows[] = {
        {7, 0, true},     {7, 1, true},     {7, 4, true},     {7, 10, true}, {7, 21, true},
        {-2, 1, true},    {1007, 1, true},  {8, 1, false},    {7, 5, false}, {7, 6, false},
        {7, 8, false},    {-2, 8, false},   {1008, 1, false},
    };
    int want = 0;
    for (const row &r : rows) {
        const int m = newmsg(-1, r.to, r.type, 1);
        ASSERT_GE(m, 0);
        t2msg(m, "a line");
        want += r.counted;
    }
    EXPECT_EQ(nbrofmsg(7), want);
    // A freed message is gone from the list.
    msg[0].msgtype = MSGFREE;
    EXPECT_EQ(nbrofmsg(7), want - 1);
    EXPECT_EQ(nbrofmsg(9), 1);  // the one to everybody
}

TEST_F(MsgList, ANationOutsideTheTableEndsTheProgram)
{
    EXPECT_DEATH(nbrofmsg(500), "nbrofmsg: bad pl");
    EXPECT_DEATH(nbrofmsg(-1), "nbrofmsg: bad pl");
}

TEST_F(MsgList, DateLines)
{
    // Twelve turns make a year: 25 is 2 * 12 + 1, the second month of year 2. A -1 asks for the
    // current turn, and 13 is the second month of year 1.
    turn = 13;
    struct row {
        int turnnbr;
        const char *want;
    };
    const row rows[] = {
        {0, "Early Spring in the year 0 of the ascension wars"},
        {11, "Late Winter in the year 0 of the ascension wars"},
        {25, "Spring in the year 2 of the ascension wars"},
        {-1, "Spring in the year 1 of the ascension wars"},
        {-5, "Sometime during the ascension wars"},
    };
    for (const row &r : rows) EXPECT_STREQ(datestr(r.turnnbr), r.want) << r.turnnbr;
}

}  // namespace
