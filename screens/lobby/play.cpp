// The screen of a lobby game in play: its nations with their marks, the
// timer and status lines, and a nation's turn played from the files the
// lobby holds, with the orders sent back.
#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/list/maplist.h"
#include "net/client/client.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/protocol/filefields.h"
#include "net/transport/transport.h"
#include "newgame/create/partrules.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/timestr.h"
#include "screens/dialogs/questions.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/network/clientscreens.h"
#include "screens/turn/turnloop.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"

namespace {

constexpr int NEWTURNSOUND = 47;

// Marks the wrong password; after too many the program ends.
void wrongpassword(int n, const char *text)
{
    // Emptying the stored password makes lobbyenterpassword ask again at the next try, where it
    // would otherwise send the same wrong one.
    lp().pw[n][0] = 0;
    if (++lp().wrongpw > LOBBYMAXWRONGPW) {
        boxmsg("Too many wrong password");
        fatalerror("too many wrong password");
    }
    boxmsg("%s", text);
}

// Asks the lobby for the nation's turn (26) or order (52) file: 1 stored,
// 0 refused (told), WAITGONE.
int fetchfile(int n, int req)
{
    const bool turn = req == lmsg::TURNREQ;
    if (!lobbyenterpassword(n)) return 0;
    tcp_newpacket();
    tcp_pb(req);
    tcp_ps(n);
    tcp_pstr(lp().pw[n]);
    tcp_send(-1);
    // The answer to a request has the request's type plus one: 27 for a turn file and 53 for an
    // order file.
    if (lobbyawait(req + 1, turn ? "Receiving turn file" : "Receiving 2h file",
                   turn ? "wanted trn file, got junk (%d)\n" : "wanted 2h file, got junk (%d)\n") == WAITGONE)
        return WAITGONE;
    const int r = readlobbyfile(req + 1, n);
    if (r == 0) {
        wrongpassword(n, "Wrong password");
        return 0;
    }
    // A negative result ends the program, unlike a refused password, which lets the player try
    // again.
    if (r < 0) {
        char m[60];
        std::snprintf(m, sizeof m, "Failed turn file download (%d)", n < 5 ? -99 : r);
        fatalerror(m);
        return 0;
    }
    // A file received shows the password was right, so the count towards the limit starts over.
    lp().wrongpw = 0;
    return 1;
}

void statusline(const lobbygame &g)
{
    // No game information has been taken yet, so the record's status may still be the one from the
    // list and is not shown.
    if (lp().refreshes == 0) {
        boxtext(0, "Waiting for game data");
        return;
    }
    switch (g.status) {
    case LGST_HOSTING: boxtext(0, "Generating new turn, please wait"); return;
    case LGST_CREATING: boxtext(0, "Creating new world, please wait"); return;
    case -5:
        boxtext(0, "Create new world failed!");
        boxtext(0, "If you are using a custom map, make sure there is space for all the players. Including seas for "
                   "underwater players.");
        return;
    default:
        // The timer line needs a game in play with time left; with neither, nothing is added.
        if (g.status == LGST_PLAYING && g.timeleft > 0) boxtext(0, "Timer: %s", timestr(g.timeleft));
    }
}

// One message on the game screen.
void playmessage(int type)
{
    lobbygame &g = mylobbygame();
    switch (type) {
    case lmsg::WELCOME: fatalerror("received welcome"); return;
    case lmsg::INFO: {
        // Kept before statusupdate, because g refers to the live record and the old turn is needed
        // for the comparison below.
        const int turn = g.turn;
        if (statusupdate() < 0) return;
        dbg("refreshcount %d, status %d\n", lp().refreshes, g.status);
        // A random map is made with the world: asked for again once the
        // game is in play.
        const bool again = lp().mapinfo == 2 && g.status >= LGST_PLAYING;
        // The map is asked for after the first information and again when the answer was 2 and the
        // game is now in play. Other refreshes leave the map alone.
        if (lp().refreshes++ == 0 || again) {
            mapimginfo();
            // Once in play the lobby's answer stands, made or not.
            if (again && lp().mapinfo == 2) lp().mapinfo = 1;
        }
        // The sent marks belong to one turn, so they are cleared when the turn changes.
        if (g.turn != turn) std::memset(lp().sent, 0, sizeof lp().sent);
        if (g.status >= LGST_PLAYING && g.turn > lp().soundturn) {
            // The first turn seen is recorded without a sound. Starting from -1, turn 12 is silent
            // and turn 13 plays it.
            if (lp().soundturn >= 0) clientsound(NEWTURNSOUND);
            lp().soundturn = g.turn;
        }
        return;
    }
    case lmsg::SCHEDULE: readlgschedule(g); return;
    case lmsg::MAINTMSG: readmaintmsg(); return;
    default: dbg("netlobbyplaygame: unknown packet %d\n", type); return;
    }
}

}  // namespace

