// The server's set-up screen under the recording mode: the controller
// cycle, teams wrapping, roles, the keys C and O, and each reason of a
// disabled "Start Game".
#include <gtest/gtest.h>

#include "tests/gui/golden.h"

#include <cstdio>
#include <regex>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "net/server/schedule.h"
#include "net/server/server.h"
#include "net/server/srvstate.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "screens/server/serverscreens.h"
#include "tests/screens/server/screenrec.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

// An era no nation of the game's data has: only the fixture's rows show.
constexpr int ERA = 9;
// Set to 1 when a pass of the screen returns a negative value, as after the escape key.
int cancelled;

// Repeats the pass because one call does not see the whole script through; other results, zero
// included, simply lead to the next pass. The nation and server tables are not reset here, so one
// recording continues from the state the last one left.
void setupscreen()
{
    cancelled = 0;
    for (;;)
        if (setupscreenpass() < 0) {
            cancelled = 1;
            return;
        }
}

std::string recsetup(const std::string &script) { return rec(setupscreen, script); }

// A click on the NTH item whose text is exactly TEXT.
std::string clickat(const std::string &record, const std::string &text, int nth = 0)
{
    // The closing quote of the recorded text is added to the pattern, so "team 1" would not match
    // an item reading "team 15".
    return clickon(record, text + "'", nth);
}

class SetupScreen : public testing::Test {
protected:
    void SetUp() override
    {
        recordstart();
        setbasetextsize(15);
        const char *names[4] = {"Haldemar", "Thornmere", "Ashvale", "Kharduun"};
        for (int i = 0; i < 4; i++) {
            const int n = 5 + i;
            // Whole rows are copied before any field is overwritten, so TearDown can put back
            // everything at once.
            keepnation[i] = nation[n];
            keepking[i] = kingdom[n];
            std::snprintf(nation[n].name, sizeof nation[n].name, "%s", names[i]);
            std::snprintf(nation[n].filestem, sizeof nation[n].filestem, "fx_%d", n);
            nation[n].era = ERA;
            nation[n].rowstate = 1;
            kingdom[n].controller = 0;
            kingdom[n].aiset[0] = 0;
        }
        srvstate &s = srv();
        keepsetup = s.setup;
        s.era = ERA;
        s.teamgame = 0;
        s.clientstart = 1;
        mystrcpy(s.gname, "g2", sizeof s.gname);
        // Starts every nation without a team and with role 0, so a test sets only the fields its
        // case is about.
        for (int n = 0; n < MAXNATIONS; n++) {
            s.team[n] = s.role[n] = s.baddesign[n] = 0;
            s.kind[n] = -1;
        }
        // A value Start Game does not produce, so the 5000 checked later must come from the click.
        serversched().timeleft = -1;
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        for (int i = 0; i < 4; i++) {
            nation[5 + i] = keepnation[i];
            kingdom[5 + i] = keepking[i];
        }
        srv().setup = keepsetup;
        srv().era = 0;
        serversched() = schedulerec{};
    }
    nationrec keepnation[4];
    kingdomrec keepking[4];
    int keepsetup = 0;
};

TEST_F(SetupScreen, ControllerCycleAndKeys)
{
    const std::string first = recsetup("-\n");
    EXPECT_NE(first.find("Waiting for Participants (g2)"), std::string::npos);
    EXPECT_NE(first.find("At least one human player is required before starting the game."), std::string::npos);
    const std::string name = clickat(first, "Haldemar");
    std::string script = "-\n";
    // Three clicks take nation 5 from open, 0, to controller 2 with aiset 3, shown as "Difficult
    // AI".
    for (int i = 0; i < 3; i++) script += name + "\n-\n";
    std::string got = recsetup(script);
    EXPECT_EQ(kingdom[5].controller, 2);
    EXPECT_EQ(kingdom[5].aiset[0], 3);
    EXPECT_NE(got.find("text'Difficult AI'"), std::string::npos);
    for (int i = 0; i < 4; i++) script += name + "\n-\n";
    // The cycle goes on from the three clicks already made: four more reach -3, closed, and the
    // eighth, in the next recording, returns to 0.
    got = recsetup("-\n" + std::string(name) + "\n-\n" + name + "\n-\n" + name + "\n-\n" + name + "\n-\n");
    EXPECT_EQ(kingdom[5].controller, -3);
    got = recsetup("-\n" + name + "\n-\n");
    EXPECT_EQ(kingdom[5].controller, 0);
    // C closes every open nation without a team, O opens them again.
    kingdom[6].controller = 1;
    // Gives the C key both kinds of nation it must spare: 6 has a human and 7 has a team. Only 5
    // and 8 are open without a team, so only they go to -3.
    srv().team[7] = 2;
    got = recsetup("-\nkey c\n-\n");
    expectrecord("server_setup_closed.txt", got);
    EXPECT_EQ(kingdom[5].controller, -3);
    EXPECT_EQ(kingdom[6].controller, 1);
    EXPECT_EQ(kingdom[7].controller, 0);
    EXPECT_EQ(kingdom[8].controller, -3);
    recsetup("-\nkey o\n-\n");
    EXPECT_EQ(kingdom[5].controller, 0);
    EXPECT_EQ(kingdom[8].controller, 0);
    // A human and no team rules: Start Game sets the time left to 5 s.
    got = recsetup("-\n");
    // Nation 6 is still the human set above, which meets the need for at least one player.
    recsetup("-\n" + clickat(got, "Start Game") + "\n-\n");
    EXPECT_EQ(serversched().timeleft, 5000);
    recsetup("-\nkey esc\n");
    EXPECT_EQ(cancelled, 1);
}

TEST_F(SetupScreen, TeamsWrapRolesToggleAndStartReasons)
{
    srvstate &s = srv();
    s.teamgame = 1;
    kingdom[5].controller = 1;
    kingdom[6].controller = 1;
    s.team[5] = 2;
    // 15 is the last team number: one more click wraps to 0, no team.
    s.team[6] = 15;
    std::string got = recsetup("-\n");
    const std::string team6 = clickat(got, "team 15");
    // The script is built before the assignment, so both clicks are aimed with the earlier record.
    got = recsetup("-\n" + team6 + "\n-\n" + clickat(got, "---", 0) + "\n-\n");
    EXPECT_EQ(s.team[6], 0);
    // Team 2 has a pretender; nation 6 now has no team: nothing to refuse.
    s.team[6] = 2;
    got = recsetup("-\n");
    expectrecord("server_setup_teams.txt", got);
    EXPECT_NE(got.find("There can only be one pretender god per team."), std::string::npos);
    // Counting from 0, item 1 is the second "pretender", nation 6's. The click turns its role to
    // 1, disciple, and leaves nation 5 as the team's one pretender.
    recsetup("-\n" + clickat(got, "pretender", 1) + "\n-\n");
    EXPECT_EQ(s.role[6], 1);
    got = recsetup("-\n");
    EXPECT_NE(got.find("text'Start Game' | id 4"), std::string::npos);
    // Splits the pair: team 3 has its pretender, but team 2 is left with only the disciple, nation
    // 6.
    s.team[5] = 3;
    got = recsetup("-\n");
    EXPECT_NE(got.find("There must be one pretender god per team."), std::string::npos);
    // Nation 6 keeps role 1 but loses its team, which brings up the third reason.
    s.team[6] = 0;
    got = recsetup("-\n");
    EXPECT_NE(got.find("Disciple players must be on a team."), std::string::npos);
}

}  // namespace
