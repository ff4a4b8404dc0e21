/*
 * Runs the network menu: each pass builds the box, reads one code and hands it to networkchoice,
 * whose nonzero result closes the menu. The global settings carry a choice to the screens it
 * starts: address, port, game name and lobby password are written there first and cleared or put
 * back afterwards. hprevcon is the highest index in use in the list of previous connections, so a
 * negative value means an empty list.
 */
#include "screens/network/netmenu.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "net/client/client.h"
#include "net/prevcons/prevcons.h"
#include "net/server/server.h"
#include "platform/unix/sockets.h"
#include "runtime/boxmsg.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/dialogs/textpages.h"
#include "screens/homes/homes.h"
#include "world/game/settings.h"

namespace {

// A client run from the menu forgets where it connected, so the next
// connection asks again (preset from the remembered files).
void forgetaddress()
{
    // The address is held both in the settings and in the client state, so both copies have to go.
    settings.ipadr[0] = 0;
    settings.port = 0;
    cl().numaddr[0] = 0;
    cl().typedaddr[0] = 0;
    cl().port = 0;
}

void runclient()
{
    // A negative result is an error, 0 starts nothing and a positive one runs the client. The
    // sockets are shut down in all three cases, and the address is cleared last because the client
    // needs it while it runs.
    const int r = enteraddress(0);
    if (r < 0) boxmsg("Network Error");
    if (r > 0) starttcpclient();
    socket_deinit();
    forgetaddress();
}

}  // namespace

void prevcontext(int i, char *buf, int n)
{
    const prevcon &e = prevcons[i];
    // The address "lobby" marks an entry for a lobby game instead of a server. Its password is
    // never written out; five asterisks only tell that there is one.
    if (!std::strcmp(e.address, "lobby")) {
        if (e.password[0]) snprintf(buf, static_cast<size_t>(n), "Lobby: %s  (*****)", e.gname);
        else snprintf(buf, static_cast<size_t>(n), "Lobby: %s", e.gname);
    } else {
        snprintf(buf, static_cast<size_t>(n), "%s:%d (%s)", e.address, e.number, e.gname);
    }
}

// Returns 1 to close the menu and 0 to show it again.
int networkchoice(int code)
{
    if (code == NM_CANCEL) return 1;
    if (code == NM_HELP) {
        textpages(26);
        return 0;
    }
    if (code == NM_CONNECT) {
        runclient();
        return 1;
    }
    if (code == NM_SERVER) {
        startservermenu();
        return 1;
    }
    if (code == NM_LOBBY) {
        lobbymenu();
        return 0;
    }
    if (code == NM_DELETE) {
        // Delete acts on the entry under the pointer, found from the hovered code; with the
        // pointer elsewhere, the range check makes it do nothing.
        const int i = guistep.hoverid - NM_PREV;
        if (i >= 0 && i <= hprevcon) {
            delprevcon(i);
            saveprevcons();
        }
        return 0;
    }
    if (code >= NM_PREV && code <= NM_PREV + hprevcon) {
        // A copy is taken, so the entry stays intact even if the list changes while the lobby or
        // client runs.
        const prevcon e = prevcons[code - NM_PREV];
        if (!std::strcmp(e.address, "lobby")) {
            // The password given with --lgpasswd serves this run's entries;
            // without it the join asks, as the entry keeps none on disk.
            char given[sizeof settings.lgpasswd];
            mystrcpy(given, settings.lgpasswd, sizeof given);
            mystrcpy(settings.gamename, e.gname, sizeof settings.gamename);
            if (e.password[0]) mystrcpy(settings.lgpasswd, e.password, sizeof settings.lgpasswd);
            lobbymenu();
            settings.gamename[0] = 0;
            // The earlier password is put back so that this entry's password does not carry over
            // to the next lobby visit.
            mystrcpy(settings.lgpasswd, given, sizeof settings.lgpasswd);
            return 0;
        }
        mystrcpy(settings.ipadr, e.address, sizeof settings.ipadr);
        settings.port = e.number;
        runclient();
        // The list is read again after the client ends. Unlike a new connection, an opened entry
        // then leads back to the menu.
        loadprevcons();
    }
    return 0;
}

void networkmenu()
{
    loadprevcons();
    for (;;) {
        clearbox();
        boxtitle("Network");
        if (hprevcon >= 0) {
            boxtext(0, "Open Previous Connection");
            for (int i = 0; i <= hprevcon; i++) {
                char t[400];
                prevcontext(i, t, sizeof t);
                boxtext(NM_PREV + i, "%s", t);
                // The first nine entries get the keys 1 to 9, so i = 8 gives '9'; later ones have
                // to be clicked.
                if (i < 9) addshortcut(NM_PREV + i, '1' + i);
            }
            boxline();
        }
        boxtext(0, "Quellvane's Game Server");
        boxtext(NM_LOBBY, "Enter Game Lobby");
        addshortcut(NM_LOBBY, key_return);
        addshortcut(NM_LOBBY, 'e');
        addshortcut(NM_LOBBY, 'o');
        boxline();
        boxtext(0, "Personal Game Server");
        boxtext(NM_SERVER, "Start Game Server");
        addshortcut(NM_SERVER, 's');
        boxtext(NM_CONNECT, "Connect to a Game Server");
        addshortcut(NM_CONNECT, 'c');
        boxline();
        boxtext(NM_CANCEL, "Cancel");
        addshortcut(NM_CANCEL, key_esc);
        // Help and delete have no buttons and are reached by these keys alone.
        addshortcut(NM_HELP, '?');
        addshortcut(NM_DELETE, key_delete);
        showbox(-1, -1);
        const int code = modechange(1, 0);
        clearbox();
        if (networkchoice(code)) return;
    }
}

// Takes the same steps as runclient but leaves the address in the settings and client state as it
// is.
void connectmenu()
{
    const int r = enteraddress(0);
    if (r < 0) boxmsg("Network Error");
    if (r > 0) starttcpclient();
    socket_deinit();
}
