// Settling order files, downloads of turn files, passwords and the timer
// strip: what a client does with a server that answers as it should.
#include "tests/net/client/clientrig.h"

#include <fstream>

#include "gamefiles/fileheader.h"
#include "net/packet/packet.h"
#include "runtime/fileops.h"

using namespace clientrig;

namespace {

// Plays the client against a scripted server and checks the files, the returned values and the
// printed messages. A test writes local files, sets the server's answer function, connects, makes
// a game active with infoargs and adjusts the client's record through cl() before it calls the
// client. The answer function picks its reply by the request's type, and s.count tells how many
// requests of a type came. Adjustments to cl() come after active(). Other tests need no server and
// check the timer warnings, the information strip, the team buttons and the rules for file names.
class ClientSettle : public ClientRig {};

// An order file counts as current when it carries both this turn and this key. The tests make an
// earlier file with TURN - 1 and another game's with KEY + 1.
constexpr int TURN = 3, KEY = 4242;

// Writes the nation's order file of the turn and key with a body.
void orderfile(int n, int turn, int key, const char *body)
{
    // The ASSERT lines below leave this helper alone, not the test that called it: after a failure
    // here the test goes on without its order file.
    FILE *f = createfileheader("ringfort", 1, turn, 0, n, "", 0, key);
    ASSERT_NE(f, nullptr);
    std::fputs(body, f);
    ASSERT_GE(closegamefile(f, 1), 0);
}

// Reads in binary, so that the comparison is byte for byte. A file that can't be opened comes back
// as an empty string, the same as an empty file.
std::string readall(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// CURRENT has the game's turn and key, EARLIER the same key but one turn less, OTHERGAME the same
// turn but a key one higher.
enum localkind { ABSENT, CURRENT, EARLIER, OTHERGAME };
// Turned into cl().crcs[5] in the loop: 0 for NONE, the local file's own checksum for EQUAL, and
// an arbitrary 12345 for DIFFERS.
enum listing { NONE, EQUAL, DIFFERS };

struct settlecase {
    const char *what;
    localkind local;
    listing server;
    int answer;  // to "Conflict": 1 send, 2 retrieve, 0 closed
    // Uploads are requests of type 9, retrievals are requests of type 23, both as counted by the
    // server.
    int uploads, requests;
    bool serversfile;  // the local file ends as the server's
};

// These two have namespace scope, so the hook's lambda can use them with no capture. Each row sets
// the answer and clears the count before it settles.
int conflictanswer = 0;
int conflicts = 0;

TEST_F(ClientSettle, EachLocalFileAgainstEachListingEndsAsTheTableSays)
{
    // The rule behind the rows: a current file goes up when none is listed, and a listed file
    // comes down when the local one is absent, earlier or another game's. The user is asked just
    // when a current file differs from the listed one. An old or foreign file with nothing listed
    // is left alone and not sent.
    const settlecase cases[] = {
        {"absent, none listed", ABSENT, NONE, 0, 0, 0, false},
        {"absent, listed", ABSENT, DIFFERS, 0, 0, 1, true},
        {"current, none listed", CURRENT, NONE, 0, 1, 0, false},
        {"current, equal", CURRENT, EQUAL, 0, 0, 0, false},
        {"current, differs, send", CURRENT, DIFFERS, 1, 1, 0, false},
        {"current, differs, retrieve", CURRENT, DIFFERS, 2, 0, 1, true},
        {"current, differs, closed", CURRENT, DIFFERS, 0, 0, 0, false},
        {"earlier, none listed", EARLIER, NONE, 0, 0, 0, false},
        {"earlier, listed", EARLIER, DIFFERS, 0, 0, 1, true},
        {"another game's, none listed", OTHERGAME, NONE, 0, 0, 0, false},
        {"another game's, listed", OTHERGAME, DIFFERS, 0, 0, 1, true},
    };
    conflicthook = [](int) {
        conflicts++;
        return conflictanswer;
    };
    for (const settlecase &k : cases) {
        SCOPED_TRACE(k.what);
        // All rows run within one test, so the file the row before left behind has to go first;
        // otherwise the ABSENT rows would find one.
        std::remove((save() + "/ringfort/haldemar.2h").c_str());
        if (k.local == CURRENT) orderfile(5, TURN, KEY, "local orders");
        if (k.local == EARLIER) orderfile(5, TURN - 1, KEY, "last month's orders");
        if (k.local == OTHERGAME) orderfile(5, TURN, KEY + 1, "another game's orders");
        const std::string path = save() + "/ringfort/haldemar.2h";
        // Taken before the client runs, to prove later that a file which should stay was not
        // touched.
        const std::string before = fileexists(path.c_str()) ? readall(path) : "";
        const bytes serverfile = withcrc("the server's orders");
        // The order file travels as a ',' byte, a 32-bit length and then the bytes themselves. The
        // reply to type 23 puts the nation and a 1 for success before it.
        const bytes field = pk().byte(',').i32(static_cast<int>(serverfile.size())).raw(serverfile).b;
        server s;
        s.answer = [&](int type, const bytes &, server &srv) {
            if (type == 9) srv.send({10, 1});
            if (type == 23) srv.send(pk().byte(24).shrt(5).byte(1).raw(field).b);
            return true;
        };
        connect(s);
        infoargs x;
        x.turn = TURN;
        x.turnkey = KEY;
        active(x);
        clientstate &c = cl();
        // Nation 5 alone is played, which makes the counts below belong to one nation. The whole
        // table is written so that nothing of an earlier row remains.
        for (int n = 0; n < 500; n++) c.mine[n] = n == 5;
        // EQUAL takes the checksum of the file on disk, so the order file must have been written
        // before this line.
        c.crcs[5] = k.server == NONE ? 0 : k.server == EQUAL ? static_cast<int>(filechecksum("%s", path.c_str())) : 12345;
        conflictanswer = k.answer;
        conflicts = 0;
        // The result is 1 in every row, also where the user closes the question and nothing is
        // moved.
        EXPECT_EQ(settleorders(conflicthook), 1);
        // The server gets a moment to count a request that should not have come; without the wait
        // a surplus one could be missed.
        mysleep(50);
        EXPECT_EQ(s.count[9].load(), k.uploads);
        EXPECT_EQ(s.count[23].load(), k.requests);
        EXPECT_EQ(conflicts, k.local == CURRENT && k.server == DIFFERS ? 1 : 0);
        // Three endings: the server's bytes exactly, the old local bytes exactly, or still no file
        // where none was and none was fetched.
        if (k.serversfile) EXPECT_EQ(readall(path), std::string(serverfile.begin(), serverfile.end()));
        else if (k.local != ABSENT) EXPECT_EQ(readall(path), before);
        else EXPECT_FALSE(fileexists(path.c_str()));
        // Each row has its own server and connection, so the client's side is closed down here
        // before the next row connects again.
        tcp_closecon(-1);
        tcp_deinit();
        socket_deinit();
    }
}

// The local file is a turn old and a checksum is listed, so the client wants the server's file. It
// asks for a password, sends "wrong", is refused, asks again and is cancelled. That makes two
// prompts but one request of type 23, since a cancelled prompt sends nothing.
TEST_F(ClientSettle, ACancelledPasswordEndsTheRetrievalAndKeepsTheLocalFile)
{
    orderfile(5, TURN - 1, KEY, "last month's orders");
    const std::string path = save() + "/ringfort/haldemar.2h";
    const std::string before = readall(path);
    server s;
    s.answer = [](int type, const bytes &, server &srv) {
        // A 0 where the other test sends 1 means the password was refused, and no file follows.
        if (type == 23) srv.send(pk().byte(24).shrt(5).byte(0).b);
        return true;
    };
    connect(s);
    infoargs x;
    x.turn = TURN;
    x.turnkey = KEY;
    active(x);
    clientstate &c = cl();
    for (int n = 0; n < 500; n++) c.mine[n] = n == 5;
    // Marks the nation as one that needs a password, which brings up the prompt before the
    // request.
    c.passreq[5] = 1;
    c.crcs[5] = 777;
    // Static, so the hook can count without a capture. It is set to 0 on a line of its own because
    // a static's initializer runs once, and a repeated test would start from the old count.
    static int asked;
    asked = 0;
    // The first password is wrong; the second prompt is cancelled.
    askpasswordhook = [](const char *, char *buf, int size) {
        // The count is compared before it goes up: the first call sees 0 and types a password, the
        // second sees 1 and returns 0 for a cancelled prompt.
        if (asked++ > 0) return 0;
        mystrcpy(buf, "wrong", size);
        return 1;
    };
    testing::internal::CaptureStdout();
    // Cancelling is not an error to the caller: the result is still 1, and the local file stays as
    // it was.
    EXPECT_EQ(settleorders([](int) { return 0; }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("The password for Haldemar was incorrect!"), std::string::npos);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(s.count[23].load(), 1);
    // The refused password must not be kept, or it would be there to be sent again.
    EXPECT_STREQ(c.pw[5], "");
    EXPECT_EQ(readall(path), before);
}

TEST_F(ClientSettle, AnUploadTheServerRefusesForItsTurnKeepsTheLocalFileAndSaysWhy)
{
    orderfile(5, TURN, KEY, "orders");
    server s;
    s.answer = [](int type, const bytes &, server &srv) {
        // The reply to an upload carries one result byte: 1 accepts the orders, and 255 is the
        // refusal that gives the message checked below.
        if (type == 9) srv.send({10, 255});
        return true;
    };
    connect(s);
    infoargs x;
    x.turn = TURN;
    x.turnkey = KEY;
    active(x);
    testing::internal::CaptureStdout();
    // A refused upload returns 0 and explains itself on standard output, which is why the capture
    // has to start before this call.
    EXPECT_EQ(uploadorders(5), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("The server did not accept the orders for Haldemar: they are not for its current turn."),
              std::string::npos);
    EXPECT_TRUE(fileexists((save() + "/ringfort/haldemar.2h").c_str()));
}

TEST_F(ClientSettle, TheTypedPasswordTravelsWithTheUpload)
{
    orderfile(5, TURN, KEY, "orders");
    std::string seen;
    server s;
    s.answer = [&](int type, const bytes &req, server &srv) {
        if (type == 9) {
            // The password starts at the fourth byte of the request, and "s3cret" is six
            // characters long. It is copied before the reply goes out, and uploadorders waits for
            // that reply, so the test reads a finished string.
            seen.assign(req.begin() + 3, req.begin() + 3 + 6);
            srv.send({10, 1});
        }
        return true;
    };
    connect(s);
    infoargs x;
    x.turn = TURN;
    x.turnkey = KEY;
    active(x);
    cl().passreq[5] = 1;
    askpasswordhook = [](const char *, char *buf, int size) {
        mystrcpy(buf, "s3cret", size);
        return 1;
    };
    EXPECT_EQ(uploadorders(5), 1);
    EXPECT_EQ(seen, "s3cret");
}

TEST_F(ClientSettle, TwoLocalTurnFilesWithNoNationSelectionArePlayedWithoutAQuestion)
{
    settings.nonationsel = 1;
    // The directory has to exist before the turn files are opened, because fopen does not create
    // one.
    mkdir((save() + "/ringfort").c_str(), 0700);
    for (const char *stem : {"haldemar", "thornmere"}) {
        FILE *f = std::fopen((save() + "/ringfort/" + stem + ".trn").c_str(), "wb");
        std::fputs("turn", f);
        std::fclose(f);
    }
    infoargs x;
    // All three nations have the same controller, so the one thing that tells them apart is the
    // turn file. Nation 7 has none and stays unplayed, while 5 and 6 are chosen with no question.
    x.ctrl[5] = x.ctrl[6] = x.ctrl[7] = 1;
    active(x);
    EXPECT_EQ(choosemine(), 1);
    EXPECT_EQ(cl().mine[5], 1);
    EXPECT_EQ(cl().mine[6], 1);
    EXPECT_EQ(cl().mine[7], 0);
}

TEST_F(ClientSettle, AGoodTurnFileIsStoredAndAMissingOneIsAskedOnce)
{
    const bytes turn = withcrc("the month's turn");
    server s;
    s.answer = [&](int type, const bytes &, server &srv) {
        // A turn file's reply has a success byte of 1, then a field that opens with '+' where an
        // order file's opens with ','; the length and the bytes follow as there.
        if (type == 7) srv.send(pk().byte(8).byte(1).byte('+').i32(static_cast<int>(turn.size())).raw(turn).b);
        return true;
    };
    connect(s);
    active();
    clientstate &c = cl();
    for (int n = 0; n < 500; n++) c.mine[n] = n == 5;
    // The nation must have a controller of 1, as fetchturnfiles stops playing nations that are
    // computer run or dead.
    c.ctrl[5] = 1;
    EXPECT_EQ(fetchturnfiles(), 1);
    EXPECT_EQ(s.count[7].load(), 1);
    EXPECT_EQ(readall(save() + "/ringfort/haldemar.trn"), std::string(turn.begin(), turn.end()));
    // The whole listing is compared, so a temporary or partial file left beside the turn file
    // would fail the test.
    EXPECT_EQ(listfiles(save()), std::vector<std::string>{"/ringfort/haldemar.trn"});
}

// fetchturnfiles looks at the controllers first and clears mine for a nation with 2 or -1. No
// nation is then left to fetch for, so it returns 1 with no server connected.
TEST_F(ClientSettle, ANationTurnedComputerOrDeadIsNoLongerPlayed)
{
    active();
    clientstate &c = cl();
    c.mine[5] = c.mine[6] = 1;
    c.ctrl[5] = 2;
    c.ctrl[6] = -1;
    EXPECT_EQ(fetchturnfiles(), 1);
    EXPECT_EQ(c.mine[5], 0);
    EXPECT_EQ(c.mine[6], 0);
}

TEST_F(ClientSettle, TheTimerWarnsAtThirtySecondsThenAboutEveryFiveThenEverySecond)
{
    std::vector<int> warned;
    // Holds the warning state between calls, so one variable must serve a whole countdown. A call
    // above the threshold sets it to the threshold in milliseconds: with 90000 left and 30 seconds
    // it becomes 30000, as checked at the end.
    int at = -9999;
    // Runs 40 seconds down in steps of 20 ms, 2000 calls in all. The step is much finer than the
    // 500 ms of slack allowed below, so it does not blur the gaps.
    for (int left = 40000; left > 0; left -= 20)
        if (timerwarnstep(left, 30, &at)) warned.push_back(left);
    // Fatal on failure, because the lines below index the list. The last ten seconds alone should
    // give about ten warnings.
    ASSERT_GE(warned.size(), 10u);
    EXPECT_GT(warned[0], 30000);
    EXPECT_LE(warned[0], 30500);
    for (size_t i = 1; i < warned.size(); i++) {
        // Time runs down, so the earlier warning has the larger value and the gap comes out
        // positive.
        const int gap = warned[i - 1] - warned[i];
        if (warned[i] > 11000) {
            EXPECT_GE(gap, 4400) << warned[i];
            EXPECT_LE(gap, 5000) << warned[i];
        } else if (warned[i - 1] > 11000) {
            // From the five-second steps the next warning waits for ten
            // seconds left.
            EXPECT_GT(warned[i], 10000);
            EXPECT_LE(warned[i], 10500);
        } else {
            EXPECT_LE(gap, 1000) << warned[i];
            EXPECT_GE(gap, 400) << warned[i];
        }
    }
    EXPECT_LE(warned.back(), 1000);
    // Off with 0; above the threshold nothing sounds.
    at = -9999;
    EXPECT_EQ(timerwarnstep(5000, 0, &at), 0);
    EXPECT_EQ(timerwarnstep(90000, 30, &at), 0);
    EXPECT_EQ(at, 30000);
}

TEST_F(ClientSettle, TheStripShowsTheSeatsAndHidesTheTimerAboveAnHour)
{
    const struct {
        int left;
        // Both ends are tested at the edge: 1 ms is shown and 0 is not, 3599999 is shown and a
        // full hour of 3600000 is not. A negative time is hidden too.
        bool shown;
    } timers[] = {{0, false}, {1, true}, {600000, true}, {3599999, true}, {3600000, false}, {-5, false}};
    for (const auto &t : timers) EXPECT_EQ(!striptimer(t.left).empty(), t.shown) << t.left;
    infoargs x;
    x.ctrl[5] = 1;
    // The field is an unsigned char, so -2 is stored as 254.
    x.ctrl[6] = static_cast<unsigned char>(-2);
    x.ctrl[7] = 2;
    x.a[5] = 2;
    x.a[6] = 1;
    x.timeleft = 0;
    active(x);
    // The strip is built from the client's record at each call, so a change made here shows at
    // once in the next one.
    cl().tablea[5] = 2;
    cl().tablea[6] = 1;
    cl().timeleft = 0;
    // Entries are nation:state. Nation 5 shows 0 while its tablea is 2 and 1 once that is 0;
    // nation 6 shows 2. Nation 7, run by the computer, has no entry.
    EXPECT_EQ(netinfostrip(), "5:0 6:2 ");
    cl().tablea[5] = 0;
    cl().timeleft = 65000;
    // With 65 seconds left the timer follows the seats. Just its first letter is compared, which
    // leaves the rest of its wording free.
    EXPECT_EQ(netinfostrip().substr(0, 9), "5:1 6:2 t");
}

TEST_F(ClientSettle, TheNewTurnSoundPlaysForANewTurnButNotTheFirstSeen)
{
    const struct {
        // The rows run in order, since newturnsound remembers what it saw. The first 3 is silent
        // because nothing came before it, 4 after 3 plays once, going back to 2 is silent, and 6
        // plays.
        int turn, plays;
    } steps[] = {{3, 0}, {3, 0}, {4, 1}, {4, 0}, {2, 0}, {6, 1}};
    for (const auto &s : steps) EXPECT_EQ(newturnsound(s.turn), s.plays) << s.turn;
}

TEST_F(ClientSettle, ATeamButtonClickedSixteenTimesComesBackToItsFirstValue)
{
    for (int start : {0, 1, 7, 15}) {
        int t = start;
        // Teams run from 0 to 15 and wrap both ways, so sixteen steps are one full round. A range
        // of another size would end on a different value.
        for (int i = 0; i < 16; i++) t = nextteam(t, 1);
        EXPECT_EQ(t, start);
        for (int i = 0; i < 16; i++) t = nextteam(t, 0);
        EXPECT_EQ(t, start);
    }
    EXPECT_EQ(nextteam(15, 1), 0);
    EXPECT_EQ(nextteam(0, 0), 15);
    // Each click goes to the server as a team choice.
    server s;
    connect(s);
    active();
    cl().tablea[5] = 3;
    for (int i = 0; i < 16; i++) EXPECT_EQ(setupchoice_client(SS_TEAM + 5), 1);
    // Clicks return before the server has counted them. The loop waits up to a second, 200 times 5
    // ms, and stops as soon as all sixteen are in.
    for (int i = 0; i < 200 && s.count[58].load() < 16; i++) mysleep(5);
    EXPECT_EQ(s.count[58].load(), 16);
    EXPECT_EQ(cl().tablea[5], 3);
}

TEST_F(ClientSettle, NamesFromTheServerAreBareNamesWithTheirExtensions)
{
    const struct {
        const char *name;
        int map, image, mod;
    } names[] = {
        {"world.map", 1, 0, 0},  {"world.tga", 0, 1, 0}, {"world_winter.tga", 0, 1, 0}, {"world.zmp", 0, 1, 0},
        {"stones.zqm", 0, 0, 1}, {"../x.map", 0, 0, 0},  {"x.exe", 0, 0, 0},           {".hidden.map", 0, 0, 0},
        {"a/b.tga", 0, 0, 0},    {"a\\b.tga", 0, 0, 0},  {"~x.zqm", 0, 0, 0},          {"", 0, 0, 0},
        {".zqm", 0, 0, 0},       {"c:x.map", 0, 0, 0},
    };
    for (const auto &n : names) {
        EXPECT_EQ(mapfilename(n.name), n.map) << n.name;
        EXPECT_EQ(mapimagename(n.name), n.image) << n.name;
        EXPECT_EQ(modfilename(n.name), n.mod) << n.name;
    }
    const struct {
        const char *path;
        // Unlike the names above, a path may go into subdirectories and may begin with "./".
        // Absolute paths, "..", hidden parts, doubled slashes and other extensions are refused,
        // also when the bad part is in the middle, as in "a/../b.tga".
        int ok;
    } paths[] = {{"art/unit.tga", 1}, {"./unit.tga", 1}, {"unit.sw", 1},     {"/etc/unit.tga", 0},
                 {"../unit.tga", 0},  {"a/../b.tga", 0}, {"art/.x.tga", 0},  {"unit.exe", 0},
                 {"~/unit.tga", 0},   {"c:\\u.tga", 0},  {"art//unit.tga", 0}};
    for (const auto &p : paths) EXPECT_EQ(moddatapathok_client(p.path), p.ok) << p.path;
}

}  // namespace

namespace {

// The set-up screen polls for the game's information and asks once more
// after a design goes up: two answers can be owed when the game starts and
// the played list is sent. Both are read before the list's answers, even
// when they arrive late.
TEST_F(ClientSettle, InformationStillOwedIsReadBeforeThePlayedListsAnswers)
{
    server s;
    s.answer = [](int type, const bytes &, server &srv) {
        if (type == 3) {
            // The delay makes both information answers come after sendplayed has started, so it
            // really has to wait for them.
            mysleep(60);
            srv.send(info(infoargs{}));
        }
        if (type == 1) srv.send({2});
        if (type == 5) srv.send(pk().byte(6).raw(bytes(500, 0)).b);
        // The list is pairs of nation and checksum, and -1 in the nation's place ends it. Nation 5
        // thus gets checksum 99.
        if (type == 21) srv.send(pk().byte(22).shrt(5).i32(99).shrt(-1).i32(88888).b);
        return true;
    };
    connect(s);
    active();
    requestinfo();
    requestinfo();
    // waiting counts the information answers still owed: up with each request, down with each one
    // read.
    EXPECT_EQ(cl().waiting, 2);
    cl().mine[5] = 1;
    // Replies come back in the order of the requests. If the two owed ones were not read first,
    // they would be taken for the answers to the played list.
    EXPECT_EQ(sendplayed(), 1);
    EXPECT_EQ(cl().waiting, 0);
    // Still two, so sendplayed read the owed answers and asked for no more information itself.
    EXPECT_EQ(s.count[3].load(), 2);
    EXPECT_EQ(cl().crcs[5], 99);
}

}  // namespace
