// The receive thread and the receive queue.
#include <cstdlib>
#include <cstring>

#include "net/packet/packet.h"
#include "net/transport/tcpstate.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// Whole packets wait here for the main thread. The queue is deeper than
// the old sixteen, so that a server answering a thousand clients is never
// held up by the receive thread sleeping on a full queue; its bytes are
// bounded too, so that it never holds more than a few large packets.
constexpr int RQCAP = 1024;
constexpr int64_t RQBYTES = 64 << 20;

struct recvqueue {
    recventry e[RQCAP];
    int first = 0, n = 0;
    int64_t bytes = 0;
};

recvqueue &rq()
{
    static recvqueue *q = new recvqueue;
    return *q;
}

recvstate *states()
{
    static recvstate *s = new recvstate[NIDX];
    return s;
}

bool rqfull()
{
    recvqueue &q = rq();
    semwait(tg().recvlock);
    const bool full = q.n >= RQCAP || (q.n > 0 && q.bytes >= RQBYTES);
    sempost(tg().recvlock);
    return full;
}

void pushreceived(const recventry &e)
{
    recvqueue &q = rq();
    for (;;) {
        semwait(tg().recvlock);
        if (q.n < RQCAP && (q.n == 0 || q.bytes < RQBYTES)) {
            q.e[(q.first + q.n) % RQCAP] = e;
            q.n++;
            q.bytes += e.len;
            sempost(tg().recvlock);
            return;
        }
        sempost(tg().recvlock);
        if (tg().recrunning != 1) {
            std::free(e.data);
            return;
        }
        mysleep(1);
    }
}

// The socket as a frame source, with a small read-ahead for the headers.
struct sockctx {
    int conn;
    recvstate *st;
};

int sockread(void *ctx, void *buf, int max)
{
    auto *c = static_cast<sockctx *>(ctx);
    recvstate &st = *c->st;
    if (st.inpos < st.inlen) {
        const int n = st.inlen - st.inpos < max ? st.inlen - st.inpos : max;
        std::memcpy(buf, st.in + st.inpos, static_cast<size_t>(n));
        st.inpos += n;
        return n;
    }
    if (max >= 512) return socket_read(c->conn, buf, max);
    const int n = socket_read(c->conn, st.in, sizeof st.in);
    if (n <= 0) return n;
    st.inpos = 0;
    st.inlen = n;
    return sockread(ctx, buf, max);
}

void forget(recvstate &st)
{
    resnewpack(st);
    st.inpos = st.inlen = 0;
}

// What one pass decided to close, purged of its queued packets and parts
// after the socket lock is let go.
struct passlog {
    closing c[64];
    int n = 0;
    void add(int conn, uint32_t gen)
    {
        if (n < 64) c[n++] = {conn, gen};
    }
    void purge()
    {
        for (int i = 0; i < n; i++) {
            purgesend(c[i].conn, c[i].gen);
            purgeparts(c[i].conn, c[i].gen);
        }
        n = 0;
    }
};

void logfault(int conn, const char *what, const char *fate)
{
    char peer[64];
    socket_peername(conn, peer, sizeof peer);
    dbg("connection %d (%s): %s, %s\n", conn, peer, what, fate);
}

// Socket lock held: closes the connection whose unfinished frame holds the
// most, while the process is over its memory budget.
void keepbudget(passlog &pl)
{
    while (framebytes > tcplimit().budget) {
        int worst = -1;
        int64_t most = 0;
        for (int a = 0; a <= socket_highest(); a++) {
            recvstate &s = states()[a];
            if (s.cap > most) {
                most = s.cap;
                worst = a;
            }
        }
        if (worst < 0) return;
        logfault(worst, "largest unfinished frame while over the memory budget", "closed");
        pl.add(worst, socket_gen(worst));
        forget(states()[worst]);
        tg().faultcloses++;
        socket_close(worst);
    }
}

// Socket lock held: closes connections silent inside a frame too long.
void closestalled(passlog &pl, int now)
{
    for (int a = 0; a <= socket_highest(); a++) {
        recvstate &s = states()[a];
        if (s.progress < 0 || !socket_inuse(a)) continue;
        if (now - s.lastbyte <= tcplimit().stallms) continue;
        logfault(a, "silent inside a frame", "closed");
        pl.add(a, socket_gen(a));
        forget(s);
        tg().faultcloses++;
        socket_close(a);
    }
}

constexpr int PERPASS = 8;  // packets one connection may deliver in a pass

