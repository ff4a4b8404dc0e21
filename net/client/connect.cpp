// A whole client connection: from the connecting screen to the game screen
// and back to the menu.
#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "map/list/maplist.h"
#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/prevcons/prevcons.h"
#include "net/protocol/messages.h"
#include "net/transport/transport.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "screens/nations/features.h"
#include "screens/newgame/newgame.h"
#include "screens/games/savedgames.h"
#include "screens/network/clientscreens.h"
#include "screens/turn/turnloop.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"

namespace {

// Closes the connection and answers 0 in one step, for the exits of starttcpclient that happen
// while the server is still joined.
int leave()
{
    tcpdisconnect();
    return 0;
}

bool hasturnfile(const char *gname, int n)
{
    char p[2600];
    return gamefilepath(p, sizeof p, gname, 1, n, -1) && fileexists(p);
}

}  // namespace

// Marks the nations whose turn file is already here and takes them if that is enough; otherwise
// the picker decides and overwrites those marks. The result is left in cl().mine.
int choosemine()
{
    clientstate &c = cl();
    int found = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        c.mine[n] = 0;
        if (c.ctrl[n] == 0 || c.ctrl[n] == 2 || c.ctrl[n] == -1) continue;
        if (!hasturnfile(c.gname, n)) continue;
        dbg("found nation %d\n", n);
        c.mine[n] = 1;
        found++;
    }
    // A ftherlnd file in the game's folder changes two things: the turn files found there no
    // longer settle the choice without the picker, and those of nations not picked are not deleted
    // at the end.
    const bool onserver = fileexistsf("%s/%s/ftherlnd", savepath, c.gname) != 0;
    if (onserver) dbg("found fatherland\n");
    if (found && !settings.nonationsel && !onserver && confirmnations()) return 1;
    if (found && settings.nonationsel && !onserver) return 1;
    dbg("choose nations\n");
    // The picker works on the nations' controllers: the offered ones as
    // seats to take (-3), the rest out of it; the world's own are kept.
    static int16_t kept[MAXNATIONS];
    for (int n = 0; n < MAXNATIONS; n++) {
        kept[n] = kingdom[n].controller;
        kingdom[n].controller = int16_t(c.ctrl[n] == 1 || c.ctrl[n] == -2 ? -3 : 0);
    }
    const int ok = choosenations();
    // Runs before the cancel is answered, so the borrowed controllers are put back either way;
    // after a cancel no nation is marked as mine.
    for (int n = 0; n < MAXNATIONS; n++) {
        c.mine[n] = ok && kingdom[n].controller == 1;
        kingdom[n].controller = kept[n];
    }
    if (!ok) return 0;
    if (!onserver)
        for (int n = 0; n < MAXNATIONS; n++) {
            if (c.mine[n]) continue;
            char p[2600];
            if (gamefilepath(p, sizeof p, c.gname, 1, n, -1) && fileexists(p)) std::remove(p);
        }
    return 1;
}

namespace {

// Plays the nation's turn and uploads what it wrote. 0 when the connection
// ended (the order file stays on disk for the next connection).
int playnation(int n)
{
    clientstate &c = cl();
    // Play mode 1 covers just the turn itself, the time in which game information keeps coming by
    // way of tcpclientpoll.
    setnetplaymode(1);
    ppt(n, c.gname);
    setnetplaymode(0);
    if (c.gone) return 0;
    // An answer still owed from a request made during the turn is read first, so that c.turn is up
    // to date for the comparison below and the answer does not lie ahead of the upload's.
    if (c.waiting && !waitinfo()) return 0;
    c.refresh = 0;
    int turn = -1, key = -1;
    char hdr[HDRSTRLEN];
    FILE *f = rfh(c.gname, 0, -1, 0, n, &turn, hdr, 1, nullptr, &key);
    if (!f) return 1;
    std::fclose(f);
    // Orders for another turn stay on disk: if the server went on to turn 12 while turn 11 was
    // played, nothing is sent and the connection continues.
    if (turn != c.turn) return 1;
    // A refused upload (0) still counts as connected; only a lost connection (-1) ends the game
    // screen.
    return uploadorders(n) >= 0 ? 1 : 0;
}

}  // namespace

int conflictquestion(int n);

