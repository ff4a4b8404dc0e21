/*
 * Starts and stops the packet transport, accepts and closes connections, and resets their shared
 * state. Receiving state and sockets change under the socket lock, while queued packets and
 * part-wise sends are purged after its release. A slot's generation ties a close to one peer, so
 * packets queued for the slot's next peer survive the purge. tcp_init has to create the semaphores
 * before a connection can be accepted; tcp_closecon and tcp_deinit also cope without them.
 */
#include "net/transport/transport.h"

#include <cstdlib>

#include "net/packet/packet.h"
#include "net/transport/tcpstate.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"

tcpglobals &tg()
{
    static tcpglobals g;
    return g;
}

tcplimits &tcplimit()
{
    static tcplimits l;
    return l;
}

framebounds boundsnow()
{
    framebounds b;
    b.server = socket_serving();
    if (b.server) b.frame = tcplimit().framebound;
    return b;
}

int tcp_faultcloses() { return tg().faultcloses; }

void dropcon(int conn, uint32_t gen, const char *why)
{
    semwait(tg().socklock);
    // A send thread reports its fault after releasing its locks, so the slot may have been closed
    // or reused by now; another generation means nothing is closed or purged.
    const bool same = socket_inuse(conn) && socket_gen(conn) == gen;
    if (same) closelocked(conn, why);
    sempost(tg().socklock);
    if (same) {
        purgesend(conn, gen);
        purgeparts(conn, gen);
    }
}

void tcp_init(int nthreads)
{
    dbg("tcp_init\n");
    tcpglobals &g = tg();
    // The semaphores outlive tcp_deinit and a later start reuses them. The work count begins at 0,
    // as nothing is queued; the locks begin at 1, meaning free.
    if (!g.work) {
        g.work = createsem(0);
        g.sendlock = createsem(1);
        g.recvlock = createsem(1);
        g.partlock = createsem(1);
        g.socklock = createsem(1);
        fatalif(!g.work || !g.sendlock || !g.recvlock || !g.partlock || !g.socklock, "tcp_init: no semaphores");
    }
    semwait(g.socklock);
    forgetall();
    sempost(g.socklock);
    tcp_expectedlen = 0;
    tcp_receivedlen = 0;
    tcp_setstarted(1);
    startsendthreads(nthreads);
    startrecthread();
}

void tcp_deinit()
{
    dbg("tcp_deinit\n");
    tcpglobals &g = tg();
    tcp_setstarted(0);
    if (!g.work) return;
    // The receive thread ends at its next pass; a later start makes a new one.
    if (g.recrunning == 1) g.recrunning = 2;
    while (g.recrunning != 0) mysleep(1);
    semwait(g.socklock);
    forgetall();
    sempost(g.socklock);
    clearreceived();
    // Called without the socket lock, because it waits for send threads that may need that lock to
    // finish a write.
    clearsendqueue();
    clearallparts();
    std::free(tcp_takecurrent());
    tcp_freebuild();
    tcp_expectedlen = 0;
    tcp_receivedlen = 0;
}

int tcp_accept()
{
    fatalif(!tcp_started(), "tcp not inited");
    semwait(tg().socklock);
    const int slot = socket_accept();
    if (slot >= 0) {
        recvstate &st = rstate(slot);
        resnewpack(st);
        st.inpos = st.inlen = 0;
    }
    sempost(tg().socklock);
    if (slot < 0) return -1;
    clearparts(slot);
    // Whatever still waits for the slot's old peer never reaches the new one.
    purgesend(slot, 0);
    return slot;
}

void tcp_closecon(int conn)
{
    if (conn < -1 || conn >= MAXCON) return;
    if (!tg().socklock) {
        socket_close(conn);
        return;
    }
    semwait(tg().socklock);
    // Read before the close, so that the purges below name the peer that is leaving.
    const uint32_t gen = socket_gen(conn);
    if (conn == -1) {
        forgetall();
    } else {
        recvstate &st = rstate(conn);
        resnewpack(st);
        st.inpos = st.inlen = 0;
    }
    socket_close(conn);
    sempost(tg().socklock);
    purgesend(conn, conn == -1 ? 0 : gen);
    purgeparts(conn, conn == -1 ? 0 : gen);
}
