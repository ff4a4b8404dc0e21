// The screens of a lobby game under the recording mode: "Setup Lobby
// Game", the game screen, "Administration (%s)", "Admin Log", the strip
// over a lobby turn, and the set-up road from the lobby's list against a
// scripted lobby on loopback.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/gui/golden.h"
#include "tests/net/client/clientrig.h"
#include "tests/screens/server/screenrec.h"

#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gamefiles/fileheader.h"
#include "net/lobby/lobbymsg.h"
#include "platform/unix/sockets.h"
#include "runtime/fileops.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "screens/lobby/lobbyscreens.h"

namespace {

// The game record all the tests work on. SetUp makes it the last one in use, so records 0 to 2 are
// the ones TearDown empties. The two ids stand for the game's creator and for some other player.
constexpr int GLG = 2;
constexpr int64_t OWNER = 77, OTHER = 88;

// These globals carry arguments into the screen functions, which take none, and bring the answer
// back out. A test sets gresult to -99 before a run, so a value that is still -99 afterwards means
// that no answer came.
int gresult;
int64_t viewer = OWNER;
int adminrule = 1;
const char *logtext = "";

// Gives each test a game called "duel" that belongs to OWNER, with the client playing as OWNER
// too. The lobby state and the game records are global, so TearDown clears them again for the
// tests that follow.
class LobbyGame : public clientrig::ClientRig {
protected:
    void SetUp() override
    {
        ClientRig::SetUp();
        recordstart();
        setbasetextsize(15);
        settings.textonly = 0;
        // Has to be read before the next line overwrites it, since TearDown puts this value back.
        keeplast = lastlobbygame();
        setlastlobbygame(GLG);
        lobbygame &g = lobbyrec(GLG);
        clearlobbygame(g);
        mystrcpy(g.name, "duel", sizeof g.name);
        g.creator = OWNER;
        g.set.era = 2;
        // A fresh state has no refreshes counted yet; inplay sets one for the tests that need the
        // nations' rows.
        lp() = lobbyplaystate{};
        lp().mylg = GLG;
        lp().me = OWNER;
        gresult = -99;
        viewer = OWNER;
        adminrule = 1;
        // The rows show name and epithet: both fixed here (the rig puts
        // the nations back).
        const char *epithets[3] = {"Lords of the Fen", "Keepers of the Pass", "The Green Concord"};
        for (int i = 0; i < 3; i++) {
            mystrcpy(nation[5 + i].epithet, epithets[i], sizeof nation[5 + i].epithet);
            // Puts nations 5, 6 and 7 in the same era as the game, which was set to 2 above.
            nation[5 + i].era = 2;
        }
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        lp() = lobbyplaystate{};
        // Must run while the last game number is still the test's own; once keeplast is back the
        // loop could stop short of GLG and leave "duel" behind. The comma makes both steps the
        // body of the loop.
        for (int i = 0; i <= lastlobbygame(); i++) clearlobbygame(lobbyrec(i)), lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(keeplast);
        ClientRig::TearDown();
    }
    int keeplast = -1;
};

// A team game being set up with a slot of every kind.
void everyslot()
{
    // A row's place in the table below is its slot number, 0 to 6, and the tests rely on it:
    // LS_NATION + 3 and id 1003 both mean the easy AI. A new row belongs at the end, or those
    // numbers have to move with it.
    lobbygame &g = lobbyrec(GLG);
    g.status = LGST_SETUP;
    g.set.gameflags = GF_TEAMS;
    const struct {
        int ctrl, nat, team, flags;
        const char *pret;
        int64_t up;
    } slots[] = {
        {LGC_HUMAN, 5, 1, 0, "Mirelord", OWNER},           // an uploaded pretender
        {LGC_OPEN, -1, 0, 0, "", 0},                       // open, any nation
        {13, 993, 2, 2, "", 0},                            // difficult, aggressive, under water
        {11, 994, 2, LGS_MARKED, "", 0},                   // easy, random behaviour, on land, marked
        {LGC_REMOVED, 6, 0, 0, "", 0},                     // removed: not shown
        {LGC_HUMAN, 6, 1, LGS_RULEBREAK | LGS_DISCIPLE, "Ashking", OTHER},
        {LGC_OPEN, 7, 0, 3, "", 0},                        // open with its nation chosen
    };
    int s = 0;
    for (const auto &x : slots) {
        g.sctrl[s] = static_cast<int8_t>(x.ctrl);
        g.snat[s] = static_cast<int16_t>(x.nat);
        g.steam[s] = static_cast<int8_t>(x.team);
        g.sflags[s] = static_cast<uint8_t>(x.flags);
        mystrcpy(g.spret[s], x.pret, sizeof g.spret[s]);
        g.suploader[s] = x.up;
        s++;
    }
    // Holds the index of the last slot and not the count, so seven rows give 6.
    g.lastslot = static_cast<int16_t>(s - 1);
}

void setupscreen()
{
    // Builds the screen again after each answer of zero or less and stops at the first positive
    // one, or after ten rounds. The loop does not start at all if gresult is still positive from
    // an earlier run, which is why the tests reset it.
    for (int i = 0; i < 10 && gresult <= 0; i++) {
        buildsetupscreen(GLG, viewer);
        gresult = modechange(1, 0);
    }
}

TEST_F(LobbyGame, TheSetUpScreenShowsEverySlotKindWithItsTips)
{
    everyslot();
    const std::string got = rec(setupscreen, "-\nkey esc\n");
    expectrecord("lobby_setup.txt", got);
    EXPECT_EQ(gresult, LS_EXIT);
    for (const char *text :
         {"text'<Set Message>", "text'<Game Settings>' | id 2", "text'Player", "text'AI type", "text'Nation",
          "text'Team", "text'Mirelord", "tip'Mirelord is the pretender god in control of Haldemar. This pretender was "
          "uploaded by player id 77.'", "text'open", "text'Difficult AI", "text'aggressive", "text'(water)",
          "text'Easy AI", "text'(land)", "tip'This AI player\\'s behaviour will be chosen at random.'",
          "text'Ashking", "text'disciple", "text'team 1", "text'---", "text'Thornmere", "text'Ashvale",
          "tip'You must choose a non random nation before you can create a pretender/disciple.'",
          "tip'Load a previously created pretender/disciple and use it for this nation.'", "text'<New Player>",
          "text'There are still open slots.", "text'Exit"})
        EXPECT_NE(got.find(text), std::string::npos) << text;
    // The removed slot's nation is not listed: Thornmere appears once, for
    // the rule-breaking slot.
    size_t thorn = 0, frames = 0;
    // Slots 4 and 5 both have nation 6, Thornmere, and only slot 4 is removed. The "Player"
    // heading comes once a frame, so equal counts over the whole record mean one Thornmere row a
    // frame; listing the removed slot too would double the first count.
    for (size_t at = 0; (at = got.find("text'Thornmere", at)) != std::string::npos; at++) thorn++;
    for (size_t at = 0; (at = got.find("text'Player", at)) != std::string::npos; at++) frames++;
    EXPECT_EQ(thorn, frames);
    // The rule-breaker's row is red, the marked row purple.
    EXPECT_NE(got.find("text'Ashking' | id 1005 type 1 rgba 1.00 0.35 0.30"), std::string::npos);
    // The last digit of the id is the slot: Ashking sits in slot 5 and answers 1005, the easy AI
    // in slot 3 and answers 1003.
    EXPECT_NE(got.find("text'Easy AI' | id 1003 type 1 rgba 0.80 0.40 1.00"), std::string::npos);
}

TEST_F(LobbyGame, OnlyTheCreatorOpensTheSettingsAndCellsAnswerTheirSlots)
{
    everyslot();
    // For anyone but the creator the settings line is still shown but has id 0, where the
    // creator's has id 2 in the test before.
    viewer = OTHER;
    const std::string first = rec(setupscreen, "-\n");
    EXPECT_NE(first.find("text'<Game Settings>' | id 0"), std::string::npos);
    // The inner expression is true only when both lines are missing, so the check passes as soon
    // as one of the two is on the screen.
    EXPECT_NE(first.find("text'Only the creator of this game can start it.") == std::string::npos &&
                  first.find("text'There are still open slots.") == std::string::npos,
              true);
    // The item is a regular expression, hence the escaped brackets, and nth counts its matches
    // from 0. "team 1" stands in slots 0 and 5, so match 1 is slot 5; "<load>" stands in slots 0,
    // 1, 5 and 6, so match 3 is slot 6.
    const struct {
        const char *item;
        int nth, code;
    } cells[] = {{"Difficult AI", 0, LS_CTRL + 2}, {"aggressive", 0, LS_AITYPE + 2}, {"\\(land\\)", 0, LS_NATION + 3},
                 {"team 1", 1, LS_TEAM + 5},       {"disciple", 0, LS_ROLE + 5},    {"<create>", 1, 0},
                 {"<load>", 3, LS_LOAD + 6},        {"<New Player>", 0, LS_NEWPLAYER}};
    for (const auto &c : cells) {
        SCOPED_TRACE(c.item);
        // Without this the positive answer of the previous cell would keep setupscreen from
        // showing anything.
        gresult = -99;
        rec(setupscreen, "-\n" + clickon(first, c.item, c.nth) + "\n");
        // The greyed "<create>" of a random nation answers nothing.
        EXPECT_EQ(gresult, c.code == 0 ? -99 : c.code);
    }
}

void playscreen()
{
    // The same loop as in setupscreen, so gresult must be zero or less on entry here too.
    for (int i = 0; i < 10 && gresult <= 0; i++) {
        buildplayscreen(GLG);
        gresult = modechange(1, 0);
    }
}

// Three nations: Haldemar played, Thornmere unfinished and online, Ashvale
// a computer player.
void inplay(int status)
{
    lobbygame &g = lobbyrec(GLG);
    g.status = static_cast<int16_t>(status);
    g.turn = 4;
    // In milliseconds: an hour and a half, which is above the hour from which the strip leaves the
    // timer out.
    g.timeleft = 5400000;
    // A nation whose nturn equals the game's turn, 4, is up to date. Ashvale is left a turn behind
    // at 3, and its control value 13 is the one the set-up slots use for a difficult AI.
    g.nctrl[5] = 1, g.nturn[5] = 4;
    g.nctrl[6] = -2, g.nturn[6] = 4, g.nstate[6] = 1 | 2 | 4;
    g.nctrl[7] = 13, g.nturn[7] = 3;
    // With no refresh counted the game screen shows only that it is waiting for data, and no
    // nation rows.
    lp().refreshes = 1;
}

TEST_F(LobbyGame, TheGameScreenShowsItsStatusLinesMarksAndRows)
{
    // The status -5 stands twice because its screen has two lines to check, the failure itself and
    // the hint about custom maps.
    const struct {
        int status, refreshes;
        const char *line;
    } cases[] = {
        {LGST_PLAYING, 0, "text'Waiting for game data"},
        {LGST_HOSTING, 1, "text'Generating new turn, please wait"},
        {LGST_CREATING, 1, "text'Creating new world, please wait"},
        {-5, 1, "text'Create new world failed!"},
        {-5, 1, "text'If you are using a custom map"},
        {LGST_PLAYING, 1, "text'Timer: "},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.line);
        inplay(k.status);
        // Comes after inplay, which would set the count back to 1 and hide the waiting case.
        lp().refreshes = k.refreshes;
        gresult = -99;
        const std::string got = rec(playscreen, "-\n");
        EXPECT_NE(got.find(k.line), std::string::npos);
        // The rows depend on the data having arrived, whatever the status. The administration
        // entry on the next line depends on the status alone, so it is there even while the screen
        // still waits for data.
        EXPECT_EQ(got.find("text'Haldemar") != std::string::npos, k.refreshes > 0);
        EXPECT_EQ(got.find("text'Game Administration") != std::string::npos, k.status == LGST_PLAYING);
    }
    inplay(LGST_PLAYING);
    // The nation played last is what the "p" key and its line offer to play again; 6 is Thornmere.
    lp().lastnation = 6;
    gresult = -99;
    const std::string got = rec(playscreen, "-\nkey p\n");
    expectrecord("lobby_play.txt", got);
    EXPECT_EQ(gresult, LP_PLAYLAST);
    EXPECT_NE(got.find("text'Play turn as Thornmere"), std::string::npos);
    EXPECT_NE(got.find("tip'This player is currently online'"), std::string::npos);
    EXPECT_NE(got.find("text'Difficult AI"), std::string::npos);
    EXPECT_NE(got.find("text'[~]"), std::string::npos);
    EXPECT_NE(got.find("text'[*]"), std::string::npos);
    gresult = -99;
    // The place to click comes from the record just made, and the answer carries the nation's
    // number: Haldemar is 5.
    rec(playscreen, "-\n" + clickon(got, "Haldemar") + "\n");
    EXPECT_EQ(gresult, LP_NATION + 5);
    gresult = -99;
    rec(playscreen, "-\nkey a\n");
    EXPECT_EQ(gresult, LP_ADMIN);
}

