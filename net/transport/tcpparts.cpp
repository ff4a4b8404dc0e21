// Large packets part by part, and the main thread's poll.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/packet/packet.h"
#include "net/transport/tcpstate.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// One outgoing transfer, stop and wait: a part is sent, and the next one goes only after gotack
// has seen the answer. The record owns data, and clearsend puts it back to idle.
struct partsendrec {
    int state = 0;  // 0 idle, 1 a part is due, 2 waiting for its acknowledgement
    int total = 0;
    uint32_t fullcrc = 0;
    int dest = 0;
    unsigned char *data = nullptr;
    // Start of the part due or in flight. It moves only on a good acknowledgement, so a repeat
    // sends from the same place.
    int offset = 0;
    int chunk = 2500000;
    int infosent = 0;
    // The connection's generation when the send began; a different one now means that the slot has
    // changed hands.
    uint32_t gen = 0;
    int sentat = 0;
    // Silences since the last answer; an acknowledgement, good or bad, sets it back to 0.
    int timeouts = 0;
};

struct partrecvrec {
    int state = 0;  // 0 idle, 1 gathering
    uint32_t seq = 0;  // when the gathering began, in the order of all of them
    int first = -1;    // the packet's first byte once the part holding it came
    int total = 0;
    uint32_t fullcrc = 0;
    unsigned char *buf = nullptr;
    int64_t cap = 0;
};

// Both tables under the part-state lock.
struct parttables {
    partsendrec send[NIDX];
    partrecvrec recv[NIDX];
    // chopsendr alone removes entries, so a finished send stays listed until its next pass. A new
    // send begun before that lists the index twice; the first visit moves a due part to state 2,
    // so the second does not send it again.
    std::vector<int> active;  // state indexes with a part-wise send running
    uint32_t recvseq = 0;
    int gathering = 0;  // receive records in state 1, so that asking costs nothing when none
};

parttables &pt()
{
    // Never deleted, so the tables remain usable while other static objects are being destroyed at
    // exit.
    static parttables *t = new parttables;
    return *t;
}

void lock() { semwait(tg().partlock); }
void unlock() { sempost(tg().partlock); }

void clearsend(partsendrec &r)
{
    std::free(r.data);
    r = partsendrec{};
}

void clearrecv(partrecvrec &r)
{
    // Must look at the state before the record is reset below, or the count of running gatherings
    // would drift and tcp_transfers would scan for nothing.
    if (r.state == 1) pt().gathering--;
    if (r.buf) {
        std::free(r.buf);
        framebytes -= r.cap;
    }
    r = partrecvrec{};
}

void putle(unsigned char *p, uint32_t v)
{
    // Low byte first whatever the machine: 2500000 is written as A0 25 26 00 (hex).
    for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Part-state lock held. Sends the record's next part.
void sendpart(partsendrec &r)
{
    dbg2("sendpart offs %d, len %d, tls %d\n", r.offset, r.total, r.infosent);
    fatalif(!r.data, "chopsendr: no data");
    // Sent once per transfer, ahead of the first part, so that the peer knows the full length
    // before the data comes.
    if (!r.infosent) {
        unsigned char info[4];
        putle(info, static_cast<uint32_t>(r.total));
        directsend(r.dest, 3, info, 4);
        r.infosent = 1;
    }
    // The last part takes what is left: 6000000 bytes go as 2500000, 2500000 and 1000000.
    const int n = r.chunk < r.total - r.offset ? r.chunk : r.total - r.offset;
    auto *p = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(n) + 16));
    fatalif(!p, "tdsp: out of mem");
    // A 16-byte header goes before the bytes: total, checksum of the whole, offset, checksum of
    // this part. partpack reads the words in the same order.
    putle(p, static_cast<uint32_t>(r.total));
    putle(p + 4, r.fullcrc);
    putle(p + 8, static_cast<uint32_t>(r.offset));
    putle(p + 12, checksum(r.data + r.offset, n));
    std::memcpy(p + 16, r.data + r.offset, static_cast<size_t>(n));
    directsend(r.dest, 1, p, n + 16);
    std::free(p);
    r.state = 2;
    // The wait for the acknowledgement is measured from here, afresh for a repeated part.
    r.sentat = ticks();
}

void serverdrop(int conn, const char *why)
{
    dropcon(conn, socket_gen(conn), why);
}

