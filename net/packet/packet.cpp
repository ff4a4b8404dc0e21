/*
 * Builds outgoing packets in one buffer and reads incoming ones through one cursor, both shared by
 * all the functions here. tcp_newpacket() has to come first; the put functions then append, and
 * tcp_builtdata() with tcp_builtlen() show the result. For reading, tcp_setcurrent() lends a
 * packet, the get functions move the cursor, and tcp_takecurrent() hands the pointer back. Each
 * get function has to mirror the put function that wrote the field, since the bytes carry no
 * types.
 */
#include "net/packet/packet.h"

#include <atomic>
#include <cstring>

#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"

namespace {

// The one build buffer of the process (main thread only).
struct buildbuffer {
    // Null until the first tcp_newpacket(). As cap may be raised before then, only allocated tells
    // how much memory is really there.
    unsigned char *data = nullptr;
    int pos = 0;
    int cap = 10000000;
    int allocated = 0;  // capacity of data
};
buildbuffer out;

// The read cursor over the packet the transport delivered last.
struct readcursor {
    // Borrowed from the transport; nothing here frees it.
    unsigned char *data = nullptr;
    int len = 0;
    int pos = 0;
};
readcursor in;

// Atomic, so it can be read and set from another thread, which does not hold for the two buffers
// above.
std::atomic<int> started{0};

// Comes before each write, and stops the program when the bytes do not fit or no tcp_newpacket()
// has made the buffer. With cap 100 and pos 98, two bytes fit and three do not.
void need(int bytes, const char *what)
{
    bugcheck(out.pos + bytes > out.cap || !out.data, "%s: too large packet (%d)", what, out.cap);
}

// Keeps only the low 8 bits, so -1 goes out as 255; putdynint() relies on this for its small
// negative numbers.
void putraw(int v)
{
    need(1, "tcp_pb");
    out.data[out.pos++] = static_cast<unsigned char>(v);
}

// Whether n more bytes lie inside the packet.
bool have(int n) { return in.data && in.pos + n <= in.len; }

}  // namespace

int tcp_started() { return started.load(); }
void tcp_setstarted(int on) { started = on; }

// Takes the memory on first use, at the capacity set by then, and keeps it for later packets;
// after that only the position goes back to 0.
void tcp_newpacket()
{
    fatalif(!started, "tcp not inited");
    if (!out.data) {
        out.data = static_cast<unsigned char *>(mymalloc(out.cap));
        out.allocated = out.cap;
    }
    out.pos = 0;
}

// Only raises the capacity. Before the first packet just cap changes; later the content moves to a
// new block, so the write position stays valid but a pointer taken earlier from tcp_builtdata()
// does not.
void tcp_growbuffer(int n)
{
    if (n <= out.cap) return;
    if (out.data) {
        auto *p = static_cast<unsigned char *>(mymalloc(n));
        std::memcpy(p, out.data, static_cast<size_t>(out.allocated));
        myfree(out.data);
        out.data = p;
        out.allocated = n;
    }
    out.cap = n;
}

void tcp_freebuild()
{
    if (out.data) myfree(out.data);
    // This also puts the capacity back to its first value, so a larger one has to be asked for
    // again.
    out = buildbuffer{};
}

const unsigned char *tcp_builtdata() { return out.data; }
int tcp_builtlen() { return out.pos; }
int tcp_buildcap() { return out.cap; }

void tcp_pb(int v) { putraw(v); }

void tcp_pbs(const void *data, int n)
{
    if (n < 1) return;
    need(n, "tcp_pb");
    std::memcpy(out.data + out.pos, data, static_cast<size_t>(n));
    out.pos += n;
}

void tcp_ps(int v)
{
    need(2, "tcp_ps");
    out.data[out.pos++] = static_cast<unsigned char>(v);
    out.data[out.pos++] = static_cast<unsigned char>(v >> 8);
}

void tcp_pi(int v)
{
    need(4, "tcp_pi");
    // The unsigned copy keeps the shifts free of sign trouble. The lowest byte goes first: 258 is
    // written as 2, 1, 0, 0.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++) out.data[out.pos++] = static_cast<unsigned char>(u >> (8 * i));
}

