// The lobby client's screens under the recording mode, against golden
// records under tests/fixtures/gui/.
#include <gtest/gtest.h>

#include "tests/gui/golden.h"
#include "tests/screens/server/screenrec.h"
#include "tests/net/client/clientrig.h"

#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "net/lobby/lobbymsg.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "screens/lobby/lobbyscreens.h"

namespace {

// Plays key and click scripts against the lobby screens and checks both what was drawn and which
// choice came back. The first fixture fills the game records by hand and calls the screen builders
// directly. The functions handed to rec take no arguments, so filter, greyrefresh and status carry
// the input in and result carries the choice out. A positive result ends their loops, so it must
// be set back to -99 before the next run. The second fixture takes its games from a scripted lobby
// over a socket, and both messages must have arrived before the screen opens.
int result;
const char *filter = "";
int greyrefresh = 0;
lobbyserverstatus status;

class LobbyScreens : public testing::Test {
protected:
    void SetUp() override
    {
        recordstart();
        setbasetextsize(15);
        keeplast = lastlobbygame();
        // The loop takes its bound from lastlobbygame, so it has to run before the -1 below, which
        // stands for no games.
        for (int i = 0; i <= lastlobbygame(); i++) lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(-1);
        result = -99;
        filter = "";
        greyrefresh = 0;
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        // Clears the records the test filled, up to the test's own last index; restoring keeplast
        // first would change which records are cleared. The comma keeps both steps inside the
        // loop.
        for (int i = 0; i <= lastlobbygame(); i++) clearlobbygame(lobbyrec(i)), lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(keeplast);
    }
    int keeplast = -1;
};

// Four games: two of the player (7), one with a password and a message.
void fourgames()
{
    const struct {
        const char *name, *message;
        int64_t creator;
        int status, flags;
    } rows[] = {
        {"Marches", "", 9, LGST_PLAYING, 0},
        {"duel", "two lords", 7, LGST_SETUP, LGF_PASSWORD},
        {"Old_Duel", "", 9, LGST_FINISHED, 0},
        {"ring", "", 7, LGST_HOSTING, 0},
    };
    int i = 0;
    for (const auto &r : rows) {
        lobbygame &g = lobbyrec(i++);
        clearlobbygame(g);
        mystrcpy(g.name, r.name, sizeof g.name);
        mystrcpy(g.message, r.message, sizeof g.message);
        g.creator = r.creator;
        g.status = static_cast<int16_t>(r.status);
        g.flags = static_cast<int16_t>(r.flags);
    }
    // The last index is stored, not the count: after four rows i is 4 and 3 is set.
    setlastlobbygame(i - 1);
}

void lobbyscreen()
{
    // Each pass builds the screen anew, until a choice above zero comes back. The limit of ten
    // stops a script that never makes one from looping forever.
    for (int i = 0; i < 10 && result <= 0; i++) {
        buildlobbyscreen(filter, 7, greyrefresh);
        result = modechange(1, 0);
    }
}

TEST_F(LobbyScreens, TheLobbyListsThePlayersGamesFirstWithDeleteAndEveryStatus)
{
    fourgames();
    // A first run only records the screen, so that clickon can find in it where to click in the
    // runs that follow.
    const std::string first = rec(lobbyscreen, "-\n");
    const std::string got = rec(lobbyscreen, "-\n" + clickon(first, "ring") + "\n");
    expectrecord("lobby_screen.txt", got);
    // Taking LB_GAME off the result leaves the row in the shown list, and lobbyrowat turns that
    // into the record's index. "ring" is the fourth entry of fourgames, hence 3.
    EXPECT_EQ(lobbyrowat(result - LB_GAME), 3);
    for (const char *text : {"text'duel (two lords)", "text'[password]", "text'(game setup)", "text'(playing)",
                             "text'(finished)", "text'(generating turn)", "text'Filter: ", "text'Existing Games"})
        EXPECT_NE(got.find(text), std::string::npos) << text;
    // Only the player's own games can be deleted: two in each frame.
    size_t dels = 0, frames = 0;
    // Stepping at by one after a hit keeps find from returning the same place again.
    for (size_t at = 0; (at = first.find("text'<del>", at)) != std::string::npos; at++) dels++;
    for (size_t at = 0; (at = first.find("text'Existing Games", at)) != std::string::npos; at++) frames++;
    EXPECT_EQ(dels, 2 * frames);
    result = -99;
    // "<del>" appears more than once, so the 1 picks which is clicked; it must belong to "ring",
    // record 3.
    rec(lobbyscreen, "-\n" + clickon(first, "<del>", 1) + "\n");
    EXPECT_EQ(lobbyrowat(result - LB_DEL), 3);
    result = -99;
    rec(lobbyscreen, "-\nkey c\n");
    EXPECT_EQ(result, LB_CREATE);
    result = -99;
    rec(lobbyscreen, "-\nkey i\n");
    EXPECT_EQ(result, LB_STATUS);
    result = -99;
    rec(lobbyscreen, "-\nkey esc\n");
    EXPECT_EQ(result, LB_EXIT);
}

TEST_F(LobbyScreens, TheFilterNarrowsTheListAndRefreshWaitsForItsCoolDown)
{
    fourgames();
    // Upper case on purpose: it must match "duel" as well as the end of "Old_Duel".
    filter = "DUEL";
    greyrefresh = 1;
    // With greyrefresh set, the r key must not end the loop with a choice of its own; the script
    // goes on to esc, so LB_EXIT is the result.
    const std::string got = rec(lobbyscreen, "-\nkey r\n-\nkey esc\n");
    EXPECT_EQ(result, LB_EXIT);
    EXPECT_NE(got.find("text'Filter: DUEL"), std::string::npos);
    EXPECT_NE(got.find("text'Old_Duel"), std::string::npos);
    EXPECT_EQ(got.find("text'Marches"), std::string::npos);
    EXPECT_EQ(got.find("text'ring"), std::string::npos);
    // Two rows are left: the player's own "duel", record 1, then "Old_Duel", record 2. A row past
    // the end gives -1.
    EXPECT_EQ(lobbyrowat(0), 1);
    EXPECT_EQ(lobbyrowat(1), 2);
    EXPECT_EQ(lobbyrowat(2), -1);
}

void statusbox()
{
    for (int i = 0; i < 10 && result <= 0; i++) {
        buildlobbystatus(status);
        result = modechange(1, 0);
    }
}

TEST_F(LobbyScreens, TheServerStatusBoxShowsItsCountsAndLines)
{
    // SetUp does not reset status, so the test starts it from empty.
    status = lobbyserverstatus{};
    status.version = 605;
    status.games = 12;
    status.active = 4;
    status.connections = 3;
    status.memmb = 2048;
    status.lines = 2;
    mystrcpy(status.line[0], "Hosting resumes at dawn.", sizeof status.line[0]);
    mystrcpy(status.line[1], "Be kind to the new lords.", sizeof status.line[1]);
    const std::string got = rec(statusbox, "-\nkey return\n");
    expectrecord("lobby_status.txt", got);
    EXPECT_EQ(result, 1);
}

// The lobby over a loopback socket: a scripted lobby that welcomes the
// player with two games and its status.
class LobbyRoad : public clientrig::ClientRig {
protected:
    void SetUp() override
    {
        // The rig is set up first and torn down last, around this fixture's own state.
        ClientRig::SetUp();
        recordstart();
        setbasetextsize(15);
        settings.textonly = 0;
        keeplast = lastlobbygame();
        setlastlobbygame(-1);
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        for (int i = 0; i <= lastlobbygame(); i++) clearlobbygame(lobbyrec(i)), lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(keeplast);
        ClientRig::TearDown();
    }
    int keeplast = -1;
};

clientrig::pk &listgame(clientrig::pk &p, int status, int id, const std::string &name, int64_t creator)
{
    p.shrt(status).shrt(0).i32(id);
    // The 64-bit creator goes out as eight bytes, lowest first: 99 becomes 99 and seven zeros.
    for (int i = 0; i < 8; i++) p.byte(static_cast<int>((creator >> (8 * i)) & 255));
    return p.i32(40).str(name).str("");
}

void lobbyonly() { netlobbyscreen(); }

TEST_F(LobbyRoad, TheWelcomeListsTheGamesTheStatusShowsAndExitSaysGoodbye)
{
    clientrig::server s;
    const int64_t me = lobbyidentity();
    s.answer = [me](int type, const clientrig::bytes &, clientrig::server &srv) {
        // Other messages get no reply, but returning true keeps the line open, so the goodbye can
        // still arrive and be counted.
        if (type != lmsg::HELLO) return true;
        clientrig::pk w;
        // The 2 announces the number of games and must match the listgame calls that follow.
        w.byte(lmsg::WELCOME).shrt(0).i32(2);
        listgame(w, LGST_PLAYING, 21, "Marches", 99);
        // Creator me is the identity sent in the hello, which makes "duel" the player's own game.
        listgame(w, LGST_SETUP, 22, "duel", me);
        srv.send(w.b);
        clientrig::pk st;
        st.byte(lmsg::STATUS).shrt(605).i32(2).i32(1).i32(3).i32(512).shrt(1).str("Hosting resumes at dawn.");
        srv.send(st.b);
        return true;
    };
    connect(s);
    lobbyhello(me);
    // The replies cross a socket, so the test polls for the welcome and the status before it
    // starts the script.
    for (int i = 0; i < 300 && tcp_received() < 2; i++) mysleep(10);
    ASSERT_EQ(tcp_received(), 2);
    // Return closes the status box, then esc leaves the lobby.
    const std::string got = rec(lobbyonly, "-\n-\n-\nkey return\n-\nkey esc\n");
    EXPECT_NE(got.find("text'Network Server Status"), std::string::npos);
    EXPECT_NE(got.find("text'Hosting resumes at dawn."), std::string::npos);
    EXPECT_NE(got.find("text'Mem free: 512 MB"), std::string::npos);
    // The player's own game first, with its "<del>".
    const size_t duel = got.find("text'duel"), marches = got.find("text'Marches");
    // npos is the largest size_t, so without these checks a missing "Marches" would pass the
    // comparison below.
    ASSERT_NE(duel, std::string::npos);
    ASSERT_NE(marches, std::string::npos);
    EXPECT_LT(duel, marches);
    EXPECT_NE(got.find("text'<del>"), std::string::npos);
    // The goodbye reaches the server some time after the screen has closed, so its count is polled
    // too.
    for (int i = 0; i < 300 && s.count[lmsg::BYE] == 0; i++) mysleep(10);
    EXPECT_EQ(s.count[lmsg::BYE], 1);
}

}  // namespace