// A part from conn, already the current packet.
int partpack(int sender)
{
    parttables &t = pt();
    const int len = tcp_curlen();
    const bool server = socket_serving();
    // The answer to a part: the marker 55 that gotack looks for, then 1 for accepted or 0 to have
    // the same offset sent again.
    unsigned char ack[2] = {55, 0};
    if (len < 16) {
        // Also the empty part that follows a drained broken one.
        dbg("got a failed part packet\n");
        directsend(sender, 2, ack, 2);
        return -2;
    }
    const int total = getint();
    const auto fullcrc = static_cast<uint32_t>(getint());
    const int offs = getint();
    const auto crc = static_cast<uint32_t>(getint());
    const int n = len - 16;
    dbg3("got partial: from%d, fulllen%d, fullcrc%d, offs%d, crc%d, len%d\n", sender, total, static_cast<int>(fullcrc),
         offs, static_cast<int>(crc), n);
    // A server closes the connection over a total outside its bound; a client only refuses the
    // part.
    if (total < 1 || (server && total > tcplimit().transferbound)) {
        if (server) {
            char why[100];
            snprintf(why, sizeof why, "part-wise total %d outside 1..%lld", total,
                     static_cast<long long>(tcplimit().transferbound));
            serverdrop(sender, why);
            return -2;
        }
        dbg("*** bad partial packet total %d\n", total);
        directsend(sender, 2, ack, 2);
        return -2;
    }
    lock();
    partrecvrec &r = t.recv[stidx(sender)];
    // The first part opens the gathering and fixes its total and checksum; the range test and the
    // final check below use these recorded values.
    if (r.state == 0) {
        clearrecv(r);
        r.total = total;
        r.fullcrc = fullcrc;
        tcp_expectedlen = total;
        r.state = 1;
        r.seq = ++t.recvseq;
        t.gathering++;
    }
    const unsigned char *bytes = tcp_curdata() + 16;
    uint32_t got = 0;
    // The order matters: the checksum runs only once offset and length are known to fit. The sum
    // is taken in 64 bits because two large ints could overflow. A refused part leaves the
    // gathering open for its repeat.
    const bool bad = offs < 0 || static_cast<int64_t>(offs) + n > r.total || n <= 0 ||
                     (got = checksum(bytes, n)) != crc;
    if (bad) {
        unlock();
        dbg("*** bad partial packet offs %d, crc %d/%d\n", offs, static_cast<int>(got), static_cast<int>(crc));
        directsend(sender, 2, ack, 2);
        dbg("discarding this packet\n");
        return -2;
    }
    // The gathering buffer grows with the parts that arrive, zero-filled,
    // never on the announced total alone.
    const int64_t end = static_cast<int64_t>(offs) + n;
    if (end > r.cap) {
        // Doubles but never passes the total. With parts of 2500000 and a total of 12000000 the
        // capacity goes 2500000, 5000000, 10000000, 12000000.
        int64_t ncap = r.cap * 2 > end ? r.cap * 2 : end;
        if (ncap > r.total) ncap = r.total;
        // On a server the growth is held against the budget before it is allocated, and going over
        // takes the same path as a failed realloc. r.buf is still the old block then, and
        // clearrecv frees it.
        auto *nb = (server && framebytes + (ncap - r.cap) > tcplimit().budget)
                       ? nullptr
                       : static_cast<unsigned char *>(std::realloc(r.buf, static_cast<size_t>(ncap)));
        if (!nb) {
            clearrecv(r);
            unlock();
            if (server) {
                serverdrop(sender, "no memory for the part-wise transfer");
                return -2;
            }
            fatal("tpc_ap: out of mem");
            return -2;
        }
        std::memset(nb + r.cap, 0, static_cast<size_t>(ncap - r.cap));
        framebytes += ncap - r.cap;
        r.buf = nb;
        r.cap = ncap;
    }
    std::memcpy(r.buf + offs, bytes, static_cast<size_t>(n));
    // Kept apart so that tcp_transfers can tell what kind of packet is coming before it is whole.
    if (offs == 0) r.first = bytes[0];
    ack[1] = 1;
    directsend(sender, 2, ack, 2);
    // A part that reaches the total ends the gathering. Which ranges came is not recorded; a gap
    // would hold zeros, and the checksum of the whole is what decides.
    if (end < r.total) {
        unlock();
        dbg("we didn't get entire packet %d+%d>=%d\n", offs, n, total);
        return -2;
    }
    dbg2("got entire packet %d\n", r.total);
    unsigned char *whole = r.buf;
    const int wlen = r.total;
    // Taken before clearrecv, which wipes the recorded checksum.
    const bool ok = checksum(whole, wlen) == r.fullcrc;
    framebytes -= r.cap;
    // The buffer now belongs to whole, so the record must drop it or clearrecv would free it.
    r.buf = nullptr;
    r.cap = 0;
    clearrecv(r);
    unlock();
    tcp_expectedlen = 0;
    tcp_receivedlen = 0;
    if (!ok) {
        std::free(whole);
        if (server) {
            serverdrop(sender, "partpack got bad fullcrc");
            return -2;
        }
        fatal("partpack got bad fullcrc");
        return -2;
    }
    // Until now the current packet was the last part, and bytes points into it. The gathered
    // packet takes its place, and the caller reads it as if it had come in one frame.
    std::free(tcp_takecurrent());
    tcp_setcurrent(whole, wlen);
    return sender;
}