// The answer awaited after a request, or WAITGONE; any other type ends the
// program with the complaint. What the lobby sends a watcher of the open
// game on its own (the game's information, its schedule, a maintenance
// message) may come before the answer: it is taken as the game screen
// takes it and the wait goes on.
int lobbyawait(int want, const char *caption, const char *complaint)
{
    for (;;) {
        const int r = waitastralprogress(caption, 0, 100);
        if (r == WAITGONE) return WAITGONE;
        const int type = getbyte();
        if (type == want) return type;
        const bool open = lp().mylg >= 0;
        // The message is read and stored here without going through playmessage. That way no map
        // request starts while another answer is awaited.
        if (open && type == lmsg::INFO && want != lmsg::INFO) {
            statusupdate();
            continue;
        }
        if (open && type == lmsg::SCHEDULE) {
            readlgschedule(mylobbygame());
            continue;
        }
        if (type == lmsg::MAINTMSG) {
            readmaintmsg();
            continue;
        }
        char m[80];
        std::snprintf(m, sizeof m, complaint, type);
        fatalerror(m);
        return WAITGONE;
    }
}


// Sends the nation's orders (32) and reads the acknowledgement.
int lobbysendorders(int n, int played)
{
    lobbygame &g = mylobbygame();
    dbg("sending 2h for nation %d turn %d\n", n, g.turn);
    tcp_newpacket();
    tcp_pb(lmsg::ORDERUP);
    tcp_ps(n);
    tcp_pstr(lp().pw[n]);
    tcp_put2hfile(g.name, n, -1);
    tcp_send(-1);
    dbg("  wait for 2h ack\n");
    if (lobbyawait(lmsg::ORDERACK, nullptr, "didn't get a 2h ack") == WAITGONE) return WAITGONE;
    dbg("  got 2h ack\n");
    // The cast gives the byte its sign, so 255 is read as -1 and falls into the error branch.
    const int r = static_cast<int8_t>(getbyte());
    if (r == 0) {
        wrongpassword(n, "password was incorrect!");
        return 0;
    }
    if (r < 0) {
        boxmsg("error sending 2h file (%d)", r);
        return 0;
    }
    lp().sent[n] = 1;
    // The record is brought up to date without waiting for the lobby. An answer other than
    // PPT_PLAYED still sends the orders but leaves the nation's marks as they were.
    if (played == PPT_PLAYED) {
        g.nturn[n] = g.turn;
        // Clears the unfinished bit and keeps the others: a state of 3 becomes 2, still online.
        g.nstate[n] &= static_cast<uint8_t>(~1u);
    }
    return 1;
}

// A nation's turn: its files fetched where needed, played, orders sent.
void lobbyplaynation(int n)
{
    lobbygame &g = mylobbygame();
    dbg("play nation %d\n", n);
    const int needs = lobbyturnneeds(n);
    // Without the turn file there is nothing to play, so a refusal and a cancelled password stop
    // here as much as a lost connection does.
    if ((needs & LP_GETTURN) && fetchfile(n, lmsg::TURNREQ) != 1) return;
    if (needs & LP_GETORDERS) {
        // Here only a lost connection stops. If the order file is refused, the turn is still
        // played with what is on disk.
        if (fetchfile(n, lmsg::ORDERREQ) == WAITGONE) return;
    } else if (needs & LP_CONFLICT) {
        const int a = askbox("Conflict", "Local moves and moves on server are different", "Keep local moves",
                             "Download moves from server", "", 0);
        // Answer 2 downloads the lobby's orders; any other answer goes on with the local ones.
        if (a == 2 && fetchfile(n, lmsg::ORDERREQ) == WAITGONE) return;
    }
    int turn, key;
    // Checked after the downloads, so a turn file that is still missing or unreadable ends the
    // attempt before the nation is recorded as the last one played.
    if (!lobbyfileturn(1, n, &turn, &key)) return;
    writelastnation(g.name, n);
    lp().lastnation = n;
    setnetplaymode(2);
    const int played = ppt(n, g.name);
    setnetplaymode(0);
    // Orders go out only when ppt reports a played turn and the nation's order file can be read. A
    // connection lost while sending returns before the request below.
    if (played > 0 && lobbyfileturn(0, n, &turn, &key) && lobbysendorders(n, played) == WAITGONE) return;
    lobbysend(lmsg::INFOREQ);
}

