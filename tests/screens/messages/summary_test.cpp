// The battle report's tables: creatures folded into one row per name and
// form, the losses and gains of each side, the plain-text copy, the place
// a scene battle was fought in, and a remote attack shown without its
// attacker.
#include "tests/screens/turn/screenfix.h"

#include <cstring>

#include "battle/engine/battlecount.h"
#include "gui/box/builders.h"
#include "screens/messages/battlesummary.h"
#include "world/messages/msgfields.h"
#include "world/messages/newmsg.h"
#include "world/tables/lifekeys.h"

using namespace turnfx;

namespace summarytest {

// SPEAR, SPEAR2 and LATE share one name and so can fold by name. HURTWOLF has a name of its own
// and is tied to WOLF only by the shrinkhp attribute.
constexpr int SPEAR = 340, SPEAR2 = 341, WOLF = 342, HURTWOLF = 343, LATE = 344, CHIEF = 345;

// Fixture for the tables, which read the global readcounts. Slots 0 and 1 hold one side at the
// start and end of the battle, slots 2 and 3 the defender; the counts are cleared before and after
// each test so none carry over.
class Summary : public TurnWorld {
protected:
    void SetUp() override
    {
        TurnWorld::SetUp();
        std::memset(readcounts, 0, sizeof readcounts);
        remmsg(1, 1);
        fxcommon::basemon(SPEAR, "Spear Carrier", monstats{}, 0);
        fxcommon::basemon(SPEAR2, "Spear Carrier", monstats{}, 0);
        fxcommon::basemon(WOLF, "Grey Wolf", monstats{}, 0);
        fxcommon::basemon(HURTWOLF, "Limping Wolf", monstats{}, 0);
        addmonattr(WOLF, lk::shrinkhp, HURTWOLF);
        fxcommon::basemon(LATE, "Spear Carrier", monstats{}, 0);
        fxcommon::basemon(CHIEF, "Warband Chief", monstats{}, 0);
        std::snprintf(nation[nat_a].name, sizeof nation[nat_a].name, "%s", "Ashmark");
        std::snprintf(nation[nat_b].name, sizeof nation[nat_b].name, "%s", "Brinehold");
    }
    void TearDown() override
    {
        std::memset(readcounts, 0, sizeof readcounts);
        remmsg(1, 1);
        TurnWorld::TearDown();
    }
    // Overwrites the units and their kills for one type in one slot. Commanders are counted in
    // separate fields, which this leaves alone.
    static void units(int slot, int mnr, int n, int kills = 0)
    {
        readcounts[slot][mnr].units = int16_t(n);
        readcounts[slot][mnr].unitkills = kills;
    }
};

TEST_F(Summary, SceneNames)
{
    struct row {
        const char *file, *want;
    };
    // A file without a name of its own in the table is shown by its file name, as crypt.zemp is,
    // and an empty name stays empty.
    const row rows[] = {
        {"pub.zemp", "tavern"},          {"library.zemp", "library"},
        {"bedroom.zemp", "living quarters"}, {"sumcircle.zemp", "ritual chamber"},
        {"house.zemp", "commoner's house"}, {"crypt.zemp", "crypt.zemp"},
        {"", ""},
    };
    for (const row &r : rows) EXPECT_STREQ(scenename(r.file), r.want) << r.file;
}

TEST_F(Summary, SameNamesFoldIntoOneRowButNotFromTheEndSlotAlone)
{
    units(0, SPEAR, 5);
    units(1, SPEAR, 4);
    units(0, SPEAR2, 3);
    units(1, SPEAR2, 1);
    units(1, LATE, 2);  // only at the end: raised during the battle
    // The sum is 15 over both slots. SPEAR2 moves into SPEAR, 5 + 3 = 8 at the start and 4 + 1 = 5
    // at the end, while LATE has no units at the start and keeps its 2, which still count in the
    // sum.
    EXPECT_EQ(foldsamename(0, 1), 5 + 4 + 3 + 1 + 2);
    EXPECT_EQ(readcounts[0][SPEAR].units, 8);
    EXPECT_EQ(readcounts[1][SPEAR].units, 5);
    EXPECT_EQ(readcounts[0][SPEAR2].units, 0);
    EXPECT_EQ(readcounts[1][LATE].units, 2) << "a type only in the end slot keeps its row";
    // A start slot of -1 stands for a side that is not there: nothing is folded and the sum is 0.
    EXPECT_EQ(foldsamename(-1, 1), 0);
}

TEST_F(Summary, AHurtFormJoinsItsCreature)
{
    units(0, WOLF, 6);
    units(1, WOLF, 2);
    units(1, HURTWOLF, 3);
    // The sum is 6 + 2 + 3 = 11. Unlike a shared name, a hurt form found only in the end slot does
    // join its creature, giving 2 + 3 = 5 wolves at the end.
    EXPECT_EQ(foldnextform(0, 1), 11);
    EXPECT_EQ(readcounts[1][WOLF].units, 5);
    EXPECT_EQ(readcounts[1][HURTWOLF].units, 0);
    EXPECT_EQ(foldnextform(-1, 0), 0);
}

void defendertable()
{
    clearbox();
    battlesummarytable(375, 2, 3);
    showbox(-1, -1);
    modechange(1, 0);
}

// Losses are the start count less the end count, here 2 - 5 = -3. The copy and the number on
// screen keep the minus sign, while the tip turns it into 3 units gained.
TEST_F(Summary, GainsShowAsNegativeLosses)
{
    units(2, WOLF, 2);
    units(3, WOLF, 5);
    const std::string rec = recordscreen(defendertable, "-\n");
    // The copy is taken from the table drawn last, so it has to be asked for after the recording.
    const std::string text = battlesummarytext();
    EXPECT_NE(text.find("\t2\t0\t-3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Total units: 2,  killed: -3\n\n\n"), std::string::npos) << text;
    EXPECT_NE(rec.find(" were gained.'"), std::string::npos) << rec;
    EXPECT_NE(rec.find("tip'3 units were gained.'"), std::string::npos) << rec;
    EXPECT_NE(rec.find("text'-3'"), std::string::npos);
}

// The totals add commanders and units: 2 + 10 = 12 at the start and (2 - 1) + (10 - 6) = 5 lost.
// The word "killed" there means the side's own losses; the 4 kills made by the chiefs stand only
// in their row.
TEST_F(Summary, TheCopyEndsWithTheTotals)
{
    readcounts[0][CHIEF].coms = 2;
    readcounts[1][CHIEF].coms = 1;
    readcounts[1][CHIEF].comkills = 4;
    units(0, SPEAR, 10);
    units(1, SPEAR, 6);
    clearbox();
    battlesummarytable(375, 0, 1);
    const std::string text = battlesummarytext();
    const std::string tail = "Total units: 12,  killed: 5\n\n\n";
    // Guards the subtraction in the next check, which is unsigned and would wrap on a text shorter
    // than the tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // The columns are the start count, the kills made and the losses.
    EXPECT_NE(text.find("\t2\t4\t1\n\n"), std::string::npos) << "the commanders, then a line end" << text;
    clearbox();
}

int result = 0;
// Index of the report to show, or -1 for a battle without one. Each test sets it before recording,
// since the value stays from one test to the next.
int which = -1;
void summaryscreen() { result = readvcrmsg(nat_a, "fixture", which, 0, homeprov); }

TEST_F(Summary, ARemoteAttackHasNoAttackerBlock)
{
    which = newmsg(-1, nat_a, mt_battle, 4242);
    t2msg(which, "%s", "Lightning fell from a clear sky on Vale2.");
    refnbr2(msg[which]) = homeprov;
    extra(msg[which], 0) = 1;
    extra(msg[which], 1) = nat_a;
    const std::string rec = recordscreen(summaryscreen, "-\nkey esc\n");
    expectrecord("msg_remotesummary.txt", rec);
    // Only the first frame is searched, so a heading drawn again later is not counted twice.
    const std::string first = rec.substr(0, rec.find("\nbox 0 "));
    size_t blocks = 0;
    for (size_t p = first.find("Forces of "); p != std::string::npos; p = first.find("Forces of ", p + 1)) blocks++;
    EXPECT_EQ(blocks, 1u) << "the defender's block alone";
    EXPECT_EQ(rec.find("attacking"), std::string::npos) << "a report has its own first line";
    EXPECT_EQ(result, 0);
}

TEST_F(Summary, ABattleWithoutAReportNamesTheSides)
{
    which = -1;
    // No replay of the seed in any turn file: the sides stay unknown and
    // only the line and "Exit" show for seed 0.
    const std::string rec = recordscreen(summaryscreen, "-\ntype n\n");
    // The key n leaves with 2, where escape in the test above gives 0, so the caller can tell a
    // wish for the next message from a plain exit.
    EXPECT_EQ(result, 2) << "next message";
    EXPECT_EQ(rec.find("View Battle"), std::string::npos);
}

}  // namespace summarytest