void adminscreen()
{
    // Works like the loops above; adminrule decides whether the creator's commands are offered.
    for (int i = 0; i < 10 && gresult <= 0; i++) {
        buildadminscreen(GLG, adminrule);
        gresult = modechange(1, 0);
    }
}

void adminlog()
{
    for (int i = 0; i < 10 && gresult <= 0; i++) {
        buildadminlog(logtext);
        gresult = modechange(1, 0);
    }
}

TEST_F(LobbyGame, AdministrationOffersTheCreatorEverythingAndOthersTheLog)
{
    inplay(LGST_PLAYING);
    mystrcpy(lobbyrec(GLG).message, "Hosting at dusk", sizeof lobbyrec(GLG).message);
    lobbyrec(GLG).set.ascpoints = 8;
    lobbyrec(GLG).set.cataclysm = 120;
    // No reset is needed before this first run, as SetUp has left gresult at -99. The later runs
    // in this test follow a positive answer and need one.
    const std::string mine = rec(adminscreen, "-\nkey l\n");
    expectrecord("lobby_admin.txt", mine);
    EXPECT_EQ(gresult, LA_LOG);
    for (const char *text : {"text'Administration (duel)", "text'Set host schedule", "text'Set current time left",
                             "text'Revert latest turn (turn 4 -> 3)", "text'Force host",
                             "text'Set number of Ascension Points required to win (8)",
                             "text'Set cataclysm turn (120)", "text'Alter lobby message"})
        EXPECT_NE(mine.find(text), std::string::npos) << text;
    adminrule = 0;
    gresult = -99;
    // The "m" key must do nothing here. Had it given a positive answer, the loop would have ended
    // with that code and the return key would never have led to LA_OK.
    const std::string theirs = rec(adminscreen, "-\nkey m\nkey return\n");
    expectrecord("lobby_admin_other.txt", theirs);
    EXPECT_EQ(gresult, LA_OK);
    EXPECT_NE(theirs.find("text'Settings can only be changed by the game\\'s creator"), std::string::npos);
    EXPECT_EQ(theirs.find("text'Force host"), std::string::npos);
    // A finished game and a first turn offer less.
    adminrule = 1;
    lobbyrec(GLG).status = LGST_FINISHED;
    lobbyrec(GLG).turn = 1;
    gresult = -99;
    const std::string done = rec(adminscreen, "-\nkey return\n");
    EXPECT_EQ(done.find("text'Revert latest turn"), std::string::npos);
    EXPECT_EQ(done.find("text'Force host"), std::string::npos);
    EXPECT_NE(done.find("text'Set host schedule"), std::string::npos);
}

