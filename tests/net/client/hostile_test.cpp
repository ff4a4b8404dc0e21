// The client against hostile servers: each answer it must not trust ends
// with the client's message, or with the refusal of what would become a
// path, and nothing is written outside the save, map and mods folders.
#include "tests/net/client/clientrig.h"

#include <fstream>
#include <mutex>

#include "gamefiles/fileheader.h"
#include "mods/core/modfiles.h"
#include "net/packet/packet.h"
#include "world/provinces/plane.h"
#include "world/tables/worldrecs.h"

using namespace clientrig;

namespace {

class ClientHostile : public ClientRig {};

// The hello answered with the game information x.
void hello(server &s, const infoargs &x)
{
    // x is captured by value, since the function outlives this call. Other packet types get no
    // reply, but the connection stays open.
    s.answer = [x](int type, const bytes &, server &srv) {
        if (type == 61 || type == 3) srv.send(info(x));
        return true;
    };
}

// Each case departs from the defaults of infoargs in a single value, so its message can come only
// from that check. The message is used as a pattern searched for in the child's error output.
struct infocase {
    const char *what;
    int version, check, status;
    const char *message;
};

// The server is built inside the death statement, so its thread lives in the child that talks to
// it. If waitinfo returns, the child exits with 0 and the expected code 1 is missed.
TEST_F(ClientHostile, GameInformationTheClientCannotReadStopsItWithItsMessage)
{
    const infocase cases[] = {
        {"a newer game", 601, 45, 2, "Varnholde 6 version too old, please update."},
        {"an old server", 353, 45, 2, "The Varnholde 6 server is too old, please update the server."},
        {"a broken check byte", 600, 44, 2, "bad info magic"},
        {"a phase that is none", 600, 45, 3, "tn: bad hm"},
    };
    for (const infocase &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EXIT(
            {
                server s;
                infoargs x;
                x.version = k.version;
                x.check = k.check;
                x.status = k.status;
                hello(s, x);
                connect(s);
                sendhello();
                waitinfo();
                std::exit(0);
            },
            testing::ExitedWithCode(1), k.message);
    }
}

// Here the client must return instead of exiting: waitinfo gives 0, the game name stays empty and
// no file appears. The bad names cover climbing, a slash, a space, a name refused as a whole and
// one of 100 letters.
TEST_F(ClientHostile, AGameNameThatMayNotBeAFolderIsRefusedBeforeAnythingIsWritten)
{
    const char *names[] = {"../x", "a/b", "..", "newlords", "with space"};
    const std::string hundred(100, 'a');
    std::vector<std::string> all(std::begin(names), std::end(names));
    all.push_back(hundred);
    for (const std::string &name : all) {
        SCOPED_TRACE(name);
        // All rounds share one process, so the client's state from the round before must go first.
        clientreset();
        server s;
        infoargs x;
        x.name = name;
        hello(s, x);
        connect(s);
        sendhello();
        EXPECT_EQ(waitinfo(), 0);
        EXPECT_STREQ(cl().gname, "");
        EXPECT_TRUE(listfiles(root).empty());
        // TearDown runs once per test, not per round, so each round closes its own connection
        // before connect sets up the next.
        tcp_closecon(-1);
        tcp_deinit();
        socket_deinit();
    }
    // A plain name is taken.
    clientreset();
    server s;
    infoargs x;
    // The 99 letters sit just below the refused 100 and so pin the limit from both sides.
    x.name = std::string(99, 'b');
    hello(s, x);
    connect(s);
    sendhello();
    EXPECT_EQ(waitinfo(), 1);
    EXPECT_EQ(std::string(cl().gname), x.name);
}

// The map image information: hp planes, each with a map file and images.
bytes mapinfo(const std::vector<std::pair<std::string, std::vector<std::string>>> &planes, const bytes &file)
{
    pk p;
    // The number sent is that of the last plane counted from zero: one plane sends 0 and thirteen
    // send 12.
    p.byte(20).shrt(static_cast<int>(planes.size()) - 1);
    for (const auto &pl : planes) {
        // Every map and picture is announced with the size and checksum of the same bytes, so a
        // server can satisfy any request with that one file.
        p.str("plane").str(pl.first).i32(static_cast<int>(file.size())).i32(crcof(file));
        for (size_t i = 0; i < pl.second.size(); i++) {
            // A 1 goes before each picture after the first, and a 0 closes the plane: two pictures
            // give picture, 1, picture, 0. A plane meant to have none is passed one with an empty
            // name.
            if (i > 0) p.byte(1);
            p.str(pl.second[i]).i32(static_cast<int>(file.size())).i32(crcof(file));
        }
        p.byte(0);
    }
    return p.b;
}

// A server that serves every map file asked for with the bytes.
void serves(server &s, const bytes &maps, const bytes &file)
{
    // Both byte blocks are copied into the function, as callers pass temporaries. Type 19 gets the
    // map list and type 13 the file, whatever name was asked for.
    s.answer = [maps, file](int type, const bytes &, server &srv) {
        if (type == 19) srv.send(maps);
        if (type == 13) srv.send(pk().byte(14).i32(static_cast<int>(file.size())).raw(file).b);
        return true;
    };
}

// In each case one name is bad and the other is fine: a climbing path, a wrong ending, a
// subfolder, an absolute path. The server would serve either file, so a count of zero for type 13
// shows that one bad name stops the whole list before a request goes out.
TEST_F(ClientHostile, MapNamesThatClimbOrAreNoMapsAreRefusedAndNothingIsFetched)
{
    const bytes file{'m', 'a', 'p'};
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases[] = {
        {{"../../x.map", {"x.tga"}}},
        {{"x.map", {"x.exe"}}},
        {{"x.map", {"sub/x.tga"}}},
        {{"/etc/x.map", {"x.tga"}}},
    };
    for (const auto &planes : cases) {
        SCOPED_TRACE(planes[0].first + " " + planes[0].second[0]);
        server s;
        serves(s, mapinfo(planes, file), file);
        connect(s);
        active();
        EXPECT_EQ(fetchmaps(), 0);
        EXPECT_EQ(s.count[13].load(), 0);
        EXPECT_TRUE(listfiles(root).empty());
        tcp_closecon(-1);
        tcp_deinit();
        socket_deinit();
    }
}

TEST_F(ClientHostile, PlanesBeyondTheTenthAndImagesBeyondTheTwentyFifthAreDropped)
{
    // The rig does not save this global, so the test puts it back itself.
    const int keephigh = highestplane;
    const bytes file{'m', 'a', 'p'};
    std::vector<std::string> imgs;
    // Counted from zero, so the 26th picture is pic25.tga, the one looked for below.
    for (int i = 0; i < 26; i++) imgs.push_back("pic" + std::to_string(i) + ".tga");
    std::vector<std::pair<std::string, std::vector<std::string>>> planes{{"world.map", imgs}};
    // Twelve more planes make thirteen. Their empty names cause no request, so the count of type
    // 13 comes from the first plane alone.
    for (int p = 1; p < 13; p++) planes.push_back({"", {""}});
    server s;
    serves(s, mapinfo(planes, file), file);
    connect(s);
    active();
    EXPECT_EQ(fetchmaps(), 1);
    // The map file and 25 pictures: the 26th was dropped.
    EXPECT_EQ(s.count[13].load(), 26);
    const auto files = listfiles(save());
    EXPECT_EQ(files.size(), 26u);
    EXPECT_EQ(std::count(files.begin(), files.end(), "/ringfort/pic25.tga"), 0);
    highestplane = keephigh;
}

// Runs fetchmaps twice over one connection. The first run must ask for both files in order, the
// second for none, because the files on disk already match the announced size and checksum.
TEST_F(ClientHostile, MapFilesAndPicturesLikeTheServersAreNotFetchedAgain)
{
    // The map file names its picture, so the picture is found beside it.
    const std::string text = "#imagefile world.tga\n#mapsize 64 64\n";
    const bytes file(text.begin(), text.end());
    // Declared before the server, as are the mutex and the file bytes, so they outlive the thread
    // that uses them.
    std::vector<std::string> asked;
    std::mutex m;  // the server's thread writes, the test reads
    server s;
    s.answer = [&](int type, const bytes &req, server &srv) {
        if (type == 19) srv.send(mapinfo({{"world.map", {"world.tga"}}}, file));
        if (type == 13) {
            std::lock_guard<std::mutex> g(m);
            // The name follows the type byte and is read up to its closing zero.
            asked.emplace_back(reinterpret_cast<const char *>(req.data() + 1));
            srv.send(pk().byte(14).i32(static_cast<int>(file.size())).raw(file).b);
        }
        return true;
    };
    connect(s);
    active();
    ASSERT_EQ(fetchmaps(), 1);
    {
        std::lock_guard<std::mutex> g(m);
        EXPECT_EQ(asked, (std::vector<std::string>{"world.map", "world.tga"}));
        // Emptied so that the second run is judged by its own requests.
        asked.clear();
    }
    // The next connection finds both in the game's folder as the server
    // has them.
    ASSERT_EQ(fetchmaps(), 1);
    // Declared after the server, so it is released before the server's destructor joins the
    // thread, which might be waiting for it.
    std::lock_guard<std::mutex> g(m);
    EXPECT_TRUE(asked.empty()) << asked.size() << " fetched again, first " << (asked.empty() ? "" : asked[0]);
    EXPECT_EQ(listfiles(save()), (std::vector<std::string>{"/ringfort/world.map", "/ringfort/world.tga"}));
}

TEST_F(ClientHostile, AMapPictureBadOnceIsFetchedAgainAndFourBadOnesStopTheProgram)
{
    const bytes file{'m', 'a', 'p'};
    {
        server s;
        int bad = 1;
        s.answer = [&](int type, const bytes &, server &srv) {
            if (type == 19) srv.send(mapinfo({{"", {"world.tga"}}}, file));
            if (type == 13) {
                // With bad at 1 the first reply is spoiled and the second is right, hence two
                // requests in all. The spoiled bytes are three like the real ones, so only the
                // checksum gives them away.
                const bytes sent = bad-- > 0 ? bytes{'x', 'x', 'x'} : file;
                srv.send(pk().byte(14).i32(3).raw(sent).b);
            }
            return true;
        };
        connect(s);
        active();
        EXPECT_EQ(fetchmaps(), 1);
        EXPECT_EQ(s.count[13].load(), 2);
        EXPECT_EQ(listfiles(save()), std::vector<std::string>{"/ringfort/world.tga"});
    }
    // The child has run the block above too and still holds that connection, so the statement
    // closes it before connecting again. Every reply is bad here, so the client has to give up by
    // itself; the test does not count its tries.
    EXPECT_EXIT(
        {
            tcp_closecon(-1);
            tcp_deinit();
            socket_deinit();
            server s;
            s.answer = [&](int type, const bytes &, server &srv) {
                if (type == 19) srv.send(mapinfo({{"", {"other.tga"}}}, file));
                if (type == 13) srv.send(pk().byte(14).i32(3).raw(bytes{'x', 'x', 'x'}).b);
                return true;
            };
            connect(s);
            active();
            fetchmaps();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "Failing to download 'other.tga'");
}

// The mod list of one mod.
bytes modlist(const std::string &name, const std::string &folder, int crc, int flags)
{
    // Only name, folder, checksum and flags vary between tests; the numbers before them are fixed
    // for a list of a single mod.
    return pk().byte(18).shrt(0).shrt(1).shrt(0).str(name).str(folder).i32(crc).i32(flags).b;
}

// The cases are a file name that climbs, a folder that climbs, a wrong ending and a name with
// nothing before the ending. The server stands ready to send a file, so no request of type 15
// means the refusal came from the name alone.
TEST_F(ClientHostile, AModNameThatClimbsIsRefusedAndNothingIsWritten)
{
    const char *names[][2] = {{"../m.zqm", ""}, {"m.zqm", "../up"}, {"m.exe", "mymod"}, {".zqm", "mymod"}};
    for (const auto &n : names) {
        SCOPED_TRACE(std::string(n[0]) + " in " + n[1]);
        server s;
        // Turned into strings so the function on the server's thread owns its copies.
        const std::string name = n[0], folder = n[1];
        s.answer = [name, folder](int type, const bytes &, server &srv) {
            if (type == 17) srv.send(modlist(name, folder, 1, 0));
            if (type == 15) srv.send(pk().byte(16).i32(3).raw(bytes{'a', 'b', 'c'}).b);
            return true;
        };
        connect(s);
        active();
        EXPECT_EQ(Installmods(), 0);
        EXPECT_EQ(s.count[15].load(), 0);
        EXPECT_TRUE(listfiles(root).empty());
        tcp_closecon(-1);
        tcp_deinit();
        socket_deinit();
    }
}

// The flag of 1 sets this mod apart from those in the other tests, which send 0. The client must
// exit with 0 by itself; if Installmods returns, the 3 gives it away. The empty pattern accepts
// any error output.
TEST_F(ClientHostile, AMissingWorkshopModEndsTheProgramWithoutError)
{
    EXPECT_EXIT(
        {
            server s;
            s.answer = [](int type, const bytes &, server &srv) {
                if (type == 17) srv.send(modlist("shrine.zqm", "shrine", 5, 1));
                return true;
            };
            connect(s);
            active();
            Installmods();
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ClientHostile, AModWhoseChecksumDiffersIsDeletedAndFetchedAgain)
{
    const std::string fresh = "#modname \"Stones\"\n#end\n";
    const bytes b(fresh.begin(), fresh.end());
    mkdir((mods() + "/stones").c_str(), 0700);
    // The temporary stream closes at the end of the statement, so the old file is complete on disk
    // before the client looks at it. Its extra line makes its checksum differ from the announced
    // one.
    std::ofstream(mods() + "/stones/stones.zqm") << "#modname \"Stones\"\n#old\n#end\n";
    server s;
    s.answer = [&](int type, const bytes &, server &srv) {
        if (type == 17) srv.send(modlist("stones.zqm", "stones", crcof(b), 0));
        if (type == 15) srv.send(pk().byte(16).i32(static_cast<int>(b.size())).raw(b).b);
        return true;
    };
    connect(s);
    active();
    Installmods();
    // One request proves that the old copy was noticed and that the new one was accepted at the
    // first try. The checks below show that it replaced the old text and left no second file.
    EXPECT_EQ(s.count[15].load(), 1);
    std::ifstream in(mods() + "/stones/stones.zqm");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), fresh);
    EXPECT_EQ(listfiles(mods()), std::vector<std::string>{"/stones/stones.zqm"});
}

// A server that answers turn-file requests with the fields given in turn.
void turnfiles(server &s, std::vector<bytes> fields)
{
    // Shared, because a std::function may be copied and all copies must draw from one queue. Once
    // the queue is empty, requests of type 7 get no reply and the connection stays open.
    auto left = std::make_shared<std::vector<bytes>>(std::move(fields));
    s.answer = [left](int type, const bytes &, server &srv) {
        if (type == 7 && !left->empty()) {
            srv.send(pk().byte(8).byte(1).raw(left->front()).b);
            left->erase(left->begin());
        }
        return true;
    };
}

// A plus sign, the size and the bytes. An empty file is therefore a plus and a size of 0, not a
// missing field.
bytes turnfield(const bytes &file) { return pk().byte('+').i32(static_cast<int>(file.size())).raw(file).b; }

// Call it after active, which overwrites all 500 values of ctrl. It clears mine for the other
// nations but leaves their ctrl alone.
void mineonly(int n)
{
    clientstate &c = cl();
    for (int i = 0; i < 500; i++) c.mine[i] = i == n;
    c.ctrl[n] = 1;
}

// The field is well formed but for its first byte, so the message can only come from the check of
// the plus sign.
TEST_F(ClientHostile, ATurnFileFieldNotStartingWithPlusStopsTheClient)
{
    EXPECT_EXIT(
        {
            server s;
            turnfiles(s, {pk().byte('-').i32(0).b});
            connect(s);
            active();
            mineonly(5);
            fetchturnfiles();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "expected turn file, got crap");
}

// Both files arrive whole, with a spoiled trailer. The codes 0 and 2 are reached only if the
// client survives all three calls, and either fails the test.
TEST_F(ClientHostile, TwoCorruptTurnFilesStopTheClientAndKeepNothing)
{
    EXPECT_EXIT(
        {
            server s;
            turnfiles(s, {turnfield(withcrc("turn one", true)), turnfield(withcrc("turn two", true))});
            connect(s);
            active();
            mineonly(5);
            for (int i = 0; i < 3; i++) fetchturnfiles();
            std::exit(listfiles(root).empty() ? 0 : 2);
        },
        testing::ExitedWithCode(1), "Corrupted download");
}

// Three empty files are ready and fetchturnfiles is called five times, yet only two requests may
// go out: after the second the client gives up the turn and still returns 1.
TEST_F(ClientHostile, TwoEmptyTurnFilesGiveUpTheTurnAfterOneNotice)
{
    server s;
    turnfiles(s, {turnfield({}), turnfield({}), turnfield({})});
    connect(s);
    active();
    mineonly(5);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 5; i++) EXPECT_EQ(fetchturnfiles(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.count[7].load(), 2);
    // The 3 is the default turn of infoargs, which active put into the client's state.
    EXPECT_EQ(cl().giveupturn, 3);
    size_t notices = 0;
    // Stepping one past each match keeps the search from finding the same notice again.
    for (size_t at = 0; (at = out.find("No turn file available for Haldemar", at)) != std::string::npos; at++)
        notices++;
    EXPECT_EQ(notices, 1u);
    EXPECT_TRUE(listfiles(root).empty());
}

TEST_F(ClientHostile, AServerThatClosesWhileATurnFileComesLeavesNoFile)
{
    server s;
    s.answer = [](int type, const bytes &, server &srv) {
        if (type != 7) return true;
        // The head of a frame that promises more than ever comes.
        bytes head{'f', 'H', 0x00, 0x10, 0x00, 0x00, 8, 1, '+'};
        // The bytes after the frame's own fields are 8, 1 and '+', the start of a proper turn file
        // reply. Returning false closes the connection right away, so the client is cut off in the
        // middle of a frame.
        srv.sendraw(head);
        return false;
    };
    connect(s);
    active();
    mineonly(5);
    testing::internal::CaptureStdout();
    // The lost connection returns 0, where the given-up turn in the test before returns 1.
    EXPECT_EQ(fetchturnfiles(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(cl().gone, 1);
    EXPECT_NE(out.find("The connection to the server was lost."), std::string::npos);
    EXPECT_TRUE(listfiles(root).empty());
}

// Any packet makes the server close, so the client finds out while polling during play. The order
// file is written beforehand and must still hold the same text after the loss and after a refused
// upload.
TEST_F(ClientHostile, AServerThatClosesDuringTheTurnEndsTheConnectionAndKeepsTheOrders)
{
    server s;
    s.answer = [](int, const bytes &, server &) { return false; };
    connect(s);
    active();
    mineonly(5);
    const std::string orders = save() + "/ringfort/haldemar.2h";
    mkdir((save() + "/ringfort").c_str(), 0700);
    std::ofstream(orders) << "orders of the turn";
    // Switched back to 0 after the loop, since the rig does not keep this mode.
    setnetplaymode(1);
    testing::internal::CaptureStdout();
    // The client may need several polls to notice the loss, so the loop runs until gone is set,
    // with 200 rounds as the limit.
    for (int i = 0; i < 200 && !cl().gone; i++) {
        tcpclientpoll(20);
        mysleep(10);
    }
    testing::internal::GetCapturedStdout();
    setnetplaymode(0);
    EXPECT_EQ(cl().gone, 1);
    EXPECT_EQ(cl().connected, 0);
    // With the connection gone the upload reports -1.
    EXPECT_EQ(uploadorders(5), -1);
    std::ifstream in(orders);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "orders of the turn");
}

TEST_F(ClientHostile, OrderChecksumsForNationsOutsideTheTableAreDropped)
{
    server s;
    s.answer = [](int type, const bytes &, server &srv) {
        if (type == 1) srv.send({2});
        if (type == 5) srv.send(pk().byte(6).raw(bytes(500, 0)).b);
        // Pairs of nation and checksum, closed by -1 and 88888. Nation 700 lies beyond the 500
        // places and comes first, so the entry for nation 5 arrives only if the bad pair is
        // skipped with its checksum and reading goes on.
        if (type == 21) srv.send(pk().byte(22).shrt(700).i32(77).shrt(5).i32(99).shrt(-1).i32(88888).b);
        return true;
    };
    connect(s);
    active();
    mineonly(5);
    EXPECT_EQ(sendplayed(), 1);
    EXPECT_EQ(cl().crcs[5], 99);
    // Shows that the 77 sent for nation 700 did not land on some other nation.
    for (int n = 0; n < 500; n++)
        if (n != 5) {
            EXPECT_EQ(cl().crcs[n], 0) << n;
        }
}

// The list closes at once, and its mark is 88887, one less than the 88888 of the test above. The
// earlier replies are the same, so the client gets as far as reading the list before it stops.
TEST_F(ClientHostile, ABrokenEndMarkOfTheChecksumsStopsTheClient)
{
    EXPECT_EXIT(
        {
            server s;
            s.answer = [](int type, const bytes &, server &srv) {
                if (type == 1) srv.send({2});
                if (type == 5) srv.send(pk().byte(6).raw(bytes(500, 0)).b);
                if (type == 21) srv.send(pk().byte(22).shrt(-1).i32(88887).b);
                return true;
            };
            connect(s);
            active();
            sendplayed();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "bad magic 88888");
}

}  // namespace
