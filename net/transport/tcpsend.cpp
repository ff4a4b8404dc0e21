// The send queue and the send threads.
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "net/packet/packet.h"
#include "net/transport/tcpstate.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

constexpr int QCAP = 5000;
constexpr int MAXSENDERS = 64;
// The mark of a send thread writing nothing: apart from every destination
// (-1 is the server's connection), so that a process that served before
// and is a client now still sends with every thread it has.
constexpr int IDLE = -1000;
// A connection that took no byte for this long while packets wait for it
// is taken as not reading.
constexpr int stuckms = 1000;

// Guarded by the send-queue lock.
struct sendqueue {
    // A thread that could write only part of a frame puts the rest back,
    // so the array has room beyond the queue's limit for one per thread.
    sendentry *e[QCAP + MAXSENDERS] = {};
    int n = 0;
    int mark[MAXSENDERS] = {};
    int threads = 0;
    int64_t queued[NIDX] = {};  // payload bytes waiting per connection
    int entries[NIDX] = {};     // packets waiting per connection
    int lastout[NIDX] = {};     // ticks of the last byte out (or of the queue's start)
    int blocked[NIDX] = {};     // ticks before which its writes wait for room
};

sendqueue &sq()
{
    static sendqueue *q = new sendqueue;
    return *q;
}

void lock() { semwait(tg().sendlock); }
void unlock() { sempost(tg().sendlock); }

void removeat(sendqueue &q, int i)
{
    std::memmove(&q.e[i], &q.e[i + 1], static_cast<size_t>(q.n - i - 1) * sizeof q.e[0]);
    q.n--;
}

void freeentry(sendentry *e)
{
    std::free(e->buf);
    delete e;
}

// Forgets an entry that leaves the queue unsent (send-queue lock held).
void unqueue(sendqueue &q, sendentry *e)
{
    q.entries[stidx(e->dest < -1 ? -1 : e->dest)]--;
    q.queued[stidx(e->dest < -1 ? -1 : e->dest)] -= e->qlen;
    freeentry(e);
}

int enqueue(int conn, int mode, int kind, const void *data, int len, bool wait, const char *nomem)
{
    auto *buf = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(len) + 6));
    fatalif(!buf, nomem);
    if (len > 0) std::memcpy(buf + 6, data, static_cast<size_t>(len));
    auto *e = new sendentry;
    e->buf = buf;
    e->len = len;
    e->qlen = len;
    e->dest = conn;
    e->mode = mode;
    e->kind = kind;
    e->gen = socket_gen(conn);
    sendqueue &q = sq();
    const int idx = stidx(conn);
    lock();
    while (q.n >= QCAP) {
        // On a server one peer that reads nothing must not hold the main
        // thread: of the connections that took no byte for a second, the
        // one with the most packets waiting goes. A queue full of packets
        // that are moving is waited out.
        int worst = -2, most = 0;
        if (socket_serving() && wait) {
            const int now = ticks();
            for (int i = 0; i < q.n; i++) {
                const int c = q.e[i]->dest;
                if (c >= 0 && q.entries[c] > most && now - q.lastout[c] > stuckms) {
                    most = q.entries[c];
                    worst = c;
                }
            }
        }
        unlock();
        if (most >= 16) {
            char why[100];
            snprintf(why, sizeof why, "holds %d packets of a full send queue", most);
            dropcon(worst, socket_gen(worst), why);
            lock();
            continue;
        }
        if (!wait) {
            dbg("direct: sendque full\n");
            freeentry(e);
            return 0;
        }
        dbg("sendque full, sleeping a while\n");
        mysleep(10);
        lock();
    }
    // A peer that does not read cannot make a server hold its packets
    // without end.
    if (socket_serving() && conn >= 0 &&
        (q.queued[idx] + len > tcplimit().queuecap ||
         (q.entries[idx] >= tcplimit().queueentries && ticks() - q.lastout[idx] > stuckms))) {
        char why[100];
        if (q.queued[idx] + len > tcplimit().queuecap)
            snprintf(why, sizeof why, "more than %lld bytes waiting to go out", static_cast<long long>(tcplimit().queuecap));
        else
            snprintf(why, sizeof why, "%d packets waiting to go out", tcplimit().queueentries);
        unlock();
        const uint32_t gen = e->gen;
        freeentry(e);
        // The part layer queues while it holds the part-state lock: its
        // frame is only dropped, and the peer's silence closes it later.
        if (!wait) return 0;
        dropcon(conn, gen, why);
        return 0;
    }
    if (q.queued[idx] <= 0) q.lastout[idx] = ticks();
    q.queued[idx] += len;
    q.entries[idx]++;
    q.e[q.n++] = e;
    unlock();
    sempost(tg().work);
    return 1;
}

