// Where the client connects: the address and port from the command line,
// or asked with the last ones typed as presets ("ipadr.old" and
// "portnbr.old" in the configuration folder).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/dialogs/prompts.h"
#include "net/client/client.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/boxmsg.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"

int needslookup(const char *address) { return address && address[0] && !(address[0] >= '0' && address[0] <= '9'); }

int resolveaddress(const char *typed, char *num, int n)
{
    if (!needslookup(typed)) {
        mystrcpy(num, typed, n);
        return 1;
    }
    dbg("Performing namelookup...\n");
    const int r = s_namelookup(typed, num, n);
    dbg("namelookup %d %s\n", r, r ? num : "");
    return r;
}

void lastaddress(char *buf, int n)
{
    buf[0] = 0;
    char p[2600];
    snprintf(p, sizeof p, "%s/ipadr.old", confpath);
    if (!fileexists(p)) return;
    const int len = filesize(p);
    // A file as long as the buffer is refused because the closing zero needs a place: with 100
    // bytes, 99 characters still fit.
    if (len <= 0 || len >= n) return;
    // A short read may have left part of the text in the buffer, so the preset is emptied again.
    if (loadfilebuf(p, buf, len) == len) buf[len] = 0;
    else buf[0] = 0;
}

int lastport()
{
    char p[2600], text[16] = "";
    snprintf(p, sizeof p, "%s/portnbr.old", confpath);
    if (!fileexists(p)) return 0;
    const int len = filesize(p);
    if (len <= 0 || len >= static_cast<int>(sizeof text)) return 0;
    if (loadfilebuf(p, text, len) != len) return 0;
    text[len] = 0;
    const int v = std::atoi(text);
    // A saved port outside 1024..65535 counts as none, so "80" gives 0 and the prompt opens empty.
    return v >= 1024 && v <= 65535 ? v : 0;
}

namespace {

int stop()
{
    socket_deinit();
    return 0;
}

}  // namespace

int clientaddress()
{
    clientstate &c = cl();
    // An address already resolved skips the prompt, the lookup and the saving, and only the port
    // is settled.
    if (!c.numaddr[0]) {
        char typed[100] = "";
        if (settings.ipadr[0]) {
            mystrcpy(typed, settings.ipadr, sizeof typed);
        } else {
            lastaddress(typed, sizeof typed);
            if (!askstring("Enter IP address of the Server", typed, 99, 1) || !typed[0]) return stop();
        }
        if (!resolveaddress(typed, c.numaddr, sizeof c.numaddr)) {
            stop();
            boxmsg("%s could not be found. Make sure you entered the correct address", typed);
            return 0;
        }
        // Remembered only after the lookup succeeded, so a name that was not found does not become
        // the next preset.
        mystrcpy(c.typedaddr, typed, sizeof c.typedaddr);
        char p[2600];
        snprintf(p, sizeof p, "%s/ipadr.old", confpath);
        trysavefilestr(p, typed);
    }
    int port = settings.port;
    // A configured port in range passes without a question. Otherwise the prompt returns until the
    // number fits or the player cancels; text that is no number becomes 0 and is asked again, with
    // the saved port as preset and not the rejected entry.
    while (port < 1024 || port > 65535) {
        char text[16] = "";
        const int last = lastport();
        if (last) snprintf(text, sizeof text, "%d", last);
        if (!askstring("Enter port number of the Server", text, 8, 1)) return stop();
        port = std::atoi(text);
    }
    c.port = port;
    char p[2600], text[16];
    snprintf(p, sizeof p, "%s/portnbr.old", confpath);
    snprintf(text, sizeof text, "%d", port);
    trysavefilestr(p, text);
    return 1;
}