TEST_F(LobbyGame, TheAdminLogShowsItsLinesWithoutControlCharacters)
{
    // The tab and the bell character each turn into one space instead of being dropped, so the
    // line is expected with a space at both ends.
    logtext = "Game created by 77\nPretender uploaded for Haldemar\n\tTurn 2 hosted\x07\n";
    const std::string got = rec(adminlog, "-\nkey return\n");
    expectrecord("lobby_adminlog.txt", got);
    EXPECT_EQ(gresult, LA_OK);
    EXPECT_NE(got.find("text'Admin Log"), std::string::npos);
    EXPECT_NE(got.find("text' Turn 2 hosted '"), std::string::npos);
}

TEST_F(LobbyGame, TheStripShowsHumanNationsAndHidesTheTimerAboveAnHour)
{
    inplay(LGST_PLAYING);
    // The strip lists nation and state in pairs. Haldemar has sent turn 4 and gives 5:0, Thornmere
    // is unfinished and gives 6:2, and the computer's Ashvale is left out. The timer is added only
    // when time is left and it is under an hour; 0 means that there is no timer.
    const struct {
        int timeleft;
        const char *want;
    } cases[] = {
        {3600001, "5:0 6:2 "},
        {5400000, "5:0 6:2 "},
        {0, "5:0 6:2 "},
        {3599000, "5:0 6:2 timer "},
        {61000, "5:0 6:2 timer "},
    };
    for (const auto &k : cases) {
        lobbyrec(GLG).timeleft = k.timeleft;
        const std::string s = lobbyoverlaystrip();
        // Only the beginning is compared, because the time written after "timer" is not what this
        // test is about.
        EXPECT_EQ(s.substr(0, std::strlen(k.want)), k.want) << k.timeleft;
        EXPECT_EQ(s.find("timer") != std::string::npos, std::string(k.want).find("timer") != std::string::npos);
    }
    // One turn behind the game's turn 4, Haldemar changes from 0 to 1. With no timer the strip has
    // no further text, so it can be compared whole.
    lobbyrec(GLG).nturn[5] = 3;
    lobbyrec(GLG).timeleft = 0;
    EXPECT_EQ(lobbyoverlaystrip(), "5:1 6:2 ");
}

