/*
 * Shows the network client's state, read from the one clientstate behind cl(), and turns the
 * player's answers into codes or yes/no results. The waiting, set-up and game screens handle a
 * single frame per call and must be called again and again, while the connecting and confirmation
 * screens loop until they have an answer. Boxes follow one order: clear, build, show, read the
 * code with modechange. The strip over a turn is drawn directly instead, from the same seat tables
 * as the game screen.
 */
#include "screens/network/clientscreens.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/prompts.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "media/gl/glseam.h"
#include "media/sound/mixer.h"
#include "media/sprite/sprdraw.h"
#include "net/client/client.h"
#include "platform/unix/sockets.h"
#include "runtime/boxmsg.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/timestr.h"
#include "screens/dialogs/questions.h"
#include "screens/turn/turnloop.h"
#include "screens/turn/turnroutines.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

// While a hook is set it replaces its question wholly: no box is drawn and the hook's result is
// passed on unchanged.
int (*askpasswordhook)(const char *title, char *buf, int size) = nullptr;
int (*conflicthook)(int nation) = nullptr;

namespace {

constexpr int LEAVEID = 9;
// Measured in ticks(), which counts milliseconds here, so this is 60 seconds.
constexpr int CONNECTWAIT = 60000;

}  // namespace

// A percentage appears only together with a caption, and with neither caption nor host a plain
// waiting line is shown. Codes other than Escape return 0, and after Escape the answer to the
// question is the result, so a declined question lets the wait go on.
int clientwaitframe(const char *host, const char *caption, int pct)
{
    clearbox();
    if (caption) {
        boxtitle("Varnholde 6");
        boxtext(0, "%s", caption);
        if (pct >= 0) boxtext(0, "%d%%", pct);
    }
    if (host && host[0]) boxtext(0, "Host: %s", host);
    if (!caption && !(host && host[0])) boxtext(0, "Waiting for the server");
    addshortcut(LEAVEID, key_esc);
    showbox(-1, -1);
    const int r = modechange(0, 0);
    clearbox();
    if (r != LEAVEID) return 0;
    return confirm("Disconnect from the server?");
}

namespace {
constexpr const char *SERVERLOST = "The connection to the server was lost.";
const char *losttext = SERVERLOST;
}  // namespace

void lostmessage() { boxmsg("%s", losttext); }
// The pointer is kept and the text is not copied, so the text must stay valid until another is
// set; null brings back the standard message.
void setlosttext(const char *text) { losttext = text ? text : SERVERLOST; }

void clientnotice(const char *fmt, ...)
{
    char text[1200];
    va_list ap;
    va_start(ap, fmt);
    // Text beyond 1199 characters is cut off, and the buffer still ends in a null.
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    // The finished text goes through "%s", so a percent sign in it is not read as a format again.
    boxmsg("%s", text);
}

void clientnotice_transient(const char *text)
{
    dbg("%s\n", text);
    // In text-only mode the line goes to the debug log and no box is drawn.
    if (settings.textonly) return;
    clearbox();
    boxtext(0, "%s", text);
    showbox(-1, -1);
    modechange(0, 0);
    clearbox();
}

void clientsound(int sample)
{
    if (!settings.turnsound || settings.soundmode == 0) return;
    playsample(sample, 255, 128, 0);
}

int askpassword(const char *title, char *buf, int size)
{
    if (askpasswordhook) return askpasswordhook(title, buf, size);
    return askstring2(title, buf, size, 1);
}

