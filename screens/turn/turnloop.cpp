#include "screens/turn/turnloop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "host/check/bugtrap.h"
#include "host/driver/host.h"
#include "host/driver/userexec.h"
#include "map/border/borderimg.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "mods/core/modenable.h"
#include "orders/ordercheck.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/gamename.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/nebula/nebula.h"
#include "screens/homes/homes.h"
#include "screens/options/options.h"
#include "screens/turn/turnroutines.h"
#include "screens/turn/viewland.h"
#include "screens/vcrplay.h"
#include "world/game/settings.h"
#include "world/messages/msglist.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/orders/infolevel.h"
#include "world/provinces/battlemarks.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"

char curgamename[100];
int curnation = -1;
int inturn = 0;
char enteredpw[MAXNATIONS][ENTEREDPWLEN];

namespace {

// Codes of the "Play a Nation" box.
constexpr int PT_EXIT = 1;
constexpr int PT_HOST = 2;
constexpr int PT_RETURN = 3;
constexpr int PT_NATION = 1000;
constexpr int INFOPERIOD = 5000;  // ms between readings of the game information
constexpr int MSG_BATTLE = 4;     // a battle report among the turn messages

// The header values of the turn open now, for the order file written at
// its end or from the options menu.
struct openturnrec {
    int nation = -1;
    int turnnbr = -1;
    int gamenbr = 0;
    int turnkey = 0;
    char game[100] = "";
};
openturnrec openturn;

// Where the replays of the turn file read last begin, and whose file it was:
// the replay viewer finds a replay without reading the body again.
struct vcrplace {
    int nation = -1;
    long start = -1;
    char game[100] = "";
};
vcrplace vcrs;

bool samegame(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

const char *natname(int n) { return nation[n].name; }

// A game file's path, empty when the name may not become one.
std::string filepath(const char *g, int kind, int n)
{
    char p[2600];
    if (!gamefilepath(p, sizeof p, g, kind, n, 0)) return "";
    return p;
}

// The game's world file header: 1 when it is there, with its turn and game
// number, and the master password's hash it carries in master.
int worldheader(const char *g, int *worldturn, int *gamenbr, char *master)
{
    int t = -1;
    master[0] = 0;
    FILE *f = rfh(g, 0, -1, 1, -1, &t, nullptr, 1, nullptr, nullptr);
    if (!f) return 0;
    *worldturn = t;
    *gamenbr = filegamenumber;
    mystrcpy(master, lastheaderstr2, HDRSTRLEN);
    fclose(f);
    return 1;
}

// The game information of the game: from the world file, else from the
// first nation's turn file that opens. 0 when the game has neither.
int readgameinfo(const char *g, bool *haveworld)
{
    int t = -1;
    FILE *f = rfh(g, 0, -1, 1, -1, &t, nullptr, 1, nullptr, nullptr);
    *haveworld = f != nullptr;
    for (int n = 0; !f && n < MAXNATIONS; n++) f = rfh(g, 0, -1, 1, n, &t, nullptr, 1, nullptr, nullptr);
    if (!f) return 0;
    get_gameinfo(f);
    fclose(f);
    return 1;
}

// The question about a turn already played: 1 go on with its orders, 2 start
// afresh, 3 cancel.
int askplayed()
{
    for (;;) {
        clearbox();
        boxtext(0, "You have already played this turn");
        boxline();
        boxtext(1, "Continue where I left");
        addshortcut(1, key_return);
        boxtext(2, "Redo turn from start");
        addshortcut(2, 'r');
        boxtext(3, "Cancel");
        addshortcut(3, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id >= 1 && id <= 3) {
            clearbox();
            return id;
        }
    }
}

// Merges the nation's order file of this turn into the world, when it is
// whole and its orders pass the check; otherwise the turn starts afresh
// with the player told why.
void loadorders(int n, const char *g, int turnnbr, int gamenbr)
{
    const std::string path = filepath(g, 0, n);
    int t = -1;
    FILE *f = rfh(g, gamenbr, turnnbr, 0, n, &t, nullptr, 1, nullptr, nullptr);
    if (!f) {
        dbg("*** ppt: the 2h file of %s did not open again\n", natname(n));
        return;
    }
    fclose(f);
    if (!checkcrc(path.c_str())) {
        dbg("*** ppt: 2h file of %s is corrupted\n", natname(n));
        boxmsg("%s't turn file is corrupted and will not be used", natname(n));
        return;
    }
    f = rfh(g, gamenbr, turnnbr, 0, n, &t, nullptr, 1, nullptr, nullptr);
    if (!f) return;
    const int merged = get2hdata(n, f, 0);
    fclose(f);
    if (!merged) {
        // A refused body changed nothing: the turn starts from the turn file.
        dbg("*** ppt: 2h file of %s refused\n", natname(n));
        boxmsg("%s't turn file is corrupted and will not be used", natname(n));
        return;
    }
    // Whatever an order file says is checked as the host will check it,
    // before the player builds on it.
    const int refused = checkorderfields(n, kingdom[n].gold);
    if (refused > 0) dbg("ppt: %d orders of the 2h file refused\n", refused);
}

// The battle marks of the provinces and the sides of the battle reports,
// from the replays packed in the turn file; the number of replays.
int markbattles(FILE *f)
{
    clearbattlemarks();
    int count = 0;
    for (int k = 0; k < MAXTRNVCR; k++) {
        if (trnvcrstart < 0 || fseek(f, trnvcrstart, SEEK_SET) != 0 || !findvcr(k, f)) break;
        int lnr = 0, about = 0, def = 0, att = 0, seed = 0, mode = 0;
        char mapname[VCRMAPNAMELEN];
        if (!rvcri(&lnr, &about, &def, &att, &seed, &mode, mapname, sizeof mapname, f)) break;
        count++;
        if (about >= 1 && about <= highestland) addbattlemark(about, lnr == 0 ? BM_SPECIAL : BM_FOUGHT);
        for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
            msgrec &r = msg[m];
            if (r.msgtype != MSG_BATTLE || r.ref[0] != seed) continue;
            if (r.val[0] == 0) r.val[0] = att;
            if (r.val[1] == 0) r.val[1] = def;
        }
    }
    return count;
}

// The password question: 1 when the nation opens.
int askpassword(int n, const char *hash, const char *master)
{
    if (!hash[0]) return 1;
    if (enteredpw[n][0]) {
        if (checkpassword(hash, enteredpw[n])) return 1;
        if (master[0] && checkpassword(master, enteredpw[n])) return 1;
    }
    char title[100], answer[ENTEREDPWLEN];
    std::snprintf(title, sizeof title, "Enter password for %s", natname(n));
    answer[0] = 0;
    askstring2(title, answer, sizeof answer, 1);
    const bool own = answer[0] && checkpassword(hash, answer);
    // The master password opens a nation only against the world file's
    // hash: without the world file in the folder it opens nothing here.
    const bool mastered = !own && answer[0] && master[0] && checkpassword(master, answer);
    if (!own && !mastered) {
        std::memset(answer, 0, sizeof answer);
        boxmsg("Wrong Password!");
        return 0;
    }
    mystrcpy(enteredpw[n], answer, ENTEREDPWLEN);
    std::memset(answer, 0, sizeof answer);
    return 1;
}

// The map as this month shows it: the planes' border pictures loaded where
// missing, the fog of war forgotten, and the pictures of the planes whose
// provinces changed since they were drawn made again with their textures.
void preparemap()
{
    maybeloadmapborder();
    clearinfocache();
    checkoutdated();
    CreateMapTextures();
}

int pptbody(int n, const char *g)
{
    // 2: the order file's header.
    int ordturn = -1, ordkey = 0, ordgnr = 0;
    if (FILE *f = rfh(g, 0, -1, 0, n, &ordturn, nullptr, 1, nullptr, &ordkey)) {
        ordgnr = filegamenumber;
        fclose(f);
    } else {
        ordturn = -1;
    }

    int worldturn = -1, worldgnr = 0;
    char master[HDRSTRLEN];
    const int haveworld = worldheader(g, &worldturn, &worldgnr, master);

    // 3 and 4: the turn file, whole and of this game.
    const std::string trnpath = filepath(g, 1, n);
    if (trnpath.empty() || !fileexists(trnpath.c_str())) {
        dbg("*** No turn file present (%s)\n", natname(n));
        boxmsg("No turn file present");
        return PPT_NOTURN;
    }
    auto corrupted = [&](FILE *f, const char *why) {
        dbg("*** Turn file is corrupted (%s): %s\n", natname(n), why);
        boxmsg("Turn file is corrupted (%s)", natname(n));
        if (f) fclose(f);
        return PPT_NOTURN;
    };
    if (!checkcrc(trnpath.c_str())) return corrupted(nullptr, "checksum");
    int trnturn = -1, trnkey = 0;
    char hash[HDRSTRLEN];
    FILE *f = rfh(g, 0, -1, 1, n, &trnturn, hash, 1, nullptr, &trnkey);
    if (!f) return corrupted(nullptr, "header");
    const int trngnr = filegamenumber;
    if (haveworld && trngnr != worldgnr) return corrupted(f, "another game");

    // 5: an order file of another game or universe is no order file.
    if (ordturn >= 0 && ordgnr != trngnr) {
        dbg("*** Warning: 2h file from another game\n");
        ordturn = -1;
    }
    if (ordturn == trnturn && ordkey != trnkey) {
        dbg("*** Warning: 2h file from an alternate universe\n");
        ordturn = -1;
    }
    dbg("ppt: gameturn %d, turn %d, turnkey_trn %d, turnkey_2h %d\n", worldturn, trnturn, trnkey, ordkey);

    // 6 and 7: the world as the nation sees it, and its battles.
    getturndata(n, f);
    const int replays = markbattles(f);
    vcrs.nation = n;
    vcrs.start = trnvcrstart;
    mystrcpy(vcrs.game, g, sizeof vcrs.game);
    dbg("player %d has %d vcrs\n", n, replays);
    fclose(f);

    // 8: the orders already given this turn.
    if (ordturn == trnturn) {
        int go = 1;
        if (settings.askifplayed) go = askplayed();
        if (go == 3) return PPT_CANCELLED;
        if (go == 1) loadorders(n, g, trnturn, trngnr);
    }

    // 9: the password.
    if (!askpassword(n, hash, haveworld ? master : "")) return PPT_WRONGPW;

    // 10 and 11: the turn screen.
    turn = trnturn;
    preparemap();
    bugtrap(9, "ppt");
    openturn.nation = n;
    openturn.turnnbr = trnturn;
    openturn.gamenbr = trngnr;
    openturn.turnkey = trnkey;
    mystrcpy(openturn.game, g, sizeof openturn.game);
    viewland(kingdom[n].capital, n, replays, g, trnturn, trngnr, 1, static_cast<unsigned>(trnkey));

    // 12: left through the options menu, which saved or dropped the orders.
    if (optionsresult != 0) return PPT_LEFT;
    saveopenturn();
    return PPT_PLAYED;
}

// One pass's view of the game's nations.
struct nationlist {
    int humans = 0, ready = 0;
    int lastready = -1, lastunfinished = -1;
};

}  // namespace

