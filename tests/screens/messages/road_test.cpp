// A player's month of messages, through the turn loop under scripted input
// and the host step of the built program: the open nation's month starts
// with a battle report and a pact proposal; the list opens by itself; the
// player reads the report, goes to its province, accepts the proposal and
// sends 50 gold and a letter to the other nation, then ends the turn. After
// hosting, the other nation's turn holds the gold and the letter, and the
// pact is in force.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "events/diplomacy/warlevel.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "screens/turn/turnloop.h"
#include "tests/builtindata.h"
#include "tests/screens/turn/recsetup.h"
#include "tests/screens/turn/turnfix.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/messages/msgfields.h"
#include "world/messages/newmsg.h"

namespace {

using namespace turnfix;

int answer = -99;
void playopen() { answer = ppt(OPEN, GAME); }

struct MessageRoad : testing::Test {
    builtindata data;
    scen::sandbox box;
    char keptsave[sizeof savepath];
    int keptwarn = prefs.warnendturn;
    void SetUp() override
    {
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        std::memcpy(keptsave, savepath, sizeof keptsave);
        snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
        std::memset(enteredpw, 0, sizeof enteredpw);
        prefs.warnendturn = 0;
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memset(enteredpw, 0, sizeof enteredpw);
        prefs.warnendturn = keptwarn;
        masterhash[0] = 0;
        clearworld(1);
    }
    // The fixture game after a month in which the password nation attacked
    // the open nation's capital and proposed a pact.
    void writemonth()
    {
        scen::buildworld();
        masterhash[0] = 0;
        mkdir(box.gamedir().c_str(), 0700);
        setwarlevel(HUMAN, OPEN, 20);
        setwarlevel(OPEN, HUMAN, 20);
        const int battle = newmsg(-1, OPEN, mt_battle, 4711);
        t2msg(battle, "%s", "Raiders attacked our capital.\n\nThey were driven back into the hills.");
        refnbr2(msg[battle]) = 3;
        extra(msg[battle], 0) = HUMAN;
        extra(msg[battle], 1) = OPEN;
        t2msg(newmsg(HUMAN, OPEN, mt_proposal, 0), "%s", "A herald has arrived proposing peace.");
        scen::writeworld();
        writeturn(HUMAN);
        writeturn(OPEN);
        clearworld(1);
    }
};

TEST_F(MessageRoad, ReadAcceptSendEndHost)
{
    writemonth();
    const std::string script =
        "-\n"
        "clickon Raiders attacked\n-\n"   // the list opened by itself: the battle report
        "type g\n-\n"                     // to its province: the turn screen
        "type m\n-\n"                     // the list again
        "clickon A herald\n-\n"           // the proposal
        "clickid 12\n-\n"                 // accepted: back on the list
        "key esc\n-\n"                    // the turn screen
        "type s\n-\n"                     // the messages to send
        "clickid 2\n-\n"                  // gold
        "clickid 1005\n-\n"               // to the password nation
        "type 50\nkey return\n-\n"
        "clickid 1\n-\n"                  // a letter
        "clickid 1005\n-\n"
        "type The fords stay open.\n-\n"
        "clickid 1\n-\n"                  // Ok
        "key esc\n-\n";
    const std::string rec = recordscreen(playopen, (script + "key e\n").c_str());
    ASSERT_EQ(answer, PPT_PLAYED) << rec.substr(rec.size() > 4000 ? rec.size() - 4000 : 0);
    const size_t firstframe = rec.find("\nframe 2 ");
    EXPECT_NE(rec.substr(0, firstframe).find("title'Messages'"), std::string::npos) << "the list opened by itself";
    EXPECT_NE(rec.find("Battle Summary"), std::string::npos) << "the report was read";
    EXPECT_NE(rec.find("50 gold to "), std::string::npos) << "the gold waits to be sent";
    const scen::result h = scen::hostgame(box);
    ASSERT_EQ(h.code, 0) << h.err;
    // The password nation's new month.
    clearworld(1);
    int t = -1;
    FILE *f = rfh(GAME, 0, -1, 1, HUMAN, &t, nullptr, 1, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    getturndata(HUMAN, f);
    std::fclose(f);
    std::string said;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++)
        if (msg[m].msgtype != MSGFREE && msg[m].player == HUMAN) said += std::string(msg[m].text) + "|";
    EXPECT_NE(said.find("We have received 50 gold from"), std::string::npos) << said;
    EXPECT_NE(said.find("The fords stay open."), std::string::npos) << said;
    EXPECT_NE(said.find("has been accepted"), std::string::npos) << said;
    ASSERT_TRUE(scen::loadhosted());
    EXPECT_EQ(getwarlevel(HUMAN, OPEN), WL_PACT);
}

}  // namespace
