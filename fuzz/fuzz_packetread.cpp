// Runs the packet readers over any packet: the first bytes choose which
// readers run in which order, the rest is the packet. No reader may read
// outside the packet or write outside its destination, whatever the
// packet says of its own fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/packet/packet.h"
#include "runtime/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4) return 0;
    debuglevel = 0;
    const size_t nops = data[0] % 16 + 1;
    if (size < 1 + nops) return 0;
    const uint8_t *ops = data + 1;
    const size_t len = size - 1 - nops;
    // An exact copy, so that the address checker sees any read past it.
    auto *p = static_cast<unsigned char *>(std::malloc(len ? len : 1));
    std::memcpy(p, data + 1 + nops, len);
    tcp_setcurrent(p, static_cast<int>(len));
    for (size_t i = 0; i < nops; i++) {
        const int sz = ops[i] >> 4;  // buffer sizes 1..16 for the arrays and strings
        switch (ops[i] % 12) {
        case 0: getbyte(); break;
        case 1: peekbyte(); break;
        case 2: getshort(); break;
        case 3: getint(); break;
        case 4: getint2(); break;
        case 5: getint64(); break;
        case 6: getdynint(); break;
        case 7: {
            char *s = static_cast<char *>(std::malloc(static_cast<size_t>(sz) + 1));
            getstring(s, sz + 1);
            if (std::strlen(s) > static_cast<size_t>(sz)) __builtin_trap();
            std::free(s);
            break;
        }
        case 8: {
            int *a = static_cast<int *>(std::malloc(sizeof(int) * (static_cast<size_t>(sz) + 1)));
            tcp_gsi(a, sz + 1);
            std::free(a);
            break;
        }
        case 9: {
            short *a = static_cast<short *>(std::malloc(sizeof(short) * (static_cast<size_t>(sz) + 1)));
            tcp_gss(a, sz + 1);
            std::free(a);
            break;
        }
        case 10: {
            unsigned char b[16];
            getbytes(b, sz);
            break;
        }
        default:
            // A file field no caller would take: refused, nothing written.
            if (getfile2("/nonexistent/never", -1) != -1) __builtin_trap();
            break;
        }
        if (tcp_readpos() < 0 || tcp_readpos() > static_cast<int>(len)) __builtin_trap();
    }
    std::free(tcp_takecurrent());
    return 0;
}
