// The client's waits for its server's answers. Every wait keeps the window
// alive and the host status current, ends when the connection is lost, and
// lets the player leave a server that stays connected but never answers.
#include <algorithm>
#include <cstring>

#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/transport/frames.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/network/clientscreens.h"
#include "world/game/settings.h"

namespace {

// The server's socket is gone and nothing it sent is left to read.
bool lost()
{
    return !socket_inuse(-1) && tcp_received() == 0;
}

void giveup(const char *why)
{
    clientstate &c = cl();
    dbg("client: %s\n", why);
    c.gone = 1;
    c.waiting = 0;
    if (c.connected) tcp_closecon(-1);
    c.connected = 0;
}

// The received share of the large packet in transit, 0..1.
float fraction()
{
    const int64_t want = tcp_expectedlen.load();
    if (want <= 0) return 0.0f;
    const float f = static_cast<float>(tcp_receivedlen.load()) / static_cast<float>(want);
    return std::clamp(f, 0.0f, 1.0f);
}

// One pass of a wait: a frame (or a nap without a window). 1 when the
// player chose to leave.
int waitpass(const char *caption, int pct, int napms)
{
    if (settings.textonly) {
        mysleep(napms);
        return 0;
    }
    return clientwaitframe(cl().hoststatus, caption, pct);
}

// The shared loop: ignore is a type to drop (-1 none); caption non-null
// shows the progress box.
int waitloop(int ignore, const char *caption, int base, int span, int limitms)
{
    clientstate &c = cl();
    if (c.gone) return WAITGONE;
    dbg("Waiting for astral packet\n");
    const int start = ticks();
    int last = start;
    int counted = 0;
    for (;;) {
        const int r = tpc_ap();
        if (r != -2) {
            const int type = peekbyte();
            if (type == msg::HOSTSTATUS) {
                getbyte();
                getstring(c.hoststatus, sizeof c.hoststatus);
                continue;
            }
            if (type == ignore) {
                dbg("got ignorepack %d, retry\n", type);
                continue;
            }
            dbg("  got it\n");
            return r;
        }
        if (lost()) {
            giveup("connection to the server was lost");
            lostmessage();
            return WAITGONE;
        }
        if (limitms >= 0) {
            const int now = ticks();
            const int step = now - last;
            last = now;
            if (step <= 9999) counted += step;
            if (counted >= limitms) return -2;
        }
        const int pct = caption ? base + static_cast<int>(fraction() * static_cast<float>(span)) : -1;
        if (waitpass(caption, pct, limitms >= 0 ? 10 : 20)) {
            // The player left a server that does not answer: nothing local
            // is lost, the next connection settles what is on disk.
            tcp_newpacket();
            tcp_pb(msg::BYE);
            tcp_send(-1);
            giveup("left the server while waiting");
            return WAITGONE;
        }
    }
}

}  // namespace

int waitastralpacket() { return waitloop(-1, nullptr, 0, 0, -1); }
int waitastralpacket_ig(int ignore) { return waitloop(ignore, nullptr, 0, 0, -1); }
int waitastralprogress(const char *caption, int base, int span) { return waitloop(-1, caption, base, span, -1); }
int waitastralprogress_ig(int ignore, const char *caption, int base, int span)
{
    return waitloop(ignore, caption, base, span, -1);
}
int waitastralpacket_to(int limitms) { return waitloop(-1, nullptr, 0, 0, limitms < 0 ? 0 : limitms); }

int tcp_pollpacket()
{
    clientstate &c = cl();
    if (c.gone) return -2;
    const int r = tpc_ap();
    if (r == -2) {
        if (c.connected && lost()) {
            giveup("connection to the server was lost");
            lostmessage();
        }
        return -2;
    }
    if (peekbyte() == msg::HOSTSTATUS) {
        getbyte();
        getstring(c.hoststatus, sizeof c.hoststatus);
        return -2;
    }
    return r;
}

void setnetplaymode(int mode) { cl().playmode = mode; }

void tcpdisconnect()
{
    clientstate &c = cl();
    if (!c.connected) return;
    tcp_newpacket();
    tcp_pb(msg::BYE);
    tcp_send(-1);
    // The server's notice, or five seconds: a server that keeps quiet
    // cannot hold the player.
    const int start = ticks();
    while (ticks() - start < 5000) {
        const int r = tpc_ap();
        if (r != -2) {
            if (peekbyte() == msg::HOSTSTATUS) continue;
            break;
        }
        if (lost()) break;
        mysleep(10);
    }
    if (ticks() - start >= 5000) dbg("  timeout %d\n", ticks() - start);
    tcp_closecon(-1);
    c.connected = 0;
    c.waiting = 0;
}