// The order of the steps matters: game information comes first because it names the game and its
// phase, mods are settled before the set-up screen, and the nations are chosen before their orders
// are compared and their turn files fetched.
int starttcpclient()
{
    clientstate &c = cl();
    fatalif(randtab[0] == 0, "tcpc corrupt randtab");
    clearworld(1);
    clientreset();
    if (!connectingscreen()) return 0;
    c.connected = 1;
    clientnotice_transient("Sending game info request");
    sendhello();
    if (!waitinfo()) return leave();
    if (c.message[0]) boxmsg("Message\n\n%s", c.message);
    loadprevcons();
    addprevcon(c.typedaddr[0] ? c.typedaddr : c.numaddr, c.port, c.gname, "");
    saveprevcons();
    if (askoldgame(c.gname) != 1) return leave();
    if (Installmods() != 1) return leave();
    findmaps(c.gname, 0, 1);
    // When the set-up time runs out the server makes the world and answers
    // nothing until it is done: the client asks once more and waits for
    // that answer (Escape leaves) instead of leaving a game about to start.
    // A server that could not start the game answers that it is still
    // being set up, and the set-up screen comes back.
    while (c.status == PHASE_SETUP) {
        if (!tcpclientchoose()) return leave();
        if (c.status == PHASE_ACTIVE) break;
        if (!c.waiting) requestinfo();
        if (!waitinfo()) return leave();
    }
    if (!choosemine()) return leave();
    clientnotice_transient("Waiting for game data, please wait!");
    if (!sendplayed()) return leave();
    if (!settleorders(conflictquestion)) return leave();
    bool mapsdone = false;
    int last = ticks();
    for (;;) {
        if (c.gone) return 0;
        // Only one request is open at a time. The pause of 1000 ms starts when an answer is read,
        // not when the request is sent, so a slow server is not flooded.
        if (!c.waiting && c.refresh <= 0) requestinfo();
        if (c.waiting) {
            const int r = tcp_pollpacket();
            // An answer of -2 means no message yet or a host status already stored, so there is
            // nothing to read and the frame goes on.
            if (r >= -1) {
                if (!readinfo()) return leave();
                c.refresh = 1000;
            }
        }
        if (c.gone) return 0;
        if (!fetchturnfiles()) return c.connected ? leave() : 1;
        // The map list comes from the game information inside a turn file, so maps are fetched
        // after the turn files, and once per connection.
        if (!mapsdone) {
            if (!fetchmaps()) return leave();
            mapsdone = true;
        }
        if (newturnsound(c.turn)) clientsound(47);
        const int code = gamescreenframe();
        const int now = ticks();
        const int dt = now - last;
        last = now;
        c.refresh -= dt;
        // Counts the server's clock down between its answers and stops at 0: with 300 ms left, a
        // frame of 400 ms gives 0, not -100.
        if (c.timeleft > 0) c.timeleft = c.timeleft - dt > 0 ? c.timeleft - dt : 0;
        if (settings.autoexit && rnd(1000) < 5) {
            if (rnd(100) < 25) fatalerror("");
            break;
        }
        if (code == GS_EXIT) break;
        // The code carries the nation: 3007 plays nation 7, 2007 does the same from its flag if it
        // is mine, and -2007 opens its features whoever plays it.
        int n = -1;
        if (code >= GS_PLAY && code < GS_PLAY + MAXNATIONS) n = code - GS_PLAY;
        if (code >= GS_FLAG && code < GS_FLAG + MAXNATIONS && c.mine[code - GS_FLAG]) n = code - GS_FLAG;
        if (code <= -GS_FLAG && code > -GS_FLAG - MAXNATIONS) {
            setnetplaymode(1);
            nationfeatures(-code - GS_FLAG, 0, 0);
            setnetplaymode(0);
        }
        if (n >= 0 && c.mine[n] && !playnation(n)) return 1;
    }
    tcpdisconnect();
    if (settings.autoexit) fatalerror("");
    return 1;
}

int tcpclientchoose()
{
    clientstate &c = cl();
    // With -1 the countdown below stays idle until an answer has brought a real time.
    c.timeleft = -1;
    c.refresh = 0;
    int last = ticks();
    for (;;) {
        if (c.gone) return 0;
        if (!c.waiting && c.refresh <= 0) requestinfo();
        if (c.waiting) {
            const int r = tcp_pollpacket();
            if (r >= -1) {
                if (!readinfo()) return 0;
                dbg3("hostmode %d msleft %d\n", c.status, c.timeleft);
                c.refresh = 500;
                if (c.status == PHASE_ACTIVE) return 1;
            }
        }
        if (c.gone) return 0;
        const int code = setupscreenframe();
        const int now = ticks();
        const int dt = now - last;
        last = now;
        c.refresh -= dt;
        if (c.timeleft > 0) {
            c.timeleft -= dt;
            if (c.timeleft <= 0) {
                // Time ran out here: the owed answer is taken and the server gets half a second.
                // The status may still say set-up, so the caller tests it again and asks once
                // more.
                if (!waitinfo()) return 0;
                mysleep(500);
                return 1;
            }
        }
        if (code == 0) continue;
        if (code == SS_DISCONNECT) {
            // Takes the answer still owed before the caller sends its leaving message.
            waitinfo();
            return 0;
        }
        // A choice that sent a message clears the pause, so the next pass asks at once and the
        // screen soon shows the server's view of it.
        if (!setupchoice_client(code)) continue;
        c.refresh = 0;
    }
}