// Tries to connect once per frame, so the Cancel button is answered between tries. The outer loop
// stands for one waiting period: when it runs out, the failure box decides between a new period
// and giving up.
int connectingscreen()
{
    clientstate &c = cl();
    for (;;) {
        const int start = ticks();
        while (ticks() - start < CONNECTWAIT) {
            if (socket_connect(c.numaddr, c.port)) return 1;
            // Without a screen there is no Cancel, so the loop just sleeps briefly between tries;
            // when the time is up the function returns 0 without asking for a retry.
            if (settings.textonly) {
                mysleep(50);
                continue;
            }
            clearbox();
            boxtitle("Connecting to Server");
            boxtext(0, "This might take some time...");
            // A typed host name is shown with the numeric address in brackets. If the player typed
            // the numeric address itself, it is shown once.
            if (c.typedaddr[0] && std::strcmp(c.typedaddr, c.numaddr) != 0)
                boxtext(0, "IP address: %s (%s)", c.typedaddr, c.numaddr);
            else
                boxtext(0, "IP address: %s", c.numaddr);
            boxtext(0, "Port number: %d", c.port);
            boxline();
            boxtext(LEAVEID, "Cancel");
            addshortcut(LEAVEID, key_esc);
            showbox(-1, -1);
            const int r = modechange(0, 0);
            clearbox();
            if (r == LEAVEID) return 0;
        }
        if (settings.textonly) return 0;
        for (;;) {
            clearbox();
            boxtitle("Connection Failed");
            char text[600];
            snprintf(text, sizeof text,
                     "The Varnholde server or your connection to the internet might be down. Also make sure you "
                     "entered the correct ip-address (%s) and port number (%d).",
                     c.numaddr, c.port);
            boxtextwidth(0, 500, text);
            boxline();
            boxtext(1, "Retry");
            boxtext(LEAVEID, "Cancel");
            addshortcut(1, key_return);
            addshortcut(LEAVEID, key_esc);
            showbox(-1, -1);
            const int r = modechange(1, 0);
            clearbox();
            if (r == LEAVEID) return 0;
            // This leaves the inner loop only, so the outer loop takes a new start time and the
            // full wait begins again.
            if (r == 1) break;
        }
    }
}

// Codes other than 1 and 2 build the box again, so the caller gets a definite yes or no.
int confirmnations()
{
    const clientstate &c = cl();
    for (;;) {
        clearbox();
        boxtitle("Play the following nation(s)");
        for (int n = 0; n < MAXNATIONS; n++)
            if (c.mine[n]) boxtext(0, "%s", nation[n].name);
        boxline();
        boxtext(1, "Yes");
        boxtext(2, "No, reselect nations");
        addshortcut(1, key_return);
        addshortcut(1, 'y');
        addshortcut(2, 'n');
        showbox(-1, -1);
        const int r = modechange(1, 0);
        clearbox();
        if (r == 1) return 1;
        if (r == 2) return 0;
    }
}

int conflictquestion(int n)
{
    if (conflicthook) return conflicthook(n);
    char text[200];
    snprintf(text, sizeof text, "Local moves and moves done on the server for %s are different", nation[n].name);
    const int r = askbox("Conflict", text, "Send local moves to server", "Retrieve moves from server", nullptr, 1);
    // Results other than the two buttons become 0, so the caller need not know what askbox gives
    // for a closed box.
    return r == 1 || r == 2 ? r : 0;
}

namespace {

// Marks of a seat: not played, played unfinished, played.
const char *statemark(int state)
{
    // A played turn gets blanks as wide as the marks, which keeps the rows aligned. States other
    // than 1 and 2 are marked as not played.
    if (state == 2) return "   ";
    if (state == 1) return "[~]";
    return "[*]";
}

// The nation's flag at the height of its row's text, a plain patch of the
// same place for a nation without a flag picture.
void rowflag(int code, int n)
{
    // A negative number means no picture. Picture and patch carry the same code, so the row can be
    // clicked either way.
    const int nr = nationflag(n);
    if (nr >= 0) boxsprite(code, 8, nr, 4);
    else boxrect(code, 14, 0.35f, 0.33f, 0.3f, 0.8f);
    boxgap(4);
}

}  // namespace

