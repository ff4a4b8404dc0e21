// The turn-message store's rules: which recipients a message may have, which
// slot it takes, how reports are mended after the host step, how texts grow,
// and how the player messages of a month are counted and taken back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "tests/world/fixture_common.h"
#include "world/messages/msgfields.h"
#include "world/messages/msglist.h"
#include "world/messages/newmsg.h"
#include "world/messages/pmsg.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

// Exercises the message table msg and the player message slots pmsg on a cleared world with five
// fixed seats: nation 7 leads a team that includes 8, nation 9 stands alone, 10 has controller 0
// and 11 has controller -1. newmsg checks the recipient and returns a slot or -1, t2msg appends
// text to that slot, and checkemptymsg, remmsg and the list queries then work on the stored
// records. They share highmsg, the highest slot in use, which is -1 when the table is empty.
constexpr int PLAYING = 7, TEAMMATE = 8, RIVAL = 9, EMPTYSEAT = 10, CLOSED = 11;

class MsgStore : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        for (int n : {PLAYING, TEAMMATE, RIVAL}) kingdom[n].controller = 1;
        kingdom[PLAYING].nationnr = PLAYING;
        kingdom[TEAMMATE].nationnr = PLAYING;
        kingdom[RIVAL].nationnr = RIVAL;
        kingdom[EMPTYSEAT].controller = 0;
        kingdom[CLOSED].controller = -1;
    }
    void TearDown() override { clearworld(1); }

    static void fill(int n)
    {
        // On an empty table slot i receives "report i", which the full-table test uses to tell
        // whether the last slot was overwritten.
        for (int i = 0; i < n; i++) t2msg(newmsg(-1, PLAYING, 0, 0), "report %d", i);
    }
};

TEST_F(MsgStore, SlotsAreTakenLowestFirst)
{
    EXPECT_EQ(highmsg, -1);
    EXPECT_EQ(newmsg(-1, PLAYING, 0, 0), 0);
    // Slot 0 is already taken, so the four reports go to slots 1 to 4.
    fill(4);
    EXPECT_EQ(highmsg, 4);
    // The hole is filled before the table grows, so highmsg stays at 4.
    msg[2].msgtype = MSGFREE;
    EXPECT_EQ(newmsg(-1, PLAYING, 0, 0), 2);
    EXPECT_EQ(highmsg, 4);
}

