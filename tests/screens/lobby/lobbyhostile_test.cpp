// Hostile lobby servers, one table: a scripted lobby on loopback answers
// the client's screens with refusals, impossible counts, names above the
// save folder, wrong reply types, a huge log, a maintenance message or a
// closed line. Each row runs in a child and ends as the row says: the
// program's end with its message, or the screen going on with what it
// showed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/gui/golden.h"
#include "tests/net/client/clientrig.h"
#include "tests/screens/server/screenrec.h"

#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "map/list/maplist.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/network/clientscreens.h"

using namespace clientrig;

namespace {

constexpr int HLG = 0;
// The request of one map file, as the game client asks it.
constexpr int MAPFILEREQ = 13;

class LobbyHostile : public ClientRig {
protected:
    void SetUp() override
    {
        ClientRig::SetUp();
        recordstart();
        setbasetextsize(15);
        settings.textonly = 0;
        keeplast = lastlobbygame();
        setlastlobbygame(-1);
        // The rows that end the program end it without the error dialog:
        // on a test's screen nobody clicks it away and the child waits.
        keepnocrash = nocrashbox;
        nocrashbox = 1;
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        seamunfix();
        lp() = lobbyplaystate{};
        for (int i = 0; i <= lastlobbygame(); i++) clearlobbygame(lobbyrec(i)), lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(keeplast);
        nocrashbox = keepnocrash;
        ClientRig::TearDown();
    }

public:
    void connectto(server &s) { connect(s); }
    int keeplast = -1;
    int keepnocrash = 0;
};

pk &h64(pk &p, int64_t v)
{
    for (int i = 0; i < 8; i++) p.byte(static_cast<int>((v >> (8 * i)) & 255));
    return p;
}

bytes hwelcome(int result, const std::string &text = "")
{
    pk p;
    p.byte(lmsg::WELCOME).shrt(result);
    if (result == -3) p.str(text);
    if (result >= 0) p.i32(0);
    return p.b;
}

bytes hinfo(int era, int status, int nation = 5)
{
    pk p;
    p.byte(lmsg::INFO).i32(HLG).shrt(status);
    h64(p, 77).str("duel").str("").byte(era).i32(60000).shrt(0);
    if (status == LGST_SETUP) {
        p.shrt(-1).i32(-1);
    } else {
        p.shrt(2).i32(4242).shrt(nation).shrt(1).shrt(2).i32(0).i32(0).shrt(0);
    }
    return p.b;
}

bytes hmapinfo(int highplane, int images)
{
    pk p;
    p.byte(lmsg::MAPINFO).shrt(highplane);
    for (int pl = 0; pl <= highplane; pl++) {
        p.str("").str("").i32(0).i32(0);
        for (int i = 0; i < images; i++) p.str("").i32(0).i32(0).byte(i + 1 < images ? 1 : 0);
    }
    return p.b;
}

// Map information of one plane naming one map file of the size.
bytes hmapfile(const std::string &name, int size)
{
    pk p;
    p.byte(lmsg::MAPINFO).shrt(0).str("surface").str(name).i32(size).i32(7);
    p.str("").i32(0).i32(0).byte(0);
    return p.b;
}

using reply = std::function<std::vector<bytes>(int type)>;

// The game open on a screen: in play at turn 2, Haldemar protected.
void opengame(int status)
{
    setlastlobbygame(HLG);
    lobbygame &g = lobbyrec(HLG);
    clearlobbygame(g);
    mystrcpy(g.name, "duel", sizeof g.name);
    g.status = static_cast<int16_t>(status);
    g.turn = 2;
    g.turnkey = 4242;
    g.creator = 77;
    g.nctrl[5] = 1;
    lp() = lobbyplaystate{};
    lp().mylg = HLG;
    lp().me = 77;
}

// A game ready to start on a map of the player's own: two humans with
// their gods and a computer player, the map and its picture in the local
// map folder.
constexpr const char *FENMAP = "#vrn2title Fen\n#imagefile fen.tga\n#description \"Reeds.\"\n";
constexpr const char *FENTGA = "not much of a picture";

void readytostart()
{
    opengame(LGST_SETUP);
    lobbygame &g = lobbyrec(HLG);
    g.lastslot = 2;
    for (int s = 0; s < 3; s++) {
        g.sctrl[s] = static_cast<int8_t>(s < 2 ? LGC_HUMAN : LGC_FIRSTAI + 2);
        g.snat[s] = static_cast<int16_t>(5 + s);
        if (s < 2) mystrcpy(g.spret[s], s ? "Orvane" : "Mistral", sizeof g.spret[s]);
    }
    mystrcpy(g.set.mapfile, "fen.map", sizeof g.set.mapfile);
    mkdirsf("%s/fen", localmappath);
    savefilestr((std::string(localmappath) + "/fen/fen.map").c_str(), FENMAP);
    savefilestr((std::string(localmappath) + "/fen/fen.tga").c_str(), FENTGA);
    findmaps("", 0, 1);
}

std::string slurp(const std::string &path)
{
    std::string s;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
        std::fclose(f);
    }
    return s;
}

