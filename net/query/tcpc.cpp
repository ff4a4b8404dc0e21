/*
 * Connects to one game server as a short-lived client, asks for its state and prints the answer as
 * text. Control runs straight through: connect with retries, send the hello, wait for the
 * information message, read its fields, print them and say goodbye. All reads take from one
 * current packet, so they must follow the order in which the server wrote the fields. Names of
 * nations are not in that message and come from this process's own table.
 */
#include "net/query/tcpc.h"

#include <cstdio>
#include <cstring>

#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/server/server.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"

namespace {

constexpr int CONNECTWAIT = 60000;
constexpr int ANSWERWAIT = 60000;

void bye()
{
    tcp_newpacket();
    tcp_pb(msg::BYE);
    tcp_send(-1);
    // Gives the goodbye up to 40 times 5 ms, 200 ms in all, to leave the send queue before the
    // connection is closed.
    for (int i = 0; i < 40 && tcp_sendqueued(-1) > 0; i++) mysleep(5);
    tcp_closecon(-1);
}

// The next message other than a host status; -1 when none came in time or
// the server closed the connection.
int answer()
{
    // One clock covers the whole wait: a host status is skipped without restarting it, so a stream
    // of them cannot stretch the wait.
    const int start = ticks();
    while (ticks() - start < ANSWERWAIT) {
        if (tpc_ap() != -2) {
            const int type = getbyte();
            if (type == msg::HOSTSTATUS) continue;
            return type;
        }
        mysleep(20);
    }
    return -1;
}

const char *statetext(int controller, int state)
{
    if (state == 2) return "played";
    if (state == 1) return "played, but not finished";
    if (controller == 2) return "AI controlled";
    return "-";
}

}  // namespace

int tcpc()
{
    clearworld(1);
    if (enteraddress(0) <= 0) {
        printf("Connection failed\n");
        return 0;
    }
    printf("Connecting to Server (%s:%d)\n", cl().numaddr, cl().port);
    fflush(stdout);
    const int start = ticks();
    while (!socket_connect(cl().numaddr, cl().port)) {
        if (ticks() - start > CONNECTWAIT) {
            printf("Connection failed\n");
            return 0;
        }
        mysleep(50);
    }
    printf("Waiting for game info\n");
    fflush(stdout);
    tcp_newpacket();
    tcp_pb(msg::HELLO);
    tcp_ps(CLIENTVERSION);
    tcp_send(-1);
    const int type = answer();
    if (type != msg::INFO) {
        printf("wanted info, got crap\n");
        tcp_closecon(-1);
        return 0;
    }
    const int version = getint();
    const int status = getbyte();
    char gname[100], message[5000];
    getstring(gname, sizeof gname);
    getbyte();  // era
    getint();   // game flags
    const int check = getbyte();
    const int timeleft = getint();
    getstring(message, sizeof message);
    unsigned char ctrl[MAXNATIONS], tablea[MAXNATIONS], tableb[MAXNATIONS];
    getbytes(ctrl, MAXNATIONS);
    getbytes(tablea, MAXNATIONS);
    getbytes(tableb, MAXNATIONS);
    const int turnnbr = getint();
    // Tested only after the reads, because the check value lies behind the game name and the flags
    // in the packet.
    if (version > INFOVERSION || version < OLDESTINFOVERSION || check != INFOCHECK || (status != 1 && status != 2)) {
        printf("The server's answer could not be read (version %d, check %d, status %d)\n", version, check, status);
        bye();
        return 0;
    }
    if (message[0]) printf("Message: '%s'\n", message);
    printf("Gamename: %s\n", gname);
    if (status == PHASE_SETUP) {
        printf("Status: Game is being setup\n");
        bye();
        return 0;
    }
    printf("Status: Game is active\n");
    printf("Turn: %d\n", turnnbr);
    printf("Time left: %d ms\n", timeleft);
    for (int n = 5; n < MAXNATIONS; n++) {
        // The server sends the controller as its low byte, so -3 arrives as 253; the signed cast
        // turns it back into -3.
        const int c = static_cast<signed char>(ctrl[n]);
        if (c == 0) continue;
        printf("player %d: %s, %s (%s)\n", n, nation[n].name, nation[n].epithet, statetext(c, tablea[n]));
    }
    fflush(stdout);
    bye();
    return 1;
}