// Reads what one connection has; 1 when it made progress, *more set when
// it still holds bytes or packets for the next pass, *draining while it
// drains a broken part.
int serveone(int conn, passlog &pl, bool *more, bool *draining)
{
    *more = false;
    *draining = false;
    const bool server = socket_serving();
    recventry got[PERPASS];
    int ngot = 0;
    int progress = 0;
    const char *stop = nullptr;
    char stopbuf[100];
    semwait(tg().socklock);
    if (!socket_inuse(conn)) {
        sempost(tg().socklock);
        return 0;
    }
    recvstate &st = states()[stidx(conn)];
    const uint32_t gen = socket_gen(conn);
    sockctx ctx{conn, &st};
    const framesrc src{sockread, &ctx};
    const framebounds b = boundsnow();
    for (;;) {
        frameout o;
        const int r = framestep(st, src, b, &o, ticks());
        progress |= st.read > 0;
        if (st.fault != framefault::none) {
            if (st.fault == framefault::closed) {
                // The socket layer has closed it already.
                if (!server) dbg("connection to server was broken\n");
                st.inpos = st.inlen = 0;
                pl.add(conn, gen);
                break;
            }
            if (!server) {
                stop = clientstop(st, stopbuf, sizeof stopbuf);
                break;
            }
            logfault(conn, framefaulttext(st.fault), st.closeit ? "closed" : "dropped");
            if (st.closeit) {
                forget(st);
                tg().faultcloses++;
                socket_close(conn);
                pl.add(conn, gen);
                break;
            }
        }
        if (r >= 0) {
            got[ngot++] = {o.data, o.len, conn, o.kind, gen};
            if (ngot == PERPASS) {
                *more = true;
                break;
            }
            continue;
        }
        if (r == -1) continue;  // a dropped frame: the next byte starts a new one
        if (st.read == 0) break;
        if (server && framebytes > tcplimit().budget) keepbudget(pl);
        if (!socket_inuse(conn)) break;
    }
    // Bytes already read ahead are served on the next pass at once; a
    // drained connection is visited on every pass, at the pace of the
    // passes, until its drain has run out.
    if (socket_inuse(conn) && st.inpos < st.inlen) *more = true;
    if (socket_inuse(conn) && st.drain > 0 && !*more) *draining = true;
    sempost(tg().socklock);
    for (int i = 0; i < ngot; i++) pushreceived(got[i]);
    if (stop) fatal("%s", stop);
    return progress || ngot > 0;
}

int recthread(void *)
{
    dbg("recthread started\n");
    int ready[256 + 128];
    int pending[64], drains[64];
    int npending = 0, ndrains = 0;
    bool busy = false;
    int lastscan = ticks();
    passlog pl;
    while (tg().recrunning == 1) {
        if (rqfull()) {
            mysleep(1);
            continue;
        }
        int n = socket_waitready(busy || npending ? 0 : 5, ready, 256);
        for (int i = 0; i < npending; i++) ready[n++] = pending[i];
        for (int i = 0; i < ndrains; i++) ready[n++] = drains[i];
        npending = ndrains = 0;
        busy = false;
        for (int i = 0; i < n; i++) {
            bool more = false, draining = false;
            if (serveone(ready[i], pl, &more, &draining) && !draining) busy = true;
            if (more && npending < 64) pending[npending++] = ready[i];
            if (draining && ndrains < 64) drains[ndrains++] = ready[i];
            pl.purge();
        }
        const int now = ticks();
        if (socket_serving() && now - lastscan >= 250) {
            lastscan = now;
            semwait(tg().socklock);
            closestalled(pl, now);
            keepbudget(pl);
            sempost(tg().socklock);
            pl.purge();
        }
    }
    dbg("recthread exiting\n");
    tg().recrunning = 0;
    return 0;
}

}  // namespace

recvstate &rstate(int idx)
{
    fatalif(idx < 0 || idx >= NIDX, "resnewpack");
    return states()[idx];
}

void startrecthread()
{
    if (tg().recrunning) return;
    tg().recrunning = 1;
    if (!createthread(recthread, nullptr)) fatal("failed to create receive thread");
}

int takereceived(recventry *e)
{
    recvqueue &q = rq();
    semwait(tg().recvlock);
    if (q.n == 0) {
        sempost(tg().recvlock);
        return 0;
    }
    *e = q.e[q.first];
    q.first = (q.first + 1) % RQCAP;
    q.n--;
    q.bytes -= e->len;
    sempost(tg().recvlock);
    return 1;
}

int tcp_received()
{
    if (!tg().recvlock) return 0;
    recvqueue &q = rq();
    semwait(tg().recvlock);
    const int n = q.n;
    sempost(tg().recvlock);
    return n;
}

void clearreceived()
{
    recventry e;
    while (takereceived(&e)) std::free(e.data);
}

void closelocked(int conn, const char *why)
{
    if (!socket_inuse(conn)) return;
    logfault(conn, why, "closed");
    forget(states()[stidx(conn)]);
    tg().faultcloses++;
    socket_close(conn);
}

void forgetall()
{
    for (int i = 0; i < NIDX; i++) forget(states()[i]);
}
