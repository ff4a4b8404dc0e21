/*
 * Turns the bytes arriving on one connection into whole packets, a small step per call, with all
 * progress kept in a recvstate between calls. framestep reads kind byte, packing byte and length,
 * then the payload into a buffer that grows as bytes come, and unpacks it when it is zlib. A
 * finished packet leaves through frameout and its buffer then belongs to the caller; a refused
 * frame leaves through fail. A part that does not unpack is instead drained over later steps and
 * ends as an empty packet. framebytes follows the buffers still being filled.
 */
#include "net/transport/frames.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/log.h"

// Rises by the growth of a buffer and falls by its capacity when the buffer is freed or handed
// over. The part layer counts its gathering buffers here too, and a server holds the sum against
// its memory budget.
std::atomic<int64_t> framebytes{0};
std::atomic<int64_t> tcp_expectedlen{0};
std::atomic<int64_t> tcp_receivedlen{0};

namespace {

// The frame length a client accepts, and the unpacked lengths it believes;
// a claim outside them is taken as 1000, as the game always did.
constexpr int64_t clientframemax = 1048576000;
constexpr int64_t unpackmax = 500000000;

uint32_t le32at(const unsigned char *p)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 128 or more never meets
    // a sign bit. The bytes 10 27 00 00 (hex) give 10000.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int fail(recvstate &st, framefault f, int closeit)
{
    // The reset comes first and leaves fault, closeit, badbyte and atstart alone, so what the
    // caller needs to know outlives the freed frame. The read-ahead bytes stay as well.
    resnewpack(st);
    st.fault = f;
    st.closeit = closeit;
    return -1;
}

// Grows the payload buffer as bytes arrive, never on the announced length
// alone: a peer that announces a large frame and sends nothing holds
// nothing.
bool grow(unsigned char *&buf, int64_t &cap, int64_t want)
{
    // Doubles from 64 KiB and stops at want: a payload of 200000 bytes is held in 65536, then
    // 131072, then 200000.
    int64_t n = cap * 2;
    if (n < 65536) n = 65536;
    if (n > want) n = want;
    if (n <= cap) return true;
    auto *p = static_cast<unsigned char *>(std::realloc(buf, static_cast<size_t>(n)));
    // A failed realloc leaves the old block valid; buf and cap still describe it, so the caller's
    // cleanup frees and uncounts the right amount.
    if (!p) return false;
    framebytes += n - cap;
    buf = p;
    cap = n;
    return true;
}

void deliver(frameout *out, unsigned char *data, int len, int kind)
{
    out->data = data;
    out->len = len;
    out->kind = kind;
}

// The zlib stream after the unpacked-length word into a buffer that grows
// with what the stream really gives, up to the claimed length. 1 done,
// 0 broken stream (or more than claimed), -1 no memory.
int unpack(const unsigned char *in, int64_t inlen, int64_t claim, unsigned char *&ob, int64_t &olen)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return 0;
    z.next_in = const_cast<unsigned char *>(in);
    z.avail_in = static_cast<uInt>(inlen);
    int64_t cap = 0;
    ob = nullptr;
    olen = 0;
    int r = Z_OK;
    int result = 0;
    for (;;) {
        if (olen == cap) {
            if (cap >= claim) break;  // more than claimed: broken
            if (!grow(ob, cap, claim)) {
                result = -1;
                break;
            }
        }
        z.next_out = ob + olen;
        z.avail_out = static_cast<uInt>(cap - olen);
        r = inflate(&z, Z_NO_FLUSH);
        olen = cap - z.avail_out;
        if (r == Z_STREAM_END) {
            result = 1;
            break;
        }
        // Input that runs out before the end of the stream stops here as well: inflate then makes
        // no progress and returns Z_BUF_ERROR.
        if (r != Z_OK) break;
    }
    inflateEnd(&z);
    if (result != 1) {
        std::free(ob);
        framebytes -= cap;
        ob = nullptr;
        olen = 0;
        return result;
    }
    framebytes -= cap;  // handed over, no longer unfinished
    return 1;
}

