// Feeds arbitrary bytes to the readers of the game files' primitives: no
// input may make them write outside their destination or fail to end.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/binio.h"

namespace {

template <typename T, int CAP>
struct guarded {
    T data[CAP];
    uint8_t guard[8];
};

void checkguard(const uint8_t *g)
{
    for (int k = 0; k < 8; k++)
        if (g[k] != 0xa7)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!f)
        return 0;
    binreadfailed = 0;
    for (int op; (op = rdbyte_eof(f)) != -1;) {
        switch (op % 8) {
        case 0: rdcompact(f); break;
        case 1: { guarded<uint8_t, 8> b; memset(b.guard, 0xa7, 8); getsparse_u8(b.data, 8, f); checkguard(b.guard); break; }
        case 2: { guarded<int16_t, 8> b; memset(b.guard, 0xa7, 8); getsparse_i16(b.data, 8, f); checkguard(b.guard); break; }
        case 3: { guarded<int32_t, 8> b; memset(b.guard, 0xa7, 8); getsparse_i32(b.data, 8, f); checkguard(b.guard); break; }
        case 4: { guarded<int16_t, 8> b; memset(b.guard, 0xa7, 8); rdlist16(b.data, 8, -1, f); checkguard(b.guard); break; }
        case 5: { guarded<char, 16> b; memset(b.guard, 0xa7, 8); trygetnstring(b.data, f, 16); checkguard(b.guard); break; }
        case 6: {
            // getarray stops the program on a size byte outside 1..8; that
            // stop is the refusal, so only well-formed size bytes go in.
            int c = getc(f);
            if (c == EOF)
                break;
            ungetc(c, f);
            if (c < 1 || c > 8)
                break;
            static const int widths[4] = {1, 2, 4, 8};
            int w = widths[op / 8 % 4];
            guarded<uint64_t, 4> b;
            memset(b.guard, 0xa7, 8);
            getarray(b.data, w, 4, f);
            checkguard(b.guard);
            break;
        }
        default: rdfixed(f); rdint64(f); break;
        }
    }
    fclose(f);
    return 0;
}