// A large payload is packed only when three samples of it (start, middle,
// end) shrink: a turn file or map that is already packed, or noise, would
// cost a whole zlib pass for nothing and go plain in the end anyway.
bool worthpacking(const unsigned char *p, int len)
{
    constexpr int sample = 65536;
    if (len < 16 * sample) return true;
    unsigned char out[sample + 1024];
    uLong in = 0, got = 0;
    for (const int at : {0, len / 2 - sample / 2, len - sample}) {
        uLongf n = sizeof out;
        if (compress(out, &n, p + at, sample) != Z_OK) return true;
        in += sample;
        got += n;
    }
    return got < in - in / 10;
}

// Packs the payload when that makes it smaller and writes the 6-byte head.
void frame(sendentry *e)
{
    e->framed = 1;
    if (e->mode == -2) {
        e->buf[0] = 'e';
        return;
    }
    int packed = 0;
    if (e->len >= 12 && worthpacking(e->buf + 6, e->len)) {
        uLongf dl = compressBound(static_cast<uLong>(e->len));
        auto *nb = static_cast<unsigned char *>(std::malloc(dl + 10));
        if (nb) {
            if (compress(nb + 10, &dl, e->buf + 6, static_cast<uLong>(e->len)) != Z_OK) fatal("zlib compress failed");
            if (static_cast<int64_t>(dl) + 4 > e->len) {
                dbg3("Not packed %d -> %d\n", e->len, static_cast<int>(dl) + 4);
                std::free(nb);
            } else {
                dbg3("Packed packet %d -> %d\n", e->len, static_cast<int>(dl) + 4);
                putle32(nb + 6, e->len);
                std::free(e->buf);
                e->buf = nb;
                e->len = static_cast<int>(dl) + 4;
                packed = 1;
            }
        }
    }
    static constexpr char kinds[] = {'f', 'g', 'h', 'i'};
    e->buf[0] = static_cast<unsigned char>(e->kind >= 1 && e->kind <= 3 ? kinds[e->kind] : 'f');
    e->buf[1] = packed ? 'J' : 'H';
    putle32(e->buf + 2, e->len);
}

