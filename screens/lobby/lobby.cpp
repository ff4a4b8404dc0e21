// The lobby client's road: connecting to the lobby, its welcome, and the
// lobby screen with its list, status box, filter, refresh, creating,
// joining and deleting games.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "gamefiles/fileheader.h"
#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "mods/modlist.h"
#include "net/client/client.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/prevcons/prevcons.h"
#include "net/transport/transport.h"
#include "newgame/create/era.h"
#include "platform/unix/sockets.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/fileops.h"
#include "runtime/platform.h"
#include "screens/games/savedgames.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/network/clientscreens.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"

namespace {

constexpr int CONNECTMS = 30000;
// Both cool-downs count down in milliseconds inside netlobbyscreen. The first one is longer, so
// Refresh stays grey for seven seconds after the screen opens and for five after each use.
constexpr int REFRESHMS = 5000, FIRSTREFRESHMS = 7000, STATUSMS = 1000;

// State of a single visit to the lobby, shared by the functions below. connectlobby assigns a
// fresh lobbyconn at the start, so a filter, a pending join or a status box from an earlier visit
// cannot carry over.
struct lobbyconn {
    char addr[256] = "";
    char numaddr[256] = "";
    int port = 0;
    int64_t me = 0;
    char filter[32] = "";
    // Milliseconds left before another list or status request may go out. They may run below zero,
    // and zero or less means the request is allowed.
    int refreshcool = 0, statuscool = 0;
    bool showstatus = false;
    lobbyserverstatus st;
    // The game named on the command line, joined once the first list came.
    char autogame[100] = "";
    // Set when autojoin finds its game. The JOINED branch then ends the lobby screen once the game
    // screen closes, instead of going back to the list.
    bool autojoined = false;
    bool welcomed = false;
    int joining = -1;  // the record asked to join
    char creating[32] = "";  // the name of the game asked to be created
};
lobbyconn lc;


// "Connecting to Lobby" until connected (1), Cancel or 30 seconds (0).
int connectingbox()
{
    dbg("connect to lobby ipadr='%s'\n", lc.addr);
    const int start = ticks();
    for (;;) {
        // The attempt comes before the time check, so a connection is tried at least once. Each
        // further pass redraws the box and polls for Cancel between attempts.
        if (socket_connect(lc.numaddr, lc.port)) return 1;
        if (ticks() - start >= CONNECTMS) {
            boxmsg("Connection failed. Maybe the game server is down.");
            return 0;
        }
        clearbox();
        boxtitle("Connecting to Lobby");
        boxtext(0, "This might take some time...");
        // The two differ after a name lookup, and then both the name and the address found are
        // shown.
        if (std::strcmp(lc.addr, lc.numaddr) != 0)
            boxtext(0, "IP address: %s (%s)", lc.addr, lc.numaddr);
        else
            boxtext(0, "IP address: %s", lc.addr);
        boxtext(0, "Port number: %d", lc.port);
        boxtext(LB_EXIT, "Cancel");
        addshortcut(LB_EXIT, key_esc);
        showbox(-1, -1);
        if (modechange(0, 5) == LB_EXIT) return 0;
    }
}

// A game's join: its password from the command line once, or asked.
void joingame(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    // 0 means the player keeps the local game of that name, so no join is sent.
    if (!localgameclash(g.name)) return;
    char pass[32] = "";
    if (g.flags & LGF_PASSWORD) {
        // The password from the command line is emptied as it is used. It serves one join, and any
        // later protected game brings up the prompt.
        if (settings.lgpasswd[0]) {
            mystrcpy(pass, settings.lgpasswd, sizeof pass);
            settings.lgpasswd[0] = 0;
        } else if (!askstring2("Password", pass, sizeof pass, 1)) {
            return;
        }
    }
    // The reply to JOIN is read as a result code without a game number, so the record asked for
    // must be remembered here for the JOINED branch.
    lc.joining = lg;
    tcp_newpacket();
    tcp_pb(lmsg::JOIN);
    tcp_pi(static_cast<int>(g.gameid));
    tcp_pstr(pass);
    tcp_send(-1);
}

// Counts the player's own games by comparing each record's creator with lc.me. Empty and unnamed
// records are passed over, because a slot in the table may be unused below lastlobbygame().
int mygames()
{
    int n = 0;
    for (int i = 0; i <= lastlobbygame(); i++)
        if (lobbyrec(i).status != LGST_EMPTY && lobbyrec(i).name[0] && lobbyrec(i).creator == lc.me) n++;
    return n;
}

void creategame()
{
    if (mygames() >= 5) {
        boxmsg("Too many active games, try deleting one first.");
        return;
    }
    if (hem >= 0) {
        boxmsg("Mods are not supported for lobby games, disable any mods first.");
        return;
    }
    char typed[32] = "", name[32] = "";
    if (!askstring("Game Name", typed, sizeof typed, 1) || !typed[0]) return;
    // lobbygamename answers a reason when it refuses the typed name and null when name holds the
    // one to use. Everything after this works with name, not with typed.
    if (const char *why = lobbygamename(typed, name, sizeof name)) {
        boxmsg("%s", why);
        return;
    }
    // This compares with the list as last received, so a game created elsewhere since then is not
    // seen here. The CREATED reply carries a result code that can still refuse.
    for (int i = 0; i <= lastlobbygame(); i++)
        if (lobbyrec(i).status != LGST_EMPTY && !std::strcmp(lobbyrec(i).name, name)) {
            boxmsg("A game with that name already exists");
            return;
        }
    if (!localgameclash(name)) return;
    char pass[32] = "";
    if (!askstring2("Password", pass, sizeof pass, 1)) return;
    const int era = chooseera(0);
    // Any answer outside 1 to 3 gives up the creation before a packet is begun.
    if (era < 1 || era > 3) return;
    tcp_newpacket();
    // The CREATED reply brings a record index and a game id but no name, so the name is kept here
    // to fill the new record.
    mystrcpy(lc.creating, name, sizeof lc.creating);
    tcp_pb(lmsg::CREATE);
    tcp_ps(1);
    tcp_pstr(name);
    tcp_pstr(pass);
    tcp_ps(era);
    tcp_send(-1);
}

void deletegame(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    if (!lobbymaydelete(g.status)) {
        boxmsg("Game cannot be deleted right now as it is currently active. Try again later.");
        return;
    }
    if (!confirm("Are you sure you want to delete '%s'", g.name)) return;
    tcp_newpacket();
    tcp_pb(lmsg::DELETE);
    tcp_pi(static_cast<int>(g.gameid));
    tcp_send(-1);
    // Removes the record at once rather than waiting for a new list. It comes last because g
    // refers to that record, and its name and id are needed by the question and the packet above.
    deletelobbygame(lg);
}

// The set-up or game screen of a joined game; the lobby's list is asked
// again when the player comes back.
void opengame(int lg)
{
    const lobbygame &g = lobbyrec(lg);
    dbg("join game %d\n", lg);
    if (g.status == LGST_SETUP) netlobbysetupgame(lg);
    else netlobbyplaygame(lg);
    lobbysend(lmsg::LISTREQ);
}

// One message of the lobby; 0 when the lobby screen ends.
int lobbymessage(int type)
{
    switch (type) {
    case lmsg::WELCOME:
        // A second welcome on the same connection ends the program. netlobbyscreen clears the flag
        // when it starts.
        fatalif(lc.welcomed, "received welcome");
        lc.welcomed = true;
        lobbywelcome();
        return 1;
    case lmsg::CREATED: {
        dbg("create game reply\n");
        const int r = getshort();
        // A refusal returns before the two integers are read. They are taken from the packet only
        // after a successful result, in the order index, then id.
        if (const char *why = createrefusal(r)) {
            boxmsg("%s", why);
            return 1;
        }
        const int lg = getint();
        const int id = getint();
        dbg("new game created: lg %d, ser %d\n", lg, id);
        // The index comes from the network and is used to address the table, so it is checked
        // against the table's size first.
        if (lg >= 0 && lg < MAXLOBBYGAMES) {
            // The game is ours and being set up; its information fills
            // the rest of the record.
            lobbygame &g = lobbyrec(lg);
            // Wipes whatever the slot held before, so that fields not set below do not keep values
            // of an older game.
            clearlobbygame(g);
            g.status = LGST_SETUP;
            g.gameid = id;
            g.creator = lc.me;
            mystrcpy(g.name, lc.creating, sizeof g.name);
            // Loops over the table stop at lastlobbygame(), so a record beyond it would not be
            // found. With a last index of 3 and a new game at 6, the last index becomes 6.
            if (lg > lastlobbygame()) setlastlobbygame(lg);
            netlobbysetupgame(lg);
            dbg("netlobbyclient finished game\n");
        }
        lobbysend(lmsg::LISTREQ);
        return 1;
    }
    case lmsg::JOINED: {
        const int r = getshort();
        char buf[60];
        const int lg = lc.joining;
        // Cleared before the result is looked at, so that a further JOINED without a new request
        // finds no record and passes 0 to joinrefusal.
        lc.joining = -1;
        if (const char *why = joinrefusal(r, lg >= 0, buf, sizeof buf)) {
            boxmsg("%s", why);
            return 1;
        }
        const lobbygame &g = lobbyrec(lg);
        // The game is added to the saved earlier connections before its screen opens, so the entry
        // is already on disk while the player is in the game.
        loadprevcons();
        addprevcon("lobby", static_cast<int>(g.gameid), g.name, "");
        saveprevcons();
        opengame(lg);
        return lc.autojoined ? 0 : 1;
    }
    case lmsg::LIST: netlobbyrecgames(); return 1;
    case lmsg::STATUS:
        readlobbystatus(lc.st);
        lc.showstatus = true;
        return 1;
    default: dbg("netlobby got unknown packet %d\n", type); return 1;
    }
}

// The game named on the command line, once the first list came.
void autojoin()
{
    if (!lc.autogame[0] || lastlobbygame() < 0) return;
    dbg("trying to autoconnect to '%s' %d (high %d)\n", lc.autogame, 0, lastlobbygame());
    for (int i = 0; i <= lastlobbygame(); i++) {
        const lobbygame &g = lobbyrec(i);
        if (g.status < LGST_SETUP || std::strcmp(g.name, lc.autogame) != 0) continue;
        dbg("autoconnecting to %d '%s'\n", i, g.name);
        lc.autojoined = true;
        joingame(i);
        break;
    }
    // Cleared whether or not a game matched, so the name is tried once against the list.
    lc.autogame[0] = 0;
}

}  // namespace

