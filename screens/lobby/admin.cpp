// The administration of a lobby game: for its creator the host schedule,
// the time left, reverting a turn, forcing a hosting, the victory settings
// and the game's message; for everyone the administration log.
#include <cstdio>
#include <cstring>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "net/client/client.h"
#include "net/lobby/lobbymsg.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/server/serverscreens.h"

namespace {

// The lines of the log window: the last ones when the log is long.
constexpr int LOGLINES = 400;

// Sends one lobby message: the type as its first field, then a single number. The reverting of a
// turn and both victory settings go out this way.
void sendshort(int type, int v)
{
    tcp_newpacket();
    tcp_pb(type);
    tcp_ps(v);
    tcp_send(-1);
}

// Edits a copy of the schedule and writes it back into the game record before the packet is built.
// That order matters: buildlgschedule is handed only the record, so building first would send the
// old schedule.
void setschedule(lobbygame &g)
{
    schedulerec s = lgschedof(g);
    hostschedule(s, 2);
    lgsetschedule(g, s);
    dbg("tcp_hostschedule (qh %d)\n", g.quickhost);
    dbg("sendhostschedule to %d for lg %d (qh %d)\n", -1, lp().mylg, g.quickhost);
    tcp_newpacket();
    tcp_pb(lmsg::SETSCHEDULE);
    buildlgschedule(g);
    tcp_send(-1);
}

// The answer is checked again after the prompt, so a number outside 0..900 leaves without sending
// anything. Zero hours is a valid answer. The packet carries seconds: 5 hours go out as 18000.
void settimeleft(lobbygame &g)
{
    const int h = askint(0, 900, "Hours left until next hosting");
    if (h < 0 || h > 900) return;
    tcp_newpacket();
    tcp_pb(lmsg::SETTIMELEFT);
    tcp_pi(h * 3600);
    tcp_send(-1);
    g.timeleft = h > 0 ? h * 3600 * 1000 : 1;
}

// A number for the victory settings: sent when it lies in 1..999.
void asknumbersend(int type, const char *title, const char *question)
{
    // The title appears only in the debug log; the player sees the question. An answer outside
    // 1..999 sends nothing.
    const int v = askint(1, 999, question);
    if (v < 1 || v > 999) return;
    dbg("%s: %d\n", title, v);
    sendshort(type, v);
}

}  // namespace

// Asks, sends the request and waits for the reply; the local record changes only once the reply
// reports success. If the wait ends with WAITGONE, the turn and quick host stay as they were.
void lobbyrevertturn()
{
    lobbygame &g = mylobbygame();
    if (!confirm("Are you sure you want to revert to turn %d?  This action is irreversible.", g.turn - 1)) return;
    // The number sent is the current turn, not the target: at turn 12 the question names turn 11
    // and the packet carries 12.
    sendshort(lmsg::REVERT, g.turn);
    if (lobbyawait(lmsg::REVERTED, "Reverting Turn", "wanted revert reply, got junk (%d)\n") == WAITGONE) return;
    // The result is read from the reply that the wait has just brought in. Above zero means
    // reverted; zero or less is shown as the failure code.
    const int r = getshort();
    if (r > 0) {
        g.turn--;
        g.quickhost = 0;
        boxmsg("Turn reverted. Quick host has been disabled.");
    } else {
        boxmsg("Revert turn failed (%d)", r);
    }
}

void lobbyreadlog()
{
    lobbysend(lmsg::ADMINLOGREQ);
    if (lobbyawait(lmsg::ADMINLOG, "Downloading Administration Log", "wanted admin-log, got junk (%d)\n") == WAITGONE)
        return;
    const int len = getint();
    // A length the packet does not hold counts as an empty log.
    if (len < 2 || len > 9999999 || len > tcp_remaining()) {
        boxmsg("Admin log is empty");
        return;
    }
    // One byte more than the log, for the closing zero that buildadminlog needs to find the end of
    // the text.
    std::vector<char> text(static_cast<size_t>(len) + 1);
    getbytes(text.data(), len);
    text[static_cast<size_t>(len)] = 0;
    // The box is built anew after each code other than Ok; the text is downloaded only once.
    for (;;) {
        buildadminlog(text.data());
        if (modechange(0, 5) == LA_OK) return;
    }
}


