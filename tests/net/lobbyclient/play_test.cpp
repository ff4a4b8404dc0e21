// The lobby client's open game: game information, map information, the
// turn and order files it stores, what a turn needs fetched first, the
// last nation played, and the poll while a turn is played, against honest
// and hostile lobbies.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gamefiles/fileheader.h"
#include "net/lobby/lobbygame.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "runtime/fileops.h"
#include "screens/lobby/lobbyscreens.h"
#include "tests/net/client/clientrig.h"

using namespace clientrig;

namespace {

// The open game's index, turn and key. The tests make mismatches by adding or taking one from
// these, so the fixture, the messages and the files must all go on using them.
constexpr int LPLG = 3, LPTURN = 3, LPKEY = 4242;

// Adds an open game named ringfort, in play at index 3, to the client rig. The lobby table, lp()
// and kingdom are shared by the whole program, so SetUp puts them in a known state and TearDown
// clears the table and lp() for the next test.
class LobbyPlay : public ClientRig {
public:
    void SetUp() override
    {
        ClientRig::SetUp();
        keeplast = lastlobbygame();
        setlastlobbygame(LPLG);
        lobbygame &g = lobbyrec(LPLG);
        clearlobbygame(g);
        mystrcpy(g.name, "ringfort", sizeof g.name);
        g.status = LGST_PLAYING;
        g.turn = LPTURN;
        g.turnkey = LPKEY;
        lp() = lobbyplaystate{};
        lp().mylg = LPLG;
        // The tests look at the controllers of nations 5 and 6, so values left by an earlier test
        // must not be there.
        for (int n = 5; n < 9; n++) kingdom[n].controller = 0;
    }
    void TearDown() override
    {
        std::free(tcp_takecurrent());
        lp() = lobbyplaystate{};
        // Has to run before the last index is put back, because the loop takes its bound from it
        // and would otherwise miss the records this test added.
        for (int i = 0; i <= lastlobbygame(); i++) clearlobbygame(lobbyrec(i)), lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(keeplast);
        ClientRig::TearDown();
    }
    // The bytes become the message being read, its type byte taken.
    static int deliver(const bytes &b)
    {
        // Allocated with malloc because the message is later released with std::free; the extra
        // byte keeps the request above zero for an empty message.
        auto *p = static_cast<unsigned char *>(std::malloc(b.size() + 1));
        std::memcpy(p, b.data(), b.size());
        std::free(tcp_takecurrent());
        tcp_setcurrent(p, static_cast<int>(b.size()));
        return getbyte();
    }
    // Gives wrongpasswords, which is not a member, a way to connect the rig.
    void connectto(server &s) { connect(s); }
    std::string gamefile(const char *name) const { return save() + "/ringfort/" + name; }

private:
    int keeplast = -1;
};

// Writes the value low byte first, so 77 becomes 4d followed by seven zero bytes. Returns the same
// packet so that a chain of fields can go on from it.
pk &lpput64(pk &p, int64_t v)
{
    for (int i = 0; i < 8; i++) p.byte(static_cast<int>((v >> (8 * i)) & 255));
    return p;
}

// One nation's entry, in the order it is sent: the first three go out as 16 bits, crc and state as
// 32. The ints let a test name numbers outside the table.
struct lpnation {
    int n, ctrl, turn, crc, state;
};

// Message 7 of a game in play.
bytes lpinfo(int lg, const std::string &name, int era, std::initializer_list<lpnation> nations, int turn = LPTURN)
{
    pk p;
    p.byte(lmsg::INFO).i32(lg).shrt(LGST_PLAYING);
    lpput64(p, 77).str(name).str("").byte(era).i32(90000).shrt(0);
    p.shrt(turn).i32(LPKEY);
    for (const lpnation &x : nations) p.shrt(x.n).shrt(x.ctrl).shrt(x.turn).i32(x.crc).i32(x.state);
    // A nation number of 0 ends the list, which is why nation 0 itself cannot be listed.
    p.shrt(0);
    return p.b;
}

TEST_F(LobbyPlay, GameInformationFillsTheOpenGameOnlyAndNeverANationOutsideTheTable)
{
    // A message for another index must answer -1 and change nothing. The names with a path in them
    // are still accepted as messages for the open game, but the record keeps the name ringfort.
    // Nation 600 lies outside the table and must not disturb the others.
    const struct {
        const char *what;
        bytes msg;
        int answer;
        const char *name;
    } cases[] = {
        {"another game", lpinfo(LPLG + 1, "other", 2, {{5, 1, LPTURN, 0, 0}}), -1, "ringfort"},
        {"the open game", lpinfo(LPLG, "ringfort", 2, {{5, 1, LPTURN, 11, 1}, {6, 13, -1, 0, 0}, {600, 1, 0, 0, 0}}), LPLG,
         "ringfort"},
        {"a name above the save folder", lpinfo(LPLG, "../x", 2, {{5, 1, LPTURN, 11, 1}}), LPLG, "ringfort"},
        {"a name with a folder", lpinfo(LPLG, "a/b", 2, {{5, 1, LPTURN, 11, 1}}), LPLG, "ringfort"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // Reset for each case, so that a controller of 1 afterwards comes from this message and
        // not from the one before.
        kingdom[5].controller = kingdom[6].controller = 0;
        ASSERT_EQ(deliver(k.msg), lmsg::INFO);
        EXPECT_EQ(statusupdate(), k.answer);
        EXPECT_STREQ(lobbyrec(LPLG).name, k.name);
        if (k.answer < 0) {
            EXPECT_EQ(kingdom[5].controller, 0);
            continue;
        }
        EXPECT_EQ(kingdom[5].controller, 1);
        EXPECT_EQ(lobbyrec(LPLG).nturn[5], LPTURN);
    }
    // A computer player of a level counts as the computer in the world.
    EXPECT_EQ(lobbyrec(LPLG).nctrl[6], 0);
    // The last case named only nation 5, and the 13 that the second case had stored for nation 6
    // was gone after it: each message replaces the nation list instead of adding to it. Here 6 is
    // sent again, to compare the lobby's record with the world.
    deliver(lpinfo(LPLG, "ringfort", 2, {{6, 13, -1, 0, 0}}));
    statusupdate();
    EXPECT_EQ(lobbyrec(LPLG).nctrl[6], 13);
    // The record keeps the level as sent, 13, while the world knows just 2 for it.
    EXPECT_EQ(kingdom[6].controller, 2);
    EXPECT_TRUE(listfiles(root).empty());
}

TEST_F(LobbyPlay, GameInformationOfAnAgeBeyondTheLateOnesEndsTheProgram)
{
    // EXPECT_EXIT runs the block in a child process, so the exit ends only the child, and what the
    // block changes is not seen by this process.
    EXPECT_EXIT(
        {
            deliver(lpinfo(LPLG, "ringfort", 4, {}));
            statusupdate();
        },
        testing::ExitedWithCode(1), "hp7, bad era");
}

struct lpimg {
    std::string name;
    int size, crc;
};

// highplane is the index of the last plane, so 1 writes two planes, each with the same map and
// pictures. The byte after a picture says whether another follows: two pictures give 1, then 0. At
// least one picture is needed, since with none the plane has no closing byte.
bytes lpmapinfo(int highplane, const std::string &map, const std::vector<lpimg> &imgs, int mapsize = 100)
{
    pk p;
    p.byte(lmsg::MAPINFO).shrt(highplane);
    for (int pl = 0; pl <= highplane; pl++) {
        p.str("surface").str(map).i32(mapsize).i32(5);
        for (size_t i = 0; i < imgs.size(); i++) {
            p.str(imgs[i].name).i32(imgs[i].size).i32(imgs[i].crc);
            p.byte(i + 1 < imgs.size() ? 1 : 0);
        }
    }
    return p.b;
}

TEST_F(LobbyPlay, MapInformationKeepsBareNamesOnly)
{
    lobbymapinfo mi;
    deliver(lpmapinfo(1, "vale.map", {{"vale.tga", 10, 1}, {"vale_farm.tga", 20, 2}}));
    readlobbymapinfo(mi);
    // The message carried the highest index, 1, and the record holds the count, 2.
    ASSERT_EQ(mi.planes, 2);
    EXPECT_STREQ(mi.plane[1].map.name, "vale.map");
    ASSERT_EQ(mi.plane[0].nimages, 2);
    EXPECT_STREQ(mi.plane[0].img[1].name, "vale_farm.tga");
    EXPECT_EQ(mi.plane[0].img[1].size, 20);
    // A name with a path is emptied but keeps its place, so vale.tga is still picture 1 and the
    // sizes and checksums stay with their own entries.
    deliver(lpmapinfo(0, "../../evil.map", {{"../x.tga", 10, 1}, {"vale.tga", 10, 1}, {"/etc/y.tga", 1, 1}}));
    readlobbymapinfo(mi);
    EXPECT_STREQ(mi.plane[0].map.name, "");
    EXPECT_STREQ(mi.plane[0].img[0].name, "");
    EXPECT_STREQ(mi.plane[0].img[1].name, "vale.tga");
    EXPECT_STREQ(mi.plane[0].img[2].name, "");
}

// While its world is being made, a game on a random map names files the
// lobby has not made yet, with no bytes: they are left for the map
// information asked once the game is in play, nothing is asked or written.
TEST_F(LobbyPlay, MapFilesNotMadeYetAreLeftForLater)
{
    lobbymapinfo mi;
    // The last argument makes the map's size 0, as the picture's already is; these zero sizes mark
    // files that are not there yet.
    deliver(lpmapinfo(0, "__randommap_ringfort.map", {{"__randommap_ringfort.tga", 0, 0}}, 0));
    readlobbymapinfo(mi);
    ASSERT_STREQ(mi.plane[0].map.name, "__randommap_ringfort.map");
    EXPECT_EQ(fetchlobbymaps(mi), 2);
    EXPECT_TRUE(listfiles(save()).empty());
}

TEST_F(LobbyPlay, MapInformationBeyondTenPlanesOrTwentyFivePicturesEndsTheProgram)
{
    EXPECT_EXIT(
        {
            deliver(lpmapinfo(12, "vale.map", {{"vale.tga", 1, 1}}));
            lobbymapinfo mi;
            readlobbymapinfo(mi);
        },
        testing::ExitedWithCode(1), "bad highplane");
    std::vector<lpimg> many;
    // Twenty-six pictures, one more than a plane may have. They are made outside the block because
    // the child process starts with a copy of them.
    for (int i = 0; i < 26; i++) many.push_back({"vale" + std::to_string(i) + ".tga", 1, 1});
    EXPECT_EXIT(
        {
            deliver(lpmapinfo(0, "vale.map", many));
            lobbymapinfo mi;
            readlobbymapinfo(mi);
        },
        testing::ExitedWithCode(1), "too many imgs for plane 0");
}

// Any result below 1 ends the message after the result byte. With 1 or more, a length and the body
// follow; a claim of -1 sends the true length, any other claim is sent as it is, so that a message
// can promise more than it holds.
bytes lpfileanswer(int type, int n, int result, const std::string &body, int claim = -1)
{
    pk p;
    p.byte(type).shrt(n).byte(result);
    if (result >= 1) p.i32(claim >= 0 ? claim : static_cast<int>(body.size())).raw(bytes(body.begin(), body.end()));
    return p.b;
}

TEST_F(LobbyPlay, TurnAndOrderFilesAreStoredWholeInTheGamesFolderOrNotAtAll)
{
    // The cut file promises 4000 bytes and brings 5, and the last case promises one byte more than
    // the limit. Both must answer -98 and leave no file, while the lobby's own results 0 and -1
    // are passed on unchanged.
    const struct {
        const char *what;
        int type, result;
        std::string body;
        int claim, answer;
        const char *file;
    } cases[] = {
        {"a turn file", lmsg::TURN, 1, "turn body", -1, 1, "haldemar.trn"},
        {"an order file", lmsg::ORDER, 1, "order body", -1, 1, "haldemar.2h"},
        {"a wrong password", lmsg::TURN, 0, "", -1, 0, nullptr},
        {"the lobby's failure", lmsg::TURN, -1, "", -1, -1, nullptr},
        {"a cut file", lmsg::TURN, 1, "short", 4000, -98, nullptr},
        {"a file beyond the limit", lmsg::ORDER, 1, "x", LOBBYMAXFILE + 1, -98, nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // Both files go before each case, or the one stored by an earlier case would be taken for
        // this one's.
        std::remove(gamefile("haldemar.trn").c_str());
        std::remove(gamefile("haldemar.2h").c_str());
        ASSERT_EQ(deliver(lpfileanswer(k.type, 5, k.result, k.body, k.claim)), k.type);
        EXPECT_EQ(readlobbyfile(k.type, 5), k.answer);
        if (k.file) {
            std::ifstream in(gamefile(k.file), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), k.body);
        }
        // Goes through everything under the root, so a half-written or misplaced file fails the
        // case as well as a missing one.
        for (const std::string &f : listfiles(root))
            if (!k.file || f != std::string("/save/ringfort/") + k.file) ADD_FAILURE() << f;
    }
}

TEST_F(LobbyPlay, AFileForAnotherNationEndsTheProgram)
{
    // The answer names nation 6 while 5 is awaited. Storing it would put one nation's file under
    // another's name, so the program ends instead.
    EXPECT_EXIT(
        {
            deliver(lpfileanswer(lmsg::TURN, 6, 1, "x"));
            readlobbyfile(lmsg::TURN, 5);
        },
        testing::ExitedWithCode(1), "get turnfile, bad p");
    EXPECT_EXIT(
        {
            deliver(lpfileanswer(lmsg::ORDER, 6, 1, "x"));
            readlobbyfile(lmsg::ORDER, 5);
        },
        testing::ExitedWithCode(1), "get 2hfile, bad p");
}

// Writes a file for nation 5 of ringfort with a real header, so that its turn and key can be read
// back. The caller passes kind 1 for the turn file and 0 for the orders. A failed ASSERT leaves
// only this function, and the test goes on.
void lpgamefile(int kind, int turn, int key, const char *body)
{
    FILE *f = createfileheader("ringfort", 1, turn, kind, 5, "", 0, key);
    ASSERT_NE(f, nullptr);
    std::fputs(body, f);
    ASSERT_GE(closegamefile(f, 1), 0);
}

TEST_F(LobbyPlay, ATurnFetchesOnlyWhatIsMissingOrOldAndAsksWhenTheOrdersDiffer)
{
    // The values are indexes into turns and keys below: CURRENT gives turn 3 and key 4242, OLDTURN
    // turn 2 with the same key, OTHERKEY turn 3 with key 4243. Keep the order of all three in
    // step.
    enum { NONE, CURRENT, OLDTURN, OTHERKEY };
    const struct {
        const char *what;
        int turnfile, orderfile;
        int serverturn;  // the turn of the lobby's order file
        bool samecrc, sent;
        int needs;
    } cases[] = {
        {"nothing here, nothing on the lobby", NONE, NONE, -1, false, false, LP_GETTURN},
        {"nothing here, orders on the lobby", NONE, NONE, LPTURN, false, false, LP_GETTURN | LP_GETORDERS},
        {"both current and the same", CURRENT, CURRENT, LPTURN, true, false, 0},
        {"both current, orders differ", CURRENT, CURRENT, LPTURN, false, false, LP_CONFLICT},
        {"both current, lobby has none", CURRENT, CURRENT, -1, false, false, 0},
        {"orders just sent", CURRENT, CURRENT, LPTURN, false, true, 0},
        {"an old turn file", OLDTURN, CURRENT, LPTURN, true, false, LP_GETTURN},
        {"another game's turn file", OTHERKEY, CURRENT, LPTURN, true, false, LP_GETTURN},
        {"old orders, current on the lobby", CURRENT, OLDTURN, LPTURN, false, false, LP_GETORDERS},
    };
    lobbygame &g = lobbyrec(LPLG);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        std::remove(gamefile("haldemar.trn").c_str());
        std::remove(gamefile("haldemar.2h").c_str());
        const int turns[] = {0, LPTURN, LPTURN - 1, LPTURN};
        const int keys[] = {0, LPKEY, LPKEY, LPKEY + 1};
        if (k.turnfile != NONE) lpgamefile(1, turns[k.turnfile], keys[k.turnfile], "the month");
        if (k.orderfile != NONE) lpgamefile(0, turns[k.orderfile], keys[k.orderfile], "my orders");
        g.nturn[5] = static_cast<int16_t>(k.serverturn);
        // Has to come after the order file is written, since the matching checksum is taken from
        // the file on disk.
        g.ncrc[5] = k.samecrc ? lobbyordercrc(5) : 12345;
        // Orders just sent may differ from the checksum the lobby last reported, and this mark
        // keeps that from counting as a conflict.
        lp().sent[5] = k.sent;
        EXPECT_EQ(lobbyturnneeds(5), k.needs);
    }
}

TEST_F(LobbyPlay, TheLastNationIsKeptAsFourBytesAndAnUnknownOneCountsAsNone)
{
    EXPECT_EQ(readlastnation("ringfort"), -1);
    writelastnation("ringfort", 7);
    EXPECT_EQ(readlastnation("ringfort"), 7);
    std::ifstream in(gamefile("lastnation"), std::ios::binary);
    // The 7 is stored low byte first. The length 4 must be given, because a string made from the
    // literal alone would stop at the first zero byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x07\0\0\0", 4));
    // The file is well formed, but 600 is no nation of the table, so reading it answers -1 as if
    // there were no file.
    putsmallfile4(gamefile("lastnation").c_str(), 600);
    EXPECT_EQ(readlastnation("ringfort"), -1);
    EXPECT_EQ(readlastnation("../ringfort"), -1);
    writelastnation("../x", 5);
    EXPECT_EQ(listfiles(root), std::vector<std::string>{"/save/ringfort/lastnation"});
}

TEST_F(LobbyPlay, TheOverlayWarnsAtTheSetSecondsThenEveryFiveThenEverySecond)
{
    std::vector<int> at;
    // Runs the clock down in steps of 100 ms. About ten steps round to the same second, yet each
    // warning is expected once, so lobbywarnstep must remember the last one between calls.
    // Rounding is to the nearest second: 30400 ms counts as 30, and 400 ms as 0.
    for (int t = 40000; t > 0; t -= 100)
        if (lobbywarnstep(t, 30)) at.push_back((t + 500) / 1000);
    const std::vector<int> want = {30, 25, 20, 15, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(at, want);
    // Forgets the last warning, so that the 0 below comes from the setting of 0 seconds and not
    // from a warning already given.
    lp().warnat = -9999;
    EXPECT_EQ(lobbywarnstep(5000, 0), 0);
}

// The poll while a turn is played, from a scripted lobby on loopback.
TEST_F(LobbyPlay, ThePollDuringATurnReadsTheGameAndTheMaintenanceMessage)
{
    server s;
    s.answer = [](int, const bytes &, server &) { return true; };
    connect(s);
    for (int i = 0; i < 200 && !s.ready; i++) mysleep(10);
    lobbyrec(LPLG).timeleft = 1500;
    s.send(lpinfo(LPLG, "ringfort", 2, {{5, 1, LPTURN, 11, 2}}, LPTURN + 1));
    pk m;
    m.byte(lmsg::MAINTMSG).str("The lobby sleeps for an hour.");
    s.send(m.b);
    // The maintenance message was sent second on the same connection, so once it has arrived the
    // game information before it has been read too. The loop gives up after 300 rounds, and the
    // checks below then fail.
    for (int i = 0; i < 300 && !lp().maint[0]; i++) {
        checknetwork(10);
        mysleep(5);
    }
    EXPECT_EQ(lobbyrec(LPLG).turn, LPTURN + 1);
    EXPECT_EQ(lobbyrec(LPLG).nstate[5], 2);
    EXPECT_STREQ(lp().maint, "The lobby sleeps for an hour.");
    lobbyrec(LPLG).timeleft = 30;
    checknetwork(1000);
    // Taking 1000 from 30 stops at 1 and does not go to zero or below.
    EXPECT_EQ(lobbyrec(LPLG).timeleft, 1);
    EXPECT_EXIT(maintcheck(), testing::ExitedWithCode(0), "");
}

// Wrong nation passwords: the tenth in a run ends the program, nine do not.
void wrongpasswords(ClientRig &rig, int times)
{
    // Runs inside the child process of EXPECT_EXIT and never returns. The lobby answers each
    // request for the turn with result 0, a wrong password, and the hook types the same guess
    // without a screen. The rig handed in must be a LobbyPlay, as the cast below takes that for
    // granted.
    server s;
    s.answer = [](int type, const bytes &, server &srv) {
        if (type == lmsg::TURNREQ) srv.send(pk().byte(lmsg::TURN).shrt(5).byte(0).b);
        return true;
    };
    static_cast<LobbyPlay &>(rig).connectto(s);
    lobbyrec(LPLG).nctrl[5] = -2;
    askpasswordhook = [](const char *, char *buf, int size) {
        mystrcpy(buf, "guess", size);
        return 1;
    };
    for (int i = 0; i < times; i++) lobbyplaynation(5);
    // Code 3 is reached only if all the attempts came back, which tells it apart from the
    // program's own exit with 1.
    std::exit(3);
}

TEST_F(LobbyPlay, TheTenthWrongPasswordEndsTheProgram)
{
    EXPECT_EXIT(wrongpasswords(*this, 9), testing::ExitedWithCode(3), "");
    // A new child process, so the nine failures above do not count towards these ten.
    EXPECT_EXIT(wrongpasswords(*this, 10), testing::ExitedWithCode(1), "too many wrong password");
}

}  // namespace
