/*
 * Builds the lobby's two boxes, the game list and the server status, from the lobby table and a
 * status record. It handles no input itself: each item gets a code, and the caller's loop reads
 * the code and acts on it. Building the list also stores which record each row shows, and
 * lobbyrowat reads that store, so a row code has meaning only against the latest build.
 */
#include "screens/lobby/lobbyscreens.h"

#include <array>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "runtime/exit.h"

namespace {

// The rows of the last build: the record each shows.
std::array<int, LB_MAXROWS> listed{};
int nlisted = 0;

}  // namespace

int lobbyrowat(int row)
{
    // The bound is nlisted, not the array's size, since entries past it are left from a longer
    // list.
    if (row < 0 || row >= nlisted) return -1;
    return listed[row];
}

int buildlobbyscreen(const char *filter, int64_t me, int refreshgrey)
{
    clearbox();
    boxtitle("Network Lobby");
    boxtext(LB_CREATE, "Create New Game");
    boxtooltipstr("Game created here will be saved automatically on Quellvane's game server. Old games will be "
                  "deleted after about 3 weeks inactivity or you can delete your old games manually.");
    addshortcut(LB_CREATE, 'c');
    if (refreshgrey) setitemgrey(0.5f);
    // While grey the item has code 0 and gets no shortcut, so it cannot be chosen.
    boxtext(refreshgrey ? 0 : LB_REFRESH, "Refresh");
    if (refreshgrey) setitemgrey(0);
    else addshortcut(LB_REFRESH, 'r');
    boxtext(LB_FILTER, "Filter: %s", filter ? filter : "");
    addshortcut(LB_FILTER, 'f');
    addshortcut(LB_STATUS, 'i');
    boxtext(LB_EXIT, "Exit");
    addshortcut(LB_EXIT, key_esc);
    boxline();
    boxtext(0, "Existing Games");
    nlisted = lobbyrows(filter, me, listed.data(), LB_MAXROWS);
    for (int r = 0; r < nlisted; r++) {
        const lobbygame &g = lobbyrec(listed[r]);
        char name[1200], st[40];
        lobbyrowname(g, name, sizeof name);
        // Newline mode 0 keeps the name, "[password]" and "<del>" on one line; mode 1 is set back
        // before the status, which ends the row.
        setnewlinemode(0);
        boxtext(LB_GAME + r, "%s", name);
        if (g.flags & LGF_PASSWORD) boxtext(0, "[password]");
        if (me != 0 && g.creator == me) boxtext(LB_DEL + r, "<del>");
        setnewlinemode(1);
        boxtext(0, "%s", lobbystatustext(g.status, st, sizeof st));
    }
    showbox(-1, -1);
    return nlisted;
}

void buildlobbystatus(const lobbyserverstatus &s)
{
    clearbox();
    boxtitle("Network Server Status");
    boxtext(0, "Version: %d", s.version);
    boxtext(0, "Number of games: %d", s.games);
    boxtext(0, "Active games: %d", s.active);
    boxtext(0, "Connections: %d", s.connections);
    boxtext(0, "Mem free: %d MB", s.memmb);
    // Shows at most three lines, whatever count the server sent.
    for (int i = 0; i < s.lines && i < 3; i++) boxtext(0, "%s", s.line[i]);
    boxline();
    boxtext(1, "Ok");
    addshortcut(1, key_return);
    addshortcut(1, key_esc);
    showbox(-1, -1);
}
