// The turn loop on a small game written through the game files: which turn
// opens and which is refused (passwords, missing and damaged turn files,
// order files of another game, universe or turn), what the nation list
// shows, the order file written at the end of a turn, and a replay that is
// not there. The screens run in the recording mode under scripted input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gamefiles/worldfile.h"
#include "map/picture/bigmap.h"
#include "world/provinces/terrain.h"
#include "screens/options/options.h"
#include "screens/turn/turnloop.h"
#include "screens/turn/turnroutines.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "media/sprite/sprwrite.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "tests/screens/turn/turnfix.h"

namespace {

using namespace turnfix;

int answer = -99;
int playednation = -1;
const char *playedgame = GAME;

void playit() { answer = ppt(playednation, playedgame); }
void loopit() { playturn(playedgame); }

struct TurnLoop : testing::Test {
    // The game's own nations, whatever a test before left in the tables:
    // their names make the file names of the game.
    builtindata data;
    scen::sandbox box;
    char keptsave[sizeof savepath];
    int keptask = settings.askifplayed;
    int keptwarn = prefs.warnendturn;
    void SetUp() override
    {
        screenrecstart();
        // The nations' flags come from the program's own sprite files.
        initsprites(VRN_BUILD_DATA);
        std::memcpy(keptsave, savepath, sizeof keptsave);
        snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
        std::memset(enteredpw, 0, sizeof enteredpw);
        answer = -99;
        playedgame = GAME;
        // The turn is ended at once: no question about idle commanders.
        prefs.warnendturn = 0;
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memset(enteredpw, 0, sizeof enteredpw);
        settings.askifplayed = keptask;
        prefs.warnendturn = keptwarn;
        optionsresult = 0;
        masterhash[0] = 0;
        clearworld(1);
    }
    // Plays the nation's turn under the script, which the end of the turn
    // follows on the turn screen: the record.
    std::string play(int n, const std::string &script)
    {
        playednation = n;
        answer = -99;
        return recordscreen(playit, (script + "key e\n").c_str());
    }
};

// Every way into a turn and out of it, from the files and what the player
// types.
struct opencase {
    const char *what;
    gamespec game;
    int nation;
    const char *script;
    int want;            // ppt's answer
    bool orders;         // an order file of the turn is left behind
    const char *said;    // a text the record shows, "" none
};

const opencase OPENCASES[] = {
    {"a nation without password opens at once", {}, OPEN, "", PPT_PLAYED, true, ""},
    {"the nation's password opens it", {}, HUMAN, "type sesame\nkey return\n", PPT_PLAYED, true, ""},
    {"a wrong password is refused", {}, HUMAN, "type sesam\nkey return\n-\nkey return\n", PPT_WRONGPW, false,
     "Wrong Password!"},
    {"an empty answer is refused", {}, HUMAN, "key return\n-\nkey return\n", PPT_WRONGPW, false,
     "Wrong Password!"},
    {"the master password opens a nation against the world file's hash",
     {true, true, true, 0, MASTER}, HUMAN, "type overseer\nkey return\n", PPT_PLAYED, true, ""},
    {"without the world file the master password opens nothing",
     {false, true, true, 0, MASTER}, HUMAN, "type overseer\nkey return\n-\nkey return\n", PPT_WRONGPW, false,
     "Wrong Password!"},
    {"a nation without a turn file", {true, true, false, 0, ""}, OPEN, "key return\n", PPT_NOTURN, false,
     "No turn file present"},
};

TEST_F(TurnLoop, WhichTurnsOpen)
{
    for (const opencase &c : OPENCASES) {
        SCOPED_TRACE(c.what);
        std::memset(enteredpw, 0, sizeof enteredpw);
        std::remove(scen::orderpath(c.nation).c_str());
        std::remove(box.file("ftherlnd").c_str());
        std::remove(turnpath(HUMAN).c_str());
        std::remove(turnpath(OPEN).c_str());
        writegame(box.gamedir(), c.game);
        const std::string got = play(c.nation, c.script);
        EXPECT_EQ(answer, c.want) << got.substr(got.size() > 3000 ? got.size() - 3000 : 0);
        int key = 0;
        EXPECT_EQ(orderturn(c.nation, &key), c.orders ? TURN : -1);
        if (c.orders) {
            EXPECT_EQ(key, WORLDKEY);
        }
        if (c.said[0]) {
            EXPECT_NE(got.find(c.said), std::string::npos) << got;
        }
        EXPECT_EQ(curnation, -1);
        EXPECT_EQ(inturn, 0);
    }
}

TEST_F(TurnLoop, TheMasterPasswordIsRememberedForTheNation)
{
    writegame(box.gamedir(), {true, true, true, 0, MASTER});
    play(HUMAN, "type overseer\nkey return\n");
    ASSERT_EQ(answer, PPT_PLAYED);
    EXPECT_STREQ(enteredpw[HUMAN], MASTER);
    // The second turn of the run asks nothing: no frame is needed.
    const std::string again = play(HUMAN, "");
    EXPECT_EQ(answer, PPT_PLAYED) << again;
}

// A damaged turn file: refused with its message, the turn loop goes on.
TEST_F(TurnLoop, DamagedTurnFilesAreRefused)
{
    struct row {
        const char *what;
        void (*spoil)(const scen::sandbox &);
    };
    const row rows[] = {
        {"a flipped byte", [](const scen::sandbox &) { damage(turnpath(OPEN)); }},
        {"no checksum", [](const scen::sandbox &) {
             std::string b = scen::slurp(turnpath(OPEN));
             FILE *f = std::fopen(turnpath(OPEN).c_str(), "wb");
             std::fwrite(b.data(), 1, b.size() - 2, f);
             std::fclose(f);
         }},
        {"not a game file", [](const scen::sandbox &) {
             FILE *f = std::fopen(turnpath(OPEN).c_str(), "wb");
             std::fputs("nothing of a game here at all", f);
             std::fclose(f);
         }},
        {"of another game", [](const scen::sandbox &) {
             scen::buildworld();
             writeturn(OPEN, GAMENR + 1);
             clearworld(1);
         }},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        writegame(box.gamedir(), {});
        std::remove(scen::orderpath(OPEN).c_str());
        r.spoil(box);
        const std::string got = play(OPEN, "key return\n");
        EXPECT_EQ(answer, PPT_NOTURN);
        EXPECT_NE(got.find("Turn file is corrupted"), std::string::npos) << got;
        EXPECT_EQ(orderturn(OPEN), -1);
    }
}

// Orders already given this turn come back only from an order file of this
// game, this universe and this turn that is whole; any other starts the turn
// afresh from the turn file.
TEST_F(TurnLoop, OrdersOfTheTurnComeBackOnlyFromTheirOwnFile)
{
    struct row {
        const char *what;
        int key, turnnbr, gnr;
        bool spoil;
        bool kept;
        const char *said;
    };
    const row rows[] = {
        {"its own order file", WORLDKEY, TURN, GAMENR, false, true, ""},
        {"another universe", WORLDKEY + 1, TURN, GAMENR, false, false, ""},
        {"another game", WORLDKEY, TURN, GAMENR + 1, false, false, ""},
        {"an older turn", WORLDKEY, TURN - 1, GAMENR, false, false, ""},
        {"a damaged file", WORLDKEY, TURN, GAMENR, true, false, "turn file is corrupted and will not be used"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        writegame(box.gamedir(), {});
        scen::buildworld();
        spellstuff[OPEN].resqueue[0] = 3;  // the research the player chose
        scen::writeorders(OPEN, "", r.key, r.turnnbr, r.gnr);
        clearworld(1);
        if (r.spoil) damage(scen::orderpath(OPEN));
        const std::string got = play(OPEN, "key return\n");
        ASSERT_EQ(answer, PPT_PLAYED) << got;
        EXPECT_EQ(spellstuff[OPEN].resqueue[0], r.kept ? 3 : 2);
        if (r.said[0]) {
            EXPECT_NE(got.find(r.said), std::string::npos) << got;
        }
        int key = 0;
        EXPECT_EQ(orderturn(OPEN, &key), TURN);
        EXPECT_EQ(key, WORLDKEY);
    }
}

// An order no order screen can give comes back as Defend before the turn
// screen opens, as the host would have it.
TEST_F(TurnLoop, OrdersTheCheckRefusesAreReset)
{
    writegame(box.gamedir(), {});
    scen::buildworld();
    com[1].hostorder = 250;
    com[1].orderarg[0] = 77;
    spellstuff[OPEN].resqueue[0] = 3;
    scen::writeorders(OPEN, "");
    clearworld(1);
    play(OPEN, "");
    ASSERT_EQ(answer, PPT_PLAYED);
    EXPECT_EQ(spellstuff[OPEN].resqueue[0], 3);  // the file was merged
    EXPECT_EQ(com[1].hostorder, 0);
}

TEST_F(TurnLoop, CancellingAtThePlayedTurnQuestionWritesNothing)
{
    writegame(box.gamedir(), {});
    scen::buildworld();
    scen::writeorders(OPEN, "");
    clearworld(1);
    const std::string before = scen::slurp(scen::orderpath(OPEN));
    settings.askifplayed = 1;
    const std::string got = play(OPEN, "-\nkey esc\n");
    EXPECT_EQ(answer, PPT_CANCELLED);
    EXPECT_NE(got.find("You have already played this turn"), std::string::npos);
    EXPECT_EQ(scen::slurp(scen::orderpath(OPEN)), before);
}

// The options menu's ways out: saving writes the order file as ending the
// turn does, leaving without saving writes nothing; both leave the game.
TEST_F(TurnLoop, TheOptionsMenuSavesOrLeaves)
{
    struct row {
        const char *choice;
        int result;
        bool written;
    };
    const row rows[] = {{"Save game and quit", 2, true}, {"Quit without saving", 2, false}, {"Exit", 0, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.choice);
        writegame(box.gamedir(), {});
        std::remove(scen::orderpath(OPEN).c_str());
        scen::buildworld();
        optionsresult = 0;
        const std::string got = recordscreen([] { optionsmenu(OPEN, GAME, TURN, GAMENR, WORLDKEY); },
                                             (std::string("-\nclickon ") + r.choice + "\n").c_str());
        EXPECT_NE(got.find("screen returned"), std::string::npos) << got;
        EXPECT_EQ(optionsresult, r.result);
        EXPECT_EQ(orderturn(OPEN), r.written ? TURN : -1);
        optionsresult = 0;
        clearworld(1);
    }
}

// The same ways out taken on the turn screen itself: Escape opens the
// options menu, and the turn comes back as left (2) with or without its
// order file.
TEST_F(TurnLoop, LeavingTheTurnScreenThroughItsOptionsMenu)
{
    struct row {
        const char *choice;
        bool written;
    };
    for (const row &r : {row{"Quit without saving", false}, row{"Save game and quit", true}}) {
        SCOPED_TRACE(r.choice);
        writegame(box.gamedir(), {});
        std::remove(scen::orderpath(OPEN).c_str());
        const std::string got = play(OPEN, std::string("-\nkey esc\n-\nclickon ") + r.choice + "\n");
        EXPECT_NE(got.find("'Options'"), std::string::npos) << got;
        EXPECT_EQ(answer, PPT_LEFT);
        EXPECT_EQ(orderturn(OPEN), r.written ? TURN : -1);
        EXPECT_EQ(curnation, -1);
        optionsresult = 0;
    }
}

// The map is made ready for the month only once the turn opens: a plane
// whose provinces changed since its picture was drawn is marked for drawing
// again, and a turn refused at the password leaves the pictures alone.
TEST_F(TurnLoop, TheMapIsMadeReadyOnlyForATurnThatOpens)
{
    struct row {
        int nation;
        const char *script;
        int want;
        int outdated;
    };
    const row rows[] = {{HUMAN, "type sesam\nkey return\n-\nkey return\n", PPT_WRONGPW, 0},
                        {OPEN, "", PPT_PLAYED, 1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.nation);
        writegame(box.gamedir(), {});
        // The surface's picture showed its first province as sea.
        const uint64_t keepsnap = snapterrain[1];
        snapterrain[1] = tmask(tb_sea);
        bigmap[0].outdated = 0;
        play(r.nation, r.script);
        EXPECT_EQ(answer, r.want);
        EXPECT_EQ(bigmap[0].outdated, r.outdated);
        snapterrain[1] = keepsnap;
        bigmap[0].outdated = 0;
    }
}

// Each row of the list shows the nation's flag; a nation past the flags of
// the sprite files, given none by a mod, keeps a plain patch in its place.
TEST_F(TurnLoop, TheNationRowsShowTheirFlags)
{
    writegame(box.gamedir(), {});
    const std::string got = recordscreen(loopit, "-\nkey esc\n");
    for (int n : {HUMAN, OPEN}) {
        const std::string flag = "| id " + std::to_string(1000 + n) + " ";
        const size_t at = got.find(flag);
        ASSERT_NE(at, std::string::npos) << n;
        EXPECT_NE(got.find(" sprite 8 " + std::to_string(n + 1) + " ", at), std::string::npos) << n;
    }
    EXPECT_EQ(nationflag(HUMAN), HUMAN + 1);
    EXPECT_EQ(nationflag(-1), -1);
    // The placeholder flag file of 64 banners: the nations past them have
    // no flag.
    const std::string sprites = box.save() + "/sprites";
    mkdir(sprites.c_str(), 0700);
    ASSERT_EQ(makeplaceholders(sprites.c_str()), 1);
    freespritefile(8);
    initsprites(sprites.c_str());
    static int far = -1;
    far = FSB(8, 0) - 1;
    EXPECT_EQ(far, 63);
    EXPECT_EQ(nationflag(far - 1), far);
    EXPECT_EQ(nationflag(far), -1);
    const std::string patch = recordscreen(
        [] {
            clearbox();
            boxnationflag(1000 + far, far);
            boxtext(1000 + far, "Far Nation");
            addshortcut(1, key_esc);
            showbox(-1, -1);
            modechange(1, 0);
        },
        "-\nkey esc\n");
    EXPECT_NE(patch.find("'Far Nation'"), std::string::npos);
    EXPECT_EQ(patch.find("sprite 8 " + std::to_string(far + 1) + " "), std::string::npos) << "no flag is asked for";
    freespritefile(8);
    initsprites(VRN_BUILD_DATA);
}

// The nation list: who is listed, who is done, who cannot be opened.
TEST_F(TurnLoop, TheNationList)
{
    writegame(box.gamedir(), {});
    const std::string both = recordscreen(loopit, "-\nkey esc\n");
    expectrecord("turn_nationlist.txt", both);
    EXPECT_NE(both.find("'Play a Nation'"), std::string::npos);
    EXPECT_NE(both.find("'Host'"), std::string::npos);

    // A nation's order file of the turn with another key is listed done...
    scen::buildworld();
    spellstuff[OPEN].resqueue[0] = 3;
    scen::writeorders(OPEN, "", WORLDKEY + 5);
    clearworld(1);
    const std::string done = recordscreen(loopit, "-\nkey esc\n");
    const std::string openname = nation[OPEN].name;
    EXPECT_NE(done.find(openname + " (done)"), std::string::npos) << done;
    // ... and opens afresh, its new order file of this universe.
    recordscreen(loopit, ("-\nclickon " + openname + "\n-\nkey e\n-\nkey esc\n").c_str());
    int key = 0;
    EXPECT_EQ(orderturn(OPEN, &key), TURN);
    EXPECT_EQ(key, WORLDKEY);

    // With automatic hosting the finished nation is not listed.
    writegame(box.gamedir(), {true, true, true, 1, ""});
    const std::string autoh = recordscreen(loopit, "-\nkey esc\n");
    EXPECT_EQ(autoh.find(openname), std::string::npos) << autoh;
    EXPECT_NE(autoh.find(nation[HUMAN].name), std::string::npos);

    // A turn file of no game is listed unavailable; the others stay (with
    // no world file, so that the one nation left is not opened at once).
    std::remove(box.file("ftherlnd").c_str());
    writegame(box.gamedir(), {false, true, true, 0, ""});
    FILE *f = std::fopen(turnpath(OPEN).c_str(), "wb");
    std::fputs("not a game", f);
    std::fclose(f);
    const std::string bad = recordscreen(loopit, "-\nkey esc\n");
    EXPECT_NE(bad.find(openname + " (unavailable)"), std::string::npos) << bad;
    EXPECT_NE(bad.find(nation[HUMAN].name), std::string::npos);
}

TEST_F(TurnLoop, AGameNameThatMayNotBeAPathIsRefused)
{
    for (const char *g : {"../fixgame", "a/b", ".."}) {
        SCOPED_TRACE(g);
        playedgame = g;
        const std::string got = recordscreen(loopit, "key return\n");
        EXPECT_NE(got.find("is no game name"), std::string::npos) << got;
        playednation = OPEN;
        answer = -99;
        recordscreen(playit, "");
        EXPECT_EQ(answer, PPT_NOTURN);
    }
}

// The world as a world file would carry it.
std::string worldbytes()
{
    FILE *f = std::tmpfile();
    putfatherland(f);
    std::string b;
    std::rewind(f);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.append(buf, n);
    std::fclose(f);
    return b;
}

TEST_F(TurnLoop, AReplayThatIsNotThereLeavesTheWorldAsItWas)
{
    writegame(box.gamedir(), {});
    play(OPEN, "");
    ASSERT_EQ(answer, PPT_PLAYED);
    const std::string before = worldbytes();
    EXPECT_EQ(Playvcr(OPEN, GAME, 0), -1);
    EXPECT_EQ(Playvcr(OPEN, GAME, 5), -1);
    EXPECT_EQ(Playvcr(HUMAN, GAME, 0), -1);
    EXPECT_EQ(worldbytes(), before);
}

}  // namespace

namespace {

// A played turn's order file is the nation's orders to the host, whichever
// password opened the turn; the host reads it back with the built program.
TEST_F(TurnLoop, APlayedTurnIsReadBackByTheHost)
{
    struct row {
        const char *what;
        const char *typed;
    };
    const row rows[] = {{"the nation's password", "sesame"}, {"the master password", MASTER}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        std::remove(scen::orderpath(OPEN).c_str());
        std::memset(enteredpw, 0, sizeof enteredpw);
        writegame(box.gamedir(), {true, true, true, 0, MASTER});
        play(HUMAN, std::string("type ") + r.typed + "\nkey return\n");
        ASSERT_EQ(answer, PPT_PLAYED);
        const scen::result h = scen::hostgame(box);
        EXPECT_EQ(h.code, 0) << h.err;
        EXPECT_NE(h.out.find("Turn 3 of fixgame hosted: 1 of 2 human nations played"), std::string::npos) << h.out;
        EXPECT_EQ(h.out.find("incorrect password"), std::string::npos) << h.out;
    }
}

}  // namespace
