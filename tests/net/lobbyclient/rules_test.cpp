// The lobby client's rules: the lobby's port and address, the player's
// identity, new games' names, the refusal texts, and the hello and welcome
// over a real loopback socket against a scripted lobby server.
#include <sys/stat.h>

#include <fstream>
#include <tuple>

#include "net/lobby/lobbygame.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyclient.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "tests/net/client/clientrig.h"

using namespace clientrig;

namespace {

// Starts each test with an empty lobby table, and afterwards clears the records the test added
// before the former last index is put back. The table is shared by the whole program.
class LobbyRules : public ClientRig {
public:
    void SetUp() override
    {
        ClientRig::SetUp();
        keeplast = lastlobbygame();
        setlastlobbygame(-1);
    }
    void TearDown() override
    {
        for (int i = 0; i <= lastlobbygame(); i++) clearlobbygame(lobbyrec(i)), lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(keeplast);
        ClientRig::TearDown();
    }
    std::string conf() const { return root + "/conf"; }
    // Takes the next packet the server sent, waiting up to two seconds;
    // answers its type, or -1.
    static int nextpacket()
    {
        for (int i = 0; i < 200; i++) {
            // The answer -2 means that nothing has come yet. On any other answer the type byte is
            // taken, so the caller can go straight on to read the body.
            if (tpc_ap() != -2) return getbyte();
            mysleep(10);
        }
        return -1;
    }

private:
    int keeplast = -1;
};

// One game of a list as the lobby sends it.
pk &listgame(pk &p, int status, int id, const std::string &name, const std::string &message = "")
{
    // The eight bytes in the middle are the creator's identity, low byte first, so each game here
    // belongs to 7. The packet is changed in place, which is why callers may ignore the result.
    p.shrt(status).shrt(0).i32(id);
    for (int i = 0; i < 8; i++) p.byte(i == 0 ? 7 : 0);
    return p.i32(40).str(name).str(message);
}

TEST_F(LobbyRules, PortSettingsTakeTheLobbysOwnPortAndRefuseTheSystemsPorts)
{
    // Zero and below stand for the lobby's own port, 20997. From 1 to 1023, and above 65535, the
    // setting is refused with -1; 1024 and 65535 are the first and last taken as they are.
    const struct {
        int setting, port;
    } cases[] = {{0, 20997}, {-5, 20997}, {1, -1}, {1023, -1}, {1024, 1024}, {20997, 20997}, {65535, 65535},
                 {65536, -1}};
    for (const auto &k : cases) EXPECT_EQ(lobbyport(k.setting), k.port) << k.setting;
}

TEST_F(LobbyRules, AddressComesFromTheCommandLineElseTheLastLobbyElseThisComputer)
{
    char addr[256];
    int port = -9;
    lobbyaddress(addr, sizeof addr, &port);
    EXPECT_STREQ(addr, "127.0.0.1");
    // The port is passed through lobbyport because what lobbyaddress gives may still be a setting
    // that stands for the lobby's own port.
    EXPECT_EQ(lobbyport(port), 20997);
    rememberlobby("lobby.example.net", 3100);
    lobbyaddress(addr, sizeof addr, &port);
    EXPECT_STREQ(addr, "lobby.example.net");
    EXPECT_EQ(port, 3100);
    // An address in the settings goes before the remembered lobby, which is still on disk at this
    // point.
    mystrcpy(settings.ipadr, "192.0.2.9", sizeof settings.ipadr);
    settings.port = 4100;
    lobbyaddress(addr, sizeof addr, &port);
    EXPECT_STREQ(addr, "192.0.2.9");
    EXPECT_EQ(port, 4100);
    // A kept port that no longer reads as a number is the lobby's own.
    settings.ipadr[0] = 0;
    settings.port = 0;
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before lobbyaddress reads it.
    std::ofstream(conf() + "/lobbyport.old") << "junk";
    lobbyaddress(addr, sizeof addr, &port);
    EXPECT_EQ(lobbyport(port), 20997);
}

TEST_F(LobbyRules, IdentityIsMadeOnceKeptForThePlayerAloneAndNeverZero)
{
    const int64_t id = lobbyidentity();
    EXPECT_NE(id, 0);
    struct stat st {};
    ASSERT_EQ(stat((conf() + "/lobbyid").c_str(), &st), 0);
    // Only the owner may read or write the file, and it holds the 64-bit identity as eight bare
    // bytes.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 8);
    EXPECT_EQ(lobbyidentity(), id);
    // A cut file, or one holding 0, gives way to a new identity.
    for (const std::string &bad : {std::string("abc"), std::string(8, '\0')}) {
        // Opening for output cuts the old file first, so it holds just the bad bytes: three of
        // them, or eight zeros.
        std::ofstream(conf() + "/lobbyid", std::ios::binary) << bad;
        const int64_t fresh = lobbyidentity();
        EXPECT_NE(fresh, 0);
        // Getting the same number a second time shows that the bad file was replaced, and not
        // merely passed over.
        EXPECT_EQ(lobbyidentity(), fresh);
    }
    // Without a configuration folder there is none to keep.
    confpath[0] = 0;
    EXPECT_EQ(lobbyidentity(), 0);
}

TEST_F(LobbyRules, NewGameNamesAreSanitizedOrRefused)
{
    // The two refusals differ by when a name fails. This one is for names turned down as typed,
    // such as an empty one, one with a slash or two dots in a row, or a reserved word or
    // beginning.
    const char *illegal = "Illegal game name. Only normal letters (a-z / 0-9) can be used.";
    // This one is for names with no letter or digit to keep. Spaces and single dots turn into
    // underscores, so "my game" passes as my_game, while a lone space has nothing else in it.
    const char *sanitized = "Illegal game name (sanitized). Only normal letters (a-z / 0-9) be used.";
    const struct {
        const char *typed, *name, *refusal;
    } cases[] = {
        {"duel", "duel", nullptr},        {"my game", "my_game", nullptr}, {"v1.2", "v1_2", nullptr},
        {"srvgame_x", "", illegal},       {"newlords", "", illegal},       {"a..b", "", illegal},
        {"../x", "", illegal},            {"a/b", "", illegal},            {"", "", illegal},
        {" ", "", sanitized},             {"_.", "", sanitized},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        char out[32] = "";
        const char *why = lobbygamename(k.typed, out, sizeof out);
        // A null answer means accepted, and only then is the name in out to be used.
        if (k.refusal) {
            ASSERT_NE(why, nullptr);
            EXPECT_STREQ(why, k.refusal);
        } else {
            EXPECT_EQ(why, nullptr);
            EXPECT_STREQ(out, k.name);
        }
    }
}

TEST_F(LobbyRules, StartCreateAndJoinResultsShowTheirTexts)
{
    char buf[60];
    // Codes with no sentence of their own, here -6 and 0, show the number itself, written into
    // buf. The codes -7 and -8 share one text.
    const struct {
        int code;
        const char *text;
    } starts[] = {
        {-2, "There are still open slots."},
        {-3, "There can only be one of each nation."},
        {-4, "There must be at least two human players."},
        {-5, "There must be at least two players."},
        {-6, "Start Game (-6)"},
        {-7, "There must be exactly one Pretender God per team, the rest have to be disciples."},
        {-8, "There must be exactly one Pretender God per team, the rest have to be disciples."},
        {-9, "All nations are not in the correct era."},
        {-10, "One or more human players have pretenders that are in violation of the rules."},
        {-11, "Players without a team cannot be disciples."},
        {-12, "Only the creator of this game can start it."},
        {0, "Start Game (0)"},
    };
    for (const auto &k : starts) EXPECT_STREQ(startreason(k.code, buf, sizeof buf), k.text) << k.code;
    EXPECT_EQ(createrefusal(1), nullptr);
    EXPECT_STREQ(createrefusal(-4), "That name is already in use, choose another.");
    EXPECT_STREQ(createrefusal(-6), "You have too many network games active, delete an old one first.");
    EXPECT_STREQ(createrefusal(-7), "Server is out of memory.");
    EXPECT_STREQ(createrefusal(-1), "Game creation failed.");
    EXPECT_STREQ(joinrefusal(-3, 1, buf, sizeof buf), "Wrong password.");
    EXPECT_STREQ(joinrefusal(-7, 1, buf, sizeof buf), "Server out of memory.");
    EXPECT_STREQ(joinrefusal(0, 1, buf, sizeof buf), "Failed to join game.");
    // A result of 1 is a success only together with a second argument of 1; with 0 there it is
    // reported as an error.
    EXPECT_STREQ(joinrefusal(1, 0, buf, sizeof buf), "Join game error (1).");
    EXPECT_EQ(joinrefusal(1, 1, buf, sizeof buf), nullptr);
}

TEST_F(LobbyRules, HelloCarriesTheIdentityAndTheWelcomeKeepsOnlyGamesThatCanBeFolders)
{
    server s;
    // Atomic because the server's answer stores them while this test only sleeps and polls, so the
    // two run on different threads.
    std::atomic<int> magic{0}, version{0};
    std::atomic<int64_t> id{0};
    s.answer = [&](int type, const bytes &b, server &srv) {
        // The type, magic, version and identity take 1 + 2 + 2 + 8 = 13 bytes; a shorter message
        // must not be indexed below. Numbers are sent low byte first.
        if (type != 0 || b.size() < 15) return true;
        magic = b[1] | b[2] << 8;
        version = b[3] | b[4] << 8;
        int64_t v = 0;
        for (int i = 0; i < 8; i++) v |= static_cast<int64_t>(b[5 + i]) << (8 * i);
        id = v;
        pk p;
        // Type 1, result 0 for welcome, then the number of games. The count must match the
        // listgame calls that follow.
        p.byte(1).shrt(0).i32(5);
        listgame(p, 1, 11, "duel");
        listgame(p, 2, 12, "../x");
        listgame(p, 2, 13, "a/b");
        listgame(p, 1, 14, "newlords");
        listgame(p, 3, 15, "marches", "all welcome");
        srv.send(p.b);
        return true;
    };
    connect(s);
    const int64_t me = lobbyidentity();
    lobbyhello(me);
    ASSERT_EQ(nextpacket(), 1);
    EXPECT_EQ(lobbywelcome(), 1);
    // These can be read now, because the answer stores them before it sends the welcome that
    // nextpacket waited for.
    EXPECT_EQ(magic, LOBBYHELLOMAGIC);
    EXPECT_EQ(version, 605);
    EXPECT_EQ(id, me);
    // Five games were sent and two kept. The names ../x, a/b and newlords are dropped, and the
    // rest move up without gaps, so marches, sent fifth, is at index 1.
    ASSERT_EQ(lastlobbygame(), 1);
    EXPECT_STREQ(lobbyrec(0).name, "duel");
    EXPECT_EQ(lobbyrec(0).gameid, 11);
    EXPECT_STREQ(lobbyrec(1).name, "marches");
    EXPECT_STREQ(lobbyrec(1).message, "all welcome");
    EXPECT_EQ(lobbyrec(1).status, LGST_HOSTING);
}

TEST_F(LobbyRules, WelcomeRefusalsEndTheProgramWithTheirTexts)
{
    const struct {
        const char *what;
        int result, code;
        const char *text;
    } cases[] = {
        {"an old version", -1, 0, ""},
        {"the lobby's own reason", -3, 0, ""},
        {"a bad hello", -2, 1, "Connection refused"},
        {"a list beyond the lobby's games", 0, 1, "bad nof games"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // The server is made inside the block, because a child process does not inherit the
        // threads of its parent and one started outside would not answer there.
        EXPECT_EXIT(
            {
                server s;
                s.answer = [&k](int type, const bytes &, server &srv) {
                    if (type != 0) return true;
                    pk p;
                    p.byte(1).shrt(k.result);
                    // What follows the result depends on it: -3 brings the lobby's own text and 0
                    // a count of games. The count 25001 must end the program before any game is
                    // read, as none are sent.
                    if (k.result == -3) p.str("The lobby is closed for the night.");
                    if (k.result == 0) p.i32(25001);
                    srv.send(p.b);
                    return true;
                };
                connect(s);
                lobbyhello(1);
                if (nextpacket() == 1) lobbywelcome();
                std::exit(7);
            },
            testing::ExitedWithCode(k.code), k.text);
    }
}

// The lobby's table as a list filled it: name, creator, status, message.
void games(std::initializer_list<std::tuple<const char *, int64_t, int, const char *>> rows)
{
    // Fills the table from index 0 in the order given, so a row's position is the index the tests
    // expect. The last index is set at the end, and records beyond it no longer count.
    int i = 0;
    for (const auto &[name, creator, status, message] : rows) {
        lobbygame &g = lobbyrec(i++);
        clearlobbygame(g);
        mystrcpy(g.name, name, sizeof g.name);
        g.creator = creator;
        g.status = static_cast<int16_t>(status);
        mystrcpy(g.message, message, sizeof g.message);
    }
    setlastlobbygame(i - 1);
}

TEST_F(LobbyRules, TheListShowsThePlayersOwnGamesFirstAndOnlyThoseTheFilterFinds)
{
    games({{"Marches", 9, 2, ""},
           {"duel", 7, 1, ""},
           {"gone", 7, 0, ""},
           {"Old_Duel", 9, 4, ""},
           {"ring", 7, 3, ""},
           {"duelist", 9, 1, ""}});
    // The player's own games come first, then the others, each group in table order: for player 7
    // that is 1 and 4, then 0, 3 and 5. Game 2 has status 0 and is never shown. The filter matches
    // any part of the name whatever the case, so DUEL also finds Old_Duel.
    const struct {
        const char *filter;
        int64_t me;
        std::vector<int> rows;
    } cases[] = {
        {"", 7, {1, 4, 0, 3, 5}},
        {"DUEL", 7, {1, 3, 5}},
        {"duel", 9, {3, 5, 1}},
        {"", 0, {0, 1, 3, 4, 5}},
        {"nothing", 7, {}},
    };
    for (const auto &k : cases) {
        int rows[16];
        const int n = lobbyrows(k.filter, k.me, rows, 16);
        EXPECT_EQ(std::vector<int>(rows, rows + n), k.rows) << k.filter << " " << k.me;
    }
    int two[2];
    // Five games would fit the filter, but the count stops at the room given, so the array is not
    // overrun.
    EXPECT_EQ(lobbyrows("", 7, two, 2), 2);
}

TEST_F(LobbyRules, RowsShowStatusAndMessageAndBusyGamesCannotBeDeleted)
{
    char buf[40];
    // Games at work on a turn or a new world, 3 and 5, may not be deleted, nor may the empty
    // status 0. A disabled game with a negative status may.
    const struct {
        int status;
        const char *text;
        int maydelete;
    } cases[] = {
        {1, "(game setup)", 1},     {2, "(playing)", 1},         {3, "(generating turn)", 0},
        {4, "(finished)", 1},       {5, "(generating game)", 0}, {0, "(disabled 0)", 0},
        {-5, "(disabled -5)", 1},
    };
    for (const auto &k : cases) {
        EXPECT_STREQ(lobbystatustext(k.status, buf, sizeof buf), k.text);
        EXPECT_EQ(lobbymaydelete(k.status), k.maydelete) << k.status;
    }
    games({{"duel", 7, 1, "two lords\nno quarter"}, {"ring", 7, 1, ""}});
    char row[200];
    lobbyrowname(lobbyrec(0), row, sizeof row);
    // The line break is dropped and nothing put in its place, so the row stays on one line and the
    // two words run together.
    EXPECT_STREQ(row, "duel (two lordsno quarter)");
    lobbyrowname(lobbyrec(1), row, sizeof row);
    // With no message the brackets are left out as well.
    EXPECT_STREQ(row, "ring");
}

TEST_F(LobbyRules, TheSetUpScreenAsksLessOftenTheLongerTheProgramRuns)
{
    const struct {
        int runms, wait;
    } cases[] = {{0, 5000}, {899999, 5000}, {900000, 15000}, {7199999, 15000}, {7200000, 90000}};
    for (const auto &k : cases) EXPECT_EQ(setupcooldown(k.runms), k.wait) << k.runms;
}

}  // namespace