int lobbyenterpassword(int n)
{
    const lobbygame &g = mylobbygame();
    dbg("lobbyenterpassword p%d\n", n);  // never the password itself
    if (n < 0 || n >= LGNATIONS) return 0;
    // A password is needed when the control value is -2 or bit 4 of the state is set. One typed
    // earlier is used again without a prompt.
    const bool protectd = g.nctrl[n] == -2 || (g.nstate[n] & 4);
    if (!protectd || lp().pw[n][0]) return 1;
    char title[100];
    std::snprintf(title, sizeof title, "Enter password for %s", nation[n].name);
    // The prompt writes straight into the stored password, which later requests for this nation
    // send.
    return askpassword(title, lp().pw[n], sizeof lp().pw[n]);
}

// What the lobby sends a watcher on its own, taken while a map file is
// awaited.
int lobbyaside(int type)
{
    // 1 means the message was read here and the wait can go on; 0 means it was not taken. With no
    // game open there is no record to update.
    if (lp().mylg < 0) return 0;
    switch (type) {
    case lmsg::INFO: statusupdate(); return 1;
    case lmsg::SCHEDULE: readlgschedule(mylobbygame()); return 1;
    case lmsg::MAINTMSG: readmaintmsg(); return 1;
    default: return 0;
    }
}

int mapimginfo()
{
    lobbygame &g = mylobbygame();
    lobbysend(lmsg::MAPINFOREQ);
    if (lobbyawait(lmsg::MAPINFO, "Receiving map image info", "wanted mapimginfo, got crap (%d)") == WAITGONE)
        return 0;
    // Static, so the record stays off the stack; its contents are read anew on every call.
    static lobbymapinfo mi;
    readlobbymapinfo(mi);
    // The plane names and file names must be in place before findmaps runs below.
    for (int p = 0; p < mi.planes; p++) {
        mystrcpy(plane[p].name, mi.plane[p].planename, sizeof plane[p].name);
        mystrcpy(plane[p].text1, mi.plane[p].map.name, sizeof plane[p].text1);
        mystrcpy(plane[p].text2, mi.plane[p].img[0].name, sizeof plane[p].text2);
    }
    // The hook is set for the length of the download and removed before the result is looked at,
    // so it is gone on failure too.
    mapwaitaside = lobbyaside;
    const int got = fetchlobbymaps(mi);
    mapwaitaside = nullptr;
    if (!got) return 0;
    findmaps(g.name, 0, 1);
    // The value is kept because 2 has a meaning in playmessage: it makes the map be asked for
    // again once the game is in play.
    lp().mapinfo = got;
    return 1;
}