// Builds two lists in one box: first the state of the seats, then the player's own nations as
// buttons that start a turn. A host status takes the place of the countdown when both are there.
void buildgamescreen()
{
    const clientstate &c = cl();
    clearbox();
    boxtitle("%s (turn nbr %d)", c.gname, c.turn);
    if (c.hoststatus[0])
        boxtext(0, "Host: %s", c.hoststatus);
    else if (c.timeleft > 0)
        boxtext(0, "%s until next hosting", timestr(c.timeleft));
    boxline();
    int rows = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        const int k = c.ctrl[n];
        // Seats with other control values get no row. Of the three shown, 2 is a computer player
        // and has no played mark.
        if (k != 1 && k != 2 && k != -2) continue;
        // A new column starts after 32 rows, 300 further right: row 32 goes to 300 and row 64 to
        // 600. Rows shown are counted, not nation numbers.
        if (rows > 0 && rows % 32 == 0) boxtab(static_cast<float>(300 * (rows / 32)));
        rows++;
        // The flag is the nation's button; the marks after it say who has
        // not played and which seats a connection plays.
        setnewlinemode(0);
        rowflag(GS_FLAG + n, n);
        if (k == 2) {
            boxtextdimif(0, "%s is computer controlled", nation[n].name);
            // Line breaks must be turned on again before the continue too, or the next row would
            // run on from this one.
            setnewlinemode(1);
            continue;
        }
        boxtext(GS_FLAG + n, "%s%s", statemark(c.tablea[n]), c.tableb[n] ? "@" : "");
        if (c.tablea[n] == 2)
            boxtext(0, "%s has played its turn", nation[n].name);
        else if (c.tablea[n] == 1)
            boxtext(0, "%s has played its turn, but it's marked as unfinished", nation[n].name);
        else
            boxtext(0, "%s has not played its turn", nation[n].name);
        setnewlinemode(1);
    }
    boxline();
    bool first = true;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!c.mine[n]) continue;
        // A leading dash marks a nation for which hascurrentorders holds.
        if (hascurrentorders(n))
            boxtext(GS_PLAY + n, "- %s", nation[n].name);
        else
            boxtext(GS_PLAY + n, "%s", nation[n].name);
        char tip[120];
        snprintf(tip, sizeof tip, "Play a turn for %s", nation[n].name);
        boxtooltipstr(tip);
        // Enter is given to the first of the player's nations alone; the others have the key of
        // their first letter.
        if (first) addshortcut(GS_PLAY + n, key_return);
        first = false;
        const char k = nation[n].name[0];
        // Letter keys are registered in lower case, so a name starting with A or a answers to 'a'.
        // A name that starts with another character gets no letter key.
        if (k >= 'A' && k <= 'Z') addshortcut(GS_PLAY + n, k - 'A' + 'a');
        else if (k >= 'a' && k <= 'z') addshortcut(GS_PLAY + n, k);
    }
    boxline();
    boxtext(GS_EXIT, "Exit");
    addshortcut(GS_EXIT, key_esc);
    showbox(-1, -1);
}

int gamescreenframe()
{
    buildgamescreen();
    return modechange(0, 5);
}

// Lists the named nations of the game's era, apart from those with control value -3. A computer's
// nation is dimmed and has no code for its name, while human and open ones can be clicked.
int setupscreenframe()
{
    const clientstate &c = cl();
    clearbox();
    boxtitle("Select which nation to play");
    // Milliseconds are rounded to the nearest second: 1499 shows 1 and 1500 shows 2.
    if (c.timeleft > 0) boxtext(0, "Time left: %d seconds", (c.timeleft + 500) / 1000);
    const bool teams = (c.gameflags & 0x80) != 0;
    bool human = false;
    for (int n = 0; n < MAXNATIONS; n++) {
        const int k = c.ctrl[n];
        if (!nation[n].name[0] || k == -3) continue;
        if (nation[n].era != c.era) continue;
        if (k == 1) human = true;
        const char *who = k == 1 ? "human" : k == 2 ? "AI" : "open";
        if (k == 2) boxtextdimif(0, "%s", nation[n].name);
        else boxtext(SS_NATION + n, "%s", nation[n].name);
        boxtext(0, "%s", who);
        if (teams) {
            // On this screen tablea holds the team number, 0 for none, and tableb the disciple
            // mark. The game screen reads the same two tables as turn state and connection mark.
            if (c.tablea[n]) boxtext(SS_TEAM + n, "team %d", c.tablea[n]);
            else boxtext(SS_TEAM + n, "---");
            boxtext(SS_ROLE + n, "%s", c.tableb[n] ? "disciple" : "pretender");
        }
    }
    boxline();
    // Starting needs both the right to start and at least one human among the nations listed.
    if (human && c.maystart) {
        boxtext(SS_START, "Start Game");
        boxtooltipstr("This will create and start the game. Don't press this button until everyone has uploaded their gods.");
    }
    boxtext(SS_DISCONNECT, "Disconnect");
    boxtooltipstr("Use this option if you wish to disconnect. You can reconnect and play your turn at a later time when the game has started.");
    addshortcut(SS_DISCONNECT, key_esc);
    showbox(-1, -1);
    return modechange(0, 0);
}