// Moves the transfer on after an answer. The result is -2 on each path, since an acknowledgement
// is nothing for the poll's caller; the next part goes out in a later chopsendr.
int gotack(int sender)
{
    parttables &t = pt();
    lock();
    partsendrec &r = t.send[stidx(sender)];
    // Only a part in flight can be acknowledged; an answer that comes when nothing is awaited must
    // not move the offset.
    if (r.state != 2) {
        dbg("*** bad status for ack %d\n", r.state);
        dbg("*** bad ack\n");
        unlock();
        return -2;
    }
    if (getbyte() != 55) {
        dbg("*** bad ack\n");
        unlock();
        return -2;
    }
    const int ok = getbyte();
    dbg2("partpack: got ack, ok %d\n", ok);
    r.timeouts = 0;
    if (ok) {
        // Has to use the size that was sent, so it comes before the doubling below. After the last
        // part the offset may lie beyond the total, which ends the transfer too.
        r.offset += r.chunk;
        if (r.offset < r.total) {
            r.state = 1;
            // A size cut down by refusals recovers: 16000, 32000, 64000, 128000, 256000, and then
            // no further.
            if (r.chunk < 200000) {
                r.chunk *= 2;
                dbg("partpack: increasing sendlen to %d\n", r.chunk);
            }
        } else {
            dbg2("sending parts to %d finished.\n", sender);
            clearsend(r);
        }
    } else {
        // Halves with a floor of 16000. Repeated refusals give 2500000, 1250000, 625000, 312500,
        // 156250, 78125, 39062, 19531, 16000.
        if (r.chunk > 16000) r.chunk = r.chunk < 32002 ? 16000 : r.chunk / 2;
        dbg("partpack: decreasing sendlen to %d\n", r.chunk);
        r.state = 1;
    }
    unlock();
    return -2;
}

}  // namespace

// Starts a part-wise send of the packet just built. It copies the packet and marks the first part
// due; nothing goes out until chopsendr runs from tpc_ap, so the caller has to keep polling.
int sendpacketr(int conn)
{
    fatalif(!tcp_started(), "tcp not inited");
    const int len = tcp_builtlen();
    const unsigned char *d = tcp_builtdata();
    dbg("sendpacketr first%d, len%d, connbr%d \n", len > 0 ? d[0] : 0, len, conn);
    parttables &t = pt();
    const int idx = stidx(conn);
    lock();
    partsendrec &r = t.send[idx];
    // One transfer at a time per connection; tcp_partsenddone tells when the next may start.
    if (r.state != 0) {
        unlock();
        fatal("sendpacketr, already sending\n");
        return 0;
    }
    clearsend(r);
    // At least one byte, because malloc(0) may return null and would look like a lack of memory.
    r.data = static_cast<unsigned char *>(std::malloc(len > 0 ? static_cast<size_t>(len) : 1));
    if (!r.data) {
        unlock();
        fatal("tcp_spr: out of mem");
        return 0;
    }
    if (len > 0) std::memcpy(r.data, d, static_cast<size_t>(len));
    r.total = len;
    r.fullcrc = checksum(r.data, len);
    r.dest = conn;
    r.gen = socket_gen(conn);
    r.state = 1;
    t.active.push_back(idx);
    unlock();
    return 1;
}

void chopsendr()
{
    parttables &t = pt();
    // Connections to give up are only noted under the lock and dropped after it is released.
    closing gone[16];
    int ngone = 0;
    lock();
    const int now = ticks();
    for (size_t i = 0; i < t.active.size(); i++) {
        partsendrec &r = t.send[t.active[i]];
        if (r.state == 0 || r.gen != socket_gen(r.dest)) {
            // Finished, or its connection is gone (the slot may hold a
            // new peer, who must not get the old one's parts).
            clearsend(r);
            // The last index fills the hole and i steps back so that it is looked at next. At i =
            // 0 the unsigned index wraps and the loop's increment brings it back to 0.
            t.active[i--] = t.active.back();
            t.active.pop_back();
            continue;
        }
        if (r.state == 2 && now - r.sentat > tcplimit().partwaitms) {
            // A part dropped by a full queue is never acknowledged: send
            // it again, and give the peer up after several silences.
            if (++r.timeouts >= tcplimit().parttries) {
                // Those beyond sixteen keep their state and count, so the next pass finds them
                // again.
                if (ngone < 16) gone[ngone++] = {r.dest, r.gen};
                continue;
            }
            dbg("part to %d not acknowledged, sending it again\n", r.dest);
            r.state = 1;
        }
        if (r.state == 1) sendpart(r);
    }
    unlock();
    for (int i = 0; i < ngone; i++) dropcon(gone[i].conn, gone[i].gen, "part not acknowledged after 5 waits");
}

