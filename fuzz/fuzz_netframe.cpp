// Feeds any bytes, in any chunking, to the frame reader of a connection,
// as a server and as a client. A server must never stop for its peer's
// bytes and must hold no more than the frame bound for an unfinished
// frame; a client stops only with the old messages. Every packet that
// comes out is freed, and nothing stays held once the connection goes.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/transport/frames.h"
#include "runtime/exit.h"
#include "runtime/log.h"

namespace {

struct feed {
    const uint8_t *data;
    size_t size, at;
    uint32_t chunking;  // the sizes of what each read may take
    int closes;         // the peer closes after the last byte
};

int feedread(void *ctx, void *buf, int max)
{
    auto *f = static_cast<feed *>(ctx);
    if (f->at >= f->size) return f->closes ? -1 : 0;
    f->chunking = f->chunking * 1103515245u + 12345u;
    size_t n = 1 + (f->chunking >> 16) % 97;
    if ((f->chunking & 7) == 0) n = 1 << 20;  // sometimes all that is there
    if (n > static_cast<size_t>(max)) n = static_cast<size_t>(max);
    if (n > f->size - f->at) n = f->size - f->at;
    std::memcpy(buf, f->data + f->at, n);
    f->at += n;
    return static_cast<int>(n);
}

[[noreturn]] void endisfinding(int) { __builtin_trap(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    debuglevel = 0;
    nocrashbox = 1;
    fatalexithook = endisfinding;
    feed f{data + 2, size - 2, 0, data[1], data[0] & 2};
    framebounds b;
    b.server = data[0] & 1;
    if (b.server) b.frame = 1 << 20;
    static recvstate st;
    char msg[100];
    for (int steps = 0; steps < 1000000; steps++) {
        frameout o;
        const int r = framestep(st, {feedread, &f}, b, &o, 0);
        if (r >= 0) {
            if (o.len != r) __builtin_trap();
            std::free(o.data);
        }
        if (b.server && framebytes > b.frame + (1 << 17)) __builtin_trap();
        if (st.fault != framefault::none && r == -1) {
            if (!b.server) {
                // The client's stop is one of the old messages, or it
                // goes on when the server left.
                const char *stop = clientstop(st, msg, sizeof msg);
                if (stop && !std::strstr(stop, "packet from server") && std::strcmp(stop, "tcp gp: out of mem") &&
                    std::strcmp(stop, "tcp de: out of mem"))
                    __builtin_trap();
                if (stop) break;
            }
            if (st.closeit) break;
        }
        if (r == -2 && st.read == 0 && st.drain == 0) break;
    }
    resnewpack(st);
    if (framebytes != 0) __builtin_trap();
    fatalexithook = nullptr;
    return 0;
}