// The road from the lobby's list into a game being set up and out again,
// against a scripted lobby.
clientrig::pk &road64(clientrig::pk &p, int64_t v)
{
    // Sends the low byte first, which is the order the lobby's messages use: 300 goes out as 44, 1
    // and six zeros. The mask also keeps the bytes of a negative number between 0 and 255.
    for (int i = 0; i < 8; i++) p.byte(static_cast<int>((v >> (8 * i)) & 255));
    return p;
}

void lobbyroad() { netlobbyscreen(); }

// Each "-" line lets one frame pass without input.
std::string idlelines(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += "-\n";
    return s;
}

TEST_F(LobbyGame, JoiningAGameBeingSetUpOpensItsScreenAndExitLeavesIt)
{
    clientrig::server s;
    const int64_t me = lobbyidentity();
    // Plays the lobby's part: each request the client needs answered gets one message built by
    // hand. The order and width of the fields must match what the client reads, since nothing in
    // the bytes names them.
    s.answer = [me](int type, const clientrig::bytes &, clientrig::server &srv) {
        clientrig::pk p;
        if (type == lmsg::HELLO) {
            // Lists a single game, "duel", which is being set up, and puts the client's own
            // identity in the record.
            p.byte(lmsg::WELCOME).shrt(0).i32(1).shrt(LGST_SETUP).shrt(0).i32(31);
            road64(p, me).i32(5).str("duel").str("");
        } else if (type == lmsg::JOIN) {
            p.byte(lmsg::JOINED).shrt(1);
        } else if (type == lmsg::INFOREQ) {
            // Describes two slots: a human one with nation 5 and the pretender Mirelord, uploaded
            // by this client, and an open one with no nation chosen. The script waits for the name
            // Mirelord as its sign that this message has arrived.
            p.byte(lmsg::INFO).i32(0).shrt(LGST_SETUP);
            road64(p, me).str("duel").str("").byte(2).i32(-1).shrt(0).shrt(1);
            p.shrt(LGC_HUMAN).shrt(5).shrt(0).shrt(0).str("Mirelord");
            road64(p, me);
            p.shrt(LGC_OPEN).shrt(-1).shrt(0).shrt(0).str("");
            road64(p, 0).i32(-1);
        } else if (type == lmsg::MAPINFOREQ) {
            p.byte(lmsg::MAPINFO).shrt(0).str("").str("").i32(0).i32(0).str("").i32(0).i32(0).byte(0);
        } else {
            // Messages such as SETSLOT, LEAVE and BYE get no reply; the test only looks at how
            // often they came.
            return true;
        }
        srv.send(p.b);
        return true;
    };
    connect(s);
    lobbyhello(me);
    // Waits up to three seconds for the welcome. The game has to be in the client's list before
    // the script can click on its name.
    for (int i = 0; i < 300 && tcp_received() < 1; i++) mysleep(10);
    // The lobby answers on its own thread: the script waits for the game's
    // information to show, however long a busy machine takes, and idle
    // frames give the slot and the leaving their time.
    std::string idle;
    for (int i = 0; i < 1200; i++) idle += "-\n";
    // The click on "<New Player>" should send a SETSLOT. The first escape then leaves the game
    // being set up and the second the lobby's list.
    const std::string got = rec(lobbyroad, "-\nclickon duel\nawait Mirelord\n-\nclickon <New Player>\n" + idle +
                                               "key esc\n" + idle + "key esc\n");
    // On failure this prints only the last 3000 characters, because more than two thousand idle
    // frames make the record very long.
    EXPECT_NE(got.find("text'Setup Lobby Game"), std::string::npos) << got.substr(got.size() > 3000 ? got.size() - 3000 : 0);
    EXPECT_NE(got.find("text'Mirelord"), std::string::npos);
    // BYE is counted on the lobby's thread and may come in after the screen has returned, so the
    // counts are read only once it is there or three seconds have gone by.
    for (int i = 0; i < 300 && s.count[lmsg::BYE] == 0; i++) mysleep(10);
    EXPECT_EQ(s.count[lmsg::JOIN], 1);
    // The client may ask for the game's information more than once while the screen is open, so
    // only a lower bound is fixed here.
    EXPECT_GE(s.count[lmsg::INFOREQ], 1);
    EXPECT_EQ(s.count[lmsg::MAPINFOREQ], 1);
    EXPECT_EQ(s.count[lmsg::SETSLOT], 1);
    EXPECT_EQ(s.count[lmsg::LEAVE], 1);
    EXPECT_EQ(s.count[lmsg::BYE], 1);
}