// Clears the transfers of one connection, or of all with conn -1. A gen other than 0 spares a send
// that a newer peer in the same slot has begun.
void purgeparts(int conn, uint32_t gen)
{
    parttables &t = pt();
    lock();
    for (int idx = (conn == -1 ? 0 : stidx(conn)); idx <= (conn == -1 ? MAXCON : stidx(conn)); idx++) {
        partsendrec &s = t.send[idx];
        if (s.state != 0 && (gen == 0 || conn == -1 || s.gen == gen)) clearsend(s);
        clearrecv(t.recv[idx]);
    }
    unlock();
}

// Takes a table index, as stidx gives it, not a connection number.
void clearparts(int idx)
{
    parttables &t = pt();
    lock();
    clearsend(t.send[idx]);
    clearrecv(t.recv[idx]);
    unlock();
}

void clearallparts() { purgeparts(-1, 0); }

int tcp_partsenddone(int conn)
{
    // Before the lock exists no transfer can be running, so the answer is done.
    if (!tg().partlock) return 1;
    lock();
    const int done = pt().send[stidx(conn)].state == 0;
    unlock();
    return done;
}

int tcp_partsendprogress(int conn)
{
    if (!tg().partlock) return -1;
    lock();
    const partsendrec &r = pt().send[stidx(conn)];
    int p = -1;
    if (r.state != 0) {
        // Acknowledged bytes in percent: 5000000 of 12000000 gives 41. The product needs 64 bits,
        // as an int would overflow from an offset of about 21.5 million.
        p = r.total > 0 ? static_cast<int>(static_cast<int64_t>(r.offset) * 100 / r.total) : 100;
        if (p < 0) p = 0;
        if (p > 100) p = 100;
    }
    unlock();
    return p;
}

int tcp_transfers(tcptransfer *out, int max)
{
    if (!tg().partlock || max < 1) return 0;
    std::vector<tcptransfer> all;
    lock();
    const parttables &t = pt();
    for (int idx = 0; idx < NIDX && t.gathering > 0; idx++) {
        const partrecvrec &r = t.recv[idx];
        if (r.state == 1) all.push_back({idx == MAXCON ? -1 : idx, r.seq, r.first});
    }
    unlock();
    // The table is in slot order, so the copies are sorted by seq to put the oldest gathering
    // first; when max is small the newest are left out.
    std::sort(all.begin(), all.end(), [](const tcptransfer &a, const tcptransfer &b) { return a.seq < b.seq; });
    const int n = static_cast<int>(all.size()) < max ? static_cast<int>(all.size()) : max;
    std::copy(all.begin(), all.begin() + n, out);
    return n;
}

// One poll: sends due parts, then takes at most one packet whose connection still lives. The
// sender is returned when a whole packet is current, and -2 when there is nothing for the caller,
// also after a part, an acknowledgement or a length notice was handled.
int tpc_ap()
{
    fatalif(!tcp_started(), "tcp: not inited");
    chopsendr();
    // Frees the packet of the previous poll, so pointers into it must not be kept across calls.
    std::free(tcp_takecurrent());
    recventry e;
    for (;;) {
        if (!takereceived(&e)) return -2;
        // A packet of a connection that closed while it waited here must
        // not be answered to the next peer in that slot.
        if (e.sender < 0) break;
        semwait(tg().socklock);
        const bool same = socket_inuse(e.sender) && socket_gen(e.sender) == e.gen;
        sempost(tg().socklock);
        if (same) break;
        dbg2("dropped a packet of connection %d: it has closed\n", e.sender);
        std::free(e.data);
    }
    dbg3("got anypacket: from%d, len%d\n", e.sender, e.len);
    // Has to come before the switch: partpack, gotack and getint read from the current packet.
    tcp_setcurrent(e.data, e.len);
    switch (e.kind) {
    case 1: return partpack(e.sender);
    case 2: return gotack(e.sender);
    case 3:
        tcp_expectedlen = getint();
        dbg2("partinfo: full len is %d\n", static_cast<int>(tcp_expectedlen));
        return -2;
    default: return e.sender;
    }
}

int tcp_waitpacket()
{
    dbg2("Waiting for packet\n");
    // Only -2 keeps it waiting. Each round also drives the part-wise sends, so they go on while
    // the caller is blocked here.
    int r;
    while ((r = tpc_ap()) == -2) mysleep(50);
    dbg2("  got it\n");
    return r;
}
