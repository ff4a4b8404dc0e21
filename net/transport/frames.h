// Reading frames step by step: what one connection has sent so far is
// turned into whole packets without ever waiting for more. A frame is a
// kind byte ('e' keep-alive alone; 'f' packet, 'g' part, 'h' part
// acknowledgement, 'i' part information), a packing byte ('H' plain, 'J'
// zlib), a 32-bit little-endian payload length and the payload. A packed
// payload holds the unpacked length, then the zlib stream.
//
// The reader takes its bytes from a source, so the transport feeds it from
// a socket and the tests and fuzzers from memory in any chunking.
#pragma once

#include <atomic>
#include <cstdint>

enum class framefault {
    none,
    closed,       // the source reported the connection gone
    badkind,      // a kind byte outside 'e'..'i'
    oldpacking,   // packing 'I'
    badpacking,   // any other packing byte
    toolong,      // payload length above the bound
    nomem,        // the payload could not be had
    unpacklong,   // unpacked length above the bound
    unpackfail,   // the zlib stream is broken (the frame is dropped)
    unpacknomem,  // the unpacked bytes could not be had
};
const char *framefaulttext(framefault f);

// The receiving state of one connection.
struct recvstate {
    int progress = -1;  // -1 kind byte due, 0 packing byte, 1..4 length, 5.. payload
    unsigned char header[5] = {};
    int packing = 0;    // 0 plain, 2 zlib
    int kind = 0;       // 0 normal, 1 part, 2 acknowledgement, 3 information
    uint32_t len = 0;   // announced payload length
    unsigned char *buf = nullptr;
    int64_t cap = 0;    // bytes held for the payload so far
    int64_t got = 0;    // payload bytes read
    int drain = 0;      // > 0 while a broken part is being drained
    int lastbyte = 0;   // ticks of the last byte inside a frame
    int read = 0;       // bytes the last step took from its source
    framefault fault = framefault::none;
    int closeit = 0;    // with a failed frame: the connection must go
    int atstart = 0;    // with a failed frame: it failed on its kind byte's step
    int badbyte = 0;    // the kind or packing byte refused
    // Small read-ahead, so that the few header bytes of a frame do not
    // each cost a system call.
    unsigned char in[2048];
    int inpos = 0, inlen = 0;
};

struct framesrc {
    int (*read)(void *ctx, void *buf, int max);  // > 0 bytes, 0 none now, -1 gone
    void *ctx;
};

struct framebounds {
    int64_t frame = 1048576000;  // largest payload (and unpacked length on a server)
    int server = 0;              // a server refuses above the bound; a client keeps the old rules
};

struct frameout {
    unsigned char *data = nullptr;  // malloc'd; the caller owns it
    int len = 0;
    int kind = 0;
};

// Bytes held by unfinished frames of the whole process.
extern std::atomic<int64_t> framebytes;

// Frees what the state holds and waits for a kind byte again.
void resnewpack(recvstate &st);
// One step of one connection: the packet's length (0 or more, out filled)
// when a frame is complete, -2 when more is needed, -1 when the frame
// failed (st.fault says why, st.closeit whether the connection must go).
// Keep-alive bytes are skipped.
int framestep(recvstate &st, const framesrc &src, const framebounds &b, frameout *out, int now);
// The stop of a client whose server sent a frame that failed, or null when
// the client goes on (the server closed the connection).
const char *clientstop(const recvstate &st, char *buf, int n);

// Part-layer byte counts for the waiting screens: the whole large packet
// being received, and the payload bytes received since it began.
extern std::atomic<int64_t> tcp_expectedlen;
extern std::atomic<int64_t> tcp_receivedlen;
