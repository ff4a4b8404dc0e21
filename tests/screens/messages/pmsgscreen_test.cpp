// The messages a nation sends: the composer's list and its limits, gifts
// leaving the treasury at once and coming back on retraction, the missive
// only for nations that lead themselves, and pasted text made plain.
#include "tests/screens/turn/screenfix.h"

#include <string>

#include "screens/messages/pmsgscreen.h"
#include "world/messages/msgstore.h"
#include "world/messages/pmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

using namespace turnfx;

namespace pmsgtest {

// Fixture for the composer: nat_a writes, nat_b receives, and the treasury starts at 300 so that
// the sums in the tests can be followed.
class PlayerMessages : public TurnWorld {
protected:
    // The nation picker lists the table up to its end row: the rows up to
    // the rival are the game's, whatever table an earlier suite left.
    int16_t keptrows[nat_b + 1]{};
    void SetUp() override
    {
        TurnWorld::SetUp();
        // Each row's state is kept before it is changed. An end row at or before the rival would
        // cut the picker short and leave no line for nat_b to click, so it becomes an empty row
        // for the test.
        for (int n = 0; n <= nat_b; n++) {
            keptrows[n] = nation[n].rowstate;
            if (nation[n].rowstate == NATROW_END) nation[n].rowstate = NATROW_EMPTY;
        }
        clearpmsgs();
        kingdom[nat_a].gold = 300;
        std::snprintf(nation[nat_a].name, sizeof nation[nat_a].name, "%s", "Ashmark");
        std::snprintf(nation[nat_b].name, sizeof nation[nat_b].name, "%s", "Brinehold");
    }
    void TearDown() override
    {
        clearpmsgs();
        for (int n = 0; n <= nat_b; n++) nation[n].rowstate = keptrows[n];
        TurnWorld::TearDown();
    }
    // Fills slots without going through the screen, so no gold is taken from the treasury. The
    // slot from newpmsg is used unchecked; callers must ask for no more than PMSGSLOTS.
    static void queue(int n, int kind = pm_gold, int attr = 1)
    {
        for (int i = 0; i < n; i++) {
            const int s = newpmsg(nat_a, nat_b);
            pmsg[nat_a][s].giftkind = uint8_t(kind);
            pmsg[nat_a][s].giftval = attr;
        }
    }
};

void screen() { pmsgscreen(nat_a); }

// The areas of the record's first frame.
std::string firstframe(const std::string &rec) { return rec.substr(0, rec.find("\nbox 0 ")); }

size_t count(const std::string &rec, const std::string &what)
{
    size_t n = 0;
    for (size_t p = rec.find(what); p != std::string::npos; p = rec.find(what, p + 1)) n++;
    return n;
}

// The 320 gold at the end is 32 slots of 10 each, paid back into a treasury set to 0 first. The y
// answers the question that d raises.
TEST_F(PlayerMessages, AFullMonthShowsTheListAndStillRetractsEverything)
{
    queue(PMSGSLOTS, pm_gold, 10);
    kingdom[nat_a].gold = 0;
    const std::string rec = recordscreen(screen, "-\ntype d\n-\ntype y\n-\nkey esc\n");
    const std::string first = firstframe(rec);
    EXPECT_NE(first.find("No more messages can be sent this month"), std::string::npos);
    EXPECT_EQ(first.find("Send text message"), std::string::npos);
    EXPECT_NE(first.find("text'Exit'"), std::string::npos);
    EXPECT_NE(rec.find("Are you sure you want to retract all messages?"), std::string::npos);
    EXPECT_EQ(npmsg(nat_a), 0);
    EXPECT_EQ(kingdom[nat_a].gold, 320);
}

// Of 25 messages 21 get a line and the other 4 are summed up in one. Only the first frame is
// counted, as later frames could repeat the lines.
TEST_F(PlayerMessages, TwentyFiveQueuedShowTwentyOneLines)
{
    queue(25);
    const std::string rec = recordscreen(screen, "-\nkey esc\n");
    expectrecord("msg_pmsgqueue.txt", rec);
    EXPECT_EQ(count(firstframe(rec), "1 gold to "), 21u);
    EXPECT_NE(rec.find("...and 4 more messages"), std::string::npos);
}

TEST_F(PlayerMessages, ADiscipleSendsNoMissive)
{
    std::string rec = recordscreen(screen, "-\nkey esc\n");
    EXPECT_NE(rec.find("Send diplomatic missive"), std::string::npos);
    const int16_t keep = kingdom[nat_a].nationnr;
    // A kingdom whose nationnr names another nation does not lead itself. The first recording,
    // with the number unchanged, proves that the button is otherwise there.
    kingdom[nat_a].nationnr = nat_b;
    rec = recordscreen(screen, "-\nkey esc\n");
    // Put back before the check, so the table is whole again whatever the check finds.
    kingdom[nat_a].nationnr = keep;
    EXPECT_EQ(rec.find("Send diplomatic missive"), std::string::npos);
}

TEST_F(PlayerMessages, GoldLeavesAtOnceAndComesBackOnRetraction)
{
    // The picker gives each nation the id 1000 + its number. The frame after the click lets the
    // next box open before anything is typed.
    const std::string pick = "clickid " + std::to_string(1000 + nat_b) + "\n-\n";
    recordscreen(screen, ("-\nclickid 2\n-\n" + pick + "type 0\nkey return\n-\nkey esc\n").c_str());
    EXPECT_EQ(npmsg(nat_a), 0) << "no gold, no message";
    EXPECT_EQ(kingdom[nat_a].gold, 300);
    recordscreen(screen, ("-\nclickid 2\n-\n" + pick + "type 50\nkey return\n-\nkey esc\n").c_str());
    EXPECT_EQ(countpmsg(nat_a, nat_b, pm_gold), 1);
    EXPECT_EQ(kingdom[nat_a].gold, 250) << "the treasury shows it at once";
    // Id 100 is the line of the first queued message, and y confirms taking it back. The treasury
    // goes 300, 250 and back to 300.
    recordscreen(screen, "-\nclickid 100\n-\ntype y\n-\nkey esc\n");
    EXPECT_EQ(npmsg(nat_a), 0);
    EXPECT_EQ(kingdom[nat_a].gold, 300);
}

TEST_F(PlayerMessages, AnEmptyLetterIsNotQueued)
{
    const std::string pick = "clickid " + std::to_string(1000 + nat_b) + "\n-\n";
    // Id 1 is used twice: on the composer it starts a letter, in the letter box it is Ok. Which
    // one is meant depends on the box open at that step.
    recordscreen(screen, ("-\nclickid 1\n-\n" + pick + "clickid 1\n-\nkey esc\n").c_str());
    EXPECT_EQ(npmsg(nat_a), 0);
    const std::string rec =
        recordscreen(screen, ("-\nclickid 1\n-\n" + pick + "type Greetings from the hills.\n-\nclickid 1\n-\nkey esc\n").c_str());
    ASSERT_EQ(countpmsg(nat_a, nat_b, pm_letter), 1);
    // The letter lies in slot 0, so the empty one before it took no slot.
    EXPECT_STREQ(pmsg[nat_a][0].text, "Greetings from the hills.");
    EXPECT_NE(rec.find("A message from "), std::string::npos);
}

TEST_F(PlayerMessages, PastedTextIsMadePlainAndCut)
{
    struct row {
        const char *clip, *want;
    };
    // A carriage return and a line feed in either order make one line end, not two, and a lone
    // carriage return makes one as well. A tab becomes four spaces.
    const row rows[] = {
        {"a\r\nb", "a\nb"}, {"a\n\rb", "a\nb"}, {"a\rb", "a\nb"}, {"a\tb", "a    b"}, {"plain", "plain"},
    };
    for (const row &r : rows) {
        // The limit of 3399 leaves one byte of the 3400 for the closing zero.
        char buf[3400] = "";
        pastetext(buf, sizeof buf, r.clip, 3399);
        EXPECT_STREQ(buf, r.want) << r.clip;
    }
    const std::string big(100000, 'w');
    char buf[3400] = "";
    pastetext(buf, sizeof buf, big.c_str(), 3399);
    EXPECT_EQ(std::string(buf).size(), 3399u);
    // The null pointer ends the program, so this runs in a child process; the test passes if that
    // exits with code 1 and the given text on its error output.
    EXPECT_EXIT(inpscroll(nullptr, buf, 10), testing::ExitedWithCode(1), "inpscroll: bad ptr");
}

}  // namespace pmsgtest
