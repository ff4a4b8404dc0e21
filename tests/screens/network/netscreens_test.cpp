// The game client's screens and the Network menu under the recording mode,
// against golden records under tests/fixtures/gui/.
#include <gtest/gtest.h>

#include "tests/gui/golden.h"
#include "tests/net/client/clientrig.h"
#include "tests/screens/server/screenrec.h"

#include <fstream>
#include <sstream>

#include "gamefiles/fileheader.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/box/items.h"
#include "gui/record/record.h"
#include "net/prevcons/prevcons.h"
#include "runtime/seam.h"
#include "screens/network/netmenu.h"

using namespace clientrig;

namespace {

// Carries a screen's answer out of the recorded functions, which take no arguments and return
// nothing. SetUp resets it to -99, a value no test expects, so an answer left from an earlier test
// cannot be mistaken for a new one.
int result;

// Adds recording, window message boxes and an empty list of remembered connections to the client
// rig. What SetUp changes outside the rig is global, so TearDown has to put it back for the tests
// that follow.
class NetScreens : public ClientRig {
protected:
    void SetUp() override
    {
        ClientRig::SetUp();
        recordstart();
        setbasetextsize(15);
        settings.textonly = 0;
        // The boxes of the client's messages show in the window.
        keephook = boxmsghook;
        // The message hook is saved before this call, so that TearDown puts back the one that
        // stood there before the dialogs were started.
        dialogsstart();
        for (auto &e : prevcons) e = prevcon{};
        // hprevcon is the highest used index of prevcons, not a count: -1 means empty, and three
        // remembered connections make it 2.
        hprevcon = -1;
        result = -99;
    }
    void TearDown() override
    {
        stoprecording();
        boxmsghook = keephook;
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        for (auto &e : prevcons) e = prevcon{};
        hprevcon = -1;
        // The rig goes down last, after the recording, the hook and the list that were set up on
        // top of it.
        ClientRig::TearDown();
    }
    int (*keephook)(const char *, int) = nullptr;
    // The game with four seats: one played, one unfinished and played from
    // a connection, one computer, one not played.
    void fourseats()
    {
        // A ctrl of 1 is a human seat and 2 a computer one, so seats 5, 6 and 8 are played by
        // people and 7 by the computer.
        infoargs x;
        x.ctrl[5] = x.ctrl[6] = x.ctrl[8] = 1;
        x.ctrl[7] = 2;
        active(x);
        clientstate &c = cl();
        // In a running game tablea holds the turn mark: 2 is played and 1 is unfinished. Seat 8
        // gets no mark here and is listed as not having played.
        c.tablea[5] = 2;
        c.tablea[6] = 1;
        c.tableb[6] = 1;
        // Milliseconds: 5400000 is 5400 seconds, or 90 minutes, which the screen words as "1 hours
        // and 30 minutes".
        c.timeleft = 5400000;
        mystrcpy(nation[8].name, "Kharduun", sizeof nation[8].name);
        mystrcpy(nation[8].filestem, "kharduun", sizeof nation[8].filestem);
    }
};

// The frames of a record from the first that holds the text, with the
// first frame before them.
std::string framesfrom(const std::string &record, const std::string &text)
{
    std::vector<std::string> frames;
    std::istringstream in(record);
    std::string line, cur;
    while (std::getline(in, line)) {
        // rfind with position 0 matches at the start of the line only, so this is a "starts with"
        // test. The check for an empty cur keeps the very first heading from pushing an empty
        // frame.
        if (line.rfind("frame ", 0) == 0 && !cur.empty()) {
            frames.push_back(cur);
            cur.clear();
        }
        cur += line + "\n";
    }
    // No heading follows the last frame, so it is still in cur when the lines run out.
    frames.push_back(cur);
    std::string out = frames[0];
    bool on = false;
    for (size_t i = 1; i < frames.size(); i++) {
        // Once the text has been seen, on stays set, so later frames are kept even without it.
        // With the text first in frame 3 of 0 to 5, the result is frames 0, 3, 4 and 5.
        on = on || frames[i].find(text) != std::string::npos;
        if (on) out += frames[i];
    }
    return out;
}

void connecting() { result = connectingscreen(); }

TEST_F(NetScreens, ConnectingTurnsToConnectionFailedAfterSixtySecondsAndOffersRetry)
{
    int port = 0;
    const int fd = nethelp::rawlisten(&port);
    close(fd);  // nobody listens there now
    ASSERT_TRUE(socket_init(0, 0));
    tcp_init(1);
    mystrcpy(cl().numaddr, "127.0.0.1", sizeof cl().numaddr);
    mystrcpy(cl().typedaddr, "localhost", sizeof cl().typedaddr);
    cl().port = port;
    std::string script;
    // Each "-" is a frame without input. There must be enough of them to outlast the sixty
    // seconds, because the return key after them is meant for the failed screen and not for the
    // waiting one.
    for (int i = 0; i < 3002; i++) script += "-\n";
    script += "key return\n-\nkey esc\n";
    const std::string got = rec(connecting, script);
    EXPECT_EQ(result, 0);
    EXPECT_NE(got.find("text'Connecting to Server"), std::string::npos);
    EXPECT_NE(got.find("IP address: localhost (127.0.0.1)"), std::string::npos);
    // Keeps the thousands of idle frames out of the golden record: it holds the first frame and
    // what follows the failure.
    std::string kept = framesfrom(got, "Connection Failed");
    // The port is the system's choice: the record names it as P.
    for (const std::string &p : {"Port number: " + std::to_string(port), "port number (" + std::to_string(port)}) {
        // Cuts the port's digits off the end and puts P there, so "Port number: 40123" becomes
        // "Port number: P".
        const std::string to = p.substr(0, p.size() - std::to_string(port).size()) + "P";
        // Ends because the replacement no longer contains the searched text, so each round leaves
        // one match fewer.
        for (size_t at; (at = kept.find(p)) != std::string::npos;) kept.replace(at, p.size(), to);
    }
    expectrecord("client_connecting.txt", kept);
    const size_t failed = got.find("Connection Failed");
    ASSERT_NE(failed, std::string::npos);
    // Steps back from the message to the heading of its frame, whose tick says when the failure
    // was first shown. The full record is searched here, not the shortened one.
    const size_t head = got.rfind("frame ", failed);
    const int tick = std::stoi(got.substr(got.find("tick ", head) + 5));
    EXPECT_GE(tick, 61000);
    EXPECT_LE(tick, 61100);
}

void confirmscreen() { result = confirmnations(); }

TEST_F(NetScreens, TheNationsFoundAreConfirmedOrReselected)
{
    cl().mine[5] = cl().mine[6] = 1;
    // Both answers are tried on the same two nations: y confirms them with 1, and n, further down,
    // asks to choose again with 0.
    const std::string got = rec(confirmscreen, "-\nkey y\n");
    expectrecord("client_confirm.txt", got);
    EXPECT_EQ(result, 1);
    rec(confirmscreen, "-\nkey n\n");
    EXPECT_EQ(result, 0);
}

void gamescreen()
{
    // Runs frames until one gives an answer. The limit of ten ends the loop when the script picks
    // nothing, and result is then 0.
    for (int i = 0; i < 10 && (result = gamescreenframe()) == 0; i++) {
    }
}

TEST_F(NetScreens, TheGameScreenListsEverySeatWithItsMarksAndMyNations)
{
    fourseats();
    clientstate &c = cl();
    c.mine[5] = c.mine[8] = 1;
    FILE *f = createfileheader("ringfort", 1, c.turn, 0, 5, "", 0, c.turnkey);
    ASSERT_NE(f, nullptr);
    std::fputs("orders", f);
    ASSERT_GE(closegamefile(f, 1), 0);
    const std::string first = rec(gamescreen, "-\n");
    // The first recording is made to learn where the entry is drawn; clickon turns that into a
    // click for the second. The closing quote in the searched text picks an item that ends with
    // the name, not the line "Kharduun has not played its turn".
    const std::string got = rec(gamescreen, ("-\n" + clickon(first, "Kharduun'") + "\n").c_str());
    expectrecord("client_gamescreen.txt", got);
    // A picked nation comes back as GS_PLAY plus its number, here 8. The key k below must give the
    // same answer as the click.
    EXPECT_EQ(result, GS_PLAY + 8);
    EXPECT_NE(got.find("ringfort (turn nbr 3)"), std::string::npos);
    EXPECT_NE(got.find("1 hours and 30 minutes until next hosting"), std::string::npos);
    EXPECT_NE(got.find("Haldemar has played its turn"), std::string::npos);
    // The record writes an apostrophe inside a text as a backslash and an apostrophe, hence the
    // doubled backslash here.
    EXPECT_NE(got.find("Thornmere has played its turn, but it\\'s marked as unfinished"), std::string::npos);
    EXPECT_NE(got.find("Ashvale is computer controlled"), std::string::npos);
    EXPECT_NE(got.find("Kharduun has not played its turn"), std::string::npos);
    EXPECT_NE(got.find("text'- Haldemar"), std::string::npos);
    EXPECT_NE(got.find("tip'Play a turn for Kharduun"), std::string::npos);
    rec(gamescreen, "-\nkey k\n");
    EXPECT_EQ(result, GS_PLAY + 8);
    rec(gamescreen, "-\nkey esc\n");
    EXPECT_EQ(result, GS_EXIT);
    // A host step running replaces the timer.
    mystrcpy(c.hoststatus, "Battles", sizeof c.hoststatus);
    EXPECT_NE(rec(gamescreen, "-\n").find("Host: Battles"), std::string::npos);
    c.hoststatus[0] = 0;
}

void setupscreen()
{
    for (int i = 0; i < 10 && (result = setupscreenframe()) == 0; i++) {
    }
    // An answer in this range is SS_NATION plus a nation number and goes on to the choice handler,
    // which shows the refusal. Other answers are just left in result.
    if (result >= SS_NATION && result < SS_NATION + 500) setupchoice_client(result);
}

TEST_F(NetScreens, TheSetUpScreenOffersNationsTeamsRolesAndRefusesANationWithoutAGod)
{
    infoargs x;
    x.status = 1;
    x.ctrl[5] = 1;
    x.ctrl[6] = 2;
    active(x);
    clientstate &c = cl();
    c.status = 1;
    // An era of their own, so that no nation of the built-in data joins the list.
    c.era = 7;
    c.gameflags = 0x80;
    c.maystart = 1;
    c.timeleft = 90000;
    // During set-up the two tables are read differently than in fourseats: 2 and 1 here are
    // expected to show as "team 2" and "disciple".
    c.tablea[5] = 2;
    c.tableb[5] = 1;
    for (int n = 5; n < 8; n++) nation[n].era = 7;
    const std::string first = rec(setupscreen, "-\n");
    // Ashvale is nation 7, which has no controller yet, so the click gets as far as the missing
    // god. The return key then closes that message.
    const std::string got = rec(setupscreen, ("-\n" + clickon(first, "Ashvale") + "\n-\nkey return\n").c_str());
    expectrecord("client_setup.txt", got);
    EXPECT_NE(got.find("Time left: 90 seconds"), std::string::npos);
    EXPECT_NE(got.find("text'team 2"), std::string::npos);
    EXPECT_NE(got.find("text'disciple"), std::string::npos);
    EXPECT_NE(got.find("text'Start Game"), std::string::npos);
    EXPECT_NE(got.find("You have not created a god for this nation"), std::string::npos);
    // The refusals of a closed and a computer nation.
    c.ctrl[7] = -3;
    auto closed = [] { setupchoice_client(SS_NATION + 7); };
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    EXPECT_NE(recordscreen(+closed, "-\nkey return\n").find("This nation has been closed by the host. Choose another one."),
              std::string::npos);
    auto ai = [] { setupchoice_client(SS_NATION + 6); };
    EXPECT_NE(recordscreen(+ai, "-\nkey return\n").find("This nation is controlled by the AI. Choose another one."),
              std::string::npos);
}

void menu() { networkmenu(); }

TEST_F(NetScreens, TheNetworkMenuListsRememberedConnectionsAndDeleteRemovesTheOneUnderThePointer)
{
    addprevcon("192.0.2.7", 3200, "ringfort", "");
    addprevcon("lobby", 12, "castle", "");
    addprevcon("example.org", 4000, "marsh", "");
    saveprevcons();
    const std::string first = rec(menu, "-\n");
    expectrecord("client_netmenu.txt", first);
    EXPECT_NE(first.find("text'192.0.2.7:3200 (ringfort)"), std::string::npos);
    EXPECT_NE(first.find("text'Lobby: castle"), std::string::npos);
    EXPECT_NE(first.find("text'example.org:4000 (marsh)"), std::string::npos);
    // The pointer over the lobby entry, then Delete.
    std::string move = clickon(first, "Lobby: castle");
    // The line from clickon starts with the five letters of "click"; replacing them keeps the
    // position and moves the pointer without pressing.
    move.replace(0, 5, "move");
    const std::string got = rec(menu, ("-\n" + move + "\n-\nkey delete\n-\nkey esc\n").c_str());
    EXPECT_EQ(hprevcon, 1);
    // The lobby entry was at index 1, so the one after it moves down from 2 to 1 and leaves no
    // gap.
    EXPECT_STREQ(prevcons[1].address, "example.org");
    // Forgetting the count and loading again shows that the deletion reached the saved list and
    // not just the one in memory.
    hprevcon = -1;
    loadprevcons();
    EXPECT_EQ(hprevcon, 1);
}

void waitscreen() { result = waitastralpacket(); }

TEST_F(NetScreens, AServerThatNeverAnswersIsLeftWithEscape)
{
    server s;
    connect(s);
    active();
    // Escape raises the question whether to disconnect, and return confirms it. The wait then ends
    // with -3 and the client is marked as gone and no longer connected.
    const std::string got = rec(waitscreen, "-\n-\nkey esc\n-\nkey return\n");
    EXPECT_EQ(result, -3);
    EXPECT_EQ(cl().gone, 1);
    EXPECT_EQ(cl().connected, 0);
    EXPECT_NE(got.find("Disconnect from the server?"), std::string::npos);
}

}  // namespace