// A name for which no file path can be made, or whose file does not exist, counts as no clash.
// After a confirmed deletion the answer is 1 only if dognow succeeded, so the caller never goes on
// beside a leftover local game.
int localgameclash(const char *name)
{
    char world[2600];
    if (!gamefilepath(world, sizeof world, name, 1, -1, -1) || !fileexists(world)) return 1;
    if (!confirm("There is already a local game with this name. Delete local game called '%s'", name)) return 0;
    if (dognow(name) != 0) {
        boxmsg("The local game '%s' could not be deleted.", name);
        return 0;
    }
    return 1;
}

// A closed socket alone does not count as lost while received data is waiting, so the last
// messages are still handled. cl().gone counts at once.
int lobbylost() { return cl().gone || (!socket_inuse(-1) && tcp_received() == 0); }

void lobbysend(int type)
{
    tcp_newpacket();
    tcp_pb(type);
    tcp_send(-1);
}

void netlobbyscreen()
{
    dbg("--- netlobbyscreen ---\n");
    lc.me = lobbyidentity();
    // The game and set-up screens work from lp(), so the identity is copied there before any of
    // them can open.
    lp().me = lc.me;
    lc.welcomed = false;
    // The waits of the game client serve the lobby's screens too.
    setlosttext("The connection to the lobby was lost.");
    lc.refreshcool = FIRSTREFRESHMS;
    lc.statuscool = 0;
    int last = ticks();
    for (;;) {
        const int now = ticks();
        // At most one second is counted per pass. Time spent in a dialog or a game screen opened
        // from this loop hardly shortens the cool-downs: after a minute away, 7000 becomes 6000.
        const int elapsed = now - last > 1000 ? 1000 : now - last;
        last = now;
        lc.refreshcool -= elapsed;
        lc.statuscool -= elapsed;
        // Waiting messages are handled one per pass and skip the drawing below, so the list is
        // built from a table that is up to date.
        if (tpc_ap() != -2) {
            const int type = getbyte();
            if (!lobbymessage(type)) break;
            if (type == lmsg::WELCOME) autojoin();
            continue;
        }
        maintcheck();
        // Reached when no message is waiting. This way out sends no goodbye, since there is no
        // connection to send it on, and connectlobby shuts the transport down.
        if (lobbylost()) {
            if (!cl().gone) boxmsg("The connection to the lobby was lost.");
            setlosttext(nullptr);
            return;
        }
        if (lc.showstatus) {
            buildlobbystatus(lc.st);
            // 1 is the code of the box's Ok. The box is rebuilt on each pass, so messages and a
            // lost connection are still noticed while it is open.
            if (modechange(0, 5) == 1) lc.showstatus = false;
            continue;
        }
        buildlobbyscreen(lc.filter, lc.me, lc.refreshcool > 0);
        const int code = modechange(0, 5);
        if (code == LB_EXIT) break;
        if (code == LB_REFRESH && lc.refreshcool <= 0) {
            lobbysend(lmsg::LISTREQ);
            lc.refreshcool = REFRESHMS;
        } else if (code == LB_FILTER) {
            // Cancelling the prompt removes the filter, so the whole list is shown again.
            if (!askstring("Filter", lc.filter, sizeof lc.filter, 1)) lc.filter[0] = 0;
        } else if (code == LB_STATUS && lc.statuscool <= 0) {
            lobbysend(lmsg::STATUSREQ);
            lc.statuscool = STATUSMS;
        } else if (code == LB_CREATE) {
            creategame();
        } else if (code >= LB_DEL && code < LB_DEL + LB_MAXROWS) {
            // The codes for deleting and joining lie in separate ranges of LB_MAXROWS each. Code
            // 200003 is the "<del>" of row 3 and 100003 is its name; lobbyrowat turns the row into
            // a record index, or -1 when the row is not listed.
            const int lg = lobbyrowat(code - LB_DEL);
            if (lg >= 0) deletegame(lg);
        } else if (code >= LB_GAME && code < LB_GAME + LB_MAXROWS) {
            const int lg = lobbyrowat(code - LB_GAME);
            if (lg >= 0) joingame(lg);
        }
    }
    setlosttext(nullptr);
    lobbysend(lmsg::BYE);
    // The goodbye leaves before the connection closes (a second at most),
    // so the lobby sees the player go rather than a dropped line.
    for (int i = 0; i < 1000 && tcp_sendqueued(-1) > 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mysleep(50);
    tcp_closecon(-1);
}

void connectlobby()
{
    fatalif(settings.textonly, "no textonly for lobby");
    clearworld(1);
    // Every record of an earlier visit is emptied before the last index is reset, because the loop
    // needs the old index to reach them.
    for (int i = 0; i <= lastlobbygame(); i++) lobbyrec(i).status = LGST_EMPTY;
    setlastlobbygame(-1);
    lc = lobbyconn{};
    lobbyaddress(lc.addr, sizeof lc.addr, &lc.port);
    lc.port = lobbyport(lc.port);
    if (lc.port < 0) {
        boxmsg("Bad port number");
        return;
    }
    mystrcpy(lc.autogame, settings.gamename, sizeof lc.autogame);
    if (!socket_init(0, 0)) fatalerror("Socket init failed");
    tcp_init(1);
    mystrcpy(lc.numaddr, lc.addr, sizeof lc.numaddr);
    // An address that begins with a digit is taken as numeric and used as it stands. Anything else
    // goes through the name lookup, which fills numaddr.
    if (!(lc.addr[0] >= '0' && lc.addr[0] <= '9')) {
        dbg("Performing namelookup...\n");
        const int ok = s_namelookup(lc.addr, lc.numaddr, sizeof lc.numaddr);
        dbg("namelookup %s = %d (%s)\n", lc.addr, ok, lc.numaddr);
        if (!ok) {
            // This early return must undo socket_init and tcp_init itself, as the shutdown at the
            // end of the function is not reached.
            tcp_deinit();
            socket_deinit();
            boxmsg("Lobby Server could not be found. Please make sure internet is working properly.");
            return;
        }
    }
    if (connectingbox()) {
        rememberlobby(lc.addr, lc.port);
        lc.me = lobbyidentity();
        // Zero cannot serve as an identity: the list treats a me of 0 as no player and offers no
        // "<del>" for it.
        if (lc.me == 0) fatalerror("No lobby identity could be kept in the configuration folder");
        // The game client's waits and downloads serve the lobby's
        // connection too.
        clientreset();
        // Set after clientreset, so the reset cannot undo it, and cleared again when the lobby
        // screen returns.
        cl().connected = 1;
        lobbyhello(lc.me);
        netlobbyscreen();
        cl().connected = 0;
    }
    // The transport's threads end with the lobby: the menu and the turn
    // loop find the network as it was before.
    tcp_deinit();
    socket_deinit();
}