void buildplayscreen(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    clearbox();
    boxtitle("%s (turn %d)", g.name, g.turn);
    statusline(g);
    // The nation rows wait for the first information, as the status line above does.
    if (lp().refreshes > 0) {
        boxline();
        // Numbers below 5 are left out of the list, and so is any nation with control 0.
        for (int n = 5; n < LGNATIONS; n++) {
            const int k = g.nctrl[n];
            if (k == 0) continue;
            const bool human = k == 1 || k == -2;
            setnewlinemode(0);
            // "[*]" stands for no orders this turn and "[~]" for unfinished ones, tested in the
            // same order as the overlay's mark. The blank text keeps the columns aligned.
            boxtext(0, "%s", g.nturn[n] != g.turn ? "[*]" : (g.nstate[n] & 1) ? "[~]" : "   ");
            boxtext(0, "%s", (g.nstate[n] & 2) ? "(o)" : "   ");
            if (g.nstate[n] & 2) boxtooltipstr("This player is currently online");
            if (human) {
                // Human nations get a code and can be chosen; the others below have code 0.
                boxtext(LP_NATION + n, "%s, %s", nation[n].name, nation[n].epithet);
            } else {
                boxtextdimif(0, "%s, %s", nation[n].name, nation[n].epithet);
                if (k == -1) boxtextdimif(0, "Eliminated");
                else if (k >= LGC_FIRSTAI && k <= LGC_LASTAI) boxtextdimif(0, "%s", ailevelname(k <= 11 ? 1 : k - 10));
                else boxtextdimif(0, "Ctrl%d", k);
            }
            setnewlinemode(1);
        }
    }
    boxline();
    if (g.status == LGST_PLAYING) {
        const int last = lp().lastnation;
        // The nation read from disk may since have been eliminated or handed to the computer, so
        // it is offered only while a human controls it.
        if (last >= 5 && last < LGNATIONS && (g.nctrl[last] == 1 || g.nctrl[last] == -2)) {
            boxtext(LP_PLAYLAST, "Play turn as %s", nation[last].name);
            boxtooltipstr("(ret) Continue to play as the same nation as last time.");
            addshortcut(LP_PLAYLAST, key_return);
            addshortcut(LP_PLAYLAST, 'p');
        }
        boxtext(LP_ADMIN, "Game Administration");
        addshortcut(LP_ADMIN, 'a');
    }
    boxtext(LP_EXIT, "Exit");
    addshortcut(LP_EXIT, key_esc);
    showbox(-1, -1);
}

void netlobbyplaygame(int lg)
{
    clearworld(1);
    lobbyplayreset();
    // Set after the reset and before mylobbygame(), which finds the open game's record through it.
    lp().mylg = lg;
    lobbygame &g = mylobbygame();
    lp().lastnation = readlastnation(g.name);
    tcp_newpacket();
    tcp_pb(lmsg::WATCH);
    tcp_pb(1);
    tcp_pb(0);
    tcp_send(-1);
    // Asks for the first information; until it arrives the screen shows "Waiting for game data".
    lobbysend(lmsg::INFOREQ);
    int last = ticks();
    for (;;) {
        const int now = ticks();
        const int step = now - last > 1000 ? 1000 : now - last;
        last = now;
        // The time left runs down locally between the lobby's messages but stops at 1, since the
        // timer line is drawn only above zero. With 800 left and a step of 1000 it becomes 1.
        if (g.timeleft > 0) g.timeleft = g.timeleft - step > 1 ? g.timeleft - step : 1;
        maintcheck();
        // Waiting messages are taken before the lost connection is tested and before drawing, so
        // the last ones still reach the record.
        if (tpc_ap() != -2) {
            playmessage(getbyte());
            continue;
        }
        if (cl().gone || lobbylost()) {
            if (!cl().gone) boxmsg("The connection to the lobby was lost.");
            break;
        }
        buildplayscreen(lg);
        const int code = modechange(0, 5);
        if (code == LP_EXIT) break;
        if (code == LP_ADMIN) lobbyadmin(lg);
        else if (code == LP_PLAYLAST && lp().lastnation >= 0) lobbyplaynation(lp().lastnation);
        else if (code >= LP_NATION && code < LP_NATION + LGNATIONS) lobbyplaynation(code - LP_NATION);
    }
    // Takes back the watch set at the start, with 0 in place of 1. This and the lines after it run
    // on each way out of the loop, a lost connection included.
    tcp_newpacket();
    tcp_pb(lmsg::WATCH);
    tcp_pb(0);
    tcp_pb(0);
    tcp_send(-1);
    // With no game open, the overlay draws nothing and lobbyaside takes no messages.
    lp().mylg = -1;
    lobbysend(lmsg::LEAVE);
    // The planes named by mapimginfo are emptied, so this game's maps do not stay behind for the
    // next one.
    for (auto &p : plane) p = planerec{};
    highestplane = 0;
    clearworld(1);
}