void tcp_pi64(int64_t v)
{
    need(8, "tcp_pi64");
    const auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; i++) out.data[out.pos++] = static_cast<unsigned char>(u >> (8 * i));
}

void tcp_pstr(const char *text)
{
    if (!text) text = "";
    for (const char *c = text; *c; c++) putraw(static_cast<unsigned char>(*c));
    putraw(0);
}

// One byte for small numbers, else a marker and two or four bytes: 100 is one byte, 300 is 129,
// 44, 1. The short range stops at -126 because -127 and -128 have the same bytes as the markers
// 129 and 128.
void putdynint(int v)
{
    if (v >= -126 && v <= 127) {
        putraw(v);
    } else if (v >= -32768 && v <= 32767) {
        putraw(129);
        tcp_ps(v);
    } else {
        putraw(128);
        tcp_pi(v);
    }
}

// Writes index and value of the non-zero entries only, then 255, which getdynint() reads as -1, an
// index no array has. The array {0, 7, 0} becomes 1, 7, 0, 0, 0, 255.
void tcp_psi(const int *a, int n)
{
    for (int i = 0; i < n; i++) {
        if (a[i] == 0) continue;
        putdynint(i);
        tcp_pi(a[i]);
    }
    putraw(255);
}

void tcp_pss(const short *a, int n)
{
    for (int i = 0; i < n; i++) {
        if (a[i] == 0) continue;
        putdynint(i);
        tcp_ps(a[i]);
    }
    putraw(255);
}

void putfile2(const char *path)
{
    dbg("putfile2: %s\n", path);
    void *f = myloadmalloc(path);
    // myloadsize belongs to the latest load, so it is read before anything else can load a file.
    const long long n = myloadsize;
    tcp_pi(static_cast<int>(n));
    tcp_pbs(f, static_cast<int>(n));
    myfree(f);
}

// Writes no length, unlike putfile2(), so the reader has to know the size from elsewhere.
void tcp_pfile(const char *path)
{
    void *f = myloadmalloc(path);
    tcp_pbs(f, static_cast<int>(myloadsize));
    myfree(f);
}

// ---------------------------------------------------------------- reading

void tcp_setcurrent(unsigned char *data, int len)
{
    in.data = data;
    in.len = data ? len : 0;
    in.pos = 0;
}

unsigned char *tcp_takecurrent()
{
    // The cursor is emptied so that later reads find no data instead of memory the caller may have
    // freed.
    unsigned char *d = in.data;
    in = readcursor{};
    return d;
}

int tcp_remaining() { return in.len - in.pos; }
int tcp_readpos() { return in.pos; }
int tcp_curlen() { return in.len; }
const unsigned char *tcp_curdata() { return in.data; }

int getbyte()
{
    if (!have(1)) {
        dbg("*** Warning: getbyte past end\n");
        return 0;
    }
    return in.data[in.pos++];
}

int peekbyte() { return have(1) ? in.data[in.pos] : 0; }

// A packet that ends early fills the rest of buf with zeros and logs one warning for each missing
// byte.
void getbytes(void *buf, int n)
{
    auto *b = static_cast<unsigned char *>(buf);
    for (int i = 0; i < n; i++) b[i] = static_cast<unsigned char>(getbyte());
}

int getshort()
{
    if (!have(2)) {
        dbg("*** Warning: getshort past end\n");
        return 0;
    }
    // The cast restores the sign: the bytes 255, 255 give -1, not 65535.
    const int v = static_cast<int16_t>(in.data[in.pos] | in.data[in.pos + 1] << 8);
    in.pos += 2;
    return v;
}

// Checks no bounds itself: callers must have made sure of four bytes with have().
static uint32_t readu32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(in.data[in.pos + i]) << (8 * i);
    in.pos += 4;
    return v;
}

int getint()
{
    if (!have(4)) {
        dbg("*** Warning: getint past end\n");
        return 0;
    }
    return static_cast<int>(readu32());
}

// Differs from getint() only past the end, where it answers -1 instead of 0; a -1 that was really
// sent looks the same.
int getint2()
{
    if (!have(4)) {
        dbg("*** Warning: getint2 past end\n");
        return -1;
    }
    return static_cast<int>(readu32());
}