void buildadminlog(const char *text)
{
    clearbox();
    boxtitle("Admin Log");
    // Only the last lines are shown: the log of an old game is long.
    int lines = 0;
    for (const char *p = text; *p; p++) lines += *p == '\n';
    const char *p = text;
    // Moves p just past the surplus newlines. With 1000 newlines skip starts at 600 and p stops
    // after the 600th, leaving 400 lines and any unfinished last one. A short log gives zero or
    // less and is shown from its start.
    for (int skip = lines - LOGLINES; skip > 0 && *p; p++) skip -= *p == '\n';
    while (*p) {
        const char *end = std::strchr(p, '\n');
        const int n = end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
        char line[1000];
        // At most 999 characters fit beside the closing zero; the rest of a longer line is
        // dropped, since p next jumps past its newline.
        std::snprintf(line, sizeof line, "%.*s", n < 999 ? n : 999, p);
        // Control characters such as tabs become spaces. The unsigned cast keeps bytes from 128 up
        // from counting as negative and being blanked too.
        for (char *c = line; *c; c++)
            if (static_cast<unsigned char>(*c) < 32) *c = ' ';
        // Empty lines are left out, but one holding just a carriage return is a space by now and
        // is kept.
        if (line[0]) boxtextstr(0, line);
        if (!end) break;
        p = end + 1;
    }
    boxline();
    boxtext(LA_OK, "Ok");
    addshortcut(LA_OK, key_return);
    addshortcut(LA_OK, key_esc);
    showbox(-1, -1);
}

// Only builds the box; lobbyadmin acts on the codes. With mayrule zero just the log and Ok can be
// chosen.
void buildadminscreen(int lg, int mayrule)
{
    const lobbygame &g = lobbyrec(lg);
    clearbox();
    boxtitle("Administration (%s)", g.name);
    if (g.message[0]) boxtext(0, "%s", g.message);
    boxtext(0, "The game's status page is %s.html on the lobby server", g.name);
    boxtext(0, "Games on the lobby server are deleted automatically after about 3 weeks of inactivity");
    boxline();
    if (mayrule) {
        boxtext(LA_SCHEDULE, "Set host schedule");
        boxtext(LA_TIMELEFT, "Set current time left");
        boxtooltipstr("Change the number of hours left until the next hosting. The schedule will resume as normal "
                      "afterwards.");
        // Turn 2 is the lowest that can be reverted, so the target is never below 1.
        if (g.turn >= 2) boxtext(LA_REVERT, "Revert latest turn (turn %d -> %d)", g.turn, g.turn - 1);
        // A finished game still offers the schedule, the time left and the revert, but no forced
        // hosting, victory settings or message.
        if (g.status != LGST_FINISHED) {
            boxtext(LA_FORCEHOST, "Force host");
            boxtext(LA_ASCPOINTS, "Set number of Ascension Points required to win (%d)", g.set.ascpoints);
            boxtooltipstr("This number of Ascension Points will be required to win (0=don't change)");
            boxtext(LA_CATACLYSM, "Set cataclysm turn (%d)", g.set.cataclysm);
            boxtooltipstr("The cataclysm will start at this turn (0=don't change, 999=cataclysm off)");
            boxtext(LA_MESSAGE, "Alter lobby message");
            addshortcut(LA_MESSAGE, 'm');
        }
    } else {
        boxtext(0, "Settings can only be changed by the game's creator");
    }
    boxline();
    boxtext(LA_LOG, "Read administration log");
    addshortcut(LA_LOG, 'l');
    boxtext(LA_OK, "Ok");
    addshortcut(LA_OK, key_return);
    addshortcut(LA_OK, key_esc);
    showbox(-1, -1);
}

void lobbyadmin(int lg)
{
    for (;;) {
        // Tested on every pass, because an action below may have waited for the server and come
        // back with the connection gone.
        if (cl().gone) return;
        lobbygame &g = mylobbygame();
        // A player number of 0 never counts as the creator, even if the game's creator field is 0
        // as well.
        const int mayrule = lp().me != 0 && g.creator == lp().me;
        buildadminscreen(lg, mayrule);
        const int code = modechange(0, 5);
        if (code == LA_OK) return;
        if (code == LA_LOG) {
            lobbyreadlog();
            continue;
        }
        // Every code past this point changes the game, so it is dropped here for anyone but the
        // creator, whatever the box offered.
        if (!mayrule) continue;
        switch (code) {
        case LA_SCHEDULE: setschedule(g); break;
        case LA_TIMELEFT: settimeleft(g); break;
        case LA_REVERT:
            if (g.turn >= 2) lobbyrevertturn();
            break;
        case LA_FORCEHOST:
            // No reply is awaited, so the box reports only that the command was sent.
            lobbysend(lmsg::FORCEHOST);
            boxmsg("Force host command sent");
            break;
        case LA_ASCPOINTS:
            asknumbersend(lmsg::ASCPOINTS, "Force Ascension Points", "Ascension Points required (1-999)");
            break;
        case LA_CATACLYSM:
            asknumbersend(lmsg::CATACLYSM, "Force change cataclysm start", "Cataclysm start turn (1-999, 999=off)");
            break;
        case LA_MESSAGE: lobbysetmessage(); break;
        default: break;
        }
    }
}