// A local game of the same name: declining keeps it and joins nothing;
// agreeing deletes it and joins.
TEST_F(LobbyGame, ALocalGameOfTheSameNameIsDeletedOnlyWhenThePlayerAgrees)
{
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "declined");
        // Makes a real saved game called "duel" in the save directory, the same name as the one
        // the scripted lobby lists. The file must be closed before the client looks for it and
        // perhaps deletes it.
        FILE *w = createfileheader("duel", 1, 1, 1, -1, "", 0, 4242);
        ASSERT_NE(w, nullptr);
        std::fputs("a local world", w);
        ASSERT_GE(closegamefile(w, 1), 0);
        clientrig::server s;
        const int64_t me = lobbyidentity();
        s.answer = [me](int type, const clientrig::bytes &, clientrig::server &srv) {
            // Only the greeting is answered. A JOIN gets no reply, as the test needs to know just
            // whether one was sent.
            if (type != lmsg::HELLO) return true;
            clientrig::pk p;
            p.byte(lmsg::WELCOME).shrt(0).i32(1).shrt(LGST_PLAYING).shrt(0).i32(31);
            road64(p, 99).i32(5).str("duel").str("");
            srv.send(p.b);
            return true;
        };
        connect(s);
        lobbyhello(me);
        for (int i = 0; i < 300 && tcp_received() < 1; i++) mysleep(10);
        // Return agrees to the deletion and escape declines it. The idle frames give a JOIN time
        // to go out before the last escape leaves the list.
        const std::string got = rec(lobbyroad, "-\nclickon duel\n-\n" + std::string(agree ? "key return" : "key esc") +
                                                   "\n" + idlelines(100) + "key esc\n");
        EXPECT_NE(got.find("There is already a local game with this name. Delete local game called \\'duel\\'"),
                  std::string::npos);
        for (int i = 0; i < 300 && s.count[lmsg::BYE] == 0; i++) mysleep(10);
        EXPECT_EQ(s.count[lmsg::JOIN], agree ? 1 : 0);
        // The local file must be there exactly when the player declined.
        EXPECT_EQ(fileexists((save() + "/duel/ftherlnd").c_str()), !agree);
        // Takes the client's network down at the end of each pass, while this pass's scripted
        // lobby still exists, so that the next pass connects afresh to its own.
        tcp_closecon(-1);
        tcp_deinit();
        socket_deinit();
        clientreset();
    }
}