int saveopenturn()
{
    const openturnrec &o = openturn;
    if (o.nation < 0) return 0;
    save2hfile(o.nation, o.game, o.turnnbr, o.gamenbr, o.turnkey, enteredpw[o.nation]);
    dbg("ppt: 2h file of %s written for turn %d\n", natname(o.nation), o.turnnbr);
    return 1;
}

int ppt(int nation, const char *gamename)
{
    fatalif(nation < 0 || nation > 499, "ppt: bad player");
    if (!gamename || badgamename(gamename, 1, 0)) {
        dbg("ppt: '%s' is no game name\n", gamename ? gamename : "");
        return PPT_NOTURN;
    }
    mystrcpy(curgamename, gamename, sizeof curgamename);
    curnation = nation;
    inturn = 1;
    optionsresult = 0;
    if (!settings.textonly) setnebulacolor(nation);
    clearworld(1);
    openturn = openturnrec{};
    vcrs = vcrplace{};
    const int r = pptbody(nation, gamename);
    openturn = openturnrec{};
    curnation = -1;
    inturn = 0;
    return r;
}

int Playvcr(int nation, const char *gamename, int index)
{
    fatalif(nation < 0 || nation > 499, "Playvcr: bad player");
    if (!gamename || badgamename(gamename, 1, 0) || index < 0) return -1;
    // Found first, while nothing is cleared: a replay that is not there
    // leaves the turn and its unsaved orders as they were.
    if (vcrs.nation != nation || vcrs.start < 0 || !samegame(vcrs.game, gamename)) {
        dbg("*** Playvcr: the replays of %s are not known\n", natname(nation));
        return -1;
    }
    int t = -1;
    FILE *f = rfh(gamename, 0, -1, 1, nation, &t, nullptr, 1, nullptr, nullptr);
    if (!f) {
        dbg("*** Playvcr: no turn file\n");
        return -1;
    }
    if (fseek(f, vcrs.start, SEEK_SET) != 0 || !findvcr(index, f)) {
        dbg("*** Playvcr: cannot find vcr %d\n", index);
        fclose(f);
        return -1;
    }
    const int winner = playvcrfile(f);
    fclose(f);
    return winner == -3 ? -1 : 1;
}