int sendthread(void *)
{
    sendqueue &q = sq();
    lock();
    const int me = q.threads++;
    q.mark[me] = IDLE;
    // Said under the lock, so that whoever takes it next sees the log
    // settings read here as done.
    dbg("sendthread %d started\n", me);
    unlock();
    for (;;) {
        semwait(tg().work);
        lock();
        const int now = ticks();
        sendentry *e = nullptr;
        bool waiting = false;
        for (int i = 0; i < q.n; i++) {
            sendentry *x = q.e[i];
            const int d = x->dest;
            if (d < -1) {
                dbg("*** st: bad dest\n");
                removeat(q, i--);
                unqueue(q, x);
                continue;
            }
            // Meant for a connection that has since gone (the slot may
            // already hold a new peer): never sent.
            if (x->gen != socket_gen(d)) {
                removeat(q, i--);
                unqueue(q, x);
                continue;
            }
            waiting = true;
            bool taken = false;
            for (int t = 0; t < q.threads && !taken; t++) taken = t != me && q.mark[t] == d;
            if (taken || q.blocked[stidx(d)] - now > 0) continue;
            e = x;
            removeat(q, i);
            break;
        }
        if (!e) {
            unlock();
            if (waiting) {
                mysleep(2);
                sempost(tg().work);
            }
            continue;
        }
        const int d = e->dest, idx = stidx(d);
        q.mark[me] = d;
        unlock();

        if (!e->framed) frame(e);
        const int total = e->mode == -2 ? 1 : e->len + 6;
        semwait(tg().socklock);
        const int w = e->gen != socket_gen(d) ? -2 : socket_write(d, e->buf + e->off, total - e->off);
        sempost(tg().socklock);
        if (w < 0) {
            const uint32_t gen = e->gen;
            lock();
            q.mark[me] = IDLE;
            unqueue(q, e);
            unlock();
            if (w == -1) {
                dbg("tcp: timeout when sending to %d\n", d);
                dropcon(d, gen, "write failed");
            }
            continue;
        }
        e->off += w;
        lock();
        const int t = ticks();
        if (w > 0) q.lastout[idx] = t;
        if (e->off >= total) {
            q.mark[me] = IDLE;
            unqueue(q, e);
            unlock();
            continue;
        }
        if (t - q.lastout[idx] > tcplimit().stallms) {
            const uint32_t gen = e->gen;
            q.mark[me] = IDLE;
            unqueue(q, e);
            unlock();
            char why[100];
            snprintf(why, sizeof why, "no byte went out for %d s", tcplimit().stallms / 1000);
            dropcon(d, gen, why);
            continue;
        }
        // The peer's window is full: the rest waits at the head of the
        // queue, ahead of the connection's later packets, and this thread
        // takes another connection's packet.
        q.blocked[idx] = t + 2;
        std::memmove(&q.e[1], &q.e[0], static_cast<size_t>(q.n) * sizeof q.e[0]);
        q.e[0] = e;
        q.n++;
        q.mark[me] = IDLE;
        unlock();
        sempost(tg().work);
    }
    return 0;
}

}  // namespace

void startsendthreads(int n)
{
    if (tg().sendthreads > 0) return;
    if (n > MAXSENDERS) n = MAXSENDERS;
    if (n < 1) n = 1;
    tg().sendthreads = n;
    for (int i = 0; i < n; i++)
        if (!createthread(sendthread, nullptr)) fatal("failed to create send thread %d", i);
}

int sendpacket(int conn, int mode)
{
    fatalif(!tcp_started(), "tcp not inited");
    const unsigned char *d = tcp_builtdata();
    const int len = tcp_builtlen();
    dbg3("sendpacket first:%d len:%d\n", len > 0 && d ? d[0] : 0, len);
    enqueue(conn, mode == -2 ? -2 : 0, 0, d, len, true, "tsp: out of mem");
    return 1;
}

int tcp_send(int conn) { return sendpacket(conn, 0); }

int tcp_ping(int conn)
{
    fatalif(!tcp_started(), "tcp not inited");
    enqueue(conn, -2, 0, nullptr, 0, true, "tsp: out of mem");
    return 1;
}

int directsend(int conn, int kind, const void *data, int len)
{
    dbg3("directsend first:%d len:%d\n", len > 0 ? *static_cast<const unsigned char *>(data) : 0, len);
    return enqueue(conn, 0, kind, data, len, false, "tdsp: out of mem");
}

void purgesend(int conn, uint32_t gen)
{
    sendqueue &q = sq();
    lock();
    for (int i = 0; i < q.n; i++) {
        sendentry *x = q.e[i];
        if ((conn == -1 || x->dest == conn) && (gen == 0 || x->gen == gen || conn == -1)) {
            removeat(q, i--);
            unqueue(q, x);
        }
    }
    unlock();
}

// Empties the queue and waits until no send thread holds an entry, so that
// nothing of the transport runs on after its stop.
void clearsendqueue()
{
    sendqueue &q = sq();
    for (;;) {
        purgesend(-1, 0);
        lock();
        bool idle = q.n == 0;
        for (int t = 0; t < q.threads; t++) idle = idle && q.mark[t] == IDLE;
        unlock();
        if (idle) return;
        mysleep(1);
    }
}

int tcp_sendqueued(int conn)
{
    if (!tg().sendlock) return 0;
    sendqueue &q = sq();
    lock();
    int n = 0;
    for (int i = 0; i < q.n; i++) n += q.e[i]->dest == conn;
    unlock();
    return n;
}