void connecting() { connectlobby(); }

// A lobby that never answers: "Connecting to Lobby" gives up after 30
// seconds of the test clock with its message, and the program's network
// is stopped again.
TEST_F(LobbyGame, ConnectingGivesUpAfterThirtySeconds)
{
    int port = 0;
    // Listening for a moment finds a free port; closing it again leaves a number on which a
    // connection attempt finds nobody.
    const int fd = nethelp::rawlisten(&port);
    close(fd);  // nobody listens there now
    mystrcpy(settings.ipadr, "127.0.0.1", sizeof settings.ipadr);
    settings.port = port;
    // The failure message is printed to standard output and is not part of the recorded box, so it
    // is caught separately.
    testing::internal::CaptureStdout();
    // There must be enough idle frames to carry the test clock past thirty seconds, or the script
    // would run out before the box gives up.
    const std::string got = rec(connecting, idlelines(1700));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(got.find("text'Connecting to Lobby"), std::string::npos);
    EXPECT_NE(got.find(std::string("text'Port number: ") + std::to_string(port)), std::string::npos);
    EXPECT_NE(said.find("Connection failed. Maybe the game server is down."), std::string::npos);
    // The message comes once thirty seconds have run, not before: the last
    // frame of the box is at the thirtieth second.
    const size_t tick = got.rfind("tick ");
    ASSERT_NE(tick, std::string::npos);
    const int last = std::atoi(got.c_str() + tick + 5);
    EXPECT_GE(last, 29900);
    EXPECT_LE(last, 31100);
    EXPECT_NE(got.find("screen returned"), std::string::npos);
    // The failed attempt must not leave the sockets started.
    EXPECT_FALSE(socket_inited());
}