int drainstep(recvstate &st, const framesrc &src, frameout *out)
{
    dbg2("draining queue %d\n", st.drain);
    unsigned char tmp[10000];
    const int r = src.read(src.ctx, tmp, sizeof tmp);
    if (r < 0) return fail(st, framefault::closed, 1);
    if (r > 0) {
        st.read = r;
        // Only empty reads count down. Bytes that arrive near the end lift the count back to 5, so
        // the drain ends after at least five empty reads in a row.
        if (st.drain < 5) st.drain = 5;
        return -2;
    }
    if (--st.drain > 0) return -2;
    dbg("queue drained\n");
    // Saved first, because resnewpack sets the kind to 0 and the empty packet must still reach the
    // poll as a part.
    const int kind = st.kind;
    resnewpack(st);
    deliver(out, nullptr, 0, kind);
    return 0;
}

}  // namespace

const char *framefaulttext(framefault f)
{
    switch (f) {
    case framefault::none: return "no fault";
    case framefault::closed: return "connection closed";
    case framefault::badkind: return "bad frame kind byte";
    case framefault::oldpacking: return "old unsupported packing";
    case framefault::badpacking: return "bad packing byte";
    case framefault::toolong: return "frame length above the bound";
    case framefault::nomem: return "no memory for the frame";
    case framefault::unpacklong: return "unpacked length above the bound";
    case framefault::unpackfail: return "broken packed frame dropped";
    case framefault::unpacknomem: return "no memory to unpack the frame";
    }
    return "?";
}

void resnewpack(recvstate &st)
{
    if (st.buf) {
        std::free(st.buf);
        framebytes -= st.cap;
    }
    st.buf = nullptr;
    st.cap = 0;
    st.got = 0;
    st.progress = -1;
    st.len = 0;
    st.kind = 0;
    st.packing = 0;
    st.drain = 0;
}