std::string idle(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += "-\n";
    return s;
}

// The lost line is noticed by the transport's thread: the script waits on
// the message, however long a busy machine takes, then closes it.
const std::string lostwait = "await The connection to the lobby was lost\n" + idle(5);
// A row whose lobby ends the program waits for that end, however long the
// lobby's answer takes to come through: an await for an item no screen
// shows holds the script until the program ends (or 30000 frames pass).
const std::string untilend = "await (no screen shows this)\n";

enum class road { lobby, setup, play, turn, orders, revert, adminlog, mapinfo, upload };

void runroad(road r)
{
    switch (r) {
    case road::lobby: netlobbyscreen(); break;
    case road::setup: netlobbysetupgame(HLG); break;
    case road::play: netlobbyplaygame(HLG); break;
    case road::turn: lobbyplaynation(5); break;
    case road::orders: lobbysendorders(5, 1); break;
    case road::revert: lobbyrevertturn(); break;
    case road::adminlog: lobbyreadlog(); break;
    case road::mapinfo: mapimginfo(); break;
    case road::upload: netlobbysetupgame(HLG); break;
    }
}

road current = road::lobby;
void currentroad() { runroad(current); }

// What the row's road must leave as it was, told on standard error.
void tellkept(road r)
{
    const std::string save = savepath, maps = localmappath;
    if (r == road::orders)
        std::fprintf(stderr, "orders %s\n", slurp(save + "/duel/haldemar.2h") == "orders" ? "kept" : "changed");
    if (r == road::upload) {
        const bool same = slurp(maps + "/fen/fen.map") == FENMAP && slurp(maps + "/fen/fen.tga") == FENTGA;
        std::fprintf(stderr, "map %s\n", same ? "kept" : "changed");
        std::fprintf(stderr, "save folder %s\n", listfiles(save).empty() ? "empty" : "written");
    }
}

struct hostilerow {
    const char *what;
    road where;
    reply answer;  // the messages sent back; {0xff} closes the line
    std::string script;
    int code;           // the program's exit code; 3: the screen went on
    const char *shown;  // in the child's output
};

// The child: the lobby, the screen under the script, then exit code 3 with
// the record on standard error.
void hostilechild(LobbyHostile &rig, const hostilerow &row)
{
    // Message boxes without a window print on standard output: the row's
    // text is looked for in both.
    dup2(2, 1);
    server s;
    const reply answer = row.answer;
    s.answer = [answer](int type, const bytes &, server &srv) {
        for (const bytes &b : answer(type)) {
            if (b.size() == 1 && b[0] == 0xff) return false;
            srv.send(b);
        }
        return true;
    };
    rig.connectto(s);
    // Every game screen opens from the lobby screen, which tells a lost
    // line in the lobby's words.
    if (row.where != road::lobby) setlosttext("The connection to the lobby was lost.");
    if (row.where == road::lobby) lobbyhello(lobbyidentity());
    else if (row.where == road::upload) readytostart();
    else opengame(row.where == road::setup ? LGST_SETUP : LGST_PLAYING);
    if (row.where == road::orders) {
        mkdirsf("%s/duel", savepath);
        savefilestr((std::string(savepath) + "/duel/haldemar.2h").c_str(), "orders");
    }
    current = row.where;
    const std::string got = rec(currentroad, row.script);
    std::fprintf(stderr, "record of %zu bytes\n%s", got.size(), got.c_str());
    tellkept(row.where);
    std::fflush(stderr);
    std::exit(3);
}

