// The message box door: without the window's box the message is a line on
// standard output; with a box hung on the door the box gets the text.
#include <gtest/gtest.h>

#include <string>

#include "runtime/boxmsg.h"
#include "runtime/log.h"

namespace {

std::string seen;
int seenleft = -1;
int fakebox(const char *text, int leftalign)
{
    seen = text;
    seenleft = leftalign;
    return 7;
}

// Keeps the door and the log level of the test binary; the log would
// write to standard output beside the message.
struct hookguard {
    int (*saved)(const char *, int) = boxmsghook;
    int level = debuglevel;
    hookguard() { debuglevel = 0; }
    ~hookguard()
    {
        boxmsghook = saved;
        debuglevel = level;
    }
};

}  // namespace

TEST(BoxmsgDoor, WithoutABoxTheTextIsALineOnStandardOutput)
{
    hookguard g;
    boxmsghook = nullptr;
    testing::internal::CaptureStdout();
    const int r = boxmsg("Land %d and %d are close", 4, 9);
    const int rc = boxmsgc("%s", "left 100%");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Land 4 and 9 are close\nleft 100%\n");
    EXPECT_EQ(r, 23);  // what the print returned: the text and its line break
    EXPECT_EQ(rc, 10);
}

TEST(BoxmsgDoor, TheBoxHungOnTheDoorGetsTheFormattedTextAndAnswers)
{
    hookguard g;
    boxmsghook = fakebox;
    testing::internal::CaptureStdout();
    EXPECT_EQ(boxmsg("%s has %d gold", "Ulvmark", 12), 7);
    EXPECT_EQ(seen, "Ulvmark has 12 gold");
    EXPECT_EQ(seenleft, 0);
    EXPECT_EQ(boxmsgc("%s", "line"), 7);
    EXPECT_EQ(seenleft, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(BoxmsgDoor, ALongMessageIsCutAt4999Characters)
{
    hookguard g;
    boxmsghook = fakebox;
    const std::string big(6000, 'x');
    boxmsg("%s", big.c_str());
    EXPECT_EQ(seen.size(), 4999u);
}