int framestep(recvstate &st, const framesrc &src, const framebounds &b, frameout *out, int now)
{
    // These describe this step alone. A caller can repeat the call until read stays 0, which means
    // the source has nothing more for now.
    st.read = 0;
    st.fault = framefault::none;
    st.closeit = 0;
    st.atstart = 0;
    // Must come before the kind byte is read, or the leftovers of a broken part would be taken for
    // new frames.
    if (st.drain > 0) return drainstep(st, src, out);
    unsigned char c = 0;
    if (st.progress == -1) {
        const int r = src.read(src.ctx, &c, 1);
        if (r < 0) return fail(st, framefault::closed, 1);
        if (r == 0) return -2;
        st.read = 1;
        // progress stays at -1, so the next byte is again a kind byte; read is 1, which tells the
        // caller to go on.
        if (c == 'e') return -2;
        if (c < 'f' || c > 'i') {
            st.badbyte = c;
            st.atstart = 1;
            return fail(st, framefault::badkind, 1);
        }
        st.kind = c == 'g' ? 1 : c == 'h' ? 2 : c == 'i' ? 3 : 0;
        st.progress = 0;
        st.atstart = 1;
        st.lastbyte = now;
        // Parts add to the counts across many frames, so only a frame of another kind starts them
        // again.
        if (st.kind != 1) {
            tcp_expectedlen = 0;
            tcp_receivedlen = 0;
        }
    }
    // Not an else: kind, packing and length bytes can all be taken in one step when they are
    // there.
    if (st.progress == 0) {
        const int r = src.read(src.ctx, &c, 1);
        if (r < 0) return fail(st, framefault::closed, 1);
        if (r == 0) return -2;
        st.read += 1;
        st.lastbyte = now;
        st.header[0] = c;
        if (c == 'H') {
            st.packing = 0;
        } else if (c == 'J') {
            st.packing = 2;
        } else if (c == 'I') {
            dbg("got an old unsupported lzh packet\n");
            st.badbyte = c;
            return fail(st, framefault::oldpacking, 1);
        } else {
            dbg("tcp_getpacket: bad packet1 %d\n", c);
            st.badbyte = c;
            return fail(st, framefault::badpacking, 1);
        }
        st.progress = 1;
    }
    if (st.progress >= 1 && st.progress <= 4) {
        // progress is also the index into header, where byte 0 is the packing. If three length
        // bytes come, progress goes from 1 to 4 and the next step asks for the one left.
        const int r = src.read(src.ctx, st.header + st.progress, 5 - st.progress);
        if (r < 0) return fail(st, framefault::closed, 1);
        if (r == 0) return -2;
        st.read += r;
        st.lastbyte = now;
        st.progress += r;
        if (st.progress < 5) return -2;
        st.len = le32at(st.header + 1);
        const int64_t bound = b.server ? b.frame : clientframemax;
        if (st.len > bound) {
            dbg("tcp_getpacket: bad packet2 (%u)\n", st.len);
            return fail(st, framefault::toolong, 1);
        }
        // An empty frame has to end here, since the payload step would have no bytes to ask for
        // and could not finish. It is delivered with kind 0 whatever its kind byte was.
        if (st.len == 0) {
            resnewpack(st);
            deliver(out, nullptr, 0, 0);
            return 0;
        }
        st.got = 0;
        return -2;
    }
    // The payload.
    if (st.got == st.cap && !grow(st.buf, st.cap, st.len)) return fail(st, framefault::nomem, 1);
    int64_t want = st.cap - st.got;
    // At most 1 MiB a step, so that one large frame does not hold the caller in a single read.
    if (want > (1 << 20)) want = 1 << 20;
    const int r = src.read(src.ctx, st.buf + st.got, static_cast<int>(want));
    if (r < 0) return fail(st, framefault::closed, 1);
    if (r == 0) return -2;
    st.read += r;
    st.lastbyte = now;
    st.got += r;
    // Stays at 5 or more for the whole payload; the clamp keeps it inside an int.
    st.progress = 5 + static_cast<int>(st.got < 0x7fff0000 ? st.got : 0x7fff0000);
    tcp_receivedlen += r;
    if (st.got < st.len) return -2;

    if (st.packing == 2) {
        int64_t claim = st.len >= 4 ? le32at(st.buf) : 0;
        if (b.server && claim > b.frame) return fail(st, framefault::unpacklong, 1);
        if (claim < 1 || claim > unpackmax) {
            dbg("*** decomp, bad size %d\n", static_cast<int>(claim));
            // A stream that unpacks to more than these 1000 bytes then counts as broken.
            claim = 1000;
        }
        unsigned char *ob = nullptr;
        int64_t olen = 0;
        const int u = st.len >= 4 ? unpack(st.buf + 4, st.len - 4, claim, ob, olen) : 0;
        if (u < 0) return fail(st, framefault::unpacknomem, 1);
        if (u == 0) {
            dbg("*** warning: zdecomp failed\n");
            const unsigned char *p = st.buf;
            dbg("*** decomplen = %d, complen %d, first bytes %d %d %d %d\n", static_cast<int>(claim),
                static_cast<int>(st.len) - 4, st.len > 4 ? p[4] : 0, st.len > 5 ? p[5] : 0, st.len > 6 ? p[6] : 0,
                st.len > 7 ? p[7] : 0);
            if (st.kind == 1) {
                // A broken part: the rest of what the sender pushed is
                // drained, then an empty part tells the poll to refuse it
                // so that the sender sends it again.
                tcp_receivedlen -= st.len;
                const int kind = st.kind;
                resnewpack(st);
                st.kind = kind;
                st.drain = 100;
                // A fault with -2 rather than -1: the caller can report it while the state goes on
                // draining.
                st.fault = framefault::unpackfail;
                return -2;
            }
            // The connection may stay, because the whole payload has been read and the next byte
            // begins a new frame.
            return fail(st, framefault::unpackfail, 0);
        }
        // The payload was counted packed as it came; this changes the count to its unpacked size.
        // 1000 bytes that unpack to 5000 add 4000.
        tcp_receivedlen += olen - st.len;
        const int kind = st.kind;
        resnewpack(st);
        deliver(out, ob, static_cast<int>(olen), kind);
        return static_cast<int>(olen);
    }
    unsigned char *data = st.buf;
    const int len = static_cast<int>(st.len);
    framebytes -= st.cap;
    // The buffer goes to the caller uncopied, so the state must let go of it before resnewpack,
    // which would free it.
    st.buf = nullptr;
    st.cap = 0;
    const int kind = st.kind;
    resnewpack(st);
    deliver(out, data, len, kind);
    return len;
}

const char *clientstop(const recvstate &st, char *buf, int n)
{
    switch (st.fault) {
    case framefault::none:
    case framefault::closed: return nullptr;
    case framefault::badkind: std::snprintf(buf, static_cast<size_t>(n), "Bad packet from server. b=%d", st.badbyte); return buf;
    case framefault::nomem: return "tcp gp: out of mem";
    case framefault::unpacknomem: return "tcp de: out of mem";
    // atstart is still set when the packing byte or length was refused in the same step that read
    // the kind byte, so the first text covers those too.
    default: return st.atstart ? "Bad packet from server, g=-1" : "got bad packet from server (cop)";
    }
}