TEST_F(MsgStore, TheTenThousandAndFirstMessageIsRefused)
{
    fill(MAXMSG);
    EXPECT_EQ(highmsg, MAXMSG - 1);
    const int keptlevel = debuglevel;
    // The warning is read from standard output, so the debug level is set for this one call and
    // put back before the checks.
    debuglevel = 1;
    testing::internal::CaptureStdout();
    const int m = newmsg(-1, PLAYING, 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    debuglevel = keptlevel;
    EXPECT_EQ(m, -1);
    EXPECT_NE(log.find("*** Warning,  out of messages\n"), std::string::npos);
    // Writing to -1 does nothing, so a caller may pass on newmsg's answer without testing it.
    t2msg(m, "goes nowhere");
    EXPECT_STREQ(msg[MAXMSG - 1].text, "report 9999");
}

TEST_F(MsgStore, Recipients)
{
    struct row {
        int to, type;
        bool made;
        const char *why;
    };
    const row rows[] = {
        {3, 0, false, "independents read nothing"},
        {-1, 0, false, "no recipient"},
        {750, 0, false, "past the nations"},
        {-3, 0, false, "allies are a player-message recipient only"},
        {PLAYING, 0, true, "a playing nation"},
        {-2, 0, true, "every nation"},
        {1000 + PLAYING, 1, true, "a team"},
        {EMPTYSEAT, 0, false, "an ordinary report to a nation not in the game"},
        {EMPTYSEAT, 20, true, "a proposal may reach a seat before it is taken"},
        {CLOSED, 20, false, "a closed seat"},
    };
    for (const row &r : rows) {
        const int m = newmsg(-1, r.to, r.type, 0);
        // Slot 0 is a valid answer; only a negative number means refused.
        EXPECT_EQ(m >= 0, r.made) << r.why;
    }
}

TEST_F(MsgStore, TeamMessagesReachThePlayingTeamOnly)
{
    const int m = newmsg(-1, 1000 + PLAYING, 0, 0);
    ASSERT_GE(m, 0);
    EXPECT_TRUE(receivesmsg(PLAYING, m));
    EXPECT_TRUE(receivesmsg(TEAMMATE, m));
    EXPECT_FALSE(receivesmsg(RIVAL, m));
    // Team membership and controller are looked up when receivesmsg is asked, not when the message
    // is made, so changes made afterwards alter who receives it.
    kingdom[EMPTYSEAT].nationnr = PLAYING;  // on the team, but not in the game
    EXPECT_FALSE(receivesmsg(EMPTYSEAT, m));
    kingdom[PLAYING].controller = 0;  // the leader has left the game
    // The leader still receives his team's mail after leaving, but the teammate no longer does,
    // because the team counts only while its leader plays.
    EXPECT_TRUE(receivesmsg(PLAYING, m));
    EXPECT_FALSE(receivesmsg(TEAMMATE, m));
}

TEST_F(MsgStore, CommanderReports)
{
    fxcommon::baseunit(3, 1, 10, 42, PLAYING);
    fxcommon::basecom(0, 3);
    // newmsg copies the commander's province into the second reference when the report is made, so
    // the place is still known if he dies later.
    int m = newmsg(-1, PLAYING, mt_commander, 0);
    EXPECT_EQ(reftype(msg[m]), mt_commander);
    EXPECT_EQ(refnbr2(msg[m]), 42) << "the province he stood in";
    // Without such a commander the report falls back to a plain one, yet it keeps the number it
    // was given.
    m = newmsg(-1, PLAYING, mt_commander, highestcom + 1);
    EXPECT_EQ(reftype(msg[m]), mt_plain) << "no such commander";
    EXPECT_EQ(refnbr(msg[m]), highestcom + 1);
}

TEST_F(MsgStore, EmptyReportOfADeadCommanderIsDropped)
{
    fxcommon::baseunit(3, 1, 10, 42, PLAYING);
    fxcommon::basecom(0, 3);
    const int kept = newmsg(-1, PLAYING, mt_commander, 0);
    t2msg(kept, "He fell.");
    const int dropped = newmsg(-1, PLAYING, mt_commander, 0);
    refnbr2(msg[dropped]) = 0;  // made where he stood in no province
    unit[3].hp = 0;
    // The dead commander can no longer be referred to, so the report with text is turned into one
    // about his stored province, 42.
    checkemptymsg(kept);
    EXPECT_EQ(reftype(msg[kept]), mt_province);
    EXPECT_EQ(refnbr(msg[kept]), 42);
    const int keptlevel = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    // This one has neither text nor a province to fall back on, so its slot is freed and the
    // removal is logged.
    checkemptymsg(dropped);
    const std::string log = testing::internal::GetCapturedStdout();
    debuglevel = keptlevel;
    EXPECT_EQ(msg[dropped].msgtype, MSGFREE);
    EXPECT_NE(log.find("*** Removed empty message 1, reftype 0, refnbr 0\n"), std::string::npos);
    // Province 1989 is past every map.
    const int far = newmsg(-1, PLAYING, mt_province, 1989);
    t2msg(far, "far away");
    // The text is kept and only the reference to the impossible province is given up.
    checkemptymsg(far);
    EXPECT_EQ(reftype(msg[far]), mt_plain);
    // Numbers just outside the used slots are ignored.
    checkemptymsg(-1);
    checkemptymsg(highmsg + 1);
}

TEST_F(MsgStore, RemovingOrdinaryKeepsDiplomacy)
{
    const int war = newmsg(RIVAL, PLAYING, mt_war, 0);
    const int retreat = newmsg(-1, PLAYING, mt_retreat, 5);
    // The second argument decides about diplomacy: 0 keeps the war message and 1 removes it too.
    // highmsg falls back to the highest slot still in use, here the war message in slot 0.
    remmsg(1, 0);
    EXPECT_EQ(msg[war].msgtype, mt_war);
    EXPECT_EQ(msg[retreat].msgtype, MSGFREE);
    EXPECT_EQ(highmsg, war);
    remmsg(1, 1);
    EXPECT_EQ(highmsg, -1);
}

TEST_F(MsgStore, TextsAreAppendedUpTo3499Characters)
{
    const int m = newmsg(-1, PLAYING, 0, 0);
    const std::string piece(1500, 'a');
    // Three pieces make 4500 characters, so the last one is cut after 499 of its 1500.
    for (int i = 0; i < 3; i++) t2msg(m, "%s", piece.c_str());
    EXPECT_EQ(std::strlen(msg[m].text), size_t(3499));
    t2msg(m, "more");
    EXPECT_EQ(std::strlen(msg[m].text), size_t(3499));
    const int fixed = newmsg(-1, PLAYING, 0, 0);
    t2msg(fixed, "First. ");
    // t2msg2 also mends the number, turning "1 gems" into "1 gem", and appends like t2msg.
    t2msg2(fixed, "%d %s", 1, "gems");
    EXPECT_STREQ(msg[fixed].text, "First. 1 gem");
    EXPECT_EXIT(t2msg(MAXMSG, "x"), testing::ExitedWithCode(1), "t2msg: bad msgnbr");
    // Text that grows too long is cut, but a format string of 5000 characters is fatal.
    const std::string longformat(5000, 'f');
    EXPECT_EXIT(t2msg(m, longformat.c_str()), testing::ExitedWithCode(1), "t2msg: str too long");
}

TEST_F(MsgStore, ListedAndBattleReports)
{
    const int scout = newmsg(-1, PLAYING, mt_scout, 3);
    const int battle = newmsg(-1, PLAYING, mt_battle, 777);
    const int retreat = newmsg(-1, PLAYING, mt_retreat, 3);
    const int everyone = newmsg(-1, -2, mt_plain, 0);
    // Being listed is narrower than being counted: scout and retreat reports are not listed, while
    // nbrofmsg leaves out only the scout report and gives 3.
    EXPECT_FALSE(islistedmsg(PLAYING, scout));
    EXPECT_TRUE(islistedmsg(PLAYING, battle));
    EXPECT_FALSE(islistedmsg(PLAYING, retreat));
    EXPECT_TRUE(islistedmsg(PLAYING, everyone));
    EXPECT_FALSE(islistedmsg(PLAYING, highmsg + 1));
    EXPECT_FALSE(islistedmsg(PLAYING, -1));
    EXPECT_EQ(nbrofmsg(PLAYING), 3) << "the retreat report is counted, not listed";
    // A battle is found by the seed kept in its reference number, and only for a nation that
    // receives the report, so the rival gets -1 for the same seed.
    EXPECT_EQ(seed2msgnbr(PLAYING, 777), battle);
    EXPECT_EQ(seed2msgnbr(RIVAL, 777), -1);
    EXPECT_EQ(seed2msgnbr(PLAYING, 778), -1);
}

TEST_F(MsgStore, FieldsKeepTheirSlots)
{
    const int m = newmsg(RIVAL, PLAYING, mt_battle, 99);
    // All fields are written with different values before any is read, so two fields sharing a
    // slot would show.
    for (int k = 0; k < MSGEXTRAS; k++) extra(msg[m], k) = 100 + k;
    refnbr2(msg[m]) = 50;
    // Every field has a slot of its own.
    EXPECT_EQ(refnbr(msg[m]), 99);
    EXPECT_EQ(refnbr2(msg[m]), 50);
    for (int k = 0; k < MSGEXTRAS; k++) EXPECT_EQ(extra(msg[m], k), 100 + k);
    EXPECT_EQ(msgfrom(msg[m]), RIVAL);
    EXPECT_EQ(msgto(msg[m]), PLAYING);
}

TEST_F(MsgStore, EventHistoryCarriesTheDate)
{
    struct row {
        int t;
        const char *want;
    };
    // Turn 39 is 3 * 12 + 3, the fourth month of year 3, which is what -1 must give.
    turn = 39;
    const row rows[] = {
        {0, "Early Spring in the year 0 of the ascension wars"},
        {25, "Spring in the year 2 of the ascension wars"},
        {-5, "Sometime during the ascension wars"},
        {-1, "Early Summer in the year 3 of the ascension wars"},
    };
    for (const row &r : rows) EXPECT_STREQ(datestr(r.t), r.want) << r.t;
}

// Keeps the same seats but works on pmsg, where each nation has its own row of outgoing slots and
// a recipient of -1 marks a free one.
class PlayerMsgs : public MsgStore {};

TEST_F(PlayerMsgs, CountingSlots)
{
    EXPECT_EQ(newpmsg(PLAYING, RIVAL), 0);
    for (int i = 1; i < PMSGSLOTS; i++) newpmsg(PLAYING, 9);
    for (int i = 1; i < PMSGSLOTS - 1; i++) pmsg[PLAYING][i].to = -1;
    EXPECT_EQ(npmsg(PLAYING), 2) << "slots 0 and 31";
    pmsg[PLAYING][0].giftkind = pm_decline;
    pmsg[PLAYING][31].giftkind = pm_decline;
    // Slot 31 now goes to nation 12, so only slot 0 matches recipient 9. A -1 in either filter
    // matches everything, which brings slot 31 back in.
    pmsg[PLAYING][31].to = 12;
    EXPECT_EQ(countpmsg(PLAYING, 9, pm_decline), 1);
    EXPECT_EQ(countpmsg(PLAYING, -1, pm_decline), 2);
    EXPECT_EQ(countpmsg(PLAYING, 9, -1), 1);
    EXPECT_EQ(npmsg(-1), 0);
    EXPECT_EQ(countpmsg(-1, -1, -1), 0);
}

TEST_F(PlayerMsgs, RetractingGivesTheGoodsBack)
{
    kingdomrec &k = kingdom[PLAYING];
    k.gold = 100;
    k.gems[3] = 2;
    // An empty laboratory makes the returned item land in its first slot.
    for (int16_t &l : k.labitem) l = 0;
    struct row {
        int kind, attr;
    };
    // Each row gives a kind and an amount: gold goes from 100 to 150 and the gems from 2 to 6.
    // Slaves come back as gem kind 8.
    const row rows[] = {{pm_gold, 50}, {pm_item, 17}, {pm_gems + 3, 4}, {pm_slaves, 6}};
    for (const row &r : rows) {
        const int s = newpmsg(PLAYING, RIVAL);
        pmsg[PLAYING][s].giftkind = uint8_t(r.kind);
        pmsg[PLAYING][s].giftval = r.attr;
    }
    const int letter = newpmsg(PLAYING, -2);
    t2pmsg(PLAYING, letter, "Hear ye");
    // The loop also passes over slots that were never used and the letter without a gift, neither
    // of which may change the treasury.
    for (int s = 0; s < PMSGSLOTS; s++) retractpmsg(PLAYING, s);
    EXPECT_EQ(k.gold, 150);
    EXPECT_EQ(k.labitem[0], 17);
    EXPECT_EQ(k.gems[3], 6) << "earth gems";
    EXPECT_EQ(k.gems[8], 6) << "blood slaves";
    EXPECT_EQ(npmsg(PLAYING), 0);
    retractpmsg(-1, 0);
    retractpmsg(PLAYING, -1);
}

TEST_F(PlayerMsgs, AnItemIntoAFullLaboratoryIsLost)
{
    kingdomrec &k = kingdom[PLAYING];
    // Any nonzero entry occupies its slot, so item 17 finds no room. The message is still taken
    // back and no stored item is overwritten.
    for (int16_t &l : k.labitem) l = 5;
    const int s = newpmsg(PLAYING, RIVAL);
    pmsg[PLAYING][s].giftkind = pm_item;
    pmsg[PLAYING][s].giftval = 17;
    retractpmsg(PLAYING, s);
    for (int16_t l : k.labitem) EXPECT_EQ(l, 5);
    EXPECT_EQ(npmsg(PLAYING), 0);
}

}  // namespace
