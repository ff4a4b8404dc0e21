// The network's opening: sockets and transport for a server or a client,
// and the command line's road into the game server.
#include <cstdio>
#include <cstring>

#include "gui/dialogs/prompts.h"
#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/server/passcheck.h"
#include "net/server/server.h"
#include "net/server/srvstate.h"
#include "net/transport/transport.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/gamename.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/hoststatus.h"
#include "world/game/settings.h"

namespace {

// The build capacity of a server: the largest answer it builds without
// growing (file answers grow the buffer to the file's size).
constexpr int SERVERBUILD = 30000000;
char serveraddr[100] = "";

}  // namespace

int enteraddress(int mode)
{
    srvstate &s = srv();
    s.serving = mode == 1;
    for (int c = 0; c < MAXCON; c++) s.conn[c].version = 0;
    if (mode == 1) {
        int port = settings.port;
        if (port < 1024 || port > 65535) {
            if (settings.textonly && port == 0) {
                // A text-only server without a port takes one the system
                // picks and prints it below.
                port = 0;
            } else {
                for (;;) {
                    const int v = askint(1024, 65535, "Enter port number (1024-65535)");
                    if (v <= -2) return 0;
                    if (v >= 1024 && v <= 65535) {
                        port = v;
                        break;
                    }
                    boxmsg("That port number cannot be used. Choose another.");
                }
            }
        }
        // --ipadr on a server chooses the one address it listens on.
        mystrcpy(socketset().listenaddr, settings.ipadr, sizeof socketset().listenaddr);
        if (!socket_init(port, 1)) {
            s.serving = 0;
            return -1;
        }
        tcp_init(8);
        tcp_growbuffer(SERVERBUILD);
        settings.port = socket_port();
        dbg("get ipadr\n");
        if (settings.ipadr[0])
            mystrcpy(serveraddr, settings.ipadr, sizeof serveraddr);
        else if (!socket_myip(serveraddr))
            mystrcpy(serveraddr, "127.0.0.1", sizeof serveraddr);
        dbg("  done (%s)\n", serveraddr);
        if (settings.textonly) {
            printf("IP address: %s  Port number: %d\n", serveraddr, settings.port);
            fflush(stdout);
        }
        return 1;
    }
    if (!socket_init(0, 0)) return -1;
    tcp_init(1);
    return clientaddress();
}

void startservermenu()
{
    const int r = enteraddress(1);
    if (r < 0) boxmsg("Network Error");
    if (r == 0) return;
    if (r > 0) {
        char name[32];
        mystrcpy(name, settings.gamename, sizeof name);
        while (badgamename(name, 0, 0)) {
            char typed[32] = "";
            if (!askstring("Enter game name", typed, 25, 1)) {
                fatalerror("");
                return;
            }
            for (char *p = typed; *p; p++)
                if (*p == ' ') *p = '_';
            if (badgamename(typed, 0, 0))
                boxmsg("That is not a valid game name.\n\nOnly normal filenames can be used.");
            else
                mystrcpy(name, typed, sizeof name);
        }
        tcpserver(name);
    }
    sethoststatussender(nullptr);
    passcheck_stop();
    tcp_closecon(-1);
    fatalerror("");
}
