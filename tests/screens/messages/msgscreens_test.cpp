// The month's messages on the screen: the list that opens every month, one
// message read whole, the jumps to what a message is about and the answer
// to a pact proposal. Recorded against the turn screen's small world.
#include "tests/screens/turn/screenfix.h"

#include "events/diplomacy/warlevel.h"
#include "host/nations/messages.h"
#include "screens/messages/messages.h"
#include "world/messages/msgfields.h"
#include "world/messages/msglist.h"
#include "world/messages/newmsg.h"
#include "world/messages/pmsg.h"

using namespace turnfx;

namespace msgscreenstest {

// Fixture for the month's messages, addressed to nat_a unless a test says otherwise. The tests
// build area ids from message indices, some of them as plain numbers (1000 + 5 for the sixth
// report), so the store has to start empty and a test's reports must keep the order they are made
// in.
class MsgScreens : public TurnWorld {
protected:
    // The base runs first because the lines after it overwrite parts of the world it sets up. The
    // value -1 in gotoland and gotocom means no target, so a test can tell a jump that set one
    // from a jump that did nothing.
    void SetUp() override
    {
        TurnWorld::SetUp();
        remmsg(1, 1);
        clearpmsgs();
        gotoland = gotocom = -1;
        std::snprintf(nation[nat_a].name, sizeof nation[nat_a].name, "%s", "Ashmark");
        std::snprintf(nation[nat_b].name, sizeof nation[nat_b].name, "%s", "Brinehold");
    }
    void TearDown() override
    {
        remmsg(1, 1);
        clearpmsgs();
        TurnWorld::TearDown();
    }
    // Puts one message in the store and returns its index, which the tests use both to fill in
    // further fields and to work out the ids on screen. The text goes through "%s" so that a
    // percent sign in it is not read as a format.
    static int report(int type, int ref, const char *text, int to = nat_a, int from = -1)
    {
        const int m = newmsg(from, to, type, ref);
        t2msg(m, "%s", text);
        return m;
    }
};

// The recorder is handed a function without arguments or result, so the screen's return value is
// left here for the test to check after the recording.
int listresult = 0;
void listscreen() { listresult = viewmsgs(nat_a, "fixture"); }

int readresult = 0;
// Set this to a message index before readscreen is recorded; the wrapper has no other way to learn
// which message to open.
int readwhich = 0;
void readscreen() { readresult = readmsg(nat_a, "fixture", readwhich); }

// Every text the record's first frame shows with the id, in the order
// shown.
std::vector<std::string> textsof(const std::string &all, int id)
{
    // The first frame ends at the first "box 0" line. Without such a line find gives npos and the
    // whole record is searched.
    const std::string rec = all.substr(0, all.find("\nbox 0 "));
    std::vector<std::string> out;
    // The space after the number keeps id 100 from matching id 1005.
    const std::string key = "| id " + std::to_string(id) + " ";
    for (size_t p = rec.find(key); p != std::string::npos; p = rec.find(key, p + 1)) {
        // Steps back to the start of the line that holds the id. On the very first line rfind
        // gives npos, and adding 1 wraps it to 0, the start of the record.
        const size_t start = rec.rfind('\n', p) + 1;
        const size_t t = rec.find("text'", start);
        // An area without a text would pick up the text of a later line, so a text found behind
        // the id is passed over.
        if (t == std::string::npos || t > p) continue;
        out.push_back(rec.substr(t + 5, rec.find('\'', t + 5) - t - 5));
    }
    return out;
}

// The reports take indices 0 to 8 in the order made. A line on the list has id 1000 + index, its
// first button 11000 + index and its second 21000 + index, so 21000 + 2 is the second button of
// the first battle.
TEST_F(MsgScreens, TheListShowsEachKindWithItsButtons)
{
    const int cnr = mkcom(1, homeprov);
    report(mt_province, homeprov, "The harvest in Vale2 was plentiful.");
    report(mt_commander, cnr, "Our mage has finished his studies.");
    const int battle = report(mt_battle, 777, "Our army was attacked in Vale2.\n\nThe attackers fled.");
    // A battle keeps its province in refnbr2, the attacker in extra 0 and the attacked nation in
    // extra 1. This one involves the reader nat_a, the next one does not.
    refnbr2(msg[battle]) = homeprov;
    extra(msg[battle], 0) = nat_b;
    extra(msg[battle], 1) = nat_a;
    const int other = report(mt_battle, 778, "A battle between strangers in Vale3.");
    refnbr2(msg[other]) = rivalprov;
    extra(msg[other], 0) = nat_b;
    extra(msg[other], 1) = 11;
    report(mt_research, 0, "We have learnt the secrets of Conjuration.");
    report(mt_scout, 3, "Our scouts saw an army.");
    report(mt_retreat, homeprov, "The defenders retreated.");
    report(mt_proposal, 0, "A herald has arrived from the rival.", nat_a, nat_b);
    // The empty text is deliberate: the list must still give the reader a line to click.
    report(mt_plain, 0, "");
    const std::string rec = recordscreen(listscreen, "-\nkey esc\n");
    expectrecord("msg_list.txt", rec);
    EXPECT_EQ(listresult, -1);
    EXPECT_EQ(textsof(rec, 1000 + 5).size(), 0u) << "the scout report is not listed";
    EXPECT_EQ(textsof(rec, 1000 + 6).size(), 0u) << "nor the retreat, read from its battle";
    EXPECT_EQ(textsof(rec, 11000 + 1).front(), "Goto commander");
    EXPECT_EQ(textsof(rec, 21000 + 2).front(), "Goto province");
    EXPECT_EQ(textsof(rec, 11000 + 2).front(), "View Battle");
    EXPECT_EQ(textsof(rec, 1000 + 8).front(), "..... (0)") << "an empty text shows its type";
}

// A full store lists in pages of 250: the box never holds more than its
// item table, so the last message of 10000 is still there to read.
TEST_F(MsgScreens, AFullStoreIsListedPageByPage)
{
    // The slots are filled directly, so each field the list may read is written here, and ref and
    // val are cleared to drop what an earlier message left in them.
    for (int i = 0; i < MAXMSG; i++) {
        msgrec &m = msg[i];
        std::memset(m.ref, 0, sizeof m.ref);
        std::memset(m.val, 0, sizeof m.val);
        msgto(m) = nat_a;
        msgfrom(m) = -1;
        reftype(m) = uint8_t(mt_plain);
        std::snprintf(m.text, sizeof m.text, "Report %d.", i);
    }
    // Nothing above went through newmsg, so the highest used index has to be set by hand.
    highmsg = MAXMSG - 1;
    struct row {
        const char *script;
        const char *shown, *first, *last;
    };
    // The third script goes two pages forward and one back, so it must end on the same page as the
    // second.
    const row rows[] = {
        {"-\nkey esc\n", "Messages 1-250 of 10000", "Report 0.", "Report 249."},
        {"-\nclickon Next page\n-\nkey esc\n", "Messages 251-500 of 10000", "Report 250.", "Report 499."},
        {"-\nclickon Next page\n-\nclickon Next page\n-\nclickon Previous page\n-\nkey esc\n",
         "Messages 251-500 of 10000", "Report 250.", "Report 499."},
    };
    for (const row &r : rows) {
        const std::string rec = recordscreen(listscreen, r.script);
        // The record holds all pages passed on the way; only the last frame tells where the script
        // ended.
        const std::string last = rec.substr(rec.rfind("\nframe "));
        EXPECT_NE(last.find(std::string("text'") + r.shown + "'"), std::string::npos) << r.script;
        EXPECT_NE(last.find(std::string("text'") + r.first + "'"), std::string::npos) << r.script;
        EXPECT_NE(last.find(std::string("text'") + r.last + "'"), std::string::npos) << r.script;
        // Report 500 opens the third page, so finding it here would mean that a page ran past its
        // 250 messages.
        EXPECT_EQ(last.find("text'Report 500.'"), std::string::npos) << r.script;
        EXPECT_EQ(listresult, -1);
    }
    // The last page holds the last message; its first one (past the 2000
    // codes a range once had) opens for reading.
    std::string walk = "-\n";
    // From page 1, 39 steps lead to page 40, which begins after 39 * 250 = 9750 messages, at
    // number 9751.
    for (int p = 0; p < 39; p++) walk += "clickon Next page\n-\n";
    // The first message of that page has index 9750 and so id 1000 + 9750 = 10750. The first
    // escape closes the message, the second the list.
    walk += "clickid 10750\n-\nkey esc\n-\nkey esc\n";
    const std::string rec = recordscreen(listscreen, walk.c_str());
    EXPECT_NE(rec.find("text'Messages 9751-10000 of 10000'"), std::string::npos);
    // Earlier pages do offer "Next page", so the search starts at the last page's title. The check
    // before this one proves that title is there; from npos the search would find nothing and
    // prove nothing.
    EXPECT_EQ(rec.find("text'Next page'", rec.find("text'Messages 9751-10000 of 10000'")), std::string::npos)
        << "the last page offers no next";
    EXPECT_NE(rec.find("text'Report 9999.'"), std::string::npos);
    EXPECT_NE(rec.find("result 10750"), std::string::npos) << "the last page's first message is read";
    EXPECT_NE(rec.find("text'Report 9750.'"), std::string::npos);
}

// nbrofmsg counts messages the list leaves out, so a month can open a list with no lines. It must
// still draw its Exit button and return.
TEST_F(MsgScreens, OnlyUnlistedMessagesStillOpenAnEmptyList)
{
    for (int t : {int(mt_scout), int(mt_unused), int(mt_allyscout), int(mt_retreat)}) report(t, homeprov, "hidden");
    EXPECT_GT(nbrofmsg(nat_a), 0) << "the turn screen opens the list";
    const std::string rec = recordscreen(listscreen, "-\nkey esc\n");
    EXPECT_EQ(rec.find("Read entire message"), std::string::npos);
    EXPECT_NE(rec.find("text'Exit' | id 999 "), std::string::npos);
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
}

TEST_F(MsgScreens, NextAndPreviousStopAtTheEnds)
{
    const int first = report(mt_plain, 0, "First report.");
    report(mt_scout, 2, "unlisted");
    report(mt_plain, 0, "Last report.");
    // Frame by frame: the list, the click, then each key and a frame to look.
    const std::string rec = recordscreen(listscreen, ("-\nclickid " + std::to_string(1000 + first) +
                                                      "\n-\ntype p\n-\ntype n\n-\ntype n\n-\nkey esc\n-\nkey esc\n")
                                                         .c_str());
    // Names what a numbered frame shows. The list is tested for first because its lines hold the
    // texts of both reports too, and the space after the number keeps frame 1 from matching frame
    // 11.
    auto shows = [&](int frame) {
        const size_t a = rec.find("frame " + std::to_string(frame) + " ");
        const size_t b = rec.find("frame " + std::to_string(frame + 1) + " ");
        // The last frame has no successor, so it runs to the end of the record.
        const std::string f = rec.substr(a, b == std::string::npos ? std::string::npos : b - a);
        if (f.find("Read entire message") != std::string::npos) return std::string("list");
        if (f.find("First report.") != std::string::npos) return std::string("first");
        if (f.find("Last report.") != std::string::npos) return std::string("last");
        return std::string("?");
    };
    // Each line of the script takes one frame, so the looks after an input fall on odd numbers: 3
    // after the click, 5 after p, 7 and 9 after the two n, 11 after the first escape.
    EXPECT_EQ(shows(3), "first");
    EXPECT_EQ(shows(5), "first") << "previous on the first stays";
    EXPECT_EQ(shows(7), "last") << "the scout report is stepped over";
    EXPECT_EQ(shows(9), "last") << "next on the last stays";
    EXPECT_EQ(shows(11), "list");
    EXPECT_EQ(listresult, -1);
}

TEST_F(MsgScreens, CommanderReportsOfOthersGoToTheProvince)
{
    const int theirs = mkcom(2, rivalprov, mon_mage, nat_b);
    const int dead = mkcom(3, homeprov);
    const int a = report(mt_commander, theirs, "We saw their mage.");
    const int b = report(mt_commander, dead, "Our mage fell.");
    // He dies after the report is made but before the list is drawn, so the button has to follow
    // his state at drawing time.
    unit[com[dead].unr].hp = 0;
    const std::string rec = recordscreen(listscreen, "-\nkey esc\n");
    // Comparing the whole vector also proves that the id is shown just once in the frame.
    EXPECT_EQ(textsof(rec, 11000 + a), std::vector<std::string>{"Goto province"});
    EXPECT_EQ(textsof(rec, 11000 + b), std::vector<std::string>{"Goto province"});
    // The goto of the list: the province, no commander.
    gotomsg(nat_a, "fixture", a, 0, 0);
    EXPECT_EQ(gotocom, -1);
    EXPECT_EQ(gotoland, rivalprov);
}

TEST_F(MsgScreens, GotoTargets)
{
    const int cnr = mkcom(1, homeprov);
    const int rit = report(mt_commander, cnr, "The ritual was cast.");
    // For a commander's report extra 5 names a province of its own, apart from the one he stands
    // in.
    extra(msg[rit], 5) = 5;
    const int prov = report(mt_province, 4, "A province report.");
    const int battle = report(mt_battle, 0, "A battle.");
    refnbr2(msg[battle]) = rivalprov;
    struct row {
        int m, mode, land, com;
    };
    // Mode 0 goes to the main subject, the commander or the province in ref. Mode 1 takes a
    // battle's refnbr2 and mode 2 a commander report's extra 5. A battle has no target in mode 0,
    // so both stay -1.
    const row rows[] = {
        {rit, 0, -1, cnr}, {rit, 2, 5, -1}, {prov, 0, 4, -1}, {battle, 1, rivalprov, -1}, {battle, 0, -1, -1},
    };
    for (const row &r : rows) {
        // Without this reset the battle's mode 0 row would still see the province set by the row
        // before it.
        gotoland = gotocom = -1;
        gotomsg(nat_a, "fixture", r.m, 0, r.mode);
        EXPECT_EQ(gotoland, r.land) << r.m << " mode " << r.mode;
        EXPECT_EQ(gotocom, r.com) << r.m << " mode " << r.mode;
    }
    gotoland = gotocom = -1;
    // Ids from 31000 on are the mode 2 button, hence province 5 and not the commander. The script
    // needs no escape because a goto that sets a target closes the list.
    const std::string rec = recordscreen(listscreen, ("-\nclickid " + std::to_string(31000 + rit) + "\n").c_str());
    EXPECT_EQ(listresult, rit) << "the list returns the message whose goto set a target";
    EXPECT_EQ(gotoland, 5);
}

TEST_F(MsgScreens, PreviewsStopAtTheLastProvinceAMapMayHold)
{
    const int cnr = mkcom(1, homeprov);
    struct row {
        int type, ref, extra5, want;
    };
    // 1988 is the last province accepted. A commander's report shows extra 5 when it is set and
    // his own province when it is 0; an extra 5 of 1989 gives no preview instead of falling back
    // to his province.
    const row rows[] = {
        {mt_province, 1988, 0, 1988}, {mt_province, 1989, 0, -1}, {mt_province, 0, 0, -1},
        {mt_commander, cnr, 0, homeprov}, {mt_commander, cnr, 4, 4}, {mt_commander, cnr, 1989, -1},
        {mt_plain, 3, 0, -1},
    };
    for (const row &r : rows) {
        const int m = report(r.type, r.ref, "x");
        extra(msg[m], 5) = r.extra5;
        EXPECT_EQ(msgpreviewprov(m), r.want) << r.type << " " << r.ref;
    }
    // Reading one without a preview shows its text alone.
    readwhich = report(mt_province, 1989, "Far beyond the map.");
    const std::string rec = recordscreen(readscreen, "-\nkey esc\n");
    EXPECT_EQ(rec.find("| id 5 "), std::string::npos) << "no preview to click";
    EXPECT_EQ(readresult, 0);
}

TEST_F(MsgScreens, AcceptingAProposalReturnsToTheListAndTheHostMakesThePact)
{
    // The level is kept for each direction, so both are set before and both are checked after
    // hosting.
    setwarlevel(nat_a, nat_b, 30);
    setwarlevel(nat_b, nat_a, 30);
    const int m = report(mt_proposal, 0, "A herald has arrived.", nat_a, nat_b);
    const std::string rec = recordscreen(
        listscreen, ("-\nclickid " + std::to_string(1000 + m) + "\n-\nclickid 12\n-\nkey esc\n").c_str());
    expectrecord("msg_proposal.txt", rec);
    EXPECT_EQ(listresult, -1) << "back on the list, then left";
    // The click on id 12 queues a single pm_accept from nat_a to nat_b, and host_messages works
    // from that queued answer to set both levels to WL_PACT.
    EXPECT_EQ(countpmsg(nat_a, nat_b, pm_accept), 1);
    host_messages();
    EXPECT_EQ(getwarlevel(nat_a, nat_b), WL_PACT);
    EXPECT_EQ(getwarlevel(nat_b, nat_a), WL_PACT);
}

}  // namespace msgscreenstest