namespace {

// A row of the nation list: the flag and the name, marked when the nation
// is done.
void nationrow(int n, bool done)
{
    setnewlinemode(0);
    boxnationflag(PT_NATION + n, n);
    if (done)
        boxtext(PT_NATION + n, "%s (done)", natname(n));
    else
        boxtext(PT_NATION + n, "%s", natname(n));
    setnewlinemode(1);
}

// Builds the "Play a Nation" list (the box unless text-only) and counts the
// nations.
nationlist listnations(const char *g, bool haveworld, int worldturn, int worldgnr, bool autohost)
{
    nationlist l;
    const bool box = !settings.textonly;
    if (box) {
        clearbox();
        boxtitle("Play a Nation");
        if (worldturn >= 0) boxtext(0, "%s", datestr(worldturn));
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        const std::string path = filepath(g, 1, n);
        if (path.empty() || !fileexists(path.c_str())) continue;
        int trnturn = -1;
        FILE *f = rfh(g, haveworld ? worldgnr : 0, -1, 1, n, &trnturn, nullptr, 1, nullptr, nullptr);
        if (!f) {
            // A turn file of no game or of another game is shown as such and
            // opens nothing; the rest of the list stays playable.
            warn("The turn file of %s cannot be used (%s)\n", natname(n),
                 rfhresult == RFH_WRONGGAME ? "wrong gnumber" : "not a Varnholde file");
            if (box) {
                setitemgrey(0.5f);
                boxtext(0, "%s (unavailable)", natname(n));
                setitemgrey(0);
            }
            continue;
        }
        fclose(f);
        int ordturn = -1;
        if (trnturn > 0) {
            FILE *o = rfh(g, 0, trnturn, 0, n, &ordturn, nullptr, 1, nullptr, nullptr);
            if (o)
                fclose(o);
            else
                ordturn = -1;
        }
        l.humans++;
        if (ordturn >= 0 && ordturn == std::max(worldturn, trnturn)) {
            l.ready++;
            l.lastready = n;
            if (box && !autohost) nationrow(n, true);
        } else {
            l.lastunfinished = n;
            if (box && debuglevel >= 3)
                nationlistline(n, 0, ordturn);
            else if (box)
                nationrow(n, false);
        }
    }
    if (box) {
        boxline();
        if (haveworld && !(autohost && debuglevel < 0)) {
            boxtext(PT_HOST, "Host");
            boxtooltip("Host will resolve all orders, advance one month and generate new turns for everyone");
            addshortcut(PT_HOST, 'h');
        }
        boxtext(PT_EXIT, "Exit");
        addshortcut(PT_EXIT, key_esc);
        addshortcut(PT_RETURN, key_return);
    }
    return l;
}

void hostgame(const char *g)
{
    dbg("Host it\n");
    const int failures = userexecfailures;
    host(g, turn);
    // The admin's command before or after the step did not start: the step
    // went on, and the player is told.
    if (userexecfailures != failures && !settings.textonly) boxmsg("Failed to execute user command");
    if (settings.hostmode) fatalerror("");
}

}  // namespace

