// Turn messages land in the message table with their text cut to fit, and
// a full table costs one message, never the turn.
#include <gtest/gtest.h>

#include <string>

#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "runtime/exit.h"

namespace {

class NewMsg : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        for (msgrec &m : msg) m.msgtype = MSGFREE;
        highmsg = -1;
        for (int n = 5; n <= 9; n++) {
            kept[n - 5] = kingdom[n].controller;
            kingdom[n].controller = 1;
        }
    }
    void TearDown() override
    {
        for (int n = 5; n <= 9; n++) kingdom[n].controller = kept[n - 5];
        remmsg(1, 1);
    }
    int16_t kept[5] = {};
};

TEST_F(NewMsg, StoresRecipientTypeAndText)
{
    const int m = newmsg(-1, 7, 2, 1234);
    ASSERT_EQ(m, 0);
    t2msg(m, "%s took %d provinces", "The host", 3);
    EXPECT_EQ(msg[m].player, 7);
    EXPECT_EQ(msg[m].msgtype, 0);  // no commander 1234 is in play
    EXPECT_STREQ(msg[m].text, "The host took 3 provinces");
    EXPECT_EQ(highmsg, 0);
    const int m2 = newmsg(-1, 8, 1, 55);
    EXPECT_EQ(m2, 1);
    EXPECT_EQ(msg[m2].ref[0], 55);
    EXPECT_EQ(msg[m2].text[0], 0);
    msg[0].msgtype = MSGFREE;  // a freed slot is taken first
    EXPECT_EQ(newmsg(-1, 9, 1, 0), 0);
    EXPECT_EQ(highmsg, 1);
}

TEST_F(NewMsg, LongTextIsCut)
{
    const int m = newmsg(-1, 5, 1, 0);
    const std::string big(MSGTEXTLEN * 2, 'x');
    t2msg(m, "%s", big.c_str());
    EXPECT_EQ(std::string(msg[m].text).size(), size_t(MSGTEXTLEN - 1));
}

TEST_F(NewMsg, FullTableDropsTheMessage)
{
    for (msgrec &m : msg) m.msgtype = 1;
    highmsg = MAXMSG - 1;
    EXPECT_EQ(newmsg(-1, 5, 1, 0), -1);
    t2msg(-1, "lost %d", 1);  // nothing to write to, nothing happens
    EXPECT_EXIT(t2msg(MAXMSG, "x"), testing::ExitedWithCode(1), "t2msg: bad msgnbr");
}

}  // namespace