std::string striptimer(int timeleft)
{
    // The upper limit is one millisecond short of an hour, so a full hour is already hidden.
    if (timeleft < 1 || timeleft > 3599999) return "";
    // Half a second is taken off but never below zero: 5000 becomes 4500, and 300 becomes 0.
    const int shown = timeleft - 500 > 0 ? timeleft - 500 : 0;
    return timestr(shown);
}

std::string netinfostrip()
{
    const clientstate &c = cl();
    std::string s;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (c.ctrl[n] != 1 && c.ctrl[n] != -2) continue;
        // The table's states are renumbered for the text: 2 becomes 0, 1 becomes 2 and the rest
        // become 1. Seat 5 played and seat 8 not played give "5:0 8:1 ", with the timer after
        // them.
        const int mark = c.tablea[n] == 2 ? 0 : c.tablea[n] == 1 ? 2 : 1;
        s += std::to_string(n) + ":" + std::to_string(mark) + " ";
    }
    const std::string t = striptimer(c.timeleft);
    if (!t.empty()) s += "timer " + t;
    return s;
}

void drawnetinfo()
{
    clientstate &c = cl();
    // This return also skips the timer warning at the end, so hiding the strip silences that
    // sound.
    if (c.playmode != 1 || !settings.netinfo || settings.textonly) return;
    float x = static_cast<float>(virtw) - 24;
    const float y = static_cast<float>(virth) - 24;
    // Drawn from the right edge leftwards, with the highest nation first, so the flags read in
    // rising order from left to right. Each seat takes 20: a flag 16 wide and a gap of 4.
    for (int n = MAXNATIONS - 1; n >= 0; n--) {
        if (c.ctrl[n] != 1 && c.ctrl[n] != -2) continue;
        const int flag = nationflag(n);
        if (flag >= 0) {
            // The colour is set back to white so that the last one drawn does not tint the flag;
            // without a GL context the call is left out.
            if (glhascontext()) glColor4f(1, 1, 1, 1);
            dsa_std(8, flag, 0, x, y, 16, 12);
        } else {
            // A nation without a flag picture keeps its place in the strip.
            drawrectcol(x, y, 16, 12, 0.35f, 0.33f, 0.3f, 0.8f);
        }
        // A seat that has not played gets a red mark and an unfinished turn a yellow one. At 6
        // wide and 5 in, the mark is centred on the flag.
        if (c.tablea[n] == 0) drawrectcol(x + 5, y - 6, 6, 4, 1, 0.2f, 0.2f, 1);
        if (c.tablea[n] == 1) drawrectcol(x + 5, y - 6, 6, 4, 1, 0.9f, 0.2f, 1);
        x -= 20;
    }
    const std::string t = striptimer(c.timeleft);
    // By now x has moved one step past the leftmost flag, so the text keeps clear of however many
    // flags there are.
    if (!t.empty()) drawtext(x - 60, y, 14, t.c_str(), 1, 1, 1, 1);
    // The warning step is worked out before inturn is looked at, so it is called on each drawn
    // frame, with warnat as its memory between frames; the sound itself needs a turn in progress.
    if (timerwarnstep(c.timeleft, settings.timerwarn, &c.warnat) && inturn) clientsound(48);
}