void playturn(const char *gamename)
{
    if (!gamename || !gamename[0] || badgamename(gamename, 1, 0)) {
        dbg("playturn: '%s' is no game name\n", gamename ? gamename : "");
        boxmsg("'%s' is no game name", gamename ? gamename : "");
        return;
    }
    dbg("playturn: %s\n", gamename);
    char g[100];
    mystrcpy(g, gamename, sizeof g);
    mystrcpy(curgamename, g, sizeof curgamename);
    findmaps(g, 0, 0);
    boxstarttimer();
    clearworld(1);

    int countdown = 0, lastppt = 0;
    bool first = true, haveworld = false, autohost = false;
    int readypl = 0, humanpl = 0;
    optionsresult = 0;
    while (optionsresult < 2) {
        countdown -= framestate.frametime;
        if (countdown <= 0) {
            if (!readgameinfo(g, &haveworld)) {
                dbg("*** playturn: no game files in %s\n", g);
                boxmsg("No turn file present");
                return;
            }
            if (ConfirmGameInfoMods() < 0) return;
            EnableGameInfoMods();
            maybeexecutemods();
            dbg("playturn: autohost %d readypl %d humanpl %d\n", gameinfo.autohost, readypl, humanpl);
            // Kept here: every turn played and every step hosted empties
            // the world, game information and all.
            autohost = gameinfo.autohost != 0;
            countdown = INFOPERIOD;
        }
        int worldturn = -1, worldgnr = 0;
        char master[HDRSTRLEN];
        haveworld = worldheader(g, &worldturn, &worldgnr, master) != 0;
        std::memset(master, 0, sizeof master);
        const nationlist l = listnations(g, haveworld, worldturn, worldgnr, autohost);
        readypl = l.ready;
        humanpl = l.humans;

        int choice = 0;
        bool automatic = false;
        if (settings.hostmode || settings.superhost) {
            choice = PT_HOST;
        } else if (lastppt != PPT_NOTURN &&
                   ((haveworld && l.humans == 1) || (autohost && (l.ready == l.humans || l.humans <= 1)))) {
            automatic = true;
            if (l.ready == l.humans && !first)
                choice = PT_HOST;
            else if (l.lastunfinished >= 0)
                choice = PT_NATION + l.lastunfinished;
            else if (l.lastready >= 0)
                choice = PT_NATION + l.lastready;
            else {
                dbg("*** pt: no lastplayer\n");
                choice = PT_HOST;
            }
        } else {
            showbox(-1, -1);
            choice = modechange(5, 0);
            if (choice == PT_RETURN)
                choice = l.lastunfinished >= 0 ? PT_NATION + l.lastunfinished
                         : l.lastready >= 0    ? PT_NATION + l.lastready
                                               : 0;
        }
        first = false;
        lastppt = 0;

        if (choice == PT_EXIT) break;
        if (choice == PT_HOST) {
            if (!haveworld) continue;
            hostgame(g);
            clearworld(1);
            countdown = 0;
            continue;
        }
        if (choice >= PT_NATION && choice < PT_NATION + MAXNATIONS) {
            clearbox();
            modechange(0, 0);
            const int r = ppt(choice - PT_NATION, g);
            clearworld(1);
            lastppt = r;
            if (r == PPT_NOTURN) continue;
            if (automatic && r < 0) break;
        }
    }
    clearbox();
    dbg("playturn: left %s\n", g);
}