int64_t getint64()
{
    if (!have(8)) {
        dbg("*** Warning: getint64 past end\n");
        return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < 8; i++) v |= static_cast<uint64_t>(in.data[in.pos + i]) << (8 * i);
    in.pos += 8;
    return static_cast<int64_t>(v);
}

// Checks for the whole field before it moves, so a cut one leaves the cursor on its marker byte.
// getsparse() detects the cut by that.
int getdynint()
{
    if (!have(1)) {
        dbg("*** Warning: getdynint past end\n");
        return 0;
    }
    const auto first = static_cast<signed char>(in.data[in.pos]);
    if (first == -128) {
        if (!have(5)) {
            dbg("*** Warning: getdynint past end\n");
            return 0;
        }
        in.pos++;
        return static_cast<int>(readu32());
    }
    if (first == -127) {
        if (!have(3)) {
            dbg("*** Warning: getdynint past end\n");
            return 0;
        }
        in.pos++;
        return getshort();
    }
    in.pos++;
    return first;
}

// Reads on to the zero byte even when buf is full, so the next field starts in the right place:
// "abcdef" with len 4 leaves "abc" and moves 7 bytes. The answer is the new read position, not the
// length.
int getstring(char *buf, int len)
{
    fatalif(!buf || len < 1, "getstring: bad buffer");
    int i = 0;
    for (;;) {
        if (!have(1)) {
            dbg("*** Warning: getbyte past end\n");
            if (i < len) buf[i] = 0;
            break;
        }
        const int c = in.data[in.pos++];
        if (i < len) buf[i] = static_cast<char>(c);
        i++;
        if (c == 0) break;
    }
    buf[len - 1] = 0;
    return in.pos;
}

// The sparse readers end at the end marker, or where the packet ends
// without one (quietly: the zeros already set stand for the rest).
template <typename T, typename Get>
static void getsparse(T *a, int len, const char *name, Get get)
{
    for (int i = 0; i < len; i++) a[i] = 0;
    while (tcp_remaining() > 0) {
        const int at = in.pos;
        const int idx = getdynint();
        // An unmoved cursor means a cut index; without this test its default 0 would be taken for
        // a real index and the loop might not end.
        if (in.pos == at) break;
        if (idx == -1) return;
        if (idx < 0 || idx >= len) {
            dbg("%s, bad %d/%d", name, idx, len);
            continue;
        }
        a[idx] = static_cast<T>(get());
    }
}

void tcp_gsi(int *a, int len) { getsparse(a, len, "tcp_gsi", getint); }
void tcp_gss(short *a, int len) { getsparse(a, len, "tcp_gss", getshort); }

// Reads what putfile2() wrote. A refusal writes no file and leaves the cursor behind the length
// field.
int getfile2(const char *path, int max)
{
    const int n = getint();
    if (n < 0 || n > max) return -1;
    // A cut packet is refused whole: a file filled out with zeros would be
    // taken for the real thing later.
    if (n > tcp_remaining()) {
        dbg("*** Warning: getfile2 past end\n");
        return -1;
    }
    savefile(path, in.data + in.pos, n);
    in.pos += n;
    return n;
}

void tcp_dumppacket()
{
    if (debuglevel < 2) return;
    dbg2("--------------------\n");
    dbg2("Packet Len: %d\n", in.len);
    dbg2("Packet Offset: %d\n\n", in.pos);
    for (int i = 0; i + 3 < in.len; i += 4)
        dbg2("%2x %2x %2x %2x\n", in.data[i], in.data[i + 1], in.data[i + 2], in.data[i + 3]);
    // The last one to three bytes fill no row of their own: with 10 bytes the loop prints two rows
    // and this part prints bytes 8 and 9.
    if (in.len % 4) {
        char row[32] = "";
        int p = 0;
        for (int i = in.len - in.len % 4; i < in.len; i++) p += snprintf(row + p, sizeof row - p, "%2x ", in.data[i]);
        dbg2("%s\n", row);
    }
    dbg2("--------------------\n");
}