TEST_F(LobbyHostile, EachHostileLobbyEndsAsTheTableSays)
{
    auto on = [](int want, bytes b) {
        return [want, b](int type) { return type == want ? std::vector<bytes>{b} : std::vector<bytes>{}; };
    };
    // A reply to a request the client never made: the game information
    // the lobby sends on its own is no wrong reply.
    const bytes wronginfo = pk().byte(lmsg::CREATED).shrt(0).i32(0).i32(1).b;
    const hostilerow rows[] = {
        {"welcome -1", road::lobby, on(lmsg::HELLO, hwelcome(-1)), untilend, 0, ""},
        {"welcome -3 with a text", road::lobby, on(lmsg::HELLO, hwelcome(-3, "Closed for the night")), untilend, 0,
         ""},
        {"welcome -2", road::lobby, on(lmsg::HELLO, hwelcome(-2)), untilend, 1, "Connection refused"},
        {"a second welcome", road::lobby,
         [](int type) {
             if (type != lmsg::HELLO) return std::vector<bytes>{};
             return std::vector<bytes>{hwelcome(0), hwelcome(0)};
         },
         untilend, 1, "received welcome"},
        {"a list of 25001 games", road::lobby, on(lmsg::HELLO, pk().byte(lmsg::WELCOME).shrt(0).i32(25001).b),
         untilend, 1, "bad nof games"},
        {"game information of era 4", road::setup, on(lmsg::INFOREQ, hinfo(4, LGST_SETUP)), untilend, 1,
         "hp7, bad era"},
        {"map information of plane 12", road::mapinfo, on(lmsg::MAPINFOREQ, hmapinfo(12, 1)), untilend, 1,
         "bad highplane"},
        {"a 26th map picture", road::mapinfo, on(lmsg::MAPINFOREQ, hmapinfo(0, 26)), untilend, 1,
         "too many imgs for plane 0"},
        {"a turn file for another nation", road::turn,
         on(lmsg::TURNREQ, pk().byte(lmsg::TURN).shrt(6).byte(1).i32(1).byte(0).b), untilend, 1,
         "get turnfile, bad p"},
        {"a wrong reply to 26", road::turn, on(lmsg::TURNREQ, wronginfo), untilend, 1, "wanted trn file, got junk"},
        {"a wrong reply to 28", road::mapinfo, on(lmsg::MAPINFOREQ, wronginfo), untilend, 1,
         "wanted mapimginfo, got crap"},
        {"game information before the map information", road::mapinfo,
         [](int type) {
             if (type != lmsg::MAPINFOREQ) return std::vector<bytes>{};
             return std::vector<bytes>{hinfo(2, LGST_PLAYING), hmapinfo(0, 1)};
         },
         idle(300), 3, "record of"},
        // The game's information comes while a map file is awaited, then
        // the line closes: the wait took the information and tells the
        // lost line, it does not take it for a wrong answer.
        {"game information while a map file comes", road::mapinfo,
         [](int type) {
             if (type == lmsg::MAPINFOREQ) return std::vector<bytes>{hmapfile("fen.map", 40)};
             if (type == MAPFILEREQ) return std::vector<bytes>{hinfo(2, LGST_PLAYING), bytes{0xff}};
             return std::vector<bytes>{};
         },
         lostwait, 3, "The connection to the lobby was lost."},
        {"a wrong reply to 32", road::orders, on(lmsg::ORDERUP, wronginfo), untilend, 1, "didn't get a 2h ack"},
        {"a wrong reply to 36", road::revert, on(lmsg::REVERT, wronginfo), "-\nkey return\n" + untilend, 1,
         "wanted revert reply, got junk"},
        {"a wrong reply to 38", road::adminlog, on(lmsg::ADMINLOGREQ, wronginfo), untilend, 1,
         "wanted admin-log, got junk"},
        {"a log of 10,000,000 bytes", road::adminlog,
         on(lmsg::ADMINLOGREQ, pk().byte(lmsg::ADMINLOG).i32(10000000).str("short").b),
         "await Admin log is empty\n" + idle(5), 3,
         "Admin log is empty"},
        {"a maintenance message in the game", road::play,
         on(lmsg::WATCH, pk().byte(lmsg::MAINTMSG).str("Down for repairs").b), untilend, 0, ""},
        {"a closed line in the game", road::play, on(lmsg::WATCH, bytes{0xff}), lostwait, 3,
         "The connection to the lobby was lost."},
        // The lobby goes while the map goes up: the start is not taken, the
        // player hears why, and the map stays as it was.
        {"a lobby that closes during \"Uploading Map\"", road::upload,
         [](int type) { return type == lmsg::INFOREQ ? std::vector<bytes>{} : std::vector<bytes>{bytes{0xff}}; },
         "-\nclickon Start Game\n" + lostwait, 3,
         "The connection to the lobby was lost.*map kept.*save folder empty"},
        // The lobby went while the turn was played: the orders the turn
        // wrote meet a closed line and stay on the disk for the next visit.
        {"a lobby that closed while the turn was played", road::orders, on(lmsg::ORDERUP, bytes{0xff}), lostwait, 3,
         "The connection to the lobby was lost.*orders kept"},
    };
    for (const hostilerow &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EXIT(hostilechild(*this, row), testing::ExitedWithCode(row.code), row.shown);
    }
}

}  // namespace