void adminroad() { lobbyadmin(GLG); }

// The creator's commands go to the lobby as their messages: a forced
// hosting, five hours left (in seconds), a revert after the question; the
// log is asked and shown.
TEST_F(LobbyGame, TheCreatorsCommandsReachTheLobby)
{
    inplay(LGST_PLAYING);
    clientrig::server s;
    // Written on the lobby's thread and read by the test, hence atomic. The value -1 means that no
    // such message came.
    std::atomic<int> secs{-1}, revertfrom{-1};
    s.answer = [&](int type, const clientrig::bytes &req, clientrig::server &srv) {
        // Byte 0 is the message type, so a four-byte number needs at least five bytes. It is put
        // together from the low byte up: the 18000 seconds of five hours arrive as 80, 70, 0, 0.
        if (type == lmsg::SETTIMELEFT && req.size() >= 5)
            secs = req[1] | req[2] << 8 | req[3] << 16 | req[4] << 24;
        if (type == lmsg::REVERT && req.size() >= 3) {
            revertfrom = req[1] | req[2] << 8;
            // The client takes the revert as done only on this reply, which leads to its printed
            // notice, so without it the check for that notice would fail.
            srv.send(clientrig::pk().byte(lmsg::REVERTED).shrt(1).b);
        }
        if (type == lmsg::ADMINLOGREQ) {
            // The reply carries the length of the text ahead of the text itself.
            const std::string text = "Game created\nTurn 4 hosted\n";
            srv.send(clientrig::pk().byte(lmsg::ADMINLOG).i32(static_cast<int>(text.size())).str(text).b);
        }
        return true;
    };
    connect(s);
    testing::internal::CaptureStdout();
    // Walks through the commands in one visit: force host, five hours left, revert with its
    // question agreed to, then the log. The long idle stretches follow the two requests that need
    // a reply from the lobby's thread; the last two returns close the log and then the
    // administration screen.
    const std::string got =
        rec(adminroad, "-\nclickon Force host\n" + idlelines(5) + "clickon Set current time left\n" + idlelines(3) +
                           "type 5\nkey return\n" + idlelines(5) + "clickon Revert latest turn\n" + idlelines(3) +
                           "key return\n" + idlelines(1500) + "key l\n" + idlelines(1500) + "key return\n" +
                           idlelines(5) + "key return\n");
    const std::string said = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 300 && s.count[lmsg::ADMINLOGREQ] == 0; i++) mysleep(10);
    EXPECT_EQ(s.count[lmsg::FORCEHOST], 1);
    EXPECT_NE(said.find("Force host command sent"), std::string::npos);
    EXPECT_EQ(secs, 5 * 3600);
    // The message names the turn being reverted, 4, while the game's record ends up one lower, at
    // 3.
    EXPECT_EQ(revertfrom, 4);
    EXPECT_NE(said.find("Turn reverted. Quick host has been disabled."), std::string::npos);
    EXPECT_EQ(lobbyrec(GLG).turn, 3);
    EXPECT_EQ(s.count[lmsg::ADMINLOGREQ], 1);
    EXPECT_NE(got.find("text'Turn 4 hosted"), std::string::npos);
}

}  // namespace
